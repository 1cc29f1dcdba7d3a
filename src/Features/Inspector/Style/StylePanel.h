#pragma once

#include "Models/Presets/FormatStyle.h"

#include <QPointer>
#include <QWidget>

class FormSection;
class FormToolSection;
class ListingEditor;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The Style tab of the Cinema and Reel lanes: the lane's clip editing, the hand-overs and
// cards between and around clips, the shot defaults, and the AI camera moves and smart trim.
// Every control reads and writes the style of the lane being edited; the panel follows the
// listing and the editor's state as they change.
class StylePanel : public QWidget {
    Q_OBJECT
public:
    explicit StylePanel(ListingEditor& editor, QWidget* parent = nullptr);
    ~StylePanel() override;

    void refresh();

    FormSection* editClipsSection() const { return m_editClips; }
    FormSection* betweenSection() const { return m_between; }
    FormSection* defaultsSection() const { return m_defaults; }
    FormToolSection* cameraMotionSection() const { return m_cameraMotion; }
    FormToolSection* videoClipsSection() const { return m_videoClips; }

private:
    void buildEditClips();
    void buildBetween();
    void buildDefaults();
    void buildCameraMotion();
    void buildVideoClips();
    void refreshTools();
    void setRowShown(FormSection* section, QWidget* field, bool shown);
    // Reads the lane's style, changes it and writes it back whole.
    template <class Change>
    void editStyle(Change change);
    // A control that writes one field of the lane's style.
    template <class E>
    void bindPicker(QComboBox* picker, E FormatStyle::*field);
    void bindSeconds(QDoubleSpinBox* stepper, double FormatStyle::*field);

    ListingEditor& m_editor;
    bool m_hasKey = false;

    FormSection* m_editClips = nullptr;
    QPushButton* m_trimClips = nullptr;
    QPushButton* m_aiCut = nullptr;
    QLabel* m_aiCutStatus = nullptr;

    FormSection* m_between = nullptr;
    QLabel* m_lookName = nullptr;
    QPushButton* m_reset = nullptr;
    QComboBox* m_transition = nullptr;
    QDoubleSpinBox* m_transitionLength = nullptr;
    QComboBox* m_cardStyle = nullptr;
    QComboBox* m_cardType = nullptr;
    QComboBox* m_cardEntrance = nullptr;
    QDoubleSpinBox* m_cardLength = nullptr;
    QLabel* m_outroNote = nullptr;
    QComboBox* m_intro = nullptr;
    QComboBox* m_introBackdrop = nullptr;
    QSpinBox* m_coldOpen = nullptr;
    QLabel* m_estimate = nullptr;

    FormSection* m_defaults = nullptr;
    QDoubleSpinBox* m_shotLength = nullptr;
    QComboBox* m_motionEnergy = nullptr;

    FormToolSection* m_cameraMotion = nullptr;
    QPointer<QPushButton> m_suggestMoves;
    QPointer<QLabel> m_cameraNote;
    FormToolSection* m_videoClips = nullptr;
    QPointer<QWidget> m_smartTrimRow;
    QPointer<QPushButton> m_smartTrim;
    QPointer<QLabel> m_videoNote;
};
