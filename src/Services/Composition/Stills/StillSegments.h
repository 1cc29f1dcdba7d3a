#pragma once

#include "Models/Listing/CameraMove.h"
#include "Models/Listing/MotionEnergy.h"
#include "Services/Composition/Cards/BrandedCards.h"
#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Job/RenderPipelineError.h"
#include "Services/Composition/Job/RenderTimeline.h"
#include "Services/Composition/Job/StillPicture.h"
#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <expected>
#include <memory>
#include <stop_token>
#include <vector>

// What every film and clip made from stills shares: the still decoded at the size films use,
// the move a shot takes when it has none of its own, a shot that tries depth parallax
// before its camera move, card frames, and writing one segment as a clip.
namespace StillSegments {

// A still decoded at most 2400 pixels on its longer side, orientation applied, only once a
// frame needs it. Fails at once when the file is missing or its header names no picture; a
// picture that then cannot be decoded fails the film that draws it.
std::expected<std::shared_ptr<const StillPicture>, RenderPipelineError> openStill(const QString& path);
using OpenedStill = std::expected<std::shared_ptr<const StillPicture>, RenderPipelineError>;
// openStill of each path, each in its place, a few side by side: each still's header is read by
// a reader of its own, some 30 ms, and a film may have dozens of photos before its first frame.
// Any not opened when `stop` is asked for is cancelled.
std::vector<OpenedStill> openStills(const QStringList& paths, std::stop_token stop = {});

// The shot's own move, else the automatic move for its place in the film.
CameraMove cameraMove(const RenderJob::Photo& photo, int index, MotionEnergy energy);

// The shot animated from its depth when it asks for that and depth can be had, else the still
// with its camera move. No caption.
RenderSegment shot(const RenderJob::Photo& photo, const std::shared_ptr<const StillPicture>& still, int index,
                   MotionEnergy energy, QSize renderSize, double duration);

// An animated card shown for `duration`, its frames safe to draw on several threads at once.
RenderSegment cardSegment(const BrandedCards::Spec& spec, QSizeF size, double duration);

// How long an outro card holds: a card with agents at least 3.5 s, so they can be read.
double outroHold(const BrandedCards::Spec& spec, double cardDuration);

// A writer with nothing over the picture: no captions, intro, grain or bars.
KenBurnsVideoWriter plainWriter(QSize renderSize);

// The writer's failure as a render's: cancellation stays cancellation.
RenderPipelineError renderError(const KenBurnsVideoWriter::WriterError& error);

// One segment as a silent clip, through the plain writer.
std::expected<void, RenderPipelineError> writeClip(RenderSegment segment, QSize renderSize, const QString& path,
                                                   std::stop_token stop);

}  // namespace StillSegments
