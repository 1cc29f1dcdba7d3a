/*
 * Puts a play button, a scrubber and a clock on a dark rounded plate and keeps them in step with
 * the sheet's model. Presses and scrubs go to the model through togglePlayback, scrubTo and
 * endDrag, and refresh reads the model back into the widgets. Both directions move the same
 * slider, so m_following marks the moves refresh makes and scrubbed ignores them.
 */
#include "Features/Trim/TrimInlineTransport.h"

#include "Features/Trim/TrimSheetModel.h"
#include "Features/Trim/TrimTimeText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

TrimInlineTransport::TrimInlineTransport(TrimSheetModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setFixedHeight(barHeight);
    // A press on the bar is the bar's, never the start of a drag on the picture under it.
    setAttribute(Qt::WA_NoMousePropagation);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 10, 4);
    layout->setSpacing(8);
    m_play = new QPushButton(this);
    m_play->setFlat(true);
    m_play->setAutoDefault(false);
    m_play->setFocusPolicy(Qt::TabFocus);  // a click leaves Space the sheet's key
    m_play->setFixedWidth(28);
    m_play->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; font-size: 14px; }"));
    connect(m_play, &QPushButton::clicked, this, [this] { m_model.togglePlayback(); refresh(); });
    layout->addWidget(m_play);
    m_scrub = new QSlider(Qt::Horizontal, this);
    m_scrub->setRange(0, scrubSteps);
    m_scrub->setFocusPolicy(Qt::TabFocus);
    m_scrub->setAccessibleName(QStringLiteral("Playback position"));
    // valueChanged also comes for groove clicks and arrow keys, while sliderReleased follows only
    // a held handle; that is why scrubbed ends the other kinds of scrub itself.
    connect(m_scrub, &QSlider::valueChanged, this, &TrimInlineTransport::scrubbed);
    connect(m_scrub, &QSlider::sliderReleased, this, [this] { m_model.endDrag(); });
    layout->addWidget(m_scrub, 1);
    m_time = new QLabel(this);
    m_time->setTextFormat(Qt::PlainText);
    m_time->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    QFont digits = m_time->font();
    digits.setStyleHint(QFont::Monospace);
    digits.setFamily(QStringLiteral("monospace"));
    digits.setPointSizeF(digits.pointSizeF() * 0.85);
    m_time->setFont(digits);
    layout->addWidget(m_time);
    refresh();
}

void TrimInlineTransport::refresh()
{
    const bool playing = m_model.isPlaying;
    m_play->setText(playing ? QStringLiteral("❚❚") : QStringLiteral("▶"));
    m_play->setAccessibleName(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
    m_play->setEnabled(m_model.hasPlayer);
    // A negative duration is treated like an unknown one: the scrubber is disabled and rests at 0.
    const double duration = std::max(m_model.duration, 0.0);
    m_scrub->setEnabled(m_model.hasPlayer && duration > 0);
    // Moving a held handle would pull it from under the user's pointer; the clock below still
    // follows.
    if (!m_scrub->isSliderDown()) {
        const double at = duration > 0 ? std::clamp(m_model.playheadTime / duration, 0.0, 1.0) : 0.0;
        m_following = true;
        // A playhead at 3 s of a 12 s clip is 0.25 of it, step 250 of 1000.
        m_scrub->setValue(int(std::lround(at * scrubSteps)));
        m_following = false;
    }
    m_time->setText(TrimTimeText::clockText(std::max(m_model.playheadTime, 0.0)));
}

void TrimInlineTransport::scrubbed(int value)
{
    // Without the m_following test, a refresh during playback would come back as a scrub and
    // disturb it.
    if (m_following || m_model.duration <= 0)
        return;
    // The reverse of refresh: step 250 on a 12 s clip asks for 3 s.
    m_model.scrubTo(m_model.duration * double(value) / scrubSteps);
    // A click on the groove jumps without a drag: the scrub ends at once.
    if (!m_scrub->isSliderDown())
        m_model.endDrag();
}

void TrimInlineTransport::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    // The half-pixel inset keeps the antialiased edge within the widget.
    plate.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(plate, QColor(0, 0, 0, 150));
}
