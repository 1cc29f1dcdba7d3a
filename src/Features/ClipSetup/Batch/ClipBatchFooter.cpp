/*
 * Turns counts, flags and promotion outcomes into the words the footer shows. The functions keep
 * no state and touch no widget, so they can be called again on each change of context. Titles and
 * their enabled rules are separate functions fed with the same count, and have to agree on what
 * counts as pending.
 */
#include "Features/ClipSetup/Batch/ClipBatchFooter.h"

#include "Features/Shared/MoneyText.h"
#include "Services/Composition/ClipPromotion/DisclosureNote.h"
#include "Services/VideoGenerator/APIErrorHelp.h"

#include <QStringList>

#include <algorithm>

namespace ClipBatchFooter {

QString addVideoKeyText()
{
    return QStringLiteral("Add your ") + APIErrorHelp::displayName(AIService::fal)
        + QStringLiteral(" key in Settings (Ctrl+,) to render.");
}

// The order of the tests is the rule. With both a plan error and no usable key, the plan error is
// shown. The key hint comes after the test for AI clips, because a cut without them needs no video
// provider.
std::optional<Line> statusLine(const StatusInputs& inputs)
{
    if (inputs.planError)
        return Line{*inputs.planError, Tone::error};
    if (inputs.queueError && inputs.cutHasAI && !inputs.pausedForCredits)
        return Line{*inputs.queueError, Tone::error};
    if (!inputs.cutHasAI)
        return Line{QStringLiteral("Zivado Veziva previews are free and on-device."), Tone::secondary};
    if (!inputs.videoKeyUsable)
        return Line{addVideoKeyText(), Tone::warning};
    return std::nullopt;
}

QString fabricateAllTitle(int pending, double pendingCostUSD, const QLocale& locale)
{
    if (pending < 1)
        return QStringLiteral("All clips ready");
    return QStringLiteral("Fabricate All (%1) ≈ %2").arg(pending).arg(MoneyText::usd(pendingCostUSD, locale));
}

bool fabricateAllEnabled(int pending, bool videoKeyUsable)
{
    return pending > 0 && videoKeyUsable;
}

// The pair is done and total: 2 and 7 give "Preparing 2/7…". Before the first count there is only
// the bare word.
QString prepareTitle(bool preparing, std::optional<std::pair<int, int>> progress)
{
    if (!preparing)
        return QStringLiteral("Prepare All · $0");
    if (!progress)
        return QStringLiteral("Preparing…");
    return QStringLiteral("Preparing %1/%2…").arg(progress->first).arg(progress->second);
}

// A QProgressBar with the range 0 to 0 shows a busy animation, so a total of 0 becomes 1 to keep a
// counted bar; 7 stays 7.
int progressMaximum(std::pair<int, int> progress)
{
    return std::max(progress.second, 1);
}

// With nothing promoted, the missing count tells a cut without AI clips from one whose clips are
// still to be rendered. Otherwise the parts add up: 1 promoted and 2 missing give "Exported 1 clip
// to “Name” · 2 not rendered yet".
ExportResult exportResult(const ClipPromoter::Outcome& outcome, const QString& folderName)
{
    if (outcome.promoted < 1) {
        return {outcome.missing < 1 ? QStringLiteral("Nothing exported — this cut has no AI clips.")
                                    : QStringLiteral("Nothing exported — no clips are rendered yet. Run Fabricate All first."),
                false};
    }
    // The plural ending and the folder name go in through one call of arg, so a folder name that
    // itself contains "%3" is not filled in again.
    QStringList parts{QStringLiteral("Exported %1 clip%2 to “%3”")
                          .arg(outcome.promoted)
                          .arg(outcome.promoted == 1 ? QString() : QStringLiteral("s"), folderName)};
    if (outcome.missing > 0)
        parts << QStringLiteral("%1 not rendered yet").arg(outcome.missing);
    if (outcome.skippedStudio > 0)
        parts << QStringLiteral("%1 Zivado Veziva render live — not exportable").arg(outcome.skippedStudio);
    // The clips went out without the disclosure beside them: that is no plain success.
    if (outcome.noteFailed)
        parts << DisclosureNote::failureText();
    return {parts.join(QStringLiteral(" · ")), true};
}

QString promoteResult(const ClipPromoter::Outcome& outcome)
{
    if (outcome.promoted < 1) {
        return outcome.missing < 1 ? QStringLiteral("Nothing promoted — this cut has no AI clips.")
                                   : QStringLiteral("Nothing promoted — no clips are rendered yet. Run Fabricate All first.");
    }
    return QStringLiteral("Created “%1” — %2. Open it from the listing library.").arg(outcome.projectName, outcome.summary());
}

}  // namespace ClipBatchFooter
