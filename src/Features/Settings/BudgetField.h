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
    // points, or numeric characters that are not the digits 0 to 9), or is more than the ledger
    // takes as a budget, which means no budget.
    static std::optional<double> amount(const QString& kept);

    // The characters of typed text that kept() leaves out, each once, in the order typed, with
    // any minus sign as "-"; spaces are not counted.
    QString leftOut(const QString& typed) const;

    // What the field says of typed text it will not take as it stands: a minus sign (a budget is
    // never below zero), other characters it leaves out, or kept text that is no amount or more
    // than the highest budget (named). `leftOutEarlier` are characters left out of earlier text
    // in the same field (leftOut's form), said along with these, so that a note never names only
    // the last of several. Empty when the text is taken whole and nothing was left out earlier.
    QString refusal(const QString& typed, const QString& leftOutEarlier = {}) const;

private:
    // Digits 0 to 9 with at most one point, at least one digit.
    static bool isDecimal(const QString& kept);

    QLocale m_locale;
};
