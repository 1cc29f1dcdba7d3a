/*
 * Builds labels that show text literally, and paints rounded backgrounds through style sheets.
 */
#include "Features/AgentVeyla/PanelLabels.h"

#include "Features/Shared/TextTone.h"

#include <QLabel>

namespace PanelLabels {

QLabel* make(const QString& text, int sizeDelta, bool bold, double tone, bool wrap)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    QFont font = label->font();
    // Shrinking stops at 6 points: a 9-point font with a delta of -4 gives 6, not 5.
    if (sizeDelta != 0)
        font.setPointSizeF(std::max(6.0, font.pointSizeF() + sizeDelta));
    font.setBold(bold);
    label->setFont(font);
    if (tone < 1.0)
        TextTone::set(label, TextTone::of(label, tone));
    return label;
}

// The rule selects by object name, so the widget needs its name before this call.
void fill(QWidget* widget, const QString& color, int radius)
{
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: %3px; }")
                              .arg(widget->objectName(), color)
                              .arg(radius));
}

}  // namespace PanelLabels
