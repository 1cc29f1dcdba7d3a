#pragma once

#include "Models/AnimationEngine.h"
#include "Models/FormatStyle.h"
#include "Models/LegacyBranding.h"
#include "Models/Output.h"
#include "Models/ProjectPhoto.h"
#include "Models/PropertyField.h"
#include "Models/RenderFormat.h"
#include "Models/ThumbnailConfig.h"
#include "Models/VoiceoverConfig.h"
#include "Platform/Json.h"
#include "Support/FileRef.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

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

    // --- Engines and AI-clip pairing (ProjectEngines.cpp) ---

    // --- Derived listing values (ProjectDerived.cpp) ---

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
