#pragma once

#include "Models/Branding/BrandingTheme.h"
#include "Models/Branding/CardContact.h"
#include "Models/Branding/CardEntrance.h"
#include "Models/Branding/CardStyle.h"
#include "Models/Listing/BRollMove.h"
#include "Models/Listing/CameraMove.h"
#include "Models/Listing/ClipSettings.h"
#include "Models/Listing/IntroBackdrop.h"
#include "Models/Listing/IntroPresentation.h"
#include "Models/Listing/MediaKind.h"
#include "Models/Listing/MotionEnergy.h"
#include "Models/Listing/PacingRecipe.h"
#include "Models/Listing/PairableStill.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Listing/RenderVariant.h"
#include "Models/Listing/TransitionStyle.h"
#include "Models/Listing/WordTiming.h"
#include "Models/Presets/CaptionStyle.h"
#include "Models/Presets/RirivStyle.h"
#include "Platform/FileRef.h"
#include "Platform/Media/MediaMetadata.h"
#include "Services/Composition/Job/DisclosureProminence.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

struct ProjectPhoto;

// Everything one film render needs: the shots in film order with every per-clip setting, the
// card texts and agents, the edit timing, the tracks, the look, the disclosure and the options
// of the deliverable. A plain value made by RenderJobFactory, adjusted by its caller and owned by
// the render that uses it; never stored. Times are seconds; positions across a frame are
// fractions of its width. Paths are local file paths.
struct RenderJob {
    // How to make a locally animated clip again from its still, at the film's own resolution.
    struct StudioRecipe {
        QString stillPath;
        std::optional<CameraMove> cameraMove;
        bool parallax = false;
        std::optional<double> subjectX;
        double duration = 0;

        bool operator==(const StudioRecipe&) const = default;
    };

    // One shot. Made from a listing's media item for one format and variant.
    struct Photo {
        QUuid id;
        QString path;
        MediaKind kind = MediaKind::still;
        std::optional<QString> overlayText;
        std::optional<QString> overlaySubtitle;
        QString prompt;
        ClipSettings clip;  // the item's, as it is
        std::optional<CameraMove> cameraMove;
        bool useGenerator = true;
        bool studioLocal = false;
        std::optional<StudioRecipe> studioRecipe;
        bool parallax = false;
        std::optional<QUuid> pairedWithID;
        BRollMove bRollMove = BRollMove::pushIn;
        std::optional<double> clipSeconds;
        std::optional<bool> reframeFromHorizontal;
        // The media itself came from a generator (an AI clip, an AI-staged still), so the film
        // that shows it discloses that whatever else it does.
        bool aiGenerated = false;

        static Photo make(const QUuid& id, const QString& path, MediaKind kind, const QString& prompt);

        // A shot of the item under `id`: its prompt and its own clip settings (trim, crop, speed,
        // look, lens); what depends on the format and the film is left to the caller.
        static Photo ofItem(const ProjectPhoto& item, const QUuid& id);

        // The shot of a single-clip preview: a fresh id, the item's own settings, and an AI clip
        // wanted whatever the lane says.
        static Photo fromItem(const ProjectPhoto& item, RenderFormat format);

        bool hasActiveSections() const;
        bool isTimeRemapped() const;
        bool hasClipEffects() const;
        // Seconds on screen of a source window of `window` seconds starting at the trim start.
        double onScreenSeconds(double window) const;

        bool operator==(const Photo&) const = default;
    };

    struct AgentCard {
        QString name;
        QString title;
        QString brokerage;
        QString phone;
        QString email;
        QList<QString> links;
        QList<CardContact> contactItems;
        std::optional<QString> logoPath;
        QList<QString> logoCandidates;  // every logo worth trying, best first
        std::optional<QString> photoPath;
        QString accentHex;

        bool operator==(const AgentCard&) const = default;
    };

    // A further voice-over track, starting with the shot at startShot (never negative).
    struct VOTrack {
        QString path;
        std::optional<QList<WordTiming>> words;
        int startShot = 0;

        bool operator==(const VOTrack&) const = default;
    };

    QList<Photo> photos;
    QString address;
    QString eyebrow;
    QString tagline;
    QString statsLine;
    QString price;
    QList<AgentCard> agents;
    double clipDuration = 4.5;
    double transitionDuration = 0.6;
    TransitionStyle transitionStyle = TransitionStyle::crossfade;
    MotionEnergy motionEnergy = MotionEnergy::calm;
    CardStyle cardStyle = CardStyle::elegant;
    double cardDuration = 3.5;
    int introAfterShot = 0;
    IntroPresentation introPresentation = IntroPresentation::card;
    IntroBackdrop introBackdrop = IntroBackdrop::scrim;
    RenderVariant variant = RenderVariant::branded;
    bool walkthrough = false;
    double pairSeconds = 10;
    std::optional<double> horizontalPairSeconds;
    std::optional<double> horizontalClipDuration;
    // Told the price in US dollars of every AI clip generated for this job; any thread.
    std::function<void(double)> meterAIClip;
    bool cutOnBeats = false;
    std::optional<QString> musicPath;
    std::optional<QString> voiceoverPath;
    std::optional<QList<WordTiming>> voiceWords;
    std::optional<int> voStartShot;
    QList<VOTrack> voSections;
    std::optional<QList<QString>> pingTexts;  // open, middle, close
    bool duckMusic = true;
    double musicVolume = 1;
    double voiceoverVolume = 1;
    BrandingTheme theme;
    CaptionStyle captionStyle = CaptionStyle::lowerThird;
    PacingRecipe pacingRecipe = PacingRecipe::standard;
    std::optional<QList<QString>> ririvHits;
    std::optional<RirivStyle> ririvStyle;
    QString disclaimerText;  // empty: no disclosure caption
    QString affiliationDisclaimer;
    bool affiliationProminent = false;
    bool showsEqualHousing = true;
    QString creatorCredit;
    std::optional<QString> creatorMarkPath;
    DisclosureProminence disclosureProminence = DisclosureProminence::standard;
    bool disclosureStatic = false;
    bool alsoCleanCopy = false;
    bool discloseAnimatedStills = false;
    QString fileTag;
    QString deliverableName;
    QString outputFolder;
    QList<FileRef> accessScopes;
    double renderScale = 1;
    std::optional<double> fileSizeCapMB;
    std::optional<QString> cardTypographyID;
    CardEntrance cardEntrance = CardEntrance::fade;
    // The descriptive tags every film of the job carries, written in the pass that writes the
    // film (title, keywords, author, copyright, software); none from the factory, set by the
    // render coordinator from the user's settings.
    QList<ContainerTag> filmTags;

    // Whether the film shows or will make generated media: its disclosure caption must stay.
    bool showsAIMedia() const;

    // The drawing size of a film: unchanged at scale 1; otherwise each side scaled, rounded down
    // to a whole even number, and 2 when that is below 3.
    static QSize scaledSize(QSize base, double scale);
    // The format's frame size before scaling.
    static QSize baseSize(RenderFormat format);
};

static_assert(PairableStill<RenderJob::Photo>);
