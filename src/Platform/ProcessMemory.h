#pragma once

// How this process asks the system for memory.
namespace ProcessMemory {

// Films are drawn by many threads at once in frame-sized buffers. With the C library's default
// of an allocation arena per thread, buffers freed on one thread linger in its arena and a long
// render's resident size creeps up; a few shared arenas keep it near what is in use. Call once,
// first thing in the process.
void shareAllocatorArenas();

}  // namespace ProcessMemory
