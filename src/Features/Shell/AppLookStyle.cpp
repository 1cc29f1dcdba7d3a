/*
 * Adjusts how Fusion draws and sizes buttons, and hands everything else to it unchanged. A
 * button's look is made in separate calls: drawPrimitive() paints the frame and focus ring,
 * drawControl() the label, and sizeFromContents() reserves the room both rely on. The calls share
 * no stored state; they agree because each derives its colours from the same option through
 * checkedFill() and inkOn(). A change to the fill therefore carries over to the ring and the
 * label.
 */
#include "Features/Shell/AppLookStyle.h"

#include <QAbstractButton>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace {

// Room on each side between a text button's label and its frame, beyond Fusion's own few pixels.
constexpr int kPushTextPad = 6;
// Added on both sides, so a tool button with text grows by 8 pixels in all.
constexpr int kToolTextPad = 4;

// Turns an sRGB channel from 0 to 1 into linear light, with a straight line near black and a curve
// above it: 0.5 becomes about 0.214.
double channelLight(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Gives 0 for black and 1 for white. Green counts most: pure green alone reaches 0.7152. Alpha is
// ignored.
double relativeLuminance(QColor c)
{
    return 0.2126 * channelLight(c.redF()) + 0.7152 * channelLight(c.greenF()) + 0.0722 * channelLight(c.blueF());
}

// Mixes channel by channel: 0 gives `a`, 1 gives `b`. The result is opaque whatever the alpha of
// the two.
QColor blendToward(QColor a, QColor b, double towardB)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * towardB),
                            float(a.greenF() + (b.greenF() - a.greenF()) * towardB),
                            float(a.blueF() + (b.blueF() - a.blueF()) * towardB));
}

// Other controls may be drawn with the same elements, and a null widget can be passed too; both
// answer false and keep Fusion's look.
bool drawsForButton(const QWidget* widget) { return qobject_cast<const QAbstractButton*>(widget) != nullptr; }

// A tool button shows its text unless it is told to show only an icon it has.
bool showsText(const QStyleOptionToolButton& button)
{
    return !button.text.isEmpty() && (button.toolButtonStyle != Qt::ToolButtonIconOnly || button.icon.isNull());
}

// Both flags are needed: focus gained by a mouse click alone should not bring up the ring.
bool hasKeyboardFocus(const QStyleOption& option)
{
    return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
}

// The fill of a checked button: the accent, muted toward the plain button while it is off.
QColor checkedFill(const QStyleOption& option)
{
    const QColor accent = option.palette.color(QPalette::Active, QPalette::Highlight);
    // The colours come from the Active group even for a disabled button, so the muting is this
    // blend alone and not added to the palette's own disabled shades.
    QColor fill = option.state & QStyle::State_Enabled ? accent
                                                       : blendToward(accent, option.palette.color(QPalette::Active, QPalette::Button), 0.5);
    if (option.state & QStyle::State_Sunken)
        fill = fill.darker(115);
    return fill;
}

// The label's ink on a checked button; a disabled one's sinks halfway into its fill.
QPalette checkedLabelPalette(const QStyleOption& option)
{
    const QColor fill = checkedFill(option);
    // Chosen against the final fill, already muted or darkened, since that is what lies behind the
    // text.
    QColor ink = AppLookStyle::inkOn(fill);
    if (!(option.state & QStyle::State_Enabled))
        ink = blendToward(ink, fill, 0.45);
    QPalette palette = option.palette;
    // The base style picks the colour group from the button's state, so the ink is set in all
    // three.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::ButtonText, ink);
        palette.setColor(group, QPalette::WindowText, ink);
    }
    return palette;
}

}  // namespace

// The proxy takes ownership of the Fusion style it wraps.
AppLookStyle::AppLookStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

double AppLookStyle::contrast(QColor a, QColor b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The 0.05 terms keep the division clear of zero: white on black gives 1.05 / 0.05 = 21, and
    // equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor AppLookStyle::inkOn(QColor fill)
{
    // A tie goes to black. For a mid grey of 0.5, black scores about 5.3 and white about 4.0, so
    // the ink is black.
    return contrast(fill, Qt::black) >= contrast(fill, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

void AppLookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    // A null option is passed on here, so the code below may dereference it freely.
    if (element != PE_PanelButtonCommand || !option || !drawsForButton(widget)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const bool on = option->state & State_On;
    if (on) {
        const QColor fill = checkedFill(*option);
        // The painter belongs to the caller: without save and restore, the pen, brush and
        // antialiasing would carry over into whatever is drawn next.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(fill.darker(135), 1));
        painter->setBrush(fill);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
        painter->restore();
    } else {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    if (hasKeyboardFocus(*option)) {
        // On the accent's own fill the ring takes the label's ink, elsewhere the accent.
        const QColor ring = on ? inkOn(checkedFill(*option)) : option->palette.color(QPalette::Active, QPalette::Highlight);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(ring, 2));
        painter->setBrush(Qt::NoBrush);
        // Drawn after the frame so that it lies on top. A 2-pixel pen inset by 1.5 covers the band
        // from 0.5 to 2.5 pixels inside the edge, so the ring is not clipped.
        painter->drawRoundedRect(QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
        painter->restore();
    }
}

void AppLookStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    if (element == CE_PushButtonLabel && option && (option->state & State_On) && drawsForButton(widget)) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            // The option is const and belongs to the caller, so the new palette goes into a copy.
            QStyleOptionButton inked = *button;
            inked.palette = checkedLabelPalette(*option);
            QProxyStyle::drawControl(element, &inked, painter, widget);
            return;
        }
    }
    // Unlike push buttons, unchecked tool buttons come through here as well, because the arrow's
    // room matters in either state.
    if (element == CE_ToolButtonLabel && option && drawsForButton(widget)) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
            QStyleOptionToolButton label = *button;
            if (option->state & State_On)
                label.palette = checkedLabelPalette(*option);
            // An instant menu's arrow sits in the bottom corner: the text keeps clear of it.
            if ((label.features & QStyleOptionToolButton::HasMenu) && !(label.features & QStyleOptionToolButton::MenuButtonPopup)
                && showsText(label))
                label.rect.adjust(0, 0, -(pixelMetric(PM_MenuButtonIndicator, option, widget) - 4), 0);
            QProxyStyle::drawControl(element, &label, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize AppLookStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                     const QWidget* widget) const
{
    // Fusion's size comes first and is only ever widened for text; icon-only buttons keep it as it
    // is.
    QSize made = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_PushButton) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option); button && !button->text.isEmpty())
            made.rwidth() += 2 * kPushTextPad;
    } else if (type == CT_ToolButton) {
        const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        if (button && showsText(*button)) {
            made.rwidth() += 2 * kToolTextPad;
            // The same amount that drawControl() takes off the label's right side, under the same
            // conditions. With a 12-pixel indicator both come to 8. If only one of them changed,
            // the text would be squeezed or the button left too wide.
            if ((button->features & QStyleOptionToolButton::HasMenu) && !(button->features & QStyleOptionToolButton::MenuButtonPopup))
                made.rwidth() += pixelMetric(PM_MenuButtonIndicator, option, widget) - 4;
        }
    }
    return made;
}
