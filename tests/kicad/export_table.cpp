// Writes the table of footprints that KiCad checks: into DIR, the library
// Ferrolay.pretty with one .kicad_mod per case, beside it each case's Tango
// file (NAME.pcb) and exact model (NAME.model), the copper pairs our own
// checker finds in that model (NAME.checks), and cases.tsv describing the
// entries so that the checks can work from them independently.
#include "common/kicad_file.h"
#include "core/checks/kicad_findings.h"
#include "core/kicad/kicad_writer.h"
#include "core/model/body_size.h"
#include "core/model/land_pattern.h"
#include "core/model/library_footprint.h"
#include "core/record/entry_values.h"
#include "core/record/job.h"
#include "core/record/run_error.h"
#include "core/save/atomic_file_output.h"
#include "core/save/output.h"
#include "core/tango/run.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

using namespace ferrolay;

namespace {

// One entry of the table. The numbers stay texts because they go into the job's entries, and later
// into cases.tsv, just as they stand. The name serves as the stem of each file of the case, so two
// entries with one name would overwrite each other's output.
struct Case {
    const char* name;
    Family family;
    bool millimetres;
    bool turned;
    const char* count; // pins, or columns
    const char* a;     // A, or rows
    const char* b;
    const char* c;
    const char* d;
    const char* body = nullptr; // "WxL" in the case's unit; none: estimated
    KicadOrientation orientation = KicadOrientation::Ipc;
};

constexpr Case kCases[] = {
    {"SOJ24_mil_0", Family::Soj, false, false, "24", "200", "80", "50", "24"},
    {"SOJ24_mil_45", Family::Soj, false, true, "24", "200", "80", "50", "24"},
    {"SOJ28_mm_0", Family::Soj, true, false, "28", "9.4", "2", "1.27", "0.6"},
    {"SOJ28_mm_45", Family::Soj, true, true, "28", "9.4", "2", "1.27", "0.6"},
    // Ovals wider than long, their rows 0.4 mm apart: KiCad runs them along
    // the row, and so must the checker.
    {"SOJ28_mm_45_wide", Family::Soj, true, true, "28", "0.9", "0.5", "1.27", "1.0"},
    {"QFP44_mil_0", Family::Qfp, false, false, "44", "500", "80", "32", "18"},
    {"QFP100_mm_0", Family::Qfp, true, false, "100", "15.4", "1.5", "0.5", "0.25"},
    {"QFP100_mm_45", Family::Qfp, true, true, "100", "15.4", "1.5", "0.5", "0.25"},
    // Gaps of 0.15 mm and none at all: KiCad's DRC must count the pairs as
    // our checker does.
    {"QFP100_mm_0_d035", Family::Qfp, true, false, "100", "15.4", "1.5", "0.5", "0.35"},
    {"QFP100_mm_0_d05", Family::Qfp, true, false, "100", "15.4", "1.5", "0.5", "0.5"},
    {"QFP100_mm_45_d035", Family::Qfp, true, true, "100", "15.4", "1.5", "0.5", "0.35"},
    {"QFP208_mm_0", Family::Qfp, true, false, "208", "30.6", "1.5", "0.5", "0.3"},
    {"QFP208_mil_45", Family::Qfp, false, true, "208", "1200", "60", "20", "12"},
    {"BGA12x10_mm_0", Family::Bga, true, false, "12", "10", "0", "1.0", "0.5"},
    {"BGA12x10_mm_45", Family::Bga, true, true, "12", "10", "0", "1.0", "0.5"},
    {"BGA30x30_mm_0", Family::Bga, true, false, "30", "30", "0", "0.8", "0.4"},
    {"BGA30x30_mm_45", Family::Bga, true, true, "30", "30", "0", "0.8", "0.4"},
    {"BGA8x8_mil_0", Family::Bga, false, false, "8", "8", "0", "50", "24"},
    {"BGA8x8_mil_45", Family::Bga, false, true, "8", "8", "0", "50", "24"},
    {"XBGA9x9_mil_0", Family::Xbga, false, false, "9", "9", "0", "50", "25"},
    {"XBGA9x9_mm_45", Family::Xbga, true, true, "9", "9", "0", "1.0", "0.45"},
    // Balls that touch their row and column neighbours (D = C), and
    // checkerboard balls that overlap their diagonal ones (D > C * sqrt 2).
    {"BGA8x6_mm_0_touching", Family::Bga, true, false, "8", "6", "0", "1.0", "1.0"},
    {"XBGA7x7_mm_0_overlapping", Family::Xbga, true, false, "7", "7", "0", "1.0", "1.45"},
    {"BGA8x6_mm_45_touching", Family::Bga, true, true, "8", "6", "0", "1.0", "1.0"},
    {"XBGA7x7_mm_45_overlapping", Family::Xbga, true, true, "7", "7", "0", "1.0", "1.45"},
    // The datasheet's body, and the Tango file's own orientation.
    {"SOJ24_mil_0_body", Family::Soj, false, false, "24", "330", "80", "50", "24", "300x615"},
    {"SOJ24_mil_45_body", Family::Soj, false, true, "24", "330", "80", "50", "24", "300x615"},
    {"QFP100_mm_0_body", Family::Qfp, true, false, "100", "15.4", "1.5", "0.5", "0.25", "14x14"},
    {"QFP100_mm_45_body", Family::Qfp, true, true, "100", "15.4", "1.5", "0.5", "0.25", "14x14"},
    {"BGA12x10_mm_0_body", Family::Bga, true, false, "12", "10", "0", "1.0", "0.5", "13x11"},
    {"XBGA9x9_mil_45_body", Family::Xbga, false, true, "9", "9", "0", "50", "25", "500x500"},
    {"SOJ28_mm_0_tango", Family::Soj, true, false, "28", "9.4", "2", "1.27", "0.6", nullptr,
     KicadOrientation::Tango},
    {"QFP44_mil_45_tango", Family::Qfp, false, true, "44", "500", "80", "32", "18", "400x400",
     KicadOrientation::Tango},
};

const char* familyOption(Family f) { return familyRow(f).option; }

void writeText(const std::filesystem::path& path, const std::string& text)
{
    // Binary mode keeps '\n' as one byte on Windows too, so the files are the same on every
    // platform. An existing file is emptied first.
    std::ofstream f(path, std::ios::binary);
    f << text;
    // A failed open also leaves the stream failed, so this one test covers a path that could not
    // be opened.
    if (!f)
        throw RunError("cannot write " + path.string());
}

} // namespace

// Takes each case through the Tango writer, the KiCad writer and the checker in turn, from the
// same entries. The first exception ends the whole run with 1; wrong arguments give 2 before
// anything is written.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: export_table DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    try {
        // Creates DIR itself as well, and an existing directory is no error. It has to come first,
        // since opening a file does not create its directory.
        std::filesystem::create_directories(dir / "Ferrolay.pretty");
        // These twelve headings must stay in the order in which the row at the end of the loop is
        // put together.
        std::string cases
            = "name\tfamily\tunit\tangle\tcount\ta\tb\tc\td\tswell_mils\torientation\tbody\n";
        for (const Case& c : kCases) {
            Job job;
            job.family = c.family;
            job.millimetres = c.millimetres;
            job.turned = c.turned;
            job.entries.Text2 = c.count;
            job.entries.Text3 = c.a;
            job.entries.Text4 = c.b;
            job.entries.Text5 = c.c;
            job.entries.Text6 = c.d;

            // The Tango run gets a state of its own, because generate changes the state it is
            // given: a grid run, for one, leaves its column count in N.
            FootprintState tangoState = stateFor(job);
            StringOutput tango;
            generate(tangoState, job.entries, tango);
            writeText(dir / (std::string(c.name) + ".pcb"), tango.text);

            // A fresh state for the KiCad side, untouched by the run above, and const so that it
            // stays the same for the writer, the model and the findings.
            const FootprintState s = stateFor(job);
            KicadChoices choices;
            choices.orientation = c.orientation;
            if (c.body) {
                const BodySize typed = *readBodySize(c.body);
                // The body goes into the choices in millimetres, whatever the case's unit:
                // "300x615" in mils becomes 7.62 by 15.621 mm, while "14x14" in millimetres passes
                // unchanged.
                const double unit = c.millimetres ? 1.0 : kMmPerMil;
                choices.body = BodySize{typed.width * unit, typed.length * unit};
            }
            AtomicFileOutput out(
                (dir / "Ferrolay.pretty" / (std::string(c.name) + ".kicad_mod")).string());
            writeKicadFile(s, job.entries, c.name, out, choices);

            // Rebuilds the pattern from the state, entries and choices that the writer was just
            // given. The model is only a fair reference for the .kicad_mod file while both calls
            // get the same three.
            const LibraryFootprint library = libraryFootprint(
                buildLandPattern(describePart(s, readEntries(s, job.entries), choices)), choices);
            const LandPattern& p = library.pattern;
            std::string model;
            char line[256];
            for (const LandPad& pad : p.pads) {
                // Seventeen significant digits bring a double back exactly, so the reader of the
                // model compares without rounding loss. Such a number takes at most 24 characters,
                // five of them 120, which leaves the rest of the buffer for name and shape. The
                // name is printed by its length and needs no closing zero.
                std::snprintf(line, sizeof line,
                              "pad\t%.*s\t%s\t%.17g\t%.17g\t%.17g\t%.17g\t%.17g\n",
                              int(pad.nameLength), pad.nameChars, padShapeKeyword(pad.shape),
                              pad.centre.x, pad.centre.y, pad.size.x, pad.size.y, pad.rotation);
                model += line;
            }
            // One courtyard line closes each model, given as two corners rather than as centre and
            // size like the pads.
            std::snprintf(line, sizeof line, "courtyard\t%.17g\t%.17g\t%.17g\t%.17g\n",
                          p.courtyard.x0, p.courtyard.y0, p.courtyard.x1, p.courtyard.y1);
            model += line;
            writeText(dir / (std::string(c.name) + ".model"), model);

            // Only the copper pairs: they are what KiCad's DRC counts too.
            std::string checks;
            for (const Finding& f : landPatternFindings(p, s, readEntries(s, job.entries))) {
                if (f.kind != CheckKind::Short && f.kind != CheckKind::Clearance)
                    continue;
                // A line reads, for example, "clearance", 4, "at_least" between tabs. The last
                // word tells whether the count must be matched or only reached. The leading
                // std::string makes each + join text; added to a bare literal, '\t' would move the
                // pointer instead.
                checks += std::string(f.kind == CheckKind::Short ? "short" : "clearance") + '\t'
                    + std::to_string(f.count) + '\t' + (f.countIsLowerBound ? "at_least" : "exact")
                    + '\n';
            }
            // Written even when no pair was found: an empty file then states that there are none.
            writeText(dir / (std::string(c.name) + ".checks"), checks);

            // The entries go out as typed, in the case's own unit, while swell comes from the
            // state. A case without a body ends its row with an empty last column, since a null
            // pointer cannot be appended.
            cases += std::string(c.name) + '\t' + familyOption(c.family) + '\t'
                + (c.millimetres ? "mm" : "mil") + '\t' + (c.turned ? "45" : "0") + '\t' + c.count
                + '\t' + c.a + '\t' + c.b + '\t' + c.c + '\t' + c.d + '\t' + std::to_string(s.swell)
                + '\t' + (c.orientation == KicadOrientation::Ipc ? "ipc" : "tango") + '\t'
                + (c.body ? c.body : "") + '\n';
        }
        // Written after the loop, so a run that stops at some case does not leave a new list
        // naming files it never made.
        writeText(dir / "cases.tsv", cases);
    } catch (const std::exception& e) {
        std::cerr << "export_table: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
