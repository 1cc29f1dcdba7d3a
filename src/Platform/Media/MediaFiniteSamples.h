#pragma once

#include <QtGlobal>

struct AVFrame;

// A decoded frame of sound in floating point may hold samples that are no number or infinite (a
// damaged float WAV): the resampler spreads each over its neighbours, the loudness of the
// sound's every second becomes no number, and the encoder is handed them. They are made
// silence where they lie, and counted.
namespace MediaFiniteSamples {

// Silences the frame's samples that are not finite, making its buffers its own first; answers
// how many it silenced (0 for a frame of whole numbers, which holds none).
qint64 silenceNonFinite(AVFrame* frame);

}  // namespace MediaFiniteSamples
