#pragma once

#include <QLocale>
#include <QString>

#include <optional>

struct Project;

// Whether a render may go straight to the render sheet or must first warn that this month's AI
// spending has reached the budget. Only listings whose films make AI clips are gated; the
// warning never stops a render, it only asks. Amounts are compared in whole cents, so sums of
// prices that do not add up exactly in binary (three times $0.15 against $0.45) still meet.
class BudgetGate {
public:
    enum class Outcome { openSheet, warn };

    // budget: none when the user set no monthly budget; spent: this month's recorded total.
    static Outcome decide(bool usesAI, std::optional<double> budget, double spent);
    static Outcome decide(const Project& listing, std::optional<double> budget, double spent);

    // Rounded to the nearest cent, held within the ledger's bound (SpendLedger::cents), so that
    // a difference of two never overflows.
    static qint64 cents(double usd);

    static QString warningTitle();
    // The budget counts as 0 when none is set.
    static QString warningMessage(std::optional<double> budget, double spent, const QLocale& locale = QLocale());
};
