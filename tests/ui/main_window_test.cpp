/*
 * Checks what the main window shows against the state record it keeps. Most tests make a
 * LoadedWindow from an empty store or from given settings, may click some controls, then compare
 * captions, entry texts, visibility and the seen drawing with the window's state(). The Controls
 * tests build the window without loading it, so they see values that loading later replaces. Cases
 * that differ only in input sit in parameter tables, where one row is one test. Every window is
 * local to its test, so tests share only constants and can run in any order.
 */
#include "ui_test_support.h"

#include "ui/twips.h"

#include "core/record/number_text.h"

#include <QAction>
#include <QDate>
#include <QGroupBox>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

TEST(MainWindowLoad, EmptyStoreOpensSojInMilsAtZeroDegreesWithTheDefaults)
{
    LoadedWindow w;
    const FootprintState& s = w.window->state();

    EXPECT_TRUE(w.get<QRadioButton>("Option3")->isChecked());
    EXPECT_TRUE(w.get<QRadioButton>("Option1")->isChecked());
    EXPECT_TRUE(w.get<QRadioButton>("Option6")->isChecked());
    EXPECT_EQ(w.seenPicture(), "Picture2");
    // Text7 is hidden at zero degrees but still holds its value, which is why its text is checked
    // further down as well.
    EXPECT_TRUE(w.entry("Text7")->isHidden());
    EXPECT_EQ(w.caption("Label6"), "");
    // Loading SOJ replaces the caption the window is built with: the Controls table expects
    // "Distância  A" for the same label before a load.
    EXPECT_EQ(w.caption("Label1"), "Dimensão  A");
    EXPECT_EQ(w.text("Text2"), "24");
    EXPECT_EQ(w.text("Text3"), "200");
    EXPECT_EQ(w.text("Text4"), "80");
    EXPECT_EQ(w.text("Text5"), "50");
    EXPECT_EQ(w.text("Text6"), "24");
    EXPECT_EQ(w.text("Text7"), "6");

    EXPECT_EQ(s.qfp, 0);
    EXPECT_EQ(s.bga, 0);
    EXPECT_EQ(s.xbga, 0);
    EXPECT_EQ(s.angle, 0);
    EXPECT_EQ(s.Unit, 1);
    EXPECT_EQ(s.xc, 2000);
    EXPECT_EQ(s.yc, 2000);
    EXPECT_EQ(s.filename, "C:\\QFP.PCB");
    EXPECT_EQ(s.rowletters[1], "A");
    // The index starts at 1. Y is the 25th letter of the alphabet but sits at 20, so five letters
    // before it are left out of the row names.
    EXPECT_EQ(s.rowletters[20], "Y");
    EXPECT_EQ(w.window->pos(), QPoint(px(1000), px(1000)));
}

// Any stored unit other than exactly 1 loads as millimetres.
class MillimetreLoad : public ::testing::TestWithParam<const char*> {};

TEST_P(MillimetreLoad, ShowsTheDimensionsInMillimetres)
{
    LoadedWindow w(Settings{{"Unit", GetParam()}});
    EXPECT_TRUE(w.get<QRadioButton>("Option2")->isChecked());
    // The state holds the constant and not the stored number: "0" and "1.5" both end up as
    // kMilsPerMm, so later divisions never see the odd value.
    EXPECT_EQ(w.window->state().Unit, kMilsPerMm);
    // Text2 is a pin count, so it stays 24 while the lengths are converted. Text6 also starts from
    // 24, but as a length, and becomes 0.609.
    EXPECT_EQ(w.text("Text2"), "24");
    EXPECT_EQ(w.text("Text3"), "5.08");
    EXPECT_EQ(w.text("Text4"), "2.032");
    EXPECT_EQ(w.text("Text5"), "1.27");
    EXPECT_EQ(w.text("Text6"), "0.609");
    EXPECT_EQ(w.text("Text7"), "0.152");
}

// The first value is an ordinary millimetre setting. "0" would break a division if it were used as
// it stands, and "1.5" shows that a value near 1 is not taken for mils.
INSTANTIATE_TEST_SUITE_P(StoredUnits, MillimetreLoad, ::testing::Values("39.37", "0", "1.5"));

// One row for displayText: a length in mils, the divisor of the unit shown (1 for mils) and the
// exact text expected.
struct Shown {
    double mils;
    double unit;
    const char* text;
};

class DisplayRule : public ::testing::TestWithParam<Shown> {};

TEST_P(DisplayRule, RoundsHalfUpToAThousandthBeforeDividing)
{
    EXPECT_EQ(displayText(GetParam().mils, GetParam().unit), GetParam().text);
}

// In mils, 0.0005 rounds up to 0.001, 0.0004 drops to 0 and 49.9999 becomes 50. After the
// division, further digits are cut off: 24 mils is 0.6096 mm and must read 0.609, where rounding
// would give 0.61. Trailing zeros go, and a million is written out without an exponent.
INSTANTIATE_TEST_SUITE_P(
    Values, DisplayRule,
    ::testing::Values(Shown{200, 1, "200"}, Shown{31.5, 1, "31.5"}, Shown{49.9999, 1, "50"},
                      Shown{0.0005, 1, "0.001"}, Shown{0.0004, 1, "0"}, Shown{-3.25, 1, "-3.25"},
                      Shown{200, kMilsPerMm, "5.08"}, Shown{80, kMilsPerMm, "2.032"},
                      Shown{50, kMilsPerMm, "1.27"}, Shown{24, kMilsPerMm, "0.609"},
                      Shown{6, kMilsPerMm, "0.152"}, Shown{196.85, kMilsPerMm, "5"},
                      Shown{1e6, 1, "1000000"}));

// The stored settings of one case and what the window must show after loading them. The three
// flags are those expected in the state, which need not equal the stored ones.
struct FamilyAtLoad {
    std::map<std::string, std::string> stored;
    const char* checked;
    const char* picture;
    const char* label1;
    int qfp, bga, xbga;
};

class FamilyLoad : public ::testing::TestWithParam<FamilyAtLoad> {};

TEST_P(FamilyLoad, SelectsTheStoredFamily)
{
    const FamilyAtLoad& c = GetParam();
    LoadedWindow w(c.stored);
    EXPECT_TRUE(w.get<QRadioButton>(c.checked)->isChecked());
    EXPECT_EQ(w.seenPicture(), c.picture);
    EXPECT_EQ(w.caption("Label1"), c.label1);
    // Loading may change the flags. With bga and qfp both 1, bga wins and qfp reads 0, and xbga
    // set without bga is cleared. A flag value that matches no family, such as bga 2, is kept as
    // stored.
    EXPECT_EQ(w.window->state().qfp, c.qfp);
    EXPECT_EQ(w.window->state().bga, c.bga);
    EXPECT_EQ(w.window->state().xbga, c.xbga);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    StoredFlags, FamilyLoad,
    ::testing::Values(
        FamilyAtLoad{{}, "Option3", "Picture2", "Dimensão  A", 0, 0, 0},
        FamilyAtLoad{{{"qfp", "1"}}, "Option4", "Picture1", "Dimensão  A", 1, 0, 0},
        FamilyAtLoad{{{"bga", "1"}}, "Option5", "Picture3", "No. Linhas  Ny", 0, 1, 0},
        FamilyAtLoad{{{"bga", "1"}, {"xbga", "1"}}, "Option8", "Picture4", "No. Linhas  Ny", 0, 1, 1},
        FamilyAtLoad{{{"bga", "1"}, {"qfp", "1"}}, "Option5", "Picture3", "No. Linhas  Ny", 0, 1, 0},
        FamilyAtLoad{{{"xbga", "1"}}, "Option3", "Picture2", "Dimensão  A", 0, 0, 0},
        // Flags no test matches: the window stays as built, the flags as stored.
        FamilyAtLoad{{{"bga", "2"}}, "Option4", "Picture1", "Distância  A", 0, 2, 0},
        FamilyAtLoad{{{"qfp", "2"}}, "Option4", "Picture1", "Distância  A", 2, 0, 0},
        FamilyAtLoad{{{"bga", "1"}, {"xbga", "-1"}}, "Option4", "Picture1", "Distância  A", 0, 1, -1}));
// clang-format on

TEST(MainWindowLoad, AStoredAngleOtherThanOneLoadsAsZeroDegrees)
{
    LoadedWindow turned(Settings{{"angle", "1"}});
    EXPECT_TRUE(turned.get<QRadioButton>("Option7")->isChecked());
    EXPECT_FALSE(turned.entry("Text7")->isHidden());

    // Unlike an unmatched family flag, an unmatched angle is not kept: a stored 2 becomes 0 in the
    // state too.
    LoadedWindow odd(Settings{{"angle", "2"}});
    EXPECT_TRUE(odd.get<QRadioButton>("Option6")->isChecked());
    EXPECT_EQ(odd.window->state().angle, 0);
}

// One sequence of clicks on a freshly loaded default window and the result expected after the last
// one. Rows are filled by position, so a new field must be added to every row in the same place.
// The list of clicks must not be empty, because the test reads its last element.
struct Handlers {
    std::vector<const char*> clicks;
    const char* picture;
    const char* label5;
    const char* label2;
    const char* label6;
    bool bShown;
    bool swellShown;
    const char* swellText;
    int qfp, bga, xbga, angle;
    double unit;
};

// GoogleTest finds this overload through the namespace of Handlers and uses it to print the
// parameter. Without it a failing row would appear as raw bytes and not as its clicks.
void PrintTo(const Handlers& h, std::ostream* os)
{
    for (const char* c : h.clicks)
        *os << c << ' ';
}

class OptionHandlers : public ::testing::TestWithParam<Handlers> {};

TEST_P(OptionHandlers, SetRecordLabelsBoxesAndDrawing)
{
    const Handlers& h = GetParam();
    LoadedWindow w;
    for (const char* name : h.clicks)
        w.click(name);
    const FootprintState& s = w.window->state();

    // Only the last button clicked is sure to be checked still, since an earlier click may have
    // been in the same group, as with Option4 and then Option3.
    EXPECT_TRUE(w.get<QRadioButton>(h.clicks.back())->isChecked());
    EXPECT_EQ(w.seenPicture(), h.picture);
    EXPECT_EQ(w.caption("Label5"), h.label5);
    EXPECT_EQ(w.caption("Label2"), h.label2);
    EXPECT_EQ(w.caption("Label6"), h.label6);
    EXPECT_EQ(w.caption("Label3"), "Passo  C");
    EXPECT_EQ(w.caption("Label4"), "Largura  D");
    // The grid families, Option5 and Option8, have no length B, so they hide Text4 and empty
    // Label2 together.
    EXPECT_EQ(!w.entry("Text4")->isHidden(), h.bShown);
    // Text7 needs both 45 degrees and a family that is not a grid. Option7 followed by Option5
    // hides it although angle stays 1, and Option8, Option7, Option3 shows it because the angle
    // outlives the change of family.
    EXPECT_EQ(!w.entry("Text7")->isHidden(), h.swellShown);
    // Text7 follows the unit even while hidden: 6 in mils, 0.152 in millimetres. Going to
    // millimetres and back must give exactly 6, which converting the shown 0.152 would miss at
    // about 5.98.
    EXPECT_EQ(w.text("Text7"), h.swellText);
    for (const char* box : {"Text2", "Text3", "Text5", "Text6"})
        EXPECT_FALSE(w.entry(box)->isHidden()) << box;
    EXPECT_EQ(s.qfp, h.qfp);
    EXPECT_EQ(s.bga, h.bga);
    EXPECT_EQ(s.xbga, h.xbga);
    EXPECT_EQ(s.angle, h.angle);
    EXPECT_EQ(s.Unit, h.unit);
    // Neither family nor unit touches what the entries hold.
    EXPECT_EQ(w.text("Text3"), "200");
    EXPECT_EQ(w.text("Text4"), "80");
}

// The caption Label6 has in each row where Text7 is shown. In the other rows it is empty.
const char* const kSwell = "Swell Masc. Solda";
const double mm = kMilsPerMm;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Clicks, OptionHandlers,
    ::testing::Values(
        Handlers{{"Option4"}, "Picture1", "No. Pinos", "Comprimento  B", "", true, false, "6", 1, 0, 0, 0, 1},
        Handlers{{"Option4", "Option3"}, "Picture2", "No. Pinos", "Comprimento  B", "", true, false, "6", 0, 0, 0, 0, 1},
        Handlers{{"Option5"}, "Picture3", "No. Colunas Nx", "", "", false, false, "6", 0, 1, 0, 0, 1},
        Handlers{{"Option5", "Option5"}, "Picture3", "No. Colunas Nx", "", "", false, false, "6", 0, 1, 0, 0, 1},
        Handlers{{"Option8"}, "Picture4", "No. Colunas Nx", "", "", false, false, "6", 0, 1, 1, 0, 1},
        Handlers{{"Option8", "Option5"}, "Picture3", "No. Colunas Nx", "", "", false, false, "6", 0, 1, 0, 0, 1},
        Handlers{{"Option8", "Option4"}, "Picture1", "No. Pinos", "Comprimento  B", "", true, false, "6", 1, 0, 0, 0, 1},
        Handlers{{"Option8", "Option3"}, "Picture2", "No. Pinos", "Comprimento  B", "", true, false, "6", 0, 0, 0, 0, 1},
        Handlers{{"Option7"}, "Picture2", "No. Pinos", "Comprimento  B", kSwell, true, true, "6", 0, 0, 0, 1, 1},
        Handlers{{"Option7", "Option6"}, "Picture2", "No. Pinos", "Comprimento  B", "", true, false, "6", 0, 0, 0, 0, 1},
        Handlers{{"Option7", "Option4"}, "Picture1", "No. Pinos", "Comprimento  B", kSwell, true, true, "6", 1, 0, 0, 1, 1},
        Handlers{{"Option7", "Option5"}, "Picture3", "No. Colunas Nx", "", "", false, false, "6", 0, 1, 0, 1, 1},
        Handlers{{"Option5", "Option7"}, "Picture3", "No. Colunas Nx", "", "", false, false, "6", 0, 1, 0, 1, 1},
        Handlers{{"Option8", "Option7", "Option3"}, "Picture2", "No. Pinos", "Comprimento  B", kSwell, true, true, "6", 0, 0, 0, 1, 1},
        Handlers{{"Option2"}, "Picture2", "No. Pinos", "Comprimento  B", "", true, false, "0.152", 0, 0, 0, 0, mm},
        Handlers{{"Option7", "Option2"}, "Picture2", "No. Pinos", "Comprimento  B", kSwell, true, true, "0.152", 0, 0, 0, 1, mm},
        Handlers{{"Option2", "Option1"}, "Picture2", "No. Pinos", "Comprimento  B", "", true, false, "6", 0, 0, 0, 0, 1}));
// clang-format on

struct Control {
    // Object name used to find the widget. It also becomes the test's name suffix, so it must be
    // unique in the table and made of letters, digits or underscores.
    const char* name;
    // Null means the widget has no caption to compare, as for the four pictures.
    const char* caption;
    const char* tip;
    QRect twips; // left, top, width, height
};

class Controls : public ::testing::TestWithParam<Control> {};

TEST_P(Controls, HaveTheirCaptionToolTipAndPlace)
{
    const Control& c = GetParam();
    // The store and the dialogs are declared before the window so that they are destroyed after
    // it.
    MemoryStore store;
    ScriptedDialogs dialogs;
    FrmMain window(store, dialogs); // built, not loaded
    QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(c.name));
    // Stops the test here if the name is not found, because the lines below dereference the
    // pointer.
    ASSERT_NE(w, nullptr) << c.name;
    QString caption;
    // Each kind of widget keeps its caption behind a different getter. Radio buttons and push
    // buttons share the QAbstractButton branch, and a widget of no listed kind leaves the caption
    // empty.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        caption = b->text();
    else if (auto* l = qobject_cast<QLabel*>(w))
        caption = l->text();
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        caption = e->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        caption = g->title();
    if (c.caption) {
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(w->toolTip(), QString::fromUtf8(c.tip));
    const QRect& t = c.twips;
    // Qt gives geometry relative to the parent, so Option1, Option6 and Option4 can all stand at
    // 240, 240 inside different frames. The four pictures share one rectangle, which works because
    // the window shows one at a time.
    EXPECT_EQ(w->geometry(), twipRect(t.x(), t.y(), t.width(), t.height()));
}

// These are the values before any load: the lengths read 0 and Label6 holds a single space, where
// a default load gives 200, 80, 50 and 24 and an empty Label6. The lambda at the end names each
// test after its control, so a failure points to the widget and not to a row number.
INSTANTIATE_TEST_SUITE_P(
    AsBuilt, Controls,
    ::testing::Values(
        Control{"Frame1", "Dimensões:", "", {0, 0, 2652, 612}},
        Control{"Option1", "mils", "milésimos de polegada", {240, 240, 612, 252}},
        Control{"Option2", "mm", "milímetros", {1200, 240, 852, 252}},
        Control{"Frame3", "Orientação: ", "", {2760, 0, 2892, 612}},
        Control{"Option6", "0 graus", "Alinhamento ortogonal ", {240, 240, 972, 252}},
        Control{"Option7", "45 graus", "alinhamento a 45 graus", {1080, 240, 972, 252}},
        Control{"Frame2", "Formato:", "", {0, 600, 5652, 3732}},
        Control{"Option4", "QFP", "Quad Flat Package", {240, 240, 852, 252}},
        Control{"Option3", "SOJ", "Small Outline", {240, 480, 852, 252}},
        Control{"Option5", "BGA", "Ball Grid Array, Pin Grid Array", {1440, 240, 852, 252}},
        Control{
            "Option8", "XBGA", "Ball Grid Array, Pin Grid Array em \"X\"", {1440, 480, 972, 252}},
        Control{"Label5", "No. Pinos", "", {360, 1200, 1452, 252}},
        Control{"Text2", "24", "", {1920, 1200, 972, 288}},
        Control{"Label1", "Distância  A", "", {360, 1560, 1452, 252}},
        Control{"Text3", "0", "", {1920, 1560, 972, 288}},
        Control{"Label2", "Comprimento  B", "", {360, 1920, 1452, 252}},
        Control{"Text4", "0", "", {1920, 1920, 972, 288}},
        Control{"Label3", "Passo  C", "", {360, 2280, 1452, 252}},
        Control{"Text5", "0", "", {1920, 2280, 972, 288}},
        Control{"Label4", "Largura  D", "", {360, 2640, 1332, 252}},
        Control{"Text6", "0", "", {1920, 2640, 972, 288}},
        Control{"Label6", " ", "", {240, 3120, 1452, 252}},
        Control{"Text7", "6", "", {1920, 3120, 972, 288}},
        Control{"Picture1", nullptr, "", {3240, 480, 2292, 2040}},
        Control{"Picture2", nullptr, "", {3240, 480, 2292, 2040}},
        Control{"Picture3", nullptr, "", {3240, 480, 2292, 2040}},
        Control{"Picture4", nullptr, "", {3240, 480, 2292, 2040}},
        Control{"Command1", "Cria Arquivo  .PCB", "", {120, 4440, 2412, 372}},
        Control{"Command2", "Sair", "", {4800, 4440, 852, 372}}),
    [](const auto& test) { return std::string(test.param.name); });

// Nothing else in the window says what an entry holds or in which unit.
TEST(MainWindowLook, EveryEntryTellsWhatItHoldsAndItsUnit)
{
    LoadedWindow w;
    const char* const boxes[] = {"Text2", "Text3", "Text4", "Text5", "Text6", "Text7"};
    // Reads the tool tips afresh on each call, because clicking a unit or a family rewrites them.
    // The result keeps the order of boxes, so index 0 is Text2 and index 4 is Text6.
    auto tips = [&] {
        QStringList out;
        for (const char* b : boxes)
            out << w.entry(b)->toolTip();
        return out;
    };
    const QStringList mils = tips();
    for (const QString& t : mils)
        EXPECT_FALSE(t.isEmpty());
    EXPECT_TRUE(mils[0].contains("pinos")) << mils[0].toStdString();
    EXPECT_TRUE(mils[1].startsWith("A:")) << mils[1].toStdString();
    // Starts at 1 because entry 0 is the number of pins and carries no unit.
    for (int i = 1; i < 6; ++i)
        EXPECT_TRUE(mils[i].endsWith(", em mils")) << mils[i].toStdString();

    w.click("Option2");
    const QStringList inMm = tips();
    for (int i = 1; i < 6; ++i)
        EXPECT_TRUE(inMm[i].endsWith(", em mm")) << inMm[i].toStdString();

    // A grid's first two entries are counts, with no unit.
    w.click("Option5");
    const QStringList grid = tips();
    EXPECT_TRUE(grid[0].startsWith("Nx")) << grid[0].toStdString();
    EXPECT_TRUE(grid[1].startsWith("Ny")) << grid[1].toStdString();
    // Millimetres are still selected from the click above, so a missing " em " shows that the
    // count drops its unit and not merely that the unit changed.
    EXPECT_FALSE(grid[1].contains(" em ")) << grid[1].toStdString();
    // Entry 4 is Text6. Its label reads "Largura  D" for every family, so the tool tip alone tells
    // the user that a grid takes a diameter here.
    EXPECT_TRUE(grid[4].contains("diâmetro")) << grid[4].toStdString();
}

TEST(MainWindowLook, AsBuiltQfpIsOnAndOnlyTheQfpDrawingIsSeen)
{
    // A stored qfp of 2 matches no family, so loading leaves the choice of family as it was built
    // and the test can look at that state through a loaded window.
    LoadedWindow w(Settings{{"qfp", "2"}});
    EXPECT_TRUE(w.get<QRadioButton>("Option4")->isChecked());
    EXPECT_TRUE(w.get<QRadioButton>("Option1")->isChecked());
    for (const char* name : {"Picture2", "Picture3", "Picture4"})
        EXPECT_TRUE(w.get<QWidget>(name)->isHidden()) << name;
}

// The captions' fit is in caption_fit_test.cpp, run on the installed
// program too.

TEST(MainWindowLook, ClientAreaTitleAndNoTitleBarButtons)
{
    LoadedWindow w;
    EXPECT_EQ(w.window->centralWidget()->width(), px(5700));
    // The status bar counts as part of the client height, so the central widget alone is shorter
    // than 5544 twips. Changing the height of one means adjusting the other.
    EXPECT_EQ(w.window->centralWidget()->height() + w.window->statusBar()->height(), px(5544));
    // Only the start of the title is fixed, including its run of five spaces. Whatever follows is
    // not compared.
    EXPECT_TRUE(w.window->windowTitle().startsWith("Ferrolay     "));
    const Qt::WindowFlags f = w.window->windowFlags();
    EXPECT_FALSE(f & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowCloseButtonHint);

    const auto panels = w.window->statusBar()->findChildren<QLabel*>();
    // Must hold before the panels are indexed below.
    ASSERT_EQ(panels.size(), 3);
    EXPECT_EQ(panels[0]->text(), "Status");
    // The expected date is formatted here with the default locale, so the test does not depend on
    // the regional settings of the machine.
    EXPECT_EQ(panels[1]->text(), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    // The text of the third panel is not pinned to a value, only required to be present.
    EXPECT_FALSE(panels[2]->text().isEmpty());
}

TEST(MainWindowLook, MenusCarryTheirEntriesAccessKeysAndSeparators)
{
    LoadedWindow w;
    const auto menus = w.window->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), "&Arquivo");
    EXPECT_EQ(menus[0]->menu()->objectName(), "mnuFile");
    EXPECT_EQ(menus[1]->text(), "&Idioma / Language");
    EXPECT_EQ(menus[1]->menu()->objectName(), "mnuLanguage");
    EXPECT_EQ(menus[2]->text(), "A&juda");
    EXPECT_EQ(menus[2]->menu()->objectName(), "mnuHelp");

    // Flattens a menu into "name=text" strings, with "-" as the text of a separator. One list
    // comparison then covers names, captions, access keys, order and the number of entries.
    auto entries = [](QAction* menu) {
        QStringList out;
        for (QAction* a : menu->menu()->actions())
            out << a->objectName() + '=' + (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    };
    EXPECT_EQ(
        entries(menus[0]),
        QStringList({"mnuFileSave=&Gera Arquivo .PCB", "mnuFileKicad=Exporta para &KiCad...",
                     "mnuFilePreview=&Visualizar...", "mnuFilePrint=&Imprime 1:1...",
                     "mnuFileIpc=&Calculadora IPC-7351...", "mnuFileBar5=-", "mnuFileExit=Sai&r"}));
    EXPECT_EQ(entries(menus[1]),
              QStringList({"mnuLanguagePortuguese=&Português", "mnuLanguageEnglish=&English",
                           "mnuLanguageSystem=Do &sistema / System"}));
    EXPECT_EQ(entries(menus[2]),
              QStringList(
                  {"mnuHelpSearchForHelpOn=&Ajuda...", "mnuHelpBar0=-", "mnuHelpAbout=&Sobre..."}));
}

} // namespace
} // namespace ferrolay::ui::test
