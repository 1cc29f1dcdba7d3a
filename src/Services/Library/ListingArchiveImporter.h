#pragma once

#include "Models/Branding/AgentProfile.h"
#include "Models/Branding/BrokerageProfile.h"
#include "Models/Branding/NationalBrand.h"
#include "Models/Branding/TeamProfile.h"
#include "Models/Listing/Project.h"
#include "Services/Library/ListingArchiveError.h"

#include <QString>

#include <expected>
#include <functional>
#include <optional>
#include <stop_token>

class ProjectStore;

// Turns a listing archive bundle back into a new listing of the store: a new id, its media and
// audio copied into its own imported-media folder, its AI clips into the render cache, its
// films into its output folder, and its profiles matched by name or added.
//
// The bundle is someone else's folder. Only regular files inside it are read (a link is refused,
// not followed), every copy lands inside the folder meant for it, and a path the bundle names
// outside itself is dropped from the listing and its profiles: never read, never carried on.
//
// The work comes in two halves so that no large copy blocks the interface: stage() copies the
// files on any thread, commit() settles the profiles and inserts the listing on the store's.
class ListingArchiveImporter {
public:
    // The most media items and voice-over sections one archive's listing may name; a listing
    // naming more is refused whole, with nothing copied.
    static constexpr qsizetype fileLimit = 5000;

    struct Options {
        // Told the share of files copied so far, from 0 to 1.
        std::function<void(double)> progress;
        std::stop_token stop;
    };

    struct Result {
        Project project;        // as inserted into the store
        int restoredClips = 0;  // the bundle's clips now in the render cache, already there or copied
    };

    // The files copied and the records read, waiting for the store.
    struct Staged {
        QString bundle;
        QString mediaFolder;
        Project listing;
        int restoredClips = 0;
        std::optional<NationalBrand> national;
        std::optional<BrokerageProfile> brokerage;
        std::optional<TeamProfile> team;
        std::optional<AgentProfile> agent;
        std::optional<AgentProfile> coAgent;
    };

    // Any thread. A failure, or a stop, removes the media folder again; clips and films copied
    // before it stay, as they would after a whole import.
    static std::expected<Staged, ListingArchiveError> stage(const QString& bundle, const Options& options);
    static std::expected<Staged, ListingArchiveError> stage(const QString& bundle) { return stage(bundle, Options()); }
    // The store's thread. A failure removes the media folder and leaves the listing out; profiles
    // added before it stay.
    static std::expected<Result, ListingArchiveError> commit(Staged staged, ProjectStore& store);

    // Both halves on the calling thread.
    static std::expected<Result, ListingArchiveError> importBundle(const QString& bundle, ProjectStore& store,
                                                                   const Options& options);
    static std::expected<Result, ListingArchiveError> importBundle(const QString& bundle, ProjectStore& store)
    {
        return importBundle(bundle, store, Options());
    }
};
