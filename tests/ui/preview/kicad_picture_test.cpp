#include "ui/preview/kicad_picture.h"

#include "core/model/family_footprints.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ferrolay;
using namespace ferrolay::ui;

namespace {

// KiCad's TO-252-2 as its datasheet's recommended pattern gives it.
LibraryFootprint dpak()
{
    PartDescription part;
    part.family = Family::Tab;
    part.millimetres = true;
    part.unitMm = 1;
    part.body = BodySize{6.22, 6.5};
    LandFigures f;
    f.package = "TO-252";
    f.leads = 3;
    f.cutLeads = {2};
    f.datasheet.leadSpan = {9.9, 9.9};
    f.datasheet.leadWidth = {0.64, 0.86};
    f.datasheet.pitch = 2.28;
    f.leadSpanGiven = f.leadWidthGiven = true;
    f.tabOverhang = 1.0;
    f.leadLand = BodySize{2.2, 1.2};
    f.tabLand = BodySize{6.4, 5.8};
    f.landLength = 10.6;
    part.figures = f;
    return tabFootprint(part, {});
}

// Pixels of the whole part, drawn as the view draws it, near a colour.
int pixelsNear(const LibraryFootprint& f, QRgb colour)
{
    const KicadPicture k = kicadPicture(f);
    QImage img(600, 600, QImage::Format_ARGB32);
    QPainter p(&img);
    drawKicadPicture(p, img.size(), k, 1.2, boardPoint({0, 0}));
    p.end();
    const QColor c = QColor::fromRgb(colour);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor q = img.pixelColor(x, y);
            n += std::abs(q.red() - c.red()) + std::abs(q.green() - c.green())
                    + std::abs(q.blue() - c.blue())
                < 40;
        }
    return n;
}

} // namespace

// A tab's apertures are paste over its copper, not copper of their own, and
// its leads and tab stand on the fab layer beside the body.
TEST(KicadPicture, PasteAperturesAndFabLinesOfATabPackage)
{
    const LibraryFootprint f = dpak();
    EXPECT_GT(pixelsNear(f, kKicadPaste), 20000);
    LibraryFootprint bare = f;
    bare.fabLines.clear();
    EXPECT_GT(pixelsNear(f, kKicadFab), pixelsNear(bare, kKicadFab) + 100);
}
