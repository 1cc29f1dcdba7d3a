/*
 * Paints a provider's mark, preferring the bundled image and falling back to a tile drawn from
 * path data. One table supplies the resource name, colours, path and display name for both ways.
 * The choice is made at each paint, and the image is loaded anew each time. The drawing helpers
 * are static and keep no state, so a tile can be painted without a widget.
 */
#include "Features/Shared/ProviderBrandMark.h"

#include "Services/Composition/Cards/SVGPath.h"

#include <QPainter>
#include <QTransform>

namespace {

// The providers' logos redrawn for the tile; both use only moves, lines, curves and closes.
const QString kElevenLabsPath = QStringLiteral("M7 3h3.5V21h-3.5zM13.5 3h3.5V21h-3.5z");
// Eleven thin triangles whose short sides lie inside a circle of radius 2.4 around the middle of
// the box, (12, 12).
const QString kClaudePath = QStringLiteral(
    "M11.35 10.54L12 1.4L12.65 10.54ZM12.24 10.42L16.97 4.26L13.34 11.12ZM13.06 10.8L21.64 7.6L13.6 11.99Z"
    "M13.54 11.56L21.11 13.31L13.35 12.85ZM13.53 12.46L20.01 18.94L12.68 13.45ZM13.04 13.22L14.59 20.83L11.79 13.59Z"
    "M12.21 13.59L9.01 22.17L10.96 13.22ZM11.32 13.45L5.05 18.02L10.47 12.46ZM10.65 12.85L1.51 13.51L10.46 11.56Z"
    "M10.4 11.99L3.63 8.18L10.94 10.8ZM10.66 11.12L6.27 3.08L11.76 10.42Z"
    "M12 9.6c1.33 0 2.4 1.07 2.4 2.4c0 1.33-1.07 2.4-2.4 2.4c-1.33 0-2.4-1.07-2.4-2.4c0-1.33 1.07-2.4 2.4-2.4Z");

}  // namespace

ProviderBrandMark::Look ProviderBrandMark::look(Provider provider)
{
    switch (provider) {
    case Provider::elevenLabs:
        return {QStringLiteral("VendorElevenLabs"), Qt::white, Qt::black, kElevenLabsPath, QStringLiteral("ElevenLabs")};
    case Provider::anthropic:
        return {QStringLiteral("VendorClaude"), QColor::fromRgbF(0.96f, 0.95f, 0.91f),
                QColor::fromRgbF(0.851f, 0.467f, 0.341f), kClaudePath, QStringLiteral("Claude")};
    case Provider::fal:
        // No path data, so without its image this provider shows a bare black tile.
        return {QStringLiteral("VendorKling"), Qt::black, Qt::white, QString(), QStringLiteral("Kling")};
    }
    return {};
}

ProviderBrandMark::ProviderBrandMark(Provider provider, int size, QWidget* parent)
    : QWidget(parent)
    , m_provider(provider)
{
    setFixedSize(size, size);
    setAccessibleName(look(provider).displayName);
}

std::optional<QImage> ProviderBrandMark::officialMark(Provider provider)
{
    const QImage image(QStringLiteral(":/vendor/") + look(provider).imageResource + QStringLiteral(".png"));
    // Covers a resource that is missing or cannot be decoded as well as one too narrow to be a
    // real mark.
    if (image.isNull() || image.width() < 8)
        return std::nullopt;
    return image;
}

QPainterPath ProviderBrandMark::fitted(const QString& pathData, double box, const QRectF& rect)
{
    // For a 24 unit box in a 48 by 36 rectangle the side is 36, the scale 1.5 and the origin 6
    // right of the left edge and 0 below the top, so the point (12, 12) lands in the centre at
    // (24, 18).
    const double side = std::min(rect.width(), rect.height());
    const double scale = side / box;
    const double originX = rect.left() + (rect.width() - box * scale) / 2;
    const double originY = rect.top() + (rect.height() - box * scale) / 2;
    const QPainterPath drawn = SVGPath::path(pathData);
    if (drawn.elementCount() == 0 || pathData.trimmed().isEmpty())
        return {};
    return QTransform(scale, 0, 0, scale, originX, originY).map(drawn);
}

void ProviderBrandMark::paintTile(QPainter& painter, Provider provider, double size)
{
    const Look art = look(provider);
    const QRectF square(0, 0, size, size);
    const double radius = 0.28 * size;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(art.tile);
    painter.drawRoundedRect(square, radius, radius);
    // The border lies inside the edge.
    QColor border = Qt::white;
    border.setAlphaF(0.08f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    // A pen of width 1 straddles its outline, so the outline moves in by half of that, and the
    // radius shrinks with it to keep the corners parallel.
    painter.drawRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    // At size 40 the inset is 8.8 on each side, leaving a square of 22.4 for the mark.
    const double inset = 0.22 * size;
    painter.fillPath(fitted(art.pathData, viewBox, square.adjusted(inset, inset, -inset, -inset)), art.mark);
}

void ProviderBrandMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (const auto official = officialMark(m_provider)) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Keeps the image's proportions and centres it: 200 by 100 in a 40 wide square becomes 40
        // by 20, drawn 10 from the top.
        const QSizeF fit = QSizeF(official->size()).scaled(size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF((width() - fit.width()) / 2, (height() - fit.height()) / 2), fit), *official);
        return;
    }
    paintTile(painter, m_provider, width());
}
