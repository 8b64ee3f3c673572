#include "ui/drawings.h"

#include <QSet>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

const Drawing kAll[] = {Drawing::Qfp, Drawing::Soj, Drawing::Bga, Drawing::Xbga};

TEST(Drawings, FourDistinctPicturesOfWhitePadsAndBlackMarksOnGrey)
{
    QSet<QByteArray> seen;
    for (Drawing d : kAll) {
        const QImage image = renderDrawing(d, QSize(153, 136), 1).convertToFormat(QImage::Format_RGB32);
        bool white = false, black = false, grey = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                white |= c == qRgb(255, 255, 255);
                black |= c == qRgb(0, 0, 0);
                grey |= c == qRgb(192, 192, 192);
            }
        EXPECT_TRUE(white && black && grey) << static_cast<int>(d);
        seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), 4);
}

} // namespace
} // namespace ferrolay::ui::test
