/*
 * Sorts a cut's clip units into those to bake, those in the cache and those still waiting, and
 * words the result for the button, the question and the rows. count() makes the tally that the
 * text functions read, while token() says when it has to be made again. An absent tally means
 * nothing has been counted yet, which the texts treat differently from a tally of zeros. The
 * functions keep no state of their own, so the same input gives the same answer.
 */
#include "Features/ProjectEditor/PrepareTallyRules.h"

#include "Features/Shared/MoneyText.h"
#include "Models/Listing/Project.h"
#include "Platform/TextForms.h"
#include "Services/Composition/ClipPlanning/ClipUnit.h"
#include "Services/Composition/ClipQueue/ClipRenderQueue.h"
#include "Services/Composition/ClipPromotion/ConformSwaps.h"
#include "Services/VideoGenerator/KlingQualities.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace PrepareTallyRules {

namespace {

// A count followed by its noun, plural unless the count is exactly 1.
QString tallyCounted(int count, const QString& noun)
{
    return QString::number(count) + u' ' + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

QString tallyFlag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

QString token(const Project& listing, int prepareStamp, int readyClips)
{
    // Twelve items, three shelved, stamp 1, only the first flag set and two ready clips give
    // "<id>-12-3-1-true-false-2". The text is compared whole and never split again, so dashes
    // inside the id do no harm.
    return QStringList{TextForms::uuidText(listing.id),
                       QString::number(listing.photos.size()),
                       QString::number(listing.shelvedIDs.size()),
                       QString::number(prepareStamp),
                       tallyFlag(listing.walkthroughMode),
                       tallyFlag(listing.verticalWalkthrough),
                       QString::number(readyClips)}
        .join(u'-');
}

int readyClips(const ClipRenderQueue* queue)
{
    if (!queue)
        return 0;
    const auto& statuses = queue->statuses();
    return int(std::count(statuses.cbegin(), statuses.cend(), ClipRenderQueue::Status::ready));
}

bool hasFactoryStills(const Project& listing)
{
    // False for an empty listing and for one with videos only. recount() then drops the tally
    // instead of counting.
    return std::ranges::any_of(listing.photos, [](const ProjectPhoto& item) { return item.kind != MediaKind::video; });
}

int billedSeconds(double onScreenSeconds)
{
    // Rounding comes before the limits: 7.5 becomes 8, 2.4 becomes 2 and is lifted to 3, and 40 is
    // cut to 15.
    return std::clamp(int(std::round(onScreenSeconds)), 3, 15);
}

double pricePerSecond(const QString& storedTier)
{
    // Text that names no known tier, the empty text included, falls back to the standard price
    // rather than failing.
    return KlingQualities::dollarsPerSecond(KlingQualities::fromRawValue(storedTier).value_or(KlingQuality::standard));
}

PrepareTally count(const QList<ClipUnit>& units, const QList<ProjectPhoto>& photos,
                   const std::function<bool(const QString& cacheKey)>& isCached, const QString& storedTier)
{
    // Gathered once before the loop, so each unit needs only a set lookup to see whether its still
    // has been conformed already.
    const QSet<QUuid> baked = ClipPromoter::claimedStillIDs(photos);
    PrepareTally tally;
    for (const ClipUnit& unit : units) {
        if (const auto* studio = std::get_if<ClipUnit::Studio>(&unit.kind)) {
            // A unit without a photo id cannot be matched to a still and is left out.
            if (!studio->isVideo && unit.photoID && !baked.contains(*unit.photoID))
                ++tally.studioToBake;
        } else if (std::holds_alternative<ClipUnit::KlingPair>(unit.kind)
                   || std::holds_alternative<ClipUnit::KlingBRoll>(unit.kind)) {
            // A unit with an empty key counts as waiting without the cache being asked, since
            // there is no file name to look for.
            if (!unit.cacheKey.isEmpty() && isCached(unit.cacheKey)) {
                ++tally.aiCached;
            } else {
                ++tally.aiWaiting;
                // Each clip is rounded and limited before it is added, so short clips cost more
                // than their summed time suggests. Two clips of 2 seconds at 0.084 make 2 × 3 ×
                // 0.084 = 0.504, not 4 × 0.084 = 0.336.
                tally.waitingCost += billedSeconds(unit.onScreenSeconds) * pricePerSecond(storedTier);
            }
        }
    }
    return tally;
}

QString buttonLabel(const std::optional<PrepareTally>& tally)
{
    if (!tally)
        return QStringLiteral("Prepare All\u2026");
    const int ready = tally->studioToBake + tally->aiCached;
    // Waiting clips change the wording but not the number. Two to bake, one cached and four
    // waiting read "3 ready now"; with none waiting the same three read "3 stills → clips".
    if (tally->aiWaiting >= 1)
        return QStringLiteral("Prepare All \u2014 %1 ready now \u00B7 $0").arg(ready);
    return QStringLiteral("Prepare All \u2014 ") + tallyCounted(ready, QStringLiteral("still"))
           + QStringLiteral(" \u2192 clips \u00B7 $0");
}

bool buttonEnabled(const std::optional<PrepareTally>& tally, bool running)
{
    // Before the first count the button stays on, so a run need not wait for the tally. A tally of
    // four waiting clips and nothing else turns it off.
    return !running && (!tally || tally->studioToBake + tally->aiCached > 0);
}

QString confirmMessage(const std::optional<PrepareTally>& tally)
{
    QStringList parts;
    if (tally) {
        if (tally->studioToBake >= 1)
            parts.append(tallyCounted(tally->studioToBake, QStringLiteral("Studio shot"))
                         + QStringLiteral(" bake locally (free)"));
        if (tally->aiCached >= 1)
            parts.append(tallyCounted(tally->aiCached, QStringLiteral("rendered AI clip"))
                         + QStringLiteral(" come in from cache"));
        if (tally->aiWaiting >= 1)
            parts.append(tallyCounted(tally->aiWaiting, QStringLiteral("AI shot"))
                         + QStringLiteral(" aren't generated yet and are SKIPPED"));
    }
    // Without a tally, or with one of zeros, the message is only the fixed text below, with no
    // stray full stop in front.
    QString message = parts.isEmpty() ? QString() : parts.join(QStringLiteral(" \u00B7 ")) + QStringLiteral(". ");
    return message
           + QStringLiteral("Stills move to the shelf (right-click a clip \u25B8 Back to Still any time); Ririv keeps "
                            "using them. Nothing is generated at a provider, nothing is billed; 4K re-performs Studio "
                            "moves at full resolution.");
}

QString progressText(const PrepProgress& progress)
{
    return QStringLiteral("Baking %1 of %2\u2026").arg(progress.done).arg(progress.total);
}

QString fabricateWaiting(const PrepareTally& tally, const QLocale& locale)
{
    // One clip at the 3 second minimum and the standard price is 0.252, which is shown as $0.25.
    return QStringLiteral("Fabricate the ") + tallyCounted(tally.aiWaiting, QStringLiteral("waiting shot"))
           + QStringLiteral(" \u2248 ") + MoneyText::usd(tally.waitingCost, locale);
}

QList<Row> rows(const PrepareTally& tally)
{
    // Stays empty for a tally of zeros, so a caller must be ready for no rows.
    QList<Row> shown;
    if (tally.studioToBake >= 1)
        shown.append({QStringLiteral("Studio shots bake locally"), QString::number(tally.studioToBake) + QStringLiteral(" \u00B7 free"),
                      QColor(0x34, 0xC7, 0x59)});
    if (tally.aiCached >= 1)
        shown.append({QStringLiteral("AI clips come in from cache"),
                      QString::number(tally.aiCached) + QStringLiteral(" \u00B7 already paid"), QColor(0x0A, 0x84, 0xFF)});
    if (tally.aiWaiting >= 1)
        shown.append({QStringLiteral("AI shots not generated yet"), QString::number(tally.aiWaiting) + QStringLiteral(" \u00B7 waiting"),
                      QColor(0xFF, 0x9F, 0x0A)});
    return shown;
}

}  // namespace PrepareTallyRules
