#pragma once

#include "Services/Composition/ClipPromotion/PromotionOutcome.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <utility>

// What the clip setup sheet's footer says, without its widgets: the status line, the batch
// buttons' titles and the result lines of export and promotion. Main thread only.
namespace ClipBatchFooter {

enum class Tone { secondary, warning, error };

struct Line {
    QString text;
    Tone tone = Tone::secondary;
    bool operator==(const Line&) const = default;
};

struct StatusInputs {
    std::optional<QString> planError;
    std::optional<QString> queueError;
    bool cutHasAI = false;
    // The queue waits for credits: the credits banner speaks instead of the queue's error.
    bool pausedForCredits = false;
    // Whether the video provider counts as having a key: a provider switched off has none.
    bool videoKeyUsable = false;
};
// The first that applies, or none.
std::optional<Line> statusLine(const StatusInputs& inputs);

// "Add your <provider> key in Settings (Ctrl+,) to render."
QString addVideoKeyText();

// "Fabricate All (3) ≈ $1.26", or "All clips ready" when nothing is pending.
QString fabricateAllTitle(int pending, double pendingCostUSD, const QLocale& locale);
bool fabricateAllEnabled(int pending, bool videoKeyUsable);

// The Prepare All button's text: progress only while preparing (a total of 0 counts as 1).
QString prepareTitle(bool preparing, std::optional<std::pair<int, int>> progress);
int progressMaximum(std::pair<int, int> progress);

// The export's result line, and whether the folder is revealed (only when a clip went out).
struct ExportResult {
    QString status;
    bool reveal = false;
};
ExportResult exportResult(const ClipPromoter::Outcome& outcome, const QString& folderName);
QString promoteResult(const ClipPromoter::Outcome& outcome);

}  // namespace ClipBatchFooter
