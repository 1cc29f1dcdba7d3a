#pragma once

#include "Platform/LimitedProcess.h"

#include <sys/resource.h>
#include <sys/types.h>

#include <cstdint>

// The child side of LimitedProcess::run: what runs in the copy of the program that fork makes,
// where only calls that are safe in a signal handler may run.
namespace LimitedProcess::Keeper {

// Without a descriptor that tells of a child's end, the child is looked at this often.
inline constexpr int kLookStepMs = 20;

// What a child is to do, made by the runner before the fork. What it points to lies on the
// runner's stack, which the child keeps, unless it was too large for that.
struct ChildPlan {
    rlim_t processorSeconds;
    rlim_t addressSpaceBytes;
    const char* path;
    char* const* argv;
    char* const* envp;
    int input;
    int output;
    int status;   // the reader's exec failure, else closed at its exec
    int ending;   // the reader's wait status, from the keeper
    int endRequest;  // readable or closed when the runner has done with the reader
    pid_t parent;
    uid_t user;
    gid_t group;
    bool ownNamespace;
    bool ownUsers;
};

// This process, as a descriptor that a child can ask whether it has ended: in a namespace of its
// own a child sees no parent's number to compare. Opened once, by the runner before any child.
int programDescriptor();

[[noreturn]] void becomeKeeper(const ChildPlan& plan);

// Calls `visit` for each large block of this process that a copy made by fork has no use for:
// writable mappings of no file of 1 MiB and more (buffers, allocation arenas, the heap, other
// threads' stacks), but the calling thread's stack and thread block, what lies right after a
// library (its data past its file) and the named mappings but the heap. Safe in a copy made by
// fork: it reads the mappings through syscall() alone.
using BlockVisit = void (*)(uintptr_t start, uintptr_t end, void* context);
void forEachLargeBlock(BlockVisit visit, void* context);

}  // namespace LimitedProcess::Keeper
