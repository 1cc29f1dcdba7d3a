/*
 * Keeps a running account per document digest: allowance() reads it before a run to set that run's
 * processor limit or refuse it, and record() adds what the run took. A digest without an account
 * gets the full run limit.
 */
#include "Platform/Svg/SvgDrawCosts.h"

#include <algorithm>
#include <cmath>

namespace {

// A digest's bytes, held beside each document's account.
constexpr qint64 kDigestBytes = 64;

}  // namespace

SvgDrawCosts::SvgDrawCosts(double budgetSeconds, int runSeconds, qsizetype rememberedDocuments)
    : m_budgetSeconds(budgetSeconds)
    , m_runSeconds(runSeconds)
    , m_documents(std::max<qsizetype>(rememberedDocuments, 1) * (RecentTable<QByteArray, Document>::kEntryBytes + kDigestBytes),
                  [](const QByteArray&, const Document&) { return kDigestBytes; })
{
}

std::optional<int> SvgDrawCosts::allowance(const QByteArray& digest, qint64 pixels) const
{
    const std::optional<Document> document = m_documents.recall(digest);
    if (!document)
        return m_runSeconds;
    // A stop at 0 pixels, as for a read, refuses every later draw too, since 0 is at most any
    // size.
    if (document->stoppedAtPixels && *document->stoppedAtPixels <= pixels)
        return std::nullopt;
    const double left = m_budgetSeconds - document->spentSeconds;
    // With a budget of 4 and runs of 2, 3.2 spent leaves 0.8, rounded up to 1.
    if (left <= 0)
        return std::nullopt;
    // A processor limit is counted in whole seconds: the last run may go past the budget by
    // less than one.
    return std::clamp(int(std::ceil(left)), 1, m_runSeconds);
}

void SvgDrawCosts::record(const QByteArray& digest, qint64 pixels, double processorSeconds, bool stoppedByLimit)
{
    // Recall, change and remember are separate steps; unlocked, two runs ending together could
    // lose one's cost.
    const std::lock_guard lock(m_recording);
    Document document = m_documents.recall(digest).value_or(Document{});
    document.spentSeconds += std::max(processorSeconds, 0.0);
    if (stoppedByLimit)
        document.stoppedAtPixels = std::min(document.stoppedAtPixels.value_or(pixels), pixels);
    m_documents.remember(digest, document, true);
}
