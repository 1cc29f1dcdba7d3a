/*
 * Reads a clip's stream facts, composes short test films from it, and renders a cover from one of
 * its frames, printing what happened at each stage. Probing and frame extraction go through
 * awaitValue, while composing runs directly on the calling thread. Failures become printed lines,
 * not exit codes, and in the clip check a failed stage does not stop the next. Output names are
 * fixed and resolved against the private base, where an empty path means there is no base.
 */
#include "SelfTest/Render/ClipDiagnostics.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Media/MediaProbe.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Cards/OverlayRenderer.h"
#include "Services/Composition/Compositor/ClipCompositor.h"
#include "Services/Covers/CoverDrawing.h"
#include "Services/Covers/CoverFiles.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace SelfTest {

namespace {

// Prints only what the probe found and returns early when there is no readable file or no video
// stream. The caller goes on to compose in either case, so the compositor's own answer is seen
// too.
void inspectClip(const QString& path)
{
    const auto probed = awaitValue([&] { return Media::probe(path); });
    if (!probed) {
        print(QStringLiteral("INSPECT FAILED: ") + probed.error().description());
        return;
    }
    const MediaStreamInfo* video = probed->firstVideo();
    if (!video) {
        print(QStringLiteral("NO VIDEO TRACK"));
        return;
    }
    // The casts matter: %.0f takes a double from the variable arguments, and another type there
    // would be undefined.
    print(QString::asprintf("  naturalSize=%.0fx%.0f  fps=%.2f  duration=%.1fs", double(video->naturalSize.width()),
                            double(video->naturalSize.height()), video->frameRate, probed->durationSeconds));
    const QTransform& m = video->displayMatrix;
    // QTransform's entries in the order a, b, c, d, tx, ty. A clip turned by a quarter clockwise
    // reads a=0.0 b=1.0 c=-1.0 d=0.0, followed by its shift.
    print(QStringLiteral("  preferredTransform a=%1 b=%2 c=%3 d=%4 tx=%5 ty=%6")
              .arg(transformNumber(m.m11()), transformNumber(m.m12()), transformNumber(m.m21()),
                   transformNumber(m.m22()), transformNumber(m.dx()), transformNumber(m.dy())));
    if (!video->codec.isEmpty())
        print(QStringLiteral("  codec='%1'").arg(codecFourCC(video->codec)));
}

// Both films start from this same source, capped at 3 seconds, so a difference between their
// results comes from the overlay and caption.
ClipSource diagnosedClip(const QString& path)
{
    ClipSource source;
    source.path = path;
    source.maxDuration = 3.0;
    return source;
}

// The answer is the error text, and no value means success; callers therefore treat a value as the
// failure case. One clip, a plain cut and no crossfade keep transitions out of the test.
std::optional<QString> composeDiagnosed(const ClipSource& clip, const std::optional<QString>& disclaimer,
                                        const QString& film)
{
    ClipCompositor::Request request;
    request.clips = {clip};
    request.crossfade = 0;
    request.transitionStyle = TransitionStyle::cut;
    request.renderSize = QSize(1920, 1080);
    request.overlays.disclaimerText = disclaimer;
    // On this thread: the caption's fonts then belong to the thread that outlives them.
    const auto composed = ClipCompositor::compose(request, film);
    if (!composed)
        return composed.error().description();
    return std::nullopt;
}

QString diagnosticFile(const QString& name)
{
    const QString base = privateBase();
    return base.isEmpty() ? QString() : QDir(base).filePath(name);
}

}  // namespace

// The lookup is exact and case-sensitive: "hevc" gives "hvc1", but "HEVC" gives "?". The table is
// static, so it is built once, on the first call.
QString codecFourCC(const QString& ffmpegName)
{
    static const QHash<QString, QString> codes{
        {QStringLiteral("h264"), QStringLiteral("avc1")}, {QStringLiteral("hevc"), QStringLiteral("hvc1")},
        {QStringLiteral("mpeg4"), QStringLiteral("mp4v")}, {QStringLiteral("prores"), QStringLiteral("apcn")},
        {QStringLiteral("mjpeg"), QStringLiteral("jpeg")}, {QStringLiteral("av1"), QStringLiteral("av01")},
        {QStringLiteral("vp9"), QStringLiteral("vp09")},
    };
    return codes.value(ffmpegName, QStringLiteral("?"));
}

QString transformNumber(double value)
{
    // Negative zero also compares equal to 0, so it prints as "0.0" and not with a minus sign,
    // which rotated matrices could otherwise show.
    if (value == 0)
        return QStringLiteral("0.0");
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // 1920 becomes "1920.0" and 0.5 stays. Text with an exponent is left alone, since ".0" after
    // it would not be a number, and the finite test keeps infinity from becoming "inf.0".
    if (std::isfinite(value) && std::floor(value) == value && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

int diagClip(const QString& path)
{
    print(QStringLiteral("Inspecting: ") + path);
    inspectClip(path);

    const QString bare = diagnosticFile(QStringLiteral("diag-clip.mp4"));
    const QString full = diagnosticFile(QStringLiteral("diag-clip-full.mp4"));
    // Without a base neither film can be written, so both stages are reported as failed and the
    // output still has a line for each.
    if (bare.isEmpty()) {
        print(QStringLiteral("COMPOSE (bare) FAILED: no private temporary folder"));
        print(QStringLiteral("COMPOSE (full) FAILED: no private temporary folder"));
        return 0;
    }
    if (const auto failed = composeDiagnosed(diagnosedClip(path), std::nullopt, bare))
        print(QStringLiteral("COMPOSE (bare) FAILED: ") + *failed);
    else
        print(QStringLiteral("COMPOSE (bare) OK \u2192 %1 (%2 KB)").arg(bare).arg(kilobytes(bare)));

    const BrandingTheme theme{QStringLiteral("#101114"), QStringLiteral("#C9A227"), std::nullopt,
                              CardBackground::gradientDrift, CardBackgroundMode::brand, QString()};
    ClipSource overlaid = diagnosedClip(path);
    // Laid out for 1920 by 1080, the render size composeDiagnosed asks for; change the two
    // together.
    overlaid.overlay = OverlayRenderer::lowerThird(QStringLiteral("Primary Suite"), QStringLiteral("Spa-like ensuite"),
                                                   theme, QSizeF(1920, 1080));
    if (const auto failed = composeDiagnosed(overlaid, QStringLiteral("Created with AI \u2014 test caption"), full))
        print(QStringLiteral("COMPOSE (full) FAILED: ") + *failed);
    else
        print(QStringLiteral("COMPOSE (full: disclaimer+overlay) OK \u2192 %1 (%2 KB)").arg(full).arg(kilobytes(full)));
    return 0;
}

// Goes in three stages, extracting a frame, drawing the cover and writing it, and stops at the
// first that fails with a line that names it.
int diagThumbVideo(const QString& path)
{
    const QImage frame = awaitValue([&] { return CoverFiles::videoFrame(path, 1.0, 2000); });
    if (frame.isNull()) {
        print(QStringLiteral("FAILED: could not extract frame"));
        return 0;
    }
    CoverDrawing::Inputs inputs;
    // The extracted frame is the cover's single hero; the remaining inputs are fixed sample text
    // and colours, so the frame is what changes between runs.
    inputs.heroes = {CoverDrawing::Hero{frame, std::nullopt}};
    inputs.format = RenderFormat::vertical9x16;
    inputs.theme = BrandingTheme{QStringLiteral("#14253D"), QStringLiteral("#E8BA45"), std::nullopt,
                                 CardBackground::gradientDrift, CardBackgroundMode::brand, QString()};
    inputs.eyebrow = QStringLiteral("Just Listed");
    inputs.headline = QStringLiteral("From a Video Clip");
    inputs.stats = QStringLiteral("4 BD  \u00b7  3 BA");
    inputs.price = QStringLiteral("$1,250,000");
    const std::optional<QByteArray> png = CoverDrawing::render(inputs);
    if (!png) {
        print(QStringLiteral("FAILED: render"));
        return 0;
    }
    const QString file = diagnosticFile(QStringLiteral("thumb-from-video.png"));
    // The empty test comes first, so AtomicFile is never called without a path.
    if (file.isEmpty() || !AtomicFile::write(file, *png)) {
        print(QStringLiteral("FAILED: write"));
        return 0;
    }
    print(QStringLiteral("OK: ") + file);
    return 0;
}

}  // namespace SelfTest
