/*
 * Checks camera moves from their arithmetic up to finished films. runMotion starts with
 * interpolation, crop windows and the choice of a move for a format, then renders two stills with
 * explicit moves, four without, and those four again in landscape. Between the films it checks the
 * presets and the stored form of media items, and it ends with the engine each project resolves
 * to. The small helpers build moves, shots and jobs, and the first failed check ends the run.
 */
#include "SelfTest/Render/CameraMoveSelfTest.h"

#include "Models/Listing/CameraMovePreset.h"
#include "Models/Listing/Project.h"
#include "Platform/Media/MediaProbe.h"
#include "SelfTest/EndToEndRender.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/Render/RenderSelfTestKit.h"
#include "SelfTest/SampleMedia.h"
#include "SelfTest/SelfTestFrame.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace SelfTest {

namespace {

// The limit itself does not count as within, and a NaN fails.
bool within(double value, double expected, double tolerance)
{
    return std::abs(value - expected) < tolerance;
}

// Goes through the written bytes, not just the JSON object, so a value that does not survive as
// text is caught. Empty when the decoder refuses the item.
std::optional<ProjectPhoto> codedAgain(const ProjectPhoto& item)
{
    const QByteArray bytes = QJsonDocument(toJson(item)).toJson(QJsonDocument::Compact);
    auto decoded = ProjectPhoto::fromJson(QJsonDocument::fromJson(bytes).object());
    return decoded ? std::optional<ProjectPhoto>(*decoded) : std::nullopt;
}

CameraMove moveOf(CameraKeyframe start, CameraKeyframe end, MoveEasing easing)
{
    return CameraMove{start, end, easing};
}

// Replaces whatever move sampleShot set, so passing no move clears it.
RenderJob::Photo movedShot(const QString& path, std::optional<CameraMove> move)
{
    RenderJob::Photo shot = sampleShot(path);
    shot.cameraMove = move;
    return shot;
}

// The settings shared by the three films. The theme is set back to its defaults, so the one from
// plainJob has no effect on them.
RenderJob motionJob(const QString& address, const QString& folder, const QList<RenderJob::Photo>& shots)
{
    RenderJob job = RenderSelfTestKit::plainJob(address, folder);
    job.photos = shots;
    job.clipDuration = 2.0;
    job.cardDuration = 3.0;
    job.variant = RenderVariant::branded;
    job.theme = BrandingTheme{};
    return job;
}

// The film rendered, its path printed after `label`; its size, 0 × 0 without video.
std::expected<std::pair<QString, QSize>, QString> renderSized(const RenderJob& job, RenderFormat format)
{
    const auto film = RenderSelfTestKit::renderFilm(job, format, nullptr);
    if (!film)
        return std::unexpected(film.error());
    const auto probed = awaitValue([&] { return Media::probe(*film); });
    if (!probed)
        return std::unexpected(probed.error().description());
    const MediaStreamInfo* video = probed->firstVideo();
    // A film without a video track is not an error here; its zero size fails the caller's size
    // check instead.
    return std::pair{*film, video ? video->naturalSize : QSize(0, 0)};
}

}  // namespace

// The order matters in two places: the stills written for the automatic montage are used again by
// the landscape film, and the horizontal item made before the portrait checks is coded after them.
// The working folder and its films are left in place.
int runMotion()
{
    const CameraMove sample = moveOf({0.2, 0.3, 1.0}, {0.7, 0.6, 1.3}, MoveEasing::smooth);
    // Compared without a tolerance: the ends of a move must be the exact keyframes, with no
    // rounding from the easing.
    if (!check(sample.keyframe(0) == sample.start && sample.keyframe(1) == sample.end,
               QStringLiteral("move endpoints land")))
        return 1;
    // Halfway in time must be halfway in distance: cx from 0.2 to 0.7 gives 0.45, and zoom from
    // 1.0 to 1.3 gives 1.15.
    const CameraKeyframe middle = sample.keyframe(0.5);
    if (!check(within(sample.easedProgress(0.5), 0.5, 1e-9) && within(middle.cx, 0.45, 1e-9) &&
                   within(middle.zoom, 1.15, 1e-9),
               QStringLiteral("smooth midpoint is centered")))
        return 1;
    // This easing must reach its end by 0.7 of the time and stay there. The reading at 0.5, still
    // short of 0.8, rules out a move that simply starts at its end.
    const CameraMove settling = moveOf({0.2, 0.5, 1.0}, {0.8, 0.5, 1.2}, MoveEasing::settle);
    bool holds = true;
    for (double t : {0.7, 0.8, 0.9, 1.0})
        holds = holds && within(settling.keyframe(t).cx, 0.8, 1e-6) && within(settling.keyframe(t).zoom, 1.2, 1e-6);
    if (!check(holds && settling.keyframe(0.5).cx < 0.8, QStringLiteral("settle lands early and holds")))
        return 1;

    const QSizeF landscape(1920, 1080);
    // The ratio is 9 / 16, so a window of the full height is 1080 * 0.5625 = 607.5 wide. Its x can
    // then run from 0 to 1920 - 607.5 = 1312.5, the values expected for cx 0 and cx 1.
    const QRectF left = CameraMove::sourceRect(landscape, {0, 0.5, 1}, 0.5625);
    if (!check(within(left.width(), 607.5, 0.5) && within(left.height(), 1080, 0.5) && within(left.x(), 0, 0.5),
               QStringLiteral("9:16 window of a landscape: 607.5\u00d71080, hard-left at cx=0")) ||
        !check(within(CameraMove::sourceRect(landscape, {1, 0.5, 1}, 0.5625).x(), 1312.5, 0.5),
               QStringLiteral("cx=1 pushes the window hard-right")))
        return 1;
    // At zoom 1 the window fills the height and cy has no room to act. A zoom of 1.5 makes it
    // lower than 1080, and cy 0 must then put it at the top edge.
    const QRectF zoomed = CameraMove::sourceRect(landscape, {0.5, 0, 1.5}, 0.5625);
    if (!check(zoomed.height() < 1080 && within(zoomed.y(), 0, 0.5),
               QStringLiteral("zoom>1 yields vertical slack; cy=0 sits at the top")))
        return 1;

    ProjectPhoto x = ProjectPhoto::make(QStringLiteral("/x.jpg"));
    // The older form of a pan: a crop centre and an end centre, with no move set. They must come
    // back unchanged as the cx of the start and the end, hence the exact comparison.
    x.clip.verticalCropCenterX = 0.3;
    x.clip.verticalCropEndX = 0.7;
    const std::optional<CameraMove> legacyPan = x.resolvedMove(RenderFormat::vertical9x16);
    if (!check(legacyPan && legacyPan->start.cx == 0.3 && legacyPan->end.cx == 0.7,
               QStringLiteral("legacy x-pan \u2192 CameraMove(0.3\u21920.7)")))
        return 1;
    ProjectPhoto y = ProjectPhoto::make(QStringLiteral("/y.jpg"));
    // The same item is used twice: first with neither pan nor move, which must resolve to nothing,
    // then with an explicit move.
    if (!check(!y.resolvedMove(RenderFormat::vertical9x16), QStringLiteral("no pan/move \u2192 nil (classic crop+drift)")))
        return 1;
    const CameraMove m1 = moveOf({0.2, 0.5, 1.0}, {0.8, 0.5, 1.0}, MoveEasing::smooth);
    y.verticalMove = m1;
    if (!check(y.resolvedMove(RenderFormat::vertical9x16) == m1, QStringLiteral("explicit verticalMove wins")))
        return 1;
    const auto yBack = codedAgain(y);
    if (!check(yBack && yBack->verticalMove == m1, QStringLiteral("verticalMove round-trips")))
        return 1;

    const QString folder = privateFolder(QStringLiteral("QuintaraMotionTest"));
    if (folder.isEmpty())
        return fail(QStringLiteral("could not create the folder QuintaraMotionTest in the private temporary folder"));
    // Writes one labelled photo and answers its path, or the reason as text. Prefix and number
    // form the name, "auto" and 2 giving "auto2.jpg", so the second set of stills does not
    // overwrite the first.
    const auto still = [&](const QString& prefix, int number, const QString& label,
                           int index) -> std::expected<QString, QString> {
        const QString path = QDir(folder).filePath(QStringLiteral("%1%2.jpg").arg(prefix).arg(number));
        if (auto written = SampleMedia::writePhoto(label, index, path); !written)
            return std::unexpected(written.error().description());
        return path;
    };
    const auto p0 = still(QStringLiteral("p"), 0, QStringLiteral("Living Room"), 0);
    const auto p1 = still(QStringLiteral("p"), 1, QStringLiteral("Kitchen"), 1);
    if (!p0 || !p1)
        return fail(!p0 ? p0.error() : p1.error());
    // Between them the two shots cover both axes and both easings: one pans sideways at a constant
    // zoom, the other travels from bottom to top while zooming from 1.0 to 1.4.
    const RenderJob j1 = motionJob(
        QStringLiteral("1 Motion St"), folder,
        {movedShot(*p0, moveOf({0.12, 0.5, 1.0}, {0.88, 0.5, 1.0}, MoveEasing::smooth)),
         movedShot(*p1, moveOf({0.5, 1.0, 1.0}, {0.5, 0.0, 1.4}, MoveEasing::settle))});
    const auto moved = renderSized(j1, RenderFormat::vertical9x16);
    if (!moved)
        return fail(moved.error());
    if (!check(moved->second == QSize(1080, 1920), QStringLiteral("vertical move render is 1080\u00d71920 (one pass)")))
        return 1;
    print(QStringLiteral("Motion render: ") + moved->first);

    using CameraMovePresets::move;
    // The subject at 0.3 must be cx at both ends, so the push closes in on it without drifting
    // sideways.
    const CameraMove push = move(CameraMovePreset::pushIn, 0.3, MotionEnergy::calm);
    if (!check(push.start.cx == 0.3 && push.end.cx == 0.3 && push.start.cy == 0.5 && push.end.cy == 0.5 &&
                   push.start.zoom == 1 && push.end.zoom > push.start.zoom,
               QStringLiteral("pushIn zooms in toward the subject")))
        return 1;
    // Both ends need a zoom above 1, since at zoom 1 a window of the full height has no room to
    // travel vertically.
    const CameraMove rise = move(CameraMovePreset::rise, 0.5, MotionEnergy::calm);
    if (!check(rise.start.cy == 1 && rise.end.cy == 0 && rise.start.zoom > 1 && rise.end.zoom > 1,
               QStringLiteral("rise travels bottom\u2192top with vertical slack")))
        return 1;
    // The start is the centre of the picture although the subject is at 0.3; only the end frames
    // the subject.
    const CameraMove establish = move(CameraMovePreset::establishSettle, 0.3, MotionEnergy::calm);
    if (!check(establish.start == CameraKeyframe{0.5, 0.5, 1.0} && establish.end.cx == 0.3 && establish.end.zoom > 1 &&
                   establish.easing == MoveEasing::settle,
               QStringLiteral("establish\u2192settle lands on the subject and holds")))
        return 1;
    // Energy acts on the part of the zoom above 1, not on the whole: 0.12 becomes 0.192, which is
    // 1.6 times as much. Scaling the whole 1.12 by that factor would give 1.792.
    const double calmZoom = move(CameraMovePreset::pushIn, 0.5, MotionEnergy::calm).end.zoom;
    const double energeticZoom = move(CameraMovePreset::pushIn, 0.5, MotionEnergy::energetic).end.zoom;
    if (!check(within(calmZoom, 1.12, 1e-9) && within(energeticZoom, 1.192, 1e-9),
               QStringLiteral("energy scales the push (%1 \u2192 %2)")
                   .arg(QString::number(calmZoom, 'g', QLocale::FloatingPointShortest),
                        QString::number(energeticZoom, 'g', QLocale::FloatingPointShortest))))
        return 1;
    // Subject and energy are the same on both sides, so a difference can only come from the
    // presets. The first two of the rotation are compared.
    const auto rotation = CameraMovePresets::autoRotation;
    if (!check(move(rotation[0], 0.5, MotionEnergy::calm) != move(rotation[1], 0.5, MotionEnergy::calm),
               QStringLiteral("auto rotation varies consecutive shots")))
        return 1;

    QList<RenderJob::Photo> autoShots;
    const QStringList autoLabels{QStringLiteral("Foyer"), QStringLiteral("Great Room"), QStringLiteral("Primary"),
                                 QStringLiteral("Pool")};
    // The picture index starts at 2, after the 0 and 1 used for the first film's stills.
    for (int i = 0; i < autoLabels.size(); ++i) {
        const auto path = still(QStringLiteral("auto"), i, autoLabels[i], i + 2);
        if (!path)
            return fail(path.error());
        // No move is given, which leaves the choice of motion to the renderer.
        autoShots.append(movedShot(*path, std::nullopt));
    }
    const auto montage = RenderSelfTestKit::renderFilm(motionJob(QStringLiteral("2 Auto Ave"), folder, autoShots),
                                                       RenderFormat::vertical9x16, nullptr);
    if (!montage)
        return fail(montage.error());
    if (!check(QFileInfo::exists(*montage),
               QStringLiteral("auto-motion montage renders (no explicit moves \u2192 varied presets)")))
        return 1;
    print(QStringLiteral("Auto montage: ") + *montage);

    ProjectPhoto h = ProjectPhoto::make(QStringLiteral("/h.jpg"));
    h.horizontalMove = move(CameraMovePreset::panRight, 0.5, MotionEnergy::calm);
    // The move is set for landscape alone, so the portrait format must find nothing rather than
    // borrow it.
    if (!check(h.resolvedMove(RenderFormat::horizontal16x9) == h.horizontalMove &&
                   !h.resolvedMove(RenderFormat::vertical9x16),
               QStringLiteral("horizontalMove resolves for 16:9 and doesn't leak into vertical")))
        return 1;
    ProjectPhoto v = ProjectPhoto::make(QStringLiteral("/v.jpg"));
    const CameraMove m2 = moveOf({0.5, 1.0, 1.16}, {0.5, 0.0, 1.16}, MoveEasing::smooth);
    v.verticalMove = m2;
    // Begins with the negative half, no move in landscape, then requires the same move from each
    // of the four portrait formats. One wrong answer keeps the flag false.
    bool portraitFamily = !v.resolvedMove(RenderFormat::horizontal16x9);
    for (RenderFormat format : {RenderFormat::vertical9x16, RenderFormat::portrait4x5, RenderFormat::ririv9x16,
                                RenderFormat::ping9x16})
        portraitFamily = portraitFamily && v.resolvedMove(format) == m2;
    if (!check(portraitFamily, QStringLiteral("verticalMove serves the whole portrait family, not horizontal")))
        return 1;
    const auto hBack = codedAgain(h);
    if (!hBack)
        return fail(QStringLiteral("the media item could not be read back from its stored form"));
    if (!check(hBack->horizontalMove && hBack->horizontalMove == h.horizontalMove,
               QStringLiteral("horizontalMove round-trips")))
        return 1;

    // Works on a copy and uses the same four files, so no new stills are written. The first shot
    // gets an explicit push and the others none, which puts both kinds into one landscape film.
    QList<RenderJob::Photo> horizontalShots = autoShots;
    horizontalShots[0] = movedShot(autoShots[0].path, moveOf({0.5, 0.5, 1.0}, {0.5, 0.5, 1.192}, MoveEasing::smooth));
    // Starts at 1 to keep the move just given to the first shot.
    for (qsizetype i = 1; i < horizontalShots.size(); ++i)
        horizontalShots[i] = movedShot(autoShots[i].path, std::nullopt);
    const auto wide =
        renderSized(motionJob(QStringLiteral("3 Horiz Rd"), folder, horizontalShots), RenderFormat::horizontal16x9);
    if (!wide)
        return fail(wide.error());
    if (!check(wide->second == QSize(1920, 1080), QStringLiteral("horizontal renders at 1920\u00d71080 via the unified engine")))
        return 1;
    print(QStringLiteral("Horizontal render: ") + wide->first);

    // Walks the enum's own table, so a preset added there is covered without a change here. The
    // length is passed along because the stored text is not assumed to end in a zero byte.
    for (const auto& entry : EnumTraits<CameraMovePreset>::entries) {
        const QString raw = QString::fromLatin1(entry.stored.data(), qsizetype(entry.stored.size()));
        if (!check(enumFromStored<CameraMovePreset>(raw) == entry.value,
                   QStringLiteral("preset rawValue round-trips: ") + raw))
            return 1;
    }
    // The earlier rise had its subject at 0.5, where subject and centre cannot be told apart. At
    // 0.7 the check shows that cx follows the subject while the vertical travel stays the same.
    const CameraMove aiRise = move(CameraMovePreset::rise, 0.7, MotionEnergy::calm);
    if (!check(aiRise.start.cx == 0.7 && aiRise.end.cx == 0.7 && aiRise.start.cy == 1 && aiRise.end.cy == 0,
               QStringLiteral("AI 'rise' on subjectX=0.7 \u2192 bottom\u2192top, framed at 0.7")))
        return 1;

    Project rw = Project::make(QStringLiteral("RW"), QString());
    rw.photos = {ProjectPhoto::make(QStringLiteral("/tmp/rw.jpg"))};
    // In both cuts, as an import puts a new still.
    rw.horizontalCut = QList<QUuid>{rw.photos.first().id};
    rw.verticalCut = rw.horizontalCut;
    // Differs from the first project in its name and the walkthrough flag alone, so the different
    // answer of usesAI below comes from the flag.
    Project wt = rw;
    wt.name = QStringLiteral("WT");
    wt.walkthroughMode = true;
    // Each active format is asked, so one cut that picks another engine for the still is enough to
    // fail.
    bool stillsLocal = true;
    for (RenderFormat format : activeRenderFormats())
        stillsLocal = stillsLocal && rw.resolvedClipEngine(rw.photos.first(), format) == MotionEngine::studioMotion;
    // The chain stops at the first check that fails, so the ones after it are not run.
    if (!check(stillsLocal, QStringLiteral("every cut resolves to Zivado Veziva for stills")) ||
        !check(!rw.usesAI(), QStringLiteral("usesAI false for a still-only project")) ||
        !check(wt.usesAI(), QStringLiteral("usesAI true when a cut is a Kling walkthrough")))
        return 1;

    print(QStringLiteral("Motion-engine self-test passed."));
    return 0;
}

}  // namespace SelfTest
