#pragma once

#include <QString>

class QLabel;
class QWidget;

// The plain-text labels of the assistant's panel: text from topics, replies and profiles is
// never read as markup. Main thread.
namespace PanelLabels {

// `sizeDelta`: points above or below the window's font; `tone`: the text's strength (1 full).
QLabel* make(const QString& text, int sizeDelta = 0, bool bold = false, double tone = 1.0, bool wrap = false);
// A filled, rounded background behind a widget.
void fill(QWidget* widget, const QString& color, int radius);

}  // namespace PanelLabels
