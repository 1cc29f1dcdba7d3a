#pragma once

#include "Models/Listing/MotionEngine.h"
#include "Models/Listing/RenderFormat.h"
#include "Features/Shared/EditorState.h"

#include <QWidget>

#include <optional>

class ClipRenderQueue;
class ListingEditor;
class QAbstractButton;
class QLabel;
class QProgressBar;
class QSpinBox;
class QPushButton;
class QVBoxLayout;
struct Project;

// The Clip Factory's inspector. On top, Prepare All: what the horizontal cut would turn into
// footage (counted again whenever its key changes), the run's progress with a way to stop it, and
// the last run's summary. Then one row per edit lane (Cinema, Reel) choosing how its stills
// move (on-device or AI clips, the last choice kept as the default for new listings), the
// hero-pair length of AI lanes, and the way into the clip setup of a cut holding AI shots; under
// them what the listing's clip queue is still rendering or why it waits. Follows the editor's
// listing; main thread.
class FactoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit FactoryPanel(ListingEditor& editor, QWidget* parent = nullptr);

    static MotionEngine engineOf(const Project& listing, RenderFormat lane);
    static QString fabricateTitle(const QString& label);
    // The caption of a lane without AI shots, by its engine.
    static QString idleCaption(MotionEngine engine);
    // The queue's line: none while nothing waits or renders.
    static std::optional<QString> queueLine(const ClipRenderQueue* queue);

    void refresh();
    void refreshQueueLine();

    // The clip setup sheet can be opened from this editor.
    bool clipSetupAvailable() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct LaneRow {
        RenderFormat format;
        QString label;
        QAbstractButton* studio;
        QAbstractButton* ai;
        QWidget* pairRow;
        QSpinBox* pairSeconds;
        QPushButton* fabricate;
        QLabel* caption;
    };
    void addLane(RenderFormat format, const QString& label);
    void choose(const LaneRow& row, MotionEngine engine);
    void addPrepareSection(QVBoxLayout* column);
    void refreshPrepare(const Project& listing, const EditorState& state);
    void showTally(const std::optional<PrepareTally>& tally);
    // The button's recount task: while the section is on screen.
    void recountIfShown();

    ListingEditor& m_editor;
    QList<LaneRow> m_rows;
    QLabel* m_queue;
    bool m_filling = false;

    QWidget* m_prepareBox = nullptr;  // while the listing holds a still
    QPushButton* m_prepare = nullptr;
    QWidget* m_runRow = nullptr;
    QProgressBar* m_bakeBar = nullptr;
    QWidget* m_runSpinner = nullptr;
    QLabel* m_runText = nullptr;
    QWidget* m_countingRow = nullptr;
    QWidget* m_tallyBox = nullptr;
    QList<QWidget*> m_tallyRows;
    QPushButton* m_fabricateWaiting = nullptr;
    std::optional<PrepareTally> m_shownTally;
    QLabel* m_footage = nullptr;
    QPushButton* m_result = nullptr;
};
