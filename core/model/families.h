#pragma once

#include "core/ipc/ipc7351.h"
#include "core/record/families.h"

#include <array>
#include <cstdint>
#include <optional>

namespace ferrolay {

// How a family's land pattern is laid out: the model's builder dispatches
// on this once. Figures: the family's own function makes the whole library
// footprint from the part's figures (family_footprints.h).
enum class LandBuilder : std::uint8_t { PadRows, BallGrid, Figures };

// A library-style name's package word for one lead form, and the class
// KiCad's library tags such a package with.
struct PackageWord {
    ipc::LeadForm form;
    const char* word;
    const char* tag;
};

// The model's side of each family, one row per family in the order of
// kFamilies (core/record/families.h).
struct ModelFamily {
    Family family;
    LandBuilder builder;
    // By lead form; a family without lead forms is named by its own name.
    std::array<PackageWord, ipc::kLeadForms.size()> packages;
    // The lead form whose parts are numbered as JEDEC numbers a PLCC.
    std::optional<ipc::LeadForm> jedecNumbered;
};

// clang-format off
inline constexpr std::array<ModelFamily, kFamilyCount> kModelFamilies = {{
    {Family::Soj, LandBuilder::PadRows,
     {{{ipc::LeadForm::GullWing, "SOIC", "SO"},
       {ipc::LeadForm::JLead,    "SOJ",  "SO"},
       {ipc::LeadForm::NoLead,   "DFN",  "NoLead"},
       {ipc::LeadForm::PullBack, "DFN",  "NoLead"},
       {ipc::LeadForm::Flat,     "SO",   "SO"}}},
     std::nullopt},
    {Family::Qfp, LandBuilder::PadRows,
     {{{ipc::LeadForm::GullWing, "QFP",  "QFP"},
       {ipc::LeadForm::JLead,    "PLCC", "LCC"},
       {ipc::LeadForm::NoLead,   "QFN",  "NoLead"},
       {ipc::LeadForm::PullBack, "QFN",  "NoLead"},
       {ipc::LeadForm::Flat,     "QFP",  "QFP"}}},
     ipc::LeadForm::JLead},
    {Family::Bga,  LandBuilder::BallGrid, {}, std::nullopt},
    {Family::Xbga, LandBuilder::BallGrid, {}, std::nullopt},
    {Family::Chip,   LandBuilder::Figures, {}, std::nullopt},
    {Family::Molded, LandBuilder::Figures, {}, std::nullopt},
    {Family::Sot,    LandBuilder::Figures, {}, std::nullopt},
    {Family::Tab,    LandBuilder::Figures, {}, std::nullopt},
}};
// clang-format on
static_assert(coversEveryFamily(kModelFamilies));

constexpr const ModelFamily& modelFamily(Family f)
{
    return kModelFamilies[static_cast<std::size_t>(f)];
}

} // namespace ferrolay
