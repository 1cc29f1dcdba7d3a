#pragma once

#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Job/RenderTimeline.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// The closing card of the Ririv and Rush films as a piece of picture: the agent's name (else the
// address) over the call to action, under the first agent's logo, easing out of a slight zoom.
namespace RirivStingCard {

// The title the card shows: the first agent's name trimmed, else the address.
QString title(const RenderJob& job);

// The first of the first agent's logos that loads, at most 1000 pixels long; null: none.
QImage logo(const RenderJob& job);

// The card held for `seconds`, or none for an unbranded job or when it cannot be drawn (a blank
// title among others).
std::optional<RenderSegment> segment(const RenderJob& job, const std::optional<QString>& callToAction,
                                     RirivHitTreatment treatment, QSize renderSize, double seconds);

}  // namespace RirivStingCard
