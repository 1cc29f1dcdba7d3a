#pragma once

#include "Models/Listing/MotionEngine.h"
#include "Models/Listing/RenderFormat.h"

#include <QWidget>

class ClipRenderQueue;
class ListingEditor;
class QAbstractButton;
class QLabel;
class QSpinBox;
class QPushButton;
struct Project;

// The Clip Factory's inspector: one row per edit lane (Cinema, Reel) choosing how its stills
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

    ListingEditor& m_editor;
    QList<LaneRow> m_rows;
    QLabel* m_queue;
    bool m_filling = false;
};
