#include "Features/Covers/CoverInspectorPicture.h"

#include "Features/Shared/AccessibleRole.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The width the sheet gives the picture at its narrowest: 1100 less its margins.
constexpr int coverPictureNarrowest = 1064;
// Small enough that a sheet on a low screen still fits; the sheet opens at the full size.
constexpr int coverPictureShortest = 200;

}  // namespace

CoverInspectorPicture::CoverInspectorPicture(const QImage& image, double aspect, QWidget* parent)
    : QWidget(parent)
    , m_image(image)
    , m_aspect(aspect > 0 ? aspect : 16.0 / 9.0)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    AccessibleRole::assign(this, AccessibleRole::Kind::image);
}

int CoverInspectorPicture::heightForWidth(int width) const
{
    return int(std::lround(std::min(maxHeight, std::max(width, 0) / m_aspect)));
}

QSize CoverInspectorPicture::sizeHint() const
{
    return {coverPictureNarrowest, heightForWidth(coverPictureNarrowest)};
}

QSize CoverInspectorPicture::minimumSizeHint() const
{
    return {int(std::lround(coverPictureShortest * m_aspect)), coverPictureShortest};
}

QRectF CoverInspectorPicture::pictureRect() const
{
    const double height = std::min({maxHeight, double(this->height()), width() / m_aspect});
    const QSizeF size(height * m_aspect, height);
    return QRectF(QPointF((width() - size.width()) / 2, (this->height() - size.height()) / 2), size);
}

void CoverInspectorPicture::paintEvent(QPaintEvent*)
{
    const QRectF area = pictureRect();
    if (area.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath rounded;
    rounded.addRoundedRect(area, cornerRadius, cornerRadius);
    painter.setClipPath(rounded);
    if (!m_image.isNull())
        painter.drawImage(area, m_image);
    painter.setClipping(false);
    // Inside the edge: half a pixel in puts the whole line within the clip.
    painter.setPen(QPen(QColor(255, 255, 255, 20), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);
}
