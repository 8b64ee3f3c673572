/*
 * Checks the spelling of stored settings: which texts read as a 16-bit whole number, a real number
 * or a window measure, and how a measure is written. Tables of cases feed the parameterized tests,
 * and readAs chooses the reader for each form so that one test body serves all three. The last
 * part saves and loads one sample under the C locale and under one with a decimal comma. Both
 * directions are held against the same table of texts, which has to agree with the sample record,
 * bounds and tools.
 */
#include "test_support.h"

#include <cmath>
#include <iostream>
#include <optional>

namespace ferrolay {
namespace {

struct ReadCase {
    TextForm form;
    const char* text;
    std::optional<double> expected; // none: the text does not read
};

// The quotes make an empty text and blanks at either end visible in a failure.
std::ostream& operator<<(std::ostream& os, const ReadCase& c) { return os << '"' << c.text << '"'; }

// Each form's reading, widened to double: every expected value below is
// exact in the form's own type.
std::optional<double> readAs(TextForm form, const char* text)
{
    // Generic because the readers return optionals of different number types. The return type is
    // spelt out since the two returns differ, and an empty result stays empty instead of turning
    // into 0.
    auto widened = [](const auto& v) -> std::optional<double> {
        if (!v)
            return std::nullopt;
        return static_cast<double>(*v);
    };
    // There is no default label, so a compiler can warn when a form is added and not handled here.
    switch (form) {
    case TextForm::Whole:
        return widened(readWhole(text));
    case TextForm::Real:
        return widened(readReal(text));
    case TextForm::WindowMeasure:
        return widened(readMeasure(text));
    case TextForm::Text:
        break;
    }
    // Reports the failure itself, because the empty result returned next would satisfy a case that
    // expects no reading.
    ADD_FAILURE() << "no reading for plain text";
    return std::nullopt;
}

class ReadTextForm : public ::testing::TestWithParam<ReadCase> {};

// Two optionals are equal when both are empty or both hold the same value, so one comparison
// covers good and bad texts.
TEST_P(ReadTextForm, TakesTheWholeTextOrNothing)
{
    const ReadCase& c = GetParam();
    EXPECT_EQ(readAs(c.form, c.text), c.expected);
}

// The range is judged after rounding. 32767.4 becomes 32767 and fits, while 32767.5 is a tie that
// goes to the even 32768 and is refused. At the other end -32768.5 goes to the even -32768 and
// fits, but -32768.6 becomes -32769 and does not.
INSTANTIATE_TEST_SUITE_P(
    Whole, ReadTextForm,
    ::testing::Values(
        ReadCase{TextForm::Whole, "24", 24}, ReadCase{TextForm::Whole, "0", 0},
        ReadCase{TextForm::Whole, "-12", -12}, ReadCase{TextForm::Whole, "32767", 32767},
        ReadCase{TextForm::Whole, "-32768", -32768},
        ReadCase{TextForm::Whole, "32768", std::nullopt},
        ReadCase{TextForm::Whole, "-32769", std::nullopt},
        ReadCase{TextForm::Whole, "99999999999999999999", std::nullopt},
        ReadCase{TextForm::Whole, "", std::nullopt}, ReadCase{TextForm::Whole, "-", std::nullopt},
        ReadCase{TextForm::Whole, "abc", std::nullopt},
        ReadCase{TextForm::Whole, "12abc", std::nullopt},
        ReadCase{TextForm::Whole, "0x10", std::nullopt},
        ReadCase{TextForm::Whole, "1,5", std::nullopt},
        ReadCase{TextForm::Whole, "nan", std::nullopt},
        ReadCase{TextForm::Whole, "inf", std::nullopt},
        // The text-to-16-bit conversion: nearest, ties to even, blanks around.
        ReadCase{TextForm::Whole, "30.5", 30}, ReadCase{TextForm::Whole, "31.5", 32},
        ReadCase{TextForm::Whole, "-2.5", -2}, ReadCase{TextForm::Whole, "12.4999", 12},
        ReadCase{TextForm::Whole, "1e2", 100}, ReadCase{TextForm::Whole, "+7", 7},
        ReadCase{TextForm::Whole, " 30", 30}, ReadCase{TextForm::Whole, "30 ", 30},
        ReadCase{TextForm::Whole, "\t30\t", 30}, ReadCase{TextForm::Whole, "32767.4", 32767},
        ReadCase{TextForm::Whole, "32767.5", std::nullopt},
        ReadCase{TextForm::Whole, "-32768.5", -32768},
        ReadCase{TextForm::Whole, "-32768.6", std::nullopt}));

// The separator stands only between parts: a single part comes back unchanged, and an empty list
// gives an empty text.
TEST(JoinedList, PutsBackTheCommasAndSpacesTheFileSyntaxTookOut)
{
    const struct {
        std::vector<std::string> parts;
        const char* joined;
    } cases[] = {
        {{"a", "b.PCB"}, "a, b.PCB"},
        {{"/home/u/x", "y", "z.PCB"}, "/home/u/x, y, z.PCB"},
        {{"one.PCB"}, "one.PCB"},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(joinedCommaParts(c.parts), c.joined);
}

// Stricter than the whole numbers: " 1" does not read here, though " 30" does there. "nan" and
// "inf" are refused even though common number parsers accept them, and 1e999 is refused because it
// exceeds double precision.
INSTANTIATE_TEST_SUITE_P(Real, ReadTextForm,
                         ::testing::Values(ReadCase{TextForm::Real, "39.37", 39.37},
                                           ReadCase{TextForm::Real, "200", 200},
                                           ReadCase{TextForm::Real, "-0.5", -0.5},
                                           ReadCase{TextForm::Real, "49.9999", 49.9999},
                                           ReadCase{TextForm::Real, "1e3", 1000},
                                           ReadCase{TextForm::Real, "1,5", std::nullopt},
                                           ReadCase{TextForm::Real, "", std::nullopt},
                                           ReadCase{TextForm::Real, "abc", std::nullopt},
                                           ReadCase{TextForm::Real, "39.37mm", std::nullopt},
                                           ReadCase{TextForm::Real, " 1", std::nullopt},
                                           ReadCase{TextForm::Real, "nan", std::nullopt},
                                           ReadCase{TextForm::Real, "inf", std::nullopt},
                                           ReadCase{TextForm::Real, "1e999", std::nullopt}));

// Measures are single precision, so the expected values must be exact in it: 12345.5 is, whereas
// 0.1 would differ from the double of the same spelling once widened.
INSTANTIATE_TEST_SUITE_P(WindowMeasure, ReadTextForm,
                         ::testing::Values(ReadCase{TextForm::WindowMeasure, "1000", 1000},
                                           ReadCase{TextForm::WindowMeasure, "-300", -300},
                                           ReadCase{TextForm::WindowMeasure, "12345.5", 12345.5},
                                           ReadCase{TextForm::WindowMeasure, "1e39",
                                                    std::nullopt}, // beyond single precision
                                           ReadCase{TextForm::WindowMeasure, "1,5", std::nullopt},
                                           ReadCase{TextForm::WindowMeasure, "", std::nullopt}));

struct MeasureCase {
    float value;
    const char* text;
};

std::ostream& operator<<(std::ostream& os, const MeasureCase& c)
{
    return os << c.value << " as " << c.text;
}

class MeasureText : public ::testing::TestWithParam<MeasureCase> {};

// Plain means without an exponent, where printf's %.7g would give 1.234568e+07 for 12345678 and
// 1e-05 for 0.00001.
TEST_P(MeasureText, SevenSignificantDigitsPlain)
{
    EXPECT_EQ(measureText(GetParam().value), GetParam().text);
}

// Digits past the seventh are rounded and filled with zeros, so 12345678 gives 12345680. The float
// nearest to 1.9999999 is about 1.99999988, which rounds to 2.000000 and loses its trailing zeros.
// Negative zero drops its sign.
INSTANTIATE_TEST_SUITE_P(
    Values, MeasureText,
    ::testing::Values(MeasureCase{1000.0f, "1000"}, MeasureCase{-300.0f, "-300"},
                      MeasureCase{0.0f, "0"}, MeasureCase{-0.0f, "0"},
                      MeasureCase{5400.25f, "5400.25"}, MeasureCase{12345.678f, "12345.68"},
                      MeasureCase{12345678.0f, "12345680"}, MeasureCase{1.0f / 3.0f, "0.3333333"},
                      MeasureCase{0.1f, "0.1"}, MeasureCase{0.00001f, "0.00001"},
                      MeasureCase{1.9999999f, "2"}));

struct LocaleCase {
    const char* name;
    bool comma;
};

std::ostream& operator<<(std::ostream& os, const LocaleCase& c) { return os << c.name; }

// What the store holds must not depend on the locale the program runs in.
class UnderLocale : public ::testing::TestWithParam<LocaleCase> {
protected:
    // Switches the locale before the test body runs. A missing C locale gives a note and no
    // failure, because the C++ and Qt parts are still put to the test.
    void SetUp() override
    {
        if (GetParam().comma) {
            locale_.emplace();
            if (!locale_->cLibraryComma())
                std::cerr << "note: no C locale with a decimal comma is installed; "
                             "only the C++ and Qt locales are switched\n";
        }
    }
    // Destroying the object puts the classic locales back, so that the next test does not run
    // under the comma.
    void TearDown() override { locale_.reset(); }

    // Optional because the object acts from its construction on: the plain case must not build one
    // at all. It can be neither copied nor moved, hence the emplace in SetUp.
    std::optional<test::CommaLocale> locale_;
};

// The expected texts, written out by hand so that they do not depend on the code under test. A
// change to the sample record, bounds or tools needs the same change here. Commas in free texts,
// such as "3,1" or "1,27", are kept as typed; only the numeric keys must show a point.
const std::map<std::string, std::string> kSampleTexts
    = {{"MainLeft", "-300"},
       {"MainTop", "12345.5"},
       {"MainWidth", "7200"},
       {"MainHeight", "5400.25"},
       {"Unit", "39.37"},
       {"qfp", "1"},
       {"bga", "1"},
       {"xbga", "1"},
       {"N", "-12"},
       {"d", "196.85"},
       {"st", "49.9999"},
       {"angle", "1"},
       {"w", "23.5"},
       {"l", "79"},
       {"swell", "32767"},
       {"filename", "/home/ana/Placas Novas/ção, 1.pcb"},
       {"kicadfilename", "/home/ana/ção.kicad_mod"},
       {"MinGapMm", "0.125"},
       {"MinWebMm", "0.05"},
       {"ipcsoj", "a"},
       {"ipcqfp", "b"},
       {"ipcbga", "c"},
       {"ipcxbga", "d"},
       {"epw", "2.65"},
       {"epl", "3,1"},
       {"kicadlibrary", "/home/ana/Minhas Peças.pretty"},
       {"kicadtarget", "library"},
       {"kicadbody", "7.5x7.5"},
       {"kicaddatasheet", "https://example.com/a,b.pdf"},
       {"kicadmodel", "${KICAD9_3DMODEL_DIR}/x.wrl"},
       {"kicadorientation", "tango"},
       {"kicadparts", "A|1x2|ds|"},
       {"typedunit", "39.37"},
       {"typedd", "5.08"},
       {"typedl", "2"},
       {"typedst", "1,27"},
       {"typedw", "0.6 mm"},
       {"typedswell", "0.15"},
       {"previewfile", "kicad"},
       {"outros", "tab"},
       {"outroschip", "--lead-span=1,0:1,1|--size=0402"},
       {"outrosmolded", "e"},
       {"outrossot", "f"},
       {"outrostab", "g"},
       {"language", "pt_BR"}};

// The values are matched to the members by position alone. Nearly all are texts, so two swapped
// lines would still compile and only show up as wrong keys in the comparison. The two numbers are
// the ones a locale could spoil here.
ToolSettings sampleTools()
{
    return {"/home/ana/ção.kicad_mod",
            0.125,
            0.05,
            "a",
            "b",
            "c",
            "d",
            "2.65",
            "3,1",
            "/home/ana/Minhas Peças.pretty",
            "library",
            "7.5x7.5",
            "https://example.com/a,b.pdf",
            "${KICAD9_3DMODEL_DIR}/x.wrl",
            "tango",
            "A|1x2|ds|",
            "39.37",
            "5.08",
            "2",
            "1,27",
            "0.6 mm",
            "0.15",
            "kicad",
            "tab",
            "--lead-span=1,0:1,1|--size=0402",
            "e",
            "f",
            "g",
            "pt_BR"};
}

TEST_P(UnderLocale, WritesTheSameTexts)
{
    MemoryStore store;
    // Together the two saves write every key.
    SaveSettings(store, test::sampleRecord(), test::sampleBounds(), sampleTools());
    // Adds the window's width and height, which the first save leaves out; that one in turn
    // supplies the file paths and the KiCad dialog's choices.
    saveOnUnload(store, test::sampleRecord(), test::sampleBounds(), sampleTools());
    // The whole maps are compared, so a new key without an expected text fails too.
    EXPECT_EQ(store.values, kSampleTexts);
}

TEST_P(UnderLocale, ReadsTheSameValues)
{
    MemoryStore store;
    // Starts from the fixed texts rather than from a save, so that an error made alike in writing
    // and reading cannot cancel itself out.
    store.values = kSampleTexts;
    FootprintState s;
    WindowBounds b;
    loadWindowPosition(store, b);
    loadWorkingRecord(store, s);
    test::expectSamePersisted(s, test::sampleRecord());
    EXPECT_EQ(b.left, -300.0f);
    EXPECT_EQ(b.top, 12345.5f);

    // A comma is not a decimal point here, even where the locale says so.
    store.values["d"] = "1,5";
    loadWorkingRecord(store, s);
    // The record held 196.85 from the first load. Getting 200 shows that the unreadable text
    // brings the default, neither 1.5 nor the value already there.
    EXPECT_EQ(s.d, 200);
}

// The plain case is the yardstick: both must meet the same table, so a failure in DecimalComma
// alone points at the locale.
INSTANTIATE_TEST_SUITE_P(Locales, UnderLocale,
                         ::testing::Values(LocaleCase{"C", false},
                                           LocaleCase{"DecimalComma", true}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace ferrolay
