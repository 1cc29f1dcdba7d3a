#pragma once

#include "Models/Listing/MediaKind.h"

#include <QString>

// How a media item is named to a screen reader wherever it shows, the library's tile and the
// film's strip alike: "Video IMG_021.MOV", "Photo IMG_0002.jpg", and ", file missing" after it
// when the item's file is no longer where the listing says. The file's name is plain text.
namespace MediaItemName {

QString of(MediaKind kind, const QString& path, bool fileMissing = false);
// The same after another phrase, its first word in lower case: "Shot 2, video IMG_021.MOV".
QString following(MediaKind kind, const QString& path, bool fileMissing = false);
// The mark a missing file's tile shows, in words.
QString missingMark();

}  // namespace MediaItemName
