#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Job/RenderPipelineError.h"
#include "Services/VideoGenerator/ClipCache.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <expected>
#include <functional>
#include <optional>

struct Project;
class ProjectStore;
class VideoGenerator;

// What the AI clips of a render will bill before any is asked for. A clip already in the render
// cache costs nothing, and a clip that several films of one render ask for (a 9:16 and a 4:5
// film, two presets of one format) is billed once, because all of them name it by the same key.
// Synchronous and reading whole still files: run it off the main thread.
struct RenderEstimate {
    int totalClips = 0;      // planned clips over every format, repeats included
    int cachedClips = 0;     // of those, already in the cache or billed by an earlier plan
    int billedSeconds = 0;   // request lengths of the distinct keys still to be made
    double estimatedCost = 0;  // US dollars

    bool operator==(const RenderEstimate&) const = default;

    // The single-still clip plans of one job per format (`jobFor`, called once per format in
    // order). Fails as the first still that cannot be read.
    static std::expected<RenderEstimate, RenderPipelineError> estimate(
        const QList<RenderFormat>& formats, const VideoGenerator& generator, double costPerSecond,
        const std::function<RenderJob(RenderFormat)>& jobFor);

    // The walkthrough scenes of several jobs, counted into one total: each still file is read
    // once, and each clip billed once, however many jobs need it. One tally per estimate; not to
    // be shared between estimates that run at once.
    class WalkthroughTally {
    public:
        // Looks into the render cache; one that cannot be opened holds nothing.
        explicit WalkthroughTally(const VideoGenerator& generator);
        WalkthroughTally(const VideoGenerator& generator, std::optional<ClipCache> cache);

        // The seconds this job adds. A lead still that cannot be read is billed at its scene's
        // length every time; a partner that cannot be read is left out of the key.
        double add(const RenderJob& job, RenderFormat format);
        double seconds() const { return m_seconds; }

    private:
        std::optional<QByteArray> bytesOf(const QString& path);
        bool cached(const QString& key) const;

        const VideoGenerator& m_generator;
        std::optional<ClipCache> m_cache;
        QHash<QString, QByteArray> m_bytes;
        QSet<QString> m_billedKeys;
        double m_seconds = 0;
    };

    // US dollars of the walkthrough scenes of one job per format, at the price of the quality
    // tier chosen now.
    static double walkthroughCost(const QList<RenderFormat>& formats, const VideoGenerator& generator,
                                  const std::function<RenderJob(RenderFormat)>& jobFor);

    // Every cache key the listing's films use, over all its render formats, branded, with the
    // keys of the quality tier chosen now. Reads and hashes the stills' files: off the main thread.
    static QSet<QString> cacheKeys(const Project& listing, const ProjectStore& store);
};
