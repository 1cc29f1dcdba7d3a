/*
 * Wraps a frameless line edit in a panel that paints its own background and border. Focus events
 * of the edit, seen through an event filter, start an animation of one amount between 0 and 1;
 * panel opacity, border width and border colour are derived from that amount at paint time.
 */
#include "Features/Shared/BrandedField.h"

#include "Features/Shell/Holidays.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr double cornerRadius = 6;

double mix(double from, double to, double amount) { return from + (to - from) * amount; }

}  // namespace

BrandedField::BrandedField(QWidget* parent) : QWidget(parent), m_edit(new QLineEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(7, 5, 7, 5);
    layout->addWidget(m_edit);
    m_edit->setFrame(false);
    m_edit->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    QPalette clear = m_edit->palette();
    // A transparent base lets the panel painted by the parent show through the edit.
    clear.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(clear);
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_change.setDuration(120);
    m_change.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_change, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_amount = value.toDouble();
        update();
    });
}

double BrandedField::panelOpacity() const { return mix(0.07, 0.12, m_amount); }

double BrandedField::borderWidth() const { return mix(1.0, 1.5, m_amount); }

// Blends from white at 0.16 opacity to the accent at 0.85. The accent is asked for on each call,
// so a new one shows at the next repaint.
QColor BrandedField::borderColor() const
{
    const QColor accent = Holidays::currentAccent();
    return QColor::fromRgbF(float(mix(1.0, accent.redF(), m_amount)), float(mix(1.0, accent.greenF(), m_amount)),
                            float(mix(1.0, accent.blueF(), m_amount)), float(mix(0.16, 0.85, m_amount)));
}

QSize BrandedField::sizeHint() const
{
    const QSize edit = m_edit->sizeHint();
    // The added 14 and 10 are the layout's margins, 7 at each side and 5 above and below; they
    // must change together.
    return {edit.width() + 14, edit.height() + 10};
}

bool BrandedField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusIn)
            animateTo(1);
        else if (event->type() == QEvent::FocusOut)
            animateTo(0);
    }
    // The base answers false, so the edit still handles its own focus events.
    return QWidget::eventFilter(watched, event);
}

void BrandedField::animateTo(double target)
{
    m_change.stop();
    // Starts from where the last change got to: focus lost at 0.6 fades from 0.6 to 0, without a
    // jump to 1.
    m_change.setStartValue(m_amount);
    m_change.setEndValue(target);
    m_change.start();
}

void BrandedField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = rect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, float(panelOpacity())));
    painter.drawRoundedRect(panel, cornerRadius, cornerRadius);
    // The border lies inside the panel's outline.
    const double width = borderWidth();
    // A stroke straddles its path, so the path moves in by half the width and the radius shrinks
    // to match: at 1.5 wide, 0.75 in and a radius of 5.25.
    const QRectF inner = panel.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    QPen pen(borderColor(), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, cornerRadius - width / 2, cornerRadius - width / 2);
}
