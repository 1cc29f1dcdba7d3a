#pragma once

#include <QString>

// Where the local motion previews are kept: "<caches>/Quintara/QuintaraPreview", a folder of
// this user's closed to everyone else, whose earlier previews are removed the first time a
// preview is made in a run. Main thread or worker; the first clearing is done once.
namespace ClipPreviewFolder {

// The folder, made private; empty when it cannot be had as a folder of this user's.
QString prepared();
// Moves a finished preview film into the folder; answers its new path, or the old one when it
// could not move (it then stays in the private temporary folder).
QString adopt(const QString& film);

}  // namespace ClipPreviewFolder
