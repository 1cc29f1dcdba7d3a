// The transport, keys, trim edits and timeline gestures of TrimSheetModel.
#include "Features/Trim/TrimSheetModel.h"
#include "Features/Trim/TrimTimeText.h"

#include "Models/Listing/SpeedMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int trimUndoLimit = 50;
constexpr int rebuildDebounceMs = 250;

double heldWithin(double value, double lo, double hi)
{
    return std::min(hi, std::max(value, lo));
}

}  // namespace

// --- Transport ---

void TrimSheetModel::seek(double t)
{
    // A NaN or infinite time is dropped here; stored in playheadTime it would spread into every
    // later step and trim computed from the playhead.
    if (!std::isfinite(t))
        return;
    // Two clocks meet here: playheadTime stays in source seconds, while the player is sent seconds
    // of whatever item it shows. In edited mode the target is therefore mapped through the spec;
    // without a spec the source time goes out as it is.
    double target = t;
    if (previewMode == PreviewMode::edited) {
        if (const std::optional<TrimPreview::Spec> spec = previewSpec())
            target = TrimPreview::editedTime(t, *spec);
    }
    playheadTime = std::min(std::max(duration, 0.0), std::max(t, 0.0));
    pendingSeek = target;
    pumpSeek();
}

// Sends the waiting target and holds later ones until the player reports back. Each new request
// overwrites pendingSeek, so if 1.2 and then 1.4 are asked for while 1.0 is still running, 1.2 is
// skipped and 1.4 goes next.
void TrimSheetModel::pumpSeek()
{
    if (seekInFlight || !pendingSeek || !hasPlayer || !m_services.player)
        return;
    const double target = *pendingSeek;
    pendingSeek.reset();
    // Set before the call, so that a completion which runs at once finds the flag up and clears
    // it; set afterwards, it would stay up and block later seeks.
    seekInFlight = true;
    // The completion can arrive after the model is gone. The weak token is tested before any
    // member is touched.
    std::weak_ptr<bool> alive = m_alive;
    m_services.player->seek(std::max(target, 0.0), [this, alive] {
        if (alive.expired())
            return;
        seekInFlight = false;
        pumpSeek();
    });
}

// Leaves shuttleRate and stopAtOut alone, so callers that end a shuttle or a cut reset those
// themselves.
void TrimSheetModel::stopPlayback()
{
    if (hasPlayer && m_services.player)
        m_services.player->pause();
    isPlaying = false;
}

void TrimSheetModel::step(int frames)
{
    stopPlayback();
    seek(playheadTime + frames * frameSeconds());
}

void TrimSheetModel::playTheCut()
{
    if (!hasPlayer || !m_services.player)
        return;
    shuttleRate = 0;
    // The playhead must be back at the cut's start before stopAtOut is armed, otherwise a tick
    // near the old position could end the cut immediately.
    restartCut();
    stopAtOut = true;
    m_services.player->play(1);
    isPlaying = true;
}

void TrimSheetModel::restartCut()
{
    // The edited item begins at its own 0: for a reversed edit the in point is its last frame.
    const std::optional<TrimPreview::Spec> spec = previewMode == PreviewMode::edited ? previewSpec() : std::nullopt;
    if (!spec) {
        seek(inPoint);
        return;
    }
    // Item time 0 is already known, so seek(), which takes source time and maps it, is bypassed:
    // the playhead gets the matching source time and the player gets 0.
    playheadTime = TrimPreview::sourceTime(0, *spec);
    pendingSeek = 0.0;
    pumpSeek();
}

// Ticks need not land exactly on the end, so the last 1/60 s counts as ended: a 4 s item is over
// from about 3.983. An edited item with no length yet never counts as ended.
bool TrimSheetModel::cutEnded(double itemTime) const
{
    // Reversed and extended edits wander through the window; only the item's own end is the end.
    if (previewMode == PreviewMode::edited && previewSpec() && m_services.player) {
        const double length = m_services.player->itemDuration();
        return length > 0 && itemTime >= length - 1.0 / 60;
    }
    return playheadTime >= windowEnd() - 1.0 / 60;
}

void TrimSheetModel::togglePlayback()
{
    if (!hasPlayer || !m_services.player)
        return;
    TrimPlayer& player = *m_services.player;
    if (isPlaying) {
        stopPlayback();
        return;
    }
    // The speed setting drives playback of the source only, held to 0.25 to 4; the edited item
    // plays at 1.
    const double rate = std::clamp(speed, 0.25, 4.0);
    if (previewMode == PreviewMode::edited) {
        const double length = player.itemDuration();
        if (length > 0 && player.currentTime() >= length - 0.05)
            player.seek(0, [] {});
        player.play(1);
    } else if (reversed) {
        // Reversed playback runs from the window's end down to the in point, so starting within
        // 0.05 s of the in point jumps to the end first. The forward branch mirrors this.
        if (playheadTime <= inPoint + 0.05)
            seek(windowEnd());
        player.play(-rate);
    } else {
        if (playheadTime >= windowEnd() - 0.05)
            seek(inPoint);
        player.play(rate);
    }
    isPlaying = true;
}

// Repeated presses in one direction double the rate, 1, 2, 4, 8, and stay at 8. A press the other
// way starts again at 1, so going back from 4 gives -1, not -8.
void TrimSheetModel::shuttle(double d)
{
    if (!hasPlayer || !m_services.player)
        return;
    // A shuttle may run past the out point, so the stop at the cut's end is disarmed.
    stopAtOut = false;
    const bool turns = (d <= 0 && shuttleRate > 0) || (d > 0 && shuttleRate < 0);
    const double m = shuttleRate == 0 || turns ? 1 : std::min(std::abs(shuttleRate) * 2, 8.0);
    shuttleRate = d * m;
    m_services.player->play(shuttleRate);
    isPlaying = true;
}

// Takes the player's own item time and turns it into source time for the playhead. Everything
// below works from that, so the conversion has to come first; cutEnded also reads the updated
// playhead in original mode.
void TrimSheetModel::playerTicked(double itemTime)
{
    double t = itemTime;
    if (previewMode == PreviewMode::edited) {
        if (const std::optional<TrimPreview::Spec> spec = previewSpec())
            t = TrimPreview::sourceTime(itemTime, *spec);
    }
    playheadTime = t;
    // Moves the crop along its pan. With the in point at 2, a 4 s window and centres 0.2 and 0.8,
    // a tick at 3 gives p = 0.25 and a centre of 0.35. While a framing drag holds dragCenters the
    // drag sets displayCenter, and a tick must not overwrite it.
    if (format && *format != RenderFormat::horizontal16x9 && !dragCenters) {
        const double p = std::clamp((t - inPoint) / std::max(windowLength(), 0.1), 0.0, 1.0);
        displayCenter = startCenter + p * (endCenter - startCenter);
    }
    if (stopAtOut && isPlaying && cutEnded(itemTime)) {
        // When looping, isPlaying and stopAtOut stay set, so the next pass ends in the same way.
        if (loopCut) {
            restartCut();
            if (m_services.player)
                m_services.player->play(1);
        } else {
            stopPlayback();
            stopAtOut = false;
        }
    }
    changed();
}

// Call after the window has moved or changed length. Sections are fitted to the new window, and
// the selection is capped at the last one that remains, or 0 when the list comes back empty.
void TrimSheetModel::clampSectionsToWindow()
{
    if (!(duration > 0) || sections.isEmpty())
        return;
    sections = SpeedMath::normalized(sections, inPoint, windowEnd());
    selectedSection = std::min(selectedSection, std::max(int(sections.size()) - 1, 0));
}

void TrimSheetModel::setPreviewMode(PreviewMode next)
{
    if (previewMode == next)
        return;
    previewMode = next;
    applyPreviewMode();
    changed();
}

// Puts the player in line with previewMode, which the caller has already set. It does not call
// changed(), so scrubTo and endDrag can use it in the middle of a larger update and announce once.
void TrimSheetModel::applyPreviewMode()
{
    if (m_rebuild)
        m_rebuild->cancel();
    stopPlayback();
    if (previewMode == PreviewMode::edited) {
        scheduleEditedRebuild(false);
        return;
    }
    const std::optional<ProjectPhoto> photo = currentPhoto();
    if (!photo)
        return;
    // A build may still be running, but its result is now discarded on arrival because the mode no
    // longer matches.
    isBuildingPreview = false;
    if (hasPlayer && m_services.player)
        m_services.player->showSource(photo->path);
    // The source item has just been put in the player, so the playhead position is sent again. The
    // mode is already original, which means the time goes out unmapped.
    seek(std::min(std::max(duration, 0.0), std::max(playheadTime, 0.0)));
}

// With debounce, each call replaces the waiting timer, so a burst of edits leads to one build 250
// ms after the last. The spec is captured now, so call this after the edit has been applied.
// Without a scheduler the build starts at once.
void TrimSheetModel::scheduleEditedRebuild(bool debounce)
{
    if (previewMode != PreviewMode::edited)
        return;
    if (m_rebuild)
        m_rebuild->cancel();
    m_rebuild.reset();
    const std::optional<TrimPreview::Spec> spec = previewSpec();
    if (!debounce || !m_services.scheduler) {
        rebuildEditedPreview(spec);
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    m_rebuild = m_services.scheduler->after(rebuildDebounceMs, [this, alive, spec] {
        if (!alive.expired())
            rebuildEditedPreview(spec);
    });
}

void TrimSheetModel::rebuildEditedPreview(std::optional<TrimPreview::Spec> spec)
{
    if (!spec || !hasPlayer || !m_services.player)
        return;
    isBuildingPreview = true;
    // Numbers the builds, so a late completion can tell whether it belongs to the newest one.
    const int number = ++m_rebuildNumber;
    std::weak_ptr<bool> alive = m_alive;
    m_services.player->prepareEdited(*spec, [this, alive, spec, number](bool ok) {
        if (alive.expired())
            return;
        if (!ok) {
            // A failure of an edit since replaced says nothing of the one on its way.
            if (number != m_rebuildNumber)
                return;
            isBuildingPreview = false;
            // The error is stored before the mode falls back to original, because setPreviewMode
            // announces a change and observers should already find the text.
            previewError = m_services.player->buildError();
            if (previewMode == PreviewMode::edited)
                setPreviewMode(PreviewMode::original);
            changed();
            return;
        }
        // Success is judged by the fingerprint rather than the build number: the finished item is
        // shown only if it still matches the current edit and the edited mode is still on.
        const std::optional<TrimPreview::Spec> now = previewSpec();
        const QString current = now ? now->fingerprint() : QString();
        if (previewMode != PreviewMode::edited || spec->fingerprint() != current) {
            // Stale: whatever made it stale has scheduled another build.
            if (number == m_rebuildNumber)
                isBuildingPreview = false;
            return;
        }
        stopPlayback();
        previewError.clear();
        m_services.player->showPrepared();
        // This seek bypasses pumpSeek, so the flag is raised by hand. Requests made meanwhile wait
        // in pendingSeek and are sent by the pumpSeek in the completion.
        seekInFlight = true;
        m_services.player->seek(0, [this, alive, spec] {
            if (alive.expired())
                return;
            seekInFlight = false;
            playheadTime = TrimPreview::sourceTime(0, *spec);
            isBuildingPreview = false;
            pumpSeek();
            changed();
        });
    });
}

// --- Keys ---

bool TrimSheetModel::handleKey(const Key& key)
{
    using Code = Key::Code;
    // Returns true when the key was used and false to let it travel on. With nothing loaded, every
    // key passes through.
    if (duration <= 0)
        return false;
    const QString c = key.text.toLower();
    // Escape undoes one state per press: first the blade tool, then an edge chosen for nudging.
    // With neither active the key is left to others.
    if (key.code == Code::escape) {
        if (timelineTool == Tool::blade) {
            setTool(Tool::select);
        } else if (nudgeTarget != NudgeTarget::window) {
            nudgeTarget = NudgeTarget::window;
        } else {
            return false;
        }
        changed();
        return true;
    }
    if (key.code == Code::left || key.code == Code::right) {
        // Plain arrows move 1 frame, with Shift 10, with Option 2 seconds. Combinations with
        // Command are not taken.
        const int sign = key.code == Code::left ? -1 : 1;
        if (key.option && !key.command) {
            stopPlayback();
            seek(playheadTime + sign * 2.0);
        } else if (!key.command && !key.option) {
            step(sign * (key.shift ? 10 : 1));
        } else {
            return false;
        }
        changed();
        return true;
    }
    if (key.code == Code::up || key.code == Code::down)
        return false;
    // Shift can change the text these keys produce, so the key code is accepted as well; otherwise
    // the ten-frame nudge would be lost on such layouts.
    const bool comma = key.code == Code::comma || c == u",";
    const bool period = key.code == Code::period || c == u".";

    // Order matters in this chain. Modified forms come before the plain letter, as with
    // Command-Shift-Z, Command-Z and then Z for zoom; a plain test placed earlier would swallow
    // them.
    if (c == u"z" && key.command && key.shift)
        trimRedo();
    else if (c == u"z" && key.command)
        trimUndo();
    else if (c == u"l" && key.command) {
        loopCut = !loopCut;
        if (loopCut && !isPlaying)
            playTheCut();
    } else if (c == u" ") {
        // Free playback: with stopAtOut cleared it carries on past the out point.
        shuttleRate = 0;
        stopAtOut = false;
        togglePlayback();
    } else if (c == u"m")
        toggleMarker();
    else if (c == u"i" && key.shift) {
        nudgeTarget = NudgeTarget::inEdge;
        stopPlayback();
        stopAtOut = false;
        seek(inPoint);
    } else if (c == u"o" && key.shift) {
        nudgeTarget = NudgeTarget::outEdge;
        stopPlayback();
        stopAtOut = false;
        seek(windowEnd());
    } else if (c == u"i")
        setInAtPlayhead();
    else if (c == u"o")
        setOutAtPlayhead();
    else if (comma)
        nudge(key.shift ? -10 : -1);
    else if (period)
        nudge(key.shift ? 10 : 1);
    else if (c == u"/")
        playTheCut();
    else if (c == u"j")
        shuttle(-1);
    else if (c == u"k") {
        shuttleRate = 0;
        stopPlayback();
        stopAtOut = false;
    } else if (c == u"l")
        shuttle(1);
    else if (c == u"n")
        setSnapping(!snapping);
    else if (c == u"b" && key.shift)
        blade(playheadTime);
    else if (c == u"b")
        setTool(Tool::blade);
    else if (c == u"a")
        setTool(Tool::select);
    else if (c == u"z")
        setTimelineZoom(key.shift ? std::max(timelineZoom / 1.5, 1.0) : std::min(timelineZoom * 1.5, 8.0));
    else
        return false;
    changed();
    return true;
}

// --- Edits ---

TrimSheetModel::Snapshot TrimSheetModel::snapshot() const
{
    // Undo covers these five values. Markers, tool, zoom, punch and framing are not part of a step
    // and survive an undo unchanged.
    return Snapshot{inPoint, mode, customLength, sections, selectedSection};
}

// Call before changing anything, since it stores the state as it is now. Past 50 steps the oldest
// is dropped, and a new edit makes the redo steps meaningless, so they are cleared.
void TrimSheetModel::pushTrimUndo()
{
    trimUndoStack.append(snapshot());
    while (trimUndoStack.size() > trimUndoLimit)
        trimUndoStack.removeFirst();
    trimRedoStack.clear();
}

void TrimSheetModel::applySnapshot(const Snapshot& s)
{
    inPoint = s.inPoint;
    mode = s.mode;
    customLength = s.customLength;
    sections = s.sections;
    selectedSection = s.selectedSection;
    // The seek follows the restored values because in edited mode it maps the time through the
    // current spec.
    seek(inPoint);
    scheduleEditedRebuild(true);
}

void TrimSheetModel::trimUndo()
{
    if (trimUndoStack.isEmpty())
        return;
    // The step is taken off first, then the present state goes to the opposite stack, so that undo
    // followed by redo returns to where it began.
    const Snapshot s = trimUndoStack.takeLast();
    trimRedoStack.append(snapshot());
    applySnapshot(s);
}

void TrimSheetModel::trimRedo()
{
    if (trimRedoStack.isEmpty())
        return;
    const Snapshot s = trimRedoStack.takeLast();
    trimUndoStack.append(snapshot());
    applySnapshot(s);
}

void TrimSheetModel::setTool(Tool tool)
{
    timelineTool = tool;
    if (tool == Tool::select)
        bladeHoverX.reset();
}

// Removes a marker within one and a half frames of the playhead, or else adds one. With frames of
// 1/30 s that reach is 0.05 s, so pressing again after slight drift removes the marker instead of
// doubling it.
void TrimSheetModel::toggleMarker()
{
    const double t = heldWithin(playheadTime, 0, std::max(duration, 0.0));
    const double tolerance = 1.5 * frameSeconds();
    for (qsizetype i = 0; i < markers.size(); ++i) {
        if (std::abs(markers[i] - t) <= tolerance) {
            markers.removeAt(i);
            return;
        }
    }
    markers.append(t);
    std::sort(markers.begin(), markers.end());
}

void TrimSheetModel::setInAtPlayhead()
{
    const double t = heldWithin(playheadTime, 0, std::max(duration, 0.0));
    // The out point stays put and the length absorbs the change: for a window from 2 to 8 and the
    // playhead at 5, the span is 3 and the in point becomes 5. Under one second the edit is
    // refused, before an undo step is stored.
    const double span = windowEnd() - t;
    if (!(span >= 1))
        return;
    pushTrimUndo();
    customLength = std::min(std::max(duration, 1.0), span);
    mode = LengthMode::custom();
    inPoint = t;
    clampSectionsToWindow();
    scheduleEditedRebuild(true);
}

void TrimSheetModel::setOutAtPlayhead()
{
    pushTrimUndo();
    // The window keeps at least one second: with the in point at 5 and the playhead at 5.3, or
    // anywhere before it, the out point becomes 6.
    const double out = std::min(std::max(duration, inPoint + 1), std::max(playheadTime, inPoint + 1));
    customLength = out - inPoint;
    mode = LengthMode::custom();
    clampSectionsToWindow();
    scheduleEditedRebuild(true);
}

void TrimSheetModel::nudge(int frames)
{
    stopPlayback();
    stopAtOut = false;
    pushTrimUndo();
    const double stepSeconds = frames * frameSeconds();
    // Read before the in point changes, because the window's end is derived from it.
    const double end = windowEnd();
    switch (nudgeTarget) {
    // The whole window slides at constant length and stops at either end of the clip. The edge
    // cases below move one side, hold the other and keep one second between them.
    case NudgeTarget::window:
        inPoint = std::min(std::max(duration - (end - inPoint), 0.0), std::max(inPoint + stepSeconds, 0.0));
        seek(inPoint);
        break;
    case NudgeTarget::inEdge: {
        const double v = std::min(std::max(end - 1, 0.0), std::max(inPoint + stepSeconds, 0.0));
        customLength = end - v;
        mode = LengthMode::custom();
        inPoint = v;
        seek(inPoint);
        break;
    }
    case NudgeTarget::outEdge:
        customLength = std::min(std::max(duration, inPoint + 1), std::max(end + stepSeconds, inPoint + 1)) - inPoint;
        mode = LengthMode::custom();
        seek(windowEnd());
        break;
    }
    clampSectionsToWindow();
    scheduleEditedRebuild(true);
}

// Splits the speed section under x, in source seconds. It does nothing while the clip is extended
// or when the window is 0.4 s or shorter, which would leave too little room for the 0.15 s margins
// at both ends.
void TrimSheetModel::blade(double x)
{
    if (!(duration > 0) || extendMode != ClipExtendMode::none || !(windowEnd() - inPoint > 0.4) || !std::isfinite(x))
        return;
    QList<SpeedSection> s = SpeedMath::normalized(sections, inPoint, windowEnd());
    const double lo = inPoint + 0.15;
    const double hi = std::max(windowEnd() - 0.15, lo);
    const double t = std::min(hi, std::max(x, lo));
    // An empty list means the whole window at normal speed, so that one section is written out
    // before it is split.
    if (s.isEmpty())
        s = {SpeedSection{inPoint, 1}};
    // A cut within 0.15 s of an existing start is ignored, and this is checked before the undo
    // step is pushed, so a refused cut leaves no empty step.
    if (std::any_of(s.cbegin(), s.cend(), [t](const SpeedSection& section) { return std::abs(section.startSec - t) < 0.15; }))
        return;
    pushTrimUndo();
    qsizetype j = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].startSec < t)
            j = i;
    }
    // The new section inherits the rate of the one it divides, so the cut alone changes no speed.
    // Cutting an unsectioned window from 0 to 10 at 4 gives starts 0 and 4, both at rate 1, with
    // the second selected.
    s.insert(j + 1, SpeedSection{t, s[j].rate});
    sections = s;
    selectedSection = int(j + 1);
    scheduleEditedRebuild(true);
}

void TrimSheetModel::bladeCut(double x, double width)
{
    stopPlayback();
    // The width stands for the whole clip, not the window: x = 300 of 600 on a 20 s clip is 10 s.
    // The floor of 1 avoids dividing by zero before layout.
    const double t = x / std::max(width, 1.0) * duration;
    seek(t);
    blade(t);
}

void TrimSheetModel::selectSection(double t)
{
    if (sections.size() < 2)
        return;
    // Searching from the end, the first start at or before t is the section containing it. A time
    // before the first start leaves the selection as it was.
    for (qsizetype i = sections.size() - 1; i >= 0; --i) {
        if (sections[i].startSec <= t) {
            selectedSection = int(i);
            return;
        }
    }
}

double TrimSheetModel::snapped(double t, double width, const QList<double>& extra) const
{
    if (!snapping)
        return t;
    QList<double> candidates{playheadTime};
    for (const SpeedSection& s : sections)
        candidates.append(s.startSec);
    candidates += markers;
    candidates += extra;
    // The reach is 8 units of timeline width turned into seconds, so it feels the same at any
    // scale: on an 800 wide, 20 s timeline it is 0.2 s.
    const double radius = 8 / std::max(width, 1.0) * duration;
    double best = t;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const double c : candidates) {
        const double distance = std::abs(c - t);
        // Strictly smaller, so on a tie the earlier candidate wins, and the playhead is first in
        // the list.
        if (distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return bestDistance <= radius ? best : t;
}

// Records no undo step; callers that want one push it first, as applyLength does. The in point is
// pulled back if the new length leaves less room behind it.
void TrimSheetModel::setMode(LengthMode next)
{
    mode = next;
    if (duration > 0)
        inPoint = std::min(inPoint, maxInPoint());
    clampSectionsToWindow();
    scheduleEditedRebuild(true);
    changed();
}

void TrimSheetModel::setCustomLength(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    // Stored before setMode, which fits the sections and captures the preview spec.
    customLength = seconds;
    setMode(LengthMode::custom());
}

void TrimSheetModel::setInPoint(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    inPoint = seconds;
    seek(inPoint);
    clampSectionsToWindow();
    scheduleEditedRebuild(true);
    changed();
}

void TrimSheetModel::setTimelineZoom(double zoom)
{
    if (std::isfinite(zoom))
        timelineZoom = std::clamp(zoom, 1.0, 8.0);
}

void TrimSheetModel::setSnapping(bool on)
{
    snapping = on;
    if (m_services.snappingChanged)
        m_services.snappingChanged(on);
}

// --- Timeline gestures ---

TrimSheetModel::DragAnchor TrimSheetModel::anchor(DragKind kind, QPointF start)
{
    // The first call of a gesture stores the undo step and the starting window; later calls with
    // the same kind and start point get that anchor back. A whole drag is thus one step, and since
    // offsets are added to the original values, they don't pile up.
    if (dragAnchor && dragAnchor->kind == kind && dragAnchor->start == start)
        return *dragAnchor;
    pushTrimUndo();
    dragAnchor = DragAnchor{kind, start, inPoint, windowLength()};
    return *dragAnchor;
}

// Scrubbing shows the source, so the edited mode is suspended and remembered for endDrag to
// restore. The mode is written directly because setPreviewMode would announce a change, and the
// callers do that themselves.
void TrimSheetModel::scrubTo(double t)
{
    if (previewMode == PreviewMode::edited) {
        returnToEditedAfterScrub = true;
        previewMode = PreviewMode::original;
        applyPreviewMode();
    }
    stopPlayback();
    seek(t);
}

void TrimSheetModel::tapTimeline(double x, double width)
{
    if (timelineTool == Tool::blade) {
        bladeCut(x, width);
    } else {
        stopPlayback();
        const double t = x / std::max(width, 1.0) * duration;
        seek(t);
        selectSection(t);
    }
    changed();
}

void TrimSheetModel::dragWindow(QPointF start, double dx, double width)
{
    nudgeTarget = NudgeTarget::window;
    const DragAnchor a = anchor(DragKind::window, start);
    const double hi = std::max(maxInPoint(), 0.0);
    const double p = std::min(hi, std::max(a.inPoint + dx / std::max(width, 1.0) * duration, 0.0));
    // The window snaps by whichever of its edges moves less to reach a snap point.
    const double moveIn = snapped(p, width) - p;
    // Suppose p is 3, the length 4, and the snap points in reach are 3.15 and 7.05: moveIn is 0.15
    // and moveOut 0.05, so the window goes to 3.05. Zero means that edge found nothing to move to.
    const double moveOut = snapped(p + windowLength(), width) - windowLength() - p;
    double snappedP = p;
    if (moveIn != 0 && (moveOut == 0 || std::abs(moveIn) <= std::abs(moveOut)))
        snappedP = p + moveIn;
    else if (moveOut != 0)
        snappedP = p + moveOut;
    // Held again, since a snap can carry the window past the limit that p already respected.
    inPoint = std::min(hi, std::max(snappedP, 0.0));
    scrubTo(inPoint);
    changed();
}

// Has to run before anchor(): it recognises the first call of a gesture by the anchor not being
// there yet. Taking over the current length first means that switching to custom doesn't resize
// the window.
void TrimSheetModel::toCustomForEdgeDrag(DragKind kind, QPointF start)
{
    if (dragAnchor && dragAnchor->kind == kind && dragAnchor->start == start)
        return;
    customLength = windowLength();
    mode = LengthMode::custom();
}

void TrimSheetModel::dragInEdge(QPointF start, double dx, double width)
{
    toCustomForEdgeDrag(DragKind::inEdge, start);
    nudgeTarget = NudgeTarget::inEdge;
    const DragAnchor a = anchor(DragKind::inEdge, start);
    // The out point comes from the anchor and stays fixed for the drag. From a window of 2 to 8,
    // pulling the in edge to 7.5 stops at 7 with a length of 1.
    const double out = a.inPoint + a.length;
    const double x = snapped(a.inPoint + dx / std::max(width, 1.0) * duration, width);
    inPoint = std::min(std::max(out - 1, 0.0), std::max(x, 0.0));
    customLength = std::min(std::max(duration, 1.0), std::max(out - inPoint, 1.0));
    scrubTo(inPoint);
    changed();
}

void TrimSheetModel::dragOutEdge(QPointF start, double dx, double width)
{
    toCustomForEdgeDrag(DragKind::outEdge, start);
    nudgeTarget = NudgeTarget::outEdge;
    const DragAnchor a = anchor(DragKind::outEdge, start);
    const double room = duration - inPoint;
    // std::clamp needs its upper bound to be no less than the lower, hence the floor of 1 on the
    // room. The length is limited again below because snapping can move it.
    const double len = std::clamp(a.length + dx / std::max(width, 1.0) * duration, 1.0, std::max(room, 1.0));
    const double x = snapped(inPoint + len, width);
    customLength = std::min(std::max(duration - inPoint, 1.0), std::max(x - inPoint, 1.0));
    scrubTo(inPoint + customLength);
    changed();
}

// Index 0 is excluded: the first section has no cut before it to move. The blade keeps 0.15 s from
// its neighbours, and stays still when they leave no gap.
void TrimSheetModel::dragBlade(int i, double x, double width)
{
    if (i < 1 || i >= sections.size())
        return;
    const double lo = sections[i - 1].startSec + 0.15;
    const double hi = (i + 1 < sections.size() ? sections[i + 1].startSec : windowEnd()) - 0.15;
    if (!(lo < hi))
        return;
    const double t = std::min(hi, std::max(lo, x / std::max(width, 1.0) * duration));
    sections[i].startSec = t;
    selectedSection = i;
    scrubTo(t);
    changed();
}

void TrimSheetModel::endDrag()
{
    // Read before the anchor is cleared. After an out-edge drag the playhead stays where the edge
    // was left; the other anchored drags return to the in point.
    const bool outEdge = dragAnchor && dragAnchor->kind == DragKind::outEdge;
    const bool edge = dragAnchor.has_value();
    dragAnchor.reset();
    if (edge && !outEdge)
        seek(inPoint);
    // The window and edge drags leave sections untouched until now, so narrowing and widening
    // again within one drag loses none. This precedes the return to edited mode, which builds from
    // the resulting state.
    clampSectionsToWindow();
    if (returnToEditedAfterScrub) {
        returnToEditedAfterScrub = false;
        previewMode = PreviewMode::edited;
        applyPreviewMode();
    }
    changed();
}

// --- Stage gestures ---

namespace {

// True for any chosen format other than 16:9; no format at all counts as false. It decides between
// the two stage gestures: punch when false, framing when true.
bool verticalSheet(const std::optional<RenderFormat>& format)
{
    return format && *format != RenderFormat::horizontal16x9;
}

}  // namespace

void TrimSheetModel::pinchPunch(double magnification)
{
    if (verticalSheet(format) || !std::isfinite(magnification))
        return;
    // The magnification is relative to the start of the pinch, so it multiplies the punch held
    // then: 1.2 times 1.1 is 1.32. Using the current punch would compound it at each update.
    if (!punchPinchBase)
        punchPinchBase = punch;
    punch = std::clamp(*punchPinchBase * magnification, 1.0, 1.5);
    changed();
}

void TrimSheetModel::endPinch()
{
    punchPinchBase.reset();
}

void TrimSheetModel::dragPunch(double dx, double dy, double width, double height)
{
    if (verticalSheet(format) || punch <= 1.001 || !std::isfinite(dx) || !std::isfinite(dy))
        return;
    if (!dragPunchStart)
        dragPunchStart = QPointF(punchX, punchY);
    // The nearer the punch is to 1, the further the anchor must move for the same drag. At 1.5,
    // dragging 100 across a width of 400 shifts it by 0.25 / 0.5 = 0.5. The floor keeps slight
    // punches from jumping.
    const double g = std::max(punch - 1, 0.05);
    punchX = std::clamp(dragPunchStart->x() - dx / std::max(width, 1.0) / g, 0.0, 1.0);
    punchY = std::clamp(dragPunchStart->y() - dy / std::max(height, 1.0) / g, 0.0, 1.0);
    changed();
}

void TrimSheetModel::dragFraming(double dxFraction)
{
    if (!verticalSheet(format) || !sourceHasHorizontalSlack() || !std::isfinite(dxFraction))
        return;
    if (!dragCenters) {
        dragCenters = std::pair(startCenter, endCenter);
        dragDisplayFrom = displayCenter;
    }
    // Dragging the picture right moves the crop left, so the picture follows the pointer.
    startCenter = std::clamp(dragCenters->first - dxFraction, 0.0, 1.0);
    // Both ends shift from their values at the start of the drag but are held separately: 0.2 and
    // 0.8 moved by 0.3 become 0.5 and 1, so the pan shortens at the border.
    endCenter = std::clamp(dragCenters->second - dxFraction, 0.0, 1.0);
    panMode = PanMode::custom;
    displayCenter = std::clamp(dragDisplayFrom - dxFraction, 0.0, 1.0);
    changed();
}

// Clearing dragCenters also lets playback move the displayed crop again.
void TrimSheetModel::endStageDrag()
{
    dragPunchStart.reset();
    dragCenters.reset();
}

void TrimSheetModel::setPunch(double scale)
{
    if (std::isfinite(scale))
        punch = std::clamp(scale, 1.0, 1.5);
    changed();
}

// --- Readouts ---

void TrimSheetModel::applyIn(double x)
{
    if (!std::isfinite(x))
        return;
    pushTrimUndo();
    const double e = windowEnd();
    // Unlike setInAtPlayhead, a value too close to the out point is held, not refused: with the
    // out point at 8, entering 7.6 gives 7 and a length of 1.
    const double v = std::min(std::max(e - 1, 0.0), std::max(x, 0.0));
    customLength = e - v;
    mode = LengthMode::custom();
    inPoint = v;
    clampSectionsToWindow();
    seek(inPoint);
    scheduleEditedRebuild(true);
    changed();
}

void TrimSheetModel::applyOut(double x)
{
    if (!std::isfinite(x))
        return;
    pushTrimUndo();
    const double i = inPoint;
    // With the in point at 5 on a 20 s clip, entering 30 gives an out point of 20 and a length of
    // 15; entering 2 gives one second.
    customLength = std::min(std::max(duration, i + 1), std::max(x, i + 1)) - i;
    mode = LengthMode::custom();
    clampSectionsToWindow();
    seek(windowEnd());
    scheduleEditedRebuild(true);
    changed();
}

void TrimSheetModel::applyLength(double x)
{
    if (!std::isfinite(x))
        return;
    pushTrimUndo();
    customLength = std::min(std::max(duration - inPoint, 1.0), std::max(x, 1.0));
    // setMode fits the sections, schedules the rebuild and announces the change.
    setMode(LengthMode::custom());
}

QString TrimSheetModel::playheadChip() const
{
    // In edited mode the chip counts in the edited item's time, marked by the arrow; without a
    // spec it falls back to source time.
    if (previewMode == PreviewMode::edited) {
        if (const std::optional<TrimPreview::Spec> spec = previewSpec())
            return QStringLiteral("▸ ") + TrimTimeText::clockText(TrimPreview::editedTime(playheadTime, *spec));
    }
    return TrimTimeText::clockText(playheadTime);
}
