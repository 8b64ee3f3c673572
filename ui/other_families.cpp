/*
 * Finds a family's row in kOtherFamilies by comparing the text with each row's option name.
 */
#include "other_families.h"

namespace ferrolay::ui {

std::optional<std::size_t> otherFamilyIndex(std::string_view family)
{
    for (std::size_t i = 0; i < kOtherFamilies.size(); ++i)
        if (family == familyRow(kOtherFamilies[i].family).option)
            return i;
    return std::nullopt;
}

} // namespace ferrolay::ui
