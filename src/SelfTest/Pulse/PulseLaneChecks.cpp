/*
 * Two self-test sections: one feeds short duration lists through the beat snapper and measures
 * where the cuts land, the other changes listings step by step and reads back which cuts are
 * walkthroughs, which photos each holds and what survives saving. Both return 0 when all their
 * checks hold and leave at the first that does not. The lane section puts one listing through a
 * long run of checks, so a setting made for one check stays in force for those after it and the
 * order of its steps matters.
 */
#include "SelfTest/Pulse/PulseSections.h"

#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Audio/BeatSync.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

namespace SelfTest::Pulse {

namespace {

// Beats every 0.5 s from 0.1 s.
const BeatAnalyzer::Analysis kLaneBeats{120, 0.1, 60};

// Turns x into a count of half-second steps, rounds it and converts back to the nearest beat,
// allowing a miss of under a millisecond so that floating-point sums still count as hits. For
// example 4.1 is step 8, whose beat is 4.1, a hit; 3.35 is step 6.5, rounded to 7, whose beat is
// 3.6, a miss by 0.25.
bool onLaneGrid(double x)
{
    const double point = 0.1 + 0.5 * std::round((x - 0.1) * 2);
    return std::abs(x - point) < 0.001;
}

// Gives the fewest digits that still read back as the same double, so the text of a check does not
// round away a small miss.
QString laneShortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Fixes the transition style and the beats for all the snapping cases, so their results differ
// only through the arguments passed here. The caps list runs parallel to the durations, with
// nullopt where a shot has no cap.
QList<double> laneSnap(const QList<double>& nominal, double crossfade, const QList<std::optional<double>>& caps,
                       bool flexibleLeadIn)
{
    return BeatSync::snappedDurations(nominal, crossfade, TransitionStyle::cut, kLaneBeats, caps, flexibleLeadIn);
}

// The photos are assigned first because the cuts are seeded from them; the lane checks then start
// from cuts that already hold these photos.
Project seededListing(const QString& name, const QList<ProjectPhoto>& photos)
{
    Project listing = Project::make(name, QString());
    listing.photos = photos;
    listing.seedCutsFromPhotos();
    return listing;
}

// Looks only at the format, so an output counts even when it is disabled. A listing without
// outputs gives false.
bool hasRirivDeliverable(const Project& listing)
{
    return std::ranges::any_of(listing.outputs, [](const Output& o) { return o.format == RenderFormat::ririv9x16; });
}

// A JSON syntax error and a project that will not decode both come back as plain text, which the
// callers pass straight to fail().
std::expected<Project, QString> laneReread(const QJsonObject& object)
{
    // Through bytes, the way a file is read back.
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(error.errorString());
    auto decoded = Project::fromJson(document.object());
    if (!decoded)
        return std::unexpected(decoded.error().description());
    return *decoded;
}

}  // namespace

int beatGrid()
{
    // The card's cap equals its nominal 3.2 s, which lies between the beats at 3.1 and 3.6. Only a
    // lead-in that may move can therefore land on the grid.
    const QList<double> flex = laneSnap({3.2, 4.0, 4.0}, 0, {3.2, std::nullopt, std::nullopt}, true);
    if (!check(onLaneGrid(flex.value(0)), QStringLiteral("flex lead-in: intro card end lands ON the beat grid")))
        return 1;
    if (!check(onLaneGrid(flex.value(0) + flex.value(1)), QStringLiteral("flex lead-in: first photo cut stays on the grid")))
        return 1;
    // The counter-case: 3.35 is exactly halfway between the beats at 3.1 and 3.6, and with the
    // flexible lead-in off the check demands a miss. If this card landed on a beat too, the two
    // checks above would no longer prove that the flag does anything.
    const QList<double> pinned = laneSnap({3.35, 4.0, 4.0}, 0, {3.35, std::nullopt, std::nullopt}, false);
    if (!check(!onLaneGrid(pinned.value(0)),
               QStringLiteral("pinned card (old behavior) misses the grid — flex is load-bearing")))
        return 1;
    // The fades overlap neighbouring shots by 0.6 s, so the sum of the durations is no longer the
    // time of the cut.
    const QList<double> faded = laneSnap({4.0, 4.0, 4.0, 4.0}, 0.6, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}, false);
    for (int k = 1; k <= 3; ++k) {
        // Cut k follows k shots and k - 1 whole overlaps, and its middle lies half a fade before
        // the end of shot k. With the unsnapped 4 s shots, cut 1 would be at 4 - 0.3 = 3.7 and cut
        // 3 at 12 - 1.2 - 0.3 = 10.5, both off the grid, so the snapper has to move them.
        double midpoint = -(k - 1) * 0.6 - 0.3;
        for (int i = 0; i < k; ++i)
            midpoint += faded.value(i);
        if (!check(onLaneGrid(midpoint), QStringLiteral("crossfade cut %1 midpoint lands on the beat grid").arg(k)))
            return 1;
    }
    // The beat nearest to 4.4 is 4.6, which is over the 4.5 cap, so the expected answer is the
    // beat below, 4.1.
    const double floorBeat = laneSnap({4.4, 4.0}, 0, {4.5, std::nullopt}, false).value(0);
    if (!check(std::abs(floorBeat - 4.1) < 0.001 && onLaneGrid(floorBeat),
               QStringLiteral("cap-blocked snap falls to the floor beat, exactly on grid (%1)").arg(laneShortest(floorBeat))))
        return 1;
    // Here the nearest beat, 1.6, is over the 1.48 cap and the beat below, 1.1, is too short to be
    // accepted. The result is then the cap itself, which is off the grid, so this case does not
    // test onLaneGrid.
    const double capped = laneSnap({1.45, 4.0}, 0, {1.48, std::nullopt}, false).value(0);
    if (!check(std::abs(capped - 1.48) < 0.001,
               QStringLiteral("floor beat under the minimum → the cap itself (%1)").arg(laneShortest(capped))))
        return 1;
    return 0;
}

int laneRules()
{
    // The walkthrough flag is on throughout this block. The recipe alone has to hold it back, for
    // the 9:16 cut and for the 4:5 cut that shares its lane.
    Project gate = seededListing(QStringLiteral("RirivGate"), {ProjectPhoto::make(QStringLiteral("/tmp/a.jpg"), MediaKind::still)});
    gate.verticalWalkthrough = true;
    gate.verticalStyle.pacingRecipe = PacingRecipe::ririv;
    if (!check(!gate.walkthrough(RenderFormat::vertical9x16), QStringLiteral("ririv vertical cut is NOT a walkthrough")))
        return 1;
    if (!check(!gate.walkthrough(RenderFormat::portrait4x5), QStringLiteral("ririv feed cut is NOT a walkthrough")))
        return 1;
    if (!check(!gate.usesAI() && !gate.usesWalkthrough(),
               QStringLiteral("ririv-only project reads as no-AI (no quote/spend/menus)")))
        return 1;
    // Only the recipe changes back, not the flag. The walkthrough's return shows that the recipe
    // masks the user's choice without erasing it.
    gate.verticalStyle.pacingRecipe = PacingRecipe::standard;
    if (!check(gate.walkthrough(RenderFormat::vertical9x16), QStringLiteral("switching back to Standard restores the walkthrough")))
        return 1;

    // The same recipe on the vertical style, but with the horizontal walkthrough switched on: the
    // recipe must not leak into the other lane and turn off its AI use.
    Project horizontal = seededListing(QStringLiteral("HGate"), {ProjectPhoto::make(QStringLiteral("/tmp/h.jpg"), MediaKind::still)});
    horizontal.walkthroughMode = true;
    horizontal.verticalStyle.pacingRecipe = PacingRecipe::ririv;
    if (!check(horizontal.walkthrough(RenderFormat::horizontal16x9) && horizontal.usesAI(),
               QStringLiteral("ririv on the vertical cut never affects the horizontal walkthrough")))
        return 1;

    // The montage borrows the vertical film's frame, AI ratio and so its crops and outro cards.
    const bool portraitGeometry = RenderJob::baseSize(RenderFormat::ririv9x16) == RenderJob::baseSize(RenderFormat::vertical9x16) &&
                                  aiRatio(RenderFormat::ririv9x16) == aiRatio(RenderFormat::vertical9x16);
    if (!check(portraitGeometry, QStringLiteral("ririv keeps portrait GEOMETRY (crops/outros/9:16)")))
        return 1;
    const bool lanes = laneOf(RenderFormat::ririv9x16) == RenderFormatLane::ririv &&
                       laneOf(RenderFormat::portrait4x5) == laneOf(RenderFormat::vertical9x16);
    if (!check(lanes, QStringLiteral("lanes: pulse is its own slot set; feed shares vertical's")))
        return 1;
    if (!check(!activeRenderFormats().contains(RenderFormat::ririv9x16), QStringLiteral("ririv stays out of the general format pickers")))
        return 1;

    const ProjectPhoto a = ProjectPhoto::make(QStringLiteral("/tmp/a.jpg"), MediaKind::still);
    const ProjectPhoto b = ProjectPhoto::make(QStringLiteral("/tmp/b.jpg"), MediaKind::still);
    // This listing is used from here to the round trip. The ids of a and b stay valid for it, as
    // its photos are copies of these two.
    Project tab = seededListing(QStringLiteral("RirivTab"), {a, b});
    if (!check(tab.ririvStyle.pacingRecipe == PacingRecipe::ririv, QStringLiteral("the pulse lane's style is born on the pulse recipe")))
        return 1;
    if (!check(hasRirivDeliverable(tab), QStringLiteral("new projects carry the Ririv deliverable")))
        return 1;
    tab.verticalWalkthrough = true;
    if (!check(!tab.walkthrough(RenderFormat::ririv9x16), QStringLiteral("the pulse lane is NEVER a walkthrough (money gate)")))
        return 1;
    // Leaves a out of one lane only. The sizes must differ, 1 against 2, and a must not count as
    // excluded everywhere, since the vertical cut still has it.
    tab.setIncluded(a.id, RenderFormat::ririv9x16, false);
    if (!check(tab.media(RenderFormat::ririv9x16).size() == 1 && tab.media(RenderFormat::vertical9x16).size() == 2,
               QStringLiteral("the pulse cut curates independently of the vertical cut")))
        return 1;
    if (!check(!tab.isExcludedEverywhere(a.id), QStringLiteral("ririv-only exclusion isn't 'excluded everywhere'")))
        return 1;
    tab.setIncludedEverywhere(b.id, false);
    if (!check(!tab.isIncluded(b.id, RenderFormat::ririv9x16) && tab.isExcludedEverywhere(b.id),
               QStringLiteral("Common soft-remove reaches the pulse cut")))
        return 1;
    // Both photos are put back into the cut, so the exclusions above do not carry over into the
    // order that is set and saved below.
    tab.setIncludedEverywhere(b.id, true);
    tab.setIncluded(a.id, RenderFormat::ririv9x16, true);
    tab.verticalMusicTrackPath = QStringLiteral("/tmp/v.mp3");
    if (!check(tab.musicTrackPath(RenderFormat::ririv9x16) == QStringLiteral("/tmp/v.mp3"),
               QStringLiteral("no pulse track yet → falls back to the vertical bed")))
        return 1;
    tab.ririvMusicTrackPath = QStringLiteral("/tmp/p.mp3");
    if (!check(tab.musicTrackPath(RenderFormat::ririv9x16) == QStringLiteral("/tmp/p.mp3") &&
                   tab.musicTrackPath(RenderFormat::vertical9x16) == QStringLiteral("/tmp/v.mp3"),
               QStringLiteral("the pulse track is its own slot; vertical keeps its own")))
        return 1;
    // Gives the automatic sequence one headline and one photo title to pick up. The check fixes
    // the first and last places but only asks that the title is somewhere in between.
    tab.headlineLabel = QStringLiteral("Just Listed");
    tab.photos[0].verticalOverlayText = QStringLiteral("CHEF'S KITCHEN");
    const QStringList hits = tab.effectiveRirivHits(QStringLiteral("Sample Agent"));
    if (!check(!hits.isEmpty() && hits.first() == QStringLiteral("Just Listed") && hits.contains(QStringLiteral("CHEF'S KITCHEN")) &&
                   hits.last() == QStringLiteral("DM TO TOUR"),
               QStringLiteral("automatic hits: hook opens, authored titles ride, CTA closes")))
        return 1;
    const QStringList custom{QStringLiteral("POOL"), QStringLiteral("GATED"), QStringLiteral("DM ME")};
    // Replaces the automatic sequence while the headline and title are still set, so equality also
    // shows that neither is mixed into a custom list.
    tab.ririvHits = custom;
    if (!check(tab.effectiveRirivHits(QStringLiteral("Sample Agent")) == custom, QStringLiteral("a customized hit sequence wins verbatim")))
        return 1;

    // The order is the reverse of the one the photos were added in, so a decoder that lost the cut
    // and fell back to photo order would be noticed.
    tab.setMediaOrder({b.id, a.id}, RenderFormat::ririv9x16);
    tab.ririvStyleID = QStringLiteral("glide");
    const auto decoded = laneReread(toJson(tab));
    if (!decoded)
        return fail(decoded.error());
    // The expected values are wrapped in optionals, so a field that comes back unset compares as
    // unequal and is not dereferenced.
    const bool survived = decoded->ririvHits == std::optional<QStringList>(custom) &&
                          decoded->ririvCut == std::optional<QList<QUuid>>(QList<QUuid>{b.id, a.id}) &&
                          decoded->ririvMusicTrackPath == QStringLiteral("/tmp/p.mp3") &&
                          decoded->ririvStyle.pacingRecipe == PacingRecipe::ririv && decoded->ririvStyleID == QStringLiteral("glide");
    if (!check(survived, QStringLiteral("ririv fields survive the encode/decode round-trip (CodingKeys)")))
        return 1;

    // A listing written before the montage lane had fields of its own: the vertical lane carried
    // the recipe, its exclusions and its track.
    Project old = seededListing(QStringLiteral("OldRiriv"), {a, b});
    // The recipe, track and exclusion are put on the vertical lane, where an old listing kept
    // them, before today's encoder writes the JSON that is then cut down.
    old.verticalStyle.pacingRecipe = PacingRecipe::ririv;
    old.verticalMusicTrackPath = QStringLiteral("/tmp/uptempo.mp3");
    old.verticalExcluded = {a.id};
    QJsonObject stored = toJson(old);
    for (const char* member : {"ririvStyle", "ririvMedia", "ririvExcluded", "ririvHits", "ririvMusicTrackPath"})
        stored.remove(QString::fromLatin1(member));
    // The output list is rebuilt without the entry whose id is "ririv"; otherwise the last check
    // would find the encoder's own entry and prove nothing about the decoder adding one.
    QJsonArray outputs;
    for (const QJsonValue& entry : stored.value(QStringLiteral("outputs")).toArray())
        if (entry.toObject().value(QStringLiteral("id")) != QJsonValue(QStringLiteral("ririv")))
            outputs.append(entry);
    stored.insert(QStringLiteral("outputs"), outputs);
    const auto migrated = laneReread(stored);
    if (!migrated)
        return fail(migrated.error());
    // Both halves matter: the recipe must arrive in its own lane and also leave the vertical one,
    // where it would go on suppressing the walkthrough.
    if (!check(migrated->ririvStyle.pacingRecipe == PacingRecipe::ririv && migrated->verticalStyle.pacingRecipe == PacingRecipe::standard,
               QStringLiteral("migration: the vertical Ririv recipe moves into the tab; vertical is standard again")))
        return 1;
    if (!check(migrated->ririvExcluded == QList<QUuid>{a.id} && migrated->ririvMusicTrackPath == QStringLiteral("/tmp/uptempo.mp3"),
               QStringLiteral("migration: the pulse tab inherits the old cut's exclusions + track")))
        return 1;
    if (!check(hasRirivDeliverable(*migrated), QStringLiteral("migration: older projects gain the Ririv deliverable")))
        return 1;
    return 0;
}

}  // namespace SelfTest::Pulse
