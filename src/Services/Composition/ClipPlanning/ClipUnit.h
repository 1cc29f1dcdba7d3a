#pragma once

#include "Models/Listing/BRollMove.h"
#include "Models/Listing/RenderFormat.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

// One piece of clip work of a cut: an AI clip, a vertical clip cut from a horizontal one, or a
// clip drawn locally. It carries what a list row shows, the cache key its clip is kept under
// (its identity in lists) and everything needed to make that clip on its own.
struct ClipUnit {
    // An AI clip of one camera move from still a to still b. Centres: the horizontal crop
    // centres, 0…1, used when the clip is cut to 9:16.
    struct KlingPair {
        QString a;
        QString b;
        int duration = 0;
        bool portrait = false;
        double centerA = 0.5;
        double centerB = 0.5;
        bool operator==(const KlingPair&) const = default;
    };
    // An AI b-roll clip of one still with a named camera move.
    struct KlingBRoll {
        QString path;
        BRollMove move = BRollMove::pushIn;
        int duration = 0;
        bool portrait = false;
        double centerX = 0.5;
        bool operator==(const KlingBRoll&) const = default;
    };
    // Drawn on this machine from the shot, never by the AI back end.
    struct Studio {
        QString path;
        bool isVideo = false;
        bool operator==(const Studio&) const = default;
    };
    // A vertical clip cut from the horizontal clip `sourceKey`, its 9:16 window panning from
    // centre A to centre B. `secondaryPath`: the second still of a pair.
    struct Reframe {
        QString sourceKey;
        std::optional<QString> secondaryPath;
        double centerA = 0.5;
        double centerB = 0.5;
        bool operator==(const Reframe&) const = default;
    };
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
