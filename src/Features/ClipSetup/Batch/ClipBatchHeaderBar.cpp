/*
 * Builds the row's widgets once and afterwards only shows, hides, enables and relabels them from a
 * Context. The owner pushes a whole Context through setContext, which overwrites the stored one;
 * clicks travel the other way as signals, and the bar carries out none of them itself. The tier is
 * the one value the bar changes in its own copy, ahead of the owner's next setContext. The badge
 * is the exception to the fixed widgets, as it is replaced when the cut gains or loses its AI
 * clips.
 */
#include "Features/ClipSetup/Batch/ClipBatchHeaderBar.h"

#include "Features/ClipSetup/Batch/ClipBatchHeader.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/PoweredByBadge.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

ClipBatchHeaderBar::ClipBatchHeaderBar(QWidget* parent) : QWidget(parent)
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(16, 16, 16, 16);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Fabricate Clips"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    title->setFont(bold);
    titles->addWidget(title);
    m_lane = new QLabel;
    m_lane->setTextFormat(Qt::PlainText);
    m_lane->setForegroundRole(QPalette::PlaceholderText);
    titles->addWidget(m_lane);

    m_tiers = new QWidget;
    m_tiers->setMaximumWidth(320);
    auto* segments = new QHBoxLayout(m_tiers);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    m_tierGroup = new QButtonGroup(this);
    m_tierGroup->setExclusive(true);
    for (const ClipBatchHeader::TierSegment& segment : ClipBatchHeader::tierSegments()) {
        auto* button = new QToolButton;
        button->setText(segment.label);
        button->setCheckable(true);
        button->setAutoRaise(false);
        // The button's id in the group is the quality's numeric value. The choice handler casts it
        // back, and setContext finds the button to check by the same number, so both depend on
        // this id.
        m_tierGroup->addButton(button, int(segment.quality));
        segments->addWidget(button);
    }
    CheckedState::onChoice(m_tierGroup, this, [this](int id) {
        const auto quality = KlingQuality(id);
        // Choosing the tier already in the context emits nothing, which spares the owner a
        // needless rebuild.
        if (quality == m_context.tier)
            return;
        // Stored before the signal goes out, so a slot that reads context() or calls setContext
        // from within it already meets the new tier.
        m_context.tier = quality;
        emit tierChosen(quality);
    });
    titles->addWidget(m_tiers);
    m_row->addLayout(titles);
    m_row->addStretch(1);

    m_engines = new QToolButton;
    m_engines->setText(QStringLiteral("Engines"));
    m_engines->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_engines);
    connect(menu->addAction(QStringLiteral("All AI Cinematic — Kling")), &QAction::triggered, this,
            [this] { emit allEnginesRequested(MotionEngine::aiCinematic); });
    connect(menu->addAction(QStringLiteral("All Zivado Veziva — free")), &QAction::triggered, this,
            [this] { emit allEnginesRequested(MotionEngine::studioMotion); });
    m_engines->setMenu(menu);
    m_row->addWidget(m_engines);

    m_plan = new QPushButton;
    connect(m_plan, &QPushButton::clicked, this, &ClipBatchHeaderBar::planRequested);
    m_row->addWidget(m_plan);

    m_reuse = new QPushButton(QStringLiteral("Reuse horizontal"));
    connect(m_reuse, &QPushButton::clicked, this, &ClipBatchHeaderBar::reuseRequested);
    m_row->addWidget(m_reuse);

    m_ready = new QLabel;
    m_ready->setTextFormat(Qt::PlainText);
    m_row->addWidget(m_ready);

    // Comes last because setContext touches nearly all the widgets made above. It shows the
    // default context until the owner passes a real one.
    setContext(m_context);
}

// m_badgeForAI starts out empty, which equals neither true nor false, so the first call always
// builds a badge. Later calls build one only when cutHasAI flips, and other refreshes leave the
// widget alone.
void ClipBatchHeaderBar::placeBadge()
{
    if (m_badgeForAI == m_context.cutHasAI)
        return;
    m_badgeForAI = m_context.cutHasAI;
    // Deleting a widget also takes it out of its layout, and on the first call the pointer is
    // null, which delete accepts. The new badge is appended, so it stays at the end of the row.
    delete m_badge;
    m_badge = new PoweredByBadge(ClipBatchHeader::badgeProvider(m_context.cutHasAI));
    m_row->addWidget(m_badge);
}

void ClipBatchHeaderBar::setContext(const Context& context)
{
    // The context is stored before the tier button is checked below, so the choice handler would
    // find the tier unchanged and emit nothing.
    m_context = context;
    m_lane->setText(ClipBatchHeader::laneEngineLine(context.format, context.engine));
    m_tiers->setVisible(context.cutHasAI);
    m_tiers->setEnabled(!context.preparing);
    CheckedState::show(m_tierGroup->button(int(context.tier)), true);

    const bool anyUnit = context.units > 0;
    m_engines->setVisible(anyUnit);
    m_plan->setVisible(anyUnit);
    m_plan->setText(context.planning ? QStringLiteral("Planning…") : QStringLiteral("Let AI choose"));
    m_plan->setEnabled(context.canPlan && !context.planning);
    m_reuse->setVisible(context.anyReframeEligible);

    const ClipBatchHeader::ReadyCount ready = ClipBatchHeader::readyCount(context.ready, context.clipUnits);
    m_ready->setVisible(anyUnit && context.cutHasAI);
    m_ready->setText(ready.text);
    // The empty style sheet removes the green left by an earlier call; the muted palette role then
    // sets the colour.
    m_ready->setStyleSheet(ready.allReady ? QStringLiteral("color: #34c759;") : QString());
    if (!ready.allReady)
        m_ready->setForegroundRole(QPalette::PlaceholderText);
    placeBadge();
}
