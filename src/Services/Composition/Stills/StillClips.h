#pragma once

#include "Models/Listing/MotionEnergy.h"
#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/Cards/BrandedCards.h"
#include "Services/Composition/Job/FilmRender.h"
#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Job/RenderPipelineError.h"
#include "Services/Composition/Job/StillPicture.h"
#include "Services/Composition/Job/StudioClip.h"

#include <QList>
#include <QSize>
#include <QString>

#include <expected>
#include <memory>
#include <stop_token>

class MediaDrawnSource;

// Single pictures made into short silent clips, so that a compositor can join them like video:
// the intro card, the outro cards, a still among clips, and the local preview of a still's move.
// Within a composed film they are drawn clips, made frame by frame in the film itself; a clip
// that is a product of its own (a preview, a studio shot) is written.
namespace StillClips {

using DrawnClip = std::shared_ptr<const MediaDrawnSource>;

// The card held for `duration`, drawn in the film. When card diagnostics are asked for, it is
// also written and kept under `name` as writeTitleCardClip keeps a card.
DrawnClip titleCardSource(const BrandedCards::Spec& spec, double duration, QSize renderSize, const QString& name);

std::expected<void, RenderPipelineError> writeTitleCardClip(const BrandedCards::Spec& spec, double duration,
                                                            QSize renderSize, const QString& path,
                                                            std::stop_token stop = {});

// The outro cards in showing order, drawn in the film. A card with agents holds at least 3.5 s;
// the last also holds `holdExtension` longer.
QList<DrawnClip> outroCardSources(const RenderJob& job, RenderFormat format, QSize renderSize, double holdExtension);

// Without motion the still stands; with it, depth parallax when the shot asks for it and depth
// can be had, else its camera move.
std::expected<void, RenderPipelineError> renderStillClip(const RenderJob::Photo& photo, int index, double duration,
                                                         MotionEnergy energy, QSize renderSize, bool applyMotion,
                                                         const QString& path, std::stop_token stop = {});
// The same clip drawn in the film; fails at once when the still's file names no picture.
std::expected<DrawnClip, RenderPipelineError> stillClipSource(const RenderJob::Photo& photo, int index, double duration,
                                                              MotionEnergy energy, QSize renderSize, bool applyMotion);
// The same of the photo's still opened already (StillSegments::openStills).
DrawnClip stillClipSource(const RenderJob::Photo& photo, const std::shared_ptr<const StillPicture>& still, int index,
                          double duration, MotionEnergy energy, QSize renderSize, bool applyMotion);

// A new "QuintaraPreview-<UUID>.mp4" in the temporary folder, owned by the caller.
std::expected<QString, RenderPipelineError> previewStillClip(const RenderJob::Photo& photo, RenderFormat format,
                                                             MotionEnergy energy, double duration, int index,
                                                             double renderScale, std::stop_token stop = {});

// A studio shot drawn again at a film's size.
std::expected<void, RenderPipelineError> writeStudioClip(const StudioClip& clip, const QString& path,
                                                         std::stop_token stop = {});

}  // namespace StillClips
