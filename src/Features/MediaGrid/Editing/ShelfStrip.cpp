/*
 * Draws the shelf strip and carries out its menu choices. Clicks and menu entries change the
 * stored listing or the saved expanded flag, and do not touch the tiles themselves. The store's
 * projectsChanged signal, or setExpanded, then calls refresh, which reads the listing, the grid's
 * inputs and the flag again and rebuilds the tiles from nothing. A tile pointer is therefore good
 * only until the next refresh.
 */
#include "Features/MediaGrid/Editing/ShelfStrip.h"

#include "Features/MediaGrid/Editing/GridListing.h"
#include "Features/MediaGrid/Editing/GridSurface.h"
#include "Features/MediaGrid/Editing/Shelf.h"
#include "Features/MediaGrid/Tile/MediaTile.h"
#include "Features/MediaGrid/Tile/PosterCache.h"
#include "Features/MediaGrid/Tile/PosterKey.h"
#include "Features/Shared/FaintDivider.h"
#include "Features/Shared/DisclosureChevron.h"
#include "Features/Shared/TextTone.h"
#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "Store/ProjectStore.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kReturn = QStringLiteral("Return to Grid");
const QString kSwapBack = QStringLiteral("Swap Back in Place of Its Clip");
const QString kReturnKeep = QStringLiteral("Return to Grid (keep the clip too)");

constexpr int kTileWidth = 96;

// A shelf tile shows the picture alone: no number, glyph, caption, hero, info or chip.
TileModel shelfTileModel(const ProjectPhoto& still)
{
    TileModel model;
    model.id = still.id;
    model.path = still.path;
    model.kind = still.kind;
    model.trimStart = still.clip.trimStart;
    model.trimLength = still.clip.trimLength;
    model.motionStyle = still.motionStyle;
    model.colorLabel = still.colorLabel;
    // One key supplies both the file time and the missing flag, so the two describe the same look
    // at the file.
    const PosterKey key = PosterKey::of(still.path, still.kind, still.clip.trimStart);
    model.fileTime = key.fileTime;
    model.fileMissing = key.fileGone();
    return model;
}

// The row of shelved stills: a secondary click on a tile asks for that still's menu (the tiles
// pass their clicks on to their parent).
class ShelfRow : public QWidget {
public:
    // Set by the strip after construction; while it is empty a secondary click does nothing.
    std::function<void(const QUuid&, const QPoint&)> menu;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // The position is in the row's own coordinates, which is what the lookup under this widget
        // needs. A click in the gap between two tiles finds no tile and opens no menu.
        if (MediaTile* tile = MediaTile::at(this, event->pos()); tile && menu)
            menu(tile->itemId(), event->globalPos());
    }
};

// Everything but the side inset, the bottom offset and the pen is a fraction of the box. For the
// header's box, 12 wide and 10 high, the open outline starts 4.5 below the top on both sides and
// runs along 1 above the bottom, the two short lines lie at 1.5 and 3.5, and the full-width line
// at 6.
void paintTray(QPainter& painter, const QRectF& box, QColor colour)
{
    painter.setPen(QPen(colour, 1.2));
    painter.drawPolyline(QPolygonF({box.topLeft() + QPointF(0, box.height() * 0.45),
                                    box.bottomLeft() + QPointF(0, -1), box.bottomRight() + QPointF(0, -1),
                                    box.topRight() + QPointF(0, box.height() * 0.45)}));
    for (double y : {0.15, 0.35})
        painter.drawLine(QPointF(box.left() + 2.5, box.top() + box.height() * y),
                         QPointF(box.right() - 2.5, box.top() + box.height() * y));
    painter.drawLine(QPointF(box.left(), box.top() + box.height() * 0.6),
                     QPointF(box.right(), box.top() + box.height() * 0.6));
}

}  // namespace

// The whole header row is one button that opens and closes the strip.
class ShelfStrip::Header : public QAbstractButton {
public:
    // Takes no focus on a click, so the keyboard stays with whatever had it.
    explicit Header(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::NoFocus); }

    // Plain fields that refresh sets; it must call update() afterwards for the new values to be
    // painted.
    int count = 0;
    bool open = false;

    QSize sizeHint() const override { return {240, 26}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor secondary = TextTone::of(this, TextTone::secondary);
        // x is the left edge of the next part and moves on by that part's width plus a gap of 6:
        // the chevron is centred at 16, the tray starts at 26 and the title at 44.
        double x = 12;
        const double mid = height() / 2.0;
        DisclosureChevron::paint(painter, {x + 4, mid}, open ? 90 : 0, secondary);
        x += 8 + 6;
        paintTray(painter, QRectF(x, mid - 5, 12, 10), secondary);
        x += 12 + 6;
        QFont caption = font();
        caption.setPixelSize(10);
        caption.setBold(true);
        painter.setFont(caption);
        painter.setPen(secondary);
        const QString title = QStringLiteral("SHELF");
        painter.drawText(QRectF(x, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, title);
        // Measured while the font is still bold, as the title was drawn; measuring after the
        // switch to regular would misplace the count.
        x += QFontMetricsF(caption).horizontalAdvance(title) + 6;
        caption.setBold(false);
        painter.setFont(caption);
        painter.setPen(TextTone::of(this, TextTone::tertiary));
        painter.drawText(QRectF(x, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft,
                         QString::number(count) + QStringLiteral(" set aside"));
    }
};

// The header is built before the button that lives inside it, and the row before its layout, which
// relies on the order in which the members are declared. The scroll area and the row start without
// a parent and get their owners below, from the column layout and from setWidget.
ShelfStrip::ShelfStrip(GridListing& listing, GridSurface& surface, Defaults& defaults, QWidget* parent)
    : QWidget(parent)
    , m_listing(listing)
    , m_surface(surface)
    , m_defaults(defaults)
    , m_header(new Header(this))
    , m_returnAll(new QPushButton(QStringLiteral("Return All to Grid"), m_header))
    , m_posters(new PosterCache(std::make_shared<FileTileMediaReader>(), nullptr, this))
    , m_scroll(new QScrollArea)
    , m_row(new ShelfRow)
    , m_rowLayout(new QHBoxLayout(m_row))
{
    // The header file knows the row only as a QWidget because ShelfRow is local to this file. The
    // cast holds because the initialiser above creates a ShelfRow.
    static_cast<ShelfRow*>(m_row)->menu = [this](const QUuid& id, const QPoint& at) { showMenu(id, at); };
    setObjectName(QStringLiteral("shelfStrip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(faintDivider(this));

    auto* headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(12, 3, 12, 3);
    headerRow->addStretch(1);
    m_returnAll->setFlat(true);
    m_returnAll->setFocusPolicy(Qt::NoFocus);
    QFont small = m_returnAll->font();
    small.setPixelSize(11);
    m_returnAll->setFont(small);
    headerRow->addWidget(m_returnAll);
    column->addWidget(m_header);

    m_rowLayout->setContentsMargins(12, 0, 12, 8);
    m_rowLayout->setSpacing(8);
    m_rowLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll->setWidget(m_row);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFixedHeight(84);
    m_scroll->setAccessibleName(QStringLiteral("Shelved stills"));
    column->addWidget(m_scroll);

    // The "Return All" button sits on top of the header and takes its own mouse clicks, so
    // pressing it does not also toggle the strip.
    connect(m_header, &QAbstractButton::clicked, this, [this] { setExpanded(!isExpanded()); });
    connect(m_returnAll, &QPushButton::clicked, this, [this] { m_listing.write(Shelf::returnAll); });
    // This is how the strip follows its own edits too: choose and "Return All" write to the
    // listing and do not call refresh.
    connect(&m_listing.store(), &ProjectStore::projectsChanged, this, &ShelfStrip::refresh);
    refresh();
}

bool ShelfStrip::isExpanded() const
{
    // Closed until the user has opened it once and the flag has been stored.
    return m_defaults.boolValue(expandedKey).value_or(false);
}

void ShelfStrip::setExpanded(bool expanded)
{
    m_defaults.setBool(expandedKey, expanded);
    refresh();
}

QAbstractButton* ShelfStrip::header() const
{
    return m_header;
}

QList<QWidget*> ShelfStrip::tiles() const
{
    return m_tiles;
}

void ShelfStrip::refresh()
{
    const Project* listing = m_listing.listing();
    const bool shown = listing && Shelf::stripShown(*listing, m_surface.inputs());
    setVisible(shown);
    // When the strip is hidden the listing may be null, so it is not read; the empty list gives a
    // count of 0 and no tiles.
    const QList<ProjectPhoto> shelved = shown ? Shelf::shelvedPhotos(*listing) : QList<ProjectPhoto>{};
    const bool open = isExpanded();
    m_header->count = int(shelved.size());
    m_header->open = open;
    m_header->setAccessibleName(QStringLiteral("Shelf, %1 items, %2")
                                    .arg(shelved.size())
                                    .arg(open ? QStringLiteral("expanded") : QStringLiteral("collapsed")));
    m_header->update();
    m_returnAll->setVisible(open);
    m_scroll->setVisible(open);

    // Deleting a tile also takes it out of the row's layout, so only the list needs clearing. This
    // runs before the early return so that a closed strip holds no tiles.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    if (!open)
        return;
    for (const ProjectPhoto& still : shelved) {
        auto* tile = new MediaTile(*m_posters, m_row);
        tile->setModel(shelfTileModel(still));
        tile->setTileWidth(kTileWidth);
        m_rowLayout->addWidget(tile);
        m_tiles.append(tile);
    }
}

void ShelfStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), TextTone::of(this, 0.05));
}

// Depends on whether some item in the listing still names this still as a source. If the clip has
// been removed, there is nothing to swap and only the plain return is offered.
QStringList ShelfStrip::menuEntries(const QUuid& stillID) const
{
    const Project* listing = m_listing.listing();
    if (!listing)
        return {};
    if (Shelf::conformedClip(*listing, stillID))
        return {kSwapBack, kReturnKeep};
    return {kReturn};
}

// Entries are told apart by their text, so these must be the same constants that menuEntries
// returns; any other text does nothing.
void ShelfStrip::choose(const QUuid& stillID, const QString& entry)
{
    const Project* listing = m_listing.listing();
    if (!listing)
        return;
    if (entry == kReturn) {
        m_listing.write([&](Project& project) { Shelf::returnToGrid(project, stillID); });
    } else if (entry == kReturnKeep) {
        m_listing.write([&](Project& project) { Shelf::returnKeepingClip(project, stillID); });
    } else if (entry == kSwapBack) {
        // Looked up again because the listing may have changed while the menu was open. The result
        // is a copy, so its id stays valid while swapBack rewrites the listing.
        if (const std::optional<ProjectPhoto> clip = Shelf::conformedClip(*listing, stillID))
            Shelf::swapBack(m_listing, clip->id);
    }
}

void ShelfStrip::showMenu(const QUuid& stillID, const QPoint& globalPos)
{
    QMenu menu(this);
    // The actions fire inside exec, after this loop has ended, so the lambda captures the entry
    // and the id by value.
    for (const QString& entry : menuEntries(stillID))
        menu.addAction(entry, this, [this, stillID, entry] { choose(stillID, entry); });
    menu.exec(globalPos);
}
