#include "Features/Shared/AddressField.h"

#include <QStringList>

AddressField::AddressField(QWidget* parent)
    : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("Address"));
    setAccessibleName(QStringLiteral("Address"));
}

void AddressField::pick(const QString& title, const QString& subtitle)
{
    const QString text = pickedText(title, subtitle);
    setText(text);
    emit picked(text);
}

QString AddressField::pickedText(const QString& title, const QString& subtitle)
{
    QStringList parts;
    for (const QString& part : {title, subtitle})
        if (!part.isEmpty())
            parts.append(part);
    QString text = parts.join(QStringLiteral(", "));
    for (const QString& country : {QStringLiteral(", United States"), QStringLiteral(", USA")}) {
        if (text.endsWith(country)) {
            text.chop(country.size());
            break;
        }
    }
    return text;
}

QString AddressField::streetPart(const QString& address)
{
    const qsizetype comma = address.indexOf(u',');
    return (comma < 0 ? address : address.left(comma)).trimmed();
}
