/*
 * Builds the branding sidebar and keeps its tree in step with the store, the filter text and the
 * selection. rebuild() is the central path: a store change, a filter edit or a new selection
 * clears the tree and fills it again from BrandingLibraryRules::sections(). Toggling a section is
 * the exception and edits the existing items in place. m_selected outlives the tree items, so each
 * rebuild can find the selected row again, and m_rebuilding keeps the tree's own selection signals
 * from being taken for the user's choice. Menu actions change records through ProfileEditor and
 * pass new ids to select().
 */
#include "Features/Branding/Library/BrandingLibraryView.h"

#include "Features/Branding/Discovery/AgentSearchView.h"
#include "Features/Branding/Discovery/BrokerageSearchView.h"
#include "Features/Branding/Discovery/MarketSweepView.h"
#include "Features/Branding/Library/BrandCatalogPicker.h"
#include "Features/Branding/Library/RosterView.h"
#include "Platform/Defaults.h"
#include "Services/Profiles/ProfileEditor.h"
#include "Store/ProjectStore.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using BrandingLibraryRules::Kind;

// Rows carry an id and a kind, headers the header flag and a kind. The header flag is never set on
// a row, where it reads as false.
constexpr int libraryIdRole = Qt::UserRole;
constexpr int libraryKindRole = Qt::UserRole + 1;
constexpr int libraryHeaderRole = Qt::UserRole + 2;

QLabel* libraryLabel(const QString& text, bool caption)
{
    auto* label = new QLabel(text);
    // Names come from user records, so plain text keeps a name that contains markup from being
    // rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    // The label lies over a list row; letting mouse events through lets the row below be clicked
    // and selected.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = label->font();
    if (caption) {
        font.setPointSizeF(font.pointSizeF() * 0.85);
        label->setForegroundRole(QPalette::PlaceholderText);
    } else {
        font.setBold(true);
    }
    label->setFont(font);
    return label;
}

}  // namespace

BrandingLibraryView::BrandingLibraryView(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("brandingLibrary"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(10, 6, 10, 0);
    auto* title = libraryLabel(QStringLiteral("Branding"), false);
    toolbar->addWidget(title);
    toolbar->addStretch(1);
    m_roster = new QToolButton;
    m_roster->setText(QStringLiteral("Roster (CSV)"));
    m_roster->setAccessibleName(QStringLiteral("Roster (CSV)"));
    toolbar->addWidget(m_roster);
    m_new = new QToolButton;
    m_new->setText(QStringLiteral("New"));
    m_new->setAccessibleName(QStringLiteral("New"));
    // The button has no action of its own, so a press opens the menu at once.
    m_new->setPopupMode(QToolButton::InstantPopup);
    m_newMenu = new QMenu(m_new);
    m_new->setMenu(m_newMenu);
    toolbar->addWidget(m_new);
    layout->addLayout(toolbar);

    auto* filterRow = new QHBoxLayout;
    filterRow->setContentsMargins(10, 8, 10, 4);
    filterRow->setSpacing(6);
    m_filter = new QLineEdit;
    m_filter->setPlaceholderText(QStringLiteral("Filter agents, brokerages, brands\u2026"));
    m_filter->setAccessibleName(QStringLiteral("Filter agents, brokerages, brands\u2026"));
    filterRow->addWidget(m_filter, 1);
    m_clear = new QToolButton;
    m_clear->setText(QStringLiteral("\u2715"));
    m_clear->setAutoRaise(true);
    m_clear->setAccessibleName(QStringLiteral("Clear filter"));
    m_clear->setToolTip(QStringLiteral("Clear filter"));
    m_clear->setVisible(false);
    filterRow->addWidget(m_clear);
    layout->addLayout(filterRow);

    m_list = new QTreeWidget;
    m_list->setAccessibleName(QStringLiteral("Branding"));
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setIndentation(10);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_list, 1);

    // A child of the viewport rather than of a layout, so it floats over the rows. Its geometry is
    // set by hand in placeEmptyState().
    m_empty = new QWidget(m_list->viewport());
    auto* emptyLayout = new QVBoxLayout(m_empty);
    QLabel* emptyTitle = libraryLabel(QStringLiteral("No Branding Yet"), false);
    emptyTitle->setAlignment(Qt::AlignCenter);
    QLabel* emptyText = libraryLabel(QStringLiteral("Create an agent (name, headshot, contact) and a brokerage "
                                                    "(logo, colors, disclaimer) to reuse across listings."),
                                     true);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    emptyLayout->addWidget(emptyTitle);
    emptyLayout->addWidget(emptyText);
    m_empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    // No layout reacts for the placeholder when the viewport is resized, so eventFilter() has to
    // see the viewport's events.
    m_list->viewport()->installEventFilter(this);

    ProfileEditor profiles(m_store);
    // Each creating action first makes the record and then selects the id it returns. The editor
    // is built anew inside the callback, as the action runs long after the constructor has
    // returned.
    auto addNew = [this](const QString& text, std::function<QUuid()> make) {
        connect(m_newMenu->addAction(text), &QAction::triggered, this, [this, make = std::move(make)] { select(make()); });
    };
    addNew(QStringLiteral("New Agent"), [this] { return ProfileEditor(m_store).addBlankAgent().id; });
    addNew(QStringLiteral("New Team"), [this] { return ProfileEditor(m_store).addBlankTeam().id; });
    addNew(QStringLiteral("New Brokerage"), [this] { return ProfileEditor(m_store).addBlankBrokerage().id; });
    addNew(QStringLiteral("New National Brand"), [this] { return ProfileEditor(m_store).addBlankNationalBrand().id; });
    addNew(QStringLiteral("New Compliance Body"), [this] { return ProfileEditor(m_store).addBlankComplianceBody().id; });
    m_newMenu->addSeparator();
    connect(m_newMenu->addAction(QStringLiteral("Add from Built-in Library\u2026")), &QAction::triggered, this,
            &BrandingLibraryView::openCatalog);
    connect(m_newMenu->addAction(QStringLiteral("Find Brokerage\u2026")), &QAction::triggered, this,
            &BrandingLibraryView::openBrokerageSearch);
    connect(m_newMenu->addAction(QStringLiteral("Find Agent\u2026")), &QAction::triggered, this,
            &BrandingLibraryView::openAgentSearch);
    connect(m_newMenu->addAction(QStringLiteral("Market Sweep\u2026")), &QAction::triggered, this,
            &BrandingLibraryView::openSweep);

    connect(m_roster, &QToolButton::clicked, this, &BrandingLibraryView::openRoster);
    // Clearing the field emits textChanged, so the rebuild follows from the connection below and
    // needs no call here.
    connect(m_clear, &QToolButton::clicked, m_filter, &QLineEdit::clear);
    connect(m_filter, &QLineEdit::textChanged, this, &BrandingLibraryView::rebuild);
    // Handles activation of the header item itself, as with the Enter key. Mouse clicks on a
    // header land on its button, which has its own connection in rebuild().
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item->data(0, libraryHeaderRole).toBool())
            toggleSection(Kind(item->data(0, libraryKindRole).toInt()));
    });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &BrandingLibraryView::listSelectionChanged);
    connect(m_list, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QTreeWidgetItem* item = m_list->itemAt(at);
        // Headers and the empty area below the rows have no menu.
        if (!item || item->data(0, libraryHeaderRole).toBool())
            return;
        QMenu* menu = makeContextMenu(QUuid(item->data(0, libraryIdRole).toString()));
        if (!menu)
            return;
        // popup() returns while the menu is still open, so the menu has to delete itself once it
        // closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_list->viewport()->mapToGlobal(at));
    });
    // All five lists trigger the same full rebuild. This also covers rows that depend on another
    // list: a team's subtitle holds its brokerage's name, so it must follow brokerage changes.
    for (auto changed : {&ProjectStore::agentProfilesChanged, &ProjectStore::teamProfilesChanged,
                         &ProjectStore::brokerageProfilesChanged, &ProjectStore::nationalBrandsChanged,
                         &ProjectStore::complianceBodiesChanged})
        connect(&m_store, changed, this, &BrandingLibraryView::rebuild);
    rebuild();
}

// The host's way in: it shows the selection without emitting selectionChanged(). With the early
// return, a host that hands back the id it was just told causes neither a loop nor a needless
// rebuild.
void BrandingLibraryView::setSelectedProfile(const std::optional<QUuid>& id)
{
    if (m_selected == id)
        return;
    m_selected = id;
    rebuild();
}

QToolButton* BrandingLibraryView::sectionHeader(const QString& title) const
{
    // The comparison uses the stored property because the visible text also holds the row count
    // and doubled "&" signs.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        auto* button = qobject_cast<QToolButton*>(m_list->itemWidget(m_list->topLevelItem(i), 0));
        if (button && button->property("sectionTitle").toString() == title)
            return button;
    }
    return nullptr;
}

// The stored flag wins; the default for the kind applies only until a flag has been saved.
bool BrandingLibraryView::expanded(Kind kind) const
{
    return m_store.defaults()
        .boolValue(BrandingLibraryRules::expansionKey(kind))
        .value_or(BrandingLibraryRules::expandedByDefault(kind));
}

void BrandingLibraryView::rebuild()
{
    // Clearing the tree and setting the current item below can both emit itemSelectionChanged.
    // While this is set, listSelectionChanged() ignores that, so a rebuild neither alters
    // m_selected nor reports to the host.
    m_rebuilding = true;
    const QString filter = m_filter->text();
    // Tests the raw text, not the trimmed one: a field with only spaces filters nothing but can
    // still be cleared.
    m_clear->setVisible(!filter.isEmpty());
    m_list->clear();
    QTreeWidgetItem* selectedItem = nullptr;
    for (const BrandingLibraryRules::Section& section : BrandingLibraryRules::sections(m_store, filter)) {
        if (!BrandingLibraryRules::sectionShown(section, filter))
            continue;
        auto* header = new QTreeWidgetItem(m_list);
        // Enabled but not selectable, so a header can never become the selection.
        header->setFlags(Qt::ItemIsEnabled);
        header->setData(0, libraryHeaderRole, true);
        header->setData(0, libraryKindRole, int(section.kind));
        auto* button = new QToolButton;
        button->setProperty("sectionTitle", section.title);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        QString shown = section.title;  // a button reads "&" as a mnemonic mark
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // With three rows, "Compliance & MLS" is set as "Compliance && MLS   3" and drawn with a
        // single "&".
        button->setText(shown + QStringLiteral("   ") + QString::number(section.rows.size()));
        // The flag is the saved state, while open is what the list shows now. A filter opens every
        // listed section without touching the flag, so the former layout returns when the filter
        // is cleared.
        const bool flag = expanded(section.kind);
        const bool open = BrandingLibraryRules::rowsShown(flag, filter);
        button->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        button->setAccessibleName(BrandingLibraryRules::headerAccessibleName(section.title, int(section.rows.size()), flag));
        // The list's own item is what the accessibility bus shows, so it carries the same name.
        header->setData(0, Qt::AccessibleTextRole, button->accessibleName());
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Copied because the section belongs to a temporary list that is gone by the time the
        // button is clicked.
        const Kind kind = section.kind;
        connect(button, &QToolButton::clicked, this, [this, kind] { toggleSection(kind); });
        m_list->setItemWidget(header, 0, button);
        for (const BrandingLibraryRules::Row& row : section.rows) {
            auto* item = new QTreeWidgetItem(header);
            item->setData(0, libraryIdRole, row.id.toString());
            item->setData(0, libraryKindRole, int(section.kind));
            // The item has no text of its own, since the visible labels sit in a cell widget; this
            // gives accessibility tools something to read.
            item->setData(0, Qt::AccessibleTextRole,
                          row.subtitle.isEmpty() ? row.title : row.title + QStringLiteral(", ") + row.subtitle);
            auto* cell = new QWidget;
            // Lets clicks pass to the tree, which then selects the row or asks for its context
            // menu.
            cell->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto* cellLayout = new QVBoxLayout(cell);
            cellLayout->setContentsMargins(4, 3, 4, 3);
            cellLayout->setSpacing(2);
            cellLayout->addWidget(libraryLabel(row.title, false));
            if (!row.subtitle.isEmpty())
                cellLayout->addWidget(libraryLabel(row.subtitle, true));
            // The row's height has to come from the cell, so this is read after the labels are in:
            // a row with a subtitle is taller than one without.
            item->setSizeHint(0, cell->sizeHint());
            m_list->setItemWidget(item, 0, cell);
            if (m_selected == row.id)
                selectedItem = item;
        }
        header->setExpanded(open);
    }
    // A selected row that the filter hides is not found here, but m_selected keeps its id, so the
    // row is selected again once it reappears.
    if (selectedItem)
        m_list->setCurrentItem(selectedItem);
    m_empty->setVisible(BrandingLibraryRules::showsEmptyState(m_store));
    placeEmptyState();
    m_rebuilding = false;
}

// Does nothing while filtering: the rows are open regardless of the flag, so a click would change
// the saved state with no visible effect.
void BrandingLibraryView::toggleSection(Kind kind)
{
    if (BrandingLibraryRules::isFiltering(m_filter->text()))
        return;
    const bool flag = !expanded(kind);
    m_store.defaults().setBool(BrandingLibraryRules::expansionKey(kind), flag);
    // In place: a rebuild would delete the header button whose click is running.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* header = m_list->topLevelItem(i);
        // Only top-level items are visited, so the kind alone identifies the header, although rows
        // carry the same role.
        if (header->data(0, libraryKindRole).toInt() != int(kind))
            continue;
        header->setExpanded(flag);
        if (auto* button = qobject_cast<QToolButton*>(m_list->itemWidget(header, 0))) {
            button->setArrowType(flag ? Qt::DownArrow : Qt::RightArrow);
            button->setAccessibleName(BrandingLibraryRules::headerAccessibleName(
                button->property("sectionTitle").toString(), header->childCount(), flag));
            header->setData(0, Qt::AccessibleTextRole, button->accessibleName());
        }
    }
}

// For selections that start in the view, such as a record just created. The rebuild comes before
// the signal, so the list already shows the new selection when the host reacts.
void BrandingLibraryView::select(const std::optional<QUuid>& id)
{
    m_selected = id;
    rebuild();
    emit selectionChanged(id);
}

// Takes over a choice made in the tree by mouse or keyboard. No rebuild is needed, as the tree
// already highlights the row.
void BrandingLibraryView::listSelectionChanged()
{
    if (m_rebuilding)
        return;
    const QList<QTreeWidgetItem*> chosen = m_list->selectedItems();
    std::optional<QUuid> id;
    if (!chosen.isEmpty() && !chosen.first()->data(0, libraryHeaderRole).toBool())
        id = QUuid(chosen.first()->data(0, libraryIdRole).toString());
    // An empty tree selection is ignored, so losing the highlight does not deselect the record. An
    // unchanged id is not reported again.
    if (id == m_selected || !id)
        return;
    m_selected = id;
    emit selectionChanged(id);
}

// The kind is looked up with an empty filter, so a record gets its menu even while the filter
// hides its row. The actions capture the id and kind by value because they run after this method
// has returned.
QMenu* BrandingLibraryView::makeContextMenu(const QUuid& id)
{
    std::optional<Kind> kind;
    for (const BrandingLibraryRules::Section& section : BrandingLibraryRules::sections(m_store, {}))
        for (const BrandingLibraryRules::Row& row : section.rows)
            if (row.id == id)
                kind = section.kind;
    if (!kind)
        return nullptr;
    auto* menu = new QMenu(this);
    if (*kind == Kind::brokerage)
        connect(menu->addAction(QStringLiteral("Convert to Team\u2026")), &QAction::triggered, this, [this, id] {
            // The selection moves to the new team only if the conversion returns one; otherwise it
            // stays as it was.
            if (auto team = ProfileEditor(m_store).convertBrokerageToTeam(id))
                select(team->id);
        });
    if (*kind == Kind::agent || *kind == Kind::brokerage)
        connect(menu->addAction(QStringLiteral("Duplicate")), &QAction::triggered, this, [this, id, kind] {
            ProfileEditor profiles(m_store);
            std::optional<QUuid> copy;
            if (*kind == Kind::agent) {
                if (auto agent = profiles.duplicateAgent(id))
                    copy = agent->id;
            } else if (auto brokerage = profiles.duplicateBrokerage(id)) {
                copy = brokerage->id;
            }
            if (copy)
                select(copy);
        });
    // If the record is selected, the selection is dropped and reported first, so the host can let
    // go of the id before the record is deleted. Deleting another record leaves the selection
    // alone. The handler does not rebuild; the list relies on the store's change signals.
    connect(menu->addAction(QStringLiteral("Delete")), &QAction::triggered, this, [this, id, kind] {
        if (m_selected == id) {
            m_selected.reset();
            emit selectionChanged(std::nullopt);
        }
        ProfileEditor profiles(m_store);
        switch (*kind) {
        case Kind::agent:
            profiles.deleteAgent(id);
            break;
        case Kind::team:
            profiles.deleteTeam(id);
            break;
        case Kind::brokerage:
            profiles.deleteBrokerage(id);
            break;
        case Kind::nationalBrand:
            profiles.deleteNationalBrand(id);
            break;
        case Kind::complianceBody:
            profiles.deleteComplianceBody(id);
            break;
        }
    });
    return menu;
}

// open() shows the sheet window-modal and returns at once, so the sheet lives on the heap and
// deletes itself on closing. The other sheets below follow the same pattern.
void BrandingLibraryView::openRoster()
{
    auto* sheet = new RosterView(m_store, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void BrandingLibraryView::openCatalog()
{
    auto* sheet = new BrandCatalogPicker(m_store, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The id arrives while the sheet is still alive, and select() makes the new record the
    // selection. With this view as the context object, the connection ends if the view is
    // destroyed first.
    connect(sheet, &BrandCatalogPicker::added, this, [this](const QUuid& id) { select(id); });
    sheet->open();
}

void BrandingLibraryView::openBrokerageSearch()
{
    auto* sheet = new BrokerageSearchView(m_store, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // A captured brokerage takes the same path as a record from the "New" menu: select() rebuilds
    // and tells the host.
    connect(sheet, &BrokerageSearchView::captured, this, [this](const QUuid& id) { select(id); });
    sheet->open();
}

void BrandingLibraryView::openAgentSearch()
{
    auto* sheet = new AgentSearchView(m_store, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &AgentSearchView::captured, this, [this](const QUuid& id) { select(id); });
    sheet->open();
}

void BrandingLibraryView::openSweep()
{
    auto* sheet = new MarketSweepView(m_store, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

// Centres the placeholder with at least 10 pixels on each side and a width of at most 260. A
// viewport 300 wide gives width 260 at x 20; one 200 wide gives width 180 at x 10.
void BrandingLibraryView::placeEmptyState()
{
    const QSize area = m_list->viewport()->size();
    const int width = std::min(area.width() - 20, 260);
    const int height = m_empty->sizeHint().height();
    m_empty->setGeometry((area.width() - width) / 2, (area.height() - height) / 2, width, height);
}

// Only observes: the resize event is passed on, so the tree still handles it itself.
bool BrandingLibraryView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        placeEmptyState();
    return QWidget::eventFilter(watched, event);
}
