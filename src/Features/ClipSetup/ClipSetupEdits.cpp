/*
 * Records what one edit did to a listing by comparing the project before and after it, and undoes
 * those edits on a project that may have moved on since. Eleven id lists and ten shot settings are
 * reached through two accessor tables, so recording and reverting walk the same places. A step
 * stores a lane's position or a setting's bit together with the old and new values. Reverting uses
 * the new value to tell whether the edit still stands, and merges lanes that someone else has
 * altered.
 */
#include "Features/ClipSetup/ClipSetupEdits.h"

#include <QHash>
#include <QSet>

#include <array>

namespace {

using Lane = std::optional<QList<QUuid>>;

// Plain function pointers are enough here because the lambdas in laneOf capture nothing: the
// member is a template argument. Lists that are not optional are wrapped on reading, so their lane
// is never null.
struct LaneAccess {
    Lane (*get)(const Project&);
    void (*set)(Project&, Lane);
};

template <auto Member>
LaneAccess laneOf()
{
    using Type = std::remove_cvref_t<decltype(std::declval<Project&>().*Member)>;
    if constexpr (std::is_same_v<Type, Lane>)
        return {[](const Project& p) { return p.*Member; }, [](Project& p, Lane lane) { p.*Member = std::move(lane); }};
    else
        return {[](const Project& p) { return Lane(p.*Member); },
                [](Project& p, Lane lane) { p.*Member = std::move(lane).value_or(QList<QUuid>()); }};
}

const std::array<LaneAccess, 11>& lanes()
{
    // LaneChange::lane is a position in this array, so record and revert must see the same order.
    static const std::array<LaneAccess, 11> all{
        laneOf<&Project::horizontalCut>(),      laneOf<&Project::verticalCut>(),       laneOf<&Project::ririvCut>(),
        laneOf<&Project::horizontalMedia>(),    laneOf<&Project::verticalMedia>(),     laneOf<&Project::ririvMedia>(),
        laneOf<&Project::pingMedia>(),          laneOf<&Project::horizontalExcluded>(), laneOf<&Project::verticalExcluded>(),
        laneOf<&Project::ririvExcluded>(),      laneOf<&Project::pingExcluded>()};
    return all;
}

// Calls visit(bit, field) for each clip setting of a shot the sheet may change; field gives
// that setting of a shot, const or not.
template <class Visit>
void eachClipSetting(Visit&& visit)
{
    // The bits must stay distinct, since they are combined in ShotChange::fields. The accessors
    // return references, which lets revert assign through them.
    visit(1u << 0, [](auto& s) -> auto& { return s.clipEngine; });
    visit(1u << 1, [](auto& s) -> auto& { return s.clip.verticalCropCenterX; });
    visit(1u << 2, [](auto& s) -> auto& { return s.clip.verticalCropEndX; });
    visit(1u << 3, [](auto& s) -> auto& { return s.reframeFromHorizontal; });
    visit(1u << 4, [](auto& s) -> auto& { return s.pairedWithID; });
    visit(1u << 5, [](auto& s) -> auto& { return s.bRollMove; });
    visit(1u << 6, [](auto& s) -> auto& { return s.clipSeconds; });
    visit(1u << 7, [](auto& s) -> auto& { return s.horizontalMove; });
    visit(1u << 8, [](auto& s) -> auto& { return s.verticalMove; });
    visit(1u << 9, [](auto& s) -> auto& { return s.motionStyle; });
}

// The lane as the sheet found it, with what others changed since the step kept: a shot they
// took out stays out, one they put in stays (in the place of the shot it replaced, else at the
// end), and a shot no longer in the listing is never put back.
QList<QUuid> mergedLane(const QList<QUuid>& before, const QList<QUuid>& after, const QList<QUuid>& now,
                        const Project& listing)
{
    const QSet<QUuid> inNow(now.cbegin(), now.cend());
    const QSet<QUuid> inAfter(after.cbegin(), after.cend());
    const auto putInByOthers = [&](const QUuid& id) { return !inAfter.contains(id); };
    QList<QUuid> merged;
    QSet<QUuid> placed;
    for (const QUuid& id : before) {
        // A repeated id in the old lane is placed once.
        if (placed.contains(id))
            continue;
        if (inAfter.contains(id) && !inNow.contains(id)) {
            // Taken out by another writer; what took its place in the lane takes it here too.
            const qsizetype at = after.indexOf(id);
            // With before [A, B], after [B, A] and now [B, X], A stood at position 1 of after,
            // where X now stands, so the result is [X, B].
            if (at < now.size() && putInByOthers(now[at]) && !placed.contains(now[at])) {
                merged.append(now[at]);
                placed.insert(now[at]);
            }
            continue;
        }
        // Here the id is missing from both after and now, so the step itself removed it.
        if (!inNow.contains(id) && !listing.photo(id))
            continue;
        merged.append(id);
        placed.insert(id);
    }
    // With before [A, B], after [B] and now [B, D], the loop above gives [A, B] and this one adds
    // D. A shot the step itself added is in after but not in before, so neither loop keeps it.
    for (const QUuid& id : now)
        if (putInByOthers(id) && !placed.contains(id)) {
            merged.append(id);
            placed.insert(id);
        }
    return merged;
}

}  // namespace

void ClipSetupEdits::record(const Project& before, const Project& after)
{
    Step step;
    for (int lane = 0; lane < int(lanes().size()); ++lane) {
        Lane was = lanes()[lane].get(before);
        Lane is = lanes()[lane].get(after);
        if (was != is)
            step.lanes.append({lane, std::move(was), std::move(is)});
    }
    QHash<QUuid, qsizetype> earlier;
    for (qsizetype i = 0; i < before.photos.size(); ++i)
        earlier.insert(before.photos[i].id, i);
    for (const ProjectPhoto& shot : after.photos) {
        const auto found = earlier.constFind(shot.id);
        // A shot that is new in after has no earlier settings to return to.
        if (found == earlier.cend())
            continue;
        const ProjectPhoto& was = before.photos[*found];
        unsigned fields = 0;
        eachClipSetting([&](unsigned bit, auto field) {
            if (!(field(was) == field(shot)))
                fields |= bit;
        });
        if (fields)
            step.shots.append({was, shot, fields});
    }
    if (!step.lanes.isEmpty() || !step.shots.isEmpty())
        m_steps.append(std::move(step));
}

void ClipSetupEdits::revert(Project& now) const
{
    // Order matters: if two steps took a setting from 5 to 6 and then to 8, undoing the second
    // restores 6, which the first recognises and turns into 5. Oldest first would stop at 6.
    for (auto step = m_steps.crbegin(); step != m_steps.crend(); ++step) {
        for (const ShotChange& change : step->shots) {
            ProjectPhoto* shot = now.photo(change.before.id);
            if (!shot)
                continue;
            eachClipSetting([&](unsigned bit, auto field) {
                if ((change.fields & bit) && field(*shot) == field(change.after))
                    field(*shot) = field(change.before);
            });
        }
        for (const LaneChange& change : step->lanes) {
            const LaneAccess& lane = lanes()[change.lane];
            const Lane current = lane.get(now);
            // Merging needs three real lists. If one is null, the lane changes only while it still
            // equals what the step wrote; a list restored that way passes through mergedLane with
            // empty lists, which drops shots that have left the listing.
            if (change.before && change.after && current)
                lane.set(now, mergedLane(*change.before, *change.after, *current, now));
            else if (current == change.after)
                lane.set(now, change.before ? Lane(mergedLane(*change.before, {}, {}, now)) : std::nullopt);
        }
    }
}
