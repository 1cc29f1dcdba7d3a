/*
 * Lets a spin box display words from a caller's function and read typed text back by its digits.
 */
#include "Features/Blueprints/CapStepper.h"

#include <QRegularExpression>

CapStepper::CapStepper(int maximum, Words words, QWidget* parent)
    : QSpinBox(parent)
    , m_words(std::move(words))
{
    setRange(0, maximum);
    setSingleStep(1);
    // Typing 12 reports one change when editing ends, not 1 first.
    setKeyboardTracking(false);
}

QString CapStepper::textFromValue(int value) const
{
    return m_words(value);
}

int CapStepper::valueFromText(const QString& text) const
{
    // The words of 0 hold no digit; anything typed is read by its leading number.
    const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("\\d+")).match(text);
    return number.hasMatch() ? std::clamp(number.captured().toInt(), minimum(), maximum()) : 0;
}

QValidator::State CapStepper::validate(QString&, int&) const
{
    // The base class would refuse words such as "No cap".
    return QValidator::Acceptable;
}
