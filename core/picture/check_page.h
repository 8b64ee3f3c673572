#pragma once

#include "core/checks/design_checks.h"
#include "core/model/library_footprint.h"
#include "core/record/entry_texts.h"
#include "core/record/entry_values.h"
#include "core/record/footprint_state.h"
#include "core/tango/drawing.h"
#include "picture.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferrolay {

// A sheet of paper, portrait, in millimetres.
struct PaperSize {
    std::string name; // as the user reads it in messages and on the page
    double width = 0;
    double height = 0;
};

PaperSize a4Paper();
PaperSize letterPaper();

// The papers a user can name on the command line.
struct PaperOption {
    const char* option;
    PaperSize (*size)();
};
inline constexpr PaperOption kPaperOptions[] = {{"a4", a4Paper}, {"letter", letterPaper}};

std::optional<PaperSize> paperNamed(std::string_view option);

// The paper of a POSIX locale name ("en_US.UTF-8"): Letter where the locale
// measures in US inches, as the window's Qt locale tells it, else A4.
PaperSize paperOfLocale(std::string_view localeName);

inline constexpr double kPageMargin = 10;

// What a page item is painted with. The pads are black so that the leads of
// the real part laid on the print stand out against them; the silk is grey
// so that it is never taken for copper.
enum class Ink : std::uint8_t { Black, Silk, Mask, Rule, White };

// One mark on the page. Millimetres from the top left corner of the paper,
// y downward.
struct PageItem {
    enum class Kind : std::uint8_t { Rect, Frame, Disc, Ring, Line, Text };
    Kind kind = Kind::Rect;
    Ink ink = Ink::Black;
    // Rect and Frame: corners; Disc and Ring: centre in (x1, y1); Line: ends;
    // Text: start or middle of the baseline in (x1, y1).
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double radius = 0;
    double width = 0; // strokes
    double size = 0;  // text: em size, in a monospaced face whose advance is 0.6 of it
    bool bold = false;
    Anchor anchor = Anchor::Start;
    std::string text; // UTF-8
};

// A box on the page, in millimetres, y downward.
struct PageBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

// The 1:1 check print of one footprint: the page, its marks, and where the
// parts a test or a reader looks for ended up. The footprint's marks are
// made from its drawing as they are painted, so a dense grid's page holds
// its pads once, not once more as marks; forEachMark gives them all.
struct CheckPage {
    PaperSize paper;
    Drawing drawing;             // the footprint, drawn at true scale beneath `items`
    Box drawingView;             // its extent in board mils
    std::vector<PageItem> items; // the title block and its frame
    PageBox footprint;           // the footprint's marks, at true scale
    PageBox titleBlock;
    PageBox metricBar; // exactly 10 mm long
    PageBox inchBar;   // exactly 25.4 mm long
    std::string title; // the document's, in the page's language
    // Where board mils land: x = originX + mils × kMmPerMil, y = originY -
    // mils × kMmPerMil.
    double originX = 0, originY = 0;
};

// What the title block tells besides the footprint.
struct PageOptions {
    PaperSize paper = a4Paper();
    std::string date;                     // as printed, see dateText
    std::optional<std::string> tangoFile; // the file the page belongs to, when there is one
    // The language of the title block; without one, the Portuguese sources.
    const Catalogue* catalogue = nullptr;
};

// Everything the page is made from: the drawing of the file as written, the
// record the run left, the texts as typed and the design warnings.
struct PageContent {
    Drawing drawing;
    FootprintState afterRun;
    EntryValues entries;
    std::vector<std::string> warnings;
    // A family made from its figures: the footprint the file was written
    // from, whose lands take the entries' place. It must outlive the layout.
    const LibraryFootprint* model = nullptr;
};

// Runs the entries on a copy of `state`, warning by the user's `limits`.
// The file's text also goes to `copy` when there is one. Throws RunError
// when the run fails.
PageContent pageContentFor(const FootprintState& state, const EntryTexts& entries,
                           Output* copy = nullptr, const CheckLimits& limits = {});

// Runs the entries on a copy of `state` and lays out the page. Throws
// RunError when the run fails or the footprint does not fit the paper; the
// page is never shrunk.
CheckPage checkPageFor(const FootprintState& state, const EntryTexts& entries,
                       const PageOptions& options, const CheckLimits& limits = {});

// The same from a run already made.
CheckPage layOutCheckPage(PageContent content, const PageOptions& options);

// Every mark of the page in painting order: the footprint's, then the
// title block's.
void forEachMark(const CheckPage& page, const std::function<void(const PageItem&)>& f);

// The page's date as strftime writes it, "dd/mm/aaaa"; a catalogue gives
// each language its own order.
inline constexpr const char* kDateFormat = N_("%d/%m/%Y");

// The date in local time.
std::string dateText(std::chrono::system_clock::time_point when, const char* format = kDateFormat);

// The moment SOURCE_DATE_EPOCH gives (whole seconds since 1970, UTC), so a
// page made twice can be the same file; none when it is not set or not a
// plain count of seconds.
std::optional<std::time_t> sourceDateEpoch();

// The date a page made now carries: SOURCE_DATE_EPOCH's day in UTC, as the
// convention asks, or today here.
std::string pageDateText(const char* format = kDateFormat);

// The note that keeps printer drivers from fitting the page to the paper.
inline constexpr const char* kScaleNote = N_("Imprima em escala 100 % (sem ajustar à página)");

} // namespace ferrolay
