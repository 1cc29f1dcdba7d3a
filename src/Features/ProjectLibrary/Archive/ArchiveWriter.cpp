/*
 * Prepares an archive export on the calling thread, then finishes it in a background task. The
 * snapshot, one render job per format of the listing and a video generator are built first and
 * moved or copied into the task, which needs nothing from the store afterwards. There the jobs
 * become clip units, their cache keys complete the snapshot, and the exporter writes the bundle to
 * the destination.
 */
#include "Features/ProjectLibrary/Archive/ArchiveWriter.h"

#include "Platform/Defaults.h"
#include "Services/Composition/ClipPlanning/ClipUnits.h"
#include "Services/Composition/RenderJobFactory.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"

#include <QSet>

#include <memory>

namespace ArchiveWriter {

TaskHandle start(const Project& listing, const ProjectStore& store, const QString& destination, bool includeOutputs,
                 QObject* receiver, std::function<void(Outcome)> done)
{
    ListingArchiveExporter::Snapshot snapshot = ListingArchiveExporter::snapshot(listing, store, {});
    // The films' plans, as a render of each format would make them; only the back end's
    // identity enters the clips' keys, so no key is needed and nothing is sent.
    QList<std::pair<RenderFormat, RenderJob>> jobs;
    for (const RenderFormat format : listing.renderFormats) {
        RenderJobFactory::Request request;
        request.variant = RenderVariant::branded;
        request.format = format;
        request.includeMusic = true;
        jobs.append({format, RenderJobFactory::make(listing, store, request)});
    }
    const Defaults& defaults = store.defaults();
    // Shared ownership keeps the generator alive after start() returns, for as long as the task
    // holds it.
    auto generator = std::make_shared<const KlingVideoGenerator>(
        QString(), KlingQualities::current(defaults), QStringLiteral("kling"),
        KlingVideoGenerator::configuredHosts(defaults));
    const QString cache = AppPaths::renderCache();

    return Tasks::shared().run(
        [snapshot = std::move(snapshot), jobs = std::move(jobs), generator, cache, destination,
         includeOutputs](std::stop_token stop) mutable -> Outcome {
            // A set, because formats can share a clip: two units with the same key give one entry.
            QSet<QString> keys;
            for (const auto& [format, job] : jobs)
                for (const ClipUnit& unit : ClipUnits::units(job, format, *generator, cache))
                    keys.insert(unit.cacheKey);
            snapshot.clipKeys = QStringList(keys.cbegin(), keys.cend());
            // QSet iterates in no fixed order, so sorting gives the same clips the same list on
            // each run.
            snapshot.clipKeys.sort();
            ListingArchiveExporter::Options options;
            options.includeOutputs = includeOutputs;
            options.stop = stop;
            return ListingArchiveExporter::run(snapshot, destination, options);
        },
        receiver, std::move(done));
}

}  // namespace ArchiveWriter
