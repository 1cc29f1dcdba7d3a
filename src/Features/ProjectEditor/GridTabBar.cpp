/*
 * Turns clicks and drags on the grid tabs into changes of the shared EditorState and shows the
 * result. A click or a drop ends in stateChanged(), and the new choice appears once refresh() is
 * called; while a drag passes over the tabs, the bar just reorders itself. The buttons are made
 * once and kept in m_buttons, and relayout() only places them anew.
 */
#include "Features/ProjectEditor/GridTabBar.h"

#include "Features/Shell/Holidays.h"
#include "Features/Shared/AccessibleRole.h"
#include "Features/Shared/EditorState.h"
#include "Features/ProjectEditor/GridTabButton.h"
#include "Models/Listing/Project.h"

#include <QHBoxLayout>

GridTabBar::GridTabBar(EditorState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("gridTabBar"));
    setAccessibleName(QStringLiteral("Grid tabs"));
    AccessibleRole::assign(this, AccessibleRole::Kind::tabList);
    m_row->setContentsMargins(12, 7, 12, 0);
    m_row->setSpacing(6);
    for (GridTab tab : enumAllCases<GridTab>()) {
        auto* button = new GridTabButton(tab, this);
        m_buttons.insert(tab, button);
        connect(button, &GridTabButton::clicked, this, [this, tab] {
            m_state.selectGridTab(tab);
            emit stateChanged();
        });
        connect(button, &GridTabButton::dragStarted, this, [this](GridTab dragged) { m_state.beginTabDrag(dragged); });
        connect(button, &GridTabButton::dragEntered, this, [this](GridTab hovered) {
            // The order is compared before and after, so the row is laid out again only when the
            // hover really moved a tab.
            const QList<GridTab> before = m_state.movableTabs;
            m_state.tabDragEntered(hovered);
            if (m_state.movableTabs != before)
                relayout();
        });
        connect(button, &GridTabButton::dropped, this, [this] {
            m_state.tabDropped();
            emit stateChanged();
        });
    }
    relayout();
}

QList<GridTab> GridTabBar::shownOrder() const
{
    QList<GridTab> order;
    for (int i = 0; i < m_row->count(); ++i)
        if (auto* button = qobject_cast<GridTabButton*>(m_row->itemAt(i)->widget()))
            order.append(button->tab());
    return order;
}

void GridTabBar::relayout()
{
    // Deleting a layout item leaves its button alive, owned by the bar. That matters during a
    // drag, when the dragged button is still inside its own QDrag::exec() call.
    while (QLayoutItem* item = m_row->takeAt(0))
        delete item;
    // A tab the stored order names twice is shown once, where it first stands.
    QList<GridTab> placed;
    for (GridTab tab : m_state.barTabs()) {
        if (placed.contains(tab))
            continue;
        placed.append(tab);
        m_row->addWidget(m_buttons.value(tab), 0, Qt::AlignBottom);
    }
    m_row->addStretch(1);
}

void GridTabBar::refresh(const Project& project)
{
    if (shownOrder() != m_state.barTabs())
        relayout();
    const std::optional<HolidayTheme> theme = Holidays::current();
    const bool solemn = theme && theme->solemn;
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        const GridTab tab = it.key();
        GridTabButton::Look look;
        look.selected = tab == m_state.gridTab;
        const QColor tint = GridTabs::contextColor(tab, theme);
        // Under a solemn theme the tabs drop their colours: the text colour replaces the tint, and
        // the fill is white at 10 percent instead of the tint at 22.
        look.tint = solemn ? palette().color(QPalette::WindowText) : tint;
        QColor fill = solemn ? QColor(Qt::white) : tint;
        fill.setAlphaF(solemn ? 0.1f : 0.22f);
        look.fill = fill;
        // A tab without a lane gets no badge, while a lane without media gets one that reads 0.
        if (const std::optional<RenderFormat> lane = GridTabs::laneFormat(tab))
            look.badge = int(project.media(*lane).size());
        it.value()->setLook(look);
    }
}
