#pragma once

#include "Models/Branding/AgentProfile.h"
#include "Models/Branding/BrandingProfile.h"
#include "Models/Branding/BrokerageProfile.h"
#include "Models/Presets/BuildBlueprint.h"
#include "Models/Listing/ClaudeTaggerVerdict.h"
#include "Models/Branding/ComplianceBody.h"
#include "Services/Library/LibraryCopy.h"
#include "Models/Branding/NationalBrand.h"
#include "Models/Presets/Preset.h"
#include "Models/Listing/Project.h"
#include "Models/Branding/RosterCSV.h"
#include "Store/StoreFile.h"
#include "Store/StoreFileKind.h"
#include "Models/Branding/TeamProfile.h"
#include "Models/Branding/UserProfile.h"
#include "Platform/Clock.h"
#include "Platform/Defaults.h"
#include "Platform/SceneClassifier.h"
#include "Platform/Tasks.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The one store of every listing and profile, and the files that keep them. Lives on the main
// thread; each persisted collection saves itself half a second after its last change, and each
// observed field announces its changes through its own signal.
class ProjectStore : public QObject {
    Q_OBJECT

public:
    // What the store is built on; the launch store takes the standard ones.
    struct Setup {
        QString folder;                 // the store folder; the application folder when empty
        Defaults* defaults = nullptr;   // pins and default preset; the standard settings when null
        std::shared_ptr<Clock> clock;   // the system clock when null
    };

    // Where each store file stands in this run.
    struct FileState {
        bool trustworthy = true;  // saved with its backup rotated first
        bool writable = true;     // may be written at all in this run
        QList<KeptElement> kept;  // elements that did not read, written back as they were
    };

    static constexpr Clock::Duration saveDelay{500};

    // The launch store: loads every file and runs the launch steps.
    explicit ProjectStore(QObject* parent = nullptr);
    explicit ProjectStore(Setup setup, QObject* parent = nullptr);

    // An empty store for the self-tests: reads no file, runs no launch step and never saves by
    // itself. Its settings and folder are always given, so it cannot touch the user's own.
    struct SelfTestEmpty {};
    ProjectStore(SelfTestEmpty, Defaults& defaults, const QString& folder, QObject* parent = nullptr);

    // A save still pending is dropped.
    ~ProjectStore() override;

    const QList<Project>& projects() const { return m_projects; }
    void setProjects(QList<Project> projects);
    const QList<BrokerageProfile>& brokerageProfiles() const { return m_brokerageProfiles; }
    void setBrokerageProfiles(QList<BrokerageProfile> brokerages);
    const QList<AgentProfile>& agentProfiles() const { return m_agentProfiles; }
    void setAgentProfiles(QList<AgentProfile> agents);
    const QList<BuildBlueprint>& buildBlueprints() const { return m_buildBlueprints; }
    void setBuildBlueprints(QList<BuildBlueprint> blueprints);
    const QList<TeamProfile>& teamProfiles() const { return m_teamProfiles; }
    void setTeamProfiles(QList<TeamProfile> teams);
    const QList<NationalBrand>& nationalBrands() const { return m_nationalBrands; }
    void setNationalBrands(QList<NationalBrand> brands);
    const QList<ComplianceBody>& complianceBodies() const { return m_complianceBodies; }
    void setComplianceBodies(QList<ComplianceBody> bodies);
    const QList<Preset>& presets() const { return m_presets; }
    void setPresets(QList<Preset> presets);
    const UserProfile& userProfile() const { return m_userProfile; }
    void setUserProfile(UserProfile profile);

    // Kept in the settings, not in a store file: assigning writes the settings at once.
    const QSet<QUuid>& pinnedProfileIDs() const { return m_pinnedProfileIDs; }
    void setPinnedProfileIDs(QSet<QUuid> ids);
    const std::optional<QUuid>& defaultPresetID() const { return m_defaultPresetID; }
    void setDefaultPresetID(std::optional<QUuid> id);

    // The records of the legacy "branding.json", read at every launch and never written.
    const QList<BrandingProfile>& legacyBrandingProfiles() const { return m_legacyBrandingProfiles; }

    // In memory only.
    const QSet<QUuid>& copyingProjectIDs() const { return m_copyingProjectIDs; }
    void setCopyingProjectIDs(QSet<QUuid> ids);
    // Set while the files load when something had to be recovered; the user's acknowledgement
    // clears it.
    const std::optional<QString>& dataRecoveryNotice() const { return m_dataRecoveryNotice; }
    void setDataRecoveryNotice(std::optional<QString> notice);

    // Writes every file the load allowed, now; a pending save is dropped.
    void saveNow();

    QString folder() const { return m_folder; }
    QString filePath(StoreFileKind kind) const;
    const FileState& fileState(StoreFileKind kind) const { return m_files[size_t(kind)]; }
    // Whether the brand-asset cleanup may run: every file loaded without losing a record.
    bool brandCleanupSafe() const { return m_brandCleanupSafe; }

    static void rotateBackup(const QString& live, const QString& backup) { StoreFile::rotateBackup(live, backup); }
    static bool isFileMissing(const StoreFileError& error) { return StoreFile::isFileMissing(error); }

    // --- Container path healing (ProjectStoreHealing.cpp) ---

    // --- One-time migrations (ProjectStoreMigrations.cpp) ---

    // The older combined profiles turned into brokerages and agents: one agent per profile,
    // one brokerage per distinct brokerage text.
    struct BrandingLink {
        QUuid agentID;
        QUuid brokerageID;
        bool operator==(const BrandingLink&) const = default;
    };
    struct BrandingSplit {
        QList<BrokerageProfile> brokerages;  // in the order made
        QList<AgentProfile> agents;          // in profile order
        QHash<QUuid, BrandingLink> links;    // by legacy profile id
    };
    static BrandingSplit splitBranding(const QList<BrandingProfile>& profiles);

    // --- Brand assets, copy resumption and media claiming (ProjectStoreAssets.cpp) ---

    // An asset that no record names is kept this long after its last change, so a logo picked
    // in an editor that has not saved yet is not taken from under it.
    static constexpr std::chrono::seconds brandAssetGraceInterval{604800};

    // Appends every file reference the value holds, at any depth, in field order.
    static void collectFileRefs(const FileRef& ref, QList<FileRef>& into);
    static void collectFileRefs(const LogoSet& logos, QList<FileRef>& into);
    static void collectFileRefs(const BrokerageProfile& brokerage, QList<FileRef>& into);
    static void collectFileRefs(const AgentProfile& agent, QList<FileRef>& into);
    static void collectFileRefs(const TeamProfile& team, QList<FileRef>& into);
    static void collectFileRefs(const NationalBrand& brand, QList<FileRef>& into);
    static void collectFileRefs(const ComplianceBody& body, QList<FileRef>& into);
    static void collectFileRefs(const BrandingProfile& profile, QList<FileRef>& into);
    static void collectFileRefs(const LegacyBranding& branding, QList<FileRef>& into);
    static void collectFileRefs(const UserProfile& profile, QList<FileRef>& into);
    static void collectFileRefs(const Preset& preset, QList<FileRef>& into);
    static void collectFileRefs(const ThumbnailConfig& config, QList<FileRef>& into);
    // Only the branding and the covers: media and source folders are the user's own files.
    static void collectFileRefs(const Project& project, QList<FileRef>& into);
    template <class T>
    static void collectFileRefs(const QList<T>& values, QList<FileRef>& into)
    {
        for (const T& value : values)
            collectFileRefs(value, into);
    }
    template <class T>
    static void collectFileRefs(const std::optional<T>& value, QList<FileRef>& into)
    {
        if (value)
            collectFileRefs(*value, into);
    }

    // Removes each entry directly inside folder whose name is not referenced and that has not
    // changed for longer than grace (a folder with its contents; a link, never what it points
    // to). Hidden entries stay; every failure is ignored.
    static void removeUnreferencedAssets(const QSet<QString>& referenced, const QString& folder,
                                         std::chrono::seconds grace, const QDateTime& now);

    // Gives a duplicated listing files of its own for the items that lie inside the source's
    // imported-media folder, each in "<dupDir>/<item id>/<file name>" (a hard link where the
    // volume allows, else a copy), so the duplicate outlives the source. Answers how many
    // items now point into dupDir; the others keep their paths.
    static int claimContainerMedia(Project& duplicate, const QString& srcDir, const QString& dupDir);

    // The listings whose library copy started and never finished: a bookmarked source folder
    // (a finished copy replaces it with the library folder, unbookmarked) and a library folder
    // already there (a copy that never started has none).
    static QList<QUuid> incompleteCopies(const QList<Project>& projects);

private:
    // Starts a listing's library copy again at launch.
    void restartLibraryCopy(const QUuid& projectID);

public:

    // --- Media import and library copy (ProjectStoreImport.cpp) ---

    // The result of one import, for the status line.
    struct ImportReport {
        std::optional<QUuid> projectID;  // the listing made or added to; none when nothing was added
        int photos = 0;
        int videos = 0;
        QMap<QString, int> skipped;  // lower-case extension, or "unreadable", to a count

        // "Added 3 items. Skipped 2: 1 .txt, 1 unreadable."; none when items were added and
        // nothing was skipped, as the caller words that confirmation itself.
        static std::optional<QString> describe(int added, const QMap<QString, int>& skipped);
    };
    // A zone picked for a file on the camera-card board.
    struct IngestPick {
        QString zone;
        std::optional<QString> sub;
    };

    // One new listing from the picked folders, named after the first that holds media.
    ImportReport importFolders(const QStringList& folders);
    // Adds media to a listing after its own; the same file twice becomes two items.
    ImportReport appendFolder(const QString& folder, const QUuid& projectID);
    ImportReport appendFiles(const QStringList& files, const QUuid& projectID);
    // Dropped files become a new listing whose media live in its library folder. The files are
    // copied on a worker; done gets the report on this thread once the listing exists.
    void importLooseFiles(const QStringList& files, std::function<void(ImportReport)> done);
    // A new listing, first in the list, from media paths in order; starts no library copy.
    ImportReport makeProject(const QStringList& media, const FileRef& folderRef, const QString& name,
                             const QMap<QString, int>& skipped, const std::optional<QUuid>& id = std::nullopt);
    // Manual tags from the card board, numbered per sub-code (else per zone) in master order.
    void applyIngestTags(const QUuid& projectID, const QHash<QString, IngestPick>& zonesByPath);
    // A listing of mostly clips that are mostly portrait delivers 9:16 only. The measurement
    // runs on a worker; the handle is invalid when none was needed.
    TaskHandle applyOrientationDefault(const QUuid& projectID);

    // Copies the listing's media into "ImportedMedia/<listing>/<item>/<file>" in the background,
    // one run per listing at a time; requests during a run make exactly one more run follow it.
    void copyIntoLibrary(const QUuid& projectID);
    // Still and video-frame heroes that name a path of the map name its new path instead;
    // external pictures, the headline, the switch and the pattern never change.
    static std::optional<ThumbnailConfig> retargetHeroes(const std::optional<ThumbnailConfig>& config,
                                                         const QHash<QString, QString>& pathMap);
    // Whether a card is safe to format: the file names of the sources whose copies do not match
    // them in size and content; empty when every copy verified.
    static QStringList verifyCopies(const QList<LibraryCopy::Pair>& pairs);

private:
    ImportReport appendMedia(const QStringList& media, const QMap<QString, int>& skipped, const QList<FileRef>& refs,
                             const QUuid& projectID);
    // The end of every copy run, on the main thread, cancelled or not.
    void applyLibraryMedia(const QUuid& projectID, const QHash<QUuid, QString>& mapping, const QString& dir);

public:

    // --- Tag detection (ProjectStoreTags.cpp) ---

    // Reads the tags already written into a listing's media (embedded XMP, sidecar, file name) in
    // the background and applies those that change an item's tag; with thenVision, the on-device
    // vision pass follows. Returns at once.
    void detectTags(const QUuid& projectID, bool thenVision);
    // Tags the listing's untagged and machine-tagged items from the language model's room
    // verdicts, numbering them per sub-code (else per zone) in master order, and stamps the
    // listing's vision pass. An empty map changes nothing.
    void applyClaudeTags(const QUuid& projectID, const QHash<QUuid, ClaudeTagger::Verdict>& verdicts);
    // The classifier of later vision passes; the standard one until set.
    void setSceneClassifier(std::shared_ptr<const SceneClassifier> classifier);

private:
    void runVisionPass(const QUuid& projectID);

    std::shared_ptr<const SceneClassifier> m_sceneClassifier;

public:

    // --- Listing operations and merge (ProjectStoreListings.cpp) ---

    // Puts an undo snapshot back in its listing's place; a listing deleted since stays deleted.
    void restore(const Project& snapshot);
    // Positions count in the order before the move; the moved listings keep their order.
    // Positions outside the list are ignored.
    void moveProjects(const QSet<qsizetype>& offsets, qsizetype destination);
    // Also forgets the listing's library copy and clip queue, and removes the library folders
    // it leaves unused. The user's own folders are never touched.
    void deleteProject(const QUuid& id);
    void renameProject(const QUuid& id, const QString& name);
    // The copy sits right below its source and owns copies of the source's library media.
    std::optional<Project> duplicateProject(const QUuid& id);
    // The listing agent's own blueprint, else the default one.
    std::optional<BuildBlueprint> blueprint(const Project& project) const;
    // Marks only the blueprint with this id as the default; none or an unknown id clears them all.
    void setDefaultBlueprint(const std::optional<QUuid>& id);
    // Moves the source's media, with their edits, to the end of the target and removes the
    // source; its library folder goes once the target's copy no longer needs it.
    void mergeProject(const QUuid& sourceID, const QUuid& targetID);

    // --- Profile management, brand resolution and rosters (ProjectStoreProfiles.cpp) ---

    // The first record with the id; an absent id gives none.
    std::optional<BrokerageProfile> brokerage(const std::optional<QUuid>& id) const;
    std::optional<AgentProfile> agent(const std::optional<QUuid>& id) const;
    std::optional<NationalBrand> nationalBrand(const std::optional<QUuid>& id) const;

    // A listing's brand through its agents' team: the team's look leads, the brokerage of
    // record fills in.
    std::optional<BrokerageProfile> resolvedBrokerage(const Project& project) const;
    BrandingTheme brandTheme(const Project& project) const;
    std::optional<FileRef> brandLogoRef(const Project& project) const;
    QString brandDisplayName(const Project& project) const;
    // Through the listing's own brokerage link only, and that brokerage's national brand.
    std::optional<FileRef> resolvedLogo(const Project& project, LogoSlot slot) const;
    QString nationalDisclaimer(const Project& project) const;
    QString brandVoice(const Project& project) const;  // lines for script prompts
    // After the listing's agent was picked: the agent's brokerage, default preset and the
    // brokerage's disclaimer rule. An unknown id changes nothing.
    void applyBrandingDefaults(const QUuid& projectID);
    static void applyBrandingDefaults(Project& project, const std::optional<BrokerageProfile>& brokerage,
                                      const std::optional<AgentProfile>& agent, const QList<Preset>& presets);

    // Additions are appended and returned; unknown ids change nothing.
    AgentProfile addBlankAgent();
    BrokerageProfile addBlankBrokerage();
    TeamProfile addBlankTeam();
    NationalBrand addBlankNationalBrand();
    ComplianceBody addBlankComplianceBody();
    std::optional<AgentProfile> duplicateAgent(const QUuid& id);  // files stay shared
    std::optional<BrokerageProfile> duplicateBrokerage(const QUuid& id);
    // Deletes clear the links named in each; pins are left as they are.
    void deleteAgent(const QUuid& id);
    void deleteTeam(const QUuid& id);
    void deleteBrokerage(const QUuid& id);
    void deleteNationalBrand(const QUuid& id);
    void deleteComplianceBody(const QUuid& id);
    // The brokerage stays; its agents move to the new team.
    std::optional<TeamProfile> convertBrokerageToTeam(const QUuid& id);
    // Whole names, case-insensitively, untrimmed.
    bool hasNationalBrand(const QString& brandName) const;
    bool hasComplianceBody(const QString& orgName) const;
    NationalBrand addNationalBrand(const NationalBrand& catalogEntry);
    ComplianceBody addComplianceBody(const ComplianceBody& catalogEntry);
    void togglePinned(const QUuid& id);

    // Rosters (ProjectStoreRosters.cpp). A whole import is applied in one call; matching rows
    // are merged into the existing profile, the rest appended.
    struct AgentRosterResult {
        int added = 0;
        int updated = 0;
        int brokeragesCreated = 0;
        bool operator==(const AgentRosterResult&) const = default;
    };
    struct BrokerageRosterResult {
        int added = 0;
        int updated = 0;
        bool operator==(const BrokerageRosterResult&) const = default;
    };
    // Agents match on their e-mail, and link to the brokerage their row names, which is made
    // when no brokerage carries that name yet.
    AgentRosterResult applyImportedAgents(const RosterCSV::AgentImport& import);
    // Brokerages match on their public or their library name.
    BrokerageRosterResult applyImportedBrokerages(const RosterCSV::BrokerageImport& import);

private:
    // The first brokerage whose public name is this name, trimmed and in any case; else a new
    // brokerage made from the arguments. An empty name never matches.
    QUuid ensureBrokerage(const QString& name, const std::optional<FileRef>& logo, const BrandingTheme& theme,
                          const QString& disclaimer);

signals:
    void projectsChanged();
    void brokerageProfilesChanged();
    void agentProfilesChanged();
    void buildBlueprintsChanged();
    void teamProfilesChanged();
    void nationalBrandsChanged();
    void complianceBodiesChanged();
    void presetsChanged();
    void userProfileChanged();
    void pinnedProfileIDsChanged();
    void defaultPresetIDChanged();
    void copyingProjectIDsChanged();
    void dataRecoveryNoticeChanged();

private:
    ProjectStore(Setup setup, bool selfTest, QObject* parent);

    // Stores a persisted collection: announces it when it differs, and saves later either way.
    template <class T>
    void assignPersisted(T& field, T value, void (ProjectStore::*changed)());

    void scheduleSave();
    void cancelPendingSave();

    void load();
    bool loadProjects();  // whether every listing read
    void recoverCorruptProjects(const QByteArray& corruptData);
    // Copies the damaged listings aside; the kept file's name, or none when that failed.
    std::optional<QString> keepDamagedProjects(const QByteArray& bytes);
    template <class T>
    std::optional<QList<T>> loadProfiles(StoreFileKind kind, bool& allTrusted);
    void settleFile(StoreFileKind kind, StoreLoadOutcome outcome, QList<KeptElement> kept);
    void addNotice(const QString& text);

    QByteArray encoded(StoreFileKind kind) const;
    FileState& state(StoreFileKind kind) { return m_files[size_t(kind)]; }

    // Launch steps after loading; each belongs to its own group above and does nothing yet.
    void healContainerPaths();
    void migrateHorizontalBeatSync();
    void migratePairAdjacency();
    void migrateCutListsAll();
    void migrateBrandingSplit();
    void cleanUpBrandAssets();
    void resumeIncompleteCopies();
    void warmStartEngineMemory();

    QString m_folder;
    Defaults& m_defaults;
    std::shared_ptr<Clock> m_clock;

    QList<Project> m_projects;
    QSet<QUuid> m_copyingProjectIDs;
    QHash<QUuid, TaskHandle> m_copyTasks;
    QSet<QUuid> m_pendingRecopy;
    QList<BrokerageProfile> m_brokerageProfiles;
    QList<AgentProfile> m_agentProfiles;
    QList<BuildBlueprint> m_buildBlueprints;
    QList<TeamProfile> m_teamProfiles;
    QList<NationalBrand> m_nationalBrands;
    QList<ComplianceBody> m_complianceBodies;
    QList<Preset> m_presets;
    QSet<QUuid> m_pinnedProfileIDs;
    std::optional<QUuid> m_defaultPresetID;
    UserProfile m_userProfile;
    QList<BrandingProfile> m_legacyBrandingProfiles;
    TaskHandle m_saveTask;
    quint64 m_saveGeneration = 0;  // which scheduled save may still run
    bool m_isLoading = false;
    bool m_brandCleanupSafe = true;
    bool m_brandingSplitUnsaved = false;  // profiles the branding split made are not on disk yet
    std::array<FileState, std::size(EnumTraits<StoreFileKind>::entries)> m_files;
    std::optional<QString> m_dataRecoveryNotice;
    QSet<QUuid> m_visionPassesInFlight;
    QHash<QUuid, QSet<QString>> m_reclaimAfterCopy;
};
