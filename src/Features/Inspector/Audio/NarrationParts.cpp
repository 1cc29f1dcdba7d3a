/*
 * Answers the voice-over panel's questions about a narration: which parts it has, what changing
 * their number would do, and how to describe it in short texts. Stored role and tone strings pass
 * through roleOf and toneOf, so each rule reads an odd value the same way. A change of count goes
 * from requestCount, which uses removedSections to see whether audio would be lost, to reshaped,
 * which returns the new list. Inputs are never modified; new values are returned instead.
 */
#include "Features/Inspector/Audio/NarrationParts.h"

#include "Services/VoiceGenerator/VoiceCache.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace NarrationParts {

namespace {

bool hasRole(const QList<VOSection>& sections, VORole role)
{
    // Compares through roleOf, so a section with an unknown role satisfies a search for a tour.
    return std::ranges::any_of(sections, [role](const VOSection& s) { return roleOf(s.role) == role; });
}

QString trimmedHorizontally(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t'))
        --to;
    return text.mid(from, to - from);
}

int wordCount(const QString& text)
{
    // Line breaks separate words too, and empty pieces are skipped, so "  Big  yard" counts as 2
    // and an empty script as 0.
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return int(text.split(space, Qt::SkipEmptyParts).size());
}

}  // namespace

VORole roleOf(const QString& stored)
{
    if (stored == u"opening")
        return VORole::opening;
    if (stored == u"close")
        return VORole::close;
    return VORole::tour;
}

QString roleTitle(VORole role)
{
    switch (role) {
    case VORole::opening:
        return QStringLiteral("The Opening");
    case VORole::tour:
        return QStringLiteral("The Tour");
    case VORole::close:
        return QStringLiteral("The Close");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

ScriptTone toneOf(const QString& stored)
{
    return enumFromStored<ScriptTone>(stored).value_or(ScriptTone::warm);
}

QString toneLabel(ScriptTone tone)
{
    switch (tone) {
    case ScriptTone::warm:
        return QStringLiteral("Warm & inviting");
    case ScriptTone::luxury:
        return QStringLiteral("Luxury");
    case ScriptTone::energetic:
        return QStringLiteral("Energetic");
    case ScriptTone::factual:
        return QStringLiteral("Just the facts");
    }
    return {};
}

ScriptLanguage languageOf(const QString& stored)
{
    return stored == u"spanish" ? ScriptLanguage::spanish : ScriptLanguage::english;
}

QList<Part> allParts(const VoiceoverConfig& config)
{
    // The opening always comes first, so part i is section i - 1; startText counts its index the
    // same way. Sections keep their stored order, which need not be their playing order.
    QList<Part> parts{{VORole::opening, config.trackPath, config.script}};
    for (const VOSection& section : config.sections)
        parts.append({roleOf(section.role), section.trackPath, section.script});
    return parts;
}

int partCount(const VoiceoverConfig& config)
{
    return int(config.sections.size()) + 1;
}

CountChoice requestCount(const VoiceoverConfig& config, int wanted)
{
    // Requests outside one to three are pulled in, so 5 is treated as 3.
    const int target = std::clamp(wanted, 1, 3);
    if (target == partCount(config))
        return {CountChoice::Kind::nothing, target};
    // The count differs from the present one here, so a target above the number of sections means
    // growth, and nothing is dropped. With one section, asking for 3 passes (3 > 1); asking for 1
    // goes on to look for audio.
    if (target > config.sections.size())
        return {CountChoice::Kind::apply, target};
    const QList<VOSection> going = removedSections(config, target);
    // Only audio calls for a confirmation; a dropped part that has just a script is applied
    // without asking.
    const bool voiced = std::ranges::any_of(going, [](const VOSection& s) { return s.trackPath.has_value(); });
    return {voiced ? CountChoice::Kind::confirm : CountChoice::Kind::apply, target};
}

QList<VOSection> removedSections(const VoiceoverConfig& config, int target)
{
    // Must drop the same sections as reshaped does, or the confirmation would be decided on the
    // wrong parts. Going to two parts drops the tours; a target of three drops none.
    if (target == 1)
        return config.sections;
    QList<VOSection> going;
    if (target == 2)
        for (const VOSection& section : config.sections)
            if (roleOf(section.role) == VORole::tour)
                going.append(section);
    return going;
}

VOSection makeSection(VORole role, int mediaCount)
{
    VOSection section;
    section.id = QUuid::createUuid();
    section.role = enumStored(role);
    // The close starts four fifths into the lane and a tour two fifths in, as zero-based shots.
    // Multiplying before the integer division keeps the fraction: 12 shots give 48 / 5 = 9 and 24
    // / 5 = 4. The clamp below keeps the result at 0 when there are no shots.
    const int share = (role == VORole::close ? 4 : 2) * mediaCount;
    section.startAtShot = std::max(0, std::min(mediaCount - 1, share / 5));
    return section;
}

QList<VOSection> reshaped(const QList<VOSection>& sections, int target, int mediaCount)
{
    if (mediaCount <= 0)
        return sections;
    // Works on a copy, so sections that stay keep their id, script, audio and start.
    QList<VOSection> next = sections;
    // An unknown role counts as a tour here as everywhere, so no choice ever makes four parts.
    if (target <= 1) {
        next.clear();
    } else if (target == 2) {
        // Tours go before the close is looked for: a lone tour is replaced by a new, empty close,
        // not turned into one.
        next.removeIf([](const VOSection& s) { return roleOf(s.role) == VORole::tour; });
        if (!hasRole(next, VORole::close))
            next.append(makeSection(VORole::close, mediaCount));
    } else {
        if (!hasRole(next, VORole::close))
            next.append(makeSection(VORole::close, mediaCount));
        // Prepending puts the tour ahead of the close, whichever of them was already there.
        if (!hasRole(next, VORole::tour))
            next.prepend(makeSection(VORole::tour, mediaCount));
    }
    return next;
}

QString startText(const VoiceoverConfig& config, int index)
{
    if (index == 0)
        return config.startAtShot ? QStringLiteral("starts with shot %1").arg(*config.startAtShot + 1)
                                  : QStringLiteral("starts after the intro");
    if (index < 0 || index - 1 >= config.sections.size())
        return {};
    // Stored shots count from zero and the text from one: a stored 4 reads "shot 5".
    return QStringLiteral("starts with shot %1").arg(config.sections[index - 1].startAtShot + 1);
}

bool isBlank(const QString& script)
{
    return trimmedHorizontally(script).isEmpty();
}

bool anyScript(const VoiceoverConfig& config)
{
    return std::ranges::any_of(allParts(config), [](const Part& part) { return !isBlank(part.script); });
}

QString narrationSummary(const VoiceoverConfig& config)
{
    int words = 0;
    for (const Part& part : allParts(config))
        words += wordCount(part.script);
    const QString base = config.sections.isEmpty() ? QStringLiteral("One part")
                                                   : QStringLiteral("%1 parts").arg(partCount(config));
    // Without any words the tone is left out as well.
    if (words == 0)
        return base;
    return base + QStringLiteral(" \u00B7 %1 words \u00B7 ").arg(words) + toneLabel(toneOf(config.tone));
}

QString voiceSummary(const VoiceoverConfig& config)
{
    const QList<Part> parts = allParts(config);
    const auto voiced = std::ranges::count_if(parts, [](const Part& part) { return part.path.has_value(); });
    if (voiced == 0)
        return QStringLiteral("No narration");
    // With no sections the opening is the only part, so a nonzero voiced count means trackPath has
    // a value to dereference.
    if (config.sections.isEmpty())
        return VoiceCache::displayName(*config.trackPath);
    return QStringLiteral("%1 of %2 part%3 voiced").arg(voiced).arg(parts.size()).arg(QStringLiteral("s"));
}

QString percent(double volume)
{
    // Truncates instead of rounding, so 0.999 reads "99%".
    return QString::number(qint64(std::trunc(volume * 100))) + u'%';
}

QString mixSummary(double voiceoverVolume, double musicVolume)
{
    const QString music = musicVolume > 0.001 ? QStringLiteral("Music ") + percent(musicVolume)
                                              : QStringLiteral("Music off");
    return QStringLiteral("Voice ") + percent(voiceoverVolume) + QStringLiteral(" \u00B7 ") + music;
}

QString writeButtonLabel(const VoiceoverConfig& config, ScriptEngine engine, bool busy)
{
    if (busy)
        return QStringLiteral("Writing\u2026");
    // With several parts the label names their number whatever the engine; the engine shows only
    // for a single part. One section plus the opening makes two.
    if (!config.sections.isEmpty())
        return QStringLiteral("Write All %1 Parts")
            .arg(config.sections.size() == 1 ? QStringLiteral("Two") : QStringLiteral("Three"));
    return engine == ScriptEngine::claude ? QStringLiteral("Write the Script (AI)") : QStringLiteral("Write the Script");
}

}  // namespace NarrationParts
