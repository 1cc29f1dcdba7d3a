#pragma once

#include "Features/Branding/BrandForm.h"

#include <QUuid>

#include <functional>
#include <optional>

class ProjectStore;

// The "Default style preset" row of the brokerage and agent editors: the store's presets, or
// "None". Main thread; the store outlives the form.
namespace PresetRow {
void add(BrandForm& form, BrandForm::Section& section, const ProjectStore& store,
         std::function<std::optional<QUuid>()> current, std::function<void(std::optional<QUuid>)> choose);
}
