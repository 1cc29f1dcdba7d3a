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

QString BudgetField::refusal(const QString& typed) const
{
    const bool commaDecimals = m_locale.decimalPoint() == QStringLiteral(",");
    QString dropped;
    bool minus = false;
    for (const QChar c : typed) {
        if (c.isNumber() || c == u'.' || (c == u',' && commaDecimals))
            continue;
        if (c == u'-' || c == QChar(0x2212))
            minus = true;
        else if (!c.isSpace() && !dropped.contains(c))
            dropped.append(c);
    }
    if (minus)
        return QStringLiteral("A budget can\u2019t be below zero: the minus sign was left out.");
    if (!dropped.isEmpty())
        return QStringLiteral("A budget is an amount in dollars, in digits: \u201C%1\u201D was left out.").arg(dropped);
    const QString taken = kept(typed);
    if (!taken.isEmpty() && !amount(taken))
        return QStringLiteral("\u201C%1\u201D isn\u2019t an amount, so no budget is set.").arg(taken);
    return {};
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
