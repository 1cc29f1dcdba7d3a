/*
 * Paints a stored hex text as a swatch and hands a picked colour on as hex text. A pick leaves the
 * swatch as it was; it changes once the owner passes the stored text back through setHex.
 */
#include "Features/Branding/BrandColorWell.h"

#include "Features/Branding/BrandEditorRules.h"

#include <QColorDialog>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

void openColorDialog(QWidget* parent, QColor initial, std::function<void(QColor)> picked)
{
    auto* dialog = new QColorDialog(initial, parent);
    dialog->setOption(QColorDialog::ShowAlphaChannel, false);
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QColorDialog::colorSelected, dialog, [picked](const QColor& color) { picked(color); });
    dialog->open();
}

}  // namespace

BrandColorWell::BrandColorWell(QString label, const BrandEditorKit& kit, QWidget* parent)
    : QPushButton(parent)
    , m_choose(kit.chooseColor ? kit.chooseColor : BrandEditorKit::ColorChooser(openColorDialog))
{
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, this, [this] {
        // The dialog outlives this click handler, so the callback checks that the button still
        // exists.
        QPointer<BrandColorWell> self(this);
        m_choose(this, m_color, [self](QColor picked) {
            if (!self || !picked.isValid())
                return;
            picked.setAlphaF(1);
            if (self->onPick)
                self->onPick(BrandEditorRules::hexOf(picked));
        });
    });
}

void BrandColorWell::setHex(const QString& hex)
{
    const QColor color = BrandEditorRules::colorOf(hex);
    setAccessibleDescription(hex);
    setToolTip(hex);
    // Two texts can give the same colour, as an unreadable one and black do, so the description
    // and tooltip are updated before this return.
    if (color == m_color)
        return;
    m_color = color;
    update();
}

// The base class isn't called, so no button style is drawn and keyboard focus has to show in the
// outline.
void BrandColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At the 44 by 22 size hint the box is 41 by 19, leaving room for the half pixel of outline
    // outside it.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath path;
    path.addRoundedRect(box, 5, 5);
    painter.fillPath(path, m_color);
    painter.setPen(QPen(hasFocus() ? palette().color(QPalette::Highlight) : QColor(255, 255, 255, 60), 1));
    painter.drawPath(path);
}
