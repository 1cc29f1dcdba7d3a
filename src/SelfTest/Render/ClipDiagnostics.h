#pragma once

#include <QString>

// Two developer diagnostics on a file the user names: how the media layer reads a video clip
// and whether the compositor turns it into a film, bare and with the AI caption and a lower
// third ("diag-clip.mp4", "diag-clip-full.mp4"); and a cover rendered from a frame of a video
// ("thumb-from-video.png"). The files go into the private temporary base and are replaced on
// every run. Both print their findings and answer 0 whatever they find. Calling thread; the
// media work runs on the worker pool while it waits.
namespace SelfTest {

int diagClip(const QString& path);
int diagThumbVideo(const QString& path);

// The four-character code a container names a codec by ("avc1" for H.264); "?" when the
// codec has none known here.
QString codecFourCC(const QString& ffmpegName);

// A transform entry as the inspection prints it: the shortest decimal that reads back, whole
// numbers with ".0".
QString transformNumber(double value);

}  // namespace SelfTest
