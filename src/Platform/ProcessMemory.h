#pragma once

// How this process asks the system for memory.
namespace ProcessMemory {

// Films are drawn by many threads at once in frame-sized buffers. With the C library's default
// of an allocation arena per thread, buffers freed on one thread linger in its arena and a long
// render's resident size creeps up; a few shared arenas keep it near what is in use. Four, not
// fewer: the store's launch decodes the listings on three threads, the main one among them, and its
// work is mostly allocation, so with two arenas those threads queued on the arenas' locks (4,000
// listings on 8 cores: 1.8-2.0 s against 1.4-1.6 s), while a film's peak grew by 2 % at most.
// Blocks of 16 MiB and more (decoded stills, whole photos on their way to being scaled, 4K
// frames) are mapped on their own and go back to the system when freed. By default the library
// raises that bound to the largest block freed so far, up to 32 MiB, and then keeps such blocks
// in the arenas, where the holes between those still in use stay resident: a 1080p stills film
// held 60 to 100 MB more on eight cores and more that way. Smaller blocks, 1080p frames among
// them, stay in the arenas: a fresh mapping is faulted in page by page, which for an 8 MB frame
// made anew every frame (a card's, the trim player's look) costs more than drawing it.
// x264 asks the kernel for huge pages for its larger buffers. At a film's frame sizes the
// rounding cost a 1080p film with ten frame threads 40 to 120 MB of its peak for no speed we could
// measure, and memory, not cores, is what holds back the threads a film may give x264: so the
// process keeps to small pages, from before its first encoder. A kernel without the call leaves
// it as it was.
// Call once, first thing in the process.
void setUpAllocator();

// Hands the pages of freed blocks back to the system. Frames of many sizes are freed on many
// threads during a film, and the holes they leave between blocks still in use stay resident: an
// 84 s 1080p film peaked at 684 to 718 MB, and at 650 to 664 MB when this was called every two
// seconds of it. Any thread; it took 1.6 ms on average and 9 ms at most during that film.
void giveBackFreed();

}  // namespace ProcessMemory
