/*
 * Draws a tile from its model and image state, and computes the rectangles and heights that go
 * with the drawing. paint derives the image box from the width, then lays down the picture, the
 * badges, the overlays and the info lines in that order, under the model's opacity.
 * paintMembership is a separate entry, so that opacity does not reach the control. Measuring and
 * drawing must use the same fonts, insets and margins, or text and marks will no longer fit the
 * shapes around them.
 */
#include "Features/MediaGrid/Tile/TilePainter.h"

#include "Features/Shell/AppStyle.h"
#include "Features/MediaGrid/Tile/TileBadges.h"
#include "Features/MediaGrid/Tile/TileColours.h"
#include "Features/Shared/MissingFileMark.h"
#include "Features/Shared/TileGlyphs.h"
#include "Platform/Fonts.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace TilePainter {

namespace {

constexpr qreal kRadius = 8;
constexpr qreal kInfoSpacing = 2;
constexpr qreal kToggleSide = 17;
constexpr qreal kToggleMargin = 7;
constexpr qreal kRoomMarkSide = 16;
constexpr qreal kRoomMarkMargin = 4;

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

void drawImageFilling(QPainter& p, const QRectF& box, const QImage& image)
{
    // The image grows or shrinks until it covers the box on both sides, with the excess split
    // evenly around the centre. A 400 by 400 image in a 300 by 200 box becomes 300 by 300 and runs
    // over by 50 above and below. Nothing is cut off here, so the caller must have set a clip.
    const QSizeF filled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    p.drawImage(QRectF(box.center() - QPointF(filled.width() / 2, filled.height() / 2), filled), image);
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
        // A pen 1 wide is centred on its path, so the path moves in by 0.5 to keep the ring inside
        // the frame and as large as a filled dot.
        p.drawEllipse(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    p.setFont(monoFont(8));
    p.setPen(dot.filled ? QColor(Qt::white) : alpha(Qt::white, 0.55));
    p.drawText(frame, Qt::AlignCenter, QString(dot.letter));
}

}  // namespace

QSizeF capsuleSize(const QString& text, const QFont& font, qreal insetX, qreal insetY, qreal extra)
{
    const QFontMetricsF metrics(font);
    // `extra` is width beside the text, such as a glyph and its gap. The insets count once for
    // each side.
    return QSizeF(metrics.horizontalAdvance(text) + extra + 2 * insetX, metrics.height() + 2 * insetY);
}

void drawCapsule(QPainter& p, const QRectF& rect, const QColor& fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // A radius of half the height turns the short ends into half circles.
    p.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
}

void drawTextCapsule(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, const QColor& fill,
                     const QColor& ink)
{
    drawCapsule(p, rect, fill);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

int heightForWidth(int width, bool showsInfo)
{
    // The picture is 3:2 with a whole-number height: a width of 200 gives 133.33, so 133.
    // imageRect rounds the same way, and the two must stay in step or the tile's height will not
    // fit its picture.
    const qreal image = std::round(width / 1.5);
    if (!showsInfo)
        return int(image);
    // Space for both text lines is kept even when a tile has no detail, so the height depends only
    // on the width, the setting and the fonts. Rounding up keeps a fraction of the last line from
    // being lost.
    return int(std::ceil(image + kInfoSpacing + QFontMetricsF(fileNameFont()).height() +
                         QFontMetricsF(detailFont()).height()));
}

QRectF imageRect(qreal width)
{
    return QRectF(0, 0, width, std::round(width / 1.5));
}

QRectF membershipRect(const QRectF& box, TileMembership membership)
{
    // The side is the mark plus its margin twice, so the control is larger than what is drawn: 17
    // + 2 * 7 = 31 for a toggle, 16 + 2 * 4 = 24 for a room mark. paintMembership takes the same
    // margins off again.
    qreal side = 0;
    switch (membership) {
    case TileMembership::none: return {};
    case TileMembership::includeToggle:
    case TileMembership::everywhereToggle: side = kToggleSide + 2 * kToggleMargin; break;
    case TileMembership::inFilmMark:
    case TileMembership::addButton: side = kRoomMarkSide + 2 * kRoomMarkMargin; break;
    }
    return QRectF(box.right() - side, box.bottom() - side, side, side);
}

std::optional<QRectF> captionBadgeRect(const QRectF& box, const TileModel& model)
{
    if (!model.overlayBadge)
        return std::nullopt;
    QSizeF size = capsuleSize(*model.overlayBadge, captionFont(), 7, 3);
    // A long caption stops 6 short of both sides: a box 120 wide allows 108. The inner max keeps a
    // box narrower than 12 from giving a negative width.
    size.setWidth(std::min(size.width(), std::max<qreal>(0, box.width() - 12)));
    return QRectF(QPointF(box.left() + 6, box.bottom() - 6 - size.height()), size);
}

namespace {

void paintImageBox(QPainter& p, const QRectF& box, const TileModel& model, const TileImageState& state)
{
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    p.save();
    // The clip rounds the picture's corners and cuts what drawImageFilling lets run over. It is
    // lifted before the label bar, the scrub line and the selection ring are drawn.
    p.setClipPath(shape);
    // The first match wins: a missing file hides any picture still held, and a scrub frame covers
    // the poster.
    if (model.fileMissing) {
        p.fillRect(box, quaternaryFill());
        MissingFileMark::paint(p, box);
    } else if (!state.scrubFrame.isNull()) {
        drawImageFilling(p, box, state.scrubFrame);
    } else if (!state.poster.isNull()) {
        drawImageFilling(p, box, state.poster);
    } else {
        p.fillRect(box, quaternaryFill());
        // While loading the tile's own spinner turns here.
        if (state.didAttempt) {
            const QString symbol = model.kind == MediaKind::video ? QStringLiteral("video.slash") : QStringLiteral("photo");
            TileGlyphs::paint(p, QRectF(box.center() - QPointF(11, 11), QSizeF(22, 22)), symbol, secondaryText());
        }
    }
    p.restore();

    if (model.colorLabel) {
        // The bar is 3 high and its lower edge lies 2 above the bottom of the box.
        const QRectF bar(box.left() + 6, box.bottom() - 2 - 3, std::max<qreal>(0, box.width() - 12), 3);
        p.setPen(Qt::NoPen);
        p.setBrush(TileColours::label(*model.colorLabel));
        p.drawRoundedRect(bar, 1.5, 1.5);
    }
    // The test is for presence, so a position of 0 still draws the line, at the box's left edge.
    if (state.scrubX)
        p.fillRect(QRectF(box.left() + *state.scrubX, box.top(), 1.5, box.height()), alpha(Qt::white, 0.9));
    if (model.selected) {
        QPen ring(AppStyle::accent(), 3);
        p.setPen(ring);
        p.setBrush(Qt::NoBrush);
        // Half of the 3-wide pen falls outside its path. Moving the path in by 1.5 and shrinking
        // the radius by the same amount makes the ring's outer edge follow the box's rounded
        // corner.
        p.drawRoundedRect(box.adjusted(1.5, 1.5, -1.5, -1.5), kRadius - 1.5, kRadius - 1.5);
    }
}

void paintBadges(QPainter& p, const QRectF& box, const TileModel& model)
{
    if (model.position) {
        const QString text = QString::number(*model.position);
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
    if (std::optional<QString> kind = TileBadges::kindBadge(model)) {
        const bool video = model.kind == MediaKind::video;
        // Only a video's badge carries a glyph, sized from the font's height. Its width plus a gap
        // of 3 is added to the capsule here and skipped again before the text is drawn; the two
        // must match for the text to stay centred.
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
        // The chip ends 3 to the left of this badge. With no kind badge, `right` keeps its first
        // value and the chip takes the corner itself.
        right = rect.left() - 3;
        rowHeight = rect.height();
    }
    if (model.cornerChip) {
        const QSizeF size = capsuleSize(model.cornerChip->text, monoFont(8), 4, 2);
        // Beside a kind badge the chip is centred on that badge's height; alone, it starts at the
        // top of the row.
        const qreal top = rowHeight > 0 ? rowTop + (rowHeight - size.height()) / 2 : rowTop;
        drawTextCapsule(p, QRectF(QPointF(right - size.width(), top), size), model.cornerChip->text, monoFont(8),
                        model.cornerChip->tint, Qt::white);
    }

    if (model.coverHero) {
        const QString text = TileBadges::coverHeroText(*model.coverHero);
        const QSizeF size = capsuleSize(text, monoFont(9), 5, 2);
        drawTextCapsule(p, QRectF(QPointF(box.right() - 6 - size.width(), box.top() + 6), size), text, monoFont(9),
                        AppStyle::badgeGold(), Qt::black);
    }

    if (std::optional<QRectF> caption = captionBadgeRect(box, model)) {
        drawCapsule(p, *caption, alpha(Qt::black, 0.6));
        p.setFont(captionFont());
        p.setPen(Qt::white);
        const QRectF inner = caption->adjusted(7, 0, -7, 0);
        // The 7 taken off each side is the inset captionBadgeRect measured with. A capsule held to
        // 108 therefore leaves 94 for the text, and a longer caption ends in an ellipsis.
        p.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine,
                   QFontMetricsF(captionFont()).elidedText(*model.overlayBadge, Qt::ElideRight, inner.width()));
    }

    if (model.moveGlyph) {
        const qreal glyph = QFontMetricsF(captionFont()).height() * 0.8;
        const qreal side = glyph + 10;
        // The 34 on the right clears the membership control, which is at most 31 wide. The 10
        // added to the glyph is the 5 on each side that is taken off again below.
        const QRectF circle(box.right() - 34 - side, box.bottom() - 6 - side, side, side);
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(Qt::black, 0.55));
        p.drawEllipse(circle);
        TileGlyphs::paint(p, circle.adjusted(5, 5, -5, -5), *model.moveGlyph, Qt::white);
    }
}

void paintOverlays(QPainter& p, const QRectF& box, const TileModel& model)
{
    // The number from paintBadges uses this corner too. TileComposer gives dots only in the
    // Inventory and rooms, and numbers only in the other two modes, so they do not meet.
    qreal x = box.left() + 3;
    for (const TileRoomDot& dot : model.roomDots) {
        drawRoomDot(p, QRectF(x, box.top() + 3, 14, 14), dot);
        // Dots 14 wide with gaps of 2 start at 3, 19 and 35 from the left.
        x += 14 + 2;
    }

    // The bottom-left row: the shelf, then the zone.
    x = box.left() + 4;
    // The caption badge shares this corner, but TileComposer sets captions only in a curated lane,
    // where it sets neither shelf nor zone.
    const qreal bottom = box.bottom() - 4;
    const QSizeF zoneSize = model.zone ? capsuleSize(model.zone->text(), monoFont(8), 4, 2) : QSizeF();
    const qreal shelfSide = 8 + 2 * 4;
    // Both heights are needed before drawing because the shelf mark and the zone badge are centred
    // on the taller one. A default QSizeF has a height of -1, so the max also keeps the row from
    // going negative when there is no zone.
    const qreal rowHeight = std::max(model.shelved ? shelfSide : 0, zoneSize.height());
    if (model.shelved) {
        const QRectF circle(x, bottom - rowHeight + (rowHeight - shelfSide) / 2, shelfSide, shelfSide);
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(Qt::black, 0.55));
        p.drawEllipse(circle);
        TileGlyphs::paint(p, circle.adjusted(4, 4, -4, -4), QStringLiteral("tray.fill"), Qt::white);
        // Moves the zone past the shelf mark; without a shelf the zone starts at the left margin.
        x = circle.right() + 3;
    }
    if (model.zone) {
        const bool suggested = model.zone->suggested;
        const QRectF rect(QPointF(x, bottom - rowHeight + (rowHeight - zoneSize.height()) / 2), zoneSize);
        drawTextCapsule(p, rect, model.zone->text(), monoFont(8),
                        suggested ? TileColours::suggestedZone() : TileColours::confirmedZone(),
                        suggested ? QColor(Qt::black) : QColor(Qt::white));
    }
}

void paintInfoLines(QPainter& p, const QRectF& box, const TileModel& model)
{
    if (!model.showsInfo)
        return;
    const qreal w = box.width();
    qreal y = box.bottom() + kInfoSpacing;
    const QFontMetricsF nameMetrics(fileNameFont());
    p.setFont(fileNameFont());
    p.setPen(secondaryText());
    // Cutting the middle keeps the end of a long name, with its extension, in view.
    p.drawText(QRectF(0, y, w, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               nameMetrics.elidedText(QFileInfo(model.path).fileName(), Qt::ElideMiddle, w));
    if (model.infoDetail && !model.infoDetail->isEmpty()) {
        y += nameMetrics.height();
        const QFontMetricsF detailMetrics(detailFont());
        p.setFont(detailFont());
        p.setPen(tertiaryText());
        p.drawText(QRectF(0, y, w, detailMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   detailMetrics.elidedText(*model.infoDetail, Qt::ElideMiddle, w));
    }
}

}  // namespace

void paint(QPainter& p, qreal width, const TileModel& model, const TileImageState& state)
{
    const QRectF box = imageRect(width);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    // QPainter applies opacity to each drawing call, not to the finished tile, so the picture
    // shows faintly through the badges of a dimmed tile.
    p.setOpacity(model.opacity);
    paintImageBox(p, box, model, state);
    paintBadges(p, box, model);
    paintOverlays(p, box, model);
    paintInfoLines(p, box, model);
    p.restore();
}

void paintMembership(QPainter& p, const QRectF& control, TileMembership membership, bool included)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const bool toggle = membership == TileMembership::includeToggle || membership == TileMembership::everywhereToggle;
    // The margins that membershipRect added come off here. A control of 31 gives back a 17 wide
    // toggle, one of 24 a 16 wide room mark.
    const QRectF glyph = control.adjusted(toggle ? kToggleMargin : kRoomMarkMargin, toggle ? kToggleMargin : kRoomMarkMargin,
                                          toggle ? -kToggleMargin : -kRoomMarkMargin,
                                          toggle ? -kToggleMargin : -kRoomMarkMargin);
    switch (membership) {
    case TileMembership::none: break;
    case TileMembership::includeToggle:
    case TileMembership::everywhereToggle:
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(Qt::black, 0.25));
        // This disc is drawn first so that it lies beneath the mark, 1 inside the mark's rectangle
        // on each side.
        p.drawEllipse(glyph.adjusted(1, 1, -1, -1));
        if (included)
            TileGlyphs::paintCircleMark(p, glyph, QStringLiteral("checkmark.circle.fill"), AppStyle::accent(), Qt::white);
        else
            TileGlyphs::paintCircleMark(p, glyph, QStringLiteral("circle.fill"), alpha(Qt::black, 0.35),
                                        alpha(Qt::white, 0.85));
        break;
    // `included` is not read for the two room states, since the membership value already tells
    // whether the film holds the item.
    case TileMembership::inFilmMark:
        TileGlyphs::paintCircleMark(p, glyph, QStringLiteral("checkmark.circle.fill"), AppStyle::accent(), Qt::white);
        break;
    case TileMembership::addButton:
        TileGlyphs::paintCircleMark(p, glyph, QStringLiteral("plus.circle.fill"), alpha(Qt::black, 0.55), Qt::white);
        break;
    }
    p.restore();
}

}  // namespace TilePainter
