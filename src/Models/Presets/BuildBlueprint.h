#pragma once

#include "Models/Listing/ProjectPhoto.h"
#include "Platform/EnumTable.h"
#include "Platform/Json.h"

#include <QList>
#include <QString>
#include <QUuid>

// A saved recipe that turns a listing's tagged media into a film's cut in one step: which media
// it admits, the shooting order of the zones, how many shots one zone and the whole film may
// take, and how the new cut is finished. Blueprints belong to the user, not to a listing.
struct BuildBlueprint {
    // Which media are admitted, and whether videos lead within a zone.
    enum class Scope { allVideos, videosFirst, taggedOnly };
    // How building and previewing trims the videos of the new cut.
    enum class TrimPolicy { openWide, smartWindow, aiPick };

    QUuid id = QUuid::createUuid();
    QString name;
    QString homeStyle;  // a free label; no rule acts on it
    Scope scope = Scope::allVideos;
    qint64 perZoneCap = 0;  // 0 or less: no cap
    qint64 totalCap = 0;    // 0 or less: no cap
    bool isDefault = false;
    bool captionsFromTags = true;
    bool narration = false;  // kept and written back; nothing acts on it
    TrimPolicy trimPolicy = TrimPolicy::openWide;

    // "The Standard", with a fresh id on every call.
    static BuildBlueprint starter();

    // The ids of the items the cut should hold, in film order. Items are given in the caller's
    // order; only their id, kind and the tag's zone and index take part.
    QList<QUuid> assemble(const QList<ProjectPhoto>& items) const;

    bool operator==(const BuildBlueprint&) const = default;

    static std::expected<BuildBlueprint, JsonError> fromJson(const QJsonValue& value);
};

template <>
struct EnumTraits<BuildBlueprint::Scope> {
    static constexpr EnumEntry<BuildBlueprint::Scope> entries[] = {
        {BuildBlueprint::Scope::allVideos, "allVideos", "All videos"},
        {BuildBlueprint::Scope::videosFirst, "videosFirst", "Videos, then stills"},
        {BuildBlueprint::Scope::taggedOnly, "taggedOnly", "Tagged media only"},
    };
};

template <>
struct EnumTraits<BuildBlueprint::TrimPolicy> {
    static constexpr EnumEntry<BuildBlueprint::TrimPolicy> entries[] = {
        {BuildBlueprint::TrimPolicy::openWide, "openWide", "Open wide"},
        {BuildBlueprint::TrimPolicy::smartWindow, "smartWindow", "Smart window"},
        {BuildBlueprint::TrimPolicy::aiPick, "aiPick", "AI pick"},
    };
};

QJsonObject toJson(const BuildBlueprint& blueprint);
size_t qHash(const BuildBlueprint& blueprint, size_t seed = 0);
