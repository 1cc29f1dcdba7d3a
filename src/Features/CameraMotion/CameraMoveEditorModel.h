#pragma once

#include "Features/Shared/StoredListing.h"
#include "Models/Listing/CameraMove.h"
#include "Models/Listing/CameraMovePreset.h"
#include "Models/Listing/MotionEnergy.h"
#include "Models/Listing/RenderFormat.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <optional>

// What the camera-move sheet edits and computes for one still at a time: the move of one format
// kept here until a save, a step or a format switch writes it into the still; the windows of its
// two keyframes over the picture on the stage, drawn with the renderers' own crop so the window
// shown is the window the film shows; dragging, zoom, easing, presets and the automatic move.
// Plain state, no widgets; main thread.
class CameraMoveEditorModel {
public:
    enum class Mode { edit, preview };
    // A drag moves nothing until it has travelled this far, in stage points.
    static constexpr double dragThreshold = 10.0;

    CameraMoveEditorModel(StoredListing listing, const QUuid& photoID);

    // --- State ---
    const QUuid& currentID() const { return m_currentID; }
    const CameraMove& move() const { return m_move; }
    Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }
    RenderFormat editFormat() const { return m_editFormat; }
    bool editingEnd() const { return m_editingEnd; }
    void setEditingEnd(bool end) { m_editingEnd = end; }
    double previewT() const { return m_previewT; }
    void setPreviewT(double t) { m_previewT = t; }
    bool isAuto() const { return m_isAuto; }
    // The loaded picture's size in pixels; empty while there is none.
    QSizeF pixelSize() const { return m_pixelSize; }
    void setPixelSize(const QSizeF& size) { m_pixelSize = size; }

    // --- Derived ---
    // The still's place in the listing's whole media list; none once it has left the listing.
    std::optional<int> photoIndex() const;
    QList<QUuid> stillIDs() const;
    // The current item's place among the stills; none when it is not one of them.
    std::optional<int> stillPosition() const;
    double targetAspect() const;
    MotionEnergy energy() const;
    CameraKeyframe editedKeyframe() const;
    // The end window is drawn only where it differs from the start.
    bool endDiffers() const;

    // --- Loading and writing back ---
    void loadMove();
    // Writes the move for the format (the edit format when none): none while automatic.
    void commit(std::optional<RenderFormat> format = std::nullopt);
    // Commits the format shown so far, then shows the new one's move.
    void setEditFormat(RenderFormat format);
    // Commits, then moves to the still `delta` places on among the stills; false when it stays.
    bool step(int delta);
    // The still shown becomes another (by a step); its move loads.
    void setCurrentID(const QUuid& id);

    // --- Editing ---
    void useAutomatic();
    void applyPreset(CameraMovePreset preset);
    std::optional<CameraMovePreset> matchedPreset() const;
    // The "Move" picker: none ("Custom") changes nothing.
    void choosePreset(std::optional<CameraMovePreset> preset);
    void setEditingKeyframe(const CameraKeyframe& keyframe);
    double zoom() const { return editedKeyframe().zoom; }
    void setZoom(double zoom);
    MoveEasing easing() const { return m_move.easing; }
    void setEasing(MoveEasing easing);

    // --- Stage geometry, in stage points ---
    std::optional<QRectF> fittedImageFrame(const QSizeF& stage) const;
    QRectF viewRect(const QRectF& fitted, const CameraKeyframe& keyframe) const;
    // One change of a drag over the stage, by its translation since the press.
    void dragChanged(const QSizeF& stage, const QPointF& translation);
    void dragEnded();

private:
    CameraMove automaticMove(int index) const;
    void writeOne(const std::function<void(Project&, qsizetype)>& change) const;

    StoredListing m_listing;
    QUuid m_currentID;
    CameraMove m_move = CameraMove::still();
    Mode m_mode = Mode::edit;
    RenderFormat m_editFormat = RenderFormat::vertical9x16;
    bool m_editingEnd = false;
    double m_previewT = 0;
    bool m_isAuto = true;
    QSizeF m_pixelSize;
    std::optional<QPointF> m_dragStartOriginPx;
    bool m_dragging = false;
};
