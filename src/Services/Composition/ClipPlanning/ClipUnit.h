#pragma once

#include "Models/Listing/BRollMove.h"
#include "Models/Listing/RenderFormat.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

// The kinds of clip work a unit can be, named ClipUnit::KlingPair and so on. They are declared
// outside ClipUnit because GCC 12 cannot give a member variant of nested structs with member
// initialisers a default value before the enclosing class is complete, which would leave
// ClipUnit without a default constructor.

// An AI clip of one camera move from still a to still b. Centres: the horizontal crop
// centres, 0…1, used when the clip is cut to 9:16.
struct ClipUnitKlingPair {
    QString a;
    QString b;
    int duration = 0;
    bool portrait = false;
    double centerA = 0.5;
    double centerB = 0.5;
    bool operator==(const ClipUnitKlingPair&) const = default;
};

// An AI b-roll clip of one still with a named camera move.
struct ClipUnitKlingBRoll {
    QString path;
    BRollMove move = BRollMove::pushIn;
    int duration = 0;
    bool portrait = false;
    double centerX = 0.5;
    bool operator==(const ClipUnitKlingBRoll&) const = default;
};

// Drawn on this machine from the shot, never by the AI back end.
struct ClipUnitStudio {
    QString path;
    bool isVideo = false;
    bool operator==(const ClipUnitStudio&) const = default;
};

// A vertical clip cut from the horizontal clip `sourceKey`, its 9:16 window panning from
// centre A to centre B. `secondaryPath`: the second still of a pair.
struct ClipUnitReframe {
    QString sourceKey;
    std::optional<QString> secondaryPath;
    double centerA = 0.5;
    double centerB = 0.5;
    bool operator==(const ClipUnitReframe&) const = default;
};

// One piece of clip work of a cut: an AI clip, a vertical clip cut from a horizontal one, or a
// clip drawn locally. It carries what a list row shows, the cache key its clip is kept under
// (its identity in lists) and everything needed to make that clip on its own.
struct ClipUnit {
    using KlingPair = ClipUnitKlingPair;
    using KlingBRoll = ClipUnitKlingBRoll;
    using Studio = ClipUnitStudio;
    using Reframe = ClipUnitReframe;
    using Kind = std::variant<KlingPair, KlingBRoll, Studio, Reframe>;

    QString label;
    QString thumbnailPath;  // the still that stands for the unit; a pair's first
    QString cacheKey;       // a reframe unit's is the horizontal source clip's
    double onScreenSeconds = 0;
    RenderFormat format = RenderFormat::horizontal16x9;
    Kind kind;
    bool reframeEligible = false;
    std::optional<QUuid> photoID;         // a pair's first still
    std::optional<QUuid> partnerPhotoID;  // a pair's second still

    bool operator==(const ClipUnit&) const = default;
};
