/*
 * Pins the default package word for a family and an optional lead form, the family's own word
 * standing where no form is given.
 */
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
    // Pull-back leads share the no-lead words, DFN and QFN. Flat leads change SOJ to SO but leave
    // QFP.
    for (const Case& c :
         {Case{Family::Soj, std::nullopt, "SOJ"}, Case{Family::Soj, LeadForm::GullWing, "SOIC"},
          Case{Family::Soj, LeadForm::NoLead, "DFN"}, Case{Family::Soj, LeadForm::PullBack, "DFN"},
          Case{Family::Soj, LeadForm::Flat, "SO"}, Case{Family::Qfp, std::nullopt, "QFP"},
          Case{Family::Qfp, LeadForm::JLead, "PLCC"}, Case{Family::Qfp, LeadForm::NoLead, "QFN"},
          Case{Family::Qfp, LeadForm::PullBack, "QFN"}, Case{Family::Qfp, LeadForm::Flat, "QFP"},
          Case{Family::Bga, std::nullopt, "BGA"}})
        EXPECT_EQ(defaultPackageWord(c.family, c.form), c.word);
}
