#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The tracks a listing's films can use: audio files the user dropped into the music folder and
// the tracks the music back end keeps in its "Generated" subfolder. Nothing is cached: every
// call looks at the folders again.
namespace MusicLibrary {

// Lower case: "mp3", "m4a", "wav", "aiff", "aif".
const QSet<QString>& supportedExtensions();

// The music folder's and its "Generated" subfolder's tracks, one level deep, hidden files
// skipped, together in the file browser's order of their file names. A folder that cannot be
// listed adds nothing. Makes the standard folders first.
QStringList tracks();

// The file name without its extension, spaces collapsed; a last word that is a 20-digit
// hexadecimal cache key is left out when other words remain.
QString displayName(const QString& track);

// Minutes and two-digit seconds, rounded to the nearest second: "1:05". Negative and
// non-finite values read as 0:00.
QString mmss(double seconds);

}  // namespace MusicLibrary
