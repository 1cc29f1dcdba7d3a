#include "Features/Shared/NameInputSheet.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NameInputSheet::NameInputSheet(const QString& title, const QString& prompt, const QString& defaultName,
                               std::function<void(const QString&)> onSave, QWidget* parent)
    : QDialog(parent)
    , m_onSave(std::move(onSave))
    , m_field(new QLineEdit(defaultName, this))
{
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setAccessibleName(title);

    auto* heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);

    m_field->setPlaceholderText(prompt);
    m_field->setAccessibleName(prompt);
    m_field->setMinimumWidth(320);
    m_field->selectAll();

    auto* buttons = new QDialogButtonBox(this);
    m_cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_save = buttons->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
    m_save->setDefault(true);
    m_save->setAutoDefault(true);
    m_cancel->setAutoDefault(false);
    // Save decides for itself whether the sheet closes.
    connect(m_save, &QPushButton::clicked, this, &NameInputSheet::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->setSpacing(10);
    layout->addWidget(heading);
    layout->addWidget(m_field);
    layout->addWidget(buttons);
}

QString NameInputSheet::trimmed(const QString& text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

void NameInputSheet::save()
{
    const QString name = trimmed(m_field->text());
    if (name.isEmpty())
        return;
    if (m_onSave)
        m_onSave(name);
    accept();
}
