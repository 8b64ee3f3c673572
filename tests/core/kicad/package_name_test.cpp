#include "core/kicad/package_name.h"

#include <gtest/gtest.h>

using namespace ferrolay;
using ipc::LeadForm;

TEST(PackageWord, FollowsTheRowsAndTheLeadForm)
{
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

TEST(LibraryStyleName, FollowsKiCadsPatternWithAndWithoutTheExposedPad)
{
    EXPECT_EQ(libraryStyleName({"QFN", 24, SizeMm{4, 4}, 0.5, SizeMm{2.65, 2.65}}),
              "QFN-24-1EP_4x4mm_P0.5mm_EP2.65x2.65mm");
    EXPECT_EQ(libraryStyleName({"SOIC", 8, SizeMm{3.9, 4.9}, 1.27, std::nullopt}),
              "SOIC-8_3.9x4.9mm_P1.27mm");
    EXPECT_EQ(libraryStyleName({"TSSOP", 20, std::nullopt, 0.65, std::nullopt}),
              "TSSOP-20_P0.65mm");
}
