/*
 * Moves settings between a text store and the program's records, driven by the rows of
 * kSettingKeys. Each row names a key and points to a member of one record; visiting that pointer
 * gives the member's type, which picks the matching reader or writer. Loading fills one record at
 * a time and falls back to the row's default, while saving picks rows by a rule and syncs once at
 * the end. The number readers and writers use \".\" whatever the locale, so a stored text reads
 * the same everywhere.
 */
#include "settings/settings_store.h"

#include "core/record/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <type_traits>

namespace ferrolay {

namespace {

// Takes a pointer-to-member type apart: `float WindowBounds::*` gives WindowBounds as Record and
// float as Value.
template <class T> struct MemberOf;
template <class C, class M> struct MemberOf<M C::*> {
    using Record = C;
    using Value = M;
};

// Must agree with the type branches in readAs and textOf; a new form needs a case here and a
// branch in both.
template <class V> constexpr bool holds(TextForm form)
{
    switch (form) {
    case TextForm::Whole:
        return std::is_same_v<V, i16>;
    case TextForm::Real:
        return std::is_same_v<V, double>;
    case TextForm::Text:
        return std::is_same_v<V, std::string>;
    case TextForm::WindowMeasure:
        return std::is_same_v<V, float>;
    }
    return false;
}

constexpr bool tableIsConsistent()
{
    for (const SettingKey& k : kSettingKeys) {
        const bool fits = std::visit(
            [&](auto member) { return holds<typename MemberOf<decltype(member)>::Value>(k.form); },
            k.field);
        if (!fits)
            return false;
        // A key that is read must have a default to fall back on.
        if (k.readAtLoad && k.fallback == nullptr)
            return false;
    }
    return true;
}
// A row whose form and field type disagree stops the build instead of failing at run time.
static_assert(tableIsConsistent());

// The whole text must be the number: "12x", an empty text, a leading blank or "+" and a value out
// of range all give nothing.
template <class T> std::optional<T> readNumber(std::string_view text)
{
    T v{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    // from_chars accepts "inf" and "nan" for floating types, so they are refused here.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v))
            return std::nullopt;
    }
    return v;
}

// A text field takes any text as it is; only the numeric types can give nothing.
template <class V> std::optional<V> readAs(std::string_view text)
{
    if constexpr (std::is_same_v<V, i16>)
        return readWhole(text);
    else if constexpr (std::is_same_v<V, double>)
        return readReal(text);
    else if constexpr (std::is_same_v<V, float>)
        return readMeasure(text);
    else
        return std::string(text);
}

template <class V> std::string textOf(const V& v)
{
    if constexpr (std::is_same_v<V, i16>)
        return wholeText(v);
    else if constexpr (std::is_same_v<V, double>)
        return realText(v);
    else if constexpr (std::is_same_v<V, float>)
        return measureText(v);
    else
        return v;
}

// Reads every load key whose field lives in `record`.
template <class Record> void loadInto(const SettingsStore& store, Record& record)
{
    for (const SettingKey& k : kSettingKeys) {
        if (!k.readAtLoad)
            continue;
        std::visit(
            [&](auto member) {
                using M = MemberOf<decltype(member)>;
                // The visitor is compiled for every field type in the table, and `record.*member`
                // is valid only for members of this record, so the others must be discarded at
                // compile time.
                if constexpr (std::is_same_v<typename M::Record, Record>) {
                    auto value = readAs<typename M::Value>(store.read(k.name, k.fallback));
                    // The defaults are known to read (the empty-store tests).
                    record.*member = value ? *value : *readAs<typename M::Value>(k.fallback);
                }
            },
            k.field);
    }
}

template <class Wanted>
void saveKeys(SettingsStore& store, const FootprintState& s, const WindowBounds& bounds,
              const ToolSettings& tools, Wanted wanted)
{
    for (const SettingKey& k : kSettingKeys) {
        if (!wanted(k))
            continue;
        std::visit(
            [&](auto member) {
                using M = MemberOf<decltype(member)>;
                using Record = typename M::Record;
                // The last branch takes every remaining record to be FootprintState; a field of a
                // further record type would not compile until it gets its own branch.
                if constexpr (std::is_same_v<Record, WindowBounds>)
                    store.write(k.name, textOf(bounds.*member));
                else if constexpr (std::is_same_v<Record, ToolSettings>)
                    store.write(k.name, textOf(tools.*member));
                else
                    store.write(k.name, textOf(s.*member));
            },
            k.field);
    }
    store.sync();
}

} // namespace

// A key stored with an empty text counts as present and does not give the fallback.
std::string MemoryStore::read(const std::string& key, const std::string& fallback) const
{
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

void MemoryStore::write(const std::string& key, const std::string& text) { values[key] = text; }

std::optional<i16> readWhole(std::string_view text)
{
    // As the text-to-16-bit conversion reads: blanks around the number, a
    // fraction rounded to the nearest, ties to even (30.5 -> 30).
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // The sign is removed after the blanks because readNumber takes neither; "+ 5" still fails, as
    // the inner blank is left.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const std::optional<double> v = readNumber<double>(text);
    if (!v)
        return std::nullopt;
    const double r = std::nearbyint(*v);
    // The range is tested after rounding: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768
    // and gives nothing.
    if (!(r >= -32768 && r <= 32767))
        return std::nullopt;
    return static_cast<i16>(r);
}

std::string joinedCommaParts(const std::vector<std::string>& parts)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i == 0 ? "" : ", ") + parts[i];
    return out;
}

// Stricter than readWhole: blanks around the number or a leading "+" make it unreadable.
std::optional<double> readReal(std::string_view text) { return readNumber<double>(text); }

std::optional<float> readMeasure(std::string_view text) { return readNumber<float>(text); }

std::string wholeText(i16 v) { return std::to_string(v); }

std::string realText(double v) { return plainReal(v); }

// Writes a float without an exponent, by moving the point within its seven digits and then
// trimming zeros.
std::string measureText(float v)
{
    if (v == 0)
        return "0"; // also for -0
    // readMeasure refuses these texts, so a field saved this way loads as its default.
    if (!std::isfinite(v))
        return v != v ? "nan" : (v < 0 ? "-inf" : "inf");

    // Rounded to 7 significant digits as d.dddddde±x, then laid out plainly.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 6);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    std::string out;
    if (sci.front() == '-') {
        out = "-";
        sci.remove_prefix(1);
    }
    const std::size_t e = sci.find('e');
    // Skips the point at index 1, leaving seven bare digits: 12.5 is "1.250000e+01" and gives
    // "1250000" with exponent 1.
    std::string digits;
    digits += sci[0];
    digits += sci.substr(2, e - 2);
    const int exp = std::atoi(std::string(sci.substr(e + 1)).c_str());

    const int n = static_cast<int>(digits.size());
    std::string plain;
    // The point falls after the last digit or beyond: 1.5e10 has exponent 10, so 10 - 6 = 4 zeros
    // follow "1500000".
    if (exp >= n - 1) {
        plain = digits + std::string(static_cast<std::size_t>(exp - (n - 1)), '0');
    } else if (exp >= 0) {
        // 12.5 is split after two digits, giving "12.50000".
        plain = digits.substr(0, exp + 1) + "." + digits.substr(exp + 1);
    } else {
        // 0.05 has exponent -2, so one zero goes before the digits: "0.05000000".
        plain = "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
    }
    // Zeros are trimmed only after a point, since those of "1000000" carry its value. "3.000000"
    // becomes "3." and then "3".
    if (plain.find('.') != std::string::npos) {
        plain.erase(plain.find_last_not_of('0') + 1);
        if (plain.back() == '.')
            plain.pop_back();
    }
    return out + plain;
}

void loadWindowPosition(const SettingsStore& store, WindowBounds& bounds)
{
    loadInto(store, bounds);
}

void loadWorkingRecord(const SettingsStore& store, FootprintState& s) { loadInto(store, s); }

void loadToolSettings(const SettingsStore& store, ToolSettings& tools) { loadInto(store, tools); }

// Finds the row by its field, so the key's name is written only in the table, and reads it without
// filling a ToolSettings. Gives an empty text if no row has that field.
std::string languageSetting(const SettingsStore& store)
{
    for (const SettingKey& k : kSettingKeys)
        if (k.field == SettingField(&ToolSettings::language))
            return store.read(k.name, k.fallback);
    return {};
}

void SaveSettings(SettingsStore& store, const FootprintState& s, const WindowBounds& bounds,
                  const ToolSettings& tools)
{
    // While the window is minimized, keys marked UnlessMinimized are skipped and keep the text
    // already stored; the other marked keys are still written.
    saveKeys(store, s, bounds, tools, [&](const SettingKey& k) {
        return k.writtenBySaveSettings == SaveRule::Yes
            || (k.writtenBySaveSettings == SaveRule::UnlessMinimized && !bounds.minimized);
    });
}

void saveOnUnload(SettingsStore& store, const FootprintState& s, const WindowBounds& bounds,
                  const ToolSettings& tools)
{
    // Unlike SaveSettings, a minimized window stops the whole save here, so nothing is written and
    // the store is not synced.
    if (bounds.minimized)
        return;
    saveKeys(store, s, bounds, tools, [](const SettingKey& k) { return k.writtenByUnload; });
}

} // namespace ferrolay
