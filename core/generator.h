#pragma once

#include "footprint_state.h"
#include "output.h"
#include "record_writer.h"

#include <optional>
#include <string>

namespace ferrolay {

// The raw texts of the entry boxes a run reads. Text7 is the swell box;
// when given, a run of 45-degree pad rows takes the swell from it.
struct EntryTexts {
    std::string Text2 = "24";
    std::string Text3 = "200";
    std::string Text4 = "80";
    std::string Text5 = "50";
    std::string Text6 = "24";
    std::optional<std::string> Text7;
};

// One generation run: reads the entries into `s` and writes the footprint
// to `out`. Throws RunError; `out` is then left uncommitted.
void generate(FootprintState& s, const EntryTexts& e, Output& out);

// The same to the file `s.filename`, which is replaced only on success.
void generateFile(FootprintState& s, const EntryTexts& e);

// The geometry procedures, on one state and one writer. Public so that
// tests can drive a single procedure as the run would.
class Generator {
public:
    Generator(FootprintState& s, RecordWriter& w) : s_(s), w_(w) {}

    void xypcalc();
    void Padplot();
    void Put_bola(i16& x, i16& y, i16& dx, i16& dy);
    void bgaplot(const EntryTexts& e);
    void bgarow();
    void rotang(double& x, double& y);

private:
    FootprintState& s_;
    RecordWriter& w_;
};

} // namespace ferrolay
