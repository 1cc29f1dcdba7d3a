/*
 * Compares the montage styles, as data, with expected values written out here; nothing is
 * rendered. styleSlate looks at the built-in list and at what the resolver returns for known, old,
 * unknown and absent ids, then ends in packSeam, which installs two style files in a folder of its
 * own. holdsAndCaps feeds small inputs to the beat schedule and the hit cap. A change to the
 * built-in styles has to be matched in the id set and in the list of frame budgets.
 */
#include "SelfTest/Pulse/PulseSections.h"

#include "Models/Presets/RirivHits.h"
#include "Models/Presets/RirivStyles.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Audio/BeatSync.h"
#include "Support/RirivStylePacks.h"

#include <QDir>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>
#include <QUuid>

#include <cmath>

namespace SelfTest::Pulse {

namespace {

// The installed folder, as the listings' own lookups use it.
RirivStyle resolved(const std::optional<QString>& id)
{
    // Leaves out the folder argument that packSeam passes, so these lookups do not see its test
    // packs.
    return RirivStylePacks::resolve(id);
}

// QSaveFile puts the file in place only on commit, and commit answers false after a failed write.
// That is why the result of write is not tested on its own.
bool writePack(const QString& folder, const QString& fileName, const RirivStyle& style)
{
    QSaveFile file(QDir(folder).filePath(fileName));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(toJson(style)).toJson(QJsonDocument::Compact));
    return file.commit();
}

// Removes the style-pack folder on every way out of the section.
struct PackFolder {
    // Empty until the folder exists, which tells the destructor that there is nothing to remove.
    QString path;
    ~PackFolder()
    {
        if (!path.isEmpty())
            removePrivateFolder(path);
    }
};

// Installs one pack with a new id and one that claims a built-in id, then asks the resolver for
// both. The folder is passed to every call, so packs installed on the machine play no part.
int packSeam()
{
    const QString base = privateBase();
    PackFolder folder;
    if (!base.isEmpty()) {
        const QString path =
            QDir(base).filePath(QStringLiteral("RirivStylesTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        // The guard gets the path only after the folder was made, so a failed attempt leaves it
        // nothing to delete.
        if (makeOwnFolder(path))
            folder.path = path;
    }
    if (folder.path.isEmpty())
        return fail(QStringLiteral("could not make a style-pack folder"));
    // A copy of a full built-in style with just the id and name changed, so each lookup can be
    // told from its source by those two.
    RirivStyle neon = RirivStyle::builtInPunch();
    neon.id = QStringLiteral("neon");
    neon.name = QStringLiteral("Neon");
    // Estate's data under Ririv's id. The file name differs from the id, and the style name shows
    // which of the two the resolver picked.
    RirivStyle impostor = RirivStyle::builtInEstate();
    impostor.id = QStringLiteral("ririv");
    impostor.name = QStringLiteral("Fake Ririv");
    if (!writePack(folder.path, QStringLiteral("neon.json"), neon) ||
        !writePack(folder.path, QStringLiteral("ririv-impostor.json"), impostor))
        return fail(QStringLiteral("could not write a style pack into ") + folder.path);

    const QList<RirivStyle> installed = RirivStylePacks::installed(folder.path);
    const bool listed = std::ranges::any_of(installed, [](const RirivStyle& s) { return s.id == QStringLiteral("neon"); });
    if (!check(listed && RirivStylePacks::resolve(QStringLiteral("neon"), folder.path).name == QStringLiteral("Neon"),
               QStringLiteral("pack seam: a JSON style file installs into the picker + resolver")))
        return 1;
    if (!check(RirivStylePacks::resolve(QStringLiteral("ririv"), folder.path).name == QStringLiteral("Ririv"),
               QStringLiteral("a pack file can't shadow a built-in id (ship styles stay stable)")))
        return 1;
    return 0;
}

}  // namespace

int styleSlate()
{
    const QList<RirivStyle>& slate = RirivStyles::builtIn();
    QSet<QString> ids;
    for (const RirivStyle& style : slate)
        ids.insert(style.id);
    const QSet<QString> six{QStringLiteral("ririv"), QStringLiteral("teaser"), QStringLiteral("punch"),
                            QStringLiteral("estate"), QStringLiteral("drift"), QStringLiteral("rush")};
    // The set drops repeats, so seven styles with one id used twice would still equal it; the size
    // test catches that case.
    if (!check(ids == six && slate.size() == 6, QStringLiteral("the ratified six-preset slate, unique ids")))
        return 1;
    // Tests both directions: Rush must have the mode and no other style may, so neither zero nor
    // two video styles pass.
    const bool oneVideoStyle = resolved(QStringLiteral("rush")).videoMode &&
                               std::ranges::none_of(slate, [](const RirivStyle& s) { return s.id != QStringLiteral("rush") && s.videoMode; });
    if (!check(oneVideoStyle, QStringLiteral("Rush is the one video-mode style (real footage only)")))
        return 1;
    if (!check(resolved(QStringLiteral("estate")).transition == TransitionStyle::crossfade && !resolved(QStringLiteral("estate")).coldOpen,
               QStringLiteral("Estate is the luxury data: crossfades + a brief intro")))
        return 1;
    // Compares whole styles rather than ids, so a fallback that differs from Ririv in a compared
    // field also fails.
    if (!check(resolved(QStringLiteral("no-such-style")) == RirivStyle::builtInRiriv() && resolved(std::nullopt) == RirivStyle::builtInRiriv(),
               QStringLiteral("unknown/missing style ids fall back to Ririv (uninstalled packs still render)")))
        return 1;
    const QList<std::pair<QString, QString>> aliases{{QStringLiteral("strobe"), QStringLiteral("ririv")},
                                                     {QStringLiteral("surge"), QStringLiteral("ririv")},
                                                     {QStringLiteral("glide"), QStringLiteral("estate")},
                                                     {QStringLiteral("ping"), QStringLiteral("teaser")}};
    const bool aliased = std::ranges::all_of(aliases, [](const auto& alias) { return resolved(alias.first).id == alias.second; });
    if (!check(aliased, QStringLiteral("legacy ids alias: strobe/surge→Ririv, glide→Estate, ping→Teaser")))
        return 1;
    const RirivMotion punch = resolved(QStringLiteral("punch")).motion;
    // The mode is not enough by itself: the amount must be above zero too.
    if (!check(punch.mode == RirivMotion::Mode::punch && punch.punchPct > 0, QStringLiteral("Punch carries the zoom-pop motion component")))
        return 1;
    const RirivGrade estateGrade = resolved(QStringLiteral("estate")).grade;
    if (!check(!estateGrade.letterbox && estateGrade.warmth > 0 && estateGrade.grainPct > 0,
               QStringLiteral("Estate carries the filmic grade, letterbox held for v1.4")))
        return 1;
    if (!check(resolved(QStringLiteral("drift")).motion.mode == RirivMotion::Mode::kenBurns,
               QStringLiteral("Drift rides the Ken Burns fallback rung (depth model = V2)")))
        return 1;
    const QList<RirivModifier> teaser = resolved(QStringLiteral("teaser")).modifiers;
    if (!check(teaser.contains(RirivModifier::preHook) && teaser.contains(RirivModifier::kineticCaptions),
               QStringLiteral("Teaser stacks the pre-hook + kinetic captions modifiers")))
        return 1;
    // Only the id and name are given, so every other value checked below comes from the decoder's
    // defaults. The brand outro is the one modifier expected there.
    const std::optional<RirivStyle> bare = RirivStyles::fromPack(QByteArrayLiteral(R"({"id":"bare","name":"Bare"})"));
    if (!bare)
        return fail(QStringLiteral("the minimal style pack does not read"));
    if (!check(bare->motion.mode == RirivMotion::Mode::none && bare->modifiers == QList<RirivModifier>{RirivModifier::brandOutro} &&
                   !bare->videoMode,
               QStringLiteral("minimal pack JSON decodes with neutral components")))
        return 1;
    return packSeam();
}

int holdsAndCaps()
{
    // At 120 beats a minute a beat lasts 0.5 s, so a hold of 2 beats is expected to last 1.0 s.
    const BeatAnalyzer::Analysis beats{120, 0, 60};
    const QList<double> uniform = BeatSync::ririvSchedule(10, beats, 0, {2}, 2, 0).frames;
    if (!check(std::ranges::all_of(uniform, [](double f) { return std::abs(f - 1.0) < 0.001; }),
               QStringLiteral("[2] hold data → uniform 2-beat holds")))
        return 1;
    // Six holds repeat over twenty shots: index 0 takes 2 beats (1.0 s), index 1 takes 1 beat (0.5
    // s), and index 6 wraps round to the first hold, 1.0 s again. The size is tested first because
    // the indexing relies on it.
    const QList<double> wave = BeatSync::ririvSchedule(20, beats, 0, {2, 1, 1, 1, 1, 1}, 2, 0).frames;
    if (!check(wave.size() == 20 && std::abs(wave[0] - 1.0) < 0.001 && std::abs(wave[1] - 0.5) < 0.001 &&
                   std::abs(wave[6] - 1.0) < 0.001,
               QStringLiteral("the breathing-wave pattern cycles through the body")))
        return 1;
    const QStringList six{QStringLiteral("HOOK"), QStringLiteral("A"), QStringLiteral("B"),
                          QStringLiteral("C"),    QStringLiteral("D"), QStringLiteral("CTA")};
    // The first and last hits stay and the body is filled from the front: with a cap of 4, two
    // places are left for A and B, while C and D go.
    if (!check(RirivHits::capped(six, 4) == QStringList{QStringLiteral("HOOK"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("CTA")},
               QStringLiteral("hit cap trims body hits, never the hook or CTA")))
        return 1;
    if (!check(RirivHits::capped(six, 7) == six, QStringLiteral("under the cap → untouched")))
        return 1;
    // Compared by position, so reordering the built-in list fails here even though the id check
    // above ignores order.
    QList<qint64> budgets;
    for (const RirivStyle& style : RirivStyles::builtIn())
        budgets.append(style.maxFramesPerPhoto);
    if (!check(budgets == QList<qint64>{3, 1, 3, 2, 2, 1},
               QStringLiteral("per-photo frame budgets are style data (Ririv 3 · Teaser 1 · Punch 3 · Estate 2 · Drift 2 · Rush 1)")))
        return 1;
    return 0;
}

}  // namespace SelfTest::Pulse
