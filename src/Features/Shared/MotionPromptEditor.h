#pragma once

#include "Models/Listing/ProjectPhoto.h"

#include <QDialog>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class ProjectStore;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QWidget;

// The sheet in which the user rewrites the camera half of one still's AI motion prompt. It shows
// the editable camera text, the locked safety base that is always appended, and the final prompt
// exactly as it will be sent. Only Save and Reset to automatic change the listing; both act on
// the still as the store holds it at that moment, so a still deleted meanwhile is left alone.
class MotionPromptEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 560;

    MotionPromptEditor(ProjectStore& store, const QUuid& listingID, const QUuid& photoID, QWidget* parent = nullptr);

    // The still as the store holds it now, or none when it or its listing is gone.
    std::optional<ProjectPhoto> photo() const;
    // The trimmed camera text, one space and the safe base; the safe base alone without text.
    QString fullPreview() const;

    QPlainTextEdit* cameraEditor() const { return m_camera; }
    QLabel* lockedBlock() const { return m_locked; }
    QLabel* previewBlock() const { return m_preview; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* resetButton() const { return m_reset; }

public slots:
    // Stores the trimmed text as the still's custom camera move and closes.
    void save();
    // Gives the still back its automatic camera clause and closes.
    void resetToAuto();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Fills the camera text once for the life of the sheet, from the still as it is when shown.
    void loadInitial();
    void refresh();
    QString trimmedCameraText() const;
    // Applies change to the still inside its listing, through the store; nothing when it is gone.
    void changeStill(const std::function<void(ProjectPhoto&)>& change);
    QList<LivingElement> livingElements() const;
    QWidget* section(const QString& title, const QString& note, QWidget* content);
    QWidget* header();
    QWidget* footer();

    ProjectStore& m_store;
    QUuid m_listingID;
    QUuid m_photoID;
    bool m_loaded = false;
    QPlainTextEdit* m_camera;
    QLabel* m_locked;
    QLabel* m_preview;
    QPushButton* m_reset = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
};
