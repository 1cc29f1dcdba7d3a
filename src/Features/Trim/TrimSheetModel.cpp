/*
 * Keeps one clip's trim, speed, framing and look as working values, apart from the listing that
 * stores them. load() fills the values from the current clip and starts background measuring;
 * commit() writes them back, and until then edits live here alone. The listing is fetched anew for
 * each access and may be gone. Undo rests on sessionSnapshot: shown() takes it,
 * registerSessionUndo() compares the listing with it when the clip changes or the sheet closes,
 * and reset and delete push their own step and then move it forward. Results from the background
 * count only while the load that asked for them is still the latest.
 */
#include "Features/Trim/TrimSheetModel.h"

#include "Models/Listing/SpeedMath.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

bool isVideoPhoto(const ProjectPhoto& photo)
{
    return photo.kind == MediaKind::video;
}

}  // namespace

// An empty, relative or missing path is refused. load() then gives the player no source, and
// startLoading() reports a length of 0 without asking the analyser.
bool TrimClipPath::decodable(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isAbsolute() && info.isFile();
}

TrimSheetModel::TrimSheetModel(Services services, const QUuid& photoID, std::optional<RenderFormat> format)
    : currentID(photoID)
    , format(format)
    , snapping(services.snapping)
    , m_services(std::move(services))
{
}

TrimSheetModel::~TrimSheetModel()
{
    *m_alive = false;
    if (m_rebuild)
        m_rebuild->cancel();
    if (m_grabbedShown)
        m_grabbedShown->cancel();
}

const Project* TrimSheetModel::listing() const
{
    return m_services.listing.read ? m_services.listing.read() : nullptr;
}

// Does nothing once the listing is gone, so callers need not test for it first, but they must read
// the listing again afterwards to see the result.
void TrimSheetModel::write(const std::function<void(Project&)>& change)
{
    if (m_services.listing.write && listing())
        m_services.listing.write(change);
}

void TrimSheetModel::changed()
{
    if (m_services.changed)
        m_services.changed();
}

// --- Derived values ---

double TrimSheetModel::windowLength() const
{
    // Automatic mode uses 3 seconds, the same length load() assumes when the clip has no stored
    // trimLength; keep the two equal.
    switch (mode.kind) {
    case LengthMode::Kind::fixed:
        return mode.seconds;
    case LengthMode::Kind::automatic:
        return 3;
    case LengthMode::Kind::custom:
        return customLength;
    }
    return 3;
}

double TrimSheetModel::windowEnd() const
{
    // The window is cut at the end of the clip: in point 8, length 4 and duration 10 give 10, not
    // 12. While duration is still 0 the end is 0 too and may lie before inPoint.
    return std::min(inPoint + windowLength(), duration);
}

double TrimSheetModel::maxInPoint() const
{
    // The latest start that still leaves room for the whole window: 7 for a 10-second clip and a
    // 3-second window. A clip shorter than the window gives 0.
    return std::max(duration - windowLength(), 0.0);
}

double TrimSheetModel::frameSeconds() const
{
    // The floor of 10 frames per second keeps a rate of 0 from dividing by zero; a step is then at
    // most 0.1 seconds, and 0.04 at 25 frames per second.
    return 1.0 / std::max(sourceFPS, 10.0);
}

// Searches the listing at every call. The index holds only until the listing's photos change, so
// don't keep it across a write.
std::optional<qsizetype> TrimSheetModel::photoIndex() const
{
    const Project* project = listing();
    if (!project)
        return std::nullopt;
    for (qsizetype i = 0; i < project->photos.size(); ++i) {
        if (project->photos[i].id == currentID)
            return i;
    }
    return std::nullopt;
}

std::optional<ProjectPhoto> TrimSheetModel::currentPhoto() const
{
    const std::optional<qsizetype> index = photoIndex();
    if (!index)
        return std::nullopt;
    return listing()->photos[*index];
}

// Without a format this is every video in listing order, whether included or not. With one, it
// follows the order of that format's media and leaves out clips not included in it;
// removeCurrentFromCut() depends on this difference.
QList<QUuid> TrimSheetModel::videoIDs() const
{
    const Project* project = listing();
    QList<QUuid> ids;
    if (!project)
        return ids;
    if (!format) {
        for (const ProjectPhoto& photo : project->photos) {
            if (isVideoPhoto(photo))
                ids.append(photo.id);
        }
        return ids;
    }
    for (const ProjectPhoto& photo : project->media(*format)) {
        if (isVideoPhoto(photo) && project->isIncluded(photo.id, *format))
            ids.append(photo.id);
    }
    return ids;
}

// Sections whose rates are all within 0.001 of 1 count as no speed change, so neither the preview
// nor commit() carries them.
bool TrimSheetModel::sectionsActive() const
{
    return std::any_of(sections.cbegin(), sections.cend(), [](const SpeedSection& s) { return std::abs(s.rate - 1) > 0.001; });
}

std::optional<TrimPreview::Spec> TrimSheetModel::previewSpec() const
{
    const std::optional<ProjectPhoto> photo = currentPhoto();
    if (!photo)
        return std::nullopt;
    TrimPreview::Spec spec;
    spec.path = photo->path;
    spec.windowStart = inPoint;
    spec.windowEnd = windowEnd();
    if (sectionsActive())
        spec.sections = SpeedMath::normalized(sections, inPoint, windowEnd());
    spec.speed = speed;
    spec.freezeSec = freezeOn ? freezeSeconds : 0;
    spec.reversed = reversed;
    spec.extend = extendMode;
    spec.extendTarget = playsFor;
    return spec;
}

// An extended clip lasts exactly playsFor, whatever its window. Otherwise the window is divided by
// the speed and the freeze is added: 4 seconds at speed 2 with a 2-second freeze give 4.
double TrimSheetModel::derivedOnScreen() const
{
    if (extendMode != ClipExtendMode::none)
        return playsFor;
    const double span = std::max(windowEnd() - inPoint, 0.0);
    const double rate = std::clamp(speed, 0.25, 4.0);
    return span / rate + (freezeOn ? std::max(freezeSeconds, 0.0) : 0.0);
}

// A picked sample always yields a white balance, even at neutral sliders. Without one, a
// temperature within 1 of 6500 and a tint within 0.5 of 0 yield none, which makes commit() clear
// the stored value.
std::optional<WhiteBalance> TrimSheetModel::currentWhiteBalance() const
{
    if (wbSample)
        return WhiteBalance{(*wbSample)[0], (*wbSample)[1], (*wbSample)[2], wbTemp, wbTint};
    if (std::abs(wbTemp - 6500) > 1 || std::abs(wbTint) > 0.5)
        return WhiteBalance{std::nullopt, std::nullopt, std::nullopt, wbTemp, wbTint};
    return std::nullopt;
}

// Returns nothing when each amount is negligible, so an untouched clip stores no light at all.
// Shadows and highlights are tested without abs(), so only positive amounts of them count.
std::optional<ClipLight> TrimSheetModel::currentLight() const
{
    if (std::abs(light.exposureEV) <= 0.005 && light.shadows <= 0.005 && light.highlights <= 0.005
        && std::abs(light.contrast) <= 0.005 && std::abs(light.vibrance) <= 0.005)
        return std::nullopt;
    return light;
}

std::optional<ClipLens> TrimSheetModel::currentLens() const
{
    if (std::abs(lens.keystoneV) <= 0.005 && std::abs(lens.keystoneH) <= 0.005 && std::abs(lens.levelDegrees) <= 0.02
        && std::abs(lens.barrel) <= 0.005 && lens.vignetteRemoval <= 0.005)
        return std::nullopt;
    return lens;
}

// Tells whether the picture is wider than the upright frame needs. An odd number of quarter turns
// swaps the sides: a 1920x1080 picture turned once has the aspect 0.5625, below the limit, and so
// no slack.
bool TrimSheetModel::sourceHasHorizontalSlack() const
{
    const double a = posterAspect;
    const double tested = quarterTurns % 2 != 0 ? 1 / std::max(a, 0.01) : a;
    return tested > 0.5825;
}

// --- Loading and the session step ---

void TrimSheetModel::shown()
{
    // The snapshot is the state that undo returns to, so it has to be taken before this visit
    // writes anything.
    if (const Project* project = listing())
        sessionSnapshot = *project;
    load();
}

// Does not commit: values not saved by now are dropped, and the undo step covers only what already
// reached the listing.
void TrimSheetModel::closing()
{
    if (m_rebuild)
        m_rebuild->cancel();
    stopPlayback();
    registerSessionUndo(QStringLiteral("Trim Edits"));
}

// Pushes the state before the changes, and only if the listing differs from it. The snapshot then
// moves to the present state, so a second call without changes adds no step and the next clip
// starts its own.
void TrimSheetModel::registerSessionUndo(const QString& name)
{
    const Project* now = listing();
    if (sessionSnapshot && now && !(*sessionSnapshot == *now) && m_services.pushUndo)
        m_services.pushUndo(*sessionSnapshot, name);
    if (now)
        sessionSnapshot = *now;
}

// Derives the pan mode from the two stored centres. A start without an end holds still at that
// point, and an end without a start begins at 0.5. Stored values 0.2 and 0.8 read as left to
// right, within 0.001; other pairs are custom.
void TrimSheetModel::loadPanState(const ProjectPhoto& photo)
{
    const std::optional<double> start = photo.clip.verticalCropCenterX;
    const std::optional<double> end = photo.clip.verticalCropEndX;
    if (!start && !end) {
        panMode = PanMode::center;
        startCenter = endCenter = 0.5;
        return;
    }
    if (start && !end) {
        panMode = PanMode::custom;
        startCenter = endCenter = *start;
        return;
    }
    startCenter = start.value_or(0.5);
    endCenter = *end;
    const auto near = [](double a, double b) { return std::abs(a - b) <= 0.001; };
    if (near(startCenter, 0.2) && near(endCenter, 0.8))
        panMode = PanMode::leftToRight;
    else if (near(startCenter, 0.8) && near(endCenter, 0.2))
        panMode = PanMode::rightToLeft;
    else
        panMode = PanMode::custom;
}

// Replaces all working values with the stored ones, so unsaved edits are lost. If the clip is no
// longer in the listing it returns before touching anything.
void TrimSheetModel::load()
{
    const std::optional<ProjectPhoto> found = currentPhoto();
    if (!found)
        return;
    const ProjectPhoto& photo = *found;
    const ClipSettings& clip = photo.clip;
    if (m_rebuild)
        m_rebuild->cancel();
    if (hasPlayer && m_services.player)
        m_services.player->pause();
    hasPlayer = false;
    isPlaying = false;
    dropperFrame = QImage();
    previewMode = PreviewMode::edited;
    isBuildingPreview = false;
    // A zero duration also blocks commit(), so saving before the new clip is measured cannot write
    // half-loaded values.
    duration = 0;
    poster = QImage();
    filmstrip.clear();
    dragAnchor.reset();
    inPoint = clip.trimStart;
    playheadTime = clip.trimStart;
    double length = 3;
    if (!clip.trimLength) {
        mode = LengthMode::automatic();
    } else {
        const double v = *clip.trimLength;
        // The stored length must equal a preset exactly to select it; otherwise the mode is
        // custom.
        const bool preset = std::find(std::begin(presetLengths), std::end(presetLengths), v) != std::end(presetLengths);
        mode = preset ? LengthMode::fixed(v) : LengthMode::custom();
        customLength = v;
        length = v;
    }
    speed = 1;
    sections = photo.resolvedSpeedSections(clip.trimStart, clip.trimStart + length);
    // Sections that change nothing are dropped, because startLoading() takes an empty list as part
    // of its test for an untouched clip.
    if (!std::any_of(sections.cbegin(), sections.cend(), [](const SpeedSection& s) { return std::abs(s.rate - 1) > 0.001; }))
        sections.clear();
    selectedSection = 0;
    reversed = clip.reversed;
    // The 0.049 limit matches the one in commit(). When the freeze is off, 2 seconds is merely the
    // value waiting should it be turned on.
    freezeOn = clip.freezeSec && *clip.freezeSec > 0.049;
    freezeSeconds = freezeOn ? *clip.freezeSec : 2;
    // Keeps the turns within 0 to 3, so 5 becomes 1.
    quarterTurns = int(clip.rotationQuarterTurns & 3);
    mirrored = clip.mirrored;
    extendMode = clip.extendMode;
    playsFor = std::clamp(photo.clipSeconds.value_or(3), 1.0, 30.0);
    punch = clip.punchScale ? std::clamp(*clip.punchScale, 1.0, 1.5) : 1;
    punchX = clip.punchCenterX.value_or(0.5);
    punchY = clip.punchCenterY.value_or(0.5);
    if (!clip.whiteBalance) {
        wbSample.reset();
        wbTemp = 6500;
        wbTint = 0;
    } else {
        const WhiteBalance& wb = *clip.whiteBalance;
        wbTemp = wb.tempKelvin;
        wbTint = wb.tint;
        // A sample needs all three channels; with one missing, only temperature and tint are used.
        if (wb.neutralR && wb.neutralG && wb.neutralB)
            wbSample = std::array<double, 3>{*wb.neutralR, *wb.neutralG, *wb.neutralB};
        else
            wbSample.reset();
    }
    rampBlur = clip.rampBlurAmount.value_or(0);
    markers = photo.trimMarkers.value_or(QList<double>{});
    // The trim history belongs to one clip; kept across a load, its entries would apply to another
    // clip's window.
    trimUndoStack.clear();
    trimRedoStack.clear();
    loopCut = false;
    previewError.clear();
    nudgeTarget = NudgeTarget::window;
    light = clip.light.value_or(ClipLight{});
    lens = clip.lens.value_or(ClipLens{});
    sourceFPS = 30;
    loadPanState(photo);
    // Must follow loadPanState(), which sets startCenter.
    displayCenter = startCenter;
    if (m_services.player && TrimClipPath::decodable(photo.path)) {
        m_services.player->showSource(photo.path);
        hasPlayer = true;
    }
    // The raised number makes results still on their way from earlier loads stale.
    startLoading(photo, ++m_loadNumber);
    changed();
}

// The id alone is not enough: a reset loads the same clip again, and only the number tells the two
// loads apart.
bool TrimSheetModel::stillLoading(const QUuid& id, int number) const
{
    return currentID == id && m_loadNumber == number;
}

// Works in two rounds, so the sheet becomes usable early: length and frame rate first, then the
// poster and filmstrip. Without an analyser or a scheduler the duration stays 0 and nothing can be
// committed.
void TrimSheetModel::startLoading(const ProjectPhoto& photo, int number)
{
    TrimAnalyser* analyser = m_services.analyser;
    TrimScheduler* scheduler = m_services.scheduler;
    if (!analyser || !scheduler)
        return;
    measuring = true;
    const QString path = TrimClipPath::decodable(photo.path) ? photo.path : QString();
    const QUuid id = photo.id;
    const bool untrimmed = photo.clip.trimStart == 0 && !photo.clip.trimLength;
    std::weak_ptr<bool> alive = m_alive;
    // The background part uses only captured copies and the analyser; the model's members are
    // touched on the main thread alone. The analyser and scheduler must outlive the queued work.
    scheduler->background([=, this] {
        const double d = path.isEmpty() ? 0 : analyser->duration(path);
        const double fps = path.isEmpty() ? 30 : analyser->frameRate(path);
        scheduler->toMain([=, this] {
            // The lifetime test has to come first, since stillLoading() reads members of a model
            // that may be destroyed.
            if (alive.expired() || !stillLoading(id, number))
                return;
            measuring = false;
            duration = d;
            sourceFPS = fps;
            // A clip never trimmed gets a suggested window half a second in from both ends: 10
            // seconds give an in point of 0.5 and a length of 9. Clips under 2 seconds keep the
            // automatic window. The suggestion reaches the listing only through commit().
            if (untrimmed && sections.isEmpty() && d >= 2) {
                inPoint = 0.5;
                customLength = d - 1;
                mode = LengthMode::custom();
                playheadTime = 0.5;
            }
            seek(inPoint);
            if (previewMode == PreviewMode::edited)
                scheduleEditedRebuild(false);
            changed();
            if (path.isEmpty())
                return;
            // Copied here because the user may move inPoint while the frames are being read.
            const double at = inPoint;
            scheduler->background([=, this] {
                const QImage still = analyser->frame(path, at, 600);
                QList<QImage> strip;
                for (int i = 0; i < 10; ++i) {
                    // Takes the middle of ten equal slices: 0.5, 1.5 and so on up to 9.5 for a
                    // 10-second clip. Unreadable frames are skipped, so the strip may hold fewer
                    // than ten.
                    const QImage frame = analyser->frame(path, std::max(d * (i + 0.5) / 10, 0.0), 160);
                    if (!frame.isNull())
                        strip.append(frame);
                }
                scheduler->toMain([=, this] {
                    if (alive.expired() || !stillLoading(id, number))
                        return;
                    if (!still.isNull()) {
                        poster = still;
                        if (still.height() > 0)
                            posterAspect = double(still.width()) / still.height();
                    }
                    filmstrip = strip;
                    changed();
                });
            });
        });
    });
}

// --- Commit and stepping ---

void TrimSheetModel::commit()
{
    // Written as a negation so that a NaN duration is refused as well as 0.
    if (!(duration > 0) || !photoIndex())
        return;
    const QUuid id = currentID;
    const bool horizontal = !format || *format == RenderFormat::horizontal16x9;
    // The crop is dropped only once a poster has arrived, because until then posterAspect may
    // still describe the clip before.
    const bool dropCrop = !horizontal && !poster.isNull() && !sourceHasHorizontalSlack();
    const double end = windowEnd();
    const QList<SpeedSection> normalised = SpeedMath::normalized(sections, inPoint, end);
    const bool fast = std::any_of(sections.cbegin(), sections.cend(), [](const SpeedSection& s) { return s.rate > 1.001; });
    write([&](Project& project) {
        for (ProjectPhoto& photo : project.photos) {
            if (photo.id != id)
                continue;
            ClipSettings& clip = photo.clip;
            // Pulls a start that is too late back until the window fits, and never stores a
            // negative one.
            clip.trimStart = std::max(0.0, std::min(inPoint, maxInPoint()));
            switch (mode.kind) {
            case LengthMode::Kind::fixed:
                clip.trimLength = mode.seconds;
                break;
            case LengthMode::Kind::custom:
                clip.trimLength = customLength;
                break;
            case LengthMode::Kind::automatic:
                clip.trimLength.reset();
                break;
            }
            if (dropCrop || panMode == PanMode::center) {
                clip.verticalCropCenterX.reset();
                clip.verticalCropEndX.reset();
            } else {
                clip.verticalCropCenterX = startCenter;
                clip.verticalCropEndX = endCenter;
            }
            // speedSections becomes the only stored form of the speed, so the two other fields are
            // cleared to keep them from contradicting it.
            clip.speedRamp.reset();
            clip.playbackSpeed.reset();
            clip.speedSections = sectionsActive() ? std::optional(normalised) : std::nullopt;
            photo.trimMarkers = markers.isEmpty() ? std::nullopt : std::optional(markers);
            clip.reversed = reversed;
            clip.freezeSec = freezeOn && freezeSeconds > 0.049 ? std::optional(freezeSeconds) : std::nullopt;
            clip.rotationQuarterTurns = quarterTurns & 3;
            clip.mirrored = mirrored;
            clip.extendMode = extendMode;
            // Written only for an extended clip; otherwise the stored clipSeconds stays as it was.
            if (extendMode != ClipExtendMode::none)
                photo.clipSeconds = playsFor;
            // A sheet for another format leaves the stored punch alone instead of clearing it.
            if (horizontal) {
                if (punch > 1.001) {
                    clip.punchScale = punch;
                    clip.punchCenterX = punchX;
                    clip.punchCenterY = punchY;
                } else {
                    clip.punchScale.reset();
                    clip.punchCenterX.reset();
                    clip.punchCenterY.reset();
                }
            }
            clip.whiteBalance = currentWhiteBalance();
            clip.light = currentLight();
            clip.lens = currentLens();
            // Blur is kept only if some section runs faster than normal; otherwise the amount is
            // removed.
            clip.rampBlurAmount = rampBlur > 0.001 && fast ? std::optional(rampBlur) : std::nullopt;
            break;
        }
    });
}

// Does not save the clip being left; callers that want its edits kept commit first, as
// saveAndStep() does. The undo step for the earlier changes is closed before the new clip loads.
// The current id is ignored, so it causes no reload.
void TrimSheetModel::setCurrentID(const QUuid& id)
{
    if (id == currentID)
        return;
    registerSessionUndo(QStringLiteral("Trim Edits"));
    currentID = id;
    load();
    changed();
}

// Always saves, but stays on the clip when the step would leave the list, so stepping forward on
// the last clip is just a save.
void TrimSheetModel::saveAndStep(int delta)
{
    commit();
    const QList<QUuid> ids = videoIDs();
    const qsizetype i = ids.indexOf(currentID);
    if (i < 0)
        return;
    const qsizetype t = i + delta;
    if (t < 0 || t >= ids.size())
        return;
    setCurrentID(ids[t]);
}

void TrimSheetModel::cancel()
{
    if (m_services.dismiss)
        m_services.dismiss();
}

void TrimSheetModel::removeCurrentFromCut()
{
    // The position is read before the write, since the clip may then be missing from the list.
    const qsizetype i = videoIDs().indexOf(currentID);
    if (i < 0)
        return;
    commit();
    const QUuid id = currentID;
    const std::optional<RenderFormat> cut = format;
    write([&](Project& project) {
        if (cut)
            project.setIncluded(id, *cut, false);
        else
            project.setIncludedEverywhere(id, false);
    });
    const QList<QUuid> remaining = videoIDs();
    const qsizetype n = remaining.size();
    if (n == 0) {
        cancel();
    } else if (remaining == QList<QUuid>{currentID}) {
        changed();
    } else if (remaining.contains(currentID)) {
        // Reached without a format, where an excluded clip is still listed: move on to the next
        // clip, or back from the last one.
        if (i < n - 1)
            saveAndStep(+1);
        else if (i > 0)
            saveAndStep(-1);
        else
            saveAndStep(0);
    } else {
        // The clip has left the list, so its old position now holds the one that followed it.
        // Removing the third of three gives min(2, 1), the new last clip.
        setCurrentID(remaining[std::min(i, n - 1)]);
    }
}

void TrimSheetModel::resetClipToOriginal()
{
    const Project* project = listing();
    if (!project || !photoIndex())
        return;
    // Has to run before the write, while the project still holds the settings to be restored.
    if (m_services.pushUndo)
        m_services.pushUndo(*project, QStringLiteral("Reset Clip"));
    const QUuid id = currentID;
    write([&](Project& p) {
        for (ProjectPhoto& photo : p.photos) {
            if (photo.id != id)
                continue;
            ClipSettings& clip = photo.clip;
            clip.trimStart = 0;
            clip.trimLength.reset();
            clip.speedSections.reset();
            clip.speedRamp.reset();
            clip.playbackSpeed.reset();
            clip.freezeSec.reset();
            photo.clipSeconds.reset();
            clip.punchScale.reset();
            clip.punchCenterX.reset();
            clip.punchCenterY.reset();
            clip.whiteBalance.reset();
            clip.light.reset();
            clip.lens.reset();
            clip.rampBlurAmount.reset();
            clip.reversed = false;
            clip.extendMode = ClipExtendMode::none;
            clip.rotationQuarterTurns = 0;
            clip.mirrored = false;
            break;
        }
    });
    // Moving the snapshot past the reset keeps it from being recorded again as "Trim Edits". The
    // load() that follows sees an untrimmed clip and may suggest a window again.
    if (const Project* now = listing())
        sessionSnapshot = *now;
    load();
}

void TrimSheetModel::deleteCurrentClip()
{
    const Project* project = listing();
    const qsizetype i = videoIDs().indexOf(currentID);
    if (!project || i < 0)
        return;
    if (m_services.pushUndo)
        m_services.pushUndo(*project, QStringLiteral("Delete Clip"));
    const QUuid id = currentID;
    write([&](Project& p) { p.photos.removeIf([&](const ProjectPhoto& photo) { return photo.id == id; }); });
    // The deletion already has its own step, so the snapshot must move on before setCurrentID()
    // compares it with the listing.
    if (const Project* now = listing())
        sessionSnapshot = *now;
    showDeleteConfirm = false;
    const QList<QUuid> remaining = videoIDs();
    if (remaining.isEmpty()) {
        cancel();
        return;
    }
    setCurrentID(remaining[std::min(i, remaining.size() - 1)]);
}
