/*
 * Draws one selectable preset and turns clicks into a toggled signal carrying the preset. The
 * check box holds the ticked state: the painting reads it, a click on the row flips it, and
 * setTicked() lets the owner set it. The length label stays hidden until the owner supplies an
 * estimate.
 */
#include "Features/Render/PresetRow.h"

#include "Features/Render/RenderSheetRules.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/TextTone.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

QLabel* plainLabel(const QString& text, QWidget* parent, double pointScale = 1.0, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    // Scales the label's own font, so sizes follow the application's: 10 points at 0.8 gives 8.
    font.setPointSizeF(font.pointSizeF() * pointScale);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

}  // namespace

PresetRow::PresetRow(const SharePreset& preset, QWidget* parent)
    : QWidget(parent)
    , m_preset(preset)
    , m_check(new QCheckBox(this))
    , m_aspect(plainLabel(RenderSheetRules::aspectTag(preset.format), this, 0.8, true))
    , m_length(plainLabel(QString(), this, 0.9))
{
    setAccessibleName(preset.name);
    m_check->setAccessibleName(QStringLiteral("Include ") + preset.name + QStringLiteral(" in render"));
    // The tint in paintEvent() depends on the box, so the row is repainted here for a user's
    // change and in setTicked() for the owner's.
    CheckedState::onChange(m_check, this, [this](bool on) {
        update();
        emit toggled(m_preset, on);
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);
    row->addWidget(m_check);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    first->addWidget(plainLabel(preset.name, this, 1.0, true));
    m_aspect->setContentsMargins(6, 1, 6, 1);
    m_aspect->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.12); border-radius: 7px;"));
    TextTone::set(m_aspect, TextTone::of(this, TextTone::secondary));
    first->addWidget(m_aspect);
    first->addStretch(1);
    // Taken from the label's font, already scaled by 0.9, so the monospaced digits keep that size.
    QFont digits = m_length->font();
    digits.setStyleHint(QFont::Monospace);
    digits.setFamily(QStringLiteral("monospace"));
    m_length->setFont(digits);
    TextTone::set(m_length, TextTone::of(this, TextTone::secondary));
    m_length->hide();
    first->addWidget(m_length);
    column->addLayout(first);
    QLabel* detail = plainLabel(preset.detail, this, 0.9);
    TextTone::set(detail, TextTone::of(this, TextTone::secondary));
    column->addWidget(detail);
    row->addLayout(column, 1);
}

void PresetRow::setTicked(bool ticked)
{
    CheckedState::show(m_check, ticked);
    update();
}

void PresetRow::setLength(const std::optional<QString>& length)
{
    // A length of "1:05" is shown as "~1:05".
    m_length->setText(length ? QStringLiteral("~") + *length : QString());
    m_length->setVisible(length.has_value());
}

QString PresetRow::lengthText() const
{
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the row's window is not yet shown, and the text would seem to be missing.
    return m_length->isHidden() ? QString() : m_length->text();
}

QString PresetRow::aspectText() const
{
    return m_aspect->text();
}

void PresetRow::paintEvent(QPaintEvent*)
{
    // An unticked row has no background of its own; a ticked one gets the highlight colour at 8
    // percent, under the labels.
    if (!m_check->isChecked())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor accent = palette().color(QPalette::Highlight);
    accent.setAlphaF(0.08f);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, accent);
}

void PresetRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The release has to fall inside the row, so dragging off before letting go changes nothing. A
    // click on the box is handled by the box and does not toggle it a second time here.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_check->toggle();
    else
        QWidget::mouseReleaseEvent(event);
}
