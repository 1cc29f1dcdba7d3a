/*
 * Picks in-points for untrimmed clips one after another, without blocking the editor. run()
 * gathers the clips into a shared CutRun and marks the editor busy; cutNext() sends one clip to a
 * worker, writes the answer and calls itself for the next. The chain ends in finishCut() when the
 * clips run out or the editor shows another listing.
 */
#include "Features/ProjectEditor/AICut.h"

#include "Features/Shared/ListingEditor.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Tasks.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"

#include <QPointer>

#include <memory>

namespace AICut {

namespace {

// Kept alive by the callbacks that share it. next moves past each clip, cut counts only those
// written: three clips with one unreadable end at next 3 and cut 2.
struct CutRun {
    QUuid listingID;
    RenderFormat format = RenderFormat::horizontal16x9;
    QList<ProjectPhoto> clips;
    int next = 0;
    int cut = 0;
    Analyser analyser;
};

// Also reached when the listing changed midway; the note then counts what was written until that
// point.
void finishCut(ListingEditor& editor, const CutRun& run)
{
    editor.editState([&](EditorState& state) {
        state.aiCutRunning = false;
        state.aiCutStatus = statusNote(run.cut);
    });
}

void cutNext(QPointer<ListingEditor> editor, std::shared_ptr<CutRun> run)
{
    if (!editor)
        return;
    const Project* listing = editor->listing();
    if (!listing || listing->id != run->listingID || run->next >= run->clips.size()) {
        finishCut(*editor, *run);
        return;
    }
    const ProjectPhoto clip = run->clips[run->next];
    // A length set on the clip itself wins over the clip duration of the format's style.
    const double length = clip.clipSeconds ? *clip.clipSeconds : listing->style(run->format).clipDuration;
    Tasks::shared().run(
        [analyser = run->analyser, path = clip.path, length](std::stop_token stop) {
            return analyser(path, length, stop);
        },
        editor.data(),
        [editor, run, id = clip.id](std::optional<double> start) {
            if (!editor)
                return;
            const Project* now = editor->listing();
            const auto item = now ? std::ranges::find(now->photos, id, &ProjectPhoto::id) : QList<ProjectPhoto>::const_iterator();
            // A hand trim made while the clip was analysed wins; an unreadable clip is left alone.
            if (start && now && now->id == run->listingID && item != now->photos.cend() && untrimmed(*item)) {
                // Finds the photo by id again, since the list may have changed order while the
                // worker ran.
                editor->write([&](Project& project) {
                    for (ProjectPhoto& each : project.photos)
                        if (each.id == id)
                            each.clip.trimStart = *start;
                });
                ++run->cut;
            }
            // Advances for skipped clips too; otherwise the same clip would be analysed again
            // without end.
            ++run->next;
            cutNext(editor, run);
        });
}

}  // namespace

Analyser onDevice()
{
    return [](const QString& path, double length, std::stop_token stop) -> std::optional<double> {
        const auto info = Media::probe(path, stop);
        // Written as a negated comparison so that a NaN duration is refused along with zero and
        // negative ones.
        if (!info || !(info->durationSeconds > 0))
            return std::nullopt;
        return ClipAnalyzer::bestInPoint(path, length, sampleFPS, stop);
    };
}

bool untrimmed(const ProjectPhoto& item)
{
    // A start of 0.005 still counts as untrimmed, 0.01 does not; a set length counts as a trim
    // whatever the start.
    return item.clip.trimStart < trimmedFrom && !item.clip.trimLength;
}

QList<ProjectPhoto> candidates(const Project& listing, RenderFormat format)
{
    QList<ProjectPhoto> found;
    for (const ProjectPhoto& item : listing.media(format))
        if (item.kind == MediaKind::video && untrimmed(item))
            found.append(item);
    return found;
}

QString statusNote(int cut)
{
    return QStringLiteral("AI cut %1 clip%2 \u2014 review any of them in Trim Clips.").arg(cut).arg(cut == 1 ? "" : "s");
}

void run(ListingEditor& editor, Analyser analyser)
{
    const Project* listing = editor.listing();
    if (!listing || editor.state().aiCutRunning)
        return;
    auto cutRun = std::make_shared<CutRun>();
    cutRun->listingID = listing->id;
    cutRun->format = editor.state().editingFormat;
    cutRun->clips = candidates(*listing, cutRun->format);
    cutRun->analyser = std::move(analyser);
    // Leaves before the running flag is set, so with nothing to cut the earlier note stays.
    if (cutRun->clips.isEmpty())
        return;
    editor.editState([](EditorState& state) {
        state.aiCutRunning = true;
        state.aiCutStatus.reset();
    });
    cutNext(QPointer<ListingEditor>(&editor), cutRun);
}

}  // namespace AICut
