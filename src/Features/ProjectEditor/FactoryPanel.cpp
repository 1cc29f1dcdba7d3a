#include "Features/ProjectEditor/FactoryPanel.h"

#include "Features/Shared/ListingEditor.h"
#include "Models/Listing/EngineMemory.h"
#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "Services/Composition/ClipQueue/ClipRenderQueue.h"
#include "Services/Composition/ClipRenderQueues.h"
#include "Store/ProjectStore.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

QLabel* factoryCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    label->setFont(small);
    return label;
}

}  // namespace

FactoryPanel::FactoryPanel(ListingEditor& editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("factoryPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    auto* header = new QLabel(QStringLiteral("AI Clip Factory"), this);
    QFont bold = header->font();
    bold.setWeight(QFont::DemiBold);
    header->setFont(bold);
    column->addWidget(header);
    column->addWidget(factoryCaption(
        QStringLiteral("Tag the stills in the grid \u2014 pair hero shots (P), give the rest a move (1\u20138) \u2014 then "
                       "set up, price, and render the clips per cut. The edit tabs only ever see finished footage."),
        this));
    addLane(RenderFormat::horizontal16x9, QStringLiteral("Cinema"));
    addLane(RenderFormat::vertical9x16, QStringLiteral("Reel"));
    m_queue = factoryCaption(QString(), this);
    m_queue->setObjectName(QStringLiteral("queueStatus"));
    m_queue->setStyleSheet(QStringLiteral("color: #E08A1E;"));
    column->addWidget(m_queue);
    column->addWidget(factoryCaption(
        QStringLiteral("Clips are generated once with your fal key, cached forever, and re-render free. A lane on "
                       "Zivado Veziva needs no factory work \u2014 its stills animate on-device at render time."),
        this));
    column->addStretch(1);
    connect(&editor, &ListingEditor::refreshed, this, &FactoryPanel::refresh);
    // Clips render in the background without touching the listing, so the line follows the queues.
    connect(&ClipRenderQueues::shared(), &ClipRenderQueues::changed, this, &FactoryPanel::refreshQueueLine);
    refresh();
}

void FactoryPanel::addLane(RenderFormat format, const QString& label)
{
    auto* lane = new QWidget(this);
    auto* lines = new QVBoxLayout(lane);
    lines->setContentsMargins(0, 2, 0, 2);
    lines->setSpacing(6);
    auto* top = new QHBoxLayout;
    auto* name = new QLabel(label, lane);
    QFont semibold = name->font();
    semibold.setWeight(QFont::DemiBold);
    name->setFont(semibold);
    top->addWidget(name);
    top->addStretch(1);
    auto* group = new QButtonGroup(lane);
    auto* studio = new QPushButton(QStringLiteral("Zivado Veziva"), lane);
    auto* ai = new QPushButton(QStringLiteral("AI Cinematic"), lane);
    for (QPushButton* button : {studio, ai}) {
        button->setCheckable(true);
        button->setAccessibleName(label + QStringLiteral(" engine: ") + button->text());
        group->addButton(button);
        top->addWidget(button);
    }
    lines->addLayout(top);

    auto* pairRow = new QWidget(lane);
    auto* pair = new QHBoxLayout(pairRow);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->addWidget(new QLabel(QStringLiteral("Hero-pair length"), pairRow));
    pair->addStretch(1);
    auto* seconds = new QSpinBox(pairRow);
    seconds->setRange(3, 15);
    seconds->setSuffix(QStringLiteral("s"));
    seconds->setAccessibleName(label + QStringLiteral(" hero-pair length"));
    pair->addWidget(seconds);
    lines->addWidget(pairRow);

    auto* fabricate = new QPushButton(fabricateTitle(label), lane);
    // The clip setup sheet is not part of this build yet.
    fabricate->setEnabled(false);
    fabricate->setToolTip(QStringLiteral("The clip setup sheet is not available yet."));
    auto* caption = factoryCaption(QString(), lane);
    lines->addWidget(fabricate);
    lines->addWidget(caption);
    layout()->addWidget(lane);

    const LaneRow row{format, label, studio, ai, pairRow, seconds, fabricate, caption};
    m_rows.append(row);
    connect(studio, &QPushButton::clicked, this, [this, row] { choose(row, MotionEngine::studioMotion); });
    connect(ai, &QPushButton::clicked, this, [this, row] { choose(row, MotionEngine::aiCinematic); });
    connect(seconds, &QSpinBox::valueChanged, this, [this, format](int value) {
        if (m_filling)
            return;
        m_editor.write([&](Project& project) {
            FormatStyle style = project.style(format);
            style.pairSeconds = value;
            project.setStyle(style, format);
        });
    });
}

MotionEngine FactoryPanel::engineOf(const Project& listing, RenderFormat lane)
{
    return listing.walkthrough(lane) ? MotionEngine::aiCinematic : MotionEngine::studioMotion;
}

QString FactoryPanel::fabricateTitle(const QString& label)
{
    return QStringLiteral("Fabricate \u2014 ") + label + QStringLiteral("\u2026");
}

QString FactoryPanel::idleCaption(MotionEngine engine)
{
    return engine == MotionEngine::aiCinematic ? QStringLiteral("No AI shots in this cut yet")
                                               : QStringLiteral("Zivado Veziva \u2014 renders live at composite time, free");
}

std::optional<QString> FactoryPanel::queueLine(const ClipRenderQueue* queue)
{
    if (!queue)
        return std::nullopt;
    const int n = queue->inFlightCount();
    if (n < 1)
        return std::nullopt;
    const QString clips = QStringLiteral("%1 clip%2").arg(n).arg(n == 1 ? "" : "s");
    switch (queue->pause()) {
    case ClipRenderQueue::Pause::outOfCredits:
        return clips + QStringLiteral(" waiting \u2014 fal is out of credits. Top up, then resume in Fabricate Clips.");
    case ClipRenderQueue::Pause::budget: return clips + QStringLiteral(" waiting \u2014 ") + ClipRenderQueue::budgetText;
    case ClipRenderQueue::Pause::none: break;
    }
    return QStringLiteral("Rendering ") + clips + QStringLiteral(" in the background\u2026");
}

void FactoryPanel::choose(const LaneRow& row, MotionEngine engine)
{
    const bool ai = engine == MotionEngine::aiCinematic;
    m_editor.write([&](Project& project) {
        if (row.format == RenderFormat::horizontal16x9)
            project.walkthroughMode = ai;
        else
            project.verticalWalkthrough = ai;
    });
    EngineMemory::remember(engine, row.format, m_editor.store().defaults());
    refresh();
}

void FactoryPanel::refresh()
{
    const Project* listing = m_editor.listing();
    if (!listing)
        return;
    m_filling = true;
    for (const LaneRow& row : m_rows) {
        const MotionEngine engine = engineOf(*listing, row.format);
        row.studio->setChecked(engine == MotionEngine::studioMotion);
        row.ai->setChecked(engine == MotionEngine::aiCinematic);
        row.pairRow->setVisible(engine == MotionEngine::aiCinematic);
        row.pairSeconds->setValue(int(std::trunc(listing->style(row.format).pairSeconds)));
        const bool usesAI = listing->factoryUsesAI(row.format);
        row.fabricate->setVisible(usesAI);
        row.caption->setVisible(!usesAI);
        row.caption->setText(idleCaption(engine));
    }
    m_filling = false;
    refreshQueueLine();
}

void FactoryPanel::refreshQueueLine()
{
    const Project* listing = m_editor.listing();
    if (!listing)
        return;
    const std::optional<QString> line = queueLine(ClipRenderQueues::shared().existing(listing->id));
    m_queue->setVisible(line.has_value());
    m_queue->setText(line.value_or(QString()));
}
