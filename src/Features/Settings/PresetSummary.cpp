/*
 * Builds the summary from the preset's horizontal style alone, with fixed words for the engine; a
 * clip duration of 4 reads "4.0s/photo" in English and "4,0s/photo" in German.
 */
#include "Features/Settings/PresetSummary.h"

namespace PresetSummary {

QString text(const Preset& preset, const QLocale& locale)
{
    const FormatStyle& style = preset.horizontalStyle;
    return locale.toString(style.clipDuration, 'f', 1) + QStringLiteral("s/photo \u00B7 ")
        + enumLabel(style.transitionStyle) + QStringLiteral(" \u00B7 Zivado Veziva");
}

QString emptyNote()
{
    return QStringLiteral("No presets yet. In a project, use the Presets toolbar menu \u2192 "
                          "\"Save Current as Preset\u2026\".");
}

}  // namespace PresetSummary
