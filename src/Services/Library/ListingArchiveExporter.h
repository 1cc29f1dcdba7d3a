#pragma once

#include "Models/Branding/AgentProfile.h"
#include "Models/Branding/BrokerageProfile.h"
#include "Models/Branding/NationalBrand.h"
#include "Models/Branding/TeamProfile.h"
#include "Models/Listing/Project.h"
#include "Platform/Files/FileError.h"
#include "Platform/FileRef.h"

#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <optional>
#include <stop_token>

class ProjectStore;

// Writes one listing as a listing archive bundle. Everything is built in a hidden staging folder
// beside the destination, which takes the destination's place only once complete: a bundle under
// its final name is always whole, and a failed or stopped export leaves the destination as it was.
// The copying never touches the store, so it runs on a worker from a snapshot taken beforehand.
class ListingArchiveExporter {
public:
    // What the export reads of the store and the settings, taken on the main thread.
    struct Snapshot {
        Project listing;
        std::optional<NationalBrand> national;
        std::optional<BrokerageProfile> brokerage;
        std::optional<TeamProfile> team;
        std::optional<AgentProfile> agent;
        std::optional<AgentProfile> coAgent;
        QStringList clipKeys;  // the AI-clip cache keys the listing's films use
        QString renderCache;
        QString outputFolder;  // the listing's own, for its finished films
        std::optional<FileRef> customOutputFolder;
    };

    struct Options {
        bool includeOutputs = false;
        // Told once, before the export ends, the names of the media files that were gone.
        std::function<void(const QStringList&)> reportMissing;
        // Told the share of files copied so far, from 0 to 1.
        std::function<void(double)> progress;
        std::stop_token stop;
    };

    struct Result {
        int clipCount = 0;          // AI clips in the bundle, as its manifest says
        QStringList missingSources; // file names of media left out
        QStringList missingClips;   // cache keys the films use whose clip could not go in
        bool operator==(const Result&) const = default;
    };

    static Snapshot snapshot(const Project& listing, const ProjectStore& store, const QStringList& clipKeys);

    // A stop ends the export with a cancelled error and nothing left behind.
    static std::expected<Result, FileError> run(const Snapshot& snapshot, const QString& destination,
                                                const Options& options);
    static std::expected<Result, FileError> run(const Snapshot& snapshot, const QString& destination)
    {
        return run(snapshot, destination, Options());
    }
};
