/*
 * Builds a clickable title row and keeps its parts in step with the fold state. A click only emits
 * the button's signal; the owner answers it by calling setExpanded. The setters for state, dots
 * and text store their value and then call follow(), the one place that decides what is visible.
 */
#include "Features/Ledger/FoldHeader.h"

#include "Features/Shared/DisclosureChevron.h"
#include "Features/Shared/TextTone.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int captionPixels = 11;

class Chevron : public QWidget {
public:
    explicit Chevron(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(8, 12);
        // Lets clicks fall through to the header underneath, which is the button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setDown(bool down)
    {
        m_down = down;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        DisclosureChevron::paint(painter, QRectF(rect()).center(), m_down ? 90 : 0, TextTone::of(this, TextTone::secondary));
    }

private:
    bool m_down = true;
};

class Dots : public QWidget {
public:
    explicit Dots(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void setColors(const QList<QColor>& colors)
    {
        m_colors = colors;
        // Dots are 6 pixels wide with gaps of 3, so three need 18 + 6 = 24. They are painted at 0,
        // 9 and 18, and the last ends at 24. An empty list is handled apart because the formula
        // would give -3.
        setFixedSize(colors.isEmpty() ? 0 : int(colors.size()) * 6 + (int(colors.size()) - 1) * 3, 6);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < m_colors.size(); ++i) {
            painter.setBrush(m_colors[i]);
            painter.drawEllipse(QRectF(i * 9, 0, 6, 6));
        }
    }

private:
    QList<QColor> m_colors;
};

QFont caption(const QWidget* widget, bool bold)
{
    QFont font = widget->font();
    font.setPixelSize(captionPixels);
    font.setBold(bold);
    return font;
}

}  // namespace

FoldHeader::FoldHeader(const QString& title, QWidget* parent)
    : QAbstractButton(parent)
    , m_chevron(new Chevron(this))
    , m_title(new QLabel(title, this))
    , m_dotRow(new Dots(this))
    , m_summary(new QLabel(this))
    , m_trailing(new QWidget(this))
    , m_trailingLayout(new QHBoxLayout(m_trailing))
{
    // The row takes focus from the Tab key, not from a click.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
    // Plain text keeps characters such as "<" from being read as markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(caption(this, true));
    TextTone::set(m_title, TextTone::of(this, TextTone::secondary));
    m_summary->setTextFormat(Qt::PlainText);
    QFont summaryFont = caption(this, true);
    summaryFont.setStyleHint(QFont::Monospace);
    m_summary->setFont(summaryFont);
    TextTone::set(m_summary, TextTone::of(this, TextTone::secondary));
    // QLabel would otherwise be the target of the mouse, and parts of the row might not toggle it.
    for (QWidget* part : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_summary)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_trailingLayout->setContentsMargins(0, 0, 0, 0);
    // The row keeps one height whether its controls show or not, so folding never shifts it.
    QSizePolicy keep = m_trailing->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_trailing->setSizePolicy(keep);
    m_trailingLayout->setSpacing(6);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(m_chevron);
    row->addWidget(m_title);
    row->addWidget(m_dotRow);
    row->addStretch(1);
    row->addWidget(m_summary);
    row->addWidget(m_trailing);
    // Sets the first visibility, since the row starts expanded with no summary.
    follow();
}

void FoldHeader::setExpanded(bool expanded)
{
    m_expanded = expanded;
    follow();
}

void FoldHeader::setSummaryDots(const QList<QColor>& colors, const QString& accessibleName)
{
    m_dots = colors;
    // The field has the base type because Dots is local to this file; the constructor puts nothing
    // else there.
    static_cast<Dots*>(m_dotRow)->setColors(colors);
    m_dotRow->setAccessibleName(accessibleName);
    follow();
}

void FoldHeader::setSummaryText(const QString& text)
{
    m_summary->setText(text);
    follow();
}

QString FoldHeader::summaryText() const
{
    return m_summary->text();
}

// Repeats the conditions of follow() instead of asking the widgets, whose isVisible() is also
// false while the window is not shown.
bool FoldHeader::showsSummary() const
{
    return !m_expanded && (!m_dots.isEmpty() || !m_summary->text().isEmpty());
}

void FoldHeader::addTrailing(QWidget* widget)
{
    m_trailingLayout->addWidget(widget);
}

QSize FoldHeader::sizeHint() const
{
    // The vertical policy is fixed, so this hint is the row's height: at least 18 pixels, more if
    // the contents need it.
    return QAbstractButton::sizeHint().expandedTo({0, 18});
}

void FoldHeader::paintEvent(QPaintEvent*)
{
    // The ring marks keyboard focus only, as the platform's buttons do.
    if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
    // A one-pixel pen draws the right and bottom edges just outside the given rectangle, so it is
    // shrunk by one to stay within the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Must run after a change to the fold state, dots or summary text. The summary and the trailing
// controls exclude each other: one belongs to the folded row, the other to the open one.
void FoldHeader::follow()
{
    static_cast<Chevron*>(m_chevron)->setDown(m_expanded);
    m_dotRow->setVisible(!m_expanded && !m_dots.isEmpty());
    m_summary->setVisible(!m_expanded && !m_summary->text().isEmpty());
    m_trailing->setVisible(m_expanded);
    setAccessibleDescription(m_expanded ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
}
