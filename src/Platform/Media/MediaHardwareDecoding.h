#pragma once

// Whether this machine can decode video in hardware, as a player backend asks for it: a device
// for one of the H.264 decoder's hardware configurations. Tried once per process, the first
// time anyone asks, with FFmpeg's lines about the try kept out of the log; when none can be
// had, FFmpeg's lines of later tries at a device are kept out too. Any thread.
namespace MediaHardwareDecoding {

bool available();

}  // namespace MediaHardwareDecoding
