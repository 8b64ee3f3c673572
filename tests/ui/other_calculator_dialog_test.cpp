// The calculator of the "Outros" list's families, on a part summary of the
// test's own: what the dialog hands on is the point here.

#include "ui/other_calculator_dialog.h"

#include "core/record/run_error.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

// Says what it was given, and refuses a part without a lead span, as a
// family's builder refuses what cannot make a part.
QString echo(const NamedTexts& part)
{
    if (!part.count("--lead-span") && !part.count("--size"))
        throw RunError("Largura total L: falta.");
    QStringList items;
    for (const auto& [option, text] : part)
        items << QString::fromStdString(option + "=" + text);
    return items.join(QLatin1Char(' '));
}

std::vector<SizeChoice> twoSizes(const QString& package)
{
    if (package == QLatin1String("C"))
        return {{"0402", "1005", {{"--lead-span", "0.9:1.1"}}}};
    return {{"0402", "1005", {{"--lead-span", "1:1.1"}}},
            {"0603", "1608", {{"--lead-span", "1.5:1.7"}, {"--lead-length", "0.15:0.4"}}}};
}

template <class W> W* child(QDialog& d, const char* name)
{
    return d.findChild<W*>(QString::fromLatin1(name));
}

TEST(OtherCalculator, HandsOnTheFiguresAsTheBatchToolTakesThem)
{
    // A SOT-23-5 with what the dialog has no box for kept as it came.
    OtherCalculatorDialog d(2, true, {{"--n", "5"}, {"--datasheet-only", "x"}}, echo, twoSizes);
    EXPECT_FALSE(d.calculation());
    EXPECT_FALSE(child<QPushButton>(d, "apply")->isEnabled());
    EXPECT_EQ(d.problem(), "Largura total L: falta.");

    child<QLineEdit>(d, "lead-spanMin")->setText("2.8");
    child<QLineEdit>(d, "lead-spanMax")->setText("2.8");
    child<QLineEdit>(d, "pitch")->setText("0.95");
    child<QRadioButton>(d, "levelA")->setChecked(true);
    ASSERT_TRUE(d.calculation());
    EXPECT_EQ(*d.calculation(),
              (NamedTexts{{"--n", "5"},
                          {"--datasheet-only", "x"},
                          {"--lead-span", "2.8:2.8"},
                          {"--pitch", "0.95"},
                          {"--density", "A"}}));
    EXPECT_TRUE(child<QPushButton>(d, "apply")->isEnabled());
    EXPECT_TRUE(child<QLabel>(d, "result")->text().contains("--pitch=0.95"));

    // A box emptied is a figure no longer given.
    child<QLineEdit>(d, "pitch")->clear();
    EXPECT_FALSE(d.calculation()->count("--pitch"));
}

// The size list shows its table's figures where nothing is typed, and the
// part names only the size: a figure typed overrides the table's.
TEST(OtherCalculator, TheChipSizeListShowsTheTablesFigures)
{
    OtherCalculatorDialog d(0, true, {}, echo, twoSizes);
    auto* size = child<QComboBox>(d, "size");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->count(), 3); // "by the figures" and the two sizes of an R
    size->setCurrentIndex(size->findData(QStringLiteral("0603")));
    EXPECT_EQ(child<QLineEdit>(d, "lead-spanMin")->placeholderText(), "1.5");
    EXPECT_EQ(child<QLineEdit>(d, "lead-lengthMax")->placeholderText(), "0.4");
    EXPECT_EQ(child<QLineEdit>(d, "lead-spanMin")->text(), "");
    ASSERT_TRUE(d.calculation());
    EXPECT_EQ(*d.calculation(), (NamedTexts{{"--size", "0603"}, {"--package", "R"}}));

    // A capacitor has fewer sizes: one it lacks goes back to the figures.
    child<QComboBox>(d, "package")->setCurrentText("C");
    EXPECT_EQ(size->count(), 2);
    EXPECT_EQ(size->currentData().toString(), "");
    EXPECT_EQ(child<QLineEdit>(d, "lead-spanMin")->placeholderText(), "");
    EXPECT_FALSE(d.calculation());

    // The size the part was given comes back when the dialog opens again.
    OtherCalculatorDialog again(0, true, {{"--size", "0402"}, {"--package", "C"}}, echo, twoSizes);
    EXPECT_EQ(child<QComboBox>(again, "size")->currentData().toString(), "0402");
    EXPECT_EQ(child<QLineEdit>(again, "lead-spanMax")->placeholderText(), "1.1");
}

TEST(OtherCalculator, EachFamilyAsksForItsOwnFigures)
{
    const struct {
        std::size_t row;
        std::vector<const char*> boxes, absent;
    } families[] = {
        {0,
         {"lead-spanMin", "lead-lengthMin", "lead-inner-spanMin", "lead-widthMax", "body"},
         {"pitch", "n", "cut-leads"}},
        {1, {"lead-spanMin", "lead-widthMin", "height"}, {"pitch", "n"}},
        {2, {"n", "lead-spanMin", "pitch", "body"}, {"lead-inner-spanMin", "tab-land"}},
        {3,
         {"n", "cut-leads", "tab-pin", "lead-land", "tab-land", "land-length", "tab-overhang"},
         {"lead-inner-spanMin"}},
    };
    for (const auto& f : families) {
        OtherCalculatorDialog d(f.row, false, {}, echo, twoSizes);
        for (const char* name : f.boxes)
            EXPECT_NE(child<QLineEdit>(d, name), nullptr) << f.row << ' ' << name;
        for (const char* name : f.absent)
            EXPECT_EQ(child<QLineEdit>(d, name), nullptr) << f.row << ' ' << name;
        EXPECT_EQ(child<QComboBox>(d, "size") != nullptr, f.row == 0);
        EXPECT_TRUE(child<QLabel>(d, "heading")->text().endsWith("mils."));
    }
}

} // namespace
} // namespace ferrolay::ui::test
