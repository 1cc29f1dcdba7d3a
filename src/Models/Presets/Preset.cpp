/*
 * Captures a project's look as a reusable preset and converts it to and from JSON, reading two
 * stored layouts. The presence of "horizontalStyle" tells them apart: with it, whole style objects
 * are read; without it, olderHorizontalStyle rebuilds the horizontal style from flat keys. Both
 * paths use the same reader, so the one finish call at the end settles either of them. Writing
 * knows only the current layout, so an older preset is converted the first time it is saved.
 */
#include "Models/Presets/Preset.h"

#include "Models/Listing/Project.h"
#include "Models/Common/RecordHash.h"

namespace {

// Older presets kept only the horizontal timing and transition, in flat keys, and never cut on beats.
FormatStyle olderHorizontalStyle(JsonObjectReader& r)
{
    double clipDuration = 4.0;
    double transitionDuration = 0.3;
    TransitionStyle transition = TransitionStyle::crossfade;
    // Missing keys mean 4.0 s clips and 0.3 s transitions here, not the 4.5 and 0.6 of the
    // built-in horizontal style.
    r.withDefault(QStringLiteral("clipDuration"), clipDuration, 4.0);
    r.withDefault(QStringLiteral("transitionStyle"), transition, TransitionStyle::crossfade);
    r.withDefault(QStringLiteral("transitionDuration"), transitionDuration, 0.3);
    return FormatStyle::olderHorizontal(clipDuration, transition, transitionDuration, false);
}

}  // namespace

Preset Preset::make(const QString& name, const Project& project)
{
    Preset p;
    // The id is new on each call, so two presets made from one project under the same name remain
    // distinct records.
    p.id = QUuid::createUuid();
    p.name = name;
    p.horizontalStyle = project.horizontalStyle;
    p.verticalStyle = project.verticalStyle;
    p.horizontalMusicTrackPath = project.horizontalMusicTrackPath;
    p.verticalMusicTrackPath = project.verticalMusicTrackPath;
    p.animationEngine = project.horizontalEngine;
    p.renderFormats = project.renderFormats;
    p.voiceoverVoiceID = project.horizontalVoiceover.voiceID;
    p.voiceoverTone = project.horizontalVoiceover.tone;
    return p;
}

std::expected<Preset, JsonError> Preset::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    Preset p;
    r.required(QStringLiteral("id"), p.id);
    r.required(QStringLiteral("name"), p.name);

    r.optional(QStringLiteral("horizontalMusicTrackPath"), p.horizontalMusicTrackPath);
    // The older single music file is taken for the horizontal film alone; the vertical path comes
    // only from its own key. Where both horizontal keys hold a path, the newer key wins.
    if (!p.horizontalMusicTrackPath)
        r.optional(QStringLiteral("musicTrackPath"), p.horizontalMusicTrackPath);
    r.optional(QStringLiteral("verticalMusicTrackPath"), p.verticalMusicTrackPath);

    r.withDefault(QStringLiteral("animationEngine"), p.animationEngine, AnimationEngine::kenBurns);

    if (auto texts = r.value<QList<QString>>(QStringLiteral("renderFormats"))) {
        // Built afresh rather than cleared: Qt 6.4 compares an emptied list with a never-filled
        // one through memcmp on a null pointer, which the sanitizer rightly rejects.
        QList<RenderFormat> formats;
        // Names that match no known format are dropped one by one instead of failing the preset: a
        // list of one known and one unknown name keeps the known one.
        for (const QString& text : *texts)
            if (auto format = enumFromStored<RenderFormat>(text))
                formats.append(*format);
        // A list that was read replaces the default pair even if no entry survived, so the result
        // can be empty. The pair stays only when no list was read.
        p.renderFormats = formats;
    }

    r.optional(QStringLiteral("voiceoverVoiceID"), p.voiceoverVoiceID);
    r.optional(QStringLiteral("voiceoverTone"), p.voiceoverTone);

    const FormatStyle reelDefault = FormatStyle::defaultFor(RenderFormat::vertical9x16);
    if (r.has(QStringLiteral("horizontalStyle"))) {
        r.required(QStringLiteral("horizontalStyle"), p.horizontalStyle);
        r.withDefault(QStringLiteral("verticalStyle"), p.verticalStyle, reelDefault);
    } else {
        // An older preset: a stored vertical style is not trusted without its horizontal one.
        p.horizontalStyle = olderHorizontalStyle(r);
        p.verticalStyle = reelDefault;
    }
    return r.finish(std::move(p));
}

QJsonObject toJson(const Preset& p)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("id"), p.id);
    Json::put(o, QStringLiteral("name"), p.name);
    Json::put(o, QStringLiteral("horizontalStyle"), p.horizontalStyle);
    Json::put(o, QStringLiteral("verticalStyle"), p.verticalStyle);
    Json::put(o, QStringLiteral("horizontalMusicTrackPath"), p.horizontalMusicTrackPath);
    Json::put(o, QStringLiteral("verticalMusicTrackPath"), p.verticalMusicTrackPath);
    Json::put(o, QStringLiteral("animationEngine"), p.animationEngine);
    Json::put(o, QStringLiteral("renderFormats"), p.renderFormats);
    Json::put(o, QStringLiteral("voiceoverVoiceID"), p.voiceoverVoiceID);
    Json::put(o, QStringLiteral("voiceoverTone"), p.voiceoverTone);
    return o;
}

size_t qHash(const Preset& p, size_t seed)
{
    seed = RecordHash::combine(seed, p.id, p.name, p.horizontalStyle, p.verticalStyle, p.horizontalMusicTrackPath,
                               p.verticalMusicTrackPath, p.animationEngine, p.voiceoverVoiceID, p.voiceoverTone);
    // Formats are mixed in list order, matching equality, which also treats the same formats in
    // another order as a different preset.
    for (RenderFormat format : p.renderFormats)
        seed = RecordHash::combine(seed, format);
    return RecordHash::combine(seed, p.renderFormats.size());
}
