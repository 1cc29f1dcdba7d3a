#pragma once

#include "Models/Listing/KlingQuality.h"
#include "Models/Listing/MotionEngine.h"
#include "Models/Listing/RenderFormat.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

// The clip setup sheet's top row: title, lane and engine, the batch's AI tier, the engines
// menu, "Let AI choose", "Reuse horizontal", the ready count and the provider badge. It shows
// what it is given and asks for actions by signals. Main thread.
class ClipBatchHeaderBar : public QWidget {
    Q_OBJECT
public:
    struct Context {
        RenderFormat format = RenderFormat::horizontal16x9;
        MotionEngine engine = MotionEngine::studioMotion;
        bool cutHasAI = false;
        int units = 0;
        // The units that render a clip (AI and reuse), and how many of them are ready: a cut
        // that mixes in locally drawn shots can still read all ready.
        int clipUnits = 0;
        int ready = 0;
        bool anyReframeEligible = false;
        bool planning = false;
        bool canPlan = false;
        bool preparing = false;
        KlingQuality tier = KlingQuality::standard;
    };

    explicit ClipBatchHeaderBar(QWidget* parent = nullptr);

    void setContext(const Context& context);
    const Context& context() const { return m_context; }

signals:
    void tierChosen(KlingQuality quality);
    void allEnginesRequested(MotionEngine engine);
    void planRequested();
    void reuseRequested();

private:
    void placeBadge();

    Context m_context;
    QLabel* m_lane = nullptr;
    QWidget* m_tiers = nullptr;
    QButtonGroup* m_tierGroup = nullptr;
    QToolButton* m_engines = nullptr;
    QPushButton* m_plan = nullptr;
    QPushButton* m_reuse = nullptr;
    QLabel* m_ready = nullptr;
    QHBoxLayout* m_row = nullptr;
    QPointer<QWidget> m_badge;
    std::optional<bool> m_badgeForAI;
};
