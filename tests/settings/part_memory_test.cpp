#include "settings/part_memory.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrolay {
namespace {

TEST(PartMemory, GivesBackWhatWasKeptUnderEachName)
{
    // Texts with what the store's file or the layout itself would split at.
    const PartChoices qfn{"4x4", "https://x.example/a,b;c|d%20e=\"f\"\\", ""};
    const PartChoices soic{"", "", "${KICAD9_3DMODEL_DIR}/Package_SO.3dshapes/SOIC-8.wrl"};
    std::string stored = withPart("", "QFN-24-1EP_4x4mm", qfn);
    stored = withPart(stored, "SOIC-8_3.9x4.9mm", soic);
    EXPECT_EQ(rememberedPart(stored, "QFN-24-1EP_4x4mm"), qfn);
    EXPECT_EQ(rememberedPart(stored, "SOIC-8_3.9x4.9mm"), soic);
    EXPECT_EQ(rememberedPart(stored, "TSSOP-20"), std::nullopt);
    EXPECT_EQ(stored.find_first_of(",\"=\\ "), std::string::npos) << stored;

    // A name exported again keeps only its newest choices.
    stored = withPart(stored, "QFN-24-1EP_4x4mm", soic);
    EXPECT_EQ(rememberedPart(stored, "QFN-24-1EP_4x4mm"), soic);
}

TEST(PartMemory, KeepsTheNewestNamesOnly)
{
    std::string stored;
    for (std::size_t i = 0; i <= kRememberedParts; ++i)
        stored = withPart(stored, "P" + std::to_string(i), {"", std::to_string(i), ""});
    EXPECT_EQ(rememberedPart(stored, "P0"), std::nullopt);
    EXPECT_EQ(rememberedPart(stored, "P1")->datasheet, "1");
    // Touching an old name makes it the newest, so the next to go is P2.
    stored = withPart(stored, "P1", {"", "again", ""});
    stored = withPart(stored, "new", {});
    EXPECT_EQ(rememberedPart(stored, "P1")->datasheet, "again");
    EXPECT_EQ(rememberedPart(stored, "P2"), std::nullopt);
}

TEST(PartMemory, AHandEditedTextLosesOnlyWhatDoesNotRead)
{
    const std::string stored = "A|1x1|ds|m;broken;B|%G1||;C|2x2|%41|";
    EXPECT_EQ(rememberedPart(stored, "A"), (PartChoices{"1x1", "ds", "m"}));
    EXPECT_EQ(rememberedPart(stored, "B"), std::nullopt);
    EXPECT_EQ(rememberedPart(stored, "C"), (PartChoices{"2x2", "A", ""}));
}

TEST(PartMemory, KeepsTheModelsHeightsAndReadsTheOlderLayout)
{
    const PartChoices qfn{"4x4", "", "", true, "0.8:1.0", "0:0.05"};
    const PartChoices plain{"", "ds", "", false, "1.2", ""};
    std::string stored = withPart("", "QFN", qfn);
    stored = withPart(stored, "SOIC", plain);
    EXPECT_EQ(rememberedPart(stored, "QFN"), qfn);
    EXPECT_EQ(rememberedPart(stored, "SOIC"), plain);

    // Entries written before the model's heights were kept read with none,
    // beside newer ones; a 3D flag that is neither 0 nor 1 loses the entry.
    const std::string older = "A|1x1|ds|m;" + stored + ";B|||m|x|1|";
    EXPECT_EQ(rememberedPart(older, "A"), (PartChoices{"1x1", "ds", "m"}));
    EXPECT_EQ(rememberedPart(older, "QFN"), qfn);
    EXPECT_EQ(rememberedPart(older, "B"), std::nullopt);
    // And stay so when another name is added.
    EXPECT_EQ(rememberedPart(withPart(older, "C", {}), "A"), (PartChoices{"1x1", "ds", "m"}));
}

} // namespace
} // namespace ferrolay
