/*
 * Turns calculator inputs for two four-row parts, one with J leads in mils and one without leads
 * in millimetres, into job entries, then draws each with and without a lead form in the check
 * limits. The tests compare pad names, the written file text and the findings between those runs,
 * so the lead form is the one input that differs between the paired drawings.
 */
#include "core/checks/drawn_footprint.h"
#include "core/ipc/ipc7351.h"
#include "core/picture/check_page.h"
#include "core/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ferrolay;
using namespace ferrolay::test;

namespace {

// A four-row part from its datasheet, as the calculator fills the entries.
Job fourRows(ipc::CalculatorInputs in, const std::string& pins, bool mm)
{
    Job j = job(Family::Qfp, false, {}, mm);
    j.entries.Text2 = pins;
    const ipc::CalculatedEntries e = ipc::entriesFor(ipc::calculate(Family::Qfp, in, mm), in, mm);
    ipc::applyEntries(e, j.entries);
    return j;
}

// PLCC-44 in mils, with its inner span.
Job plcc44()
{
    ipc::CalculatorInputs in = ipc::defaultInputs(Family::Qfp);
    in.leadForm = ipc::LeadForm::JLead;
    in.leadSpan = {685, 695};
    in.innerSpan = ipc::Span{590, 630};
    in.leadWidth = {13, 21};
    in.pitch = 50;
    // The other lengths here are in mils, so the millimetre tolerance is converted to match: 0.1 /
    // 0.0254 is about 3.94 mils.
    in.fabricationTolerance = 0.1 / kMmPerMil;
    in.placementTolerance = 0.05 / kMmPerMil;
    return fourRows(in, "44", false);
}

// QFN-28 4 x 4 mm without exposed pad.
Job qfn28()
{
    ipc::CalculatorInputs in = ipc::defaultInputs(Family::Qfp);
    in.leadForm = ipc::LeadForm::NoLead;
    in.leadSpan = {3.9, 4.1};
    in.terminalLength = {0.3, 0.5};
    in.leadWidth = {0.17, 0.25};
    in.pitch = 0.5;
    return fourRows(in, "28", true);
}

DrawnFootprint drawn(const Job& j, std::optional<ipc::LeadForm> form)
{
    CheckLimits limits;
    limits.leadForm = form;
    return drawFootprint(stateFor(j), j.entries, limits);
}

// Pad "1" must be the middle of the top row (y upward).
void expectPinOneAtTopCentre(const Drawing& d)
{
    double top = -1e9;
    for (const Pad& p : d.pads)
        top = std::max(top, p.y);
    std::vector<double> row;
    const Pad* one = nullptr;
    for (const Pad& p : d.pads) {
        // Exact comparison works because top was copied from one of these pads; a pad whose y
        // differed even by rounding would drop out of the row.
        if (p.y == top)
            row.push_back(p.x);
        if (p.name() == "1")
            one = &p;
    }
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_NE(one, nullptr);
    // 44 pins over four rows give 11 a row, so after sorting index 5 has five pads on either side.
    ASSERT_EQ(row.size(), 11u);
    std::sort(row.begin(), row.end());
    EXPECT_EQ(one->y, top);
    EXPECT_EQ(one->x, row[5]);
}

bool hasShort(const std::vector<Finding>& findings)
{
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.kind == CheckKind::Short; });
}

} // namespace

TEST(DrawnFootprint, APlccIsDrawnAndPagedAsItsFileNumbersIt)
{
    const Job j = plcc44();
    const DrawnFootprint d = drawn(j, ipc::LeadForm::JLead);
    expectPinOneAtTopCentre(d.drawing);
    // The drawing is that of the file the run writes with the same form.
    FootprintState s = stateFor(j);
    StringOutput file;
    generate(s, readEntries(s, j.entries), file,
             rowChoicesFor(Family::Qfp, CheckLimits{0.2, 0.1, ipc::LeadForm::JLead}));
    StringOutput copied;
    CheckLimits limits;
    limits.leadForm = ipc::LeadForm::JLead;
    drawFootprint(stateFor(j), j.entries, limits, &copied);
    EXPECT_EQ(copied.text, file.text);

    const PageContent page = pageContentFor(stateFor(j), j.entries, nullptr, limits);
    expectPinOneAtTopCentre(page.drawing);

    // Without the form the seed's corner numbering stays.
    const DrawnFootprint corner = drawn(j, std::nullopt);
    // The same pad index is read from both drawings, so a different name there means the numbering
    // moved with the form.
    EXPECT_NE(corner.drawing.pads[0].name(), d.drawing.pads[0].name());
}

TEST(DrawnFootprint, NoLeadCornersCutBackAreNotReportedAsShorts)
{
    const Job j = qfn28();
    // Without the form the short must appear, or its absence below would prove nothing.
    EXPECT_TRUE(hasShort(drawn(j, std::nullopt).findings));
    const DrawnFootprint cut = drawn(j, ipc::LeadForm::NoLead);
    EXPECT_FALSE(hasShort(cut.findings));
    // The text is searched too, so a finding of another kind that speaks of a short also fails.
    for (const Finding& f : cut.findings)
        EXPECT_EQ(messageText(f.message).find("curto"), std::string::npos)
            << messageText(f.message);
}
