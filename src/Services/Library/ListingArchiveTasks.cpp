/*
 * Runs archive exports and imports as tasks on the shared runner and brings their reports to the
 * main thread. An export is one worker call whose outcome the runner hands to the receiver. An
 * import has two steps: the worker stages the files, then a closure posted to the main thread
 * either commits them to the store or clears them away. Guarded pointers to the receiver and the
 * store are tested inside the posted closures, just before use.
 */
#include "Services/Library/ListingArchiveTasks.h"

#include "Store/ProjectStore.h"

#include <QDir>
#include <QPointer>

namespace ListingArchiveTasks {

namespace {

// A report from the worker, handed to the main thread while the receiver lives.
template <class... Args>
std::function<void(Args...)> onMain(QObject* receiver, std::function<void(Args...)> report)
{
    // An empty callback stays empty; wrapped, it would look callable and throw when run.
    if (!report)
        return {};
    QPointer<QObject> guard(receiver);
    return [guard, report = std::move(report)](Args... args) {
        // The arguments are captured by value, so a list passed by reference outlives the worker's
        // own copy.
        Tasks::postTo(nullptr, [guard, report, args...] {
            if (guard)
                report(args...);
        });
    };
}

}  // namespace

TaskHandle startExport(ListingArchiveExporter::Snapshot snapshot, const QString& destination, bool includeOutputs,
                       QObject* receiver, ExportCallbacks callbacks)
{
    auto progress = onMain<double>(receiver, std::move(callbacks.progress));
    auto missing = onMain<const QStringList&>(receiver, std::move(callbacks.missing));
    return Tasks::shared().run(
        [snapshot = std::move(snapshot), destination, includeOutputs, progress, missing](std::stop_token stop) {
            ListingArchiveExporter::Options options;
            options.includeOutputs = includeOutputs;
            options.progress = progress;
            options.reportMissing = missing;
            options.stop = stop;
            return ListingArchiveExporter::run(snapshot, destination, options);
        },
        receiver, std::move(callbacks.done));
}

TaskHandle startImport(const QString& bundle, ProjectStore& store, QObject* receiver, ImportCallbacks callbacks)
{
    auto progress = onMain<double>(receiver, std::move(callbacks.progress));
    QPointer<QObject> guard(receiver);
    QPointer<ProjectStore> target(&store);
    return Tasks::shared().run([bundle, progress, guard, target, done = std::move(callbacks.done)](std::stop_token stop) {
        ListingArchiveImporter::Options options;
        options.progress = progress;
        options.stop = stop;
        // Held by pointer so that the posted closure, whose captures are const, can still move the
        // listing out.
        auto staged = std::make_shared<std::expected<ListingArchiveImporter::Staged, ListingArchiveError>>(
            ListingArchiveImporter::stage(bundle, options));
        Tasks::postTo(nullptr, [bundle, guard, target, done, staged, stop] {
            // Staged files that no listing will own are not left behind: not when the import
            // was stopped after its copies, nor when nobody is left to take the listing.
            const bool wanted = guard && target && !stop.stop_requested();
            // A failed stage has already removed its media folder, so only the error is passed on.
            if (!*staged) {
                if (guard)
                    done(std::unexpected(staged->error()));
                return;
            }
            if (!wanted) {
                QDir((*staged)->mediaFolder).removeRecursively();
                if (guard)
                    done(std::unexpected(ListingArchiveError{FileError::fromErrno(QStringLiteral("import"), bundle, ECANCELED)}));
                return;
            }
            // The last point where a stop counts is the test above, as commit takes no stop token.
            done(ListingArchiveImporter::commit(std::move(**staged), *target));
        });
    });
}

}  // namespace ListingArchiveTasks
