#pragma once

#include <QtGlobal>

// The memory a film may spend on what would otherwise grow with the machine: the H.264
// encoder's frame threads, each holding frames of its own, and the frames made ahead of the
// encoder on the workers. Everything else a film holds (its stills, cards, decoders and the
// encoder's first thread) is what that film needs and the same on two cores as on sixty-four, so
// with these two shares a 1080p film stays under 768 MB on any machine.
namespace FrameBudget {

// The encoder's frame threads past the first: x264 holds some eleven bytes a pixel for each (its
// picture, the half-pixel planes, the lookahead's copies), about 23 MB at 1080p as ffmpeg's peak
// grows with its threads, so ten threads at 1080p, three at 4K. The larger share of the two: a
// film's frames are cheap beside encoding them, so on a large machine the encoder, not the
// frames ahead, is what a film waits for.
inline constexpr qint64 kEncoderThreadsBytes = qint64(208) << 20;
inline constexpr qint64 kEncoderBytesPerThreadPixel = 11;
// The frames drawn or composed ahead of the encoder, with what each holds until it is taken.
inline constexpr qint64 kFramesAheadBytes = qint64(128) << 20;

}  // namespace FrameBudget
