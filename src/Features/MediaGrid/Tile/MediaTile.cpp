#include "Features/MediaGrid/Tile/MediaTile.h"

#include "App/AppStyle.h"
#include "Features/MediaGrid/Tile/PosterCache.h"
#include "Features/MediaGrid/Tile/TileBadges.h"
#include "Features/MediaGrid/Tile/TileColours.h"
#include "Features/MediaGrid/Tile/TileGlyphs.h"
#include "Features/MediaGrid/Tile/TileScrub.h"
#include "Platform/Fonts.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kRadius = 8;
constexpr qreal kInfoSpacing = 2;
constexpr qreal kMembershipMargin = 4;
constexpr qreal kToggleSide = 17;
constexpr qreal kRoomMarkSide = 16;

QFont fileNameFont() { return Fonts::system(9, QFont::Medium); }
QFont detailFont() { return Fonts::system(8, QFont::Normal); }
QFont captionFont() { return Fonts::system(10, QFont::Bold); }
QFont monoFont(double size) { return Fonts::system(size, QFont::Bold, Fonts::Design::monospaced); }

QColor alpha(QColor color, double a)
{
    color.setAlphaF(float(a));
    return color;
}

QColor secondaryText() { return alpha(Qt::white, 0.55); }
QColor tertiaryText() { return alpha(Qt::white, 0.35); }
QColor quaternaryFill() { return alpha(Qt::white, 0.1); }

// The size of a text on a capsule with the given insets.
QSizeF capsuleSize(const QString& text, const QFont& font, qreal insetX, qreal insetY, qreal extra = 0)
{
    const QFontMetricsF metrics(font);
    return QSizeF(metrics.horizontalAdvance(text) + extra + 2 * insetX, metrics.height() + 2 * insetY);
}

void drawCapsule(QPainter& p, const QRectF& rect, const QColor& fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
}

// A text on a capsule, the text plain and on one line.
void drawTextCapsule(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, const QColor& fill,
                     const QColor& ink)
{
    drawCapsule(p, rect, fill);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void drawImageFilling(QPainter& p, const QRectF& box, const QImage& image)
{
    const QSizeF filled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    p.drawImage(QRectF(box.center() - QPointF(filled.width() / 2, filled.height() / 2), filled), image);
}

void drawSpinner(QPainter& p, const QPointF& centre)
{
    QPen pen(secondaryText(), 2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(centre - QPointF(7, 7), QSizeF(14, 14)), 90 * 16, 270 * 16);
}

void drawRoomDot(QPainter& p, const QRectF& frame, const TileRoomDot& dot)
{
    if (dot.filled) {
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(Qt::black, 0.6));
        p.drawEllipse(frame);
    } else {
        p.setPen(QPen(alpha(Qt::white, 0.45), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    p.setFont(monoFont(8));
    p.setPen(dot.filled ? QColor(Qt::white) : alpha(Qt::white, 0.55));
    p.drawText(frame, Qt::AlignCenter, QString(dot.letter));
}

}  // namespace

MediaTile::MediaTile(PosterCache& posters, QWidget* parent) : QWidget(parent), m_posters(&posters)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, false);
    connect(&posters, &PosterCache::posterLoaded, this,
            [this](const QUuid& item, const PosterKey& key, const QImage& image) {
                if (!m_hasModel || item != m_model.id || key != m_model.posterKey())
                    return;
                m_poster = image;
                m_didAttempt = true;
                update();
            });
    connect(&posters, &PosterCache::scrubFramesLoaded, this, [this](const QUuid& item, const QList<QImage>& frames) {
        if (!m_hasModel || item != m_model.id || frames.isEmpty())
            return;
        m_scrubFrames = frames;
        if (m_scrubX)
            hoverAt(*m_scrubX);
        update();
    });
}

MediaTile::~MediaTile()
{
    if (m_posters && m_hasModel)
        m_posters->release(m_model.id);
}

void MediaTile::setModel(const TileModel& model)
{
    if (m_hasModel && m_model == model)
        return;
    const bool sameItem = m_hasModel && m_model.id == model.id;
    const bool newKey = !m_hasModel || !sameItem || m_model.posterKey() != model.posterKey();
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
        m_loadPending = true;
        if (isVisible())
            update();
    }
    if (infoChanged && width() > 0)
        setTileWidth(width());
    refreshAccessibleName();
    update();
}

void MediaTile::setTileWidth(int width)
{
    setFixedSize(width, heightForWidth(width, m_model.showsInfo));
}

int MediaTile::heightForWidth(int width, bool showsInfo)
{
    const qreal image = std::round(width / 1.5);
    if (!showsInfo)
        return int(image);
    return int(std::ceil(image + kInfoSpacing + QFontMetricsF(fileNameFont()).height() +
                         QFontMetricsF(detailFont()).height()));
}

QRectF MediaTile::imageRect() const
{
    return QRectF(0, 0, width(), std::round(width() / 1.5));
}

QRectF MediaTile::membershipRect() const
{
    const QRectF box = imageRect();
    qreal side = 0;
    switch (m_model.membership) {
    case TileMembership::none: return {};
    case TileMembership::includeToggle:
    case TileMembership::everywhereToggle: side = kToggleSide; break;
    case TileMembership::inFilmMark:
    case TileMembership::addButton: side = kRoomMarkSide; break;
    }
    return QRectF(box.right() - kMembershipMargin - side, box.bottom() - kMembershipMargin - side, side, side);
}

std::optional<QRectF> MediaTile::captionBadgeRect() const
{
    if (!m_model.overlayBadge)
        return std::nullopt;
    const QRectF box = imageRect();
    QSizeF size = capsuleSize(*m_model.overlayBadge, captionFont(), 7, 3);
    size.setWidth(std::min(size.width(), std::max<qreal>(0, box.width() - 12)));
    return QRectF(QPointF(box.left() + 6, box.bottom() - 6 - size.height()), size);
}

MediaTile* MediaTile::at(QWidget* ancestor, const QPoint& pos)
{
    for (QWidget* child = ancestor ? ancestor->childAt(pos) : nullptr; child && child != ancestor;
         child = child->parentWidget())
        if (auto* tile = qobject_cast<MediaTile*>(child))
            return tile;
    return nullptr;
}

void MediaTile::hoverAt(double x)
{
    if (m_model.kind != MediaKind::video)
        return;
    if (!m_didRequestScrub) {
        m_didRequestScrub = true;
        if (m_posters)
            m_posters->requestScrubFrames(m_model.id, m_model.path);
    }
    const double width = imageRect().width();
    m_scrubX = TileScrub::lineX(x, width);
    if (m_scrubFrames)
        if (std::optional<int> index = TileScrub::frameIndex(x, width, int(m_scrubFrames->size())))
            m_scrubIndex = index;
    update();
}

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
    const PosterCache::Look look = m_posters->request(m_model.id, m_model.posterKey());
    m_poster = look.image;
    m_didAttempt = look.attempted;
}

void MediaTile::refreshAccessibleName()
{
    setAccessibleName(TileBadges::accessibleName(m_model));
}

void MediaTile::mousePressEvent(QMouseEvent* event)
{
    const bool isButton = m_model.membership != TileMembership::none && m_model.membership != TileMembership::inFilmMark;
    if (event->button() == Qt::LeftButton && isButton && membershipRect().contains(event->position())) {
        emit membershipClicked(m_model.id);
        event->accept();
        return;
    }
    event->ignore();  // the grid selects, drags and opens menus
}

void MediaTile::mouseMoveEvent(QMouseEvent* event)
{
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
    hoverEnded();
    QWidget::leaveEvent(event);
}

void MediaTile::paintEvent(QPaintEvent*)
{
    if (!m_hasModel)
        return;
    if (m_loadPending)
        startPosterLoad();  // the tile is on screen
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(m_model.opacity);
    paintImageBox(p);
    paintBadges(p);
    paintOverlays(p);
    paintInfoLines(p);
    p.setOpacity(1);
    paintMembership(p);
}

void MediaTile::paintImageBox(QPainter& p) const
{
    const QRectF box = imageRect();
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    p.save();
    p.setClipPath(shape);
    const bool scrubbing = m_scrubIndex && m_scrubFrames && *m_scrubIndex >= 0 && *m_scrubIndex < m_scrubFrames->size();
    if (scrubbing) {
        drawImageFilling(p, box, m_scrubFrames->at(*m_scrubIndex));
    } else if (!m_poster.isNull()) {
        drawImageFilling(p, box, m_poster);
    } else {
        p.fillRect(box, quaternaryFill());
        if (!m_didAttempt) {
            drawSpinner(p, box.center());
        } else {
            const QString symbol = m_model.kind == MediaKind::video ? QStringLiteral("video.slash") : QStringLiteral("photo");
            TileGlyphs::paint(p, QRectF(box.center() - QPointF(11, 11), QSizeF(22, 22)), symbol, secondaryText());
        }
    }
    p.restore();

    if (m_model.colorLabel) {
        const QRectF bar(box.left() + 6, box.bottom() - 2 - 3, std::max<qreal>(0, box.width() - 12), 3);
        p.setPen(Qt::NoPen);
        p.setBrush(TileColours::label(*m_model.colorLabel));
        p.drawRoundedRect(bar, 1.5, 1.5);
    }
    if (m_scrubX)
        p.fillRect(QRectF(box.left() + *m_scrubX, box.top(), 1.5, box.height()), alpha(Qt::white, 0.9));
    if (m_model.selected) {
        QPen ring(AppStyle::accent(), 3);
        p.setPen(ring);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(1.5, 1.5, -1.5, -1.5), kRadius - 1.5, kRadius - 1.5);
    }
}

void MediaTile::paintBadges(QPainter& p) const
{
    const QRectF box = imageRect();
    if (m_model.position) {
        const QString text = QString::number(*m_model.position);
        drawTextCapsule(p, QRectF(box.topLeft() + QPointF(6, 6), capsuleSize(text, captionFont(), 7, 3)), text,
                        captionFont(), alpha(Qt::black, 0.6), Qt::white);
    }

    // The top-right row, laid from the right: the kind badge last, the chip before it.
    qreal right = box.right() - 6;
    const qreal rowTop = box.top() + 6;
    qreal rowHeight = 0;
    struct Placed {
        QRectF rect;
        qreal centre;
    };
    if (std::optional<QString> kind = TileBadges::kindBadge(m_model)) {
        const bool video = m_model.kind == MediaKind::video;
        const qreal glyph = video ? QFontMetricsF(captionFont()).height() * 0.9 : 0;
        const QSizeF size = capsuleSize(*kind, captionFont(), 7, 3, video ? glyph + 3 : 0);
        const QRectF rect(QPointF(right - size.width(), rowTop), size);
        drawCapsule(p, rect, alpha(video ? TileColours::purple() : TileColours::blue(), video ? 0.8 : 0.75));
        QRectF text = rect.adjusted(7, 0, -7, 0);
        if (video) {
            TileGlyphs::paint(p, QRectF(text.left(), rect.center().y() - glyph / 2, glyph, glyph),
                              QStringLiteral("video.fill"), Qt::white);
            text.setLeft(text.left() + glyph + 3);
        }
        p.setFont(captionFont());
        p.setPen(Qt::white);
        p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, *kind);
        right = rect.left() - 3;
        rowHeight = rect.height();
    }
    if (m_model.cornerChip) {
        const QSizeF size = capsuleSize(m_model.cornerChip->text, monoFont(8), 4, 2);
        const qreal top = rowHeight > 0 ? rowTop + (rowHeight - size.height()) / 2 : rowTop;
        drawTextCapsule(p, QRectF(QPointF(right - size.width(), top), size), m_model.cornerChip->text, monoFont(8),
                        m_model.cornerChip->tint, Qt::white);
    }

    if (m_model.coverHero) {
        const QString text = TileBadges::coverHeroText(*m_model.coverHero);
        const QSizeF size = capsuleSize(text, monoFont(9), 5, 2);
        drawTextCapsule(p, QRectF(QPointF(box.right() - 6 - size.width(), box.top() + 6), size), text, monoFont(9),
                        AppStyle::badgeGold(), Qt::black);
    }

    if (std::optional<QRectF> caption = captionBadgeRect()) {
        drawCapsule(p, *caption, alpha(Qt::black, 0.6));
        p.setFont(captionFont());
        p.setPen(Qt::white);
        const QRectF inner = caption->adjusted(7, 0, -7, 0);
        p.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine,
                   QFontMetricsF(captionFont()).elidedText(*m_model.overlayBadge, Qt::ElideRight, inner.width()));
    }

    if (m_model.moveGlyph) {
        const qreal glyph = QFontMetricsF(captionFont()).height() * 0.8;
        const qreal side = glyph + 10;
        const QRectF circle(box.right() - 34 - side, box.bottom() - 6 - side, side, side);
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(Qt::black, 0.55));
        p.drawEllipse(circle);
        TileGlyphs::paint(p, circle.adjusted(5, 5, -5, -5), *m_model.moveGlyph, Qt::white);
    }
}

void MediaTile::paintOverlays(QPainter& p) const
{
    const QRectF box = imageRect();
    qreal x = box.left() + 3;
    for (const TileRoomDot& dot : m_model.roomDots) {
        drawRoomDot(p, QRectF(x, box.top() + 3, 14, 14), dot);
        x += 14 + 2;
    }

    // The bottom-left row: the shelf, then the zone.
    x = box.left() + 4;
    const qreal bottom = box.bottom() - 4;
    const QSizeF zoneSize = m_model.zone ? capsuleSize(m_model.zone->text(), monoFont(8), 4, 2) : QSizeF();
    const qreal shelfSide = 8 + 2 * 4;
    const qreal rowHeight = std::max(m_model.shelved ? shelfSide : 0, zoneSize.height());
    if (m_model.shelved) {
        const QRectF circle(x, bottom - rowHeight + (rowHeight - shelfSide) / 2, shelfSide, shelfSide);
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(Qt::black, 0.55));
        p.drawEllipse(circle);
        TileGlyphs::paint(p, circle.adjusted(4, 4, -4, -4), QStringLiteral("tray.fill"), Qt::white);
        x = circle.right() + 3;
    }
    if (m_model.zone) {
        const bool suggested = m_model.zone->suggested;
        const QRectF rect(QPointF(x, bottom - rowHeight + (rowHeight - zoneSize.height()) / 2), zoneSize);
        drawTextCapsule(p, rect, m_model.zone->text(), monoFont(8),
                        suggested ? TileColours::suggestedZone() : TileColours::confirmedZone(),
                        suggested ? QColor(Qt::black) : QColor(Qt::white));
    }
}

void MediaTile::paintInfoLines(QPainter& p) const
{
    if (!m_model.showsInfo)
        return;
    const qreal w = width();
    qreal y = imageRect().bottom() + kInfoSpacing;
    const QFontMetricsF nameMetrics(fileNameFont());
    p.setFont(fileNameFont());
    p.setPen(secondaryText());
    p.drawText(QRectF(0, y, w, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               nameMetrics.elidedText(QFileInfo(m_model.path).fileName(), Qt::ElideMiddle, w));
    if (m_model.infoDetail && !m_model.infoDetail->isEmpty()) {
        y += nameMetrics.height();
        const QFontMetricsF detailMetrics(detailFont());
        p.setFont(detailFont());
        p.setPen(tertiaryText());
        p.drawText(QRectF(0, y, w, detailMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   detailMetrics.elidedText(*m_model.infoDetail, Qt::ElideMiddle, w));
    }
}

void MediaTile::paintMembership(QPainter& p) const
{
    const QRectF rect = membershipRect();
    switch (m_model.membership) {
    case TileMembership::none: return;
    case TileMembership::includeToggle:
    case TileMembership::everywhereToggle:
        if (m_model.included)
            TileGlyphs::paintCircleMark(p, rect, QStringLiteral("checkmark.circle.fill"), AppStyle::accent(), Qt::white);
        else
            TileGlyphs::paintCircleMark(p, rect, QStringLiteral("circle"), Qt::transparent, Qt::white);
        return;
    case TileMembership::inFilmMark:
        TileGlyphs::paintCircleMark(p, rect, QStringLiteral("checkmark.circle.fill"), AppStyle::accent(), Qt::white);
        return;
    case TileMembership::addButton:
        TileGlyphs::paintCircleMark(p, rect, QStringLiteral("plus.circle.fill"), alpha(Qt::black, 0.55), Qt::white);
        return;
    }
}
