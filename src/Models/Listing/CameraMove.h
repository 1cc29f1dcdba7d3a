#pragma once

#include "Platform/Json.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

// One crop of a still: where it sits in the slack the photo leaves (0 against the left or top
// edge, 1 against the right or bottom edge) and how far it is zoomed past the largest crop of
// the frame's aspect ratio that fits.
struct CameraKeyframe {
    double cx = 0.5;
    double cy = 0.5;
    double zoom = 1.0;

    bool operator==(const CameraKeyframe&) const = default;

    static std::expected<CameraKeyframe, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const CameraKeyframe& keyframe);
size_t qHash(const CameraKeyframe& keyframe, size_t seed = 0);

// How progress runs from the first crop to the last over the clip.
enum class MoveEasing { smooth, settle, linear, pop };

template <>
struct EnumTraits<MoveEasing> {
    static constexpr EnumEntry<MoveEasing> entries[] = {
        {MoveEasing::smooth, "smooth", "Smooth"},
        {MoveEasing::settle, "settle", "Settle"},
        {MoveEasing::linear, "linear", "Linear"},
        {MoveEasing::pop, "pop", "Pop"},
    };
};

// A crop window that travels and zooms across a still while its clip plays.
struct CameraMove {
    CameraKeyframe start;
    CameraKeyframe end;
    MoveEasing easing = MoveEasing::smooth;

    // The move that does not move: the centred base crop throughout.
    static CameraMove still() { return {}; }

    // Progress 0…1 at clip time t; t outside 0…1 or not a number is clamped (NaN counts as 0).
    double easedProgress(double t) const;

    CameraKeyframe keyframe(double t) const;

    // The crop in the photo's pixels, origin top-left; never leaves the photo. targetAspect is
    // the frame's width over its height. An empty photo or an aspect that is not a positive
    // number gives the whole photo.
    static QRectF sourceRect(const QSizeF& imageSize, const CameraKeyframe& keyframe, double targetAspect);

    // The name of the symbol the media grid shows for the move.
    QString directionGlyph() const;

    bool operator==(const CameraMove&) const = default;

    static std::expected<CameraMove, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const CameraMove& move);
size_t qHash(const CameraMove& move, size_t seed = 0);
