/*
 * A plain-text editor whose height follows its text: a text change asks the layout to measure
 * again, and sizeHint answers from the paragraph count.
 */
#include "Features/AgentVeyla/ComposerEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

ComposerEdit::ComposerEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Four lines at most are shown; beyond them the text scrolls with the caret.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Fixed makes the height from sizeHint binding, so the layout neither stretches nor squeezes
    // the field.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &QWidget::updateGeometry);
}

int ComposerEdit::linesShown() const
{
    // An empty document still has one block; six blocks give 4.
    return std::clamp(document()->blockCount(), 1, 4);
}

QSize ComposerEdit::sizeHint() const
{
    const int line = fontMetrics().lineSpacing();
    const int margins = contentsMargins().top() + contentsMargins().bottom() + int(document()->documentMargin() * 2);
    return {200, line * linesShown() + margins};
}

void ComposerEdit::keyPressEvent(QKeyEvent* event)
{
    // Enter is the keypad's key; the event is not passed on, so no line break is added.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !(event->modifiers() & Qt::ShiftModifier)) {
        emit submitted();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool ComposerEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText();
}

void ComposerEdit::insertFromMimeData(const QMimeData* source)
{
    insertPlainText(source->text());
}
