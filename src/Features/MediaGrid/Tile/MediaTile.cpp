/*
 * Shows one media item as a tile and resets what belongs to the old item when the grid hands it
 * another. setModel only marks a poster as pending; the next paint asks PosterCache for it, and
 * the picture comes back at once or later through posterLoaded. Hovering over a video asks for its
 * scrub frames once and picks one by the pointer's position. The cache's signals carry results for
 * other tiles too, so the handlers compare ids, and for posters the key, before taking an image.
 */
#include "Features/MediaGrid/Tile/MediaTile.h"

#include "Features/MediaGrid/Tile/PosterCache.h"
#include "Features/Shared/AccessibleRole.h"
#include "Features/Shared/ActivitySpinner.h"
#include "Features/MediaGrid/Tile/TileBadges.h"
#include "Features/MediaGrid/Tile/TileMembershipButton.h"
#include "Features/MediaGrid/Tile/TilePainter.h"
#include "Features/MediaGrid/Tile/TileScrub.h"

#include <QMouseEvent>
#include <QPainter>

MediaTile::MediaTile(PosterCache& posters, QWidget* parent)
    : QWidget(parent), m_posters(&posters), m_membership(new TileMembershipButton(this)),
      m_spinner(new ActivitySpinner(this))
{
    m_spinner->hide();
    connect(m_membership, &QAbstractButton::clicked, this, [this] { emit membershipClicked(m_model.id); });
    // Without tracking, Qt sends move events only while a button is held, and scrubbing needs them
    // with none pressed.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    AccessibleRole::assign(this, AccessibleRole::Kind::listItem);
    setAttribute(Qt::WA_Hover, false);
    connect(&posters, &PosterCache::posterLoaded, this,
            [this](const QUuid& item, const PosterKey& key, const QImage& image) {
                // The key is compared as well as the id, so a poster loaded for an earlier trim or
                // path of this same item is dropped.
                if (!m_hasModel || item != m_model.id || key != m_model.posterKey())
                    return;
                m_poster = image;
                m_didAttempt = true;
                placeChildren();
                update();
            });
    connect(&posters, &PosterCache::scrubFramesLoaded, this, [this](const QUuid& item, const QList<QImage>& frames) {
        if (!m_hasModel || item != m_model.id || frames.isEmpty())
            return;
        m_scrubFrames = frames;
        // The pointer may already rest on the tile when the frames arrive; replaying its last
        // position shows a frame without waiting for another move.
        if (m_scrubX)
            hoverAt(*m_scrubX);
        update();
    });
}

MediaTile::~MediaTile()
{
    // m_posters is a QPointer and turns null if the cache is destroyed before the tile.
    if (m_posters && m_hasModel)
        m_posters->release(m_model.id);
}

void MediaTile::setModel(const TileModel& model)
{
    if (m_hasModel && m_model == model)
        return;
    const bool sameItem = m_hasModel && m_model.id == model.id;
    // Another item counts as new even when its key is equal, because the cache records wishes per
    // item and the new id has to be registered by a request. For the same item an unchanged key
    // keeps the poster on show.
    const bool newKey = !m_hasModel || !sameItem || m_model.posterKey() != model.posterKey();
    // Has to run before m_model is overwritten, since the release needs the old id.
    if (m_hasModel && !sameItem) {
        // Another item's tile now: its hover state starts afresh.
        if (m_posters)
            m_posters->release(m_model.id);
        m_scrubFrames.reset();
        m_scrubIndex.reset();
        m_scrubX.reset();
        m_didRequestScrub = false;
    }
    const bool infoChanged = !m_hasModel || m_model.showsInfo != model.showsInfo;
    m_model = model;
    m_hasModel = true;
    if (newKey) {
        m_poster = QImage();
        m_didAttempt = false;
        // The load waits for a paint, so a tile that is never painted costs no file read.
        m_loadPending = true;
    }
    // Showing or hiding the info lines changes the height at the same width. This reads the new
    // m_model, and is skipped until the tile has been sized once.
    if (infoChanged && m_thumbWidth > 0)
        setTileWidth(width());
    m_membership->setState(m_model.membership, m_model.included);
    placeChildren();
    refreshAccessibleName();
    AccessibleRole::setSelected(this, m_model.selected);
    update();
}

void MediaTile::setTileWidth(int width)
{
    setFixedSize(width, heightForWidth(width, m_model.showsInfo));
    // Set here too, because Qt holds back the resize event of a hidden widget until it is shown.
    m_thumbWidth = imageRect().width();
}

void MediaTile::resizeEvent(QResizeEvent* event)
{
    m_thumbWidth = imageRect().width();
    placeChildren();
    QWidget::resizeEvent(event);
}

int MediaTile::heightForWidth(int width, bool showsInfo)
{
    return TilePainter::heightForWidth(width, showsInfo);
}

QRectF MediaTile::imageRect() const
{
    return TilePainter::imageRect(width());
}

QRectF MediaTile::membershipRect() const
{
    return TilePainter::membershipRect(imageRect(), m_model.membership);
}

std::optional<QRectF> MediaTile::captionBadgeRect() const
{
    return TilePainter::captionBadgeRect(imageRect(), m_model);
}

MediaTile* MediaTile::at(QWidget* ancestor, const QPoint& pos)
{
    // childAt returns the deepest widget, such as the membership button, so the walk climbs
    // through the parents until it meets a tile. It stops at the ancestor, which is itself never
    // returned.
    for (QWidget* child = ancestor ? ancestor->childAt(pos) : nullptr; child && child != ancestor;
         child = child->parentWidget())
        if (auto* tile = qobject_cast<MediaTile*>(child))
            return tile;
    return nullptr;
}

void MediaTile::hoverAt(double x)
{
    if (m_model.kind != MediaKind::video || m_model.fileMissing)
        return;
    if (!m_didRequestScrub) {
        // Set before asking, so the many moves of one hover lead to a single request; only a
        // change of item clears it.
        m_didRequestScrub = true;
        if (m_posters)
            m_posters->requestScrubFrames(m_model.id, m_model.path);
    }
    // Before the tile has been given its width the line stays at the left and no frame shows.
    const double width = m_thumbWidth;
    m_scrubX = TileScrub::lineX(x, width);
    // Until frames arrive only the line moves; the handler of scrubFramesLoaded calls back in here
    // to pick the frame.
    if (m_scrubFrames)
        if (std::optional<int> index = TileScrub::frameIndex(x, width, int(m_scrubFrames->size())))
            m_scrubIndex = index;
    update();
}

// Keeps the loaded frames and the request flag, so hovering over the same item again shows frames
// without another read.
void MediaTile::hoverEnded()
{
    if (!m_scrubX && !m_scrubIndex)
        return;
    m_scrubX.reset();
    m_scrubIndex.reset();
    update();
}

void MediaTile::startPosterLoad()
{
    m_loadPending = false;
    if (!m_posters)
        return;
    if (m_model.fileMissing) {
        // Nothing to read: the mark is drawn instead, and no reader is started for it.
        m_poster = {};
        m_didAttempt = true;
        placeChildren();
        return;
    }
    const PosterCache::Look look = m_posters->request(m_model.id, m_model.posterKey());
    m_poster = look.image;
    // False means a load is still running and posterLoaded will follow. True with a null image
    // means there is nothing to wait for.
    m_didAttempt = look.attempted;
    placeChildren();
}

void MediaTile::placeChildren()
{
    m_membership->setGeometry(membershipRect().toAlignedRect());
    const QPoint centre = imageRect().center().toPoint();
    m_spinner->move(centre - QPoint(ActivitySpinner::side / 2, ActivitySpinner::side / 2));
    // A failed load also leaves the poster null, so m_didAttempt is what stops the spinner then.
    m_spinner->setVisible(m_hasModel && !m_didAttempt && m_poster.isNull());
}

void MediaTile::refreshAccessibleName()
{
    setAccessibleName(TileBadges::accessibleName(m_model));
}

void MediaTile::mousePressEvent(QMouseEvent* event)
{
    event->ignore();  // the grid selects, drags and opens menus
}

void MediaTile::mouseMoveEvent(QMouseEvent* event)
{
    // While a button is held the scrub stays as it was, since the movement may be a drag.
    if (event->buttons() == Qt::NoButton) {
        if (imageRect().contains(event->position()))
            hoverAt(event->position().x() - imageRect().left());
        else
            hoverEnded();
    }
    event->ignore();
}

void MediaTile::leaveEvent(QEvent* event)
{
    // A fast pointer can leave the tile without a last move outside the image, so the scrub is
    // ended here as well.
    hoverEnded();
    QWidget::leaveEvent(event);
}

void MediaTile::paintEvent(QPaintEvent*)
{
    if (!m_hasModel)
        return;
    // Comes before the image state is built, so a poster the cache already holds is drawn in this
    // same paint.
    if (m_loadPending)
        startPosterLoad();  // the tile is on screen
    TileImageState state{m_poster, m_didAttempt, {}, m_scrubX};
    // The index is stored apart from the list, so it is checked against the list's present size;
    // if it does not fit, no scrub frame is passed on.
    if (m_scrubIndex && m_scrubFrames && *m_scrubIndex >= 0 && *m_scrubIndex < m_scrubFrames->size())
        state.scrubFrame = m_scrubFrames->at(*m_scrubIndex);
    QPainter painter(this);
    TilePainter::paint(painter, width(), m_model, state);
}
