/*
 * Answers questions about clip units and the lanes they sit in, without changing the project it is
 * given. One group resolves a unit to its main and partner shots, and the crop targets and lane
 * reordering build on that lookup. Another works out which shots of a format are left out, and
 * where units land after a drag. The rest turns clip settings into pan values and short labels.
 * Positions returned here index the photo list that was passed in, so they hold only while that
 * list keeps its order.
 */
#include "Features/ClipSetup/ClipSetupLanes.h"

#include "Features/ClipSetup/ClipSetupModel.h"
#include "Models/Listing/Project.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace ClipSetupLanes {

namespace {

// Makes relative and absolute spellings of a path comparable, and folds "." and ".." parts. Links
// are not resolved.
QString laneFileLocation(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

std::optional<int> laneIndexOfPath(const QList<ProjectPhoto>& photos, const QString& path)
{
    const QString wanted = laneFileLocation(path);
    for (int i = 0; i < photos.size(); ++i)
        if (laneFileLocation(photos.at(i).path) == wanted)
            return i;
    return std::nullopt;
}

// Null means the format has no cut of its own making, which excludedPhotos treats differently from
// an empty list. The reference points into project, so project must outlive it.
const std::optional<QList<QUuid>>& laneCutList(const Project& project, RenderFormat format)
{
    switch (format) {
    case RenderFormat::horizontal16x9:
        return project.horizontalCut;
    case RenderFormat::vertical9x16:
    case RenderFormat::portrait4x5:
        return project.verticalCut;
    default:
        return project.ririvCut;
    }
}

const QList<QUuid>& laneExcludedList(const Project& project, RenderFormat format)
{
    // Portrait shares the vertical list, as it does in laneCutList, but here ririv9x16 is told
    // apart from the remaining formats.
    switch (format) {
    case RenderFormat::horizontal16x9:
        return project.horizontalExcluded;
    case RenderFormat::vertical9x16:
    case RenderFormat::portrait4x5:
        return project.verticalExcluded;
    case RenderFormat::ririv9x16:
        return project.ririvExcluded;
    default:
        return project.pingExcluded;
    }
}

}  // namespace

// The path can also come back empty, so callers test for that as well as for null.
std::optional<QString> partnerPath(const ClipUnit& unit)
{
    if (const auto* pair = std::get_if<ClipUnit::KlingPair>(&unit.kind))
        return pair->b;
    if (const auto* reframe = std::get_if<ClipUnit::Reframe>(&unit.kind))
        return reframe->secondaryPath;
    return std::nullopt;
}

std::optional<int> partnerIndex(const QList<ProjectPhoto>& photos, const ClipUnit& unit)
{
    // The id is tried first; the path serves when there is no id or no photo carries it.
    if (unit.partnerPhotoID) {
        for (int i = 0; i < photos.size(); ++i)
            if (photos.at(i).id == *unit.partnerPhotoID)
                return i;
    }
    const auto path = partnerPath(unit);
    if (!path || path->isEmpty())
        return std::nullopt;
    return laneIndexOfPath(photos, *path);
}

// Main shot first, then partner. A shot that cannot be found is left out, so the result holds from
// zero to two ids.
QList<QUuid> clipPhotoIDs(const QList<ProjectPhoto>& photos, const ClipUnit& unit)
{
    QList<QUuid> ids;
    if (const auto main = ClipSetup::photoIndex(photos, unit))
        ids.append(photos.at(*main).id);
    if (const auto partner = partnerIndex(photos, unit))
        ids.append(photos.at(*partner).id);
    return ids;
}

QList<CropTarget> cropTargets(const QList<ProjectPhoto>& photos, const ClipUnit& unit)
{
    QList<CropTarget> targets;
    const auto main = ClipSetup::photoIndex(photos, unit);
    // A reframe gets a single target without a letter, even when it has a secondary path.
    if (std::holds_alternative<ClipUnit::Reframe>(unit.kind)) {
        if (main)
            targets.append({*main, unit.thumbnailPath, QString()});
        return targets;
    }
    if (main)
        targets.append({*main, unit.thumbnailPath, QStringLiteral("A")});
    const auto path = partnerPath(unit);
    // The B target needs a partner path as well as a partner photo, because the path goes into the
    // target; an id alone is not enough.
    if (path && !path->isEmpty())
        if (const auto partner = partnerIndex(photos, unit))
            targets.append({*partner, *path, QStringLiteral("B")});
    return targets;
}

QList<ProjectPhoto> excludedPhotos(const Project& project, RenderFormat format)
{
    QList<ProjectPhoto> excluded;
    const auto& cut = laneCutList(project, format);
    const QList<QUuid>& left = laneExcludedList(project, format);
    for (const ProjectPhoto& item : project.orderedMedia(format)) {
        // Once a cut exists it alone decides, and the excluded list is ignored. An empty cut
        // therefore puts the format's whole media out.
        const bool out = cut ? !cut->contains(item.id) : left.contains(item.id);
        if (out)
            excluded.append(item);
    }
    return excluded;
}

QList<QUuid> laneOrderAfterMove(const Project& project, RenderFormat format, const QList<ClipUnit>& moved)
{
    QList<QUuid> cutOrder;
    for (const ClipUnit& unit : moved)
        cutOrder.append(clipPhotoIDs(project.photos, unit));
    QList<QUuid> lane = ProjectPhoto::ids(project.orderedMedia(format));
    const QSet<QUuid> inCut(cutOrder.begin(), cutOrder.end());
    QList<int> places;
    for (int i = 0; i < lane.size(); ++i)
        if (inCut.contains(lane.at(i)))
            places.append(i);
    // Shots outside the cut keep their places: lane [A, x, B, C] with the new order C, A, B has
    // places 0, 2 and 3, giving [C, x, A, B].
    if (places.size() == cutOrder.size()) {
        for (int i = 0; i < places.size(); ++i)
            lane[places.at(i)] = cutOrder.at(i);
        return lane;
    }
    // The counts differ, for instance when a unit's shot is not in the lane, so places cannot be
    // matched one to one. The cut goes first and the other shots follow in their old order.
    QList<QUuid> rebuilt = cutOrder;
    for (const QUuid& id : lane)
        if (!inCut.contains(id))
            rebuilt.append(id);
    return rebuilt;
}

QList<ClipUnit> movedUnits(const QList<ClipUnit>& units, const QList<int>& from, int to)
{
    QList<int> sources = from;
    std::ranges::sort(sources);
    QList<ClipUnit> taken;
    QList<ClipUnit> kept;
    int insertAt = to;
    for (int i = 0; i < units.size(); ++i) {
        if (sources.contains(i)) {
            taken.append(units.at(i));
            // The target counts positions before anything is taken out, so each unit removed ahead
            // of it shifts it down by one. Moving 0 and 1 of [a, b, c, d] to 3 gives position 1 in
            // [c, d], hence [c, a, b, d].
            if (i < to)
                --insertAt;
        } else {
            kept.append(units.at(i));
        }
    }
    // Keeps a target outside the list within the range that insert accepts.
    insertAt = std::clamp(insertAt, 0, int(kept.size()));
    for (int i = 0; i < taken.size(); ++i)
        kept.insert(insertAt + i, taken.at(i));
    return kept;
}

// The two orbits mirror each other around 0.5; other moves run the same way as orbitRight over a
// slightly shorter span.
std::pair<double, double> autoPan(BRollMove move)
{
    switch (move) {
    case BRollMove::orbitLeft:
        return {0.62, 0.38};
    case BRollMove::orbitRight:
        return {0.38, 0.62};
    default:
        return {0.4, 0.6};
    }
}

std::optional<QString> videoToolsSummary(const ProjectPhoto& photo)
{
    const ClipSettings& clip = photo.clip;
    QStringList parts;
    // Looping and ping-pong replace the ramp, reverse, speed and freeze labels. Rotation, flip and
    // punch are listed in either case.
    if (clip.extendMode == ClipExtendMode::loop || clip.extendMode == ClipExtendMode::pingPong) {
        parts.append(clip.extendMode == ClipExtendMode::loop ? QStringLiteral("loop") : QStringLiteral("ping-pong"));
    } else {
        if (clip.speedRamp && clip.speedRamp->rate > 1.0001 && clip.speedRamp->startSec < clip.speedRamp->endSec)
            parts.append(QStringLiteral("ramp %1×").arg(qint64(clip.speedRamp->rate)));
        if (clip.reversed)
            parts.append(QStringLiteral("reversed"));
        const double raw = clip.playbackSpeed.value_or(1.0);
        // NaN passes through clamp unchanged and differs from 1.0, so without this test it would
        // be printed as a speed. A stored 0.1 is shown as 0.25×.
        const double speed = std::isnan(raw) ? 1.0 : std::clamp(raw, 0.25, 4.0);
        if (speed != 1.0)
            parts.append(QString::asprintf("%g×", speed));
        // Shorter freezes, such as 0.04, would read as +0.0s.
        if (clip.freezeSec && *clip.freezeSec > 0.049)
            parts.append(QString::asprintf("freeze +%.1fs", *clip.freezeSec));
    }
    if (clip.rotationQuarterTurns != 0)
        parts.append(QStringLiteral("%1°").arg(clip.rotationQuarterTurns * 90));
    if (clip.mirrored)
        parts.append(QStringLiteral("flipped"));
    if (clip.punchScale && *clip.punchScale > 1.001)
        parts.append(QString::asprintf("punch %.2f×", *clip.punchScale));
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

QString secondsText(double seconds)
{
    // NaN and infinity have no integer value to convert to, so they show as 0s, as negatives do.
    // Fractions are cut off: 7.9 gives 7s.
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    return QString::number(qint64(seconds)) + u's';
}

}  // namespace ClipSetupLanes
