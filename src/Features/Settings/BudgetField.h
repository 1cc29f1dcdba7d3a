#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The monthly budget field's rules as a plain class: what the field shows for a stored budget,
// which typed characters stay, and which amount the kept text stands for. Pure; any thread.
class BudgetField {
public:
    explicit BudgetField(QLocale locale) : m_locale(std::move(locale)) {}

    // The stored amount in the shortest plain decimal form that reads back as the same amount
    // (50, 12.5), never in exponent form; empty without a budget.
    static QString filled(std::optional<double> budget);

    // Keeps numeric characters and the full stop. Where this locale writes decimals with a
    // comma, a comma reads as the full stop; elsewhere a comma is dropped like any other sign.
    QString kept(const QString& typed) const;

    // The amount of kept text; none when it is not a plain decimal number (empty, ".", two
    // points, or numeric characters that are not the digits 0 to 9), which means no budget.
    static std::optional<double> amount(const QString& kept);

    // What the field says of typed text it will not take as it stands: a minus sign (a budget is
    // never below zero), other characters it leaves out (named), or kept text that is no amount.
    // Empty when the text is taken whole.
    QString refusal(const QString& typed) const;

private:
    QLocale m_locale;
};
