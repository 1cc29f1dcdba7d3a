#pragma once

#include "Features/Trim/TrimSheetModel.h"
#include "Features/Trim/TrimSheetTips.h"
#include "Models/Listing/RenderFormat.h"

#include <QUuid>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class Defaults;
class ProjectStore;
class QLabel;
class QPushButton;
class QScrollArea;
class TrimFramePlayer;
class TrimReadout;
class TrimStage;
class TrimTimeline;
class TrimToolColumn;
class TrimDropperOverlay;
class TrimFramingBlock;
class TrimInlineTransport;
class QFrame;
class QTimer;
struct TrimLiveLook;
class UndoManager;

// Where a visit's "Trim Edits", "Reset Clip" and "Delete Clip" steps go; without both an undo
// manager and a store they are not recorded. Defaults hold the snapping preference and whether
// the tips were shown; without them the tips open only when asked for.
struct TrimSheetHistory {
    UndoManager* undo = nullptr;
    ProjectStore* store = nullptr;
    Defaults* defaults = nullptr;
};

// The edit bay of one video clip of a listing, shown as a trim window's content and by the trim
// demonstration. It edits a private copy of the clip's trim and look and writes it into the
// listing only on save; the listing is reached through `listing` by id at every access, so one
// that went away is neither read nor written. Main thread.


class TrimSheet : public QWidget {
    Q_OBJECT
public:
    struct Header {
        QString title;
        QString subtitle;
        bool operator==(const Header&) const = default;
    };

    using History = TrimSheetHistory;

    // No format: the sheet steps through every video clip of the listing.
    TrimSheet(TrimSheetModel::Listing listing, const QUuid& photoID, std::optional<RenderFormat> format,
              History history = {}, QWidget* parent = nullptr);
    ~TrimSheet() override;

    // A vertical sheet is any format but 16:9; it says whether the clip can be framed sideways.
    static bool isVertical(std::optional<RenderFormat> format);
    static Header header(std::optional<RenderFormat> format, bool sourceHasHorizontalSlack);

    TrimSheetModel& model() { return *m_model; }
    const TrimSheetModel& model() const { return *m_model; }
    const Project* listing() const { return m_listing.read ? m_listing.read() : nullptr; }
    QUuid currentID() const { return m_model->currentID; }
    std::optional<RenderFormat> format() const { return m_model->format; }
    // The source clip's length in seconds; 0 until it is known.
    double duration() const { return m_model->duration; }
    QString title() const;
    TrimTimeline* timeline() const { return m_timeline; }
    TrimStage* stage() const { return m_stage; }
    TrimFramePlayer* player() const { return m_player; }
    TrimToolColumn* tools() const { return m_tools; }
    TrimDropperOverlay* dropper() const { return m_dropper; }
    // The vertical sheet's framing block; null in other sheets.
    TrimFramingBlock* framing() const { return m_framing; }
    // The vertical sheet's transport over a picture that is 9:16 already; null in other sheets.
    TrimInlineTransport* inlineTransport() const { return m_inlineTransport; }
    TrimReadout* readout(const QString& label) const;
    QPushButton* button(const QString& text) const;
    // The tips sheet, over this sheet; shown again (not twice) when it is already open.
    void showTips();
    TrimSheetTipsView* tips() const { return m_tips; }

    // The window goes: the visit's changes become one step of the application's history. Once.
    void finish();

signals:
    // The clip's length is known (0 when it could not be read).
    void loaded(double duration);
    // The sheet asks to be closed.
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Tab walks every control of the sheet in reading order.
    bool focusNextPrevChild(bool next) override;
    // The sheet's keys keep working while one of its controls has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeActionRow();
    QWidget* makeTimelineBlock();
    QWidget* makeBottomBar();
    // The vertical sheet's picture column: the crop, Play/Pause and "Frame on subject".
    QWidget* makeCropColumn();
    void refresh();
    // Handles a press of one of the sheet's own keys; false when the key is not one of them.
    bool handleSheetKey(QKeyEvent& event);
    // The tips stand beside the tools, never over them.
    void placeTips();
    void followLook();
    void layoutTimeline();
    void confirmDelete();

    TrimSheetModel::Listing m_listing;
    History m_history;
    std::unique_ptr<TrimSheetModel> m_model;
    TrimFramePlayer* m_player = nullptr;
    bool m_started = false;
    bool m_finished = false;
    int m_announcedLoad = 0;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    TrimStage* m_stage = nullptr;
    QPushButton* m_punchBadge = nullptr;
    QWidget* m_timelineBlock = nullptr;
    QScrollArea* m_timelineArea = nullptr;
    TrimTimeline* m_timeline = nullptr;
    QPushButton* m_selectTool = nullptr;
    QPushButton* m_bladeTool = nullptr;
    TrimReadout* m_in = nullptr;
    TrimReadout* m_out = nullptr;
    TrimReadout* m_length = nullptr;
    QLabel* m_lengthNote = nullptr;
    QPushButton* m_zoomReset = nullptr;
    QPushButton* m_edited = nullptr;
    QPushButton* m_original = nullptr;
    QPushButton* m_play = nullptr;
    QWidget* m_actionRow = nullptr;
    QPushButton* m_autoPick = nullptr;
    QLabel* m_building = nullptr;
    QPushButton* m_grab = nullptr;
    TrimToolColumn* m_tools = nullptr;
    TrimDropperOverlay* m_dropper = nullptr;
    // The look the picture wears follows the tools a quarter second after the last change.
    QTimer* m_lookDebounce = nullptr;
    std::shared_ptr<const TrimLiveLook> m_look;
    QLabel* m_counter = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_saveClose = nullptr;
    QPushButton* m_saveNext = nullptr;
    QPushButton* m_save = nullptr;
    QPointer<TrimSheetTipsView> m_tips;
    QWidget* m_cropControls = nullptr;
    QPushButton* m_cropPlay = nullptr;
    QPushButton* m_frameSubject = nullptr;
    QFrame* m_framingDivider = nullptr;
    QScrollArea* m_toolsArea = nullptr;
    // The sheet's blocks in the order it reads, for Tab.
    QList<QPointer<QWidget>> m_focusBlocks;
    TrimFramingBlock* m_framing = nullptr;
    TrimInlineTransport* m_inlineTransport = nullptr;
};
