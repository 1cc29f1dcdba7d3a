#pragma once

#include "Platform/Files/FileError.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <expected>
#include <optional>
#include <variant>

class VideoGenerator;

// One scene of a walkthrough: an AI clip travelling from a lead still to its hero partner, or an
// AI b-roll move over a single still. Scenes are derived afresh from the stills of a cut, so the
// film, its estimate and the clip setup list agree on which clips a walkthrough needs.
struct SceneUnit {
    struct Pair {
        RenderJob::Photo lead;
        RenderJob::Photo partner;
        bool operator==(const Pair&) const = default;
    };
    struct BRoll {
        RenderJob::Photo still;
        bool operator==(const BRoll&) const = default;
    };

    std::variant<Pair, BRoll> kind;

    // The scenes of the walkthrough stills of a cut (its stills that are not studio-local, in
    // film order), and for each the position of its lead still in that list.
    struct Split {
        QList<SceneUnit> units;
        QList<int> leadIndex;  // rises strictly
        bool operator==(const Split&) const = default;
    };

    // The stills a walkthrough is made of: the cut's stills that are not drawn locally, in order.
    static QList<RenderJob::Photo> walkthroughStills(const QList<RenderJob::Photo>& photos);

    // A still that starts a hero pair opens a pair scene, a partner opens none, every other still
    // a b-roll scene; each scene stands at its lead's position.
    static Split sceneUnits(const QList<RenderJob::Photo>& stills);

    const RenderJob::Photo& lead() const;
    // A pair's second still; none for b-roll.
    const RenderJob::Photo* partner() const;
    bool isPair() const { return std::holds_alternative<Pair>(kind); }
    // The camera move sentence of a b-roll scene, part of its clip's key; pairs have none.
    std::optional<QString> bRollPrompt() const;

    // The stored bytes the scene's key hashes: the lead's file, then the partner's. Fails as the
    // first file that cannot be read.
    std::expected<QByteArray, FileError> imageBytes() const;
    // The key of the scene's clip over `imageBytes`: portrait (cut to 9:16 around the centres)
    // or the 16:9 companion, `length` whole seconds long.
    QString clipKey(const QByteArray& imageBytes, bool portrait, int length, const VideoGenerator& generator) const;

    // The seconds the scene is on screen: the lead's own clip length, else the job's pair
    // seconds (pairs) or clip duration (b-roll).
    double seconds(const RenderJob& job) const;
    // The seconds of the same scene's 16:9 clip, which a portrait cut may reuse: as `seconds`,
    // but preferring the Cinema lane's pair seconds or clip duration that the job carries.
    double companionSeconds(const RenderJob& job) const;
    // The horizontal crop centres of the scene's stills, in order; 0.5 where a still has none.
    QList<double> centers() const;

    // The whole seconds generated for a scene on screen this long: rounded (halves away from
    // zero), then held to 3…15.
    static int clipLength(double seconds);

    bool operator==(const SceneUnit&) const = default;
};
