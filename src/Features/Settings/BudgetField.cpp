/*
 * Cleans and judges what is typed as a budget in two stages. kept() and leftOut() split the typed
 * text by the same character test, with the locale deciding only about the comma; isDecimal() and
 * amount() then judge the kept text, which has the full stop as its decimal sign in any locale.
 * refusal() runs both stages to word the note. The two character tests must change together, or
 * the note would name the wrong characters.
 */
#include "Features/Settings/BudgetField.h"

#include "Features/Shared/MoneyText.h"
#include "Support/SpendLedger.h"

#include <QStringList>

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
        // isNumber() also takes numeric characters beyond 0 to 9; they stay in the text, and
        // isDecimal() turns them down later.
        if (c.isNumber() || c == u'.')
            kept.append(c);
        else if (c == u',' && commaDecimals)
            kept.append(u'.');
    }
    return kept;
}

QString BudgetField::leftOut(const QString& typed) const
{
    const bool commaDecimals = m_locale.decimalPoint() == QStringLiteral(",");
    QString dropped;
    for (QChar c : typed) {
        if (c.isNumber() || c == u'.' || (c == u',' && commaDecimals) || c.isSpace())
            continue;
        // U+2212, the typographic minus, becomes the hyphen, so refusal() has one character to
        // look for.
        if (c == QChar(0x2212))
            c = u'-';
        if (!dropped.contains(c))
            dropped.append(c);
    }
    return dropped;
}

QString BudgetField::refusal(const QString& typed, const QString& leftOutEarlier) const
{
    // Past this many different characters the note says what kind they were instead.
    constexpr qsizetype mostNamed = 12;
    QString dropped = leftOutEarlier;
    for (const QChar c : leftOut(typed))
        if (!dropped.contains(c))
            dropped.append(c);
    // The minus gets its own sentence and leaves the list: "-5a" gives the minus note, then one
    // that names "a".
    const bool minus = dropped.contains(u'-');
    dropped.remove(u'-');
    QStringList notes;
    if (minus)
        notes.append(QStringLiteral("A budget can\u2019t be below zero: the minus sign was left out."));
    if (dropped.size() > mostNamed)
        notes.append(QStringLiteral("A budget is an amount in dollars, in digits: the letters and signs were left out."));
    else if (!dropped.isEmpty())
        notes.append(QStringLiteral("A budget is an amount in dollars, in digits: \u201C%1\u201D was left out.").arg(dropped));
    if (!notes.isEmpty())
        return notes.join(u' ');
    const QString taken = kept(typed);
    if (taken.isEmpty() || amount(taken))
        return {};
    // A plain decimal that amount() refused is taken as too large; anything else is quoted back
    // below.
    if (isDecimal(taken))
        return QStringLiteral("A budget can be at most %1, so no budget is set.")
            .arg(MoneyText::usd(SpendLedger::highestBudgetUSD, m_locale));
    return QStringLiteral("\u201C%1\u201D isn\u2019t an amount, so no budget is set.").arg(taken);
}

bool BudgetField::isDecimal(const QString& kept)
{
    int points = 0;
    int digits = 0;
    for (const QChar c : kept) {
        if (c == u'.')
            ++points;
        else if (c >= u'0' && c <= u'9')
            ++digits;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

std::optional<double> BudgetField::amount(const QString& kept)
{
    if (!isDecimal(kept))
        return std::nullopt;
    bool ok = false;
    // Read in the C locale, because kept text has the full stop even where the user writes a
    // comma. No lower bound is needed: isDecimal() lets no sign through.
    const double value = QLocale::c().toDouble(kept, &ok);
    if (!ok || value > SpendLedger::highestBudgetUSD)
        return std::nullopt;
    return value;
}
