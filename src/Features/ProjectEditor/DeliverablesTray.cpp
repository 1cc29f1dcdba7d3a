/*
 * Shows the edited lane's outputs as rows with a switch each, under a header that folds them away.
 * present() is the way in: it compares the new lane with the one on show and lets rebuildRows()
 * update or replace the rows. Clicks only send expandToggled or enabledChanged; the tray does not
 * change the project, so its owner must apply the change and call present() again.
 */
#include "Features/ProjectEditor/DeliverablesTray.h"

#include "Features/ProjectEditor/DeliverablesRules.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/InspectorGlyph.h"
#include "Features/Shared/SidebarSection.h"
#include "Features/Shared/TextTone.h"
#include "Models/Listing/Project.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTransform>
#include <QVBoxLayout>

namespace {

QFont sized(QFont font, int pixels, QFont::Weight weight = QFont::Normal)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// Lets the mouse through, since the header's labels lie on top of its button and would otherwise
// take the click themselves.
QLabel* plainLabel(const QString& text = {})
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

DeliverablesTray::DeliverablesTray(QWidget* parent)
    : QWidget(parent)
    , m_header(new QPushButton)
    , m_chevron(plainLabel())
    , m_count(plainLabel())
    , m_rowsArea(new QWidget)
    , m_rows(new QVBoxLayout(m_rowsArea))
{
    setObjectName(QStringLiteral("deliverablesTray"));
    setAccessibleName(QStringLiteral("Deliverables tray"));
    const QColor secondary = TextTone::of(this, TextTone::secondary);

    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(10, 10, 10, 10);
    stack->setSpacing(6);

    // The whole header row takes the click, gaps included.
    m_header->setFlat(true);
    m_header->setAccessibleName(QStringLiteral("Deliverables"));
    m_header->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(m_chevron);
    auto* box = plainLabel();
    box->setPixmap(InspectorGlyph::icon(QStringLiteral("shippingbox"), secondary, 12).pixmap(12, 12));
    row->addWidget(box);
    auto* title = plainLabel(QStringLiteral("Deliverables"));
    title->setFont(sized(title->font(), 11, QFont::DemiBold));
    TextTone::set(title, secondary);
    row->addWidget(title);
    row->addStretch(1);
    m_count->setFont(sized(m_count->font(), 10));
    TextTone::set(m_count, secondary);
    row->addWidget(m_count);
    // The button works out its size from its own text and icon, which are empty here, not from the
    // layout inside it, so the height is set by hand.
    m_header->setMinimumHeight(18);
    connect(m_header, &QPushButton::clicked, this, &DeliverablesTray::expandToggled);
    stack->addWidget(m_header);

    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    stack->addWidget(m_rowsArea);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 8, 0, 8);
    outer->addWidget(new SidebarSection(content));
    // Starts hidden; present() shows it once a lane tab is chosen.
    QWidget::hide();
}

QString DeliverablesTray::countText() const { return m_count->text(); }

// Returned in creation order, which rebuildRows() relies on to pair switch i with output i.
QList<QCheckBox*> DeliverablesTray::switches() const { return m_rowsArea->findChildren<QCheckBox*>(); }

void DeliverablesTray::present(const Project& project, GridTab tab, RenderFormat editingFormat, bool expanded)
{
    // Leaves the rows and m_lane untouched, so coming back to the same unchanged lane needs no
    // rebuild.
    if (!DeliverablesRules::shown(tab)) {
        setVisible(false);
        return;
    }
    const QList<Output> lane = DeliverablesRules::ofLane(project.outputs, editingFormat);
    m_count->setText(DeliverablesRules::count(lane));
    m_header->setAccessibleDescription(m_count->text());
    // The chevron is drawn again only when the fold state changes. The empty pixmap covers the
    // first call, when the requested state may already equal m_expanded.
    if (expanded != m_expanded || m_chevron->pixmap().isNull()) {
        m_expanded = expanded;
        QPixmap chevron = InspectorGlyph::icon(QStringLiteral("chevron.right"), TextTone::of(this, TextTone::secondary),
                                               10)
                              .pixmap(10, 10);
        // Turns the right-pointing chevron a quarter clockwise, so that it points down while the
        // rows are open.
        if (expanded)
            chevron = chevron.transformed(QTransform().rotate(90));
        m_chevron->setPixmap(chevron);
    }
    m_rowsArea->setVisible(expanded);
    if (lane != m_lane || m_rows->isEmpty())
        rebuildRows(lane);
    setVisible(true);
}

// Compares ids before m_lane is overwritten to choose between two ways. Switching one output on
// keeps the ids, so the rows are updated in place; another lane, or an added, removed or moved
// output, builds them afresh.
void DeliverablesTray::rebuildRows(const QList<Output>& lane)
{
    QList<QString> before;
    for (const Output& output : m_lane)
        before.append(output.id);
    QList<QString> now;
    for (const Output& output : lane)
        now.append(output.id);
    m_lane = lane;
    const QList<QCheckBox*> existing = switches();
    // The same rows with other values: only the switches and texts follow, so a switch being
    // clicked is not taken away under the pointer.
    if (before == now && existing.size() == lane.size() && !lane.isEmpty()) {
        for (qsizetype i = 0; i < lane.size(); ++i) {
            CheckedState::show(existing[i], lane[i].enabled);
            existing[i]->setAccessibleName(DeliverablesRules::switchName(lane[i]));
            // Found by the object names given where the rows are built below; both places must use
            // the same names, or the lookup returns null.
            existing[i]->parentWidget()->findChild<QLabel*>(QStringLiteral("name"))->setText(lane[i].name);
            existing[i]->parentWidget()->findChild<QLabel*>(QStringLiteral("subtitle"))
                ->setText(DeliverablesRules::subtitle(lane[i]));
        }
        return;
    }
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->hide();
            // Detaching the row takes its switch out of switches() at once, while deleteLater()
            // puts off the destruction, in case one of the row's own signals is still being
            // handled.
            row->setParent(nullptr);
            row->deleteLater();
        }
        // takeAt() hands over the layout item, which is separate from the widget and has to be
        // freed on its own.
        delete item;
    }
    for (const Output& output : lane) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* text = new QVBoxLayout;
        text->setSpacing(0);
        QLabel* name = plainLabel(output.name);
        name->setObjectName(QStringLiteral("name"));
        name->setFont(sized(name->font(), 12));
        text->addWidget(name);
        QLabel* subtitle = plainLabel(DeliverablesRules::subtitle(output));
        subtitle->setObjectName(QStringLiteral("subtitle"));
        subtitle->setFont(sized(subtitle->font(), 10));
        TextTone::set(subtitle, TextTone::of(this, TextTone::secondary));
        text->addWidget(subtitle);
        line->addLayout(text, 1);
        auto* toggle = new QCheckBox;
        // Set before the change handler is attached, so the starting value is not reported as a
        // click.
        toggle->setChecked(output.enabled);
        toggle->setAccessibleName(DeliverablesRules::switchName(output));
        // The handler keeps its own copy because it outlives the list passed in. An in-place
        // update requires equal ids in equal order, so the copy stays right for its row.
        const QString id = output.id;
        CheckedState::onChange(toggle, this, [this, id](bool on) { emit enabledChanged(id, on); });
        line->addWidget(toggle);
        m_rows->addWidget(row);
    }
}
