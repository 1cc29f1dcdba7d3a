/*
 * Produces pictures of the disclosure badge in two independent ways. First the open badge is
 * painted straight onto a grey image at two sizes. Then a sample photo becomes a short clip, the
 * clip is composed three times with different badge settings, and one frame is taken from each
 * film. A missing private base goes through fail; later trouble is printed or passed over and the
 * answer is 0.
 */
#include "SelfTest/Render/BadgeProofs.h"

#include "Platform/Files/AtomicFile.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SampleMedia.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Cards/DisclosureBadge.h"
#include "Services/Composition/Compositor/ClipCompositor.h"
#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Support/ImageLoader.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>

namespace SelfTest {

namespace {

const QString kBadgeText = QStringLiteral("Created with AI \u2014 may not accurately represent the physical property.");

// Encodes into memory first, so if the encoding fails the target path is not touched. The byte
// array is declared before the buffer because the buffer writes into it.
bool writePng(const QImage& image, const QString& path)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") && AtomicFile::write(path, png).has_value();
}

// One row of the table below. The name goes into the names of both the film and the picture, so it
// must be unique; the time is in seconds and has to fall inside the clip.
struct BadgeVariant {
    QString name;
    DisclosureProminence prominence;
    bool isStatic;
    double at;
};

}  // namespace

int runBadge()
{
    const QString base = privateBase();
    if (base.isEmpty())
        return fail(QStringLiteral("no private temporary folder"));

    for (const auto& [name, size] : {std::pair{QStringLiteral("16x9"), QSize(1920, 1080)},
                                     std::pair{QStringLiteral("9x16"), QSize(1080, 1920)}}) {
        QImage proof(size, QImage::Format_ARGB32_Premultiplied);
        proof.fill(QColor::fromRgbF(0.45f, 0.45f, 0.45f));
        const QImage badge = DisclosureBadge::expandedComposite(kBadgeText, size);
        // Without a badge the plain grey image is still written.
        if (!badge.isNull()) {
            // The painter lives in this block so that it has finished with the image before the
            // image is saved.
            QPainter painter(&proof);
            // The target is the whole image, so a composite of another pixel size would be
            // stretched to fit.
            painter.drawImage(QRect(QPoint(0, 0), size), badge);
        }
        const QString path = QDir(base).filePath(QStringLiteral("quintara-badge-%1.png").arg(name));
        if (writePng(proof, path))
            print(QStringLiteral("Badge %1 \u2192 %2").arg(name, path));
    }

    // Each step from here on needs the result of the one before, so a failure ends the run instead
    // of moving on to the next picture.
    const QString folder = privateFolder(QStringLiteral("badgeAnim"));
    if (folder.isEmpty()) {
        print(QStringLiteral("badge anim render failed: the folder badgeAnim could not be made"));
        return 0;
    }
    const QDir in(folder);
    const QString still = in.filePath(QStringLiteral("bg.jpg"));
    if (auto written = SampleMedia::writePhoto(QStringLiteral("Living Room"), 0, still); !written) {
        print(QStringLiteral("badge anim render failed: ") + written.error().description());
        return 0;
    }
    const std::optional<QImage> picture = ImageLoader::loadImage(still, 2400);
    if (!picture) {
        print(QStringLiteral("badge anim: no image"));
        return 0;
    }
    KenBurnsVideoWriter writer;
    writer.renderSize = QSize(1920, 1080);
    writer.fps = 30;
    RenderSegment segment;
    segment.image = *picture;
    // Longer than the latest sample time in the table, 5.6 s, so each variant has a frame to take.
    segment.duration = 6.5;
    const QString clip = in.filePath(QStringLiteral("clip.mp4"));
    // Drawn on this thread, as the compositions below are: their fonts stay with it.
    if (auto written = writer.write(RenderTimeline({segment}, 0, TransitionStyle::crossfade), clip); !written) {
        print(QStringLiteral("badge anim render failed: ") + written.error().description());
        return 0;
    }

    // The two animated rows are sampled late, at 5.6 s, and the static one near the start, at 0.35
    // s.
    const BadgeVariant variants[] = {
        {QStringLiteral("standard"), DisclosureProminence::standard, false, 5.6},
        {QStringLiteral("prominent"), DisclosureProminence::prominent, false, 5.6},
        {QStringLiteral("static"), DisclosureProminence::standard, true, 0.35},
    };
    for (const BadgeVariant& variant : variants) {
        ClipSource source;
        source.path = clip;
        source.maxDuration = 6.5;
        ClipCompositor::Request request;
        request.clips = {source};
        request.transitionStyle = TransitionStyle::cut;
        request.renderSize = QSize(1920, 1080);
        // Text, clip and size are the same for each variant. Differences between the films
        // therefore come from the two settings that follow.
        request.overlays.disclaimerText = kBadgeText;
        request.overlays.disclosureProminence = variant.prominence;
        request.overlays.disclosureStatic = variant.isStatic;
        const QString film = in.filePath(variant.name + QStringLiteral(".mp4"));
        // A film that cannot be composed ends the loop and the remaining variants are not made,
        // whereas an unreadable frame skips just its own picture.
        if (auto composed = ClipCompositor::compose(request, film); !composed) {
            print(QStringLiteral("badge anim render failed: ") + composed.error().description());
            return 0;
        }
        const std::optional<QImage> frame = ClipAnalyzer::frame(film, variant.at, 1920);
        if (!frame)
            continue;
        // The shortest form that reads back as the same number keeps file names short: 5.6 gives
        // "badge-standard-t5.6.png" and 0.35 gives "badge-static-t0.35.png".
        const QString at = QString::number(variant.at, 'g', QLocale::FloatingPointShortest);
        const QString path = in.filePath(QStringLiteral("badge-%1-t%2.png").arg(variant.name, at));
        // The path is printed after a successful write, so no line names a picture that was not
        // saved.
        if (writePng(*frame, path))
            print(QStringLiteral("Badge %1 t=%2s \u2192 %3").arg(variant.name, at, path));
    }
    return 0;
}

}  // namespace SelfTest
