/*
 * Boils a media item down to a small record of editing facts and carries that record to and from
 * JSON. The digest is taken for one render format, which decides whose overlay text counts as the
 * caption. Reading and writing share one set of key names, so a key changed on one side must
 * change on the other.
 */
#include "Support/StyleClipDigest.h"

#include <algorithm>
#include <cmath>

namespace {

// A section this close to 1x plays at normal speed for all the eye can tell.
constexpr double kRateTolerance = 0.001;

// An absent section list becomes an empty one and falls through to the ramp. With the tolerance of
// 0.001, a section at 1.0005 counts as normal speed and one at 1.5 as a change.
bool changesSpeed(const ProjectPhoto& item)
{
    const QList<SpeedSection> sections = item.clip.speedSections.value_or(QList<SpeedSection>());
    if (std::any_of(sections.begin(), sections.end(),
                    [](const SpeedSection& section) { return std::abs(section.rate - 1.0) > kRateTolerance; }))
        return true;
    return item.clip.speedRamp && item.clip.speedRamp->isActive();
}

}  // namespace

StyleClipDigest StyleClipDigest::of(const ProjectPhoto& item, RenderFormat format)
{
    StyleClipDigest digest;
    digest.id = item.id;
    digest.isVideo = item.kind == MediaKind::video;
    if (item.tag && item.tag->source != MediaTag::Source::vision)
        digest.zone = item.tag->zone;
    if (digest.isVideo)
        digest.trimStart = item.clip.trimStart;
    digest.trimLength = item.clip.trimLength;
    digest.hasRamp = changesSpeed(item);
    // Only horizontal16x9 looks at the horizontal text; any other format takes the vertical one. A
    // text that is present but empty is no caption.
    const std::optional<QString>& caption =
        format == RenderFormat::horizontal16x9 ? item.horizontalOverlayText : item.verticalOverlayText;
    digest.hasCaption = caption && !caption->isEmpty();
    return digest;
}

// An absent zone or trim is a valid digest, while the identifier and the three flags have to be
// there.
std::expected<StyleClipDigest, JsonError> StyleClipDigest::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    StyleClipDigest digest;
    r.required(QStringLiteral("id"), digest.id);
    r.required(QStringLiteral("isVideo"), digest.isVideo);
    r.optional(QStringLiteral("zone"), digest.zone);
    r.optional(QStringLiteral("trimStart"), digest.trimStart);
    r.optional(QStringLiteral("trimLength"), digest.trimLength);
    r.required(QStringLiteral("hasRamp"), digest.hasRamp);
    r.required(QStringLiteral("hasCaption"), digest.hasCaption);
    return r.finish(std::move(digest));
}

QJsonObject toJson(const StyleClipDigest& digest)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("id"), digest.id);
    Json::put(o, QStringLiteral("isVideo"), digest.isVideo);
    Json::put(o, QStringLiteral("zone"), digest.zone);
    Json::put(o, QStringLiteral("trimStart"), digest.trimStart);
    Json::put(o, QStringLiteral("trimLength"), digest.trimLength);
    Json::put(o, QStringLiteral("hasRamp"), digest.hasRamp);
    Json::put(o, QStringLiteral("hasCaption"), digest.hasCaption);
    return o;
}
