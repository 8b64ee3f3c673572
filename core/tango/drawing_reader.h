#pragma once

#include "core/save/output.h"
#include "drawing.h"

#include <exception>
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
    // A reader of a piece of a file that starts at line `firstLine`; its
    // lines before its first pad belong to no pad of its own.
    explicit DrawingReader(long firstLine);
    // Going on from a drawing read so far, in pieces, over that many lines.
    DrawingReader(Drawing sofar, long linesRead);
    ~DrawingReader();
    void feed(std::string_view bytes);
    // Checks the end of the file and hands over the drawing.
    Drawing finish();
    // The drawing so far, for a file read in pieces; none of the end's checks.
    Drawing take();
    long lines() const { return lineNo_; }
    void reserve(std::size_t pads);
    bool betweenLines() const { return pending_.empty(); }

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
// largest grid never exists as one big string. After its first block, a
// file of whole-line blocks is read block by block on threads of their own
// while the run goes on, and the pieces joined in order; what a reader
// finds wrong first in the file is thrown by commit().
class DrawingOutput : public Output {
public:
    DrawingOutput();
    ~DrawingOutput() override;
    void open() override;
    void write(std::string_view bytes) override;
    void commit() override;
    // Room for this many pads, made once instead of as they come.
    void expectPads(std::size_t pads) { expected_ = pads; }

    Drawing drawing;

private:
    struct Pipe;
    void stopReading();
    std::unique_ptr<DrawingReader> reader_ = std::make_unique<DrawingReader>();
    std::unique_ptr<Pipe> pipe_;
    bool wrote_ = false;
    std::size_t expected_ = 0;
    std::exception_ptr failure_; // the first in the file, before a block cut inside a line
};

} // namespace ferrolay
