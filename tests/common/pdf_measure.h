#pragma once

#include "common/files.h"

#include <algorithm>
#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace ferrolay::test {

// A page as poppler renders it: grey levels, 0 black, 255 white.
struct Raster {
    static constexpr double kDpi = 600;
    static constexpr double kPixelsPerMm = kDpi / 25.4;
    int width = 0, height = 0;
    std::vector<unsigned char> grey;

    unsigned char at(int x, int y) const
    {
        return grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
                    + static_cast<std::size_t>(x)];
    }
};

// Renders the first page of `pdf` with pdftoppm; an empty raster on failure.
inline Raster render(const std::filesystem::path& pdf)
{
    const std::filesystem::path stem = pdf.parent_path() / (pdf.stem().string() + "-raster");
    const std::string cmd = std::string(FERROLAY_PDFTOPPM) + " -gray -singlefile -r 600 "
        + shellQuote(pdf.string()) + " " + shellQuote(stem.string());
    Raster r;
    if (std::system(cmd.c_str()) != 0)
        return r;
    const std::string pgm = slurp(stem.string() + ".pgm");
    std::istringstream in(pgm);
    std::string magic;
    int maxval = 0;
    in >> magic >> r.width >> r.height >> maxval;
    in.get();
    if (magic != "P5" || maxval != 255)
        return {};
    const auto offset = static_cast<std::size_t>(in.tellg());
    r.grey.assign(pgm.begin() + static_cast<std::ptrdiff_t>(offset), pgm.end());
    if (r.grey.size() != static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height))
        return {};
    return r;
}

inline std::string pdfText(const std::filesystem::path& pdf)
{
    const std::filesystem::path txt = pdf.string() + ".txt";
    const std::string cmd = std::string(FERROLAY_PDFTOTEXT) + " -layout " + shellQuote(pdf.string())
        + " " + shellQuote(txt.string());
    return std::system(cmd.c_str()) == 0 ? slurp(txt) : std::string();
}

// A connected patch of black, in millimetres on the page.
struct Blob {
    double left, top, right, bottom;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
    double cx() const { return (left + right) / 2; }
    double cy() const { return (top + bottom) / 2; }
};

// The dark patches (below mid grey, so the grey silk is not one), each
// measured from pixel edge to pixel edge.
inline std::vector<Blob> blackBlobs(const Raster& r, unsigned char below = 100)
{
    std::vector<Blob> out;
    std::vector<unsigned char> seen(r.grey.size(), 0);
    std::vector<std::pair<int, int>> stack;
    const double k = Raster::kPixelsPerMm;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width)
                + static_cast<std::size_t>(x);
            if (seen[i] || r.grey[i] >= below)
                continue;
            int x0 = x, x1 = x, y0 = y, y1 = y;
            stack.push_back({x, y});
            seen[i] = 1;
            while (!stack.empty()) {
                auto [px, py] = stack.back();
                stack.pop_back();
                x0 = std::min(x0, px);
                x1 = std::max(x1, px);
                y0 = std::min(y0, py);
                y1 = std::max(y1, py);
                const int nx[4] = {px - 1, px + 1, px, px};
                const int ny[4] = {py, py, py - 1, py + 1};
                for (int n = 0; n < 4; ++n) {
                    if (nx[n] < 0 || ny[n] < 0 || nx[n] >= r.width || ny[n] >= r.height)
                        continue;
                    const std::size_t j
                        = static_cast<std::size_t>(ny[n]) * static_cast<std::size_t>(r.width)
                        + static_cast<std::size_t>(nx[n]);
                    if (!seen[j] && r.grey[j] < below) {
                        seen[j] = 1;
                        stack.push_back({nx[n], ny[n]});
                    }
                }
            }
            out.push_back({x0 / k, y0 / k, (x1 + 1) / k, (y1 + 1) / k});
        }
    return out;
}

// The two solid bars of the title block: 2 mm high and longer than 8 mm,
// shortest first.
inline std::vector<Blob> scaleBars(const std::vector<Blob>& blobs)
{
    std::vector<Blob> bars;
    for (const Blob& b : blobs)
        if (b.width() > 8 && std::abs(b.height() - 2) < 0.2)
            bars.push_back(b);
    std::sort(bars.begin(), bars.end(),
              [](const Blob& a, const Blob& b) { return a.width() < b.width(); });
    return bars;
}

// Patches above `bottom` (mm) larger than `least` (mm) across: the pads.
inline std::vector<Blob> padsAbove(const std::vector<Blob>& blobs, double bottom,
                                   double least = 0.5)
{
    std::vector<Blob> pads;
    for (const Blob& b : blobs)
        if (b.bottom < bottom && b.width() > least && b.height() > least)
            pads.push_back(b);
    return pads;
}

// Each pad's distance to its nearest neighbour, with the neighbour's offset.
struct Neighbour {
    double distance, dx, dy;
};
inline std::vector<Neighbour> nearest(const std::vector<Blob>& pads)
{
    std::vector<Neighbour> out;
    for (const Blob& a : pads) {
        Neighbour best{1e9, 0, 0};
        for (const Blob& b : pads) {
            if (&a == &b)
                continue;
            const double dx = b.cx() - a.cx(), dy = b.cy() - a.cy();
            const double d = std::hypot(dx, dy);
            if (d < best.distance)
                best = {d, dx, dy};
        }
        out.push_back(best);
    }
    return out;
}

// A printed page of the BGA 3 x 2 at 200 mils with 100-mil pads: both bars
// true to scale and the six pads 5.08 mm apart, 2.54 mm across.
inline void expectTrueScaleBga3x2(const std::filesystem::path& pdf)
{
    const Raster raster = render(pdf);
    ASSERT_FALSE(raster.grey.empty()) << "pdftoppm failed";
    const std::vector<Blob> blobs = blackBlobs(raster);
    const std::vector<Blob> bars = scaleBars(blobs);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_NEAR(bars[0].width(), 10, 0.1);
    EXPECT_NEAR(bars[1].width(), 25.4, 0.1);
    // The pads lie at least 5 mm above the title block, whose two lines of
    // bold heading above the bars (about 10 mm) may join into blobs too.
    const std::vector<Blob> pads = padsAbove(blobs, bars[0].top - 12, 2);
    ASSERT_EQ(pads.size(), 6u);
    for (const Neighbour& n : nearest(pads))
        EXPECT_NEAR(n.distance, 5.08, 0.1);
    for (const Blob& p : pads)
        EXPECT_NEAR(p.width(), 2.54, 0.1);
}

} // namespace ferrolay::test
