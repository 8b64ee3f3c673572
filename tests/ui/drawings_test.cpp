/*
 * Renders the picture of each package family and checks by its pixels that it uses pure white,
 * pure black and one grey, and that no two pictures are alike. A compile-time check also pins
 * which Drawing type the preview returns.
 */
#include "ui/drawings.h"
// After drawings.h on purpose: the preview's drawing must still be the core one.
#include "ui/preview/preview_window.h"

#include <QSet>

#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

const FamilyPicture kAll[]
    = {FamilyPicture::Qfp,  FamilyPicture::Soj,    FamilyPicture::Bga, FamilyPicture::Xbga,
       FamilyPicture::Chip, FamilyPicture::Molded, FamilyPicture::Sot, FamilyPicture::Tab};

static_assert(
    std::is_same_v<decltype(std::declval<PreviewView&>().drawing()), const ferrolay::Drawing*>,
    "the preview shows the core's drawing, whatever was included before it");

TEST(Drawings, DistinctPicturesOfWhitePadsAndBlackMarksOnGrey)
{
    QSet<QByteArray> seen;
    for (FamilyPicture d : kAll) {
        const QImage image
            = renderFamilyPicture(d, QSize(153, 136), 1).convertToFormat(QImage::Format_RGB32);
        bool white = false, black = false, grey = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                white |= c == qRgb(255, 255, 255);
                black |= c == qRgb(0, 0, 0);
                grey |= c == qRgb(192, 192, 192);
            }
        EXPECT_TRUE(white && black && grey) << static_cast<int>(d);
        // The QByteArray copies the pixels, as the image ends with this turn of the loop. RGB32
        // rows are 153 * 4 = 612 bytes with no padding, so equal pictures give equal bytes and
        // would leave the set short of eight.
        seen.insert(
            QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), static_cast<qsizetype>(std::size(kAll)));
}

} // namespace
} // namespace ferrolay::ui::test
