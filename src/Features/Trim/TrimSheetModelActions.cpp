// The action row of TrimSheetModel: best start, second take and frame grab.
#include "Features/Trim/TrimSheetModel.h"

#include "Support/AppPaths.h"

#include <QFile>

#include <cmath>

namespace {

constexpr int grabbedShownMs = 1800;
constexpr double pickSampleFPS = 4;

}  // namespace

void TrimSheetModel::autoPick()
{
    const std::optional<ProjectPhoto> photo = currentPhoto();
    TrimAnalyser* analyser = m_services.analyser;
    TrimScheduler* scheduler = m_services.scheduler;
    if (!photo || isPicking || !analyser || !scheduler)
        return;
    const QString path = TrimClipPath::decodable(photo->path) ? photo->path : QString();
    const double length = windowLength();
    const QUuid id = currentID;
    const int number = m_loadNumber;
    std::weak_ptr<bool> alive = m_alive;
    isPicking = true;
    changed();
    scheduler->background([=, this] {
        const double best = path.isEmpty() ? 0 : analyser->bestInPoint(path, length, pickSampleFPS);
        scheduler->toMain([=, this] {
            if (alive.expired())
                return;
            isPicking = false;
            // Only the visit that asked moves: another clip, or the same clip opened again, keeps its window.
            if (stillLoading(id, number) && std::isfinite(best)) {
                inPoint = std::max(0.0, std::min(maxInPoint(), best));
                seek(inPoint);
                clampSectionsToWindow();
                scheduleEditedRebuild(true);
            }
            changed();
        });
    });
}

void TrimSheetModel::duplicateAsSecondShot()
{
    commit();
    std::optional<QUuid> copy;
    const QUuid id = currentID;
    write([&](Project& project) { copy = project.duplicateMedia(id); });
    if (copy)
        setCurrentID(*copy);
}

void TrimSheetModel::grabFrame()
{
    const std::optional<ProjectPhoto> photo = currentPhoto();
    TrimGrabber* grabber = m_services.grabber;
    TrimScheduler* scheduler = m_services.scheduler;
    if (!photo || !grabber || !scheduler || !(duration > 0))
        return;
    const QString path = photo->path;
    const double t = std::isfinite(playheadTime) && playheadTime > 0 ? playheadTime : inPoint;
    const int turns = quarterTurns;
    const bool flipped = mirrored;
    const QUuid source = currentID;
    const Project* listed = listing();
    if (!listed)
        return;
    const QString folder = AppPaths::libraryMedia(listed->id);
    std::weak_ptr<bool> alive = m_alive;
    // Copies, not the sheet's: the written still is the user's frame and must reach the listing
    // even when the sheet has closed meanwhile. The listing's access outlives the sheet and reads
    // nothing once its store or listing is gone.
    const Listing access = m_services.listing;
    const auto pushUndo = m_services.pushUndo;
    scheduler->background([=, this] {
        const std::optional<QString> still = grabber->grab(path, t, turns, flipped, folder);
        scheduler->toMain([=, this] {
            if (!still)
                return;
            const Project* before = access.read ? access.read() : nullptr;
            if (!before || !access.write) {
                // Nowhere to add it: no file is left behind that no listing names.
                QFile::remove(*still);
                return;
            }
            const ProjectPhoto grabbed = ProjectPhoto::make(*still, MediaKind::still);
            const auto insert = [&](Project& project) { project.insertMedia(grabbed, source); };
            // The still is a step of its own, whether the sheet is still open or has closed: what
            // the sheet changed before it stays the sheet's step, and what it changes after does not
            // take the still back with it.
            const bool open = !alive.expired();
            if (open)
                registerSessionUndo(QStringLiteral("Trim Edits"));
            const Project snapshot = *before;
            access.write(insert);
            if (pushUndo)
                pushUndo(snapshot, QStringLiteral("Grab Frame"));
            if (!open)
                return;
            if (const Project* now = listing())
                sessionSnapshot = *now;
            justGrabbed = true;
            if (m_grabbedShown)
                m_grabbedShown->cancel();
            m_grabbedShown = scheduler->after(grabbedShownMs, [this, alive] {
                if (alive.expired())
                    return;
                justGrabbed = false;
                changed();
            });
            changed();
        });
    });
}
