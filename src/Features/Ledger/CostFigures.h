#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The cost panel's texts, decided from plain figures. Budget figures compare in whole cents, so
// sums of prices that do not add up exactly in binary (three times $0.15 against $0.45) meet.
namespace CostFigures {

enum class Tone { secondary, orange, red, green, primary };

struct Line {
    QString text;
    Tone tone = Tone::secondary;

    bool operator==(const Line&) const = default;
};

// The line under "This month" when a budget is set: what is left of it, or by how much it is
// exceeded; none without a budget.
std::optional<Line> budgetLine(double monthTotal, std::optional<double> budget, const QLocale& locale);
// Under the folded header: only when the month went over its budget.
std::optional<Line> foldedBudgetLine(double monthTotal, std::optional<double> budget, const QLocale& locale);
// Whether the month part shows at all.
bool showsMonth(double monthTotal, std::optional<double> budget);

// What the "Next render" part shows, first match wins.
enum class NextRender { selectListing, free, needsKey, estimating, unknown, cost };

struct NextRenderInput {
    bool hasListing = false;
    bool usesAI = false;
    std::optional<bool> keySaved;  // none until the keyring has answered
    bool estimating = false;
    std::optional<double> estimatedCost;
};
NextRender nextRender(const NextRenderInput& input);

inline const QString selectListingText = QStringLiteral("Select a listing.");
inline const QString localRenderText = QStringLiteral("Zivado Veziva renders locally on this computer.");
inline const QString needsKeyText =
    QStringLiteral("Add your fal.ai key (Kling models) in Settings to estimate the AI video cost.");

// "≈ $0.84" or "Free" for exactly zero.
QString figure(double cost, const QLocale& locale);
// "next render", or "next render — all clips cached" for exactly zero.
QString figureCaption(double cost);
// The line item's value: the amount, or "free" for exactly zero.
QString lineItemValue(double cost, const QLocale& locale);

}  // namespace CostFigures
