/*
 * Shows the inspector half of the shared EditorState and writes the user's choices back to it. A
 * click on a folder tab or on the tray's expand control changes the state first and then emits
 * stateChanged; the handlers redraw nothing themselves, so the new choice appears at the next call
 * of refresh. That one pass derives colours, tab row, caption, panel and tray from the same state,
 * which keeps them in step. The tray's switches take another path, through the editor's write into
 * the project.
 */
#include "Features/ProjectEditor/InspectorColumn.h"

#include "Features/Shell/AppStyle.h"
#include "Features/Shell/Holidays.h"
#include "Features/Shell/ViewSlot.h"
#include "Features/ProjectEditor/DeliverablesTray.h"
#include "Features/ProjectEditor/ProjectEditorView.h"
#include "Features/Shared/EditorState.h"
#include "Features/Shared/FitWidth.h"
#include "Features/ProjectEditor/FolderTabButton.h"
#include "Models/Listing/Project.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shared by the tab row's spacing and the caption arithmetic: if the two differed, the caption
// would drift away from the middle of its tab.
constexpr int cellGap = 4;

}  // namespace

// The row under the folder tabs: one cell per tab, the chosen tab's name centred under it at its
// natural width, even where that is wider than the cell.
class InspectorColumn::CaptionRow : public QWidget {
public:
    explicit CaptionRow(QWidget* parent)
        : QWidget(parent)
    {
        // An 18 pixel text line with 3 pixels above it, the same figures paintEvent uses for its
        // rectangle.
        setFixedHeight(18 + 3);
        QFont font = this->font();
        font.setPixelSize(12);
        font.setWeight(QFont::DemiBold);
        setFont(font);
    }

    // Hides QWidget::show for calls through this type: it stores what to draw and leaves
    // visibility alone.
    void show(int cells, int chosen, const QString& text, const QColor& color)
    {
        m_cells = cells;
        m_chosen = chosen;
        m_text = text;
        m_color = color;
        update();
    }
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // No cells would mean a division by zero below, and chosen is -1 when the selected tab is
        // not among those offered.
        if (m_cells <= 0 || m_chosen < 0)
            return;
        // With 320 pixels and 4 cells the gaps take 12, so a cell is 77 wide; tab 1 then has its
        // centre at 81 + 38.5 = 119.5.
        const qreal cell = (width() - cellGap * (m_cells - 1)) / qreal(m_cells);
        const qreal centre = m_chosen * (cell + cellGap) + cell / 2;
        const int textWidth = fontMetrics().horizontalAdvance(m_text) + 2;
        QPainter painter(this);
        painter.setPen(m_color);
        painter.drawText(QRectF(centre - textWidth / 2.0, 3, textWidth, 18), Qt::AlignCenter, m_text);
    }

private:
    int m_cells = 0;
    int m_chosen = -1;
    QString m_text;
    QColor m_color;
};

// The state is kept by reference and must outlive the column; the editor may be null.
InspectorColumn::InspectorColumn(EditorState& state, ProjectEditorView* editor, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_editor(editor)
    , m_tabsRow(new QHBoxLayout)
    , m_captions(new CaptionRow(this))
    , m_formArea(new QVBoxLayout)
    , m_tray(new DeliverablesTray(this))
{
    setObjectName(QStringLiteral("inspectorColumn"));
    setAccessibleName(QStringLiteral("Inspector"));
    setMinimumWidth(leastWidth);
    setMaximumWidth(mostWidth);
    connect(m_tray, &DeliverablesTray::expandToggled, this, [this] {
        m_state.setTrayExpanded(!m_state.trayExpanded());
        emit stateChanged();
    });
    // A switch writes its deliverable and nothing else: no undo step, no message.
    connect(m_tray, &DeliverablesTray::enabledChanged, this, [this](const QString& id, bool enabled) {
        if (!m_editor)
            return;
        // The output is looked up by id inside the write, so an id the project no longer has
        // changes nothing. The lambda captures by reference and must therefore run before this
        // handler returns.
        m_editor->write([&](Project& project) {
            const auto output = std::ranges::find(project.outputs, id, &Output::id);
            if (output != project.outputs.end())
                output->enabled = enabled;
        });
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QVBoxLayout;
    bar->setContentsMargins(10, 8, 10, 2);
    bar->setSpacing(0);
    m_tabsRow->setSpacing(cellGap);
    bar->addLayout(m_tabsRow);
    bar->addWidget(m_captions);
    column->addLayout(bar);
    m_formArea->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 hands the spare height to the form area, so the tray stays at the bottom.
    column->addLayout(m_formArea, 1);
    column->addWidget(m_tray);

    // Each button is made once and starts hidden outside the layout; refresh only moves buttons in
    // and out of the row and finds them by tab.
    for (InspectorTab tab : enumAllCases<InspectorTab>()) {
        auto* button = new FolderTabButton(tab, this);
        button->hide();
        m_buttons.insert(tab, button);
        connect(button, &FolderTabButton::clicked, this, [this, tab] {
            m_state.inspectorTab = tab;
            emit stateChanged();
        });
    }
}

QList<FolderTabButton*> InspectorColumn::folderTabs() const
{
    QList<FolderTabButton*> shown;
    // The layout is the record of what is shown and in which order; the hash of buttons has no
    // order to compare.
    for (int i = 0; i < m_tabsRow->count(); ++i)
        if (auto* button = qobject_cast<FolderTabButton*>(m_tabsRow->itemAt(i)->widget()))
            shown.append(button);
    return shown;
}

QString InspectorColumn::caption() const { return m_captions->text(); }

void InspectorColumn::refresh(const Project& project)
{
    const std::optional<HolidayTheme> theme = Holidays::current();
    const QColor accent = theme ? theme->accent : AppStyle::brandGold();
    QColor fill = GridTabs::contextColor(m_state.gridTab, theme);
    fill.setAlphaF(0.3f);
    m_wash = GridTabs::wash(m_state.gridTab, theme, true);

    const QList<InspectorTab> offered = GridTabs::inspectorTabs(m_state.gridTab);
    QList<InspectorTab> shown;
    for (FolderTabButton* button : folderTabs())
        shown.append(button->tab());
    // The comparison includes order, so the same tabs in another order also rebuild the row, while
    // an unchanged row is left untouched.
    if (shown != offered) {
        for (FolderTabButton* button : folderTabs()) {
            // The loop walks a list copied out of the layout, so removal does not disturb it. A
            // removed button is still a child of the column and would stay visible at its old
            // place without the hide.
            m_tabsRow->removeWidget(button);
            button->hide();
        }
        for (InspectorTab tab : offered) {
            m_tabsRow->addWidget(m_buttons.value(tab));
            m_buttons.value(tab)->show();
        }
    }
    // Looks are set even when the row is unchanged, because the configured mark depends on the
    // project and the editing format.
    for (InspectorTab tab : offered) {
        const bool selected = tab == m_state.inspectorTab;
        m_buttons.value(tab)->setLook(
            {selected, InspectorTabs::configured(tab, project, m_state.editingFormat), accent, fill});
    }
    m_captions->show(int(offered.size()), int(offered.indexOf(m_state.inspectorTab)), enumLabel(m_state.inspectorTab),
                     accent);
    showPanel(InspectorTabs::panelName(m_state.inspectorTab, m_state.editingFormat));
    m_tray->present(project, m_state.gridTab, m_state.editingFormat, m_state.trayExpanded());
    update();
}

void InspectorColumn::showPanel(const QString& name)
{
    // The accessible name doubles as the panel's identity. A refresh with a changed project but
    // the same name keeps the existing panel, along with its scroll position.
    if (m_panel && m_panel->accessibleName() == name)
        return;
    // Deleting the scroll area also deletes its content and takes it out of the form layout;
    // m_panel dangles until it is assigned again below.
    delete m_panel;
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("inspectorPanel"));
    scroll->setAccessibleName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    QWidget* content =
        m_editor && m_editor->makers().inspectorPanel ? m_editor->makers().inspectorPanel(name, *m_editor) : nullptr;
    scroll->setWidget(content ? content : ViewSlot::make(QStringLiteral("inspectorPanelSlot")));
    // Every panel is laid out to the column's width, so the keyboard never moves one sideways.
    FitWidth::hold(scroll);
    // Has to follow setWidget, which turns background filling on for the content; with it off, the
    // wash from paintEvent shows through.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->widget()->setAutoFillBackground(false);
    m_panel = scroll;
    m_formArea->addWidget(m_panel);
}

void InspectorColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_wash);
}
