#pragma once

#include "Features/CameraMotion/CameraMoveEditorModel.h"

#include <QDialog>

class CameraMotionStage;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QVariantAnimation;
class QWidget;

// The "Camera Motion" sheet over one still of a listing: the format and mode pickers, the move
// picker, the stage, the zoom, easing and window controls or the preview scrubber, and the bar
// that cancels, falls back to the automatic move, saves and steps through the listing's stills.
// It opens on the vertical format at the start window. The still loads on a worker; a load that
// finishes after a step to another still is dropped. Main thread.
class CameraMotionSheet : public QDialog {
    Q_OBJECT
public:
    CameraMotionSheet(StoredListing listing, const QUuid& photoID, QWidget* parent = nullptr);
    ~CameraMotionSheet() override;

    CameraMoveEditorModel& model() { return m_model; }
    CameraMotionStage* stage() const { return m_stage; }
    QPushButton* formatButton(RenderFormat format) const;
    QPushButton* modeButton(CameraMoveEditorModel::Mode mode) const;
    QComboBox* movePicker() const { return m_movePicker; }
    QSlider* zoomSlider() const { return m_zoom; }
    QLabel* zoomReadout() const { return m_zoomReadout; }
    QSlider* previewSlider() const { return m_preview; }
    QLabel* previewReadout() const { return m_previewReadout; }
    QLabel* positionCaption() const { return m_position; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* saveCloseButton() const { return m_saveClose; }
    QPushButton* saveNextButton() const { return m_saveNext; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* useAutomaticButton() const { return m_useAutomatic; }

public slots:
    void saveAndStep(int delta);
    void saveAndClose();
    void playPreview();

private:
    void load();
    void refresh();
    QWidget* buildEditControls();
    QWidget* buildPreviewControls();
    QWidget* buildBottomBar();

    CameraMoveEditorModel m_model;
    StoredListing m_listing;
    quint64 m_loadGeneration = 0;
    bool m_refreshing = false;
    CameraMotionStage* m_stage = nullptr;
    QButtonGroup* m_formats = nullptr;
    QButtonGroup* m_modes = nullptr;
    QButtonGroup* m_windows = nullptr;
    QButtonGroup* m_easings = nullptr;
    QComboBox* m_movePicker = nullptr;
    QLabel* m_previewHint = nullptr;
    QWidget* m_editControls = nullptr;
    QWidget* m_previewControls = nullptr;
    QSlider* m_zoom = nullptr;
    QLabel* m_zoomReadout = nullptr;
    QSlider* m_preview = nullptr;
    QLabel* m_previewReadout = nullptr;
    QLabel* m_position = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_saveClose = nullptr;
    QPushButton* m_saveNext = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_useAutomatic = nullptr;
    QVariantAnimation* m_play = nullptr;
};
