#pragma once

#include <QRect>

#include <cmath>

namespace ferrolay::ui {

// The windows are designed in twips; one device-independent pixel is 15 of
// them (1440 per inch at 96 dpi), so layouts keep their proportions when Qt
// scales to a high-density screen.
inline constexpr double kTwipsPerPixel = 15.0;

inline int px(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

inline double twips(int pixels) { return pixels * kTwipsPerPixel; }

// Edges are rounded, not sizes, so neighbouring controls meet as designed.
inline QRect twipRect(int left, int top, int width, int height)
{
    const int l = px(left);
    const int t = px(top);
    return QRect(l, t, px(left + width) - l, px(top + height) - t);
}

} // namespace ferrolay::ui
