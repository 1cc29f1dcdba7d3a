#pragma once

#include "Features/Shared/StoredListing.h"

#include <QDialog>
#include <QString>
#include <QUuid>

class PlayerView;
class QLabel;
class QMediaPlayer;
class QPushButton;
class QStackedWidget;

// "Clip Preview": renders one still's Cinema camera move on this machine into a short silent
// film, on a worker, and plays it once. Each time the sheet shows, and on "Re-render", a new
// render starts; only the newest render's result is shown, so a player never stands beside an
// error. Nothing is written to the listing. Main thread.
class ClipPreviewSheet : public QDialog {
    Q_OBJECT
public:
    ClipPreviewSheet(StoredListing listing, const QUuid& photoID, QWidget* parent = nullptr);
    ~ClipPreviewSheet() override;

    bool isGenerating() const { return m_generating; }
    // The film of the last successful render; empty while there is none.
    const QString& filmPath() const { return m_film; }
    QMediaPlayer* player() const { return m_player; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* fileLabel() const { return m_file; }
    QPushButton* rerenderButton() const { return m_rerender; }

public slots:
    void renderLocalPreview();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    StoredListing m_listing;
    QUuid m_photoID;
    quint64 m_generation = 0;
    bool m_generating = false;
    QString m_film;
    QString m_error;
    QMediaPlayer* m_player = nullptr;
    PlayerView* m_view;
    QStackedWidget* m_area;
    QLabel* m_placeholder;
    QLabel* m_file;
    QLabel* m_engine;
    QLabel* m_status;
    QPushButton* m_rerender;
};
