// Times what the preview does on every keystroke for the largest grid
// (1000 x 420 at 45 degrees): generate to memory, read the records, find
// the warnings, draw at zoom to fit. Prints the best and the median.
//   preview_bench [rounds]

#include "largest_grid.h"

#include "core/checks/drawn_footprint.h"
#include "core/picture/picture.h"
#include "core/record/job.h"
#include "ui/preview/preview_window.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace ferrolay;

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform as it is constructed. A
    // platform already set by the caller is kept; otherwise no display is needed.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    // At least one round, since the best and the median below need an element: "abc" reads as 0
    // and becomes 1.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    const Job job = bench::largestGrid();
    const FootprintState state = stateFor(job);

    const QSize size(900, 700);
    // Made once outside the loop, so its allocation is not timed.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ms;
    std::size_t pads = 0, warnings = 0;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const DrawnFootprint p = drawFootprint(state, job.entries);
        const Box b = fitBox(p.drawing);
        // The smaller ratio lets the whole box fit: a box 90 wide and 35 high gives min(10, 20) =
        // 10 pixels per unit.
        const double ppm = std::min(size.width() / (b.x1 - b.x0), size.height() / (b.y1 - b.y0));
        QPainter painter(&image);
        ui::PreviewView::render(painter, size, p.drawing, ppm,
                                QPointF((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2));
        // Ended explicitly so that finishing the painting falls inside the measured time.
        painter.end();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        pads = p.drawing.pads.size();
        warnings = p.findings.size();
    }
    // Sorting puts the best first and the median at the middle index, 7 of 15; an even count takes
    // the upper of the two middle times.
    std::sort(ms.begin(), ms.end());
    std::printf(
        "preview of the 1000 x 420 grid at 45 degrees (%zu pads, %zu warnings), %d rounds:\n"
        "  best %.1f ms, median %.1f ms (target: under 200 ms)\n",
        pads, warnings, rounds, ms.front(), ms[ms.size() / 2]);
    if (argc > 2)
        image.save(QString::fromLocal8Bit(argv[2]));
    return 0;
}
