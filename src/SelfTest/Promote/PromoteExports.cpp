/*
 * Checks what happens when the clips and stills of a cut are written out as files. The same four
 * units and a lookup that knows a single key go through both promotion and clip export, so the two
 * must agree on what was made, missing or skipped. The functions work on real files in the run's
 * folder and look on disk for the results. promotionOfCachedUnits also leaves its first clip in
 * the run for a later step to use.
 */
#include "SelfTest/Promote/PromoteSections.h"

#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/ClipPromotion/ClipExport.h"
#include "Services/Composition/ClipPromotion/Promotion.h"
#include "Services/Composition/ClipPromotion/StillExport.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace SelfTest::Promote {

namespace {

// The four units of a cut: a cached hero pair, an unrendered b-roll, a locally drawn shot and
// a vertical reframe served by the pair's clip.
QList<ClipUnit> promoteUnits(const PromoteRun& run)
{
    // The units share one image, so they differ only in label, key, seconds and kind.
    const QString still = run.file("img.jpg");
    const auto unit = [&still](const char* label, const char* key, double seconds, ClipUnit::Kind kind) {
        ClipUnit made;
        made.label = QString::fromUtf8(label);
        made.thumbnailPath = still;
        made.cacheKey = QString::fromUtf8(key);
        made.onScreenSeconds = seconds;
        made.format = RenderFormat::horizontal16x9;
        made.kind = std::move(kind);
        return made;
    };
    // keyD is not in the lookup. The unit can be served only through keyA, the source key held in
    // its Reframe, which is the path this unit is there to test.
    ClipUnit reused = unit("Reused 4", "keyD", 6, ClipUnit::Reframe{QStringLiteral("keyA"), std::nullopt, 0.4, 0.6});
    reused.reframeEligible = true;
    return {
        unit("Hero pair 1", "keyA", 8, ClipUnit::KlingPair{still, still, 10, false, 0.5, 0.5}),
        unit("B-roll 2", "keyB", 4, ClipUnit::KlingBRoll{still, BRollMove::pushIn, 5, false, 0.5}),
        unit("Studio 3", "keyC", 3, ClipUnit::Studio{still, false}),
        reused,
    };
}

ClipPromoter::ClipLookup cachedOnlyA(const PromoteRun& run)
{
    // The path is copied into the lambda, so the returned lookup does not depend on run staying
    // alive.
    const QString cached = run.file("cachedA.mp4");
    return [cached](const QString& key) -> std::optional<QString> {
        if (key == QStringLiteral("keyA"))
            return cached;
        return std::nullopt;
    };
}

bool inFolder(const QString& folder, const QString& name)
{
    return QFileInfo::exists(QDir(folder).filePath(name));
}

}  // namespace

// The second case uses two spaces rather than an empty string: a name of blanks must count as no
// name, or the result would begin with blanks and a dash.
int derivedNames()
{
    const QString name = QStringLiteral("42 Harbor View");
    if (!check(ClipPromoter::derivedName(name) == name + QStringLiteral(" — AI Edit"),
               QStringLiteral("derived name appends — AI Edit")))
        return 1;
    if (!check(ClipPromoter::derivedName(QStringLiteral("  ")) == QStringLiteral("AI Edit"),
               QStringLiteral("blank name → AI Edit")))
        return 1;
    return 0;
}

// Takes the run by mutable reference because it records firstPromoted, which provenanceCoding
// needs; that step fails if this one has not run before it.
int promotionOfCachedUnits(PromoteRun& run)
{
    const ClipPromoter::PromotedClips made = ClipPromoter::buildPromotedPhotos(
        promoteUnits(run), cachedOnlyA(run), run.file("out"), QStringLiteral("standard"));
    const QList<ProjectPhoto>& promoted = made.photos;
    // Unit by unit: keyA is cached and gives one clip, keyD gives another through keyA, keyB has
    // no clip and is missing, and keyC is Studio and is skipped. This check must stay first,
    // because all_of is true for an empty list and the later lines index entries 0 and 1.
    if (!check(promoted.size() == 2,
               QStringLiteral("cached pair + reframe-through-source promote (%1)").arg(promoted.size())))
        return 1;
    if (!check(made.missing == 1, QStringLiteral("unrendered b-roll counted missing, never generated")))
        return 1;
    if (!check(made.skippedStudio == 1, QStringLiteral("Zivado Veziva unit skipped (renders live)")))
        return 1;
    if (!check(std::ranges::all_of(promoted, [](const ProjectPhoto& p) { return p.aiProvenance == QStringLiteral("kling"); }),
               QStringLiteral("provenance stamped on every promoted clip")))
        return 1;
    if (!check(std::ranges::all_of(promoted, [](const ProjectPhoto& p) { return p.kind == MediaKind::video; }),
               QStringLiteral("promoted clips are video media")))
        return 1;
    // 8 and 6 are the onScreenSeconds of the hero pair and the reframe, so this also shows that
    // the clips keep the order of the units. Both sides are plain literals passed through, so
    // exact comparison is fine.
    if (!check(promoted[0].clipSeconds == 8.0 && promoted[1].clipSeconds == 6.0, QStringLiteral("on-screen slots carry over")))
        return 1;
    // Looks at the disk, so a path that is filled in but points at no file fails.
    if (!check(std::ranges::all_of(promoted, [](const ProjectPhoto& p) { return QFileInfo(p.path).isFile(); }),
               QStringLiteral("clip files copied app-owned")))
        return 1;
    run.firstPromoted = promoted[0];
    return 0;
}

int clipExport(const PromoteRun& run)
{
    const QString folder = run.file("export");
    // mkpath also succeeds when the folder is already there, so a repeated run gets past this
    // line.
    QDir().mkpath(folder);
    const ClipPromoter::Outcome outcome =
        ClipPromoter::exportClips(promoteUnits(run), run.slashedName, cachedOnlyA(run), folder);
    // The expected counts are those of promotionOfCachedUnits, since the units and the lookup are
    // the same.
    if (!check(outcome.promoted == 2 && outcome.missing == 1 && outcome.skippedStudio == 1,
               QStringLiteral("export mirrors promotion's cached-only accounting")))
        return 1;
    // The export is given the raw name with its slash, while the file is looked for under the safe
    // form. A slash left in the name would be read as a folder boundary.
    if (!check(inFolder(folder, run.fileSafeName() + QStringLiteral(" — 01.mp4")),
               QStringLiteral("exported clips carry listing-named, slash-safe, scene-ordered names")))
        return 1;
    if (!check(inFolder(folder, QStringLiteral("AI Disclosure.txt")),
               QStringLiteral("AI disclosure note travels with exported media")))
        return 1;
    return 0;
}

int stillsExport(const PromoteRun& run)
{
    // The bytes written are short text and not real images, so the stills can be exported only by
    // copying them, not by decoding them.
    const auto writeSample = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    };
    writeSample(run.file("kitchen.jpg"), QByteArrayLiteral("jpegA"));
    writeSample(run.file("porch.heic"), QByteArrayLiteral("heicB"));
    ProjectPhoto porch = ProjectPhoto::make(run.file("porch.heic"));
    porch.aiProvenance = QStringLiteral("kling");
    // kitchen.jpg and porch.heic are written above and should be copied. gone.jpg is not written
    // here and should count as missing, while walk.mp4 should appear in neither count. Only the
    // porch still has provenance.
    const QList<ProjectPhoto> photos = {ProjectPhoto::make(run.file("kitchen.jpg")), ProjectPhoto::make(run.file("walk.mp4")),
                                        porch, ProjectPhoto::make(run.file("gone.jpg"))};
    const QString folder = run.file("stills-out");
    QDir().mkpath(folder);
    const ClipPromoter::Outcome outcome = ClipPromoter::exportStills(photos, run.slashedName, folder);
    if (!check(outcome.promoted == 2 && outcome.missing == 1,
               QStringLiteral("stills export copies stills only, counts unreadable files")))
        return 1;
    // porch is third in the list but is expected as 02, so numbers go to the exported stills in
    // order and the video before it uses none up.
    if (!check(inFolder(folder, run.fileSafeName() + QStringLiteral(" — 01.jpg")) &&
                   inFolder(folder, run.fileSafeName() + QStringLiteral(" — 02.heic")),
               QStringLiteral("stills keep their extensions + listing-named grid order")))
        return 1;
    // One still with provenance among the exported ones is enough to bring the note.
    if (!check(inFolder(folder, QStringLiteral("AI Disclosure.txt")),
               QStringLiteral("provenance-carrying still brings the disclosure sidecar")))
        return 1;
    return 0;
}

}  // namespace SelfTest::Promote
