/*
 * Gathers the findings about a finished Tango drawing. DrawingShapes presents pads and lines to
 * the shared shape checks, and helpers here add parts off the board, uneven rows and pitch drift.
 * designFindings serves a run with entries, and drawingFindings a drawing checked without them.
 * DrawingShapes refers to the drawing and indexes its lines by position, so the drawing must
 * outlive it and stay unchanged meanwhile.
 */
#include "tango_findings.h"

#include "core/record/board.h"
#include "core/record/captions.h"
#include "core/record/number_text.h"
#include "core/record/record_meaning.h"
#include "entry_checks.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>

namespace ferrolay {

std::optional<RowSplit> rowSplitOf(const FootprintState& s)
{
    if (isGrid(s))
        return std::nullopt;
    // Filled by position, so the order must stay that of RowSplit: pins, rows, pins per row.
    return RowSplit{s.N, padRowsOf(familyOf(s)), s.npr};
}

namespace {

// The drawing's pads and their lines as the checks read them: each pad's
// shape is made from its record when asked for, names are views into it.
class DrawingShapes final : public ShapeSource {
public:
    explicit DrawingShapes(const Drawing& d) : d_(d)
    {
        // Pass 0 indexes copper and pass 1 mask, the same slots that shapesOf and box pick with
        // their mask flag.
        for (int m = 0; m < 2; ++m) {
            const LineKind kind = m ? LineKind::Mask : LineKind::Copper;
            Index& x = index_[m];
            // Lines whose pad number lies outside the pad list are left out, which keeps the
            // subscripts into first within range.
            for (std::size_t k = 0; k < d.lines.size(); ++k)
                if (d.lines[k].kind == kind && d.lines[k].pad < d.pads.size())
                    x.order.push_back(static_cast<std::uint32_t>(k));
            // With no lines of this kind, first stays empty; shapesOf and box test for that before
            // they index it.
            if (x.order.empty())
                continue;
            // Lines follow their pad's record, so they come grouped by pad;
            // a stable sort keeps file order among a pad's own lines.
            std::stable_sort(x.order.begin(), x.order.end(), [&](std::uint32_t a, std::uint32_t b) {
                return d.lines[a].pad < d.lines[b].pad;
            });
            // Counts are stored one slot up and then summed into start positions. Three pads with
            // 2, 0 and 1 lines give 0, 2, 0, 1 and then 0, 2, 2, 3, so pad 1 gets the empty range
            // 2 to 2.
            x.first.assign(d.pads.size() + 1, 0);
            for (std::uint32_t k : x.order)
                ++x.first[d.lines[k].pad + 1];
            for (std::size_t i = 1; i < x.first.size(); ++i)
                x.first[i] += x.first[i - 1];
        }
    }

    LengthUnit unit() const override { return LengthUnit::Mils; }
    std::size_t pads() const override { return d_.pads.size(); }
    std::string_view name(std::size_t pad) const override { return d_.pads[pad].name(); }
    bool hasMask() const override { return !index_[1].order.empty(); }

    // Copper is the pad itself plus its copper lines; mask is made of lines alone, so a pad
    // without mask lines adds nothing. Shapes are appended and out is not cleared.
    void shapesOf(std::size_t pad, bool mask, std::vector<CheckShape>& out) const override
    {
        const auto k = static_cast<std::uint32_t>(pad);
        if (!mask) {
            const Pad& p = d_.pads[pad];
            out.push_back(p.round() ? CheckShape::circle(k, p.x, p.y, p.sx)
                                    : CheckShape::rect(k, p.x, p.y, p.sx, p.sy));
        }
        const Index& x = index_[mask ? 1 : 0];
        if (x.first.empty())
            return;
        for (auto n = x.first[pad]; n < x.first[pad + 1]; ++n) {
            const Line& l = d_.lines[x.order[n]];
            out.push_back(CheckShape::segment(k, l.x1, l.y1, l.x2, l.y2, l.width));
        }
    }

    // Has to enclose what shapesOf gives for the same pad and layer, so a change to one needs the
    // same change in the other.
    Box box(std::size_t pad, bool mask) const override
    {
        Box b;
        if (!mask) {
            // The copper as shapesOf gives it: a round pad is a circle of sx.
            const Pad& p = d_.pads[pad];
            const double r = std::fabs(p.sx) / 2;
            b = p.round() ? Box{p.x - r, p.y - r, p.x + r, p.y + r} : p.extent();
        }
        const Index& x = index_[mask ? 1 : 0];
        if (!x.first.empty())
            for (auto n = x.first[pad]; n < x.first[pad + 1]; ++n)
                b.add(d_.lines[x.order[n]].extent());
        return b;
    }

private:
    struct Index {
        std::vector<std::uint32_t> order; // lines of the kind, by pad then file order
        std::vector<std::uint32_t> first; // lines of pad i: order[first[i] .. first[i + 1]]
    };
    const Drawing& d_;
    Index index_[2]; // copper, mask
};

bool offBoard(const Box& b)
{
    // The comparisons are strict: a box that just touches 0 or kBoardSize is still on the board.
    return b.x0 < 0 || b.y0 < 0 || b.x1 > kBoardSize || b.y1 > kBoardSize;
}

std::optional<Finding> outside(const Drawing& d)
{
    std::size_t pads = 0, lines = 0, marks = 0, labels = 0;
    std::size_t first = 0;
    // The && keeps pads from rising for a pad on the board, and the post-increment lets first be
    // set only once, at the first pad found outside.
    for (std::size_t i = 0; i < d.pads.size(); ++i)
        if (offBoard(d.pads[i].extent()) && pads++ == 0)
            first = i;
    for (const Line& l : d.lines)
        lines += offBoard(l.extent());
    for (const Marker& m : d.markers)
        marks += offBoard(m.extent());
    for (const Label& t : d.labels)
        labels += offBoard(t.frame());
    std::vector<Message> parts;
    if (pads)
        parts.push_back({MessageId::FirstOffBoard,
                         {counted(pads, MessageId::OnePad, MessageId::ManyPads),
                          std::string(d.pads[first].name())}});
    if (lines)
        parts.push_back(counted(lines, MessageId::OneLine, MessageId::ManyLines));
    if (marks)
        parts.push_back(MessageId::ThePinOneMarker);
    if (labels)
        parts.push_back(counted(labels, MessageId::OneLabel, MessageId::ManyLabels));
    if (parts.empty())
        return std::nullopt;
    Finding f;
    f.kind = CheckKind::OffBoard;
    f.count = pads + lines + marks + labels;
    // Without this test, first would still be 0 and the finding would point at pad 0 although no
    // pad is outside.
    if (pads)
        f.pads = {static_cast<std::uint32_t>(first)};
    const std::string side = plainNumber(kBoardSize, 0);
    f.message = Message(MessageId::OffBoard, {side, listed(parts)});
    return f;
}

std::optional<Finding> uncentred(const std::optional<RowSplit>& split)
{
    // The test for rows comes before the remainder to avoid dividing by zero. 30 pins in 4 rows
    // leave 2 over and are reported; 32 leave none.
    if (!split || split->rows <= 0 || split->pins % split->rows == 0)
        return std::nullopt;
    const RowSplit& s = *split;
    Finding f;
    f.kind = CheckKind::Uncentred;
    f.count = static_cast<std::size_t>(s.rows);
    f.message
        = Message(MessageId::RowsUncentred,
                  {term(caption(Caption::Pins)), std::to_string(s.pins), std::to_string(s.rows),
                   std::to_string(s.pinsPerRow), std::to_string(s.pinsPerRow * s.rows)});
    return f;
}

// The pitch in the file: centres on whole mils make the steps between
// neighbours differ and the row's span drift from (pins - 1) x C.
std::optional<Finding> pitchSteps(const Drawing& d, const std::optional<RowSplit>& split,
                                  const FootprintState& s, const EntryValues& read)
{
    // At 45 degrees both axes are floored: the steps scatter by less than a
    // mil and say nothing about the pitch.
    if (!split || isTurned(s) || split->pinsPerRow < 2
        || d.pads.size() < std::size_t(split->pinsPerRow))
        return std::nullopt;
    // The first pinsPerRow pads of the drawing are measured as one row, which is why the guard
    // above asks for at least that many.
    const int n = split->pinsPerRow;
    const auto distance = [&](int a, int b) {
        return std::hypot(d.pads[b].x - d.pads[a].x, d.pads[b].y - d.pads[a].y);
    };
    // Starting from the first pair covers a row of two, where the loop does not run and only the
    // span can differ.
    double shortest = distance(0, 1), longest = shortest;
    for (int i = 2; i < n; ++i) {
        shortest = std::min(shortest, distance(i - 1, i));
        longest = std::max(longest, distance(i - 1, i));
    }
    const double span = distance(0, n - 1);
    const double typed = (n - 1) * std::fabs(s.st);
    // Silent only if the steps agree and the span is within half a mil. Ten pins at 19.685 mils
    // should span 177.165; even steps of 20 span 180 and are reported for the span alone.
    if (longest - shortest < 0.001 && std::fabs(span - typed) < 0.5)
        return std::nullopt;
    const auto mils = [](double v) { return Message(MessageId::LengthMils, {plainNumber(v, 3)}); };
    const std::string pitch = plainNumber(read.c.number, 6);
    const Message typedPitch = inMillimetres(s)
        ? Message(MessageId::AndInUnit, {Message(MessageId::LengthMm, {pitch}), mils(s.st)})
        : Message(MessageId::LengthMils, {pitch});
    Finding f;
    f.kind = CheckKind::Entry;
    // The same box number that entryFindings gives the pitch entry.
    f.entry = 5;
    f.count = static_cast<std::size_t>(n);
    const Message steps = longest - shortest >= 0.001
        ? Message(MessageId::NeighbourSteps, {plainNumber(shortest, 3), mils(longest)})
        : Message("");
    f.message = Message(
        MessageId::PitchOnWholeMils,
        {term(read.c.caption), typedPitch, steps, mils(span), mils(typed), std::to_string(n)});
    return f;
}

void addIf(std::vector<Finding>& out, std::optional<Finding> f)
{
    if (f)
        out.push_back(std::move(*f));
}

} // namespace

std::vector<Finding> designFindings(const Drawing& d, const FootprintState& afterRun,
                                    const EntryValues& read, const CheckLimits& limits)
{
    const LengthUnit shown = lengthUnitOf(afterRun);
    std::vector<Finding> out = entryFindings(afterRun, read);
    // What lies off the board is counted beside the pair scan on a large
    // drawing, where a walk of every record is worth a thread.
    std::optional<Finding> offBoard;
    std::thread counting;
    if (d.pads.size() + d.lines.size() > 40000) {
        // If no thread can be started, counting stays unjoinable and the count is made on this
        // thread further down.
        try {
            // The thread writes offBoard and otherwise only reads the drawing, so offBoard must
            // not be touched here before the join.
            counting = std::thread([&] { offBoard = outside(d); });
        } catch (const std::system_error&) {
        }
    }
    try {
        const DrawingShapes g(d);
        for (Finding& f : checkShapes(g, limits, shown))
            out.push_back(std::move(f));
        const std::optional<RowSplit> split = rowSplitOf(afterRun);
        // A grid has no split and skips the numbering check; the two helpers below test the split
        // themselves.
        if (split)
            addIf(out, numberingGaps(g, split->pins));
        addIf(out, uncentred(split));
        addIf(out, pitchSteps(d, split, afterRun, read));
    } catch (...) {
        // Destroying a thread that is still joinable ends the program, and this one also uses
        // local variables, so it is joined before the exception goes on.
        if (counting.joinable())
            counting.join();
        throw;
    }
    if (counting.joinable())
        counting.join();
    else
        offBoard = outside(d);
    // Added after the join and last, so the order of the findings is the same whichever thread did
    // the counting.
    addIf(out, std::move(offBoard));
    return out;
}

std::vector<Finding> drawingFindings(const Drawing& d, const CheckLimits& limits)
{
    // The temporary DrawingShapes lives until checkShapes has returned.
    std::vector<Finding> out = checkShapes(DrawingShapes(d), limits, LengthUnit::Millimetres);
    addIf(out, outside(d));
    return out;
}

// Gives one text per finding in the same order; a null catalogue selects the messageText overload
// that takes none.
std::vector<std::string> messagesOf(const std::vector<Finding>& findings,
                                    const Catalogue* catalogue)
{
    std::vector<std::string> out;
    out.reserve(findings.size());
    for (const Finding& f : findings)
        out.push_back(catalogue ? messageText(f.message, *catalogue) : messageText(f.message));
    return out;
}

} // namespace ferrolay
