#pragma once

#include "Platform/LimitedProcess.h"

#include <sys/types.h>

// The child side of LimitedProcess::run: what runs in the copy of the program that fork makes,
// where only calls that are safe in a signal handler may run.
namespace LimitedProcess::Keeper {

// Without a descriptor that tells of a child's end, the child is looked at this often.
inline constexpr int kLookStepMs = 20;

// What a child is to do, made by the runner before the fork.
struct ChildPlan {
    const Request* request;
    const char* path;
    char* const* argv;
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

}  // namespace LimitedProcess::Keeper
