#pragma once

#include "Platform/Defaults.h"
#include "Services/Composition/Job/DisclosureProminence.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

// The disclaimer caption that a film drawn frame by frame carries in a corner for its whole
// length, and the user's two disclosure settings: their own default wording and the seal's
// prominence. The settings are read at every call, so a change in the settings window reaches
// the next render without anything cached.
namespace DisclaimerRenderer {

inline const QString builtInDefaultText =
    QStringLiteral("Created with AI — may not accurately represent the physical property.");

// The user has typed a wording of their own: "disclaimerDefaultText" is present and not empty
// (untrimmed, so a single space counts).
bool isDefaultCustomized(const Defaults& defaults = Defaults::standard());

// The user's wording exactly as stored when customised, else the built-in wording.
QString configuredDefaultText(const Defaults& defaults = Defaults::standard());

// Prominent only when "disclosureProminence" holds exactly "prominent"; anything else, or
// nothing, is standard.
DisclosureProminence configuredProminence(const Defaults& defaults = Defaults::standard());

// One line of the text (trimmed; it never wraps, however long) in a dark rounded pill, sized
// from the render size's shorter side; null for a blank text. For a portrait frame it comes
// turned a quarter turn counter-clockwise, to run up the frame's left edge.
QImage caption(const QString& text, QSize renderSize);

// The image turned a quarter turn counter-clockwise: its bottom edge becomes its right edge, so
// a line of text reads from bottom to top. The image itself when the turn cannot be made.
QImage rotated90CCW(const QImage& image);

// Where a caption of `captionSize` sits in a frame of `renderSize`, in the frame's coordinates
// (origin bottom left, y upwards): top left in a portrait frame, bottom right otherwise.
QRectF captionFrame(QSizeF captionSize, QSizeF renderSize);

}  // namespace DisclaimerRenderer
