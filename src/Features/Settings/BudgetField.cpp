#include "Features/Settings/BudgetField.h"

QString BudgetField::filled(std::optional<double> budget)
{
    if (!budget)
        return {};
    return QString::number(*budget, 'f', QLocale::FloatingPointShortest);
}

QString BudgetField::kept(const QString& typed) const
{
    const bool commaDecimals = m_locale.decimalPoint() == QStringLiteral(",");
    QString kept;
    for (const QChar c : typed) {
        if (c.isNumber() || c == u'.')
            kept.append(c);
        else if (c == u',' && commaDecimals)
            kept.append(u'.');
    }
    return kept;
}

std::optional<double> BudgetField::amount(const QString& kept)
{
    int points = 0;
    int digits = 0;
    for (const QChar c : kept) {
        if (c == u'.')
            ++points;
        else if (c >= u'0' && c <= u'9')
            ++digits;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(kept, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}
