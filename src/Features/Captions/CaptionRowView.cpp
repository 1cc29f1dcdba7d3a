/*
 * Shows one item's caption as an editable row and reports what the user does through the Actions
 * callbacks, without writing to the listing itself. Typed text goes out with the row's id, and
 * follow brings the item's current text back into the fields. A drag from the handle carries the
 * row's id as text; the row it is dropped on checks that text and passes both ids to swapFrom. The
 * thumbnail arrives separately, once loadThumbnail has been called.
 */
#include "Features/Captions/CaptionRowView.h"

#include "Features/Captions/CaptionsModel.h"
#include "Features/Shared/EditedText.h"
#include "Features/Shared/TextTone.h"
#include "Features/Shell/AppStyle.h"
#include "Models/Listing/ProjectPhoto.h"
#include "Platform/AccessSession.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Tasks.h"
#include "Support/ImageLoader.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kThumbPixels = 240;
constexpr double kClipFrameOffset = 0.7;

}  // namespace

CaptionRowView::CaptionRowView(const ProjectPhoto& item, RenderFormat format, bool pairLead, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_id(item.id)
    , m_actions(std::move(actions))
    , m_handle(new QLabel(QStringLiteral("\u2630")))
    , m_thumbLabel(new QLabel)
    , m_pairNote(new QLabel(QStringLiteral("Hero pair \u2014 one caption for the combined clip")))
    , m_title(new QLineEdit)
    , m_subtitle(new QLineEdit)
{
    setAcceptDrops(true);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(6, 6, 6, 6);
    line->setSpacing(10);
    m_handle->setFixedSize(14, 40);
    m_handle->setAlignment(Qt::AlignCenter);
    m_handle->setCursor(Qt::OpenHandCursor);
    m_handle->setAccessibleName(QStringLiteral("Drag to swap this caption with another shot"));
    TextTone::set(m_handle, TextTone::of(m_handle, TextTone::tertiary));
    // The label receives its own mouse events, so the row watches them through a filter. Drags
    // thus start from the handle alone, and the text fields keep the mouse for selecting text.
    m_handle->installEventFilter(this);
    m_thumbLabel->setFixedSize(64, 40);
    m_thumbLabel->setStyleSheet(QStringLiteral("QLabel { background: rgba(255,255,255,0.08); border-radius: 4px; }"));
    line->addWidget(m_handle);
    line->addWidget(m_thumbLabel);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    m_pairNote->setTextFormat(Qt::PlainText);
    m_pairNote->setWordWrap(true);
    TextTone::set(m_pairNote, TextTone::of(m_pairNote, TextTone::secondary));
    QFont small = m_pairNote->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    m_pairNote->setFont(small);
    m_pairNote->setVisible(pairLead);
    m_title->setPlaceholderText(QStringLiteral("Title (e.g. Chef's Kitchen)"));
    m_subtitle->setPlaceholderText(QStringLiteral("Subtitle (optional)"));
    m_title->setAccessibleName(QStringLiteral("Title"));
    m_subtitle->setAccessibleName(QStringLiteral("Subtitle"));
    column->addWidget(m_pairNote);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
    line->addLayout(column, 1);
    // The fields are filled before the change handlers are attached, so this first fill doesn't
    // reach the title and subtitle actions.
    follow(item, format);
    EditedText::onChange(m_title, this, [this](const QString& text) {
        if (m_actions.title)
            m_actions.title(m_id, text);
    });
    EditedText::onChange(m_subtitle, this, [this](const QString& text) {
        if (m_actions.subtitle)
            m_actions.subtitle(m_id, text);
    });
}

// Gives each row's controls distinct names for screen readers. For "Kitchen" the fields become
// "Kitchen title" and "Kitchen subtitle"; the handle's name uses "kitchen", as the word falls
// inside a sentence there.
void CaptionRowView::nameAfter(const QString& shot)
{
    m_title->setAccessibleName(shot + QStringLiteral(" title"));
    m_subtitle->setAccessibleName(shot + QStringLiteral(" subtitle"));
    m_handle->setAccessibleName(QStringLiteral("Drag to swap the caption of %1 with another shot").arg(shot.toLower()));
}

void CaptionRowView::follow(const ProjectPhoto& item, RenderFormat format)
{
    const QString title = CaptionsModel::title(item, format);
    const QString subtitle = CaptionsModel::subtitle(item, format);
    EditedText::show(m_title, title);
    EditedText::show(m_subtitle, subtitle);
}

void CaptionRowView::loadThumbnail(const QString& path, bool video, double trimStart, const QList<FileRef>& folders)
{
    // The loading function captures copies and never the row, so it doesn't depend on the widget's
    // state while it runs. Widgets are touched just in the second function.
    Tasks::shared().run(
        [path, video, trimStart, folders](std::stop_token stop) -> QImage {
            // Held in a local so that it lasts until the read below has finished, on either path.
            const auto access = AccessSession::make(folders);
            if (video) {
                MediaFrameRequest request;
                request.seconds = trimStart + kClipFrameOffset;
                request.maxSize = QSize(kThumbPixels, kThumbPixels);
                return Media::grabFrame(path, request, std::move(stop)).value_or(QImage());
            }
            return ImageLoader::loadImage(path, kThumbPixels).value_or(QImage());
        },
        this,
        [this](QImage image) {
            // A failed load arrives as a null image and leaves the label as it is.
            if (image.isNull())
                return;
            m_thumb = image;
            const QSize box = m_thumbLabel->size();
            // Scales until the box is covered, then cuts the overhang evenly. A 240 by 180 picture
            // becomes 64 by 48, and 4 rows go from the top and 4 from the bottom.
            QImage filled = image.scaled(box, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            filled = filled.copy((filled.width() - box.width()) / 2, (filled.height() - box.height()) / 2, box.width(), box.height());
            m_thumbLabel->setPixmap(QPixmap::fromImage(filled));
        });
}

bool CaptionRowView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_handle)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressAt = static_cast<QMouseEvent*>(event)->position().toPoint();
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        auto* move = static_cast<QMouseEvent*>(event);
        // Short moves are swallowed, so a click with a slight tremble doesn't start a drag.
        if (!(move->buttons() & Qt::LeftButton)
            || (move->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            return true;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        // dropEvent reads this text back with QUuid::fromString, so the two formats have to stay
        // compatible.
        data->setText(m_id.toString(QUuid::WithoutBraces).toUpper());
        drag->setMimeData(data);
        // exec returns when the drag is over, so the receiving row's swapFrom may already have run
        // by then.
        drag->exec(Qt::MoveAction);
        return true;
    }
    return false;
}

void CaptionRowView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasText())
        return;
    // Any text is accepted at this point and lights the row up; acceptsDrop decides at the drop.
    event->acceptProposedAction();
    setDropTargeted(true);
}

void CaptionRowView::dragLeaveEvent(QDragLeaveEvent*)
{
    setDropTargeted(false);
}

void CaptionRowView::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the highlight is cleared here, ahead of both
    // outcomes.
    setDropTargeted(false);
    const QString text = event->mimeData()->text();
    // A row without an acceptsDrop callback refuses all drops.
    if (!m_actions.acceptsDrop || !m_actions.acceptsDrop(text)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The dragged row's id goes first and this row's second.
    if (m_actions.swapFrom)
        m_actions.swapFrom(QUuid::fromString(text), m_id);
}

void CaptionRowView::setDropTargeted(bool on)
{
    m_dropTargeted = on;
    update();
}

void CaptionRowView::paintEvent(QPaintEvent*)
{
    if (!m_dropTargeted)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppStyle::accent(), 2));
    // The inset of 1 keeps the 2-wide outline from being clipped at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
}
