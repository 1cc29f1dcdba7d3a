/*
 * Plays one card large in a window-modal dialog, either looping by a clock or held at a scrubbed
 * time. The check box, the slider and the show event all end in follow(), which sets the scrub
 * row, the readout and the timer to match the mode. Looping and scrubbing both draw through
 * showFrameAt(), which asks the frame source for a time in seconds and rounds the image for the
 * label.
 */
#include "Features/Shared/CardInspectorSheet.h"

#include "Features/Shared/CheckedState.h"
#include "Features/Shared/TextTone.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kSliderSteps = 1000;

// The longer side is 1280 and the other follows the aspect (width over height): 16:9 gives 1280 x
// 720, 9:16 gives 720 x 1280. The aspect must be positive, since the landscape case divides by it.
QSize renderSize(double aspect)
{
    return aspect >= 1 ? QSize(1280, int(std::lround(1280 / aspect))) : QSize(int(std::lround(1280 * aspect)), 1280);
}

QPixmap rounded(const QImage& frame, QSize area)
{
    QPixmap pixmap(area);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(area)), 10, 10);
    // A null frame still yields a card of the full size, in plain black, so the label is not left
    // empty.
    if (frame.isNull()) {
        painter.fillPath(clip, Qt::black);
        return pixmap;
    }
    painter.setClipPath(clip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(area)), frame);
    // The clip comes off first, so the hairline drawn along the same path is not cut by it.
    painter.setClipping(false);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.08f), 1));
    painter.drawPath(clip);
    return pixmap;
}

}  // namespace

CardInspectorSheet::CardInspectorSheet(const BrandedCards::Spec& spec, double aspect, double cardDuration,
                                       QWidget* parent, CardClock::Source clock)
    : QDialog(parent)
    , m_frames(std::make_unique<BrandedCards::FrameSource>(spec, QSizeF(renderSize(aspect))))
    , m_cardDuration(CardClock::loopLength(cardDuration))
    , m_clock(std::move(clock))
    , m_animate(new QCheckBox(QStringLiteral("Animate"), this))
    , m_card(new QLabel(this))
    , m_scrubRow(new QWidget(this))
    , m_slider(new QSlider(Qt::Horizontal, m_scrubRow))
    , m_readout(new QLabel(m_scrubRow))
    , m_area(aspect >= 1 ? QSize(820, int(std::lround(820 / aspect))) : QSize(int(std::lround(640 * aspect)), 640))
{
    setWindowTitle(QStringLiteral("Card preview"));
    setWindowModality(Qt::WindowModal);
    // Closing deletes the sheet, so whoever keeps a pointer to it needs one that clears itself, as
    // CardPreview's QPointer does.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Card preview"), this);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    header->addWidget(title);
    header->addStretch(1);
    m_animate->setChecked(true);
    header->addWidget(m_animate);
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    header->addWidget(done);
    column->addLayout(header);

    m_card->setFixedSize(m_area);
    m_card->setAccessibleName(QStringLiteral("Card"));
    column->addWidget(m_card, 0, Qt::AlignCenter);

    auto* scrub = new QHBoxLayout(m_scrubRow);
    scrub->setContentsMargins(0, 0, 0, 0);
    scrub->setSpacing(10);
    m_slider->setRange(0, kSliderSteps);
    m_slider->setAccessibleName(QStringLiteral("Scrub card timeline"));
    scrub->addWidget(m_slider, 1);
    TextTone::set(m_readout, TextTone::of(this, TextTone::secondary));
    scrub->addWidget(m_readout);
    column->addWidget(m_scrubRow);

    m_timer.setInterval(1000 / 30);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        showFrameAt(CardClock::loopTime(m_clock(), m_cardDuration));
    });
    CheckedState::onChange(m_animate, this, [this](bool) { follow(); });
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        // The product is a double before the division, so no fraction is lost: a 4 s card at step
        // 250 of 1000 gives 1.0 s.
        m_scrub = m_cardDuration * value / kSliderSteps;
        follow();
    });
    // The slider starts at 0, so moving it to its last step fires valueChanged, which sets m_scrub
    // to the full length again and calls follow().
    m_scrub = m_cardDuration;
    m_slider->setValue(kSliderSteps);
    follow();
}

CardInspectorSheet::~CardInspectorSheet() = default;

void CardInspectorSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    follow();
}

void CardInspectorSheet::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QDialog::hideEvent(event);
}

void CardInspectorSheet::follow()
{
    const bool animate = m_animate->isChecked();
    m_scrubRow->setVisible(!animate);
    const QString value = QString::number(m_scrub, 'f', 1);
    m_readout->setText(value + QStringLiteral("s"));
    m_slider->setAccessibleDescription(value + QStringLiteral(" seconds"));
    // The constructor calls this before the sheet is visible, so the timer stays off until
    // showEvent() calls it again.
    if (animate && isVisible())
        m_timer.start();
    else
        m_timer.stop();
    // Draws at once instead of waiting for a tick; with the timer stopped, this is what makes the
    // scrubbed frame appear.
    showFrameAt(animate ? CardClock::loopTime(m_clock(), m_cardDuration) : m_scrub);
}

void CardInspectorSheet::showFrameAt(double seconds)
{
    m_shown = m_frames->frame(seconds);
    m_card->setPixmap(rounded(m_shown, m_area));
}
