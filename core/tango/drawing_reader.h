#pragma once

#include "core/save/output.h"
#include "drawing.h"

#include <memory>
#include <string>
#include <string_view>

namespace ferrolay {

// Reads the program's own output, line by line as it arrives. Anything that
// is not one of its record forms is a RunError naming the line and what was
// expected there.
class DrawingReader {
public:
    DrawingReader();
    ~DrawingReader();
    void feed(std::string_view bytes);
    // Checks the end of the file and hands over the drawing.
    Drawing finish();

private:
    void line(std::string_view text);
    void add(const Pad& p);
    void add(Line l);
    void add(const Marker& m);
    void add(Label t);

    Drawing d_;
    std::string pending_; // a line cut by the end of a block
    long lineNo_ = 0;
};

Drawing readDrawing(std::string_view file);

// An Output that builds the drawing instead of keeping the text, so the
// largest grid never exists as one big string. A file of more than one
// block is read on a thread of its own while the run goes on; what the
// reader finds wrong is thrown by commit().
class DrawingOutput : public Output {
public:
    DrawingOutput();
    ~DrawingOutput() override;
    void open() override;
    void write(std::string_view bytes) override;
    void commit() override;

    Drawing drawing;

private:
    struct Pipe;
    void stopReading();
    std::unique_ptr<DrawingReader> reader_ = std::make_unique<DrawingReader>();
    std::unique_ptr<Pipe> pipe_;
    bool wrote_ = false;
};

} // namespace ferrolay
