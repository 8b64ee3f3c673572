#pragma once

#include "core/record/footprint_state.h"
#include "core/save/output.h"

#include <memory>
#include <string>
#include <string_view>

namespace ferrolay {

// Builds the output lines item by item. Integer items are 16-bit, real
// items doubles; both are written as a sign position, the digits and one
// trailing space. Every line ends with CR LF.
class RecordWriter {
public:
    explicit RecordWriter(Output& out);

    // Hands the buffered lines to the output; call before committing it.
    void flush();

    void header();
    // Pads of 45-degree rows: both sizes `size`.
    void padElRow(i16 size, std::string_view name, double x, double y);
    // Grid pads: name is row name then column digits.
    void padElGrid(double size, std::string_view row, i16 column, double x, double y);
    void padSq(double sx, double sy, std::string_view name, double x, double y);
    void line(double width, i16 layer, double x1, double y1, double x2, double y2);
    void line12(double x1, double y1, double x2, double y2);
    void line10(double x1, double y1, double x2, double y2);
    void arc(i16 x, i16 y);
    void text(std::string_view label, const i16 (&v)[6]);

private:
    void txt(std::string_view s);
    // Fixed tokens: the size is known at compile time, so the copy is inlined.
    template <std::size_t Size> void lit(const char (&s)[Size])
    {
        __builtin_memcpy(end_, s, Size - 1);
        end_ += Size - 1;
    }
    void integer(int v);
    void real(double v);
    void size(double v);
    void padEnd(double x, double y);
    // The two ends of a line record and its closing items.
    void lineEnd(double x1, double y1, double x2, double y2);
    void end();

    Output& out_;
    // Lines are built in place here and handed over in large blocks.
    std::unique_ptr<char[]> buf_;
    char* end_;
    double sizeValue_ = 0;
    char sizeItem_[400] = " 0 ";
    std::size_t sizeLength_ = 3;
};

// The item renderings on their own, for tests and other writers.
std::string integerItem(int v);
std::string realItem(double v);

} // namespace ferrolay
