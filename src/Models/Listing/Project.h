#pragma once

#include "Models/Listing/AnimationEngine.h"
#include "Models/Presets/FormatStyle.h"
#include "Models/Listing/KlingQuality.h"
#include "Models/Branding/LegacyBranding.h"
#include "Models/Listing/MotionEngine.h"
#include "Models/Listing/Output.h"
#include "Models/Listing/PairMath.h"
#include "Models/Listing/ProjectPhoto.h"
#include "Models/Listing/PropertyField.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Listing/ThumbnailConfig.h"
#include "Models/Listing/VoiceoverConfig.h"
#include "Platform/Json.h"
#include "Platform/FileRef.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>
#include <optional>

struct Preset;

// One real-estate listing: its media, the style, music, order and cut of each lane, its
// deliverables, facts, branding links, voice-overs and covers. A plain value: callers change a
// copy and hand the whole listing back to the store.
struct Project {
    QUuid id;
    QString name;
    QString address;
    QDateTime createdAt;
    FormatStyle horizontalStyle = FormatStyle::defaultFor(RenderFormat::horizontal16x9);
    FormatStyle verticalStyle = FormatStyle::defaultFor(RenderFormat::vertical9x16);
    FormatStyle ririvStyle = FormatStyle::defaultFor(RenderFormat::ririv9x16);
    FormatStyle pingStyle = FormatStyle::defaultFor(RenderFormat::ping9x16);
    std::optional<QString> horizontalMusicTrackPath;
    std::optional<QString> verticalMusicTrackPath;
    std::optional<QString> ririvMusicTrackPath;
    std::optional<QString> pingMusicTrackPath;
    QString pingTextOpen;
    QString pingTextMid;
    QString pingTextClose;
    AnimationEngine horizontalEngine = AnimationEngine::kenBurns;
    AnimationEngine verticalEngine = AnimationEngine::kenBurns;
    bool walkthroughMode = false;
    bool verticalWalkthrough = false;
    std::optional<QDateTime> visionPassAt;
    QList<RenderFormat> renderFormats = {RenderFormat::horizontal16x9, RenderFormat::vertical9x16};
    QList<Output> outputs = Output::standard();
    std::optional<QList<QUuid>> horizontalCut = QList<QUuid>();
    std::optional<QList<QUuid>> verticalCut = QList<QUuid>();
    std::optional<QList<QUuid>> ririvCut = QList<QUuid>();
    std::optional<QList<QUuid>> horizontalMedia;
    std::optional<QList<QUuid>> verticalMedia;
    std::optional<QList<QUuid>> ririvMedia;
    std::optional<QList<QUuid>> pingMedia;
    QList<QUuid> horizontalExcluded;
    QList<QUuid> verticalExcluded;
    QList<QUuid> ririvExcluded;
    QList<QUuid> pingExcluded;
    QList<QUuid> shelvedIDs;
    std::optional<QList<QString>> ririvHits;
    QString ririvStyleID = QStringLiteral("ririv");
    std::optional<QString> socialHook;
    std::optional<FileRef> folderRef;
    QList<FileRef> extraFolderRefs;
    std::optional<QUuid> brokerageProfileID;
    std::optional<QUuid> agentProfileID;
    std::optional<QUuid> coAgentProfileID;
    QList<QUuid> complianceBodyIDs;
    std::optional<QUuid> legacyBrandingProfileID;     // read from older files, never written
    std::optional<QUuid> legacyCoMarketingProfileID;  // read from older files, never written
    bool showDisclaimer = true;
    std::optional<bool> discloseAnimatedStills;
    QString headlineLabel = QStringLiteral("Just Listed");
    QString tagline;
    std::optional<QString> vibe;
    QString beds;
    QString baths;
    QString halfBaths;
    QString sqft;
    QString acreage;
    std::optional<QString> lotSizeUnit;
    QString garages;
    QString yearBuilt;
    QString price;
    QSet<QString> cardFacts = defaultCardFacts();
    VoiceoverConfig horizontalVoiceover;
    VoiceoverConfig verticalVoiceover;
    bool duckMusic = true;
    double musicVolume = 1.0;
    double voiceoverVolume = 1.0;
    QList<ProjectPhoto> photos;
    std::optional<ThumbnailConfig> thumbnailConfig;
    std::optional<bool> wantsHorizontalThumbnail;
    std::optional<bool> wantsVerticalThumbnail;
    std::optional<LegacyBranding> legacyBranding;     // never written
    QString photoSortLabel = QStringLiteral("Custom");  // in memory only

    // A new listing: a fresh id, made now, the cover switches from the application defaults.
    static Project make(const QString& name, const QString& address);

    // --- Lanes, cuts and media order (ProjectLanes.cpp) ---

    // One format for each lane with a cut list of its own; operations on every lane walk it.
    static constexpr std::array<RenderFormat, 3> allLaneFormats = {RenderFormat::horizontal16x9, RenderFormat::vertical9x16,
                                                                   RenderFormat::ririv9x16};

    // The lane's film: its cut list when present, else every item in lane order that the lane
    // does not exclude. Each item comes once; ids that name no item are skipped.
    QList<ProjectPhoto> media(RenderFormat format) const;
    // Every item of the listing, the lane's own sequence first, the rest in master order.
    QList<ProjectPhoto> orderedMedia(RenderFormat format) const;
    bool isIncluded(const QUuid& id, RenderFormat format) const;
    QSet<QUuid> excludedIDSet(RenderFormat format) const;
    // Left out of the 16:9, 9:16 and Ririv lanes alike; Ping is not asked.
    bool isExcludedEverywhere(const QUuid& id) const;
    // Whether the lane's sequence differs from the master order; measured, never stored.
    bool hasDetachedOrder(RenderFormat format) const;
    // The style of the format's lane; 4:5 shares the vertical one.
    const FormatStyle& style(RenderFormat format) const;
    // A deliverable's own selection wins when any of it names an item; else its lane's film.
    QList<ProjectPhoto> effectiveMedia(const Output& output) const;
    FormatStyle effectiveStyle(const Output& output) const;
    // The folders whose access a job on this listing must hold.
    QList<FileRef> allFolderRefs() const;
    bool hasAnyTags() const;

    // The changes below never fail: ids that name no item are skipped or stored harmlessly.

    // With a cut list the film takes the new sequence, and a film member that `order` leaves out
    // DROPS OUT of the film: callers must pass the lane's full order, not a part of it. Ids the
    // film does not hold are ignored. Without a cut list the lane keeps `order` as its own
    // sequence, or follows the master order again when `order` is exactly that.
    void setMediaOrder(const QList<QUuid>& order, RenderFormat format);
    // A film member brought back returns to its master-relative place, never simply to the end.
    void setIncluded(const QUuid& id, RenderFormat format, bool include);
    // A still brought back joins the Ririv lane only; anything else reaches 16:9, 9:16 and Ririv.
    void setIncludedEverywhere(const QUuid& id, bool include);
    // Appends by hand; the 16:9 and vertical films refuse stills.
    void addToCut(const QUuid& id, RenderFormat format);
    // The lane's film becomes `ids` (known ids, first occurrence each); a listing in the legacy
    // lane state moves every lane to cut lists first.
    void setFilm(const QList<QUuid>& ids, RenderFormat format);
    // Appends a clip to the 16:9 and vertical films that hold no still.
    void autoFillFilms(const QUuid& clipID);
    // New footage for the Ririv cut, and the clips among it for the films that take them.
    void appendToCurateCuts(const QList<QUuid>& ids);
    // Only an attached Ririv cut follows; the 16:9 and vertical films never do.
    void reorderMaster(const QList<ProjectPhoto>& newPhotos);
    // The new item lands right after the anchor in the master order and in every film holding
    // the anchor; in the legacy lane state it inherits the anchor's exclusions.
    void insertMedia(const ProjectPhoto& item, const QUuid& anchorID);
    // The first media item with the id; none when the listing holds no such item.
    ProjectPhoto* photo(const QUuid& id);
    const ProjectPhoto* photo(const QUuid& id) const;
    // The copy's id; none when no item has `id`. The copy never inherits the pair pointer.
    std::optional<QUuid> duplicateMedia(const QUuid& id);
    void seedCutsFromPhotos();
    // Films of the videos only; the Ririv cut of everything.
    void seedCutsForNewListing();
    // Moves every lane out of the legacy state at once; answers whether the listing changed.
    bool migrateCutLists();
    void setStyle(const FormatStyle& style, RenderFormat format);
    // Fills the lane members' empty overlay texts from their shot tags; answers how many.
    int applyTagCaptions(RenderFormat format);

    // --- Engines and AI-clip pairing (ProjectEngines.cpp) ---
    // Whether the format renders as an AI walkthrough by default. A beat-paced vertical lane,
    // the montage and the teaser never do.
    bool walkthrough(RenderFormat format) const;
    // Sets the lane default of a format; formats without an engine setting are left alone.
    void setMotionEngine(MotionEngine engine, RenderFormat format);
    // The item's own engine wins over the lane default, except in the montage and the teaser.
    MotionEngine resolvedClipEngine(const ProjectPhoto& item, RenderFormat format) const;
    // Whether any still of the format's film would be made into an AI clip.
    bool cutUsesAI(RenderFormat format) const;
    // The horizontal or the vertical film uses AI clips (one rule under two names).
    bool usesAI() const;
    bool usesWalkthrough() const { return usesAI(); }
    // Whether the clip factory would make AI clips for this lane from the listing's library.
    bool factoryUsesAI(RenderFormat format) const;
    // Whether a 4K render of these formats would hold footage below 4K: AI clips still to be
    // made below the 4K tier, or AI clips already made at a lower or unknown tier.
    bool blocks4K(const QList<RenderFormat>& formats, KlingQuality quality) const;
    bool canWalkthrough() const;
    // The pairing candidates of a film, in film order: its stills that resolve to AI.
    QList<ProjectPhoto> pairWalkStills(RenderFormat format) const;
    // The clip factory's candidates, in master order: AI stills in at least one lane.
    QList<ProjectPhoto> factoryPairStills() const;
    QSet<QUuid> pairConsumedStillIDs(RenderFormat format) const;
    PairMath::Resolution resolvedFactoryPairs() const;
    // The still offered as partner when the user pairs a still with the next shot: the first
    // later candidate that is neither consumed nor the first of a pair.
    std::optional<QUuid> nextPairPartnerID(const QUuid& after, RenderFormat format) const;
    std::optional<QUuid> nextFactoryPairPartnerID(const QUuid& after) const;
    // Turns the older pair-with-next flags into partner pointers over the horizontal film's AI
    // candidates; answers whether the listing changed.
    bool migratePairAdjacency();

    // --- Derived listing values (ProjectDerived.cpp) ---
    // All of these read the listing (and the cover defaults) only; none changes it.

    // The unit the acreage text is typed in: lotSqft only for exactly that stored text.
    LotSizeUnit lotUnit() const;
    // The facts line of the intro card and covers: the card facts that are not empty, in field
    // order, joined by "  ·  "; empty when none is kept.
    QString statsLine() const;
    // "$450K", "$1.25M": the first number of a price text; nothing outside $10K to $500M.
    static std::optional<QString> compactPrice(const QString& price);
    // The second comma-separated piece of an address, when it holds no number.
    static std::optional<QString> cityFromAddress(const QString& address);
    // The Ping teaser's question, when both the compact price and the city are known.
    std::optional<QString> pingHookAuto() const;
    // The Ping teaser's opening and middle texts used when the user typed none.
    QString pingOpenAuto() const;
    QString pingMidAuto() const;
    // The music file a film of this format uses: its own lane's first, then the others in turn.
    std::optional<QString> musicTrackPath(RenderFormat format) const;
    // The Ririv film's hits: the listing's own list verbatim, else composed from the lane.
    QStringList effectiveRirivHits(const QString& agentName) const;
    // The cover settings for covers of this format; nothing when the format gets no covers.
    std::optional<ThumbnailConfig> thumbnailConfigFor(RenderFormat format) const;

    // --- Presets (ProjectPresets.cpp) ---

    // Takes the preset's Cinema and Reel styles, both music paths (an absent one clears the
    // lane's), the render formats, and its voice and tone for both voice-overs when it has them.
    // The engine, the Ririv and Ping lanes, deliverables and media are left as they are.
    void applyPreset(const Preset& preset);

    bool operator==(const Project&) const = default;

    // Reads the current form and every older one, repairing as it goes.
    static std::expected<Project, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const Project& project);
size_t qHash(const Project& project, size_t seed = 0);
