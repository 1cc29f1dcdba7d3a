#pragma once

#include "Models/Branding/BrandingTheme.h"
#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Presets/FormatStyle.h"
#include "Services/Composition/Cards/CardAnimation.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// The intro card of the lane being edited as the inspector previews it: the card itself, or its
// text floating over the shot after the intro's place in the lane.
namespace IntroCard {

// 480×270 for 16:9, 270×480 for every other format.
QSize canvas(RenderFormat format);

// A card length that is not positive plays as 1.5 s.
double loopLength(double cardDuration);
// Seconds into the loop at a clock reading: the clock modulo the period.
double loopTime(double clockSeconds, double period);

BrandedCards::Spec spec(const Project& project, const BrandingTheme& theme, const FormatStyle& style);

// The lane's shot at the intro's place, clamped into the lane; none for an empty lane.
std::optional<ProjectPhoto> boundaryMedia(const Project& project, RenderFormat format, const FormatStyle& style);
// What the boundary picture depends on: the shot's id (or "none") and whether the intro floats.
QString boundaryKey(const Project& project, RenderFormat format, const FormatStyle& style);
// What the floating layout depends on besides the picture; "off" for the card presentation.
QString floatingToken(const Project& project, const BrandingTheme& theme, const FormatStyle& style);

// Where in a clip its picture is taken: just after its trimmed start.
double sampleSeconds(const ProjectPhoto& item);
// The boundary shot's picture; null when it cannot be read. Blocking: call it on a worker.
QImage loadBoundary(const ProjectPhoto& item);

// The floating text laid out on the canvas over that picture (null: grey ground).
BrandedCards::FloatingIntro floatingLayout(const BrandedCards::Spec& spec, const QImage& boundary,
                                           IntroBackdrop backdrop, QSize canvas);
// One frame of the floating intro `local` seconds into its loop; null when no image can be made.
QImage floatingFrame(const BrandedCards::FloatingIntro& layout, const QImage& boundary, double local, QSize canvas);

}  // namespace IntroCard
