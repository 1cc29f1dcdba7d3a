/*
 * Puts the editing parts of one media grid together and connects them to it. The helpers share one
 * GridListing and one MediaGridSurface, so they work on the same listing and selection. Key
 * presses go to the key map, drags to the drag session, and each menu request builds a fresh menu
 * from a context of callbacks. The object is a child of the grid and goes with it.
 */
#include "Features/MediaGrid/Editing/GridEditing.h"

#include "Features/MediaGrid/Editing/AutoPickBest.h"
#include "Features/MediaGrid/Editing/GridBulkEdits.h"
#include "Features/MediaGrid/Editing/GridDragSession.h"
#include "Features/MediaGrid/Editing/GridKeyMap.h"
#include "Features/MediaGrid/Editing/GridListing.h"
#include "Features/MediaGrid/Editing/MediaGridSurface.h"
#include "Features/MediaGrid/Editing/SelectionBar.h"
#include "Features/MediaGrid/Editing/ShelfStrip.h"
#include "Features/MediaGrid/Legend/GridLegend.h"
#include "Features/MediaGrid/MediaGridView.h"
#include "Features/MediaGrid/Menus/GridMenus.h"
#include "Features/MediaGrid/Menus/MenuWidgets.h"
#include "Features/Shared/ListingEditor.h"
#include "Features/Shared/MotionPromptEditor.h"
#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"

#include <QKeyEvent>
#include <QMenu>

namespace {

// The editor the grid sits in shows the message as its toast.
GridEditing::Toast editorToast(MediaGridView& grid)
{
    // The parents are walked when a message arrives, so the grid may be placed in its editor after
    // attach. Without an editor above it, the message is dropped.
    return [&grid](const QString& text) {
        for (QWidget* up = grid.parentWidget(); up; up = up->parentWidget())
            if (auto* editor = qobject_cast<ListingEditor*>(up)) {
                // The token rises with each message, so the same text twice in a row still changes
                // the state.
                editor->editState([&](EditorState& state) {
                    state.aiToast = text;
                    ++state.aiToastToken;
                });
                return;
            }
    };
}

}  // namespace

GridEditing& GridEditing::attach(MediaGridView& grid, Toast toast)
{
    // The grid becomes the QObject parent and deletes this object, so callers must not.
    return *new GridEditing(grid, toast ? std::move(toast) : editorToast(grid));
}

// Helpers take references to those listed before them, so the members must be declared in an order
// that builds the listing, surface and edits first.
GridEditing::GridEditing(MediaGridView& grid, Toast toast)
    : QObject(&grid)
    , m_grid(grid)
    , m_listing(std::make_unique<GridListing>(grid.binding(), grid.undoManager()))
    , m_surface(std::make_unique<MediaGridSurface>(grid))
    , m_edits(std::make_unique<GridBulkEdits>(*m_listing, *m_surface))
    , m_keys(std::make_unique<GridKeyMap>(*m_listing, *m_surface, *m_edits))
    , m_drags(std::make_unique<GridDragSession>(*m_listing, *m_surface, &grid))
    , m_autoPick(new AutoPickBest(*m_listing, std::move(toast), Tasks::shared(), this))
    , m_bar(new SelectionBar(*m_listing, *m_surface, *m_edits, *m_autoPick,
                             [&grid] { return grid.inputs().editingFormat; }))
    , m_shelf(new ShelfStrip(*m_listing, *m_surface, Defaults::standard()))
{
    grid.setKeyHandler([this](QKeyEvent& event) { return m_keys->handle(GridKeyPress::from(event)); });
    grid.setDragController(m_drags.get());
    m_drags->setDraggingChanged([&grid] { grid.refresh(); });
    grid.setRowWidget(MediaGridView::Row::selectionBar, m_bar);
    grid.setRowWidget(MediaGridView::Row::shelf, m_shelf);
    GridLegend::attach(grid, Defaults::standard());
    connect(&grid, &MediaGridView::selectionChanged, m_bar, &SelectionBar::refresh);
    connect(&grid, &MediaGridView::refreshed, m_bar, &SelectionBar::refresh);
    connect(m_bar, &SelectionBar::selectionCleared, &grid, &MediaGridView::refresh);
    connect(&grid, &MediaGridView::itemMenuRequested, this,
            [this](const QUuid& id, const QPoint& at) { itemMenu(id)->popup(at); });
    // The signal's ids are ignored: the menu gets the selection through the surface in its
    // context.
    connect(&grid, &MediaGridView::selectionMenuRequested, this,
            [this](const QList<QUuid>&, const QPoint& at) { selectionMenu()->popup(at); });
}

namespace {

QMenu* shown(const MenuEntries& entries, QWidget& owner)
{
    QMenu* menu = MenuWidgets::build(entries, &owner);
    // The callers open the menu with popup, which returns at once, so the menu has to delete
    // itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

}  // namespace

QMenu* GridEditing::itemMenu(const QUuid& id)
{
    return shown(GridMenus::itemMenu(menuContext(), id), m_grid);
}

QMenu* GridEditing::selectionMenu()
{
    return shown(GridMenus::selectionMenu(menuContext()), m_grid);
}

GridMenuContext GridEditing::menuContext()
{
    GridMenuContext context{m_listing.get(), m_surface.get(), m_edits.get(), {}, {}, {}, {}, {}, {}, {}};
    // The format is read when the entry is chosen, not when the menu is built.
    context.autoPick = [this](const QUuid& id) { m_autoPick->run(id, m_grid.inputs().editingFormat); };
    context.openCustomOverlay = [this](const QUuid& id) { m_grid.requestCustomOverlay(id); };
    // These two callbacks are copied as they stand now, so one set later reaches the next menu
    // built.
    context.openReframe = m_sheets.reframe;
    context.openPreview = m_sheets.preview;
    // Without a store the prompt callback stays empty. With one, the listing is looked up again on
    // choosing, as it may have gone while the menu was open.
    if (m_grid.binding().store)
        context.openPrompt = [this](const QUuid& id) {
            const Project* listing = m_grid.binding().listing();
            if (!listing)
                return;
            auto* sheet = new MotionPromptEditor(*m_grid.binding().store, listing->id, id, &m_grid);
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            sheet->open();
        };
    context.showHeroPairGuide = [this] { m_grid.showHeroPairGuide(); };
    context.showBRollMoveGuide = [this] { m_grid.showBRollMoveGuide(); };
    return context;
}

SelectionBar* GridEditing::selectionBar() const
{
    return m_bar;
}

ShelfStrip* GridEditing::shelf() const
{
    return m_shelf;
}

GridEditing::~GridEditing()
{
    // It goes while the grid goes: the rows that work through it go first, and the grid's own
    // state is not touched any more.
    delete m_bar;
    // Both rows are deleted in the destructor body because the listing, surface and edits they
    // refer to are members, destroyed once the body ends.
    delete m_shelf;
}
