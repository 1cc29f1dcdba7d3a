#pragma once

#include "Services/Composition/Cards/BrandedCards.h"
#include "Services/Composition/Cards/CardAnimation.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// What a film's intro and outro cards say, taken from its render job; the cards' drawing is the
// Cards namespace's. Images are read from disk at every call, downsampled while decoding, and
// one that cannot be read leaves the card without it.
namespace CardSpecs {

BrandedCards::Spec introSpec(const RenderJob& job);
// The words of the intro card, line by line, as introSpec lays them: what a film's card reads.
QStringList introTexts(const RenderJob& job);

// In showing order, never empty. `portrait`: one agent is shown over two cards, the agent and
// then a call to action with the contacts.
QList<BrandedCards::Spec> outroSpecs(const RenderJob& job, bool portrait);

// The picture behind an intro laid over the first shot: the clip's frame at `at` seconds (0 for
// earlier), or the still at most 800 pixels long; null when it cannot be read.
QImage introSampleFrame(const QString& path, bool isVideo, double at);

// The intro laid over the shot at `clipIndex` of a film at `renderSize`, drawn in white over a
// scrim fitted to `sample` (that shot's intro sample frame; null: the scrim of no picture). It
// holds for the job's own card length, not one fitted to the music's beat.
BrandedCards::FloatingIntro floatingIntro(const RenderJob& job, QSize renderSize, const QImage& sample, int clipIndex);

// The square a headshot of that size is cropped to, with the point of interest (unit
// coordinates, y up; none: the centre) 38 % of the side below the square's top edge, kept inside
// the image. Pixel coordinates, y down.
QRect headshotCrop(QSize size, std::optional<QPointF> interest);

}  // namespace CardSpecs
