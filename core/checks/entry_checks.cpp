/*
 * Turns entries that have already been read into findings about what the reading or the file
 * changes in them. entryFindings gives each box a rule that depends on the family, and
 * EntryChecker runs the box through its tests in a fixed order, where an empty, failed or
 * non-numeric entry ends the tests early. The checker appends to the caller's vector, so findings
 * come out in box order. Typed texts are read first and then take the same path.
 */
#include "entry_checks.h"

#include "core/record/conversions.h"
#include "core/record/message_quote.h"
#include "core/record/number_text.h"
#include "core/record/record_meaning.h"

#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace ferrolay {

namespace {

enum class Rounding { None, Count, WholeMils };

// Says how one box is judged. The box number ends up in Finding::entry, which ties the finding to
// its entry.
struct EntryRule {
    std::uint8_t box;
    Rounding rounding;
    // What a negative value does to the part, for the entries whose sign
    // mirrors it rather than failing the run.
    std::optional<MessageId> whenNegative = std::nullopt;
};

class EntryChecker {
public:
    EntryChecker(const FootprintState& s, std::vector<Finding>& out)
        : mm_(inMillimetres(s)), out_(out)
    {
    }

    void check(const EntryValue& e, const EntryRule& rule)
    {
        const Message caption = term(e.caption);
        if (e.empty()) {
            add(rule.box, {MessageId::EntryEmpty, {caption}});
            return;
        }
        if (e.failure)
            return; // the run fails and says so itself
        const double v = e.number;
        const std::string typed = messageExcerpt(trimmedText(e.typed));
        if (!e.digits) {
            add(rule.box, {MessageId::EntryNotANumber, {caption, typed}});
            return;
        }
        // Ignored text does not end the tests: the number before it still counts, so one entry can
        // also get a sign and a rounding finding.
        if (!e.ignored.empty())
            add(rule.box,
                {MessageId::EntryTextIgnored,
                 {caption, typed, plainNumber(v, 6), messageExcerpt(e.ignored)}});
        if (rule.whenNegative && v < 0) {
            add(rule.box, {*rule.whenNegative, {caption}});
            // add has just pushed this finding with kind Entry, so back() is the right one only
            // while nothing else is pushed in between.
            out_.back().kind = CheckKind::Mirrored;
        }
        if (rule.rounding == Rounding::Count)
            count(v, caption, rule.box);
        else if (rule.rounding == Rounding::WholeMils)
            wholeMil(v, e.unit, caption, rule.box);
    }

private:
    void add(std::uint8_t box, Message message)
    {
        Finding f;
        f.kind = CheckKind::Entry;
        f.count = 1;
        f.entry = box;
        f.message = std::move(message);
        out_.push_back(std::move(f));
    }

    void count(double v, const Message& caption, std::uint8_t box)
    {
        const double r = std::nearbyint(v);
        // A count of 7.6 is reported as 8. The size limit also drops NaN, for which r != v holds.
        if (r != v && std::fabs(v) <= 32767)
            add(box, {MessageId::EntryRounded, {caption, plainNumber(v, 6), plainNumber(r, 0)}});
    }

    void wholeMil(double v, double unit, const Message& caption, std::uint8_t box)
    {
        const double exact = v * unit;
        // Zero must leave here because the change below is divided by the exact size.
        if (!std::isfinite(exact) || exact == 0)
            return;
        const double written = wholeMils(exact);
        const double change = (written - exact) / std::fabs(exact);
        // The change is relative: 10.4 mils written as 10 changes by 3.8 % and is told, while
        // 100.4 written as 100 changes by 0.4 % and stays silent.
        if (std::fabs(change) <= 0.01)
            return;
        const LengthUnit shown = mm_ ? LengthUnit::Millimetres : LengthUnit::Mils;
        // In mils the singular is used for exactly 1; in millimetres one form serves every value.
        const MessageId unitOfTyped
            = mm_ ? MessageId::LengthMm : (v == 1 ? MessageId::LengthMil : MessageId::LengthMils);
        const Message inMils = shownLength(written, LengthUnit::Mils, LengthUnit::Mils);
        add(box,
            {change > 0 ? MessageId::EntryWrittenMore : MessageId::EntryWrittenLess,
             {caption, Message(unitOfTyped, {plainNumber(v, 6)}),
              mm_ ? Message(MessageId::AndInUnit,
                            {inMils, shownLength(written, LengthUnit::Mils, shown)})
                  : inMils,
              plainNumber(std::fabs(change) * 100, 1)}});
    }

    bool mm_;
    std::vector<Finding>& out_;
};

} // namespace

std::vector<Finding> entryFindings(const FootprintState& s, const EntryValues& e,
                                   bool padsInWholeMils)
{
    const Rounding pads = padsInWholeMils ? Rounding::WholeMils : Rounding::None;
    std::vector<Finding> out;
    EntryChecker c(s, out);
    // A grid uses box 3 for a second count, has no test for box 4, and returns before the swell is
    // looked at.
    if (isGrid(s)) {
        c.check(e.count, {2, Rounding::Count});
        c.check(e.a, {3, Rounding::Count});
        c.check(e.c, {5, Rounding::None, MessageId::NegativeGridPitch});
        c.check(e.d, {6, Rounding::None});
        return out;
    }
    c.check(e.count, {2, Rounding::Count});
    c.check(e.a, {3, Rounding::None, MessageId::NegativeDimensionA});
    c.check(e.b, {4, pads});
    c.check(e.c, {5, Rounding::None, MessageId::NegativePitch});
    c.check(e.d, {6, pads});
    // The swell may be absent, so it is tested before it is dereferenced.
    if (isTurned(s) && e.swell)
        c.check(*e.swell, {7, Rounding::WholeMils});
    return out;
}

std::vector<Finding> entryFindings(const FootprintState& s, const EntryTexts& e,
                                   bool padsInWholeMils)
{
    return entryFindings(s, readEntries(s, e), padsInWholeMils);
}

} // namespace ferrolay
