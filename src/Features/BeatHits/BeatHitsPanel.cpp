/*
 * Shows a listing's hits as list rows and turns clicks, typing and drags into writes through the
 * listing editor. Button and drag edits go through write, which refreshes the panel afterwards;
 * typing writes to the editor directly. refresh reads the listing again and compares it with what
 * the rows were last built from, then either rebuilds the rows or updates their fields in place.
 * Rows address hits by position, so a change of order or number has to end in a rebuild that
 * numbers them anew.
 */
#include "Features/BeatHits/BeatHitsPanel.h"

#include "Features/BeatHits/BeatHitsModel.h"
#include "Features/Shared/EditedText.h"
#include "Features/Shared/ListingEditor.h"
#include "Features/Shared/TextTone.h"
#include "Models/Listing/Project.h"
#include "Store/ProjectStore.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Plain text format keeps hit texts from being read as markup. A strength of 1 leaves the label's
// colour untouched.
QLabel* plain(const QString& text, double strength = 1.0, bool small = false)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (strength < 1.0)
        TextTone::set(label, TextTone::of(label, strength));
    if (small) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        label->setFont(font);
    }
    return label;
}

QLabel* heading(const QString& text)
{
    QLabel* label = plain(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Rows a drag moved inside the list, read back as the order the list now shows.
constexpr int kOriginalRow = Qt::UserRole + 1;

}  // namespace

BeatHitsPanel::BeatHitsPanel(ListingEditor& editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_title(heading(QString()))
    , m_mode(new QPushButton)
    , m_list(new QListWidget)
    , m_addRow(new QWidget)
    , m_add(new QPushButton(QStringLiteral("Add Hit")))
    , m_counter(plain(QString(), TextTone::secondary, true))
    , m_footer(plain(QString(), 1.0, true))
{
    auto* column = new QVBoxLayout(this);
    column->addWidget(heading(QStringLiteral("Beat Hits")));
    column->addWidget(plain(QStringLiteral("Text moments that slam on a strong beat \u2014 big, brief, gone. The first hit "
                                           "opens the video cold on frame 1 (no intro card); the last is your "
                                           "call-to-action, which lands on the closing brand sting next to your logo and "
                                           "name. Sparse is the style: 4\u20137 hits read as polish, more reads as noise."),
                            TextTone::secondary, true));
    column->addSpacing(12);
    auto* header = new QHBoxLayout;
    header->addWidget(m_title);
    header->addStretch();
    header->addWidget(m_mode);
    column->addLayout(header);
    column->addWidget(m_list);
    auto* addLayout = new QHBoxLayout(m_addRow);
    addLayout->setContentsMargins(0, 0, 0, 0);
    addLayout->addWidget(m_add);
    addLayout->addStretch();
    addLayout->addWidget(m_counter);
    column->addWidget(m_addRow);
    column->addWidget(m_footer);
    column->addStretch();

    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAccessibleName(QStringLiteral("Beat hits"));
    connect(m_mode, &QPushButton::clicked, this, [this] {
        const Project* project = m_editor.listing();
        if (!project)
            return;
        // The mode is read from the listing at the click, not from the button's text, and the
        // agent's name is looked up before the write starts.
        if (BeatHitsModel::isCustom(*project))
            write([](Project& p) { BeatHitsModel::useAutomatic(p); });
        else
            write([name = agentName()](Project& p) { BeatHitsModel::customize(p, name); });
    });
    connect(m_add, &QPushButton::clicked, this, [this] { write([](Project& p) { BeatHitsModel::addHit(p); }); });
    // A drag inside the list moved one row; the list's new order is written once the drop ends.
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        QTimer::singleShot(0, this, [this] {
            const Project* project = m_editor.listing();
            if (!project || !project->ririvHits)
                return;
            QList<QString> order;
            for (int row = 0; row < m_list->count(); ++row) {
                // Items carry the position they were built with. If C of A B C is dragged to the
                // top, the rows report 2, 0, 1, and reading the still unchanged listing at those
                // positions gives C, A, B.
                const int was = m_list->item(row)->data(kOriginalRow).toInt();
                order.append(BeatHitsModel::hitAt(*project, was));
            }
            // A listing whose number of hits changed between the drag and this call no longer fits
            // the rows, so the drag is dropped and the rebuild below shows the listing as it is.
            if (order.size() == project->ririvHits->size())
                write([order](Project& p) { p.ririvHits = order; });
            // Number and mode are the same after a drag, so refresh alone would keep the rows with
            // their old positions; clearing the flag forces the rebuild.
            m_built = false;
            refresh();
        });
    });
    connect(&m_editor, &ListingEditor::refreshed, this, &BeatHitsPanel::refresh);
    refresh();
}

// Empty when there is no listing, when it names no agent, or when no stored profile has that id.
QString BeatHitsPanel::agentName() const
{
    const Project* project = m_editor.listing();
    if (!project || !project->agentProfileID)
        return {};
    for (const AgentProfile& agent : m_editor.store().agentProfiles())
        if (agent.id == *project->agentProfileID)
            return agent.agentName;
    return {};
}

void BeatHitsPanel::write(const std::function<void(Project&)>& change)
{
    m_editor.write(change);
    refresh();
}

QString BeatHitsPanel::badgeOf(int row) const
{
    QListWidgetItem* item = m_list->item(row);
    if (!item)
        return {};
    // Looked up by object name because the row holds other labels too, at least its number.
    auto* badge = m_list->itemWidget(item)->findChild<QLabel*>(QStringLiteral("badge"));
    return badge ? badge->text() : QString();
}

QWidget* BeatHitsPanel::rowWidget(int row, const QString& text, qsizetype count, bool custom)
{
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(4, 0, 4, 0);
    line->setSpacing(10);
    QLabel* number = plain(QString::number(row + 1), TextTone::secondary, true);
    number->setFixedWidth(18);
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(number);
    if (custom) {
        auto* field = new QLineEdit(text);
        field->setPlaceholderText(QStringLiteral("Hit text"));
        field->setFrame(false);
        field->setAccessibleName(QStringLiteral("Hit %1").arg(row + 1));
        // Writes without the refresh that write adds: the field already shows what was typed. The
        // row captured here holds until the next rebuild.
        EditedText::onChange(field, this, [this, row](const QString& typed) {
            m_editor.write([&](Project& p) { BeatHitsModel::setHit(p, row, typed); });
        });
        line->addWidget(field, 1);
    } else {
        QLabel* shown = plain(text);
        shown->setWordWrap(false);
        line->addWidget(shown, 1);
    }
    const QString word = BeatHitsModel::badge(row, count);
    QLabel* badge = plain(word, TextTone::secondary, true);
    badge->setObjectName(QStringLiteral("badge"));
    badge->setVisible(!word.isEmpty());
    badge->setStyleSheet(QStringLiteral("QLabel { background: rgba(255,255,255,0.12); border-radius: 7px; padding: 1px 5px; }"));
    line->addWidget(badge);
    if (custom) {
        auto* remove = new QPushButton(QStringLiteral("\u2212"));
        remove->setFlat(true);
        remove->setAccessibleName(QStringLiteral("Remove hit %1").arg(row + 1));
        connect(remove, &QPushButton::clicked, this, [this, row] {
            // After the click returns: the write rebuilds the row that holds this button.
            QTimer::singleShot(0, this, [this, row] { write([row](Project& p) { BeatHitsModel::removeHit(p, row); }); });
        });
        line->addWidget(remove);
    }
    return box;
}

// Builds the rows from nothing and records what they show, for refresh to compare with. Clearing
// the list also drops the row widgets with their fields, cursor included.
void BeatHitsPanel::rebuildRows(const Project&, const QStringList& hits, bool custom)
{
    m_list->clear();
    for (int row = 0; row < hits.size(); ++row) {
        auto* item = new QListWidgetItem;
        item->setData(kOriginalRow, row);
        item->setSizeHint(QSize(0, BeatHitsModel::kRowHeight));
        item->setData(Qt::AccessibleTextRole, hits[row]);  // what a screen reader reads of the row
        m_list->addItem(item);
        m_list->setItemWidget(item, rowWidget(row, hits[row], hits.size(), custom));
    }
    // Dragging is offered in custom mode alone, where there is a stored list to reorder.
    m_list->setDragDropMode(custom ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    // Custom rows scroll past the height limit, while automatic rows get their full height: 12
    // hits take 320 or 360 pixels, plus the frame at top and bottom.
    m_list->setFixedHeight(custom ? BeatHitsModel::listHeight(hits.size()) + 2 * m_list->frameWidth()
                                  : int(std::max<qsizetype>(hits.size(), 1)) * BeatHitsModel::kRowHeight + 2 * m_list->frameWidth());
    m_builtHits = hits;
    m_builtCustom = custom;
    m_built = true;
}

void BeatHitsPanel::refresh()
{
    const Project* project = m_editor.listing();
    // Without a listing the rows keep their last content and the panel is disabled.
    setEnabled(project != nullptr);
    if (!project)
        return;
    const bool custom = BeatHitsModel::isCustom(*project);
    const QStringList hits = BeatHitsModel::shownHits(*project, agentName());
    m_title->setText(custom ? QStringLiteral("Your sequence") : QStringLiteral("Automatic sequence"));
    m_mode->setText(custom ? QStringLiteral("Use Automatic") : QStringLiteral("Customize"));
    m_addRow->setVisible(custom);
    m_add->setEnabled(BeatHitsModel::canAdd(*project));
    m_counter->setText(QStringLiteral("%1 hits").arg(BeatHitsModel::filledCount(hits)));
    m_footer->setText(custom ? QStringLiteral("This exact sequence renders. Drag to reorder; edits to captions or listing "
                                              "facts no longer flow in until you go back to Automatic.")
                             : BeatHitsModel::sourceNote(*project));
    const bool sameShape = m_built && m_builtCustom == custom && m_builtHits.size() == hits.size();
    // Automatic rows are labels with no field to update, so there a changed text rebuilds them
    // too.
    if (!sameShape || (!custom && m_builtHits != hits)) {
        rebuildRows(*project, hits, custom);
        return;
    }
    // Same rows: only texts that changed elsewhere are put in, so a field being typed in keeps
    // its cursor.
    for (int row = 0; row < hits.size(); ++row) {
        // Automatic rows have no field, so the search comes back null for them.
        auto* field = m_list->itemWidget(m_list->item(row))->findChild<QLineEdit*>();
        if (field)
            EditedText::show(field, hits[row]);
        m_list->item(row)->setData(Qt::AccessibleTextRole, hits[row]);
    }
    // Kept current after in-place updates as well, since the next comparison starts from it.
    m_builtHits = hits;
}
