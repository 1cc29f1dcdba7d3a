#pragma once

#include "Models/Presets/Preset.h"

#include <QLocale>
#include <QString>

// The words the Presets tab shows for the saved presets. Pure; any thread.
namespace PresetSummary {

// Seconds per photo with one decimal in the locale's own form, the transition's label and the
// motion engine, e.g. "4.5s/photo · Crossfade · Zivado Veziva".
QString text(const Preset& preset, const QLocale& locale);

// What shows while no preset is saved.
QString emptyNote();

}  // namespace PresetSummary
