/*
 * Lays out a divider over one row: an info button at the left, and a slider between a small and a
 * large grid glyph at the right. Clicks and slider moves leave as signals, and the bar stores
 * neither the tile width nor the info state. What it shows changes through refresh, so after a
 * signal the owner has to call refresh with the new state for the button's icon and name to
 * follow.
 */
#include "Features/MediaGrid/GridZoomBar.h"

#include "Features/Shell/Holidays.h"
#include "Features/Shared/GridGlyph.h"
#include "Features/MediaGrid/GridSettings.h"
#include "Features/Shared/DoubleClickReset.h"
#include "Features/Shared/TextTone.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

GridZoomBar::GridZoomBar(QWidget* parent) : QWidget(parent), m_info(new QToolButton), m_slider(new QSlider(Qt::Horizontal))
{
    setObjectName(QStringLiteral("gridZoomBar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    auto* rowWidget = new QWidget;
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    column->addWidget(rowWidget);

    m_info->setAutoRaise(true);
    connect(m_info, &QToolButton::clicked, this, &GridZoomBar::showsInfoToggled);
    row->addWidget(m_info);
    row->addStretch(1);

    const QColor secondary = TextTone::of(this, TextTone::secondary);
    auto* small = new QLabel;
    small->setPixmap(GridGlyph::icon(QStringLiteral("square.grid.3x3.fill"), secondary, 10).pixmap(10, 10));
    row->addWidget(small);

    m_slider->setRange(int(GridSettings::minimumTileWidth), int(GridSettings::maximumTileWidth));
    m_slider->setFixedWidth(130);
    m_slider->setAccessibleName(QStringLiteral("Thumbnail size"));
    // valueChanged fires for a drag, a key press or a setValue from code alike, which is why
    // refresh has to silence the slider.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) { emit tileWidthChosen(value); });
    DoubleClickReset::install(m_slider, int(GridSettings::defaultTileWidth));
    row->addWidget(m_slider);

    auto* large = new QLabel;
    large->setPixmap(GridGlyph::icon(QStringLiteral("square.grid.2x2.fill"), secondary, 14).pixmap(14, 14));
    row->addWidget(large);
}

// Drops the fraction instead of rounding, so 199.9 reads "199 points".
QString GridZoomBar::sizeValueText(double tileWidth) { return QStringLiteral("%1 points").arg(qint64(std::trunc(tileWidth))); }

void GridZoomBar::refresh(double tileWidth, bool showsInfo)
{
    {
        // Without the blocker, showing a width of 200.4 would set the slider to 200 and send 200
        // back out as if the user had chosen it. The braces end the silence right after setValue.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(int(std::lround(tileWidth)));
    }
    m_slider->setAccessibleDescription(sizeValueText(tileWidth));
    const QColor tint = showsInfo ? Holidays::currentAccent() : TextTone::of(this, TextTone::secondary);
    m_info->setIcon(GridGlyph::icon(showsInfo ? QStringLiteral("info.circle.fill") : QStringLiteral("info.circle"), tint, 12));
    m_info->setAccessibleName(showsInfo ? QStringLiteral("Hide file info") : QStringLiteral("Show file info"));
}
