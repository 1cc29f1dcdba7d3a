#pragma once

#include "Models/Listing/PreflightFinding.h"
#include "Models/Listing/Project.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Support/SpendEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// What the pre-flight sheet knows while it is open: the rule findings (with the orientation
// warning once measured), the last successful model review, whether a review runs and the last
// failure's message. Nothing here is stored. Main thread.
class PreflightReview {
public:
    // What the findings area shows.
    enum class Shown { list, noIssues, noMechanical };

    QList<PreflightFinding> appFindings;
    std::optional<QList<PreflightFinding>> aiFindings;
    bool isReviewing = false;
    std::optional<QString> error;

    // The rule findings then the review's, by severity (error, warning, info), equal severities
    // in the order they came.
    QList<PreflightFinding> combined() const;
    Shown shown() const;
    // "Reviewing…", "Run AI Review" or "Re-run AI Review".
    QString reviewLabel() const;

    // The warning for a 16:9 render of mostly vertical media.
    static PreflightFinding orientationFinding();
    // What one successful review costs, as the ledger records it.
    static SpendEntry reviewEntry(const Project& project, const QDateTime& now);
    // The line shown when no key can be used; nothing is sent then.
    static QString missingKeyMessage();
    // The connection with the key it reads now fixed in it, or none when no key (or an empty one)
    // is saved. Reading waits for the keyring: call it on a worker.
    static std::optional<ClaudeConnection> withSavedKey(ClaudeConnection connection);

    static constexpr double reviewCostUSD = 0.03;
};
