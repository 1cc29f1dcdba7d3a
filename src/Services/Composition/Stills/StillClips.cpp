/*
 * Turns one photo or one branded card into a clip, either drawn within a film or written to a
 * file. Both ways start from a RenderSegment: cards get theirs from StillSegments::cardSegment,
 * photos from StillSegments::shot or, without motion, as a bare segment. The segment then goes to
 * SegmentClipSource::make for a film or to StillSegments::writeClip for a file. Errors from
 * opening a still or writing a clip go back to the caller, except for the diagnostic copy of a
 * card, whose failure leaves the drawn card unaffected.
 */
#include "Services/Composition/Stills/StillClips.h"

#include "Services/Composition/Cards/CardAnimation.h"
#include "Services/Composition/Cards/CardSpecs.h"
#include "Services/Composition/KenBurns/SegmentClipSource.h"
#include "Services/Composition/Stills/StillSegments.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace StillClips {

namespace {

// A copy of every card clip kept where a developer can look at it, when asked for.
void keepForDiagnosis(const BrandedCards::Spec& spec, QSize renderSize, const QString& path)
{
    if (!BrandedCards::diagnosticsRequested())
        return;
    const QString name = QFileInfo(path).fileName();
    BrandedCards::diagProbe(spec, QSizeF(renderSize), name);
    const QString keep = QDir(AppPaths::temporaryFolder()).filePath(QStringLiteral("diag-keep-") + name);
    // QFile::copy does not overwrite, so a copy kept earlier under the same name has to go first.
    QFile::remove(keep);
    QFile::copy(path, keep);
    std::printf("diag-card kept: %s\n", qPrintable(keep));
    // Output to a pipe or file is buffered; without the flush the path could show up late.
    std::fflush(stdout);
}

// The still's segment as its clip shows it: moving, or standing as it is.
RenderSegment stillClipSegment(const RenderJob::Photo& photo, const std::shared_ptr<const StillPicture>& still,
                               int index, double duration, MotionEnergy energy, QSize renderSize, bool applyMotion)
{
    if (applyMotion)
        return StillSegments::shot(photo, still, index, energy, renderSize, duration);
    // A bare segment carries no camera move, so a standing still ignores the photo's own move and
    // its parallax alike.
    RenderSegment segment;
    segment.still = still;
    segment.duration = duration;
    return segment;
}

std::expected<RenderSegment, RenderPipelineError> stillClipSegment(const RenderJob::Photo& photo, int index,
                                                                   double duration, MotionEnergy energy,
                                                                   QSize renderSize, bool applyMotion)
{
    // Only this step can fail; the overload that is given an opened still returns its segment
    // without an error.
    auto still = StillSegments::openStill(photo.path);
    if (!still)
        return std::unexpected(still.error());
    return stillClipSegment(photo, *still, index, duration, energy, renderSize, applyMotion);
}

}  // namespace

DrawnClip titleCardSource(const BrandedCards::Spec& spec, double duration, QSize renderSize, const QString& name)
{
    // The film draws its cards itself; a developer who asks to look at them gets each as a clip.
    if (BrandedCards::diagnosticsRequested()) {
        const QString path = QDir(AppPaths::temporaryFolder()).filePath(name);
        // Writing the clip keeps the diagnostic copy as a side effect, so the file itself can be
        // removed straight after. A failed write is passed over: the card returned below is built
        // separately from the same spec.
        if (writeTitleCardClip(spec, duration, renderSize, path))
            QFile::remove(path);
    }
    return SegmentClipSource::make(StillSegments::cardSegment(spec, QSizeF(renderSize), duration), renderSize);
}

std::expected<void, RenderPipelineError> writeTitleCardClip(const BrandedCards::Spec& spec, double duration,
                                                            QSize renderSize, const QString& path, std::stop_token stop)
{
    RenderSegment segment = StillSegments::cardSegment(spec, QSizeF(renderSize), duration);
    if (auto written = StillSegments::writeClip(std::move(segment), renderSize, path, stop); !written)
        return written;
    // The copy is taken from the finished file, hence only after a write that succeeded.
    keepForDiagnosis(spec, renderSize, path);
    return {};
}

QList<DrawnClip> outroCardSources(const RenderJob& job, RenderFormat format, QSize renderSize, double holdExtension)
{
    QList<BrandedCards::Spec> specs = CardSpecs::outroSpecs(job, format != RenderFormat::horizontal16x9);
    QList<DrawnClip> cards;
    for (qsizetype i = 0; i < specs.size(); ++i) {
        BrandedCards::Spec& spec = specs[i];
        // With a cardDuration of 2.5 and a holdExtension of 1.2, a card with agents holds 3.5 s,
        // or 4.7 s when it is the last; a last card without agents holds 3.7 s. A single card
        // counts as the last.
        double hold = StillSegments::outroHold(spec, job.cardDuration);
        if (i == specs.size() - 1)
            hold += holdExtension;
        // Set before the source is made, because cardSegment copies the spec into its frame maker
        // and a later change would not reach the card. The same number is passed as the duration,
        // so the card's own timing and its clip agree.
        spec.hold = hold;
        cards.append(titleCardSource(spec, hold, renderSize, QStringLiteral("outro-%1.mp4").arg(i)));
    }
    return cards;
}

std::expected<void, RenderPipelineError> renderStillClip(const RenderJob::Photo& photo, int index, double duration,
                                                         MotionEnergy energy, QSize renderSize, bool applyMotion,
                                                         const QString& path, std::stop_token stop)
{
    auto segment = stillClipSegment(photo, index, duration, energy, renderSize, applyMotion);
    if (!segment)
        return std::unexpected(segment.error());
    return StillSegments::writeClip(std::move(*segment), renderSize, path, stop);
}

std::expected<DrawnClip, RenderPipelineError> stillClipSource(const RenderJob::Photo& photo, int index, double duration,
                                                              MotionEnergy energy, QSize renderSize, bool applyMotion)
{
    auto segment = stillClipSegment(photo, index, duration, energy, renderSize, applyMotion);
    if (!segment)
        return std::unexpected(segment.error());
    // The last argument is true exactly when the segment was built without a move, in step with
    // the choice in stillClipSegment.
    return SegmentClipSource::make(std::move(*segment), renderSize, !applyMotion);
}

DrawnClip stillClipSource(const RenderJob::Photo& photo, const std::shared_ptr<const StillPicture>& still, int index,
                          double duration, MotionEnergy energy, QSize renderSize, bool applyMotion)
{
    return SegmentClipSource::make(stillClipSegment(photo, still, index, duration, energy, renderSize, applyMotion),
                                   renderSize, !applyMotion);
}

std::expected<QString, RenderPipelineError> previewStillClip(const RenderJob::Photo& photo, RenderFormat format,
                                                             MotionEnergy energy, double duration, int index,
                                                             double renderScale, std::stop_token stop)
{
    // Opened before a temporary path is asked for, so an unreadable photo fails without one.
    auto still = StillSegments::openStill(photo.path);
    if (!still)
        return std::unexpected(still.error());
    const QSize size = RenderJob::scaledSize(RenderJob::baseSize(format), renderScale);
    const QString path = AppPaths::temporaryFile(QStringLiteral("QuintaraPreview"), QStringLiteral("mp4"));
    if (path.isEmpty())
        return std::unexpected(RenderPipelineError::failed(QStringLiteral("The temporary folder cannot be written.")));
    RenderSegment segment = StillSegments::shot(photo, *still, index, energy, size, duration);
    if (auto written = StillSegments::writeClip(std::move(segment), size, path, stop); !written)
        return std::unexpected(written.error());
    return path;
}

std::expected<void, RenderPipelineError> writeStudioClip(const StudioClip& clip, const QString& path,
                                                         std::stop_token stop)
{
    RenderJob::Photo photo;
    photo.path = clip.stillPath;
    // StillSegments::shot tries depth parallax only for a photo of this kind; with another,
    // clip.parallax would have no effect.
    photo.kind = MediaKind::still;
    photo.parallax = clip.parallax;
    photo.cameraMove = clip.cameraMove;
    photo.clip.verticalCropCenterX = clip.subjectX;
    // Index 0 and the calm energy matter only when photo.cameraMove is empty, since
    // StillSegments::cameraMove returns a set move before it looks at either. The automatic move
    // is then the first of the rotation, with subjectX as its crop centre, or 0.5 when that is
    // empty too.
    return renderStillClip(photo, 0, clip.duration, MotionEnergy::calm, clip.frameSize, true, path, stop);
}

}  // namespace StillClips
