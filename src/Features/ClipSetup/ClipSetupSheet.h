#pragma once

#include "Features/ClipSetup/ClipSetupEdits.h"
#include "Features/ClipSetup/ClipSetupLanes.h"
#include "Features/ClipSetup/ClipSetupModel.h"
#include "Features/Shared/StoredListing.h"
#include "Platform/Clock.h"
#include "Platform/Tasks.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class ClipFramingStrip;
class ClipRenderQueue;
class ClipStatusDot;
class PlayerView;
class QLabel;
class QListWidget;
class QMediaPlayer;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class ReframePreviewPlayer;
class SpendLedger;
struct Project;
struct ProjectPhoto;

// The clip setup sheet of one cut (a format of a listing), window-modal over the editor: every
// shot of the cut as a unit of clip work, in cut order, with its thumbnails, length and live
// state in the listing's clip render queue, and the shots left out of the cut; beside the list
// the current unit's preview, framing, settings and actions. Every control writes the listing
// through the store and then rebuilds the units off the main thread; only the newest rebuild is
// taken. The queue outlives the sheet: clips queued here go on rendering after it closes.
// The header and the footer keep room for the batch actions (headerSlot(), footerSlot()).
// Main thread.
class ClipSetupSheet : public QDialog {
    Q_OBJECT
public:
    using Status = ClipRenderQueue::Status;

    struct Services {
        ClipRenderQueue* queue = nullptr;  // the listing's; required
        SpendLedger* ledger = nullptr;     // none: no budget is known
        std::shared_ptr<Clock> clock = Clock::system();
        // Asked on a worker when the sheet opens: the image-to-video provider is switched on and
        // its key is stored. Until it answers, and without it, the key counts as missing.
        std::function<bool()> providerKeyStored;
        std::function<void(const QUrl&)> openUrl;  // the desktop's; none opens nothing
        QString supportAddress;
        QString providerName = QStringLiteral("fal");
        QString appVersion;
        QString cacheDirectory;  // the render cache
        // The camera-move editor of one still, made unopened over `parent`; none leaves
        // "Advanced…" off.
        std::function<QDialog*(const QUuid& photoID, QWidget* parent)> moveEditor;
        // Makes the player of a preview film, loaded with it; none: a media player of the file.
        std::function<QMediaPlayer*(const QUrl& film, QObject* parent)> player;
    };

    ClipSetupSheet(StoredListing listing, RenderFormat format, Services services, QWidget* parent = nullptr);
    ~ClipSetupSheet() override;

    // Escape, or closing the sheet, cancels: what its controls changed in the listing since it
    // opened is put back (the order and cuts of the lanes, and each shot's clip settings), and
    // only that: what others wrote meanwhile stays, and a shot gone meanwhile is not brought
    // back into a lane. Clips made meanwhile stay where the queue keeps them. Done keeps the changes.
    void reject() override;
    // Changes the listing as one of the sheet's own edits, which a cancel takes back; the batch
    // rows write through here too. False when the listing is gone.
    bool write(const std::function<void(Project&)>& change);

    const ClipSetupModel& model() const { return m_model; }
    RenderFormat format() const { return m_model.format(); }
    Status status(const QString& key) const;
    bool keyMissing() const;

    // Empty rows the batch actions of the header and the footer fill.
    QWidget* headerSlot() const { return m_headerSlot; }
    QWidget* footerSlot() const { return m_footerSlot; }
    // The batch rows take the header and the footer whole: their title, status line and Done
    // replace the sheet's own.
    void setBatchRows(QWidget* header, QWidget* footer);
    // The units are read afresh from the listing as it is now.
    void rebuildUnits() { rebuild(false); }

    // The parts the tests and the smoke run look at.
    QListWidget* clipList() const { return m_list; }
    QListWidget* excludedList() const { return m_excluded; }
    QStackedWidget* body() const { return m_body; }
    QWidget* detailPane() const { return m_detail; }
    QLabel* hintLine() const { return m_hint; }
    QLabel* reuseLine() const { return m_reuseText; }
    QLabel* planError() const { return m_planError; }
    QWidget* previewBox() const { return m_previewBox; }
    QList<ClipFramingStrip*> framingStrips() const;
    QMediaPlayer* studioPlayer() const { return m_studioPlayer; }
    QMediaPlayer* aiPlayer() const { return m_aiPlayer; }
    ReframePreviewPlayer* reframePlayer() const { return m_reframePlayer; }
    bool studioRendering() const { return m_studioRendering; }
    const QString& studioFilm() const { return m_studioFilm; }
    const QString& aiFilm() const { return m_aiFilm; }
    QPushButton* actionButton(const QString& text) const;
    // The guide open over the sheet, if any.
    QDialog* guide() const { return m_guide; }

    // The actions of the action row and its keys.
    void primaryAction();
    void rerollCurrent();
    void advance();
    void stepBack();
    void togglePlayback();
    void select(int index);

    // The hand-off of the list's drop: the rows at `from` go before the row that was at `to`.
    void moveUnits(const QList<int>& from, int to);
    void removeFromCut(const ClipUnit& unit);
    void includeAgain(const QUuid& id);
    void reuseAllEligible();
    void reportPrompt(const ClipUnit& unit);

signals:
    // A rebuild was taken and what is on screen follows it.
    void unitsChanged();
    // The budget gate refused a paid action.
    void refused(const QString& text);

private:
    void installKeys();
    const Project* listing() const { return m_listing.get(); }
    // Writes a change of one shot, then rebuilds.
    void editShot(int photoIndex, const std::function<void(ProjectPhoto&)>& change);
    void rebuild(bool initial);
    void applyUnits(quint64 generation, QList<ClipUnit> units);
    bool gatePaidAction();
    ClipSetupModel::StatusLookup statusLookup() const;

    void fillList();
    QWidget* clipRow(const ClipUnit& unit);
    QWidget* excludedRow(const ProjectPhoto& photo);
    void followQueue();
    void refreshLines();

    // The detail pane (ClipSetupDetail.cpp).
    void fillDetail();
    // Only the preview box and the action row: the queue or a player changed.
    void refreshPreview();
    void detachPlayers();
    void previewContent(const ClipUnit& unit, Status state);
    QWidget* badge(const QString& text, bool spinner, bool failed);
    QWidget* pairFrames(const ClipUnit& unit);
    QWidget* cropControl(const ClipUnit& unit);
    QWidget* panControl(int photoIndex);
    QWidget* cropStrips(const QList<ClipSetupLanes::CropTarget>& targets);
    QWidget* paramControls(const ClipUnit& unit);
    QWidget* studioParams(const ClipUnit& unit, int photoIndex, QVBoxLayout* rows);
    QWidget* engineRow(int photoIndex, bool aiShown);
    QWidget* actionRow(const ClipUnit& unit, Status state);
    void tickRenderClock();

    // The previews (ClipSetupPreviews.cpp).
    void restartPreviews();
    void renderStudioPreview();
    void loadReframePreview();
    void loadAIPlayer();
    void clearStudioPlayer();
    void releasePlayer(QMediaPlayer*& player);
    QMediaPlayer* playerOf(const QString& film);
    void clearReframePlayer();
    void showGuide(bool heroPair);
    void openMoveEditor(const QUuid& photoID);

    StoredListing m_listing;
    ClipSetupEdits m_edits;  // the sheet's own changes since it opened
    Services m_services;
    ClipSetupModel m_model;
    std::optional<bool> m_keyStored;
    std::optional<QString> m_planErrorText;

    QWidget* m_headerSlot;
    QWidget* m_footerSlot;
    QLabel* m_hint;
    QWidget* m_reuseRow;
    QLabel* m_reuseText;
    QLabel* m_planError;
    QLabel* m_title = nullptr;
    QPushButton* m_done = nullptr;
    bool m_batchRows = false;
    QStackedWidget* m_body;
    QListWidget* m_list;
    QLabel* m_excludedHeader;
    QListWidget* m_excluded;
    QWidget* m_detail;
    QVBoxLayout* m_detailLayout;
    QWidget* m_previewBox = nullptr;
    PlayerView* m_playerView = nullptr;
    QWidget* m_actionHolder = nullptr;
    QLabel* m_renderClock = nullptr;
    QTimer m_clockTimer;
    QList<QPointer<ClipStatusDot>> m_dots;
    bool m_fillingList = false;

    QMediaPlayer* m_studioPlayer = nullptr;
    QMediaPlayer* m_aiPlayer = nullptr;
    ReframePreviewPlayer* m_reframePlayer = nullptr;
    bool m_studioRendering = false;
    QString m_studioFilm;
    QString m_aiFilm;
    quint64 m_studioRun = 0;
    quint64 m_reframeRun = 0;
    std::optional<QString> m_aiKey;
    TaskHandle m_studioTask;
    QPointer<QDialog> m_guide;
};
