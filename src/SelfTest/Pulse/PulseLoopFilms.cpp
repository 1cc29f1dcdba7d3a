/*
 * Renders the website loop and a short 4K version of it, then bakes one still clip at two scales,
 * and measures the resulting files for length, frame size and a matching seam. The expected loop
 * job comes from the caller, already shaped as a loop. Each stage returns at its first failure,
 * and the two baked clips are deleted on the way out once both bakes have been tried.
 */
#include "SelfTest/Pulse/PulseSections.h"

#include "SelfTest/Pulse/PulseProbes.h"
#include "SelfTest/Pulse/PulseSampleJob.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"
#include "Services/Composition/Stills/StillClips.h"

#include <QFile>

#include <cmath>
#include <cstdlib>

namespace SelfTest::Pulse {

namespace {

// Exact comparison is sound here because the sizes are whole pixel counts, which a double holds
// without rounding.
bool sized(QSizeF size, int width, int height)
{
    return size.width() == width && size.height() == height;
}

}  // namespace

int loopAndFourK(const RenderJob& loopJob)
{
    print(QStringLiteral("Rendering Website Loop 16:9…"));
    const auto loop = renderFilm(loopJob, RenderFormat::horizontal16x9);
    if (!loop)
        return fail(loop.error());
    // videoSeconds gives 0 for a film it cannot read, so an unreadable file fails the band check
    // below.
    const double s = videoSeconds(*loop);
    if (!check(s >= 8 && s <= 22, QStringLiteral("loop lands in the website band (%1s)").arg(s, 0, 'f', 1)))
        return 1;
    // Both samples are taken 0.05 s inside the film, since a request for the very end may find no
    // frame. A 15 s loop is compared at 0.05 and 14.95.
    const std::optional<QByteArray> first = tinySample(*loop, 0.05);
    const std::optional<QByteArray> last = tinySample(*loop, std::max(0.1, s - 0.05));
    // The size test keeps the index below valid for both samples, and the empty test prevents a
    // division by zero in the mean.
    if (!first || !last || first->size() != last->size() || first->isEmpty())
        return fail(QStringLiteral("could not sample loop frames"));
    // Bytes go through uchar first because char may be signed, which would turn bright values
    // negative and falsify the differences.
    qint64 difference = 0;
    for (qsizetype i = 0; i < first->size(); ++i)
        difference += std::abs(int(uchar(first->at(i))) - int(uchar(last->at(i))));
    // Integer division drops the fraction, so a mean under 12 over the 256 sampled bytes means a
    // total difference under 3072.
    const qint64 mean = difference / first->size();
    if (!check(mean < 12, QStringLiteral("loop seam: end frame matches frame one (mean channel diff %1)").arg(mean)))
        return 1;

    if (!check(KenBurnsVideoWriter::bitRate(QSize(1920, 1080)) == 16'000'000, QStringLiteral("writer bitrate: 16 Mbps at 1080p")))
        return 1;
    if (!check(KenBurnsVideoWriter::bitRate(QSize(3840, 2160)) == 64'000'000,
               QStringLiteral("writer bitrate scales with pixels: 64 Mbps at 4K")))
        return 1;
    if (!check(RenderJob::scaledSize(QSize(1920, 1080), 2) == QSize(3840, 2160), QStringLiteral("renderScale 2 → 3840×2160")))
        return 1;

    // Works on a copy cut to at most three shots. Only the frame size is measured, so the shorter
    // film loses nothing and saves rendering time.
    RenderJob fourK = loopJob;
    fourK.renderScale = 2;
    fourK.fileTag = QStringLiteral("loop-4k");
    fourK.photos = fourK.photos.mid(0, 3);
    print(QStringLiteral("Rendering 4K sample (short static loop)…"));
    const auto film4k = renderFilm(fourK, RenderFormat::horizontal16x9);
    if (!film4k)
        return fail(film4k.error());
    const QSizeF size4k = trackSize(*film4k);
    if (!check(sized(size4k, 3840, 2160), QStringLiteral("4K output is true 2160p (%1×%2 — export preset + writer follow renderScale)")
                                              .arg(qint64(size4k.width()))
                                              .arg(qint64(size4k.height()))))
        return 1;

    RenderJob::Photo studio = sampleShot(loopJob.photos.value(0).path, MediaKind::still);
    print(QStringLiteral("Baking Studio proxy (1080p + 4K re-execution)…"));
    const auto proxy = awaitValue(
        [&] { return StillClips::previewStillClip(studio, RenderFormat::horizontal16x9, MotionEnergy::calm, 2, 0, 1); });
    if (!proxy)
        return fail(proxy.error().description());
    const double proxySeconds = videoSeconds(*proxy);
    const bool proxyOK = sized(trackSize(*proxy), 1920, 1080) && std::abs(proxySeconds - 2) < 0.3;
    // Same still, motion and length as the proxy; only the last argument, the scale, goes from 1
    // to 2.
    const auto native = awaitValue(
        [&] { return StillClips::previewStillClip(studio, RenderFormat::horizontal16x9, MotionEnergy::calm, 2, 0, 2); });
    // Dereferences proxy without a test, which holds because a failed proxy has already returned.
    // Every exit below has to call it, or the clips stay on disk.
    const auto removeBoth = [&] {
        QFile::remove(*proxy);
        if (native)
            QFile::remove(*native);
    };
    if (!check(proxyOK, QStringLiteral("studio bake: 1080p proxy at the requested length (%1s)").arg(proxySeconds, 0, 'f', 2))) {
        removeBoth();
        return 1;
    }
    if (!native) {
        removeBoth();
        return fail(native.error().description());
    }
    // Measured before the files are removed, as both probes read them from disk.
    const bool nativeOK = sized(trackSize(*native), 3840, 2160) && std::abs(videoSeconds(*native) - proxySeconds) < 0.1;
    removeBoth();
    if (!check(nativeOK, QStringLiteral("recipe re-execution: same timeline at native 3840×2160 (trims transfer 1:1)")))
        return 1;
    return 0;
}

}  // namespace SelfTest::Pulse
