#pragma once

#include "Models/Listing/MediaTag.h"

#include <QString>
#include <QStringList>

#include <optional>

// Writes a shot tag into delivered files: into their XMP, into a sidecar beside them, and into
// their names. Stateless; safe on any thread. Suggestions of the on-device classifier are not
// meant to leave the application: callers skip tags whose source is vision.
namespace ListingTagWriter {

// "zone:<zone>", "code:<code>", and "room:<room>" when there is a room.
QStringList subjectTokens(const MediaTag& tag);

// Writes a copy of the image at imagePath to destinationPath with the tag merged into its XMP.
// The encoded image data and the metadata already there are kept; PNG copies carry no subject
// keywords. The source is not changed. False when any step fails, with the reason logged once;
// the destination is then left as it was.
bool embed(const MediaTag& tag, const QString& imagePath, const QString& destinationPath);

// The seven lines of the sidecar, joined by line feeds, without a final one.
QString sidecarXML(const MediaTag& tag);

// Writes the sidecar beside the delivered file, replacing one of the same name atomically. A
// failure is logged once.
bool writeSidecar(const MediaTag& tag, const QString& deliveredFilePath);

// "<sequence, at least three digits>[_<code>]_<baseName>.<ext>". The code goes through the
// same cleaning as every other file-name component, so it can never name another folder; the
// base name gives way so that the whole fits 255 bytes.
QString deliveryName(int sequence, const std::optional<MediaTag>& tag, const QString& baseName, const QString& ext);

}  // namespace ListingTagWriter
