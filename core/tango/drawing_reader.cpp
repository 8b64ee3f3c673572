#include "drawing_reader.h"

#include "core/record/run_error.h"
#include "header_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace ferrolay {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isRowLetter(char c) { return c >= 'A' && c <= 'Y' && !std::strchr("IOQSX", c); }

// Walks one line item by item; every mismatch names the line, the column
// and what the record form wants there.
class Cursor {
public:
    Cursor(std::string_view text, long lineNo) : s_(text), lineNo_(lineNo) {}

    [[noreturn]] void fail(const Message& expected) const
    {
        Message found = MessageId::EndOfLine;
        if (p_ < s_.size()) {
            std::string_view rest = s_.substr(p_, 24);
            found = Message(MessageId::Quoted,
                            {std::string(rest) + (p_ + rest.size() < s_.size() ? "..." : "")});
        }
        throw RunError(MessageId::ReadFault,
                       {std::to_string(lineNo_), std::to_string(p_ + 1), expected, found});
    }

    void lit(std::string_view t)
    {
        if (s_.substr(p_, t.size()) != t)
            fail(Message(MessageId::Quoted, {std::string(t)}));
        p_ += t.size();
    }

    // A real item: sign position, digits with an optional fraction, a space.
    double real(MessageId what)
    {
        const std::size_t start = p_;
        const bool negative = at() == '-';
        if (at() != ' ' && !negative)
            fail(what);
        ++p_;
        const std::size_t digits = p_;
        std::uint64_t whole = 0;
        while (p_ < s_.size() && isDigit(s_[p_]) && p_ - digits < 18)
            whole = whole * 10 + static_cast<unsigned>(s_[p_++] - '0');
        double v;
        if (p_ == digits) {
            p_ = start;
            fail(what);
        }
        if (at() == ' ') {
            v = static_cast<double>(whole);
        } else {
            // Long or fractional numbers: rare, so the library does them.
            while (p_ < s_.size() && (isDigit(s_[p_]) || s_[p_] == '.'))
                ++p_;
            auto r = std::from_chars(s_.data() + digits, s_.data() + p_, v);
            if (r.ec != std::errc() || r.ptr != s_.data() + p_ || s_[p_ - 1] == '.'
                || at() != ' ') {
                p_ = start;
                fail(what);
            }
        }
        ++p_;
        return negative ? -v : v;
    }

    // An integer item: the same frame, whole, within 16 bits.
    int integer(MessageId what)
    {
        const std::size_t start = p_;
        const double v = real(what);
        if (v != std::floor(v) || v < -32768 || v > 32767
            || s_.substr(start, p_ - start).find('.') != std::string_view::npos) {
            p_ = start;
            fail(Message(MessageId::Whole16Bits, {what}));
        }
        return static_cast<int>(v);
    }

    // Reads up to the closing quote and leaves it for the next item, as the
    // writer puts the name and the quote as two items.
    std::string_view upToQuote(MessageId what)
    {
        const std::size_t end = s_.find('"', p_);
        if (end == std::string_view::npos)
            fail(Message(MessageId::EndedByQuote, {what}));
        const std::string_view text = s_.substr(p_, end - p_);
        p_ = end;
        return text;
    }

    // An integer item that the record form fixes.
    void fixed(int value, MessageId what)
    {
        const std::size_t start = p_;
        if (integer(what) != value) {
            p_ = start;
            fail(what);
        }
    }

    void end()
    {
        if (p_ != s_.size())
            fail(MessageId::EndOfLine);
    }

    std::size_t pos() const { return p_; }
    void seek(std::size_t p) { p_ = p; }

private:
    char at() const { return p_ < s_.size() ? s_[p_] : '\0'; }

    std::string_view s_;
    std::size_t p_ = 0;
    long lineNo_;
};

bool allDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), isDigit);
}

// Grid names: one or two row letters, then the column as the writer's
// 16-bit column number writes it, without leading zero.
bool gridName(std::string_view s)
{
    std::size_t letters = 0;
    while (letters < s.size() && isRowLetter(s[letters]))
        ++letters;
    const std::string_view column = s.substr(letters);
    int value = 0;
    const auto r = std::from_chars(column.data(), column.data() + column.size(), value);
    return (letters == 1 || letters == 2) && allDigits(column) && column.front() != '0'
        && r.ec == std::errc() && value <= 32767;
}

// The name between the quotes, as long as a Pad can hold it.
std::string_view padName(Cursor& c, Pad& pad)
{
    const std::size_t at = c.pos();
    const std::string_view name = c.upToQuote(MessageId::ThePadName);
    if (name.size() > Pad::kMaxName) {
        c.seek(at);
        c.fail(Message(MessageId::PadNameUpTo, {std::to_string(Pad::kMaxName)}));
    }
    std::memcpy(pad.nameChars, name.data(), name.size());
    pad.nameLength = static_cast<std::uint8_t>(name.size());
    return name;
}

[[noreturn]] void failPadElName(Cursor& c, std::size_t at)
{
    c.seek(at);
    c.fail(MessageId::PinOrGridName);
}

// One reader per record form, each taking the items in the order in which
// the RecordWriter function of the same name writes them.
namespace read {

void header(Cursor& c, std::string_view text, long lineNo)
{
    const std::string_view want = kHeaderLines[lineNo - 1];
    if (text != want)
        c.fail(Message(MessageId::HeaderLine, {std::string(want)}));
}

void padEnd(Cursor& c, Pad& pad)
{
    c.lit("\"");
    pad.x = c.real(MessageId::TheCentreX);
    pad.y = c.real(MessageId::TheCentreY);
    c.lit("0 0 0");
    c.end();
}

void equalSizes(Cursor& c, const Pad& pad, std::size_t at)
{
    if (pad.sx != pad.sy) {
        c.seek(at);
        c.fail(MessageId::EqualRoundSizes);
    }
}

// The two round pad forms differ in how their sizes are written and what
// their names look like; the rest of the record is the same.
template <class ReadSizes, class NameFits>
Pad padEl(Cursor& c, PadForm form, ReadSizes readSizes, NameFits nameFits)
{
    Pad pad;
    pad.form = form;
    c.lit("PAD EL");
    const std::size_t sizes = c.pos();
    readSizes(pad);
    equalSizes(c, pad, sizes);
    c.lit("0 TL NP \"");
    const std::size_t at = c.pos();
    if (!nameFits(padName(c, pad)))
        failPadElName(c, at);
    padEnd(c, pad);
    return pad;
}

Pad padElRow(Cursor& c)
{
    return padEl(
        c, PadForm::RoundRow,
        [&](Pad& pad) {
            pad.sx = c.integer(MessageId::TheSize);
            pad.sy = c.integer(MessageId::TheSize);
        },
        [](std::string_view name) { return allDigits(name); });
}

Pad padElGrid(Cursor& c)
{
    return padEl(
        c, PadForm::RoundGrid,
        [&](Pad& pad) {
            pad.sx = c.real(MessageId::TheSizeX);
            pad.sy = c.real(MessageId::TheSizeY);
        },
        [](std::string_view name) { return gridName(name); });
}

Pad padSq(Cursor& c)
{
    Pad pad;
    c.lit("PAD SQ");
    pad.sx = c.real(MessageId::TheSizeX);
    pad.sy = c.real(MessageId::TheSizeY);
    c.lit("0 TL NP \"");
    const std::size_t at = c.pos();
    if (!allDigits(padName(c, pad))) {
        c.seek(at);
        c.fail(MessageId::QuotedPinNumber);
    }
    padEnd(c, pad);
    return pad;
}

void ends(Cursor& c, Line& l)
{
    l.x1 = c.real(MessageId::TheX1);
    l.y1 = c.real(MessageId::TheY1);
    l.x2 = c.real(MessageId::TheX2);
    l.y2 = c.real(MessageId::TheY2);
}

Line line(Cursor& c)
{
    Line l;
    c.lit("LINE");
    l.width = c.real(MessageId::TheWidth);
    const std::size_t at = c.pos();
    const int layer = c.integer(MessageId::TheLayer);
    if (layer != 0 && layer != 10) {
        c.seek(at);
        c.fail(MessageId::CopperOrMaskLayer);
    }
    l.kind = layer == 0 ? LineKind::Copper : LineKind::Mask;
    ends(c, l);
    c.lit(" 0 0 0");
    c.end();
    return l;
}

Line line12(Cursor& c)
{
    Line l;
    l.kind = LineKind::Tick;
    l.width = 12;
    c.lit("LINE 12");
    c.fixed(8, MessageId::TheLayer8);
    ends(c, l);
    c.lit("0 0 0");
    c.end();
    return l;
}

Line line10(Cursor& c)
{
    Line l;
    l.kind = LineKind::Outline;
    l.width = 10;
    c.lit("LINE 10 8");
    ends(c, l);
    c.lit("0 0 0");
    c.end();
    return l;
}

Marker arc(Cursor& c)
{
    Marker m;
    c.lit("ARC 10 270 360 20 8");
    m.x = c.integer(MessageId::TheX);
    m.y = c.integer(MessageId::TheY);
    c.lit("0 0 0");
    c.end();
    return m;
}

Label text(Cursor& c)
{
    Label t;
    c.lit("TEXT \"");
    const std::size_t at = c.pos();
    t.text = c.upToQuote(MessageId::TheLabel);
    if (t.text != ".REFDES" && t.text != ".TYPE") {
        c.seek(at);
        c.fail(MessageId::RefdesOrType);
    }
    c.lit("\" 40 0 8 8 ");
    for (int& v : t.v)
        v = c.integer(MessageId::ACoordinate);
    c.fixed(0, MessageId::TheNumber0);
    c.fixed(0, MessageId::TheNumber0);
    c.end();
    return t;
}

} // namespace read

enum class Form : std::uint8_t {
    PadElRow,
    PadElGrid,
    PadSq,
    Line,
    Line12,
    Line10,
    Arc,
    Text,
    Unknown
};

// The record form a line claims by its keyword. The two PAD EL forms differ
// in their name, row forms naming a pin and grid forms a row letter first.
Form formOf(std::string_view text)
{
    auto startsWith = [&](std::string_view p) { return text.substr(0, p.size()) == p; };
    if (startsWith("PAD SQ"))
        return Form::PadSq;
    if (startsWith("PAD EL")) {
        const std::size_t quote = text.find('"');
        const char first = quote + 1 < text.size() ? text[quote + 1] : '\0';
        return quote != std::string_view::npos && isDigit(first) ? Form::PadElRow : Form::PadElGrid;
    }
    if (startsWith("LINE")) {
        // A tick or outline keyword is followed by one space; the width item
        // of a LINE record by two (its own and the layer's sign position).
        const bool keyword = text.size() > 8 && text[8] != ' ';
        if (startsWith("LINE 12 ") && keyword)
            return Form::Line12;
        if (startsWith("LINE 10 ") && keyword)
            return Form::Line10;
        return Form::Line;
    }
    if (startsWith("ARC"))
        return Form::Arc;
    if (startsWith("TEXT"))
        return Form::Text;
    return Form::Unknown;
}

} // namespace

DrawingReader::DrawingReader() = default;
DrawingReader::DrawingReader(long firstLine) : lineNo_(firstLine - 1) {}
DrawingReader::DrawingReader(Drawing sofar, long linesRead)
    : d_(std::move(sofar)), lineNo_(linesRead)
{
}
DrawingReader::~DrawingReader() = default;

void DrawingReader::feed(std::string_view bytes)
{
    while (!bytes.empty()) {
        const char* nl = static_cast<const char*>(std::memchr(bytes.data(), '\n', bytes.size()));
        if (!nl) {
            pending_.append(bytes);
            return;
        }
        std::string_view part = bytes.substr(0, static_cast<std::size_t>(nl - bytes.data()));
        bytes.remove_prefix(part.size() + 1);
        if (pending_.empty()) {
            line(part);
        } else {
            pending_.append(part);
            std::string whole = std::move(pending_);
            pending_.clear();
            line(whole);
        }
    }
}

void DrawingReader::line(std::string_view text)
{
    ++lineNo_;
    if (text.empty() || text.back() != '\r') {
        Cursor c(text, lineNo_);
        c.seek(text.size());
        c.fail(MessageId::CrLfAtEnd);
    }
    text.remove_suffix(1);
    Cursor c(text, lineNo_);
    if (lineNo_ <= 3)
        return read::header(c, text, lineNo_);

    switch (formOf(text)) {
    case Form::PadElRow:
        return add(read::padElRow(c));
    case Form::PadElGrid:
        return add(read::padElGrid(c));
    case Form::PadSq:
        return add(read::padSq(c));
    case Form::Line:
        return add(read::line(c));
    case Form::Line12:
        return add(read::line12(c));
    case Form::Line10:
        return add(read::line10(c));
    case Form::Arc:
        return add(read::arc(c));
    case Form::Text:
        return add(read::text(c));
    case Form::Unknown:
        break;
    }
    c.fail(MessageId::RecordKind);
}

void DrawingReader::add(const Pad& p)
{
    d_.pads.push_back(p);
    d_.order.push_back(RecordKind::Pad);
}

// Copper and mask lines belong to the pad written just before them.
void DrawingReader::add(Line l)
{
    if ((l.kind == LineKind::Copper || l.kind == LineKind::Mask) && !d_.pads.empty())
        l.pad = static_cast<std::uint32_t>(d_.pads.size() - 1);
    d_.lines.push_back(l);
    d_.order.push_back(RecordKind::Line);
}

void DrawingReader::add(const Marker& m)
{
    d_.markers.push_back(m);
    d_.order.push_back(RecordKind::Marker);
}

void DrawingReader::add(Label t)
{
    d_.labels.push_back(std::move(t));
    d_.order.push_back(RecordKind::Label);
}

Drawing DrawingReader::finish()
{
    if (!pending_.empty()) {
        Cursor c(pending_, lineNo_ + 1);
        c.seek(pending_.size());
        c.fail(MessageId::CrLfAtEnd);
    }
    if (lineNo_ < 3) {
        Cursor c("", lineNo_ + 1);
        c.fail(Message(MessageId::HeaderLine, {std::string(kHeaderLines[lineNo_])}));
    }
    Drawing out = std::move(d_);
    d_ = Drawing{};
    lineNo_ = 0;
    return out;
}

void DrawingReader::reserve(std::size_t pads)
{
    d_.pads.reserve(pads);
    d_.order.reserve(pads);
}

Drawing DrawingReader::take()
{
    Drawing out = std::move(d_);
    d_ = Drawing{};
    return out;
}

Drawing readDrawing(std::string_view file)
{
    DrawingReader r;
    r.feed(file);
    return r.finish();
}

namespace {

// A piece's lines that follow a pad follow it in the whole file too; those
// before its first pad follow the last pad of the pieces before it.
void append(Drawing& to, Drawing&& piece)
{
    const auto before = static_cast<std::uint32_t>(to.pads.size());
    to.pads.insert(to.pads.end(), piece.pads.begin(), piece.pads.end());
    to.lines.reserve(to.lines.size() + piece.lines.size());
    for (Line l : piece.lines) {
        if (l.kind == LineKind::Copper || l.kind == LineKind::Mask) {
            if (l.pad != Line::kNoPad)
                l.pad += before;
            else if (before > 0)
                l.pad = before - 1;
        }
        to.lines.push_back(l);
    }
    to.markers.insert(to.markers.end(), piece.markers.begin(), piece.markers.end());
    for (Label& t : piece.labels)
        to.labels.push_back(std::move(t));
    to.order.insert(to.order.end(), piece.order.begin(), piece.order.end());
}

} // namespace

// The blocks between the run and the readers' threads, a few at most so
// the file never waits in memory whole, and the pieces read, joined into
// `whole` in file order as they come.
struct DrawingOutput::Pipe {
    struct Block {
        std::size_t index;
        long firstLine;
        std::string bytes;
    };
    struct Piece {
        Drawing drawing;
        std::exception_ptr failure;
    };
    static constexpr std::size_t kReaders = 3;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Block> blocks;
    std::vector<std::string> spare;
    std::map<std::size_t, Piece> read; // waiting for the pieces before them
    std::size_t queued = 0, joined = 0;
    long nextLine = 0;
    bool done = false;
    Drawing whole;
    std::exception_ptr failure; // the first in the file
    std::vector<std::thread> threads;

    void work()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return done || !blocks.empty(); });
            if (blocks.empty())
                return;
            Block b = std::move(blocks.front());
            blocks.pop_front();
            changed.notify_all();
            const bool skip = failure != nullptr;
            lock.unlock();
            Piece piece;
            if (!skip) {
                try {
                    DrawingReader reader(b.firstLine);
                    reader.feed(b.bytes);
                    piece.drawing = reader.take();
                } catch (...) {
                    piece.failure = std::current_exception();
                }
            }
            lock.lock();
            spare.push_back(std::move(b.bytes));
            read.emplace(b.index, std::move(piece));
            // The next pieces in order, while this thread holds the lock.
            for (auto next = read.find(joined); next != read.end(); next = read.find(joined)) {
                if (!failure && next->second.failure)
                    failure = next->second.failure;
                if (!failure)
                    append(whole, std::move(next->second.drawing));
                read.erase(next);
                ++joined;
            }
            changed.notify_all();
        }
    }
};

DrawingOutput::DrawingOutput() = default;

DrawingOutput::~DrawingOutput() { stopReading(); }

void DrawingOutput::stopReading()
{
    if (!pipe_)
        return;
    {
        std::lock_guard lock(pipe_->mutex);
        pipe_->done = true;
    }
    pipe_->changed.notify_all();
    for (std::thread& t : pipe_->threads)
        t.join();
    pipe_->threads.clear();
}

void DrawingOutput::open()
{
    stopReading();
    pipe_.reset();
    reader_ = std::make_unique<DrawingReader>();
    reader_->reserve(expected_);
    drawing = Drawing{};
    wrote_ = false;
    failure_ = nullptr;
}

void DrawingOutput::write(std::string_view bytes)
{
    // A small footprint is one block: threads would cost it more than they
    // save. Pieces are read apart only from whole lines past the header.
    if (bytes.empty())
        return;
    if (!pipe_ && wrote_ && !failure_ && reader_->betweenLines() && reader_->lines() >= 3
        && bytes.back() == '\n') {
        auto pipe = std::make_unique<Pipe>();
        // Fewer readers when the system gives fewer threads; none, read in place.
        try {
            for (std::size_t k = 0; k < Pipe::kReaders; ++k)
                pipe->threads.emplace_back([p = pipe.get()] { p->work(); });
        } catch (...) {
        }
        if (!pipe->threads.empty()) {
            pipe->whole = reader_->take();
            pipe->nextLine = reader_->lines() + 1;
            pipe_ = std::move(pipe);
        }
    }
    wrote_ = true;
    if (failure_)
        return;
    if (!pipe_) {
        reader_->feed(bytes);
        return;
    }
    // A block cut inside a line is not one the run writes; from there the
    // file is read in place again, after the pieces before it.
    if (bytes.back() != '\n') {
        stopReading();
        failure_ = pipe_->failure;
        reader_ = std::make_unique<DrawingReader>(std::move(pipe_->whole), pipe_->nextLine - 1);
        pipe_.reset();
        if (!failure_)
            reader_->feed(bytes);
        return;
    }
    const long lines = static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n'));
    std::unique_lock lock(pipe_->mutex);
    pipe_->changed.wait(lock, [&] { return pipe_->blocks.size() < 2 * pipe_->threads.size(); });
    std::string block;
    if (!pipe_->spare.empty()) {
        block = std::move(pipe_->spare.back());
        pipe_->spare.pop_back();
    }
    block.assign(bytes);
    pipe_->blocks.push_back({pipe_->queued++, pipe_->nextLine, std::move(block)});
    pipe_->nextLine += lines;
    lock.unlock();
    pipe_->changed.notify_all();
}

void DrawingOutput::commit()
{
    if (failure_)
        std::rethrow_exception(failure_);
    if (pipe_) {
        stopReading();
        const std::exception_ptr failure = pipe_->failure;
        Drawing whole = std::move(pipe_->whole);
        pipe_.reset();
        if (failure)
            std::rethrow_exception(failure);
        drawing = std::move(whole);
        return;
    }
    drawing = reader_->finish();
}

} // namespace ferrolay
