#pragma once

#include "Models/Listing/ProjectPhoto.h"
#include "Models/Listing/RenderFormat.h"
#include "Platform/Json.h"

#include <QString>
#include <QUuid>

#include <optional>

// The facts about one media item that say something about the user's editing style.
struct StyleClipDigest {
    QUuid id;
    bool isVideo = false;
    std::optional<QString> zone;  // none without a tag, or for a tag the classifier suggested
    std::optional<double> trimStart;  // videos only
    std::optional<double> trimLength;
    bool hasRamp = false;
    bool hasCaption = false;  // the overlay text of the format the digest was made for

    // The item seen in a format's lane.
    static StyleClipDigest of(const ProjectPhoto& item, RenderFormat format);

    bool operator==(const StyleClipDigest&) const = default;

    static std::expected<StyleClipDigest, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const StyleClipDigest& digest);
