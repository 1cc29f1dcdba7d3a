#pragma once

// Qt Multimedia picks its backend once, when the first player, sink or device list is made.
// The GStreamer backend of Qt 6.4 crashes when the GStreamer base plugins are missing, and the
// application decodes everything else with FFmpeg already, so FFmpeg is chosen unless the user
// set QT_MEDIA_BACKEND. Call before any Qt Multimedia object exists; later calls do nothing.
class QMediaPlayer;
class QUrl;

namespace MediaBackend {

void choose();

// Loads (or, with an empty address, unloads) the player's source. The FFmpeg backend of Qt 6.4
// never frees the options of a file it opens; in a build with the leak checker that one
// allocation is not counted, so a run that played previews is not failed for Qt's loss.
// That backend also looks for a hardware device each time it sets up a video decoder, and says
// so in the log: before the first load the process learns once whether one can be had, and
// where none can, those lines are kept out of the log from then on. A local file the reader
// program refuses (Media::probe) is not loaded: the player is left without a source.
void setSource(QMediaPlayer& player, const QUrl& source);

}  // namespace MediaBackend
