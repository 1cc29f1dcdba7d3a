/*
 * Decides which parts of a narration a voice run covers and words its labels, cost and final
 * status. The functions keep no state, so a run can call them in any order, passing the result of
 * partLabel() on to takeLabel() and chargeDetail().
 */
#include "Features/Inspector/Audio/VoiceRunRules.h"

#include "Features/Inspector/Audio/NarrationParts.h"
#include "Services/VoiceGenerator/VoiceOption.h"

#include <QTextBoundaryFinder>

namespace VoiceRunRules {

QList<Job> jobs(const VoiceoverConfig& config)
{
    QList<Job> list;
    if (!config.script.trimmed().isEmpty())
        list.append({std::nullopt, VORole::opening, config.script, config.trackPath});
    for (int i = 0; i < config.sections.size(); ++i) {
        const VOSection& section = config.sections[i];
        // The index is the place in the stored list, blanks included: if sections[0] is blank and
        // sections[1] has text, the job carries section 1.
        if (!section.script.trimmed().isEmpty())
            list.append({i, NarrationParts::roleOf(section.role), section.script, section.trackPath});
    }
    return list;
}

bool isUpToDate(const std::optional<QString>& existing, const QString& key, bool captionsOn, bool timingsLoad)
{
    // The empty key is ruled out first because every string contains the empty string, which would
    // make any track look current.
    return existing && !key.isEmpty() && existing->contains(key) && (!captionsOn || timingsLoad);
}

QString voiceName(const QString& voiceID)
{
    for (const VoiceOption& option : VoiceOption::presets())
        if (option.id == voiceID)
            return option.name.section(QStringLiteral(" \u2014 "), 0, 0);
    return QStringLiteral("Voice");
}

QString partLabel(bool hasSections, VORole role)
{
    return hasSections ? QStringLiteral(" \u00B7 ") + NarrationParts::roleTitle(role) : QString();
}

QString takeLabel(const QString& voiceName, const QString& toneTitle, const QString& partLabel)
{
    return voiceName + QStringLiteral(" \u00B7 ") + toneTitle + partLabel;
}

QString chargeDetail(const QString& partLabel)
{
    return QStringLiteral("Voiceover") + partLabel;
}

qsizetype graphemes(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // The finder starts at 0 and returns -1 past the end, so each step closes one character. An e
    // followed by a combining accent counts once.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

double chargeUSD(const QString& script)
{
    // A script of 2,000 characters comes to 2.0 * 0.30 = 0.60.
    return double(graphemes(script)) / 1000.0 * 0.30;
}

QString runStatus(int voiced, int billed)
{
    if (voiced == 0)
        return QStringLiteral("Every part is already up to date.");
    QString text = QStringLiteral("%1 part%2 ready").arg(voiced).arg(voiced == 1 ? "" : "s");
    if (billed == 0)
        text += QStringLiteral(" \u2014 all from cache, nothing billed");
    return text + u'.';
}

}  // namespace VoiceRunRules
