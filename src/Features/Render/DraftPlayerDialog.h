#pragma once

#include <QDialog>

class QMediaPlayer;
class QPushButton;

// The finished draft, played in a window-modal dialog: "Draft preview — half resolution", the
// film with play/pause and a position slider, and "Done". However the dialog closes, the draft
// folder is emptied and removed.
class DraftPlayerDialog : public QDialog {
    Q_OBJECT
public:
    DraftPlayerDialog(const QString& filmPath, bool widescreen, QString draftFolder, QWidget* parent = nullptr);

    QMediaPlayer* player() const { return m_player; }
    QPushButton* doneButton() const { return m_done; }

private:
    QMediaPlayer* m_player;
    QPushButton* m_done;
};
