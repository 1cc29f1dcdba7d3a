#pragma once

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QWidget;

// The small controls the inspector's style panels are made of.
namespace StyleControls {

// A picker of labelled values; `setValue` selects the matching row, or none.
QComboBox* picker(const QString& name, const QList<QPair<QString, QVariant>>& options);
void select(QComboBox* picker, const QVariant& value);

// A seconds stepper whose value reads with one decimal in the user's locale and "s".
QDoubleSpinBox* secondsStepper(const QString& name, double minimum, double maximum, double step);
void setSeconds(QDoubleSpinBox* stepper, double value);

// Caption-sized text in the secondary colour, wrapped; plain unless `markdown`, where the
// panel's own **bold** spans show bold.
QLabel* caption(QWidget* parent, const QString& text = {}, bool markdown = false);
void setCaption(QLabel* label, const QString& text, bool markdown = false);
// A value in the secondary colour.
QLabel* secondaryValue(QWidget* parent);
// The "Powered by" badge of the language model.
QWidget* poweredByAnthropic(QWidget* parent);

}  // namespace StyleControls
