/*
 * Lays out a sheet of paper that shows one footprint at true scale above a title block with ruler
 * bars, typed values and warnings. pageContentFor runs the entries and gathers what the page
 * tells; layOutCheckPage measures the title block, gives the footprint the room left above it and
 * refuses one that doesn't fit. The page keeps the footprint as a drawing in board mils plus an
 * origin, and only the title block as finished marks in millimetres. forEachMark joins the two
 * when painting, sending the drawing through PageCanvas first. Text is measured by counting code
 * points, so the layout needs no font.
 */
#include "check_page.h"

#include "core/record/captions.h"
#include "core/record/conversions.h"
#include "core/record/exposed_pad.h"

#include "core/record/number_text.h"
#include "core/record/record_meaning.h"

#include "core/checks/drawn_footprint.h"
#include "core/checks/tango_findings.h"
#include "core/record/run_error.h"
#include "core/tango/model_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>

namespace ferrolay {

PaperSize a4Paper() { return {"A4", 210, 297}; }
// The name stays in the source language here; writeTitle looks it up in the catalogue when it
// prints it.
PaperSize letterPaper() { return {N_("Carta"), 215.9, 279.4}; }

std::optional<PaperSize> paperNamed(std::string_view option)
{
    // The match is exact and case matters: "a4" is found, "A4" is not.
    for (const PaperOption& p : kPaperOptions)
        if (option == p.option)
            return p.size();
    return std::nullopt;
}

PaperSize paperOfLocale(std::string_view name)
{
    // Only the two letters after the first underscore count: "en_US.UTF-8" gives "US" and Letter.
    // A name without an underscore, such as "C", or with nothing after it falls through to A4.
    static constexpr std::string_view kLetterTerritories[] = {"US", "UM"};
    const auto under = name.find('_');
    if (under != std::string_view::npos) {
        const std::string_view territory = name.substr(under + 1, 2);
        for (std::string_view t : kLetterTerritories)
            if (territory == t)
                return letterPaper();
    }
    return a4Paper();
}

std::string dateText(std::chrono::system_clock::time_point when, const char* format)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    // The formatted date and its terminator must fit these 16 bytes, since strftime leaves the
    // buffer unspecified when they don't. The default day/month/year form takes 11, and a
    // translated format has to keep to the same limit.
    char buf[16];
    std::strftime(buf, sizeof buf, format, &local);
    return buf;
}

std::optional<std::time_t> sourceDateEpoch()
{
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    // A variable that is set but empty counts as not set.
    if (!text || !*text)
        return std::nullopt;
    long long seconds = 0;
    const char* end = text + std::strlen(text);
    auto r = std::from_chars(text, end, seconds);
    // from_chars skips no leading blanks and stops at the first character that is not a digit, so
    // the end check turns away "12x" and " 12". A number too large for long long comes back as an
    // error, and a negative one is refused here.
    if (r.ec != std::errc() || r.ptr != end || seconds < 0)
        return std::nullopt;
    return static_cast<std::time_t>(seconds);
}

std::string pageDateText(const char* format)
{
    const auto epoch = sourceDateEpoch();
    if (!epoch)
        return dateText(std::chrono::system_clock::now(), format);
    // The day is taken in UTC so that the same SOURCE_DATE_EPOCH prints the same date in any time
    // zone: 86399 is still the first day of the epoch, 86400 the second.
    std::tm utc{};
    gmtime_r(&*epoch, &utc);
    char buf[16];
    std::strftime(buf, sizeof buf, format, &utc);
    return buf;
}

namespace {

// Width of one character in text sizes. It must agree with the face the page is painted in, as
// wrapping, right alignment and the table's columns all rest on it.
constexpr double kAdvance = 0.6;
// Names smaller than this are not readable on paper; such pads go unnamed.
constexpr double kMinNameMm = 1.0;
constexpr double kGap = 5;       // between the footprint's room and the title block
constexpr double kPad = 3;       // inside the title block's frame
constexpr double kHeading = 3.6; // text sizes
constexpr double kNote = 3.2;
constexpr double kBody = 2.6;
constexpr double kStep = 1.45; // line spacing, in text sizes
constexpr double kBarHeight = 2;

// Text width in the monospaced face: one advance per code point.
std::size_t columns(std::string_view s)
{
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so "Família" is 8 bytes
    // but 7 columns. At the body size that makes 7 × 0.6 × 2.6 = 10.92 mm.
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

double textWidth(std::string_view s, double size)
{
    return static_cast<double>(columns(s)) * kAdvance * size;
}

// Byte offset of code point `n`.
std::size_t byteOf(std::string_view s, std::size_t n)
{
    // The count steps only on bytes that begin a code point, so the offset never falls inside one.
    // When the text has `n` code points or fewer, the result is its size.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xc0) != 0x80 && seen++ == n)
            return i;
    return s.size();
}

// Lines of at most `cols` code points, broken at spaces where there are
// any; a path without spaces is cut where the line ends.
std::vector<std::string> wrap(std::string_view text, std::size_t cols)
{
    std::vector<std::string> out;
    // The floor of 8 keeps the lines from shrinking to nothing and makes every pass of the loop
    // remove some text.
    cols = std::max<std::size_t>(cols, 8);
    while (columns(text) > cols) {
        std::size_t cut = byteOf(text, cols);
        // The search takes in the character just past the limit, so a word that fills the line
        // exactly stays whole: "abcdefgh ij" at 8 columns gives "abcdefgh" and "ij". A space at
        // offset 0 is ignored, as cutting there would remove nothing and emit an empty line.
        const std::size_t space = text.substr(0, cut + 1).rfind(' ');
        if (space != std::string_view::npos && space > 0)
            cut = space;
        out.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
    }
    // An empty text still gives one empty line, so a caller gets at least one.
    if (!text.empty() || out.empty())
        out.emplace_back(text);
    return out;
}

std::string mm(double v) { return plainNumber(v, 1); }

// Board mils onto the page at true scale, in the layers' inks. The board
// itself is not printed: the paper is the board.
class PageCanvas : public Canvas {
public:
    PageCanvas(const CheckPage& page, const Box& view,
               const std::function<void(const PageItem&)>& sink)
        : page_(page), view_(view), sink_(sink)
    {
    }

    Box view() const override { return view_; }
    double pixelsPerMil() const override { return 0; }
    void beginLayer(Layer layer) override
    {
        // Every drawing call checks this flag, so nothing drawn between here and the next
        // beginLayer reaches the sink while the board layer is current.
        skip_ = layer == Layer::Board;
        switch (layer) {
        case Layer::Mask:
            ink_ = Ink::Mask;
            break;
        case Layer::Silk:
            ink_ = Ink::Silk;
            break;
        case Layer::Names:
            ink_ = Ink::White;
            break;
        default:
            ink_ = Ink::Black;
        }
    }
    void rect(const Box& b) override { box(PageItem::Kind::Rect, b, 0); }
    void frame(const Box& b, double width) override { box(PageItem::Kind::Frame, b, width); }
    void disc(double cx, double cy, double r) override
    {
        round(PageItem::Kind::Disc, cx, cy, r, 0);
    }
    void ring(double cx, double cy, double r, double width) override
    {
        round(PageItem::Kind::Ring, cx, cy, r, width);
    }
    void line(double x1, double y1, double x2, double y2, double width) override
    {
        if (skip_)
            return;
        PageItem i = item(PageItem::Kind::Line);
        i.x1 = x(x1);
        i.y1 = y(y1);
        i.x2 = x(x2);
        i.y2 = y(y2);
        i.width = width * kMmPerMil;
        sink_(i);
    }
    void dot(double px, double py) override { round(PageItem::Kind::Disc, px, py, 0.5, 0); }
    void text(double px, double py, double size, std::string_view s, Anchor a) override
    {
        // The limit applies to the printed size, not to mils: 40 mils is 1.016 mm and is kept, 39
        // mils is 0.9906 mm and is dropped.
        if (skip_ || size * kMmPerMil < kMinNameMm)
            return;
        PageItem i = item(PageItem::Kind::Text);
        i.x1 = x(px);
        i.y1 = y(py);
        i.size = size * kMmPerMil;
        i.anchor = a;
        i.text = std::string(s);
        sink_(i);
    }

private:
    double x(double mils) const { return page_.originX + mils * kMmPerMil; }
    // Board y grows upward and page y downward, hence the minus sign.
    double y(double mils) const { return page_.originY - mils * kMmPerMil; }
    PageItem item(PageItem::Kind k) const
    {
        PageItem i;
        i.kind = k;
        i.ink = ink_;
        return i;
    }
    void box(PageItem::Kind k, const Box& b, double width)
    {
        if (skip_)
            return;
        PageItem i = item(k);
        i.x1 = x(b.x0);
        // The flip in y() makes the box's upper edge, y1, the smaller page coordinate, so it goes
        // first to keep (x1, y1) the top left corner.
        i.y1 = y(b.y1);
        i.x2 = x(b.x1);
        i.y2 = y(b.y0);
        i.width = width * kMmPerMil;
        sink_(i);
    }
    void round(PageItem::Kind k, double cx, double cy, double r, double width)
    {
        if (skip_)
            return;
        PageItem i = item(k);
        i.x1 = x(cx);
        i.y1 = y(cy);
        i.radius = r * kMmPerMil;
        i.width = width * kMmPerMil;
        sink_(i);
    }

    // Page and sink are held by reference and must outlive the canvas; forEachMark creates it on
    // the stack for one painting.
    const CheckPage& page_;
    Box view_;
    const std::function<void(const PageItem&)>& sink_;
    Ink ink_ = Ink::Black;
    bool skip_ = false;
};

// The title block, written top to bottom from `top`; returns where it ends.
class TitleWriter {
public:
    TitleWriter(CheckPage& page, double left, double right, double top)
        : page_(page), left_(left + kPad), right_(right - kPad), y_(top + kPad)
    {
    }

    // The last line moved y_ on by 1.45 sizes, and the 0.45 beyond its own height is taken back so
    // that the space below matches the padding. This counts on the block ending with a body-size
    // line: 2.6 × 0.45 = 1.17 mm comes off.
    double bottom() const { return y_ + kPad - kBody * (kStep - 1); }
    double left() const { return left_; }
    double right() const { return right_; }
    std::size_t columnsFor(double size) const
    {
        return static_cast<std::size_t>((right_ - left_) / (kAdvance * size));
    }

    // Starts a line of text of `size`; returns its baseline.
    double nextLine(double size)
    {
        // The baseline sits 0.8 of the size below the line's top. For body text that is 2.08 mm
        // down, and the next line starts 3.77 mm down.
        const double base = y_ + size * 0.8;
        y_ += size * kStep;
        return base;
    }
    void space(double mm) { y_ += mm; }
    double y() const { return y_; }

    void text(double x, double baseline, double size, std::string_view s, bool bold = false)
    {
        PageItem& i = page_.items.emplace_back();
        i.kind = PageItem::Kind::Text;
        i.ink = Ink::Black;
        i.x1 = x;
        i.y1 = baseline;
        i.size = size;
        i.bold = bold;
        i.text = std::string(s);
    }
    void line(std::string_view s, double size, bool bold = false)
    {
        text(left_, nextLine(size), size, s, bold);
    }
    void wrapped(std::string_view s, std::string_view indent)
    {
        bool first = true;
        // `s` already begins with the indent's text, and later lines start under what follows it.
        // All lines get the narrower width: on A4 the block holds 117 body columns, so a warning
        // behind "- " wraps at 115.
        for (const std::string& l : wrap(s, columnsFor(kBody) - columns(indent))) {
            text(first ? left_ : left_ + textWidth(indent, kBody), nextLine(kBody), kBody, l);
            first = false;
        }
    }
    void rect(const PageBox& b)
    {
        PageItem& i = page_.items.emplace_back();
        i.kind = PageItem::Kind::Rect;
        i.ink = Ink::Black;
        i.x1 = b.left;
        i.y1 = b.top;
        i.x2 = b.right;
        i.y2 = b.bottom;
    }

private:
    CheckPage& page_;
    double left_, right_, y_;
};

// A typed text as the user can recognise it, cut when it would not fit.
std::string typed(const std::string& t)
{
    constexpr std::size_t kLongest = 22;
    if (columns(t) <= kLongest)
        return "\"" + t + "\"";
    // 19 code points and three dots make 22 again, 24 columns with the quotes. The cut goes
    // through byteOf so that it can't split a UTF-8 character.
    return "\"" + t.substr(0, byteOf(t, kLongest - 3)) + "...\"";
}

// A length as the run holds it, with the millimetres it stands for when the
// user works in millimetres.
std::string held(double mils, bool inMm)
{
    std::string s = plainNumber(mils, 4) + " mils";
    if (inMm)
        s += " = " + plainNumber(mils * kMmPerMil, 4) + " mm";
    return s;
}

// One line of the title block's table. The label may be a message id, which writeTitle translates
// for typed entries and prints unchanged for a model's pads.
struct EntryRow {
    std::string label;
    std::string typedText;
    std::string fileValue;
};

std::vector<EntryRow> entryRows(const FootprintState& s, const EntryValues& e,
                                const std::string& fromRecord)
{
    const bool inMm = inMillimetres(s);
    const std::string unit = inMm ? " mm" : " mils";
    std::vector<EntryRow> rows;
    // The entries change meaning with the family: for a grid the first two are the counts nx and
    // ny and carry no unit, otherwise they are the pin count and the length held in `d`, with `l`
    // following from the next entry.
    if (isGrid(s)) {
        rows.push_back({e.count.caption, typed(e.count.typed), std::to_string(s.nx)});
        rows.push_back({e.a.caption, typed(e.a.typed), std::to_string(s.ny)});
    } else {
        rows.push_back({e.count.caption, typed(e.count.typed), std::to_string(s.N)});
        rows.push_back({e.a.caption, typed(e.a.typed) + unit, held(s.d, inMm)});
        rows.push_back({e.b.caption, typed(e.b.typed) + unit, held(s.l, inMm)});
    }
    rows.push_back({e.c.caption, typed(e.c.typed) + unit, held(s.st, inMm)});
    rows.push_back({e.d.caption, typed(e.d.typed) + unit, held(s.w, inMm)});
    // The swell may have no typed entry while the record still holds a value; the row then shows
    // `fromRecord` in the typed column.
    if (!isGrid(s) && isTurned(s))
        rows.push_back({caption(Caption::Swell),
                        e.swell ? typed(e.swell->typed) + unit : fromRecord, held(s.swell, inMm)});
    // Two rows run along x: W is across them.
    if (auto ep = readExposedPad(s, e)) {
        // Both entries are dereferenced below, so a result from readExposedPad has to mean that
        // both are present. The sizes pass through wholeMils to show whole mils, as the other
        // column shows the text typed.
        const bool four = inFourRows(s);
        rows.push_back({kExposedPadW, typed(e.exposedW->typed) + unit,
                        held(wholeMils(four ? ep->x : ep->y), inMm)});
        rows.push_back({kExposedPadL, typed(e.exposedL->typed) + unit,
                        held(wholeMils(four ? ep->y : ep->x), inMm)});
    }
    return rows;
}

// The title block's own words in the page's language.
const char* word(const PageOptions& o, const char* msgid)
{
    // The result may be `msgid` itself, so a caller passing a temporary's c_str() must copy the
    // text before that temporary goes.
    return o.catalogue ? o.catalogue->singular(msgid) : msgid;
}

// A footprint made from its figures has lands, not entries: each copper
// land as the model sizes it (KiCad's x by y) and as the file holds it.
std::vector<EntryRow> modelRows(const LibraryFootprint& f)
{
    std::vector<EntryRow> rows;
    const std::vector<TangoLand> file = tangoLandsOf(f);
    std::size_t k = 0;
    for (const LandPad& pad : f.pattern.pads) {
        // `k` moves only on copper pads, which pairs the n-th copper pad with the n-th land of the
        // file; tangoLandsOf must keep that order. Testing the role first stops a paste-only
        // aperture from using up a land.
        if (!(pad.roles & kCopperRole) || k >= file.size())
            continue;
        const TangoLand& held = file[k++];
        rows.push_back({"Pad " + std::string(pad.name()),
                        plainNumber(pad.size.x, 4) + " x " + plainNumber(pad.size.y, 4) + " mm",
                        plainNumber(held.sx, 0) + " x " + plainNumber(held.sy, 0) + " mils"});
    }
    return rows;
}

// Runs twice for each page, on a probe and on the real one. Apart from the starting height, its
// layout may depend only on `c` and `o`, or the measured height would not match the block as
// written. It must not read c.drawing, which has been moved away by the second run.
void writeTitle(TitleWriter& t, CheckPage& page, const PageContent& c, const PageOptions& o)
{
    const FootprintState& s = c.afterRun;

    const double head = t.nextLine(kHeading);
    t.text(t.left(), head, kHeading,
           word(o, N_("Ferrolay - conferência 1:1 do padrão de pads (vista de cima)")), true);
    const std::string date = fillPlaceholders(word(o, N_("Data: %1")), {o.date});
    t.text(t.right() - textWidth(date, kBody), head, kBody, date);
    t.line(word(o, kScaleNote), kNote, true);
    t.space(1);

    // The bars are solid so that a ruler laid on them reads their ends.
    const double barTop = t.y();
    page.metricBar = {t.left(), barTop, t.left() + 10, barTop + kBarHeight};
    t.rect(page.metricBar);
    const double labelBase = barTop + kBarHeight / 2 + kBody * 0.35;
    t.text(page.metricBar.right + 2, labelBase, kBody, "10 mm");
    // The second bar starts after the first one's label. On A4 the metric bar runs from 13 to 23
    // mm, its label takes 25 to 32.8, and the inch bar runs from 40.8 to 66.2.
    const double inchLeft = page.metricBar.right + 2 + textWidth("10 mm", kBody) + 8;
    page.inchBar = {inchLeft, barTop, inchLeft + 25.4, barTop + kBarHeight};
    t.rect(page.inchBar);
    t.text(page.inchBar.right + 2, labelBase, kBody, word(o, N_("1 polegada = 25.4 mm")));
    t.space(kBarHeight + 2.5);

    // For a footprint made from its figures the family comes from the model, while angle and unit
    // are still read from the record.
    const Family family = c.model ? c.model->pattern.part.family : familyOf(s);
    t.line(
        fillPlaceholders(
            word(o, N_("Família: %1    Ângulo: %2 graus    Unidade: %3    Papel: %4 (%5 × %6 mm)")),
            {familyName(family), isTurned(s) ? "45" : "0", inMillimetres(s) ? "mm" : "mils",
             word(o, o.paper.name.c_str()), plainNumber(o.paper.width, 1),
             plainNumber(o.paper.height, 1)}),
        kBody);
    t.space(1);

    const double typedAt
        = t.left() + textWidth(std::string(word(o, caption(Caption::Swell))) + "  ", kBody);
    // The sample is 29 columns wide, which is what the longest text from typed() needs: 24 with
    // its quotes and 5 for " mils".
    const double fileAt = typedAt + textWidth("\"12345678901234567890\" mils  ", kBody);
    auto row = [&](const std::string& a, const std::string& b, const std::string& f, bool bold) {
        const double base = t.nextLine(kBody);
        t.text(t.left(), base, kBody, a, bold);
        t.text(typedAt, base, kBody, b, bold);
        t.text(fileAt, base, kBody, f, bold);
    };
    if (c.model) {
        if (!c.model->name.empty())
            t.line("Footprint: " + c.model->name, kBody);
        row("Pad", word(o, N_("Modelo")), word(o, N_("No arquivo")), true);
        for (const EntryRow& r : modelRows(*c.model))
            row(r.label, r.typedText, r.fileValue, false);
    } else {
        row(word(o, N_("Entrada")), word(o, N_("Digitado")), word(o, N_("No arquivo")), true);
        for (const EntryRow& r : entryRows(s, c.entries, word(o, N_("(do registro)"))))
            row(word(o, r.label.c_str()), r.typedText, r.fileValue, false);
    }
    t.space(1);

    const std::string tango = word(o, N_("Arquivo Tango: "));
    // The translated label doubles as the indent, so the rest of a long path lines up under its
    // beginning.
    if (o.tangoFile)
        t.wrapped(tango + *o.tangoFile, tango);
    else
        t.line(word(o, N_("Arquivo Tango: (ainda não gravado com estas entradas)")), kBody);

    if (c.warnings.empty()) {
        t.line(word(o, N_("Avisos de projeto: nenhum.")), kBody);
    } else {
        t.line(word(o, N_("Avisos de projeto:")), kBody, true);
        for (const std::string& w : c.warnings)
            t.wrapped("- " + w, "- ");
    }
}

// What is printed of the drawing: the label placeholders are moved by the
// designer afterwards, so they are no part of the check.
Box printedExtent(const Drawing& d)
{
    // Stays empty when there are no pads, lines or markers, which layOutCheckPage takes as nothing
    // to print.
    Box b;
    for (const Pad& p : d.pads)
        b.add(p.extent());
    for (const Line& l : d.lines)
        b.add(l.extent());
    for (const Marker& m : d.markers)
        b.add(m.extent());
    return b;
}

} // namespace

void forEachMark(const CheckPage& page, const std::function<void(const PageItem&)>& f)
{
    // A page without a drawing, such as one holding title items alone, skips the canvas. The title
    // block comes last and so is painted over the footprint's marks.
    if (!page.drawing.pads.empty() || !page.drawing.lines.empty()
        || !page.drawing.markers.empty()) {
        PageCanvas canvas(page, page.drawingView, f);
        drawPicture(page.drawing, canvas);
    }
    for (const PageItem& i : page.items)
        f(i);
}

CheckPage layOutCheckPage(PageContent c, const PageOptions& o)
{
    CheckPage page;
    page.paper = o.paper;
    page.title = word(o, N_("Ferrolay - conferência 1:1"));
    const double left = kPageMargin, right = o.paper.width - kPageMargin;
    const double top = kPageMargin, bottom = o.paper.height - kPageMargin;

    // Cleared before measuring, and in the very drawing the page will keep, so the labels neither
    // widen the extent nor get painted later.
    c.drawing.labels.clear();
    const Box fp = printedExtent(c.drawing);
    if (fp.empty())
        throw RunError(MessageId::NothingToPrint);

    // The title block is laid out once to learn its height, then placed at
    // the foot of the page.
    CheckPage probe;
    // Starting at 0 makes bottom() the block's height. The probe's marks and bars are thrown away.
    TitleWriter measure(probe, left, right, 0);
    writeTitle(measure, probe, c, o);
    const double titleHeight = measure.bottom();
    const double titleTop = bottom - titleHeight;
    const PageBox room{left, top, right, titleTop - kGap};

    const double w = (fp.x1 - fp.x0) * kMmPerMil, h = (fp.y1 - fp.y0) * kMmPerMil;
    // Written as a negation so that a NaN size is refused too. A tall title block can leave a
    // negative room height; nothing fits then, and the message shows 0 instead.
    if (!(w <= room.width() && h <= room.height()))
        throw RunError(MessageId::TooLargeForPaper,
                       {mm(w), mm(h), term(o.paper.name), plainNumber(o.paper.width, 1),
                        plainNumber(o.paper.height, 1), mm(room.width()),
                        mm(std::max(0.0, room.height()))});

    const double cx = (room.left + room.right) / 2, cy = (room.top + room.bottom) / 2;
    // Puts the middle of the footprint on the middle of the room. An extent of 0 to 100 mils on
    // A4, where cx is 105, gives 105 - 1.27 = 103.73, so its edges land at 103.73 and 106.27 mm.
    // The vertical term is added because y is flipped.
    page.originX = cx - (fp.x0 + fp.x1) / 2 * kMmPerMil;
    page.originY = cy + (fp.y0 + fp.y1) / 2 * kMmPerMil;
    page.footprint = {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};

    page.drawing = std::move(c.drawing);
    page.drawingView = fp;

    page.titleBlock = {left, titleTop, right, bottom};
    // This reference points into page.items, which grows as the title is written, so the frame has
    // to be filled in completely before writeTitle runs.
    PageItem& frame = page.items.emplace_back();
    frame.kind = PageItem::Kind::Frame;
    frame.ink = Ink::Rule;
    frame.width = 0.3;
    // The stroke stays inside the margins.
    frame.x1 = left + frame.width / 2;
    frame.y1 = titleTop + frame.width / 2;
    frame.x2 = right - frame.width / 2;
    frame.y2 = bottom - frame.width / 2;
    TitleWriter title(page, left, right, titleTop);
    // The same content and options as in the measuring run, so the text ends where the frame
    // expects it. This run also sets the page's two ruler bars.
    writeTitle(title, page, c, o);
    return page;
}

PageContent pageContentFor(const FootprintState& state, const EntryTexts& entries, Output* copy,
                           const CheckLimits& limits)
{
    // The entries are read once and serve both the run and the page. They are moved into the
    // result only after drawFootprint has used them. `model` stays null, so the title block lists
    // typed entries.
    EntryValues read = readEntries(state, entries);
    DrawnFootprint d = drawFootprint(state, read, limits, copy);
    return {std::move(d.drawing), d.afterRun, std::move(read), messagesOf(d.findings)};
}

CheckPage checkPageFor(const FootprintState& state, const EntryTexts& entries,
                       const PageOptions& options, const CheckLimits& limits)
{
    // No copy of the file's text is kept here; a caller that wants one uses pageContentFor and
    // layOutCheckPage itself.
    return layOutCheckPage(pageContentFor(state, entries, nullptr, limits), options);
}

} // namespace ferrolay
