/*
 * Paints a section's title row from left to right: chevron, title, then the dot and the summary
 * when they are to be shown. The setters store a value and ask for layout and repaint, while an
 * animation drives the chevron's angle. sizeHint() and paintEvent() add up the same widths in the
 * same order, so a change to one needs the same change in the other.
 */
#include "Features/Shared/ToolSectionHeader.h"

#include "Features/Shell/Holidays.h"
#include "Features/Shared/DisclosureChevron.h"
#include "Features/Shared/TextTone.h"

#include <QPainter>

namespace {

constexpr int spacing = 5;
constexpr int chevronWidth = 8;
constexpr int dotSize = 5;
constexpr int captionPixels = 11;

}  // namespace

ToolSectionHeader::ToolSectionHeader(QString title, bool uppercased, QWidget* parent)
    : QAbstractButton(parent), m_title(std::move(title)), m_uppercased(uppercased)
{
    // Reached by the Tab key; a click does not take the focus.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_turn.setDuration(300);
    // This curve runs past its end before settling, so the chevron swings a little beyond 90° when
    // opening and below 0° when closing.
    m_turn.setEasingCurve(QEasingCurve::OutBack);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toDouble();
        update();
    });
    refreshAccessibleName();
}

void ToolSectionHeader::setSummary(const QString& summary)
{
    if (m_summary == summary)
        return;
    m_summary = summary;
    updateGeometry();
    update();
}

void ToolSectionHeader::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    refreshAccessibleName();
    // The dot takes up width, so the layout is asked again as well as the painting.
    updateGeometry();
    update();
}

void ToolSectionHeader::setExpanded(bool expanded)
{
    // During a turn even an unchanged value goes on, and the animation starts over from the angle
    // reached.
    if (m_expanded == expanded && !m_turn.state())
        return;
    m_expanded = expanded;
    const double target = expanded ? 90 : 0;
    m_turn.stop();
    // A hidden header takes its final angle at once, with no animation to run unseen.
    if (isVisible()) {
        m_turn.setStartValue(m_angle);
        m_turn.setEndValue(target);
        m_turn.start();
    } else {
        m_angle = target;
    }
    refreshAccessibleName();
    updateGeometry();
    update();
}

QString ToolSectionHeader::shownTitle() const { return m_uppercased ? m_title.toUpper() : m_title; }

QFont ToolSectionHeader::captionFont(bool bold) const
{
    QFont caption = font();
    caption.setPixelSize(captionPixels);
    caption.setBold(bold);
    return caption;
}

QFont ToolSectionHeader::titleFont() const { return m_uppercased ? captionFont(true) : font(); }

QColor ToolSectionHeader::dotColor() const { return Holidays::currentAccent(); }

QSize ToolSectionHeader::sizeHint() const
{
    const QFontMetrics title(titleFont());
    // With a title 60 wide, the dot and a summary 40 wide, the sum is 73, then 83, then 128.
    int width = chevronWidth + spacing + title.horizontalAdvance(shownTitle());
    if (showsDot())
        width += spacing + dotSize;
    if (showsSummary())
        width += spacing + QFontMetrics(captionFont(false)).horizontalAdvance(m_summary);
    // The caption's height counts even when no summary is shown, so the row does not change height
    // when one appears.
    return {width, std::max(title.height(), QFontMetrics(captionFont(false)).height())};
}

QSize ToolSectionHeader::minimumSizeHint() const
{
    const QFontMetrics title(titleFont());
    // Only the chevron and the whole title are guaranteed room; the summary gives way first, cut
    // short in paintEvent().
    return {chevronWidth + spacing + title.horizontalAdvance(shownTitle()), sizeHint().height()};
}

void ToolSectionHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double middle = height() / 2.0;

    DisclosureChevron::paint(painter, {chevronWidth / 2.0, middle}, m_angle, TextTone::of(this, TextTone::secondary));

    // x is the left edge of the next part; each part adds its own gap before drawing, so one left
    // out leaves no gap behind.
    int x = chevronWidth + spacing;
    const QFont title = titleFont();
    painter.setFont(title);
    painter.setPen(m_uppercased ? TextTone::of(this, TextTone::secondary) : palette().color(QPalette::WindowText));
    const int titleWidth = QFontMetrics(title).horizontalAdvance(shownTitle());
    painter.drawText(QRect(x, 0, titleWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, shownTitle());
    x += titleWidth;

    if (showsDot()) {
        x += spacing;
        painter.setPen(Qt::NoPen);
        painter.setBrush(dotColor());
        painter.drawEllipse(QRectF(x, middle - dotSize / 2.0, dotSize, dotSize));
        x += dotSize;
    }
    if (showsSummary()) {
        x += spacing;
        const QFont caption = captionFont(false);
        painter.setFont(caption);
        painter.setPen(TextTone::of(this, 0.25));
        // Kept from going negative when the row is narrower than its earlier parts.
        const int room = std::max(0, width() - x);
        const QString shown = QFontMetrics(caption).elidedText(m_summary, Qt::ElideRight, room);
        painter.drawText(QRect(x, 0, room, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
}

void ToolSectionHeader::refreshAccessibleName()
{
    // Uses the title as given, not the upper-case form drawn: “Crop” open and in use reads “Crop
    // section, expanded, has adjustments”.
    QString name = m_title + QStringLiteral(" section, ") +
                   (m_expanded ? QStringLiteral("expanded") : QStringLiteral("collapsed"));
    if (m_active)
        name += QStringLiteral(", has adjustments");
    setAccessibleName(name);
}
