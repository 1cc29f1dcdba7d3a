/*
 * Keeps a working copy of one still's camera move in one format and carries it to and from the
 * listing. loadMove fills the copy from the stored move or, where there is none, from a computed
 * automatic one. Zoom, easing, preset and drag edits change just the copy and clear m_isAuto;
 * commit writes it back. Since loading overwrites the copy, a format switch or a step commits
 * first. The constructor loads nothing, so loadMove must run before the copy reflects the still.
 */
#include "Features/CameraMotion/CameraMoveEditorModel.h"

#include "Models/Listing/Project.h"

#include <algorithm>
#include <cmath>

CameraMoveEditorModel::CameraMoveEditorModel(StoredListing listing, const QUuid& photoID)
    : m_listing(std::move(listing)), m_currentID(photoID)
{
}

std::optional<int> CameraMoveEditorModel::photoIndex() const
{
    const Project* project = m_listing.get();
    if (!project)
        return std::nullopt;
    for (qsizetype i = 0; i < project->photos.size(); ++i)
        if (project->photos[i].id == m_currentID)
            return int(i);
    return std::nullopt;
}

QList<QUuid> CameraMoveEditorModel::stillIDs() const
{
    QList<QUuid> ids;
    if (const Project* project = m_listing.get())
        for (const ProjectPhoto& item : project->photos)
            if (item.kind == MediaKind::still)
                ids.append(item.id);
    return ids;
}

std::optional<int> CameraMoveEditorModel::stillPosition() const
{
    const qsizetype at = stillIDs().indexOf(m_currentID);
    return at < 0 ? std::nullopt : std::optional<int>(int(at));
}

double CameraMoveEditorModel::targetAspect() const
{
    return m_editFormat == RenderFormat::horizontal16x9 ? 1920.0 / 1080.0 : 1080.0 / 1920.0;
}

MotionEnergy CameraMoveEditorModel::energy() const
{
    const Project* project = m_listing.get();
    if (!project)
        return MotionEnergy::calm;
    return m_editFormat == RenderFormat::horizontal16x9 ? project->horizontalStyle.motionEnergy
                                                        : project->verticalStyle.motionEnergy;
}

CameraKeyframe CameraMoveEditorModel::editedKeyframe() const
{
    return m_editingEnd ? m_move.end : m_move.start;
}

bool CameraMoveEditorModel::endDiffers() const
{
    return m_move.end != m_move.start;
}

// The preset follows from the item's place in the whole media list, clips included, so reordering
// the list can change an automatic move. The index must come from photoIndex, as it is used on the
// photos unchecked.
CameraMove CameraMoveEditorModel::automaticMove(int index) const
{
    const Project* project = m_listing.get();
    const CameraMovePreset preset = CameraMovePresets::autoRotation[size_t(index) % CameraMovePresets::autoRotation.size()];
    const double subject = project ? project->photos[index].clip.verticalCropCenterX.value_or(0.5) : 0.5;
    return CameraMovePresets::move(preset, subject, energy());
}

void CameraMoveEditorModel::loadMove()
{
    const std::optional<int> index = photoIndex();
    if (!index)
        return;
    // A drag origin is in pixels of the window being dragged, so it must not carry over to another
    // move. If the still has left the listing, the return above leaves all the state as it was.
    m_dragStartOriginPx.reset();
    m_dragging = false;
    m_previewT = 0;
    m_editingEnd = false;
    if (const std::optional<CameraMove> stored = m_listing.get()->photos[*index].resolvedMove(m_editFormat)) {
        m_move = *stored;
        m_isAuto = false;
    } else {
        m_move = automaticMove(*index);
        m_isAuto = true;
    }
}

void CameraMoveEditorModel::writeOne(const std::function<void(Project&, qsizetype)>& change) const
{
    // Found again by id inside the write: the still may have moved or gone meanwhile.
    m_listing.set([&](Project& project) {
        for (qsizetype i = 0; i < project.photos.size(); ++i)
            if (project.photos[i].id == m_currentID) {
                change(project, i);
                return;
            }
    });
}

void CameraMoveEditorModel::commit(std::optional<RenderFormat> format)
{
    if (!photoIndex())
        return;
    const RenderFormat target = format.value_or(m_editFormat);
    // Storing nothing is how "automatic" is saved: the next loadMove then finds no stored move and
    // computes one.
    const std::optional<CameraMove> stored = m_isAuto ? std::nullopt : std::optional<CameraMove>(m_move);
    if (target == RenderFormat::horizontal16x9) {
        writeOne([&](Project& project, qsizetype i) { project.photos[i].horizontalMove = stored; });
        return;
    }
    writeOne([&](Project& project, qsizetype i) { project.photos[i].verticalMove = stored; });
    // The automatic move takes verticalCropCenterX as its subject, so the crop has to stay while
    // the move is automatic.
    if (m_isAuto)
        return;
    // A vertical lane that makes this still into an AI clip crops and keys that clip by these
    // positions: they stay, or the clip already made would be lost to a new crop.
    const Project* project = m_listing.get();
    if (!project)
        return;
    const QList<ProjectPhoto> aiStills = project->pairWalkStills(RenderFormat::vertical9x16);
    if (std::ranges::any_of(aiStills, [&](const ProjectPhoto& p) { return p.id == m_currentID; }))
        return;
    // Each reset is its own write and finds the still again by id. With the centre gone, a later
    // automatic move uses the subject 0.5.
    writeOne([](Project& p, qsizetype i) { p.photos[i].clip.verticalCropCenterX.reset(); });
    writeOne([](Project& p, qsizetype i) { p.photos[i].clip.verticalCropEndX.reset(); });
}

void CameraMoveEditorModel::setEditFormat(RenderFormat format)
{
    if (format == m_editFormat)
        return;
    const RenderFormat previous = m_editFormat;
    // The commit must come before m_editFormat changes and loadMove replaces m_move, or the edits
    // to the old format would be lost.
    commit(previous);
    m_editFormat = format;
    loadMove();
}

bool CameraMoveEditorModel::step(int delta)
{
    // The move is written even when the step then fails. With three stills and the last one shown,
    // a delta of 1 gives next = 3, so the call saves and returns false. A delta of 0 passes the
    // check and reloads the same still.
    commit();
    const std::optional<int> at = stillPosition();
    if (!at)
        return false;
    const QList<QUuid> stills = stillIDs();
    const int next = *at + delta;
    if (next < 0 || next >= stills.size())
        return false;
    setCurrentID(stills[next]);
    return true;
}

void CameraMoveEditorModel::setCurrentID(const QUuid& id)
{
    m_currentID = id;
    // The old size belongs to the old picture. While it is empty, fittedImageFrame returns
    // nothing, so drags are ignored until setPixelSize is called for the new one.
    m_pixelSize = {};
    m_mode = Mode::edit;
    loadMove();
}

void CameraMoveEditorModel::useAutomatic()
{
    const std::optional<int> index = photoIndex();
    if (!index)
        return;
    // This changes just the working copy; the stored move is cleared by the next commit.
    m_move = automaticMove(*index);
    m_isAuto = true;
    m_editingEnd = false;
    m_mode = Mode::edit;
}

void CameraMoveEditorModel::applyPreset(CameraMovePreset preset)
{
    // The start window's horizontal centre is passed on as the preset's subject, so switching
    // presets keeps the framing chosen so far as its input.
    m_move = CameraMovePresets::move(preset, m_move.start.cx, energy());
    m_editingEnd = false;
    m_isAuto = false;
}

std::optional<CameraMovePreset> CameraMoveEditorModel::matchedPreset() const
{
    // Nothing records which preset was chosen. Each one is rebuilt from the current start centre
    // and energy and compared with the whole move, and the first equal one wins; a move that
    // equals none counts as custom.
    for (const auto& entry : EnumTraits<CameraMovePreset>::entries)
        if (CameraMovePresets::move(entry.value, m_move.start.cx, energy()) == m_move)
            return entry.value;
    return std::nullopt;
}

void CameraMoveEditorModel::choosePreset(std::optional<CameraMovePreset> preset)
{
    if (preset)
        applyPreset(*preset);
}

void CameraMoveEditorModel::setEditingKeyframe(const CameraKeyframe& keyframe)
{
    (m_editingEnd ? m_move.end : m_move.start) = keyframe;
}

void CameraMoveEditorModel::setZoom(double zoom)
{
    CameraKeyframe keyframe = editedKeyframe();
    keyframe.zoom = zoom;
    setEditingKeyframe(keyframe);
    m_isAuto = false;
}

void CameraMoveEditorModel::setEasing(MoveEasing easing)
{
    m_move.easing = easing;
    m_isAuto = false;
}

std::optional<QRectF> CameraMoveEditorModel::fittedImageFrame(const QSizeF& stage) const
{
    if (m_pixelSize.width() <= 0 || m_pixelSize.height() <= 0 || stage.width() <= 0 || stage.height() <= 0)
        return std::nullopt;
    const double aspect = m_pixelSize.width() / m_pixelSize.height();
    // The tighter side decides the scale. A 4000 by 3000 picture (aspect 1.33) on a 560 by 320
    // stage (1.75) fills the height, giving about 426.7 by 320 with 66.7 free on the left and
    // right.
    QSizeF size = stage.width() / stage.height() < aspect ? QSizeF(stage.width(), stage.width() / aspect)
                                                          : QSizeF(stage.height() * aspect, stage.height());
    return QRectF(QPointF((stage.width() - size.width()) * 0.5, (stage.height() - size.height()) * 0.5), size);
}

QRectF CameraMoveEditorModel::viewRect(const QRectF& fitted, const CameraKeyframe& keyframe) const
{
    const QRectF window = CameraMove::sourceRect(m_pixelSize, keyframe, targetAspect());
    // These are stage points per picture pixel. The pixel size must not be empty here, which holds
    // when the frame comes from fittedImageFrame.
    const double sx = fitted.width() / m_pixelSize.width();
    const double sy = fitted.height() / m_pixelSize.height();
    return {fitted.x() + sx * window.x(), fitted.y() + sy * window.y(), sx * window.width(), sy * window.height()};
}

void CameraMoveEditorModel::dragChanged(const QSizeF& stage, const QPointF& translation)
{
    if (m_mode == Mode::preview)
        return;
    const std::optional<QRectF> fitted = fittedImageFrame(stage);
    if (!fitted)
        return;
    if (!m_dragging) {
        // The threshold applies just until the drag starts. After that, moving back near the press
        // point still moves the window.
        if (std::hypot(translation.x(), translation.y()) < dragThreshold)
            return;
        m_dragging = true;
    }
    const CameraKeyframe edited = editedKeyframe();
    const QRectF window = CameraMove::sourceRect(m_pixelSize, edited, targetAspect());
    // The origin is taken once per drag. Adding the full translation to the window's current place
    // would count earlier movement again on each event.
    if (!m_dragStartOriginPx)
        m_dragStartOriginPx = window.topLeft();
    // Turns a shifted origin into a 0 to 1 share of the free travel. With origin 1000, shift 40,
    // scale 0.1 and room 2000, the window lands at 1400 and the result is 0.7; a shift of 150
    // would reach 2500, is clamped to 2000 and gives 1. Without room the window can't move on that
    // axis, so the centre value 0.5 stands in and the division by zero is avoided.
    const auto place = [](double origin, double shift, double scale, double room) {
        if (room <= 0)
            return 0.5;
        return std::clamp(origin + shift / scale, 0.0, room) / room;
    };
    const double cx = place(m_dragStartOriginPx->x(), translation.x(), fitted->width() / m_pixelSize.width(),
                            m_pixelSize.width() - window.width());
    const double cy = place(m_dragStartOriginPx->y(), translation.y(), fitted->height() / m_pixelSize.height(),
                            m_pixelSize.height() - window.height());
    setEditingKeyframe({cx, cy, edited.zoom});
    m_isAuto = false;
}

void CameraMoveEditorModel::dragEnded()
{
    m_dragStartOriginPx.reset();
    m_dragging = false;
}
