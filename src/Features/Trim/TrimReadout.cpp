/*
 * Swaps a labelled button for a text field while a time is being typed. A click copies the current
 * value into the field and opens it; Return, Enter or Escape goes through stopEditing back to the
 * button. A typed time goes to the m_apply callback and is not stored here, so the button changes
 * only when the owner calls setValue.
 */
#include "Features/Trim/TrimReadout.h"

#include "Features/Trim/TrimTimeText.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>

TrimReadout::TrimReadout(const QString& label, QColor color, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
{
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_button = new QPushButton(this);
    m_button->setFlat(true);
    m_button->setFocusPolicy(Qt::TabFocus);
    m_button->setAccessibleName(label);
    // An invalid colour leaves the button in the palette's own text colour.
    if (color.isValid()) {
        QPalette palette = m_button->palette();
        palette.setColor(QPalette::ButtonText, color);
        m_button->setPalette(palette);
    }
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(label);
    m_field->setFixedWidth(76);
    m_field->installEventFilter(this);
    m_pages->addWidget(m_button);
    m_pages->addWidget(m_field);
    connect(m_button, &QPushButton::clicked, this, [this] {
        // The field is filled with a decimal point whatever the locale, while the button's text
        // follows the locale.
        m_field->setText(QString::asprintf("%.2f", m_value));
        m_pages->setCurrentWidget(m_field);
        emit editingStarted();
        // Focus waits for the next turn of the event loop, after the handlers of editingStarted
        // have run; one of them may move the focus elsewhere as it closes another field.
        QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(); field->selectAll(); });
    });
    setValue(0);
}

void TrimReadout::setValue(double seconds)
{
    m_value = seconds;
    m_button->setText(QStringLiteral("%1 %2s").arg(m_label, QLocale().toString(seconds, 'f', 2)));
}

bool TrimReadout::isEditing() const
{
    return m_pages->currentWidget() == m_field;
}

void TrimReadout::stopEditing()
{
    // Read before the page changes, since hiding the field takes its focus away.
    const bool hadFocus = m_field->hasFocus();
    m_pages->setCurrentWidget(m_button);
    if (hadFocus)
        emit editingEnded();
}

// Return and Escape end here: the field would pass them on to the sheet, whose Return saves and
// whose Escape closes.
bool TrimReadout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
        stopEditing();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Text that cannot be read still closes the field, and the value stays as it was.
        const std::optional<double> typed = TrimTimeText::parseTime(m_field->text());
        stopEditing();
        if (typed && m_apply)
            m_apply(*typed);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
