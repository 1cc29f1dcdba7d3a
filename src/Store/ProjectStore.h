#pragma once

#include "Models/Branding/AgentProfile.h"
#include "Models/Branding/BrandingProfile.h"
#include "Models/Branding/BrokerageProfile.h"
#include "Models/Presets/BuildBlueprint.h"
#include "Models/Branding/ComplianceBody.h"
#include "Models/Branding/NationalBrand.h"
#include "Models/Presets/Preset.h"
#include "Models/Listing/Project.h"
#include "Support/StoreFile.h"
#include "Store/StoreFileKind.h"
#include "Models/Branding/TeamProfile.h"
#include "Models/Branding/UserProfile.h"
#include "Platform/Clock.h"
#include "Platform/Defaults.h"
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
// observed field announces its changes through its own signal. It holds state, not operations:
// what the user does to listings and profiles is a service that takes the store
// (Services/Listings, Services/Profiles).
class ProjectStore : public QObject {
    Q_OBJECT

public:
    // When the stored paths are looked for on disk, to heal those whose files moved with the
    // application folder: while the store is built (the command line, with no window to show
    // first), or only when checkPathsInBackground() asks (the window, once it shows: a check per
    // path must not hold up the first sight of the listings).
    enum class PathChecks { whileBuilding, onRequest };

    // What the store is built on; the launch store takes the standard ones.
    struct Setup {
        QString folder;                 // the store folder; the application folder when empty
        Defaults* defaults = nullptr;   // pins and default preset; the standard settings when null
        std::shared_ptr<Clock> clock;   // the system clock when null
        PathChecks pathChecks = PathChecks::whileBuilding;
        // Reads the files and migrates in memory, but never writes a file back: for the
        // diagnostics that look at the user's own store beside the application.
        bool readOnly = false;
        // Runs the launch migrations in memory without writing them back, then saves as usual once
        // built: for the diagnostic that changes a listing of the user's own store and saves it.
        bool migrationsUnsaved = false;
    };

    // Where each store file stands in this run.
    struct FileState {
        bool trustworthy = true;  // saved with its backup rotated first
        bool writable = true;     // may be written at all in this run
        QList<KeptElement> kept;  // elements that did not read, written back as they were
    };

    static constexpr Clock::Duration saveDelay{500};
    // How long after a failed save the store tries again by itself.
    static constexpr Clock::Duration retryDelay{5000};

    // A save that could not be written: the store folder and the system's reason.
    struct SaveFailure {
        QString folder;
        QString reason;
        QString path;  // the file that refused
        bool operator==(const SaveFailure&) const = default;
    };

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

    // Writes every file the load allowed, now; a pending save is dropped. Answers whether
    // everything was written. A failure keeps the edits in memory, is told by saveFailure() and
    // is tried again by itself after retryDelay, at the next change and at every later save.
    bool saveNow();

    // The latest save's failure, until a save succeeds.
    const std::optional<SaveFailure>& saveFailure() const { return m_saveFailure; }
    // Whether some change is not on disk yet: waiting for its save, or its save failed.
    bool hasUnsavedEdits() const { return m_unsaved; }

    QString folder() const { return m_folder; }
    QString filePath(StoreFileKind kind) const;
    const FileState& fileState(StoreFileKind kind) const { return m_files[size_t(kind)]; }
    // Whether the brand-asset cleanup may run: every file loaded without losing a record. Never
    // for a store that did not load its files (the self-test store): it knows of no reference,
    // so to it every asset would look abandoned.
    bool brandCleanupSafe() const { return m_brandCleanupSafe; }
    // What the store was built on, for the services that work on it.
    Defaults& defaults() const { return m_defaults; }
    const std::shared_ptr<Clock>& clock() const { return m_clock; }

    static void rotateBackup(const QString& live, const QString& backup) { StoreFile::rotateBackup(live, backup); }
    static bool isFileMissing(const StoreFileError& error) { return StoreFile::isFileMissing(error); }

    // --- Container path healing (ProjectStoreHealing.cpp) ---

    // Looks at the stored paths on a worker and heals, back on this thread, every one whose file
    // moved with the application folder, then saves at once. Until then a moved file reads as
    // missing, as a file that is really gone goes on doing. Nothing for the self-test store.
    void checkPathsInBackground();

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

    // --- Lookups: the first record with the id; an absent id gives none ---

    std::optional<BrokerageProfile> brokerage(const std::optional<QUuid>& id) const;
    std::optional<AgentProfile> agent(const std::optional<QUuid>& id) const;
    std::optional<NationalBrand> nationalBrand(const std::optional<QUuid>& id) const;
    // The listing agent's own blueprint, else the default one.
    std::optional<BuildBlueprint> blueprint(const Project& project) const;

    // Puts an undo snapshot back in its listing's place; a listing deleted since stays deleted.
    void restore(const Project& snapshot);

    // Tells the user that an edit to a file left untouched this run will not be saved, again
    // if they dismissed the load's notice; nothing for a writable file. The operations on
    // listings and profiles (Services/Listings, Services/Profiles) call it after each write.
    void noteUnsavedEdit(StoreFileKind kind);

signals:
    // The whole list, after any change to it; a view of one listing or one row listens to the
    // four below instead.
    void projectsChanged();
    // What changed, listing by listing, emitted with the new list already in place and before
    // projectsChanged(): applied in order to the old list, the steps give the new one (see
    // ListingChanges for their order and how rows count).
    void listingInserted(const QUuid& id, qsizetype row);
    void listingRemoved(const QUuid& id, qsizetype row);
    void listingMoved(const QUuid& id, qsizetype from, qsizetype to);
    void listingChanged(const QUuid& id);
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
    // saveFailure() or hasUnsavedEdits() changed.
    void saveStateChanged();
    // A listing left the list, whichever way: deleted, merged into another, or dropped from a
    // list assigned whole. Emitted once per listing, after the new list is in place.
    void projectRemoved(const QUuid& id);
    // A record that may name brand assets was deleted, so some assets may now be unreferenced.
    void brandReferencesDropped();

private:
    ProjectStore(Setup setup, bool selfTest, QObject* parent);

    // Stores a persisted collection: announces it when it differs, and saves later either way.
    template <class T>
    void assignPersisted(T& field, T value, void (ProjectStore::*changed)());

    void scheduleSave();
    void scheduleSaveIn(Clock::Duration delay);
    void cancelPendingSave();
    void settleSave(std::optional<SaveFailure> failure);

    void load();
    bool loadProjects();  // whether every listing read
    // The listings file did not decode: its backup, when that did, goes back in its place.
    void recoverCorruptProjects(BackedLoad<DecodedArray<Project>>& loaded);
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
    // Rewrites every stored path the mapping answers for; logs and saves when any changed.
    void applyHealing(const std::function<std::optional<QString>(const QString&)>& mapping);
    void migrateHorizontalBeatSync();
    void migratePairAdjacency();
    void migrateCutListsAll();
    void migrateBrandingSplit();
    void warmStartEngineMemory();

    QString m_folder;
    Defaults& m_defaults;
    std::shared_ptr<Clock> m_clock;

    QList<Project> m_projects;
    QSet<QUuid> m_copyingProjectIDs;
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
    TaskHandle m_healTask;
    PathChecks m_pathChecks = PathChecks::whileBuilding;
    bool m_readOnly = false;
    bool m_migrationsUnsaved = false;  // read-only until built, then saving
    quint64 m_saveGeneration = 0;  // which scheduled save may still run
    bool m_isLoading = false;
    bool m_brandCleanupSafe = false;  // learnt while loading; a store that never loaded knows no reference
    bool m_brandingSplitUnsaved = false;  // profiles the branding split made are not on disk yet
    std::array<FileState, std::size(EnumTraits<StoreFileKind>::entries)> m_files;
    std::optional<QString> m_dataRecoveryNotice;
    std::optional<SaveFailure> m_saveFailure;
    bool m_unsaved = false;
};
