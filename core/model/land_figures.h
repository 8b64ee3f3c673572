#pragma once

#include "core/ipc/ipc7351.h"

#include <optional>
#include <string>
#include <vector>

namespace ferrolay {

struct BodySize {
    double width = 0;  // across the rows (x in the zero orientation)
    double length = 0; // along them (y)
};

// A part of the families without a record of their own (chips, molded
// parts, SOTs, tab packages), as its datasheet gives it. Millimetres.
struct LandFigures {
    // leadSpan L (terminal end to end, or the tab parts' overall length),
    // terminalLength T, innerSpan S, leadWidth W (a chip's terminals: its
    // body's width; a molded part's terminal width), pitch C, level,
    // tolerances, height.
    ipc::CalculatorInputs datasheet;
    std::string size, sizeMetric; // chip: "0603" and "1608" when given
    int leads = 0;                // sot: 3, 5 or 6; tab: lead positions of the frame
    std::vector<int> cutLeads;    // tab: positions left out
    std::optional<int> tabPin;
    // Tab: as the datasheet's recommended pattern gives them (L × W).
    std::optional<BodySize> leadLand, tabLand;
    std::optional<double> landLength;  // tab: Z, lead lands' outer edge to tab land's outer edge
    std::optional<double> tabOverhang; // tab: how far the tab passes the body
    std::string name;                  // the whole footprint name, when given
    std::string package;               // R, C, L, D, Fuse, CP, or another word
    // Which of the datasheet's figures were given (the others are the
    // family's or the size table's).
    bool leadSpanGiven = false, terminalGiven = false, leadWidthGiven = false;
    std::optional<ipc::Span> tabLength,
        tabWidth; // tab: the device tab's flat, from its far end; across
};

} // namespace ferrolay
