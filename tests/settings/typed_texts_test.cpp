/*
 * Checks two ways of keeping what a user typed. keepTypedTexts puts the entry texts and their unit
 * into a ToolSettings, and typedTextsToShow then gives a text back only if, converted with that
 * unit, it still yields the value in the footprint record; otherwise that one text is
 * std::nullopt. namedTextsText and readNamedTexts are a pair that turn a list of named texts into
 * one string and back without loss.
 */
#include "settings/typed_texts.h"

#include <gtest/gtest.h>

namespace ferrolay {
namespace {

// A QFP-44 typed in millimetres, as the run leaves the record.
FootprintState qfp44Record()
{
    FootprintState s;
    s.Unit = 39.37;
    // A and C pass through realText and readReal so that they hold what a stored text gives back;
    // the bare product could differ in its last digits and fail the exact comparison. B, D and the
    // swell are whole mils: 1.5 * 39.37 = 59.06 gives 59, 0.55 gives 21.65 and so 22, 0.15 gives
    // 5.91 and so 6.
    s.d = *readReal(realText(11.4 * 39.37));
    s.l = 59;
    s.st = *readReal(realText(0.8 * 39.37));
    s.w = 22;
    s.swell = 6;
    return s;
}

struct Typed {
    const char* name;
    const char* unit;
    const char *a, *b, *c, *d, *swell;
    // std::nullopt marks a text that must not be shown, so a case ending in {} expects none of the
    // five.
    ShownTexts shown;
};

class TypedTexts : public ::testing::TestWithParam<Typed> {};

TEST_P(TypedTexts, AreShownWhenTheyGiveTheRecord)
{
    const Typed& t = GetParam();
    ToolSettings tools;
    keepTypedTexts(tools, {t.a, t.b, t.c, t.d, std::string(t.swell)}, 1);
    // Replaces the unit kept from the 1 above, so that a case can also hold an empty unit text.
    tools.typedUnit = t.unit;
    const ShownTexts shown = typedTextsToShow(tools, qfp44Record());
    EXPECT_EQ(shown.a, t.shown.a);
    EXPECT_EQ(shown.b, t.shown.b);
    EXPECT_EQ(shown.c, t.shown.c);
    EXPECT_EQ(shown.d, t.shown.d);
    EXPECT_EQ(shown.swell, t.shown.swell);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedTexts,
    ::testing::Values(Typed{"all_agree",
                            "39.37",
                            "11.4",
                            "1.5",
                            "0.8",
                            "0.55",
                            "0.15",
                            {"11.4", "1.5", "0.8", "0.55", "0.15"}},
                      // Each text on its own: B is 1.6 mm = 63 mils, not the record's 59.
                      Typed{"one_edited",
                            "39.37",
                            "11.4",
                            "1.6",
                            "0.8",
                            "0.55",
                            "0.15",
                            {"11.4", std::nullopt, "0.8", "0.55", "0.15"}},
                      // A and C are held exactly: 11.41 mm is another A.
                      Typed{"a_not_rounded",
                            "39.37",
                            "11.41",
                            "1.5",
                            "0.8",
                            "0.55",
                            "0.15",
                            {std::nullopt, "1.5", "0.8", "0.55", "0.15"}},
                      Typed{"other_unit", "1", "11.4", "1.5", "0.8", "0.55", "0.15", {}},
                      Typed{"no_unit", "", "11.4", "1.5", "0.8", "0.55", "0.15", {}},
                      Typed{"empty_and_junk",
                            "39.37",
                            "",
                            "x",
                            "0.8",
                            "1e999",
                            "",
                            {std::nullopt, std::nullopt, "0.8", std::nullopt, std::nullopt}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(TypedTexts, AreKeptWithTheirUnit)
{
    ToolSettings tools;
    keepTypedTexts(tools, {"1", "2", "3", "4", std::nullopt}, 39.37);
    EXPECT_EQ(tools.typedUnit, "39.37");
    EXPECT_EQ(tools.typedB, "2");
    // A swell that was not given is kept as an empty text.
    EXPECT_EQ(tools.typedSwell, "");
}

// Whatever was typed comes back, the separators and the store's own
// characters included; a hand-broken item is left out, the rest stays.
TEST(NamedTexts, GiveBackWhatWasTyped)
{
    const NamedTexts typed = {{"--size", "0603"},
                              {"--lead-span", "1,5:1|7"},
                              {"--lead-width", ""},
                              {"--name", "a;b=\"c\" 50%"},
                              {"--package", "Fusível"}};
    const std::string stored = namedTextsText(typed);
    EXPECT_EQ(stored.find(';'), std::string::npos);
    EXPECT_EQ(stored.find(','), std::string::npos);
    EXPECT_EQ(readNamedTexts(stored), typed);

    EXPECT_TRUE(readNamedTexts("").empty());
    // Only the first and last items are whole: --c has no '=', =x has no name, and %G1 is no
    // escape because G is not a hex digit.
    EXPECT_EQ(readNamedTexts("--n=5|--c|=x|--size=%G1|--lead-span=2.8:2.8"),
              (NamedTexts{{"--n", "5"}, {"--lead-span", "2.8:2.8"}}));
}

} // namespace
} // namespace ferrolay
