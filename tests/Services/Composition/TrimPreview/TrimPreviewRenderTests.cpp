/*
 * Renders a looped clip to a film and checks that it shows the same source moments as the preview
 * built from equal settings. The clip's frames carry a readable index, so a film frame can be
 * traced back to its source second. The shot goes through the CompositedShots passes and
 * ClipCompositor, the Spec through TrimPreviewComposition, and both are then sampled at the same
 * times.
 */
#include "Services/Composition/Composited/CompositedShots.h"
#include "Services/Composition/Compositor/ClipCompositor.h"
#include "Services/Composition/TrimPreview/ReverseBakeCache.h"
#include "Services/Composition/TrimPreview/TrimPreviewComposition.h"
#include "support/FilmProbe.h"
#include "support/IndexedClips.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A clip saved with Loop while Reverse is still set underneath (the trim sheet hides Reverse
// once an extension is on): the render plays the window forwards pass after pass, exactly as
// the edited preview showed it.
TEST(TrimPreviewRenderTest, loopOverAHiddenReverseRendersAsItPreviews)
{
    QTemporaryDir dir;
    const QString clip = IndexedClips::write(dir.filePath(QStringLiteral("count.mp4")), 4);
    ASSERT_FALSE(clip.isEmpty());
    RenderJob::Photo shot = RenderJob::Photo::make(QUuid::createUuid(), clip, MediaKind::video, {});
    shot.clip.trimStart = 1;
    shot.clip.trimLength = 1.5;
    shot.clip.reversed = true;
    shot.clip.extendMode = ClipExtendMode::loop;
    shot.clipSeconds = 4;
    RenderJob job;
    job.photos = {shot};
    job.clipDuration = 4;
    job.variant = RenderVariant::unbranded;

    CompositedCut cut;
    cut.workDir = dir.path();
    cut.renderSize = QSize(192, 108);
    // The passes work on the same cut one after another, and the compositor's request takes
    // clipSources only once the last has run.
    ASSERT_TRUE(CompositedShots::effectsPass(cut, job).has_value());
    ASSERT_TRUE(CompositedShots::timingPass(cut, job, RenderFormat::horizontal16x9, nullptr).has_value());
    ASSERT_TRUE(CompositedShots::stillSourcePass(cut, job, RenderFormat::horizontal16x9).has_value());
    CompositedShots::assemblyPass(cut, job, RenderFormat::horizontal16x9);
    ClipCompositor::Request request;
    request.clips = cut.clipSources;
    request.transitionStyle = TransitionStyle::cut;
    request.renderSize = cut.renderSize;
    const QString film = dir.filePath(QStringLiteral("film.mp4"));
    const auto composed = ClipCompositor::compose(request, film);
    ASSERT_TRUE(composed.has_value()) << composed.error().description().toStdString();

    TrimPreview::Spec spec;
    // This must describe the same edit as the shot above: start 1 and length 1.5 there become the
    // window 1 to 2.5 here.
    spec.path = clip;
    spec.windowStart = 1;
    spec.windowEnd = 2.5;
    spec.reversed = true;
    spec.extend = ClipExtendMode::loop;
    spec.extendTarget = 4;
    ReverseBakeCache cache(dir.filePath(QStringLiteral("reversed")));
    const auto preview = TrimPreviewComposition::make(spec, cache);
    ASSERT_TRUE(preview.has_value());
    EXPECT_TRUE(preview->reversedPath.isEmpty()) << "a loop needs no reversed copy";

    const double frame = 1.0 / 30;
    EXPECT_NEAR(FilmProbe::read(film).duration, preview->durationSeconds(), 0.1);
    // With passes of 1.5 s the seams lie at 1.5 and 3 s, so the samples cover all three passes,
    // the last cut to 1 s, and keep off the seams themselves.
    for (const double t : {0.2, 0.9, 1.4, 1.7, 2.6, 3.2, 3.8}) {
        SCOPED_TRACE(t);
        const auto shown = preview->at(t);
        ASSERT_TRUE(shown.has_value());
        EXPECT_FALSE(shown->reversed);
        const double rendered = IndexedClips::indexOf(FilmProbe::frameAt(film, t)) * frame;
        EXPECT_NEAR(rendered, shown->seconds, 1.5 * frame);
        // At 2.6 s the second pass is 1.1 s in, so source second 2.1 is due; played backwards it
        // would be 1.4, far outside the tolerance of 0.05 s.
        EXPECT_NEAR(rendered, TrimPreview::sourceTime(t, spec), 1.5 * frame);
    }
}
