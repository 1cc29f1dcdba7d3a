/*
 * Lays out one listing's editor, with a toolbar over a split of grid column and inspector, and
 * keeps it in step with the listing and the editor state. Changes come together in refresh():
 * editState(), the store's signals for this listing, the tab bar, the inspector and the render
 * coordinator all end there. It updates the fixed parts each time but rebuilds the tab's content
 * only when the tab has changed. The listing is read through the host and written back by id, so
 * the editor holds no copy of it.
 */
#include "Features/ProjectEditor/ProjectEditorView.h"

#include "Features/ProjectEditor/EditorAI.h"
#include "Features/ProjectEditor/PresetsMenu.h"
#include "Features/ProjectEditor/SortMenu.h"

#include "Features/Shell/AppCommands.h"
#include "Features/Shell/CommandBus.h"
#include "Features/Shell/EditorHost.h"
#include "Features/Shell/FireworksOverlay.h"
#include "Features/Shell/Holidays.h"
#include "Features/Shell/UndoManager.h"
#include "Features/Shell/ViewSlot.h"
#include "Features/ProjectEditor/EditorActions.h"
#include "Features/Shared/EditorGlyph.h"
#include "Features/ProjectEditor/EditorToolbar.h"
#include "Features/ProjectEditor/GridTabBar.h"
#include "Features/ProjectEditor/InspectorColumn.h"
#include "Features/ProjectEditor/LaneNudge.h"
#include "Services/Composition/RenderCoordinator.h"
#include "Features/Shared/TextTone.h"
#include "Store/ProjectStore.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QShowEvent>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>


namespace {

// Also the base of the first split sizes, where the grid column starts 400 wider than this.
constexpr int gridColumnMinimum = 480;

// An area where a view that is not part of the editor yet will go, named for what it will show.
QWidget* namedSlot(const QString& objectName, const QString& accessibleName)
{
    QWidget* slot = ViewSlot::make(objectName);
    slot->setAccessibleName(accessibleName);
    slot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return slot;
}

QWidget* explanationLine()
{
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("inventoryExplanation"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(6);
    const QColor secondary = TextTone::of(line, TextTone::secondary);
    auto* icon = new QLabel;
    icon->setPixmap(EditorGlyph::icon(QStringLiteral("info.circle"), secondary, 12).pixmap(12, 12));
    row->addWidget(icon, 0, Qt::AlignTop);
    // Shown as plain text, so characters that look like markup are drawn as they are.
    auto* text = new QLabel(ProjectEditorView::inventoryExplanation);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    QFont caption = text->font();
    caption.setPixelSize(11);
    text->setFont(caption);
    TextTone::set(text, secondary);
    row->addWidget(text, 1);
    return line;
}

}  // namespace

// The area under the grid tabs, washed with the tab's tint.
class ProjectEditorView::TabArea : public QWidget {
public:
    using QWidget::QWidget;
    // Only stores the colour and asks for a repaint; paintEvent() fills the area with it beneath
    // the child widgets.
    void setWash(const QColor& wash)
    {
        m_wash = wash;
        update();
    }
    // A layer over the whole area that follows its size.
    void setOverlay(QWidget* overlay)
    {
        // The old layer goes at once, so there is never more than one; passing null just removes
        // it. The pointer clears itself if the layer is destroyed elsewhere.
        delete m_overlay;
        m_overlay = overlay;
        if (!overlay)
            return;
        // Setting a parent hides a widget, so it has to be shown again afterwards. Raising it puts
        // it above the tab content, which is a child of the same area.
        overlay->setParent(this);
        overlay->setGeometry(rect());
        overlay->show();
        overlay->raise();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_wash);
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (m_overlay)
            m_overlay->setGeometry(rect());
    }

private:
    QColor m_wash;
    QPointer<QWidget> m_overlay;
};

// Decides what a tab is made of, and both the content and the nudge banner follow it. The vertical
// tab gets its lane's format for film strip and build room, while the factory tab gets only its
// flag and so has no strip and no banner.
ProjectEditorView::TabContent ProjectEditorView::contentOf(GridTab tab)
{
    TabContent content;
    switch (tab) {
    case GridTab::common: content.explanation = true; break;
    case GridTab::factory: content.isFactory = true; break;
    case GridTab::horizontal:
    case GridTab::vertical:
        content.nudgeAndFilmStrip = GridTabs::laneFormat(tab);
        content.buildRoomFormat = GridTabs::laneFormat(tab);
        break;
    case GridTab::ririv: content.curatingFormat = RenderFormat::ririv9x16; break;
    }
    return content;
}

// Members are initialised in the order they are declared. m_tabLayout is built on m_tabArea, so
// m_tabArea has to stay declared before it.
ProjectEditorView::ProjectEditorView(ProjectStore& store, EditorHost& host, const QUuid& listingID, UndoManager* undo,
                                     EditorPanelMakers makers, QWidget* parent)
    : ListingEditor(parent)
    , m_store(store)
    , m_host(host)
    , m_listingID(listingID)
    , m_makers(std::move(makers))
    , m_undo(undo)
    , m_state(store.defaults())
    , m_toolbar(new EditorToolbar)
    , m_split(new QSplitter(Qt::Horizontal))
    , m_gridColumn(new QWidget)
    , m_tabBar(new GridTabBar(m_state))
    , m_tabArea(new TabArea)
    , m_tabLayout(new QVBoxLayout(m_tabArea))
    , m_inspector(new InspectorColumn(m_state, this))
{
    setObjectName(QStringLiteral("projectEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_toolbar);
    column->addWidget(m_split, 1);

    m_gridColumn->setObjectName(QStringLiteral("gridColumn"));
    m_gridColumn->setMinimumWidth(gridColumnMinimum);
    auto* gridLayout = new QVBoxLayout(m_gridColumn);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    gridLayout->addWidget(m_tabBar);
    gridLayout->addWidget(m_tabArea, 1);
    m_tabArea->setObjectName(QStringLiteral("tabArea"));
    m_tabLayout->setContentsMargins(0, 0, 0, 0);
    m_tabLayout->setSpacing(0);

    // Keeps either side from being dragged down to nothing. Extra window width goes to the grid
    // column, as the inspector's stretch is 0.
    m_split->setChildrenCollapsible(false);
    m_split->setHandleWidth(1);
    m_split->addWidget(m_gridColumn);
    m_split->addWidget(m_inspector);
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 0);
    m_split->setSizes({gridColumnMinimum + 400, InspectorColumn::idealWidth});

    // Both widgets were given m_state itself and signal after a change, so a refresh is enough
    // here and no values are passed on.
    connect(m_tabBar, &GridTabBar::stateChanged, this, &ProjectEditorView::refresh);
    connect(m_inspector, &InspectorColumn::stateChanged, this, &ProjectEditorView::refresh);
    connect(m_toolbar, &EditorToolbar::preflightRequested, this,
            [this] { editState([](EditorState& state) { state.showPreflightSheet = true; }); });
    // Only the open listing's own edits concern the editor.
    const auto ifOpen = [this](const QUuid& id) {
        if (id == m_listingID)
            refresh();
    };
    connect(&m_store, &ProjectStore::listingChanged, this, ifOpen);
    connect(&m_store, &ProjectStore::listingInserted, this, ifOpen);
    m_actions = new EditorActions(*this, m_store, CommandBus::shared());
    m_ai = new EditorAI(*this, EditorAI::Model::hosted(), this);
    // The existing openers are taken as a copy, two are replaced and the set is handed back, so
    // the others keep working.
    EditorSheets::Openers openers = m_actions->sheets()->openers();
    openers.runSmartTrim = [this] { m_ai->runSmartTrim(); };
    openers.stopWaiting = [this] { m_ai->stop(); };
    m_actions->setOpeners(std::move(openers));
    new SortMenu(*m_toolbar->sortMenu(), *this, [this] { m_ai->reorderWithAI(); }, this);
    new PresetsMenu(*m_toolbar->presetsMenu(), *this, this);
    // Comes last because it reads the actions' openers and builds the first tab's content, for
    // which the parts above must exist.
    refresh();
}

ProjectEditorView::~ProjectEditorView()
{
    // Deleted while the editor's own members still exist, since the actions were given a reference
    // to the editor. Left to the base class, that reference would outlast the state behind it.
    delete m_actions;
}

const Project* ProjectEditorView::listing() const
{
    // Null as soon as the host has another listing open, so this editor never shows or measures a
    // listing that is not its own.
    return m_host.listingId() == m_listingID ? m_host.listing() : nullptr;
}

bool ProjectEditorView::write(const std::function<void(Project&)>& change) { return m_host.write(m_listingID, change); }

UndoManager* ProjectEditorView::undoManager() const { return m_undo; }

// Null until the constructor has made the actions, so code that asks during construction must
// allow for that.
SpendLedger* ProjectEditorView::ledger() const { return m_actions ? m_actions->ledger() : nullptr; }

void ProjectEditorView::startRenderFlow(RenderFormatLane lane) { m_actions->startRenderFlow(lane); }

// Each call runs a full refresh, which ends by emitting refreshed(). A listener that edits state
// from there must do so only when something really changes, or the two would call each other
// without end.
void ProjectEditorView::editState(const std::function<void(EditorState&)>& change)
{
    change(m_state);
    refresh();
}

QString ProjectEditorView::title() const { return m_title; }

// Empty without an open listing and also when the store knows no agent under the listing's id.
QString ProjectEditorView::hitsAgentName() const
{
    const Project* project = listing();
    if (!project)
        return {};
    const std::optional<AgentProfile> agent = m_store.agent(project->agentProfileID);
    return agent ? agent->agentName : QString();
}

void ProjectEditorView::setRenderingAvailable(bool available)
{
    m_renderingAvailable = available;
    refresh();
}

void ProjectEditorView::setRenderCoordinator(RenderCoordinator* coordinator)
{
    // Returning early for the same coordinator avoids a second connection, which would run the
    // check twice for each change.
    if (m_coordinator == coordinator)
        return;
    if (m_coordinator)
        disconnect(m_coordinator, nullptr, this, nullptr);
    m_coordinator = coordinator;
    // The probe carries the coordinator it was made with, so it is replaced on each change, also
    // when the new one is null and the probe then answers false.
    m_actions->setRenderingProbe([coordinator = m_coordinator] { return coordinator && coordinator->isRendering(); });
    // Progress changes often; only a render starting or ending concerns the editor.
    if (coordinator)
        connect(coordinator, &RenderCoordinator::changed, this, [this] {
            // m_rendering is what the last refresh saw. While a render advances both sides are
            // true and nothing happens; when it ends they differ and one refresh follows.
            if (m_coordinator && m_coordinator->isRendering() != m_rendering)
                refresh();
        });
    refresh();
}

RenderCoordinator* ProjectEditorView::renderCoordinator() const
{
    return m_coordinator;
}

// Brings the parts up to date in a fixed order. Without an open listing it returns at once and
// leaves the view as it last was.
void ProjectEditorView::refresh()
{
    const Project* project = listing();
    if (!project)
        return;
    if (project->name != m_title) {
        // Stored before the signal, so a receiver that calls title() gets the new name.
        m_title = project->name;
        emit titleChanged(m_title);
    }
    // A clip asked for: the request is cleared now, the window opens one turn later.
    if (const std::optional<TrimWindowTarget> target = m_state.takeTrimRequest(m_listingID))
        QTimer::singleShot(0, this, [this, target = *target] { emit trimWindowRequested(target); });

    m_tabBar->refresh(*project);
    m_inspector->refresh(*project);
    // Noted before the toolbar is refreshed, so the toolbar and the coordinator's check work from
    // the same value.
    m_rendering = m_coordinator && m_coordinator->isRendering();
    m_toolbar->setPreflightAvailable(m_actions && m_actions->sheets()->openers().preflight);
    m_toolbar->refresh(*project, m_state.gridTab, m_rendering, m_renderingAvailable);
    m_tabArea->setWash(GridTabs::wash(m_state.gridTab, Holidays::current(), false));
    // Edits within the same tab skip this, so they keep the existing grid widget.
    if (m_contentTab != m_state.gridTab)
        rebuildTabContent();
    // Follows the rebuild because both insert at the top of the layout; in this order the banner
    // lands above anything the rebuild put there.
    refreshNudge(*project);
    emit refreshed();
}

// The new tab is noted before anything is built. If a panel maker edits the state, the refresh
// that follows sees the tab as current and does not start a second rebuild inside this one.
void ProjectEditorView::rebuildTabContent()
{
    // Each tab gets fresh content, so nothing of one tab's grid carries over to another.
    m_contentTab = m_state.gridTab;
    // Deleted at once and set to null, so the tabs without an explanation leave no dangling
    // pointer for the next rebuild.
    for (QWidget** view : {&m_explanation, &m_content})
        if (*view) {
            delete *view;
            *view = nullptr;
        }
    const TabContent content = contentOf(m_state.gridTab);
    if (content.explanation) {
        m_explanation = explanationLine();
        m_tabLayout->insertWidget(0, m_explanation);
    }
    const QString tabTitle = enumLabel(m_state.gridTab);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("tabContent"));
    auto* stack = new QVBoxLayout(m_content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    if (content.nudgeAndFilmStrip) {
        // Lane tabs stack a film strip, a one pixel line and the grid. The strip keeps its
        // preferred height of at least 120 and the grid takes the rest through its stretch of 1.
        QWidget* strip = namedSlot(QStringLiteral("filmStripSlot"), tabTitle + QStringLiteral(" film strip"));
        strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        strip->setMinimumHeight(120);
        // Without a maker the slot stays in place as an empty area that still has its name.
        if (m_makers.filmStrip)
            strip->layout()->addWidget(m_makers.filmStrip(*this, *content.nudgeAndFilmStrip, strip));
        stack->addWidget(strip);
        auto* divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setAutoFillBackground(true);
        QPalette line = divider->palette();
        line.setColor(QPalette::Window, TextTone::of(divider, 0.15));
        divider->setPalette(line);
        stack->addWidget(divider);
        // Both branches give the slot the same object name, because the grid is put into it below
        // by looking that name up.
        stack->addWidget(namedSlot(QStringLiteral("mediaGridSlot"), tabTitle + QStringLiteral(" footage room")), 1);
    } else {
        stack->addWidget(namedSlot(QStringLiteral("mediaGridSlot"), tabTitle + QStringLiteral(" media grid")), 1);
    }
    // The tab's media grid; a new one for each tab, so nothing of one tab's selection carries over.
    if (m_makers.mediaGrid)
        m_content->findChild<QWidget*>(QStringLiteral("mediaGridSlot"))
            ->layout()
            ->addWidget(m_makers.mediaGrid(*this, GridInputs{m_state.editingFormat, content.curatingFormat,
                                                             content.isFactory, content.buildRoomFormat}));
    m_tabLayout->addWidget(m_content, 1);
    // A tab chosen on screen fades in; the tab an editor opens on is simply there.
    if (isVisible() && !m_showing) {
        // The content owns the effect and the effect owns the animation, so changing tabs in the
        // middle of a fade removes all three together.
        auto* fade = new QGraphicsOpacityEffect(m_content);
        m_content->setGraphicsEffect(fade);
        auto* animation = new QPropertyAnimation(fade, "opacity", fade);
        animation->setDuration(220);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        // The effect is taken off after the fade, since a widget with one is drawn through an
        // off-screen picture even at full opacity.
        connect(animation, &QPropertyAnimation::finished, m_content,
                [content = m_content] { content->setGraphicsEffect(nullptr); });
        animation->start();
    }

    const std::optional<HolidayTheme> theme = Holidays::current();
    // Set after the content was added, so raising the layer puts it on top. Each tab change makes
    // a new layer or removes the old one, which is also when a change of holiday takes effect
    // here.
    m_tabArea->setOverlay(theme && theme->effect == HolidayEffect::fireworks && !theme->palette.isEmpty()
                              ? new FireworksOverlay(theme->palette)
                              : nullptr);
}

// Keeps at most one banner, in two steps: remove one that no longer fits, then make one if it is
// needed. Tabs without a cut give no count, which removes the banner.
void ProjectEditorView::refreshNudge(const Project& project)
{
    const std::optional<RenderFormat> cut = contentOf(m_state.gridTab).nudgeAndFilmStrip;
    const std::optional<int> stills = cut ? m_state.laneNudgeCount(project, *cut) : std::nullopt;
    // A banner is kept while its text still fits. When the count goes from 3 to 2 the text
    // differs, and the banner is replaced rather than changed.
    if (m_nudge && (!stills || m_nudge->text() != EditorState::laneNudgeText(*stills))) {
        // Later: the banner may be the one whose button is being handled.
        m_nudge->hide();
        // Deletion waits for the event loop, so the banner is hidden first to vanish at once, and
        // the pointer is cleared so the code below can make its successor.
        m_nudge->deleteLater();
        m_nudge = nullptr;
    }
    if (!stills || m_nudge)
        return;
    m_nudge = new LaneNudge(*stills);
    m_tabLayout->insertWidget(0, m_nudge);
    connect(m_nudge, &LaneNudge::prepareAllClicked, this, [this] { editState(&EditorState::prepareAll); });
    // Recorded under this listing's id. The edit refreshes the editor, so this method runs again
    // while the click is still being handled.
    connect(m_nudge, &LaneNudge::dismissClicked, this, [this] {
        editState([this](EditorState& state) { state.dismissNudge(m_listingID); });
    });
}

void ProjectEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window
    // returns. The tab the user was on is kept then.
    if (event->spontaneous())
        return;
    // The widget already counts as visible during this event, so visibility alone would let the
    // restored tab fade in. The flag covers the rebuild that the edit can cause and is dropped
    // right after.
    m_showing = true;
    editState(&EditorState::restoreLastGridTab);
    m_showing = false;
}

QWidget* ProjectEditorView::tabArea() const { return m_tabArea; }
