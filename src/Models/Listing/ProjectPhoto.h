#pragma once

#include "Models/Listing/AnimationEngine.h"
#include "Models/Listing/BRollMove.h"
#include "Models/Listing/CameraMove.h"
#include "Models/Listing/ClipSettings.h"
#include "Models/Listing/ColorLabel.h"
#include "Models/Listing/LivingElement.h"
#include "Models/Listing/MediaKind.h"
#include "Models/Listing/MediaTag.h"
#include "Models/Listing/MotionEngine.h"
#include "Models/Listing/MotionStyle.h"
#include "Models/Listing/PairableStill.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Listing/SpeedSection.h"
#include "Platform/Json.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One still or video clip of a listing with every setting attached to it. Times are source
// seconds; positions in a frame are fractions from 0 to 1. Other records refer to an item by id.
struct ProjectPhoto {
    QUuid id;
    QString path;
    MediaKind kind = MediaKind::still;
    ClipSettings clip;  // every shot made from the item copies it whole
    std::optional<QString> horizontalOverlayText;
    std::optional<QString> horizontalOverlaySubtitle;
    std::optional<QString> verticalOverlayText;
    std::optional<QString> verticalOverlaySubtitle;
    MotionStyle motionStyle = MotionStyle::auto_;
    std::optional<QString> customMotionPrompt;
    std::optional<CameraMove> verticalMove;
    std::optional<CameraMove> horizontalMove;
    QList<LivingElement> livingElements;
    std::optional<AnimationEngine> engineOverride;  // carried only; chooses nothing
    bool parallax = false;
    std::optional<QUuid> pairedWithID;
    bool legacyPairWithNext = false;  // read from older files for the pair migration; never written
    BRollMove bRollMove = BRollMove::pushIn;
    std::optional<double> clipSeconds;
    std::optional<bool> reframeFromHorizontal;
    std::optional<MotionEngine> clipEngine;
    std::optional<QList<QUuid>> sourceStillIDs;
    std::optional<bool> isStudioProxy;
    std::optional<ColorLabel> colorLabel;
    std::optional<QString> aiProvenance;
    std::optional<QString> fabricationTier;  // "standard", "pro" or "4k"
    std::optional<MediaTag> tag;
    std::optional<QList<double>> trimMarkers;

    // A new item with a fresh id; without a kind, the path's extension decides.
    static ProjectPhoto make(const QString& path, std::optional<MediaKind> kind = std::nullopt);
    // The items' ids in their order.
    static QList<QUuid> ids(const QList<ProjectPhoto>& items);

    // The horizontal lane has its own caption; every other format shares the vertical one.
    void setOverlayText(const std::optional<QString>& text, RenderFormat format);

    // The still's camera move in a format; a vertical crop pan stands in for a missing vertical move.
    std::optional<CameraMove> resolvedMove(RenderFormat format) const;

    bool isTimeRemapped() const;

    // The speed curve over a window of source seconds, from the sections when there are any,
    // else from the constant speed and the older ramp.
    QList<SpeedSection> resolvedSpeedSections(double windowStart, double windowEnd) const;

    // The item's own timing rule: its resolved sections with their eased shoulders, plus the
    // freeze. ClipTiming::onScreen is the other rule (the ramp's own eases, no sections); the two
    // agree for a clip with no speed change or only a constant speed, and may differ otherwise.
    double onScreenSeconds(double window) const;

    // A colour, light, lens or motion-blur correction that has to be rendered.
    bool hasClipEffects() const;

    bool operator==(const ProjectPhoto&) const = default;

    static std::expected<ProjectPhoto, JsonError> fromJson(const QJsonValue& value);
};

static_assert(PairableStill<ProjectPhoto>);

QJsonObject toJson(const ProjectPhoto& photo);
size_t qHash(const ProjectPhoto& photo, size_t seed = 0);
