/*
 * Keeps the units of one cut with a selected index, and derives the counts, costs and preview
 * choice from them on each call, so nothing derived can go stale. A rebuild goes through two
 * calls: beginRebuild() hands out a generation number and applyRebuild() takes the units only
 * under the newest one. Render states are not stored here but asked through the lookup the caller
 * passes in. The free functions at the end hold the pricing and matching rules, which the sheet
 * also uses directly.
 */
#include "Features/ClipSetup/ClipSetupModel.h"

#include "Features/Shared/MoneyText.h"
#include "Models/Listing/ProjectPhoto.h"
#include "Services/VideoGenerator/KlingQualities.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

ClipSetupModel::ClipSetupModel(RenderFormat format, bool laneIsAI) : m_format(format), m_laneIsAI(laneIsAI) {}

quint64 ClipSetupModel::beginRebuild(bool initial)
{
    // A later rebuild leaves the flag alone, so the old units keep answering until the new ones
    // arrive.
    if (initial)
        m_building = true;
    return ++m_generation;
}

bool ClipSetupModel::applyRebuild(quint64 generation, QList<ClipUnit> units)
{
    // A stale result changes nothing, not even the building flag: of rebuilds 4 and 5, the result
    // of 4 is dropped and that of 5 clears the flag.
    if (generation != m_generation)
        return false;
    m_units = std::move(units);
    // With row 5 selected and three units left the selection becomes 2; an empty list gives 0,
    // which currentUnit() answers with none.
    if (m_selected >= m_units.size())
        m_selected = std::max(0, int(m_units.size()) - 1);
    m_building = false;
    return true;
}

std::optional<ClipUnit> ClipSetupModel::currentUnit() const
{
    if (m_selected < 0 || m_selected >= m_units.size())
        return std::nullopt;
    return m_units.at(m_selected);
}

bool ClipSetupModel::currentIsStudio() const
{
    if (const auto unit = currentUnit())
        return std::holds_alternative<ClipUnit::Studio>(unit->kind);
    return !m_laneIsAI;
}

bool ClipSetupModel::cutHasAI() const { return std::ranges::any_of(m_units, ClipSetup::isAI); }

int ClipSetupModel::readyCount(const StatusLookup& status) const
{
    return int(std::ranges::count_if(m_units, [&](const ClipUnit& u) { return status(u.cacheKey) == Status::ready; }));
}

QList<ClipUnit> ClipSetupModel::pendingUnits(const StatusLookup& status) const
{
    QList<ClipUnit> pending;
    for (const ClipUnit& unit : m_units) {
        if (!ClipSetup::isAI(unit))
            continue;
        const Status state = status(unit.cacheKey);
        if (state != Status::ready && state != Status::rendering)
            pending.append(unit);
    }
    return pending;
}

double ClipSetupModel::pendingCost(const StatusLookup& status, KlingQuality quality) const
{
    int seconds = 0;
    // Each unit is rounded before summing: 2.4 s and 6.5 s are priced as 3 + 7 = 10 seconds.
    for (const ClipUnit& unit : pendingUnits(status))
        seconds += ClipSetup::pricedSeconds(unit.onScreenSeconds);
    return seconds * KlingQualities::dollarsPerSecond(quality);
}

QList<ClipUnit> ClipSetupModel::reframeCandidates() const
{
    QList<ClipUnit> candidates;
    for (const ClipUnit& unit : m_units)
        if (unit.reframeEligible && !std::holds_alternative<ClipUnit::Reframe>(unit.kind))
            candidates.append(unit);
    return candidates;
}

double ClipSetupModel::reframeSavings(KlingQuality quality) const
{
    // Unlike pendingCost(), this sums the unrounded lengths: 4.4 s and 6.3 s count as 10.7
    // seconds.
    double seconds = 0;
    for (const ClipUnit& unit : reframeCandidates())
        seconds += unit.onScreenSeconds;
    return seconds * KlingQualities::dollarsPerSecond(quality);
}

std::optional<QString> ClipSetupModel::selectedReadyKey(const StatusLookup& status) const
{
    if (m_building || currentIsStudio())
        return std::nullopt;
    const auto unit = currentUnit();
    if (!unit || !ClipSetup::isAI(*unit) || status(unit->cacheKey) != Status::ready)
        return std::nullopt;
    return unit->cacheKey;
}

ClipSetupModel::Preview ClipSetupModel::activePreview() const
{
    if (currentIsStudio())
        return Preview::studio;
    const auto unit = currentUnit();
    if (unit && std::holds_alternative<ClipUnit::Reframe>(unit->kind))
        return Preview::reframe;
    return Preview::ai;
}

QList<ClipUnit> ClipSetupModel::cacheLookupUnits() const
{
    QList<ClipUnit> probed;
    for (const ClipUnit& unit : m_units)
        if (!std::holds_alternative<ClipUnit::Studio>(unit.kind))
            probed.append(unit);
    return probed;
}

namespace ClipSetup {

bool isAI(const ClipUnit& unit)
{
    return std::holds_alternative<ClipUnit::KlingPair>(unit.kind) ||
           std::holds_alternative<ClipUnit::KlingBRoll>(unit.kind);
}

int pricedSeconds(double onScreenSeconds)
{
    // Tested before rounding, since std::lround gives no specified result for NaN or infinity;
    // such a length is priced at the minimum.
    if (!std::isfinite(onScreenSeconds))
        return 3;
    return int(std::clamp<long>(std::lround(onScreenSeconds), 3, 15));
}

std::optional<QString> paidActionRefusal(const SpendLedger::MonthBudget& month)
{
    if (month.reached())
        return ClipRenderQueue::budgetText;
    return std::nullopt;
}

std::optional<int> photoIndex(const QList<ProjectPhoto>& photos, const ClipUnit& unit)
{
    // An id that matches no item falls through to the path comparison below.
    if (unit.photoID) {
        for (int i = 0; i < photos.size(); ++i)
            if (photos.at(i).id == *unit.photoID)
                return i;
    }
    if (unit.thumbnailPath.isEmpty())
        return std::nullopt;
    // Made absolute and cleaned, "/a/b/../c.jpg" equals "/a/c.jpg"; symbolic links are not
    // resolved.
    const auto location = [](const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); };
    const QString wanted = location(unit.thumbnailPath);
    for (int i = 0; i < photos.size(); ++i)
        if (location(photos.at(i).path) == wanted)
            return i;
    return std::nullopt;
}

std::optional<Output> outputFor(const QList<Output>& outputs, RenderFormat format)
{
    for (const Output& output : outputs)
        if (output.format == format)
            return output;
    // A second pass, so an exact format wins even when another output of its lane stands earlier
    // in the list.
    for (const Output& output : outputs)
        if (laneOf(output.format) == laneOf(format))
            return output;
    return std::nullopt;
}

QString reuseLine(int count, double savingsUSD, const QLocale& locale)
{
    return QStringLiteral("%1 scene%2 can reuse the horizontal render — save ≈ %3.")
        .arg(count)
        .arg(count == 1 ? QString() : QStringLiteral("s"))
        .arg(MoneyText::usd(savingsUSD, locale));
}

}  // namespace ClipSetup
