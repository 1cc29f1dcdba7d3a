/*
 * Shows a listing's photos as draggable rows and turns a drag into a new photo order for the write
 * callback. setListing keeps a copy and rebuilds the rows from it; the event filter on each row's
 * grip follows press, move and release, holding the pressed row's index in m_dragging between
 * them. A release goes through dropIndex to moveRows, which hands over a changed copy and leaves
 * the kept listing alone, so the rows show the new order once setListing brings it. m_rows must
 * match the kept photos index for index.
 */
#include "Features/Render/ClipReorderList.h"

#include "Features/Render/ClipThumbnails.h"
#include "Features/Render/RenderSheetRules.h"
#include "Features/Shared/GlyphIcon.h"
#include "Features/Shared/TextTone.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A shot's picture, filling its frame and cropped to it, or a faint placeholder while none.
class ShotPicture : public QWidget {
public:
    ShotPicture(ClipThumbnails& thumbnails, QUuid id, QWidget* parent) : QWidget(parent), m_thumbnails(&thumbnails), m_id(id)
    {
        setFixedSize(ClipReorderList::thumbnailSize);
        connect(&thumbnails, &ClipThumbnails::imageAdded, this, [this](const QUuid& added) {
            if (added == m_id)
                update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 4, 4);
        painter.setClipPath(clip);
        const QImage image = m_thumbnails ? m_thumbnails->images().value(m_id) : QImage();
        if (image.isNull()) {
            painter.fillPath(clip, TextTone::of(this, TextTone::secondary * 0.25));
            return;
        }
        // Scales until the picture covers the frame on both sides, then centres it, so the clip
        // cuts the overhang evenly: a 160 × 90 picture in the 72 × 44 frame becomes 78 × 44 and
        // starts at x = -3.
        const QSize filled = image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRect target(QPoint((width() - filled.width()) / 2, (height() - filled.height()) / 2), filled);
        painter.drawImage(target, image);
    }

private:
    QPointer<ClipThumbnails> m_thumbnails;
    QUuid m_id;
};

QIcon handleGlyph()
{
    return glyphIcon(14, [](QPainter& painter, const QRectF& box) {
        painter.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            const double y = box.top() + box.height() * (0.3 + 0.2 * i);
            painter.drawLine(QPointF(box.left() + 2, y), QPointF(box.right() - 2, y));
        }
    });
}

QIcon videoGlyph()
{
    return glyphIcon(12, [](QPainter& painter, const QRectF& box) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(box.left(), box.top() + box.height() * 0.25, box.width() * 0.65, box.height() * 0.5), 1.5, 1.5);
        QPolygonF lens;
        lens << QPointF(box.left() + box.width() * 0.7, box.center().y())
             << QPointF(box.right(), box.top() + box.height() * 0.25) << QPointF(box.right(), box.bottom() - box.height() * 0.25);
        painter.drawPolygon(lens);
    });
}

}  // namespace

ClipReorderList::ClipReorderList(ClipThumbnails& thumbnails, Write write, QWidget* parent)
    : QScrollArea(parent)
    , m_thumbnails(&thumbnails)
    , m_write(std::move(write))
    , m_body(new QWidget)
    , m_layout(new QVBoxLayout(m_body))
    , m_dropLine(new QFrame(m_body))
{
    setAccessibleName(QStringLiteral("Shots in order"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setMaximumHeight(maxHeight);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
    // The drop line is a child of the body but stays out of its layout, so a drag can place it by
    // hand over the rows.
    m_dropLine->setFrameShape(QFrame::HLine);
    m_dropLine->setFixedHeight(2);
    m_dropLine->setStyleSheet(QStringLiteral("background: palette(highlight); border: none;"));
    m_dropLine->hide();
    setWidget(m_body);
}

void ClipReorderList::setListing(const Project& listing)
{
    m_listing = listing;
    rebuild();
}

QWidget* ClipReorderList::handle(int index) const
{
    QWidget* shown = row(index);
    return shown ? shown->findChild<QWidget*>(QStringLiteral("dragHandle")) : nullptr;
}

QString ClipReorderList::rowText(int index) const
{
    QWidget* shown = row(index);
    const QLabel* label = shown ? shown->findChild<QLabel*>(QStringLiteral("shotNumber")) : nullptr;
    return label ? label->text() : QString();
}

void ClipReorderList::rebuild()
{
    m_dragging.reset();
    m_dropLine->hide();
    // A release on a grip can lead through m_write to a rebuild while that grip's event is still
    // being handled, so the old rows are deleted later, not at once.
    for (QWidget* old : m_rows)
        old->deleteLater();
    m_rows.clear();
    if (!m_listing || !m_thumbnails)
        return;
    const QList<ProjectPhoto>& photos = m_listing->photos;
    for (int i = 0; i < photos.size(); ++i) {
        const ProjectPhoto& item = photos[i];
        auto* shown = new QWidget(m_body);
        const QString shot = QStringLiteral("Shot %1").arg(i + 1);
        shown->setAccessibleName(item.kind == MediaKind::video ? shot + QStringLiteral(", video") : shot);
        auto* line = new QHBoxLayout(shown);
        line->setContentsMargins(4, 2, 4, 2);
        line->setSpacing(10);
        line->addWidget(new ShotPicture(*m_thumbnails, item.id, shown));
        auto* number = new QLabel(shot, shown);
        number->setObjectName(QStringLiteral("shotNumber"));
        number->setTextFormat(Qt::PlainText);
        line->addWidget(number);
        if (item.kind == MediaKind::video) {
            auto* mark = new QLabel(shown);
            mark->setPixmap(videoGlyph().pixmap(12, 12));
            mark->setAccessibleName(QStringLiteral("Video"));
            line->addWidget(mark);
        }
        line->addStretch(1);
        auto* grip = new QLabel(shown);
        grip->setObjectName(QStringLiteral("dragHandle"));
        grip->setPixmap(handleGlyph().pixmap(14, 14));
        grip->setAccessibleName(QStringLiteral("Drag %1 to reorder").arg(shot));
        grip->setCursor(Qt::OpenHandCursor);
        grip->installEventFilter(this);
        line->addWidget(grip);
        m_layout->insertWidget(i, shown);
        m_rows.append(shown);
    }
    // As tall as its rows, up to the sheet's limit; beyond it the list scrolls.
    constexpr int rowHeight = thumbnailSize.height() + 4;
    setMinimumHeight(std::min(maxHeight, static_cast<int>(photos.size()) * rowHeight + 2));
}

// Counts the rows whose middle lies above y. With three rows 48 high starting at 0, the middles
// are at 23, 71 and 119, so y = 80 gives gap 2, between the second and third row.
int ClipReorderList::dropIndex(int y) const
{
    int index = 0;
    for (const QWidget* shown : m_rows)
        if (y > shown->geometry().center().y())
            ++index;
    return index;
}

bool ClipReorderList::eventFilter(QObject* watched, QEvent* event)
{
    auto* grip = qobject_cast<QWidget*>(watched);
    // The scroll area watches its body widget through this same function, so whatever is not a
    // grip's event must reach the base class.
    if (!grip || grip->objectName() != QLatin1String("dragHandle"))
        return QScrollArea::eventFilter(watched, event);
    // Qt keeps sending moves to the pressed grip after the pointer leaves it, with positions
    // relative to the grip; they are mapped to the body, where the rows' geometry is measured.
    const auto y = [&](QEvent* e) { return grip->mapTo(m_body, static_cast<QMouseEvent*>(e)->position().toPoint()).y(); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_dragging = static_cast<int>(m_rows.indexOf(grip->parentWidget()));
            grip->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (m_dragging) {
            const int gap = dropIndex(y(event));
            // The gap after the last row has no row below it, so the last row's bottom edge marks
            // it.
            const int top = gap < m_rows.size() ? m_rows[gap]->geometry().top() : m_rows.last()->geometry().bottom();
            m_dropLine->setGeometry(0, std::max(0, top - 1), m_body->width(), 2);
            m_dropLine->show();
            // Rows are created after the line and stack above it, so it is raised to be seen.
            m_dropLine->raise();
            // Keeps 40 pixels above and below the gap in view, so dragging towards an edge scrolls
            // a long list.
            ensureVisible(0, top, 0, 40);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            const int from = *m_dragging;
            const int gap = dropIndex(y(event));
            // The drag state is cleared before the move, since the write may rebuild the rows.
            m_dragging.reset();
            m_dropLine->hide();
            grip->setCursor(Qt::OpenHandCursor);
            // The gaps just above and below the dragged row leave it in place: for index 1 those
            // are 1 and 2. An index of -1 means the grip's row was not in m_rows at the press.
            if (from >= 0 && gap != from && gap != from + 1)
                moveRows({from}, gap);
            return true;
        }
        break;
    default: break;
    }
    return QScrollArea::eventFilter(watched, event);
}

void ClipReorderList::moveRows(const QSet<int>& sources, int destination)
{
    if (!m_listing || sources.isEmpty())
        return;
    Project changed = *m_listing;
    changed.photos = RenderSheetRules::moved(changed.photos, sources, std::clamp(destination, 0, static_cast<int>(changed.photos.size())));
    // An order that comes out the same is not written.
    if (changed.photos == m_listing->photos)
        return;
    m_write(changed);
}
