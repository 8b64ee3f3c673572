#pragma once

#include "core/ipc/ipc7351.h"
#include "core/model/library_footprint.h"
#include "core/picture/check_page.h"
#include "core/record/job.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ferrolay::cli {

// A size typed as "WxL": the text, for messages, and its lengths, read once.
struct TypedSize {
    std::string text;
    double width = 0, length = 0;
};

// What one call of ferrolay-gen asks for, as the option table fills it.
struct GenRequest {
    Job job;
    std::optional<std::string> output; // Tango file, or "-" for standard output
    std::optional<std::string> svg;
    std::optional<std::string> pdf;   // the 1:1 check page
    std::optional<std::string> kicad; // a .kicad_mod, named after its stem
    // The KiCad footprint's library side.
    std::optional<TypedSize> body;       // in the run's unit
    std::optional<std::string> name;     // the footprint's name in --kicad-lib
    std::optional<std::string> kicadLib; // a .pretty folder
    std::optional<std::string> datasheet;
    std::optional<std::string> model;
    KicadOrientation kicadOrientation = KicadOrientation::Ipc;
    std::optional<PaperSize> paper; // none: the locale's
    bool quiet = false;             // no design warnings
    // The design checks' limits as typed, in the run's unit.
    std::optional<double> minGap;
    std::optional<double> minWeb;
    // The calculator's datasheet inputs as typed, in the run's unit; they
    // take the place of --a, --b and --d.
    struct Calculator {
        std::optional<std::string> leadSpan, leadLength, leadWidth, ball, fabTol, placeTol;
        std::optional<std::string> innerSpan;
        bool finePitchFillets = false;
        std::optional<ipc::LeadForm> leadForm;
        std::optional<std::string> pullback;
        ipc::BallKind ballKind = ipc::BallKind::Collapsible;
        ipc::DensityLevel density = ipc::DensityLevel::B;
        bool kindGiven = false;
        bool densityGiven = false;
    } calculator;
    // The exposed pad: --ep in the run's unit (its sides' texts also in
    // job.entries, which the Tango run reads), the paste grid "CxR" and the
    // share of it pasted.
    std::optional<TypedSize> exposedPad;
    std::optional<std::pair<int, int>> pasteGrid;
    std::optional<double> pasteCoverage;
    std::optional<std::string> package; // the library-style name's package word
    // The 3D body made beside the KiCad footprint: the nominal heights
    // (typed "MIN:MAX" or one value, in the run's unit) and the link's root.
    struct Body3d {
        bool make = false;
        std::optional<double> height, standoff, leadThickness;
        std::optional<std::string> modelRoot;
    } body3d;
    // The families made from their figures: what they alone take, as typed
    // in the run's unit, and the figures read from it once the call is read.
    struct FigureOptions {
        std::optional<std::string> size, sizeMetric, height;
        std::optional<TypedSize> leadLand, tabLand;
        std::optional<double> pitch, landLength, tabOverhang;
        std::vector<int> cutLeads;
        std::optional<int> tabPin;
        std::optional<std::string> tabLength, tabWidth;
    } figureOptions;
    std::optional<LandFigures> figures;
    bool unitGiven = false;
    // The lands the calculator made, once it has run.
    std::optional<ipc::LandSizes> calculated;
    bool showEntries = false;
    bool dimensionsGiven = false; // any of --a, --b, --d

    bool usesCalculator() const;
    bool help = false;
    bool version = false;
    // A library batch: each part of the file is one request of its own.
    std::optional<std::string> parts, tangoDir, report;
    std::optional<unsigned> jobs; // none: the machine's cores
    bool noWait = false;          // another batch into the same folders: give up
};

// The part the request describes: the record and entries read from its job,
// with the library side its options give.
PartDescription describePart(const GenRequest& r, const FootprintState& s, const EntryValues& e);

// A call that cannot be carried out as written: exit status 2.
struct UsageError {
    std::string message;
};

} // namespace ferrolay::cli
