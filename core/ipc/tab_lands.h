#pragma once

#include "ipc7351.h"

namespace ferrolay::ipc {

// The two lands of a tab package (TO-252, TO-263, SOT-223) along the part:
// x runs from the lead tips (left) to the tab's far end (right), in
// millimetres from the centre of the part's overall extent. Each land spans
// [inner, outer] or [outer, inner] as it lies; the widths are across x.
struct TabLands {
    double leadOuter = 0, leadInner = 0, leadWidth = 0;
    double tabInner = 0, tabOuter = 0, tabWidth = 0;

    double leadLength() const { return leadInner - leadOuter; }
    double tabLength() const { return tabOuter - tabInner; }
    double leadCentre() const { return (leadOuter + leadInner) / 2; }
    double tabCentre() const { return (tabInner + tabOuter) / 2; }
};

// A land as the datasheet's recommended pattern gives it: along the part
// and across it.
struct RecommendedLand {
    double length = 0, width = 0;
};

// The datasheet's recommended pattern: the lands' outer edges `landLength`
// apart and centred on the part's overall extent, as KiCad's library places
// them. Refuses, naming --land-length, lands that would meet.
TabLands recommendedTabLands(RecommendedLand lead, RecommendedLand tab, double landLength);

// Where the centre of the part's overall extent lies from the body's centre,
// along x: the tab's far end stands `overhang` past the body, the lead tips
// `overall` before that end.
double extentCentre(double overall, double bodyLength, double overhang);

inline constexpr FieldName kTabLengthField{N_("Comprimento da aba"), "--tab-length"};
inline constexpr FieldName kTabWidthField{N_("Largura da aba"), "--tab-width"};
inline constexpr FieldName kLandLengthField{N_("Comprimento do padrão Z"), "--land-length"};

// From the datasheet, in millimetres: the leads by the gull-wing rows (L the
// overall length, lead tips to the tab's far end; T the lead's foot; W; the
// pitch, level and tolerances), the tab by the flat-lead rows (`tabLength`
// its flat underside from its far end inwards, `tabWidth` across). Each end
// takes its own toe and heel, as one end of a part with that terminal at
// both ends would.
TabLands calculatedTabLands(const CalculatorInputs& leads, const Span& tabLength,
                            const Span& tabWidth);

} // namespace ferrolay::ipc
