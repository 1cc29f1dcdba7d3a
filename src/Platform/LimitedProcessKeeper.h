#pragma once

#include "Platform/LimitedProcess.h"

#include <sys/resource.h>
#include <sys/types.h>

#include <cstdint>

// The launcher's side of LimitedProcess::run: the launcher, a small copy of the program made as
// it starts, takes each order of the runner and forks a keeper for it, which starts the reader,
// waits for it and tells the runner how it ended. Both are single-threaded copies of a program
// that had no thread yet, so they may call what they like; they call only the kernel and the C
// library, and never return to the program's code.
namespace LimitedProcess::Keeper {

// One order, as one message on the launcher's socket, with the descriptors of kPassed beside it.
struct Order {
    uint32_t magic;
    uint32_t reserved;
    uint64_t processorSeconds;
    uint64_t addressSpaceBytes;
    uint64_t wordsBytes;  // what the words' descriptor holds: see Words
};
inline constexpr uint32_t kOrderMagic = 0x51524b31;

// The descriptors an order passes, in this order.
enum Passed : int {
    words,       // a memory file: two counts (arguments, environment), then path, arguments and
                 // environment, each ended by a zero byte
    input,       // the reader's standard input
    output,      // its standard output
    status,      // the start's failure (an errno), else closed at the reader's exec
    ending,      // the keeper's Ending, then closed as it ends
    endRequest,  // readable or closed when the runner has done with the reader
    passedCount,
};

struct WordCounts {
    uint32_t arguments;
    uint32_t environment;
};

// How the reader ended, as its keeper saw it.
struct Ending {
    int32_t status;  // its wait status
    int32_t reserved;
    int64_t processorMicroseconds;  // user and system, its own and its children's
};

// What a keeper is to do, made by the launcher from an order.
struct ChildPlan {
    rlim_t processorSeconds;
    rlim_t addressSpaceBytes;
    const char* path;
    char* const* argv;
    char* const* envp;
    int input;
    int output;
    int status;
    int ending;
    int endRequest;
    int launcherEnded;  // the launcher as a descriptor that tells of its end, or -1
    pid_t launcher;
    uid_t user;
    gid_t group;
    bool ownNamespace;
    bool ownUsers;
};

[[noreturn]] void becomeKeeper(const ChildPlan& plan);

// The launcher's life: takes orders on `orders` until the program's end of it closes.
[[noreturn]] void serve(int orders);

}  // namespace LimitedProcess::Keeper

namespace LimitedProcess {

// The program's end of the launcher's socket, -1 while no launcher runs.
int launcherSocket();

}  // namespace LimitedProcess
