#pragma once

#include <QSpinBox>

#include <functional>

// A whole-number stepper that shows its value in words ("No cap", "1 shot", "3 shots").
class CapStepper : public QSpinBox {
    Q_OBJECT
public:
    using Words = std::function<QString(qint64)>;
    CapStepper(int maximum, Words words, QWidget* parent = nullptr);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;

private:
    Words m_words;
};
