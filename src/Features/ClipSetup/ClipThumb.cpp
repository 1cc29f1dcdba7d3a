/*
 * Paints one picture that arrives through a callback: a new path starts a load, the callback
 * stores the image and asks for a repaint, and until then the fill or the earlier picture shows.
 */
#include "Features/ClipSetup/ClipThumb.h"

#include "Features/ClipSetup/ClipPictureLoad.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

ClipThumb::ClipThumb(const QString& path, std::optional<FileRef> folder, QSize size, int radius, QWidget* parent)
    : QWidget(parent), m_path(path), m_folder(std::move(folder)), m_radius(radius)
{
    if (size.isValid())
        setFixedSize(size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    load();
}

void ClipThumb::setPath(const QString& path)
{
    if (path == m_path)
        return;
    m_path = path;
    load();
}

void ClipThumb::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

void ClipThumb::load()
{
    const quint64 load = ++m_load;
    const QPointer<ClipThumb> self(this);
    ClipPictureLoad::start(m_path, m_folder, 320, this, [self, load](QImage picture) {
        // The widget may be gone by now, so self is tested before m_load is read. After loads 1
        // and 2 have started m_load is 2, and the result of load 1 is dropped.
        if (!self || self->m_load != load)
            return;
        self->m_picture = std::move(picture);
        self->update();
    });
}

void ClipThumb::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_opacity);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.setClipPath(clip);
    QColor faint = palette().color(QPalette::WindowText);
    faint.setAlphaF(0.1f);
    painter.fillRect(rect(), faint);
    if (m_picture.isNull())
        return;
    // A 320×180 picture in a 100×100 frame becomes about 178×100 and starts near x −39, so both
    // sides are cut evenly.
    const QSizeF filled = QSizeF(m_picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    const QRectF target(QPointF((width() - filled.width()) / 2, (height() - filled.height()) / 2), filled);
    painter.drawImage(target, m_picture);
}
