/*
 * Carries the dimension boxes' texts from one run to the next. keepTypedTexts copies them with
 * their unit into ToolSettings, and typedTextsToShow later hands back those that still give the
 * record's values. Apart from that, the last two functions turn a map of names and texts into one
 * store text and back.
 */
#include "settings/typed_texts.h"
#include "settings/part_memory.h"

#include "core/record/entry_values.h"
#include "core/record/record_meaning.h"

#include <algorithm>
#include <exception>

namespace ferrolay {

void keepTypedTexts(ToolSettings& tools, const TypedDimensions& typed, double unit)
{
    tools.typedUnit = realText(unit);
    tools.typedA = typed.a;
    tools.typedB = typed.b;
    tools.typedC = typed.c;
    tools.typedD = typed.d;
    // A hidden swell box is stored as an empty text, which gives() refuses, so the record's swell
    // is shown at the next start.
    tools.typedSwell = typed.swell.value_or(std::string());
}

namespace {

// A and C are held as read, B, D and the swell in whole mils.
enum class Reading { Exact, WholeMils };

// Whether the run would take `text` as `field`; a text it would refuse
// gives nothing back.
bool gives(const std::string& text, double unit, Reading how, double field)
{
    if (text.empty())
        return false;
    try {
        // With a unit of 1, a text "10.4" matches a field of 10 under WholeMils but needs 10.4
        // under Exact.
        const EntryValue v = readEntry(text, "", unit);
        // Compared as the store writes the record, whose 15 digits may cut
        // the product's last bits.
        return realText(how == Reading::Exact ? v.mils() : v.fileMils()) == realText(field);
    } catch (const std::exception&) {
    }
    return false;
}

} // namespace

ShownTexts typedTextsToShow(const ToolSettings& tools, const FootprintState& record)
{
    ShownTexts shown;
    const std::optional<double> unit = readReal(tools.typedUnit);
    // The unit must match exactly: the same digits in another unit are another size.
    if (!unit || *unit != milsPerEntryUnit(record))
        return shown;
    struct Check {
        const std::string& text;
        Reading how;
        double field;
        std::optional<std::string> ShownTexts::*into;
    };
    // The box letters are not the field names: box A goes with record.d, box D with record.w.
    const Check checks[] = {
        {tools.typedA, Reading::Exact, record.d, &ShownTexts::a},
        {tools.typedB, Reading::WholeMils, record.l, &ShownTexts::b},
        {tools.typedC, Reading::Exact, record.st, &ShownTexts::c},
        {tools.typedD, Reading::WholeMils, record.w, &ShownTexts::d},
        {tools.typedSwell, Reading::WholeMils, static_cast<double>(record.swell),
         &ShownTexts::swell},
    };
    for (const Check& c : checks)
        if (gives(c.text, *unit, c.how, c.field))
            shown.*c.into = c.text;
    return shown;
}

std::string namedTextsText(const NamedTexts& texts)
{
    std::string out;
    // Gives "a=1|b=2" for two items; escaping must hide '|' and '=' inside a field, since the
    // reader splits on them first.
    for (const auto& [name, text] : texts)
        out += (out.empty() ? "" : "|") + escapedField(name) + '=' + escapedField(text);
    return out;
}

NamedTexts readNamedTexts(const std::string& stored)
{
    NamedTexts texts;
    std::size_t from = 0;
    while (from < stored.size()) {
        // After the last item find() gives npos; the clamp to size() puts `from` past the end and
        // stops the loop.
        const std::size_t to = std::min(stored.find('|', from), stored.size());
        const std::string item = stored.substr(from, to - from);
        from = to + 1;
        const std::size_t at = item.find('=');
        if (at == std::string::npos)
            continue;
        const auto name = unescapedField(item.substr(0, at));
        const auto text = unescapedField(item.substr(at + 1));
        // An empty text is kept, an empty name is not, and a repeated name keeps its last text.
        if (name && text && !name->empty())
            texts[*name] = *text;
    }
    return texts;
}

} // namespace ferrolay
