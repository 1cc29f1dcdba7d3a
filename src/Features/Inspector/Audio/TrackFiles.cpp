/*
 * Names, copies and deletes the file behind a music track, and clears its path from a listing.
 * Deletion passes through the library check first, while clearing the listing is a separate step,
 * so a caller that wants both has to make both calls.
 */
#include "Features/Inspector/Audio/TrackFiles.h"

#include "Platform/Files/AtomicFile.h"
#include "Services/MusicLibrary/MusicLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TrackFiles {

QString exportName(const QString& track)
{
    return MusicLibrary::displayName(track) + QStringLiteral(".") + QFileInfo(track).suffix();
}

std::expected<void, FileError> exportCopy(const QString& track, const QString& destination)
{
    return AtomicFile::copy(track, destination);
}

bool isLibraryTrack(const QString& track, const QString& musicFolder)
{
    const QFileInfo file(track);
    const QString parent = QFileInfo(file.absolutePath()).canonicalFilePath();
    const QString folder = QFileInfo(musicFolder).canonicalFilePath();
    if (parent.isEmpty() || folder.isEmpty())
        return false;
    // The file itself may be a link out of the library: its own canonical place must be inside too.
    const QString canonical = file.canonicalFilePath();
    // A file that is gone has no canonical path, so the folder alone then decides. A link in the
    // library that leads to /other/a.mp3 gives the place /other and is refused, although its
    // parent folder matches.
    const QString place = canonical.isEmpty() ? parent : QFileInfo(canonical).absolutePath();
    const QString generated = QDir(folder).filePath(QStringLiteral("Generated"));
    return (parent == folder || parent == generated) && (place == folder || place == generated);
}

void clearTrack(Project& project, const QString& track)
{
    for (std::optional<QString>* field : {&project.horizontalMusicTrackPath, &project.verticalMusicTrackPath,
                                          &project.ririvMusicTrackPath, &project.pingMusicTrackPath})
        if (*field == track)
            field->reset();
}

bool removeLibraryTrack(const QString& track, const QString& musicFolder)
{
    return isLibraryTrack(track, musicFolder) && QFile::remove(track);
}

}  // namespace TrackFiles
