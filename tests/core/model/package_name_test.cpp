/*
 * Checks how the family and the lead form together choose a package's default word, its search
 * tags and its pin numbering. The functions are called directly with plain values, and an empty
 * form stands for none chosen.
 */
#include "core/model/package_name.h"

#include <gtest/gtest.h>

using namespace ferrolay;
using ipc::LeadForm;

TEST(PackageWord, FollowsTheRowsAndTheLeadForm)
{
    // The same form reads differently by family: no-lead gives DFN on two rows and QFN on four,
    // and flat leads give SO on two but leave QFP as it is.
    struct Case {
        Family family;
        std::optional<LeadForm> form;
        const char* word;
    };
    for (const Case& c :
         {Case{Family::Soj, std::nullopt, "SOJ"}, Case{Family::Soj, LeadForm::GullWing, "SOIC"},
          Case{Family::Soj, LeadForm::NoLead, "DFN"}, Case{Family::Soj, LeadForm::PullBack, "DFN"},
          Case{Family::Soj, LeadForm::Flat, "SO"}, Case{Family::Qfp, std::nullopt, "QFP"},
          Case{Family::Qfp, LeadForm::JLead, "PLCC"}, Case{Family::Qfp, LeadForm::NoLead, "QFN"},
          Case{Family::Qfp, LeadForm::PullBack, "QFN"}, Case{Family::Qfp, LeadForm::Flat, "QFP"},
          Case{Family::Bga, std::nullopt, "BGA"}})
        EXPECT_EQ(defaultPackageWord(c.family, c.form), c.word);
}

// KiCad's library: "SOIC SO", "LQFP QFP", "QFN NoLead", "PLCC LCC",
// "BGA 324 0.8"; the user's word leads, the class follows the form.
TEST(PackageTags, AreKicadsForTheSamePackage)
{
    struct Case {
        Family family;
        std::optional<LeadForm> form;
        const char* word;
        int count;
        double pitch;
        const char* tags;
    };
    // Only the grids use the count and the pitch; for rows the second word is the class, so
    // pull-back lands are tagged NoLead like no-lead ones.
    for (const Case& c : {Case{Family::Soj, LeadForm::GullWing, "TSSOP", 20, 0.65, "TSSOP SO"},
                          Case{Family::Soj, std::nullopt, "SOJ", 28, 1.27, "SOJ SO"},
                          Case{Family::Soj, LeadForm::NoLead, "DFN", 8, 0.5, "DFN NoLead"},
                          Case{Family::Qfp, std::nullopt, "LQFP", 100, 0.5, "LQFP QFP"},
                          Case{Family::Qfp, LeadForm::PullBack, "QFN", 24, 0.5, "QFN NoLead"},
                          Case{Family::Qfp, LeadForm::JLead, "PLCC", 44, 1.27, "PLCC LCC"},
                          Case{Family::Bga, std::nullopt, "BGA", 324, 0.8, "BGA 324 0.8"},
                          Case{Family::Xbga, std::nullopt, "XBGA", 41, 1.27, "XBGA 41 1.27"}})
        EXPECT_EQ(packageTags(c.family, c.form, c.word, c.count, c.pitch), c.tags);
}

TEST(PinNumbering, OnlyFourRowsOfJLeadsAreJedec)
{
    // Both conditions are needed: J leads on two rows, or four rows with another form, keep the
    // count from the corner.
    EXPECT_EQ(pinNumbering(Family::Qfp, LeadForm::JLead), PinNumbering::Jedec);
    EXPECT_EQ(pinNumbering(Family::Soj, LeadForm::JLead), PinNumbering::Corner);
    EXPECT_EQ(pinNumbering(Family::Qfp, std::nullopt), PinNumbering::Corner);
    EXPECT_EQ(pinNumbering(Family::Qfp, LeadForm::NoLead), PinNumbering::Corner);
    // Even rows: pin 1 just left of the middle of the top row.
    EXPECT_EQ(jedecNumber(21, 8), 1);
    // Both results are the corner number less two and a half rows, 8 + 8 + 4 = 20: 21 gives 1,
    // while 20 gives 0 and wraps to 32, the last pin.
    EXPECT_EQ(jedecNumber(20, 8), 32);
}
