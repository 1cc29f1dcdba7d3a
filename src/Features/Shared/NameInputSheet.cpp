/*
 * Builds a fixed-size dialog that asks for one name and passes the trimmed result to a callback.
 * Return or a press of the Save button leads to save(), which either leaves the dialog open or
 * runs the callback and then accepts. Cancel goes straight to reject, so the callback does not run
 * on that path.
 */
#include "Features/Shared/NameInputSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NameInputSheet::NameInputSheet(const QString& title, const QString& prompt, const QString& defaultName,
                               std::function<void(const QString&)> onSave, QWidget* parent)
    : QDialog(parent)
    , m_onSave(std::move(onSave))
    , m_field(new QLineEdit(defaultName, this))
    , m_message(new QLabel(this))
{
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setAccessibleName(title);

    auto* heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignCenter);
    QFont font = heading->font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);

    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setFixedWidth(fieldWidth);
    m_message->hide();

    m_field->setPlaceholderText(prompt);
    m_field->setAccessibleName(prompt);
    m_field->setFixedWidth(fieldWidth);
    m_field->selectAll();

    // Cancel first, then the default button, whatever order the desktop would choose.
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setDefault(true);
    m_save->setAutoDefault(true);
    // Without auto-default, a focused Cancel does not take over Return, which still presses Save.
    m_cancel->setAutoDefault(false);
    // Save decides for itself whether the sheet closes.
    connect(m_save, &QPushButton::clicked, this, &NameInputSheet::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    layout->addWidget(m_message, 0, Qt::AlignHCenter);
    layout->addWidget(m_field, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);
    // Holds the dialog at its size hint, so it grows and shrinks as the message line comes and
    // goes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString NameInputSheet::trimmed(const QString& text)
{
    // Zs is every space separator: U+0020, the no-break spaces, the em and thin spaces, …
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    // Two indexes close in from the ends: a tab, two spaces, "Villa", a space and a line break
    // give start 3, while end stays at 10 because the line break is not blank. Text that is blank
    // throughout ends with start equal to end, which yields an empty string.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

void NameInputSheet::setMessage(const QString& message)
{
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
}

void NameInputSheet::save()
{
    const QString name = trimmed(m_field->text());
    if (name.isEmpty())
        return;
    // The callback may be empty. It runs before accept(), so the dialog is still open during the
    // call.
    if (m_onSave)
        m_onSave(name);
    accept();
}
