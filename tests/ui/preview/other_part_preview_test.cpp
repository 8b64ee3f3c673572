// A part of the "Outros" list in the preview: both views show the pads of
// the KiCad file ferrolay-gen writes for the same part, with no error.

#include "../ui_test_support.h"

#include "core/picture/picture.h"
#include "core/record/board.h"
#include "ui/preview/preview_window.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <map>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

// One part described twice, as texts for the window's boxes and as options for ferrolay-gen. Both
// must give the same figures, or the comparison fails for no fault of the preview.
struct OtherPart {
    const char* name;
    int row; // of the "Outros" list
    // Typed into Text2, Text3 and so on in this order; boxes beyond the last text are left alone.
    std::vector<const char*> boxes;
    // Null leaves the package box as the window set it.
    const char* package;
    QStringList gen;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& os, const OtherPart& p) { return os << p.name; }

// The box order is fixed, while the options are named and may stand in any order: for the SOT the
// pitch 0.95 comes before the width in the boxes and after it in the options.
const OtherPart kOtherParts[] = {
    {"R_0603_1608Metric",
     0,
     {"0603"},
     "R",
     {"--family", "chip", "--unit", "mm", "--size", "0603", "--package", "R"}},
    {"SOT-23-5",
     2,
     {"5", "2.8:2.8", "0.3:0.6", "0.95", "0.3:0.5"},
     nullptr,
     {"--family", "sot", "--unit", "mm", "--n", "5", "--lead-span", "2.8:2.8", "--lead-length",
      "0.3:0.6", "--lead-width", "0.3:0.5", "--pitch", "0.95"}},
};

struct FilePad {
    double x, y, sx, sy; // millimetres, y down, as the file has them
};

// The copper pads of a footprint file by name.
std::map<std::string, FilePad> padsOfFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Takes only smd pads with a name of at least one character. The part after the two
    // coordinates skips a rotation angle if there is one.
    static const QRegularExpression pad(QStringLiteral(
        R"re(\(pad\s+"([^"]+)"\s+smd\s+\w+\s*\(at\s+([-\d.]+)\s+([-\d.]+)[^)]*\)\s*)re"
        R"re(\(size\s+([\d.]+)\s+([\d.]+)\))re"));
    std::map<std::string, FilePad> out;
    for (auto m = pad.globalMatch(text); m.hasNext();) {
        const auto p = m.next();
        // Pads are keyed by name, so a repeated name would keep only its last pad and the pad
        // counts compared later would differ.
        out[p.captured(1).toStdString()] = {p.captured(2).toDouble(), p.captured(3).toDouble(),
                                            p.captured(4).toDouble(), p.captured(5).toDouble()};
    }
    return out;
}

// Counts exact matches only, so pixels smoothed at the edge of a shape are left out.
int pixelsOf(QWidget* w, QColor c)
{
    const QImage img = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == c;
    return n;
}

class OtherPartPreview : public ::testing::TestWithParam<OtherPart> {};

// The file from ferrolay-gen is the reference. The same part is then entered in the window, and
// each view's pads are looked up in that file by name.
TEST_P(OtherPartPreview, BothViewsShowTheKicadFilesPads)
{
    const OtherPart& part = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("part.kicad_mod"));
    QProcess gen;
    // The list is copied before the output path is added, since the parameter is const.
    gen.start(QStringLiteral(FERROLAY_GEN), QStringList(part.gen) << "--kicad" << file);
    ASSERT_TRUE(gen.waitForFinished(60000));
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
    const std::map<std::string, FilePad> pads = padsOfFile(file);
    ASSERT_FALSE(pads.empty());

    // 39.37 mils to the unit puts the window in millimetres, matching the "--unit mm" of the
    // options.
    LoadedWindow w(Settings{{"Unit", "39.37"}});
    auto* list = w.get<QComboBox>("ComboOutros");
    list->setCurrentIndex(part.row);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the test emits it itself.
    emit list->activated(part.row);
    const char* names[] = {"Text2", "Text3", "Text4", "Text5", "Text6"};
    for (std::size_t i = 0; i < part.boxes.size(); ++i)
        w.entry(names[i])->setText(QString::fromUtf8(part.boxes[i]));
    if (part.package)
        w.get<QComboBox>("ComboPackage")->setCurrentText(QString::fromLatin1(part.package));
    w.window->show();
    w.get<QAction>("mnuFilePreview")->trigger();
    auto* preview = w.window->findChild<PreviewWindow*>();
    ASSERT_NE(preview, nullptr);
    // The evaluation runs off the GUI thread, so the drawings may be read only once the window
    // says it has caught up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->upToDate(); }, 20000));
    EXPECT_TRUE(w.dialogs.boxes.empty());
    EXPECT_FALSE(preview->showsFailure()) << preview->failureText().toStdString();
    ASSERT_TRUE(preview->isVisible());

    // The KiCad view: each pad where the file has it.
    ASSERT_NE(preview->view()->kicad(), nullptr);
    const Drawing& copper = preview->view()->kicad()->copper;
    ASSERT_EQ(copper.pads.size(), pads.size());
    for (const Pad& p : copper.pads) {
        const auto in = pads.find(std::string(p.name()));
        ASSERT_NE(in, pads.end()) << p.name();
        // The file counts millimetres with y down, the drawing mils about the board's centre with
        // y up; boardPoint turns one into the other.
        const QPointF at = boardPoint({in->second.x, in->second.y});
        EXPECT_NEAR(p.x, at.x(), 1e-6) << p.name();
        EXPECT_NEAR(p.y, at.y(), 1e-6) << p.name();
        // The drawing's sizes may carry a sign, so their magnitude is compared, converted from
        // mils to millimetres.
        EXPECT_NEAR(std::abs(p.sx) * kMmPerMil, in->second.sx, 1e-6) << p.name();
        EXPECT_NEAR(std::abs(p.sy) * kMmPerMil, in->second.sy, 1e-6) << p.name();
    }

    // The Tango view: the same pads, turned into the Tango frame and held
    // to whole mils, so each lies as far from the part's centre.
    preview->setFile(PreviewFile::Tango);
    ASSERT_NE(preview->view()->drawing(), nullptr);
    const Drawing& tango = *preview->view()->drawing();
    ASSERT_EQ(tango.pads.size(), pads.size());
    for (const Pad& p : tango.pads) {
        const auto in = pads.find(std::string(p.name()));
        ASSERT_NE(in, pads.end()) << p.name();
        // The distance from the centre does not change when the part is turned, so the rotation
        // need not be known. Rounding each coordinate by up to half a mil moves a pad by at most
        // about 0.71 mil, within the tolerance of 1.
        EXPECT_NEAR(std::hypot(p.x - kBoardCentre, p.y - kBoardCentre),
                    std::hypot(in->second.x, in->second.y) / kMmPerMil, 1.0)
            << p.name();
    }
    const Rgb tangoCopper = paintOf(Layer::Copper).fill;
    // The drawing being right does not prove it is painted, so each view must also show its own
    // copper colour on screen.
    EXPECT_GT(pixelsOf(preview->view(), QColor(tangoCopper.r, tangoCopper.g, tangoCopper.b)), 100);
    preview->setFile(PreviewFile::Kicad);
    EXPECT_GT(pixelsOf(preview->view(), QColor::fromRgba(kKicadCopper)), 100);

    // A new figure is followed, as the seed's entries are.
    if (part.row == 0) {
        // Only the chip is retyped: its first box holds the size code, and the new footprint's
        // name shows that the view followed.
        w.entry("Text2")->setText(QStringLiteral("1206"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview->upToDate(); }, 20000));
        ASSERT_NE(preview->view()->kicad(), nullptr);
        EXPECT_EQ(preview->view()->kicad()->footprint.name, "R_1206_3216Metric");
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, OtherPartPreview, ::testing::ValuesIn(kOtherParts),
                         [](const auto& test) {
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, so SOT-23-5 becomes SOT_23_5.
                             std::string name = test.param.name;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace
} // namespace ferrolay::ui::test
