/*
 * Keeps a running total of processor time for each document and turns what is left of its budget
 * into the limit for the next run. allowance only reads that total and record adds to it after a
 * run, both under one mutex.
 */
#include "Platform/SvgDrawCosts.h"

#include <algorithm>
#include <cmath>

SvgDrawCosts::SvgDrawCosts(double budgetSeconds, int runSeconds, qsizetype rememberedDocuments)
    : m_budgetSeconds(budgetSeconds)
    , m_runSeconds(runSeconds)
    , m_remembered(std::max<qsizetype>(rememberedDocuments, 1))
{
}

const SvgDrawCosts::Document* SvgDrawCosts::find(const QByteArray& digest) const
{
    const auto found = std::find_if(m_documents.begin(), m_documents.end(),
                                    [&](const Document& document) { return document.digest == digest; });
    return found == m_documents.end() ? nullptr : &*found;
}

std::optional<int> SvgDrawCosts::allowance(const QByteArray& digest, qint64 pixels) const
{
    const std::lock_guard lock(m_turn);
    const Document* document = find(digest);
    if (!document)
        return m_runSeconds;
    // A stop recorded at 0 pixels, as for a read, refuses every size from then on.
    if (document->stoppedAtPixels && *document->stoppedAtPixels <= pixels)
        return std::nullopt;
    // With 3.4 seconds left and runs of 2, the rounded-up 4 is cut to 2; with 0.3 left, 1 is
    // granted.
    const double left = m_budgetSeconds - document->spentSeconds;
    if (left <= 0)
        return std::nullopt;
    // A processor limit is counted in whole seconds: the last run may go past the budget by
    // less than one.
    return std::clamp(int(std::ceil(left)), 1, m_runSeconds);
}

void SvgDrawCosts::record(const QByteArray& digest, qint64 pixels, double processorSeconds, bool stoppedByLimit)
{
    const std::lock_guard lock(m_turn);
    Document document;
    const auto found = std::find_if(m_documents.begin(), m_documents.end(),
                                    [&](const Document& known) { return known.digest == digest; });
    // Taken out first and put back last, so the front is the document run longest ago and a known
    // one never displaces another.
    if (found != m_documents.end()) {
        document = std::move(*found);
        m_documents.erase(found);
    } else {
        document.digest = digest;
    }
    document.spentSeconds += std::max(processorSeconds, 0.0);
    if (stoppedByLimit)
        document.stoppedAtPixels = std::min(document.stoppedAtPixels.value_or(pixels), pixels);
    if (qsizetype(m_documents.size()) >= m_remembered)
        m_documents.pop_front();
    m_documents.push_back(std::move(document));
}
