/*
 * Decides whether a still moves by an AI clip or by studio motion, and which stills may be joined
 * into pairs. A lane without a clip engine settles the question first, then the still's own
 * clipEngine, then the lane's walkthrough setting. Methods that take a format mostly judge the
 * film given by media(), while the factory methods judge stills held by any lane, so the two
 * groups can disagree about one still. Pair queries build a list of AI stills and pass it to
 * PairMath::resolve, which makes the order of that list significant.
 */
#include "Models/Listing/Project.h"

#include <QHash>

#include <algorithm>

namespace {

// The montage and the teaser are cut from the studio's own motion only.
bool hasNoEngine(RenderFormat format)
{
    return !laneHasClipEngine(format);
}

bool isStill(const ProjectPhoto& item)
{
    return item.kind == MediaKind::still;
}

std::optional<QUuid> nextPartner(const QList<ProjectPhoto>& candidates, const QUuid& after)
{
    // Pairs are resolved over the whole list first, so stills already taken can be passed over.
    // With candidates A, B, C, D, where B is in pairs and C in consumed, asking after A gives D.
    const PairMath::Resolution resolution = PairMath::resolve(candidates);
    qsizetype i = 0;
    while (i < candidates.size() && candidates[i].id != after)
        ++i;
    // An id that is not a candidate, such as a video or a studio-motion still, gets no partner.
    if (i == candidates.size())
        return std::nullopt;
    // Starts one past the match, so the still is not offered to itself, and does not wrap round to
    // earlier candidates.
    for (++i; i < candidates.size(); ++i) {
        const QUuid& id = candidates[i].id;
        if (!resolution.consumed.contains(id) && !resolution.pairs.contains(id))
            return id;
    }
    return std::nullopt;
}

// The stills of the library, in master order, that at least one of the 16:9, 9:16 and Ririv
// lanes holds: the clip factory authors clips for these, and leaves benched stills alone.
QList<ProjectPhoto> factoryCandidates(const Project& project)
{
    // The sets are built once per lane here, not once per photo in the loop below.
    QList<QSet<QUuid>> excluded;
    for (RenderFormat format : Project::allLaneFormats)
        excluded.append(project.excludedIDSet(format));
    QList<ProjectPhoto> stills;
    for (const ProjectPhoto& item : project.photos) {
        const bool inSomeLane = std::ranges::any_of(excluded, [&](const QSet<QUuid>& out) { return !out.contains(item.id); });
        if (isStill(item) && inSomeLane)
            stills.append(item);
    }
    return stills;
}

}  // namespace

bool Project::walkthrough(RenderFormat format) const
{
    switch (laneOf(format)) {
    case RenderFormatLane::horizontal:
        return walkthroughMode;
    case RenderFormatLane::vertical:
        // Beat pacing overrides the stored flag without clearing it, so the walkthrough returns
        // when the style changes back.
        return !verticalStyle.isPulsePaced() && verticalWalkthrough;
    case RenderFormatLane::ririv:
    case RenderFormatLane::ping:
        break;
    }
    return false;
}

// Changes the lane's default alone: stills with their own clipEngine keep it, and the Ririv and
// Ping lanes have no setting to change.
void Project::setMotionEngine(MotionEngine engine, RenderFormat format)
{
    const bool ai = engine == MotionEngine::aiCinematic;
    switch (laneOf(format)) {
    case RenderFormatLane::horizontal:
        walkthroughMode = ai;
        break;
    case RenderFormatLane::vertical:
        verticalWalkthrough = ai;
        break;
    case RenderFormatLane::ririv:
    case RenderFormatLane::ping:
        break;
    }
}

MotionEngine Project::resolvedClipEngine(const ProjectPhoto& item, RenderFormat format) const
{
    // Comes before the still's own choice, which therefore has no effect in such a lane.
    if (hasNoEngine(format))
        return MotionEngine::studioMotion;
    // This holds in a beat-paced vertical lane too: a still that asks for AI resolves to AI here,
    // although cutUsesAI answers false for that lane.
    if (item.clipEngine)
        return *item.clipEngine;
    // A beat-paced vertical lane is never a walkthrough by default; walkthrough() says so.
    return walkthrough(format) ? MotionEngine::aiCinematic : MotionEngine::studioMotion;
}

// Looks at the whole library, including stills that no film shows.
bool Project::canWalkthrough() const
{
    return std::ranges::any_of(photos, isStill);
}

bool Project::cutUsesAI(RenderFormat format) const
{
    // A beat-paced vertical film is cut as a montage, whatever its stills ask for.
    if (hasNoEngine(format) || (laneOf(format) == RenderFormatLane::vertical && verticalStyle.isPulsePaced()))
        return false;
    // Videos in the film do not count here, even ones that carry AI provenance; blocks4K looks at
    // those.
    return std::ranges::any_of(media(format), [&](const ProjectPhoto& item) {
        return isStill(item) && resolvedClipEngine(item, format) == MotionEngine::aiCinematic;
    });
}

bool Project::usesAI() const
{
    return cutUsesAI(RenderFormat::horizontal16x9) || cutUsesAI(RenderFormat::vertical9x16);
}

// Differs from cutUsesAI in two ways: a still counts when any lane holds it, even if this format's
// film leaves it out, and beat pacing affects only the default, not a still's own request for AI.
bool Project::factoryUsesAI(RenderFormat format) const
{
    if (hasNoEngine(format))
        return false;
    const auto candidates = factoryCandidates(*this);
    return std::ranges::any_of(candidates, [&](const ProjectPhoto& still) {
        return still.clipEngine ? *still.clipEngine == MotionEngine::aiCinematic : walkthrough(format);
    });
}

// One blocking format is enough to block the whole batch; an empty list of formats blocks nothing.
bool Project::blocks4K(const QList<RenderFormat>& formats, KlingQuality quality) const
{
    const QString fourK = enumStored(KlingQuality::ultra4K);
    for (RenderFormat format : formats) {
        // Clips still to be generated would come out below 4K at any other quality.
        if (quality != KlingQuality::ultra4K && cutUsesAI(format))
            return true;
        // Checked at every quality, because items that already exist keep the tier they were made
        // at.
        for (const ProjectPhoto& item : media(format))
            if (item.aiProvenance && item.fabricationTier != fourK)
                return true;
    }
    return false;
}

QList<ProjectPhoto> Project::pairWalkStills(RenderFormat format) const
{
    QList<ProjectPhoto> stills;
    if (hasNoEngine(format))
        return stills;
    // Dropping videos and studio-motion stills makes the remaining stills neighbours: a film of
    // still A, a video and still B yields A, B, and B can then follow A as its partner.
    for (const ProjectPhoto& item : media(format))
        if (isStill(item) && resolvedClipEngine(item, format) == MotionEngine::aiCinematic)
            stills.append(item);
    return stills;
}

QList<ProjectPhoto> Project::factoryPairStills() const
{
    QList<ProjectPhoto> stills;
    // There is no format to ask, so a still without its own engine follows the 16:9 walkthrough
    // flag. The order is that of the library, not of a film.
    for (const ProjectPhoto& still : factoryCandidates(*this))
        if (still.clipEngine ? *still.clipEngine == MotionEngine::aiCinematic : walkthroughMode)
            stills.append(still);
    return stills;
}

QSet<QUuid> Project::pairConsumedStillIDs(RenderFormat format) const
{
    return PairMath::resolve(pairWalkStills(format)).consumed;
}

PairMath::Resolution Project::resolvedFactoryPairs() const
{
    return PairMath::resolve(factoryPairStills());
}

std::optional<QUuid> Project::nextPairPartnerID(const QUuid& after, RenderFormat format) const
{
    return nextPartner(pairWalkStills(format), after);
}

// The same search as nextPairPartnerID, but in library order, so the two may answer differently
// for one still.
std::optional<QUuid> Project::nextFactoryPairPartnerID(const QUuid& after) const
{
    return nextPartner(factoryPairStills(), after);
}

// Replaces the old "pair with next" flag by the partner's id, so that later reordering cannot
// change who is paired. Returns true when photos changed; a second call finds no flags and returns
// false.
bool Project::migratePairAdjacency()
{
    // Asked of the shared list: a listing with nothing to migrate keeps its photos uncopied.
    if (!std::ranges::any_of(std::as_const(photos), &ProjectPhoto::legacyPairWithNext))
        return false;

    // Judged on the lanes as they stand, before any cut-list migration.
    const QList<ProjectPhoto> candidates = pairWalkStills(RenderFormat::horizontal16x9);
    // Partners are worked out in full before any photo is written, since the loop below visits the
    // library's order rather than the film's.
    QHash<QUuid, QUuid> partners;
    // Stops before the last candidate, which has no next still. With A, B and C all flagged, A
    // takes B, the step of two lands on C, and C stays unpaired.
    for (qsizetype i = 0; i + 1 < candidates.size();) {
        if (candidates[i].legacyPairWithNext) {
            partners.insert(candidates[i].id, candidates[i + 1].id);
            i += 2;  // the partner cannot start a pair of its own
        } else {
            ++i;
        }
    }
    for (ProjectPhoto& item : photos) {
        // A photo without a new partner keeps whatever pairedWithID it had.
        if (const auto partner = partners.constFind(item.id); partner != partners.cend())
            item.pairedWithID = *partner;
        // Cleared on every photo, even where the flag produced no pair, or the migration would run
        // again.
        item.legacyPairWithNext = false;
    }
    return true;
}
