/*
 * Finds a good starting point for a video clip on a worker and stores it as the clip's trim start.
 * run() takes a copy of the clip, analyses its file, then looks the clip up again and writes only
 * if its path and trim are unchanged. Each delivered answer ends in finished(), whether or not it
 * was written.
 */
#include "Features/MediaGrid/Editing/AutoPickBest.h"

#include "Features/MediaGrid/Editing/GridListing.h"
#include "Features/Shared/LocalMediaPath.h"
#include "Models/Listing/Project.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"

#include <algorithm>

namespace {

// A default Answer means the file couldn't be read, which keeps it apart from a real start of 0.
struct Answer {
    bool readable = false;
    double start = 0;
};

}  // namespace

AutoPickBest::AutoPickBest(GridListing& listing, Toast toast, Tasks& tasks, QObject* parent)
    : QObject(parent), m_listing(listing), m_toast(std::move(toast)), m_tasks(tasks)
{
}

AutoPickBest::~AutoPickBest()
{
    for (TaskHandle& handle : m_handles)
        handle.cancel();
}

double AutoPickBest::windowLength(const Project& project, const ProjectPhoto& clip, RenderFormat editingFormat)
{
    // The clip's own trim length wins; without one, the style of the format being edited gives the
    // length.
    return clip.clip.trimLength ? *clip.clip.trimLength : project.style(editingFormat).clipDuration;
}

void AutoPickBest::run(const QUuid& clipID, RenderFormat editingFormat)
{
    const Project* listing = m_listing.listing();
    if (!listing)
        return;
    const auto found = std::ranges::find(listing->photos, clipID, &ProjectPhoto::id);
    if (found == listing->photos.end() || found->kind != MediaKind::video)
        return;
    // A copy, because the listing may change or go away while the worker runs. It is also what the
    // answer is checked against.
    const ProjectPhoto before = *found;
    const double length = windowLength(*listing, before, editingFormat);
    const QString path = before.path;

    // Handles of finished tasks are dropped at each run, so the list doesn't grow with use.
    m_handles.removeIf([](const TaskHandle& handle) { return handle.isFinished(); });
    ++m_running;
    m_handles.append(m_tasks.run(
        [path, length](std::stop_token stop) {
            // Only an absolute path of a regular file reaches the decoder.
            if (!LocalMediaPath::readable(path) || ClipAnalyzer::duration(path) <= 0)
                return Answer{};
            return Answer{true, ClipAnalyzer::bestInPoint(path, length, 4, stop)};
        },
        this,
        [this, clipID, before](Answer answer) {
            --m_running;
            const ProjectPhoto* item = nullptr;
            if (const Project* now = m_listing.listing()) {
                const auto found = std::ranges::find(now->photos, clipID, &ProjectPhoto::id);
                item = found != now->photos.end() ? &*found : nullptr;
            }
            // A clip deleted in the meantime gets neither a write nor a message.
            if (item) {
                // Two runs on one clip show the effect: if the first moves the start from 0 to 3,
                // the second, begun at 0, finds a different trim and is turned down.
                const bool sameTrim = item->clip.trimStart == before.clip.trimStart
                                      && item->clip.trimLength == before.clip.trimLength && item->path == before.path;
                if (!answer.readable || !sameTrim) {
                    if (m_toast)
                        m_toast(answer.readable ? trimChangedText : unreadableText);
                } else {
                    m_listing.write([&](Project& project) {
                        // The clip is searched for again in the project handed to the write, the
                        // one that may be modified.
                        const auto clip = std::ranges::find(project.photos, clipID, &ProjectPhoto::id);
                        if (clip != project.photos.end())
                            clip->clip.trimStart = answer.start;
                    });
                }
            }
            emit finished(clipID);
        }));
}
