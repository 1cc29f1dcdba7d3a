/*
 * Recomputes a fixed height from the laid-out line count whenever the text or the number of blocks
 * changes, within the limits given at construction.
 */
#include "Features/Settings/GrowingTextEdit.h"

#include <QTextBlock>

#include <algorithm>

GrowingTextEdit::GrowingTextEdit(int minLines, int maxLines, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_minLines(minLines)
    , m_maxLines(maxLines)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::fit);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &GrowingTextEdit::fit);
    fit();
}

void GrowingTextEdit::setTextKeepingCursor(const QString& text)
{
    // setPlainText resets the cursor and the undo history, so it is skipped for equal text.
    if (toPlainText() != text)
        setPlainText(text);
}

void GrowingTextEdit::fit()
{
    // Wrapped lines count too: each block's layout knows how many lines it shows.
    int lines = 0;
    // A block with no lines laid out yet still counts as one.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    // With limits 3 and 8, one line gives a height of 3 lines and twelve give 8.
    lines = std::clamp(lines, m_minLines, m_maxLines);
    const int margins = int(document()->documentMargin() * 2) + frameWidth() * 2 + contentsMargins().top()
        + contentsMargins().bottom();
    setFixedHeight(fontMetrics().lineSpacing() * lines + margins);
}
