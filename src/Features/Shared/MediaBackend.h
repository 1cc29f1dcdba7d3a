#pragma once

// Qt Multimedia picks its backend once, when the first player, sink or device list is made.
// The GStreamer backend of Qt 6.4 crashes when the GStreamer base plugins are missing, and the
// application decodes everything else with FFmpeg already, so FFmpeg is chosen unless the user
// set QT_MEDIA_BACKEND. Call before any Qt Multimedia object exists; later calls do nothing.
namespace MediaBackend {

void choose();

}  // namespace MediaBackend
