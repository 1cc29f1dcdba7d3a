/*
 * Keeps the full reason apart from the label's own text, which is only a copy fitted to the
 * present width. A new reason and a resize both end in the same refit, which starts from the full
 * text, so a word shortened in a narrow bar comes back whole when the bar widens. Copying reads
 * the full text too, not the label.
 */
#include "Features/Render/RenderStatusBarReason.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>

RenderStatusBarReason::RenderStatusBarReason(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    // Reachable by Tab, so the reason can be copied without a pointer.
    setFocusPolicy(Qt::TabFocus);
}

void RenderStatusBarReason::setReason(const QString& reason)
{
    // Stored before the refit below, which reads the member and not the argument.
    m_reason = reason;
    setToolTip(reason);
    setAccessibleName(reason);
    refit();
}

// Walks the gaps and measures the word before each one. At width 100 a word 140 wide is elided to
// fit, while one 60 wide stays as it is. A width of zero or less returns the reason unchanged. A
// gap at the very start yields an empty word, which adds nothing.
QString RenderStatusBarReason::fitted(const QString& reason, const QFontMetrics& metrics, int width)
{
    if (width <= 0)
        return reason;
    // Spaces and line breaks are kept as they are; only the words between them may shrink.
    static const QRegularExpression gaps(QStringLiteral("(\\s+)"));
    QString shown;
    qsizetype from = 0;
    auto addWord = [&](QStringView word) {
        const QString whole = word.toString();
        shown += metrics.horizontalAdvance(whole) > width ? metrics.elidedText(whole, Qt::ElideMiddle, width) : whole;
    };
    for (auto it = gaps.globalMatch(reason); it.hasNext();) {
        const QRegularExpressionMatch gap = it.next();
        addWord(QStringView(reason).mid(from, gap.capturedStart() - from));
        shown += gap.captured();
        from = gap.capturedEnd();
    }
    // The word after the last gap, or the whole reason when it has no gap.
    addWord(QStringView(reason).mid(from));
    return shown;
}

QSize RenderStatusBarReason::minimumSizeHint() const
{
    // A word-wrapped label would ask for its widest word; a line of it is enough.
    const QMargins margins = contentsMargins();
    return QSize(fontMetrics().averageCharWidth() * 8 + margins.left() + margins.right(),
                 QLabel::minimumSizeHint().height());
}

void RenderStatusBarReason::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refit();
}

void RenderStatusBarReason::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("Copy")), &QAction::triggered, this, &RenderStatusBarReason::copyReason);
    menu.exec(event->globalPos());
}

void RenderStatusBarReason::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copyReason();
        return;
    }
    QLabel::keyPressEvent(event);
}

void RenderStatusBarReason::refit()
{
    const QString shown = fitted(m_reason, fontMetrics(), contentsRect().width());
    // Skipping an equal text spares a new layout on each resize that alters no word.
    if (shown != text())
        setText(shown);
}

void RenderStatusBarReason::copyReason() const
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_reason);
}
