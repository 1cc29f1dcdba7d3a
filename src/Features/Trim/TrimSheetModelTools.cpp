#include "Features/Trim/TrimSheetModel.h"

#include <algorithm>
#include <cmath>

void TrimSheetModel::setSelectedRate(double rate)
{
    const double c = std::clamp(rate, 0.25, 120.0);
    if (!sections.isEmpty()) {
        if (selectedSection < 0 || selectedSection >= sections.size())
            return;
        sections[selectedSection].rate = c;
        if (sections.size() == 1 && std::abs(sections.front().rate - 1) <= 0.001)
            sections.clear();
    } else {
        if (std::abs(rate - 1) <= 0.001)
            return;
        sections = {SpeedSection{inPoint, c}};
        selectedSection = 0;
    }
    toolEdited();
}

void TrimSheetModel::removeBlade(int index)
{
    if (index < 1 || index >= sections.size())
        return;
    sections.removeAt(index);
    selectedSection = index - 1;
    if (sections.size() == 1 && std::abs(sections.front().rate - 1) <= 0.001)
        sections.clear();
    toolEdited();
}

void TrimSheetModel::setExtendMode(ClipExtendMode next)
{
    if (next == extendMode)
        return;
    extendMode = next;
    if (next != ClipExtendMode::none && mode.kind == LengthMode::Kind::automatic) {
        customLength = 3;
        setMode(LengthMode::custom());
        return;
    }
    toolEdited();
}

void TrimSheetModel::toolEdited(bool retimed)
{
    if (retimed)
        scheduleEditedRebuild(true);
    changed();
}
