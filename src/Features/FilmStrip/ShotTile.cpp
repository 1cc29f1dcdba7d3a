#include "Features/FilmStrip/ShotTile.h"

#include "Features/Shared/FilmGlyph.h"
#include "Features/Shared/MediaItemName.h"
#include "Features/Shared/MissingFileMark.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

}  // namespace

ShotTile::ShotTile(const QUuid& id, QWidget* parent)
    : FilmTileBase(id, parent)
    , m_remove(new QToolButton(this))
{
    m_remove->setAutoRaise(true);
    m_remove->setIcon(FilmGlyph::icon(QStringLiteral("xmark.circle.fill"), Qt::white, 14));
    m_remove->setIconSize(QSize(14, 14));
    m_remove->setFixedSize(18, 18);
    m_remove->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_remove->setAccessibleName(QStringLiteral("Remove from Film"));
    // Top right corner of the well, 2 pixels in: x is 104 - 18 - 2 = 84.
    m_remove->move(wellSize.width() - 18 - 2, 2);
    connect(m_remove, &QToolButton::clicked, this, [this] { emit removeClicked(this->id()); });
    setFixedSize(sizeHint());
}

QSize ShotTile::sizeHint() const
{
    // The well, a gap of 2 and the bar: 66 + 2 + 3 = 71 high.
    return QSize(wellSize.width(), wellSize.height() + 2 + barSize.height());
}

void ShotTile::present(int index, const ProjectPhoto& shot, const std::optional<QImage>& thumb,
                       std::optional<bool> covered, bool fileMissing)
{
    // Compares cache keys, not pixels, so the check is cheap; an equal picture loaded afresh
    // counts as changed and costs one repaint.
    const bool thumbChanged = thumb.has_value() != m_thumb.has_value() ||
                              (thumb && thumb->cacheKey() != m_thumb->cacheKey());
    // The name is empty until the first call, which therefore always goes through, even when its
    // values match the field defaults, such as index 0 and a still.
    if (index == m_index && shot.kind == m_kind && shot.path == m_path && fileMissing == m_fileMissing &&
        covered == m_covered && !thumbChanged && !accessibleName().isEmpty())
        return;
    m_index = index;
    m_kind = shot.kind;
    m_path = shot.path;
    m_fileMissing = fileMissing;
    m_thumb = thumb;
    m_covered = covered;
    setAccessibleName(QStringLiteral("Shot %1, ").arg(index + 1) + MediaItemName::following(m_kind, m_path, m_fileMissing));
    update();
}

QColor ShotTile::barColor(std::optional<bool> covered)
{
    // No value means no narration and is distinct from false, which gives orange.
    if (!covered)
        return Qt::transparent;
    QColor color = *covered ? QColor::fromRgbF(0.45f, 0.65f, 0.85f) : QColor(255, 149, 0);
    color.setAlphaF(0.9f);
    return color;
}

void ShotTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(opacity());
    const QRectF well(QPointF(0, 0), QSizeF(wellSize));
    const QPainterPath wellShape = rounded(well, 6);
    p.fillPath(wellShape, QColor(0, 0, 0, 89));
    if (m_fileMissing) {
        p.save();
        // The clip is undone by the restore below; left in place it would cut off the bar, which
        // lies outside the well.
        p.setClipPath(wellShape);
        MissingFileMark::paint(p, well);
        p.restore();
    } else if (m_thumb && !m_thumb->isNull()) {
        // Fill the well and crop what is left over, centred.
        const QSizeF source = m_thumb->size();
        // The larger ratio makes the picture cover the well. For 4000 x 3000 in 104 x 66 it is
        // max(0.026, 0.022) = 0.026, so about 4000 x 2538 of the source is shown, with some 231
        // rows cropped at the top and at the bottom.
        const double scale = std::max(well.width() / source.width(), well.height() / source.height());
        const QSizeF shown(well.width() / scale, well.height() / scale);
        const QRectF crop(QPointF((source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2), shown);
        p.save();
        p.setClipPath(wellShape);
        p.drawImage(well, *m_thumb, crop);
        p.restore();
    } else {
        QColor tertiary = palette().color(QPalette::WindowText);
        tertiary.setAlphaF(0.35f);
        const QString symbol = m_kind == MediaKind::video ? QStringLiteral("video") : QStringLiteral("photo");
        FilmGlyph::paint(p, QRectF(well.center() - QPointF(11, 11), QSizeF(22, 22)), symbol, tertiary);
    }

    // The number badge.
    const QRectF badge(3, 3, 18, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 132, 255, 191));  // the system blue at 75 %
    p.drawEllipse(badge);
    QFont number = font();
    number.setPixelSize(10);
    number.setBold(true);
    number.setStyleHint(QFont::Monospace);
    p.setFont(number);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, QString::number(m_index + 1));

    if (m_kind == MediaKind::video) {
        // A QRectF's right and bottom are its true edges, so the mark starts at 104 - 16 = 88
        // across and 66 - 16 = 50 down.
        const QRectF mark(well.right() - 2 - 14, well.bottom() - 2 - 14, 14, 14);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 128));
        p.drawEllipse(mark);
        FilmGlyph::paint(p, mark.adjusted(3, 3, -3, -3), QStringLiteral("video.fill"), Qt::white);
    }

    // Centred under the well: x is (104 - 92) / 2 = 6, y is 68.
    const QRectF bar((wellSize.width() - barSize.width()) / 2.0, wellSize.height() + 2, barSize.width(), barSize.height());
    p.fillPath(rounded(bar, 1.5), barColor(m_covered));
}
