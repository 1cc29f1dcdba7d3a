/*
 * Holds the state of a review and derives from it what the sheet shows: the merged findings, which
 * view applies and the button's label. The app's findings are a plain list, while the AI's are
 * optional: unset means no result yet, and an empty list means a result without findings. The
 * remaining functions prepare a review's finding, spend entry and connection.
 */
#include "Features/Preflight/PreflightReview.h"

#include "Services/LanguageModel/ClaudeError.h"

#include <algorithm>

QList<PreflightFinding> PreflightReview::combined() const
{
    // Works on a copy, so both stored lists keep their order. The stable sort leaves the app's
    // findings ahead of the AI's within one severity.
    QList<PreflightFinding> all = appFindings;
    if (aiFindings)
        all.append(*aiFindings);
    // The enumeration is declared error, warning, info: its order is the sheet's.
    std::ranges::stable_sort(all, {}, [](const PreflightFinding& finding) { return int(finding.severity); });
    return all;
}

PreflightReview::Shown PreflightReview::shown() const
{
    // With nothing found, a missing AI result gives noMechanical even while a review runs. An
    // empty AI result gives noIssues, but during a re-run it falls through to the list.
    if (appFindings.isEmpty() && (!aiFindings || aiFindings->isEmpty())) {
        if (!aiFindings)
            return Shown::noMechanical;
        if (!isReviewing)
            return Shown::noIssues;
    }
    return Shown::list;
}

QString PreflightReview::reviewLabel() const
{
    if (isReviewing)
        return QStringLiteral("Reviewing\u2026");
    return aiFindings ? QStringLiteral("Re-run AI Review") : QStringLiteral("Run AI Review");
}

PreflightFinding PreflightReview::orientationFinding()
{
    return PreflightFinding::make(
        PreflightFinding::Severity::warning, QStringLiteral("Format"), QStringLiteral("Vertical footage in a 16:9 render"),
        QStringLiteral("Most of this listing's media is vertical, so the 16:9 video will crop each clip to a zoomed-in "
                       "center strip."),
        QStringLiteral("Render 9:16 only (Reels/Shorts), or drop the 16:9 presets at render time."));
}

SpendEntry PreflightReview::reviewEntry(const Project& project, const QDateTime& now)
{
    SpendEntry entry;
    entry.id = QUuid::createUuid();
    entry.projectID = project.id;
    entry.provider = SpendProvider::anthropic;
    entry.detail = QStringLiteral("Pre-flight review");
    entry.amountUSD = reviewCostUSD;
    entry.date = now;
    entry.isEstimate = true;
    entry.listingName = project.name;
    return entry;
}

QString PreflightReview::missingKeyMessage()
{
    return ClaudeError::of(ClaudeError::Kind::missingKey).description();
}

std::optional<ClaudeConnection> PreflightReview::withSavedKey(ClaudeConnection connection)
{
    // The key function is tested before it is called, since it may be unset.
    const std::optional<QString> key = connection.key ? connection.key() : std::nullopt;
    if (!key || key->isEmpty())
        return std::nullopt;
    // From here the connection answers with the key just read, so it cannot change or vanish
    // between this check and its use.
    connection.key = [key] { return key; };
    return connection;
}
