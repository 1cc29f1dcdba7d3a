#pragma once

#include "Platform/Media/MediaProbe.h"

#include <QString>

#include <expected>
#include <functional>

// Qt Multimedia picks its backend once, when the first player, sink or device list is made.
// The GStreamer backend of Qt 6.4 crashes when the GStreamer base plugins are missing, and the
// application decodes everything else with FFmpeg already, so FFmpeg is chosen unless the user
// set QT_MEDIA_BACKEND. Call before any Qt Multimedia object exists; later calls do nothing.
class QMediaPlayer;
class QUrl;

namespace MediaBackend {

void choose();

// How a load ended: what the file holds, or why it is not loaded, as plain text.
using Answer = std::expected<MediaInfo, QString>;
using Loaded = std::function<void(const Answer& answer)>;

// Loads (or, with an empty address, unloads) the player's source. Qt's player reads the file
// with FFmpeg in this process, past any limit, so it is handed only a local file the reader
// program has admitted, and only as the descriptor that was opened and admitted, never by its
// name. Opening and admitting run on a worker: meanwhile the player has no source, and what
// play, pause and setPosition below ask waits for the load. `loaded` hears on the main thread
// how the load ended, unless a later call replaced it or the player went first. A file that is
// refused leaves the player without a source.
// The FFmpeg backend of Qt 6.4 never frees the options of a file it opens; in a build with the
// leak checker that one allocation is not counted, so a run that played previews is not failed
// for Qt's loss. That backend also looks for a hardware device each time it sets up a video
// decoder, and says so in the log: before the first load the process learns once whether one
// can be had, and where none can, those lines are kept out of the log from then on.
void setSource(QMediaPlayer& player, const QUrl& source, Loaded loaded = {});

// The player's own calls, held until a load under way has ended (and dropped if it failed).
void play(QMediaPlayer& player);
void pause(QMediaPlayer& player);
void stop(QMediaPlayer& player);
void setPosition(QMediaPlayer& player, qint64 milliseconds);
// Whether the player waits on a load.
bool isLoading(const QMediaPlayer& player);

}  // namespace MediaBackend
