// The families of the "Outros" list beside the seed's four buttons.

#include "ui_test_support.h"

#include "ui/drawings.h"
#include "ui/other_families.h"
#include "ui/preview/preview_window.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

// Chooses the list's row as the user does: the list, then nothing else.
void chooseInList(LoadedWindow& w, int row)
{
    auto* list = w.get<QComboBox>("ComboOutros");
    list->setCurrentIndex(row);
    emit list->activated(row);
}

QStringList captions(const LoadedWindow& w)
{
    QStringList out;
    for (const char* name : {"Label5", "Label1", "Label2", "Label3", "Label4"})
        out << w.caption(name);
    return out;
}

QStringList boxes(const LoadedWindow& w)
{
    QStringList out;
    for (const char* name : {"Text2", "Text3", "Text4", "Text5", "Text6"})
        out << w.text(name);
    return out;
}

struct ListCase {
    const char* name;
    int row;
    QStringList captions;
    FamilyPicture picture;
    QString package; // proposed
};

std::ostream& operator<<(std::ostream& os, const ListCase& c) { return os << c.name; }

class OtherFamily : public ::testing::TestWithParam<ListCase> {};

// Each family relabels the boxes as the grids relabel them, shows its own
// drawing above the seed's and its part's word where the swell would be,
// and leaves the seed's flags alone.
TEST_P(OtherFamily, RelabelsTheBoxesAndShowsItsDrawing)
{
    const ListCase& c = GetParam();
    LoadedWindow w(Settings{{"qfp", "1"}, {"angle", "1"}});
    chooseInList(w, c.row);

    EXPECT_TRUE(w.get<QRadioButton>("Option9")->isChecked());
    EXPECT_FALSE(w.get<QRadioButton>("Option4")->isChecked());
    EXPECT_EQ(captions(w), c.captions);
    EXPECT_EQ(w.seenPicture(), "Picture5");
    EXPECT_EQ(w.get<FamilyPictureBox>("Picture5")->picture(), c.picture);
    EXPECT_TRUE(w.get<QGroupBox>("FrameEp")->isHidden());
    EXPECT_TRUE(w.entry("Text7")->isHidden()) << "45 degrees, yet no swell";
    EXPECT_EQ(w.caption("Label6"), "");
    EXPECT_FALSE(w.get<QComboBox>("ComboPackage")->isHidden());
    EXPECT_EQ(w.caption("LabelPackage"), "Peça");
    EXPECT_EQ(w.get<QComboBox>("ComboPackage")->currentText(), c.package);
    const FootprintState& s = w.window->state();
    EXPECT_EQ(s.qfp, 1);
    EXPECT_EQ(s.bga, 0);
    EXPECT_EQ(s.xbga, 0);
    EXPECT_EQ(w.window->otherFamily(), std::size_t(c.row));
}

INSTANTIATE_TEST_SUITE_P(
    List, OtherFamily,
    ::testing::Values(
        ListCase{"Chip",
                 0,
                 {"Tamanho", "Comprimento  L", "Terminal  T", "Vão  S", "Largura  W"},
                 FamilyPicture::Chip,
                 "R"},
        ListCase{"Molded",
                 1,
                 {"Altura", "Comprimento  L", "Terminal  T", "Vão  S", "Largura  W"},
                 FamilyPicture::Molded,
                 "CP"},
        ListCase{"Sot",
                 2,
                 {"No. Pinos", "Largura total L", "Terminal  T", "Passo  C", "Largura  W"},
                 FamilyPicture::Sot,
                 ""},
        ListCase{"Tab",
                 3,
                 {"Posições", "Largura total L", "Terminal  T", "Passo  C", "Largura  W"},
                 FamilyPicture::Tab,
                 ""}),
    [](const auto& test) { return std::string(test.param.name); });

// The seed's boxes wait aside while a family of the list holds them, and
// each family of the list keeps its own texts.
TEST(OtherFamilies, EachFamilyKeepsItsTextsAndTheSeedGetsItsOwnBack)
{
    LoadedWindow w;
    w.entry("Text3")->setText("210");
    const QStringList seed = boxes(w);

    // A new user's chip is an 0603.
    chooseInList(w, 0);
    EXPECT_EQ(boxes(w), QStringList({"0603", "", "", "", ""}));
    w.get<QComboBox>("ComboPackage")->setCurrentText("C");

    chooseInList(w, 2);
    EXPECT_EQ(boxes(w), QStringList({"", "", "", "", ""}));
    w.entry("Text2")->setText("5");
    w.entry("Text5")->setText("0.95");
    EXPECT_EQ(w.window->otherTexts(), (NamedTexts{{"--n", "5"}, {"--pitch", "0.95"}}));

    chooseInList(w, 0);
    EXPECT_EQ(boxes(w), QStringList({"0603", "", "", "", ""}));
    EXPECT_EQ(w.get<QComboBox>("ComboPackage")->currentText(), "C");

    w.click("Option8");
    EXPECT_EQ(boxes(w), seed);
    EXPECT_EQ(w.caption("Label3"), "Passo  C");
    EXPECT_EQ(w.caption("Label4"), "Largura  D");
    EXPECT_EQ(w.seenPicture(), "Picture4");
    EXPECT_TRUE(w.get<QComboBox>("ComboPackage")->isHidden());
    EXPECT_FALSE(w.get<QGroupBox>("FrameEp")->isHidden());
    EXPECT_FALSE(w.window->otherFamily());

    // "Outros" again brings back the family of the list as it was left.
    w.click("Option9");
    EXPECT_EQ(boxes(w), QStringList({"0603", "", "", "", ""}));
    w.click("Option3");
    EXPECT_EQ(boxes(w), seed);
    EXPECT_EQ(w.seenPicture(), "Picture2");
    EXPECT_EQ(w.caption("Label1"), "Dimensão  A");
}

// Both exits keep the choice and each family's texts; the seed's keys keep
// the seed's texts, never those of the list's family in the same boxes.
TEST(OtherFamilies, TheChoiceAndTheTextsComeBackAtTheNextStart)
{
    for (const bool sair : {true, false}) {
        Settings kept;
        {
            LoadedWindow w(Settings{{"Unit", "39.37"}});
            const QStringList seed = boxes(w);
            chooseInList(w, 2);
            w.entry("Text2")->setText("5");
            w.entry("Text3")->setText("2.8:2.8");
            w.get<QComboBox>("ComboPackage")->setCurrentText("SC-70");
            if (sair)
                w.window->Command2_Click();
            else
                w.window->close();
            kept = w.store.values;
            EXPECT_EQ(kept["outros"], "sot");
            EXPECT_EQ(kept["typedd"], seed[1].toStdString());
            EXPECT_EQ(kept["d"], "200");
        }
        LoadedWindow again(kept);
        EXPECT_TRUE(again.get<QRadioButton>("Option9")->isChecked()) << sair;
        EXPECT_EQ(again.get<QComboBox>("ComboOutros")->currentIndex(), 2);
        EXPECT_EQ(boxes(again), QStringList({"5", "2.8:2.8", "", "", ""}));
        EXPECT_EQ(again.get<QComboBox>("ComboPackage")->currentText(), "SC-70");
        EXPECT_EQ(again.caption("Label1"), "Largura total L");
        // The seed's family is as it was, with its own boxes.
        again.click("Option3");
        EXPECT_EQ(again.text("Text3"), "5.08");

        // Back to a seed family, the next start is the seed's.
        again.window->Command2_Click();
        LoadedWindow seedAgain(again.store.values);
        EXPECT_TRUE(seedAgain.get<QRadioButton>("Option3")->isChecked());
        EXPECT_EQ(seedAgain.seenPicture(), "Picture2");
        EXPECT_EQ(seedAgain.store.values["outros"], "");
    }
}

// The preview follows the window onto a part of the list and back, and
// opens on one.
TEST(OtherFamilies, ThePreviewShowsAPartOfTheList)
{
    LoadedWindow w(Settings{{"Unit", "39.37"}});
    w.window->mnuFilePreview_Click();
    auto* preview = w.window->findChild<PreviewWindow*>(QStringLiteral("frmPreview"));
    ASSERT_NE(preview, nullptr);
    const auto padsShown = [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview->upToDate(); }, 20000));
        return preview->view()->drawing() ? preview->view()->drawing()->pads.size() : 0u;
    };
    EXPECT_EQ(padsShown(), 24u);
    chooseInList(w, 2);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(padsShown(), 3u); // SOT-23-3, the list's default
    preview->hide();
    w.window->mnuFilePreview_Click();
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(padsShown(), 3u);
    EXPECT_TRUE(w.dialogs.boxes.empty());
    w.click("Option3"); // the seed's rows again
    EXPECT_EQ(padsShown(), 24u);
}

// A text that does not read is told with its box's text, and no file is
// written nor an old one touched, whichever output was asked for.
TEST(OtherFamilies, ABadTextWritesNothingAndSaysWhy)
{
    QTemporaryDir dir;
    LoadedWindow w(Settings{{"Unit", "39.37"}});
    chooseInList(w, 0);
    w.entry("Text2")->setText("06o3");
    const QString old = dir.filePath("R.kicad_mod");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    w.dialogs.kicadAnswer = old;
    w.window->mnuFileKicad_Click();
    w.dialogs.answer = dir.filePath("R.PCB");
    w.window->Command1_Click();
    ASSERT_EQ(w.dialogs.boxes.size(), 2u);
    for (const auto& box : w.dialogs.boxes) {
        EXPECT_TRUE(box.error);
        EXPECT_TRUE(box.text.contains("06o3")) << box.text.toStdString();
    }
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old");
    EXPECT_FALSE(QFile::exists(dir.filePath("R.PCB")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(w.get<QLabel>("sbStatus")->text(), "O arquivo não seria gerado");
}

// A hand-edited choice that names no family of the list is a seed start.
TEST(OtherFamilies, AChoiceNamingNoFamilyOfTheListIsIgnored)
{
    LoadedWindow w(Settings{{"outros", "qfp"}, {"bga", "1"}});
    EXPECT_TRUE(w.get<QRadioButton>("Option5")->isChecked());
    EXPECT_EQ(w.seenPicture(), "Picture3");
    EXPECT_FALSE(w.window->otherFamily());
}

} // namespace
} // namespace ferrolay::ui::test
