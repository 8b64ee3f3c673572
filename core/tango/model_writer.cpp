/*
 * Turns a library footprint in millimetres into a Tango file in whole mils. Lands and the marker's
 * place are worked out before the output is opened, so an error found in them leaves it unopened.
 * Then header, lands, body outline and marker are written in that order, flushed and committed.
 * Every position goes through tangoPointOf, which swaps the axes, and fileLand swaps the sides of
 * lands to match.
 */
#include "model_writer.h"

#include "generator.h"
#include "record_writer.h"

#include "core/model/generation_limits.h"
#include "core/record/board.h"
#include "core/record/conversions.h"
#include "core/record/number_text.h"
#include "core/record/run_error.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace ferrolay {

namespace {

constexpr double kMarkerBeyond = 50; // mils past pin 1's land, as at 0 degrees

double wholeMilsOf(double mm) { return std::round(mm / kMmPerMil); }

// The library's quarter turn swaps a land's sides; so does its own.
TangoLand fileLand(std::string_view name, Point centre, Point size, double rotation)
{
    // Also true for -90 and 270. The two turns then cancel, and the land keeps its library width
    // as sx; an unturned land of 20 by 60 mils becomes 60 by 20.
    const bool quarter = std::fmod(std::abs(rotation), 180.0) == 90;
    // Rounded about the centre, so that a symmetric part stays symmetric.
    const Point at = tangoPointOf(centre);
    // Offsets of 10.5 and -10.5 mils become 11 and -11, because std::round takes halves away from
    // zero.
    TangoLand land{std::string(name), kBoardCentre + std::round(at.x - kBoardCentre),
                   kBoardCentre + std::round(at.y - kBoardCentre),
                   wholeMilsOf(quarter ? size.x : size.y), wholeMilsOf(quarter ? size.y : size.x)};
    // Written as a negation so that a NaN side is refused too.
    if (!(land.sx >= 1 && land.sy >= 1))
        throw RunError(MessageId::ModelLandBelowMil,
                       {land.name, plainReal(size.x), plainReal(size.y)});
    return land;
}

} // namespace

std::vector<TangoLand> tangoLandsOf(const LibraryFootprint& f)
{
    std::vector<TangoLand> lands;
    for (const LandPad& pad : f.pattern.pads)
        if (pad.roles & kCopperRole)
            lands.push_back(fileLand(pad.name(), pad.centre, pad.size, pad.rotation));
    if (const auto& ep = f.pattern.exposedPad)
        lands.push_back(fileLand(ep->name, {0, 0}, {ep->sx, ep->sy}, 0));
    return lands;
}

namespace {

// The body as the fab layer draws it, or its box when there is no outline.
std::vector<Point> bodyOutline(const LibraryFootprint& f)
{
    if (!f.fabOutline.empty())
        return f.fabOutline;
    const double hx = f.body.width / 2, hy = f.body.length / 2;
    const Point c = f.bodyCentre;
    return {{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}};
}

} // namespace

Point tangoPointOf(Point libraryMm)
{
    // Swapping the axes is a true turn, not a mirror image, because y points down in the library
    // and up here. A point 1.27 mm right of the library's origin lands 50 mils above the board's
    // centre.
    return {kBoardCentre + libraryMm.y / kMmPerMil, kBoardCentre + libraryMm.x / kMmPerMil};
}

void writeTangoOfModel(const LibraryFootprint& f, Output& out)
{
    const std::vector<TangoLand> lands = tangoLandsOf(f);
    const LandPad* one = f.pinOnePad >= 0 && f.pinOnePad < int(f.pattern.pads.size())
        ? &f.pattern.pads[std::size_t(f.pinOnePad)]
        : nullptr;
    std::optional<TangoLand> first;
    // Converted again from the pad itself: its index counts all pads, while the list of lands
    // skips those without copper.
    if (one)
        first = fileLand(one->name(), one->centre, one->size, one->rotation);
    i16 mx = 0, my = 0;
    if (first) {
        // Outward of pin 1 across its row, as the row families mark it.
        mx = toInt16(first->x, kMarker);
        // A land at y 1900 with sy 60 puts the marker at 1900 - 30 - 50 = 1820.
        my = toInt16(std::floor(first->y - first->sy / 2 - kMarkerBeyond), kMarker);
    }

    out.open();
    RecordWriter w(out);
    w.header();
    for (const TangoLand& l : lands)
        w.padSq(l.sx, l.sy, l.name, l.x, l.y);
    const std::vector<Point> outline = bodyOutline(f);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // The modulo joins the last point back to the first, which closes the outline.
        const Point a = tangoPointOf(outline[i]),
                    b = tangoPointOf(outline[(i + 1) % outline.size()]);
        w.line10(kBoardCentre + std::round(a.x - kBoardCentre),
                 kBoardCentre + std::round(a.y - kBoardCentre),
                 kBoardCentre + std::round(b.x - kBoardCentre),
                 kBoardCentre + std::round(b.y - kBoardCentre));
    }
    if (first)
        writePinOneMarker(w, mx, my, 0, 0);
    w.flush();
    out.commit();
}

} // namespace ferrolay
