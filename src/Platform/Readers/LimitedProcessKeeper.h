#pragma once

#include "Platform/Readers/LimitedProcess.h"

#include <QString>

#include <sys/resource.h>
#include <sys/types.h>

#include <cstddef>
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
    uint64_t fileBytes;
    uint64_t wordsBytes;  // what the words' descriptor holds: see Words
};
inline constexpr uint32_t kOrderMagic = 0x51524b31;

// The descriptors an order passes, in this order.
enum Passed : int {
    words,       // a memory file: two counts (arguments, environment), then path, arguments and
                 // environment, each ended by a zero byte
    input,       // the reader's standard input
    output,      // its standard output
    status,      // StatusWords: the keeper's number, then the start's failure if any; closed
                 // at the reader's exec
    ending,      // the keeper's Ending, then closed as it ends
    endRequest,  // readable or closed when the runner has done with the reader
    errors,      // the reader's standard error, which the runner reads and logs
    passedCount,
};

// What the status pipe says, a word at a time (each written whole: a pipe keeps words of this
// size apart): the launcher says which keeper it started, the keeper or the reader why the start
// failed.
struct StatusWord {
    int32_t kind;
    int32_t value;
};
enum StatusKind : int32_t {
    keeperStarted = 1,     // value: the keeper's number, as the program sees it
    startFailed = 2,       // value: an errno
    threadsUnbounded = 3,  // value: ThreadGroups::unbounded's; the reader starts, its threads held
                           // by no group of its own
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
    rlim_t fileBytes;
    const char* path;
    int program;  // the reader's file, opened as the launcher started; -1: by its path
    char* const* argv;
    char* const* envp;
    int input;
    int output;
    int status;
    int ending;
    int endRequest;
    int errors;
    int launcherEnded;  // the launcher as a descriptor that tells of its end, or -1
    pid_t launcher;
    uid_t user;
    gid_t group;
    bool ownNamespace;
    bool ownUsers;
    bool countsPerUserNamespace;  // the kernel keeps a user namespace's process count apart
    // Where its reader's own group of processes is made, when no limit of its own can bound its
    // threads (see ThreadGroups), and the folder it is made in; null when none can be made.
    const char* threadGroup;
    const char* threadGroups;
    bool unifiedGroups;  // the groups are cgroup v2's
    // Set once the keeper has made the group, in memory it shares with the launcher, which
    // removes only a group its keeper made.
    volatile unsigned char* groupMade;
};

// What a reader may hold at once: open descriptors, and threads with its keeper where they can be
// counted apart from the user's other processes. Well above what any reader uses (a clip's decoder
// and scaler run up to 64 threads each).
inline constexpr rlim_t kMostOpenFiles = 64;
inline constexpr rlim_t kMostThreads = 256;
inline constexpr char kMostThreadsWord[] = "256";

bool kernelCountsPerUserNamespace();

// A reader's threads are bounded by RLIMIT_NPROC where that limit is its own: in a user namespace
// of its own, for a user the kernel holds to it (never root). Elsewhere, where the program may
// make them, each reader runs in a pids cgroup of its own made below the launcher's own group,
// held to kMostThreads and removed as the reader ends; where neither can be had they are not
// bounded.
namespace ThreadGroups {

// Where a launcher makes its readers' groups: its own group's folder, in the pids controller's
// hierarchy (cgroup v1) or the unified one (v2).
struct Place {
    char folder[512];
    bool unified;
};

// The folder of this process's own group where the pids controller is, from the texts of
// /proc/self/cgroup and /proc/self/mountinfo; false when there is none (the controller is not
// mounted, or the group lies outside every mount of its hierarchy). Both texts are changed.
bool locate(char* cgroups, char* mounts, Place& place);

// The launcher's place, when it may make its readers' groups there: on v1, a group it may write;
// on v2, one whose controllers hold pids and whose folder, processes and controllers it may
// write (as systemd delegates a user's services and scopes). Empty otherwise. It removes nothing.
// Called once as the launcher starts.
void find(Place& place);

// On v2 a group of processes may not hold processes of its own and hand a domain controller to
// groups below it; pids is a threaded controller, so each reader's group is made threaded, below
// the launcher's own group, which keeps its processes. On v1 it is a plain group below it.
// What failed, told by the keeper on its status pipe: a step and an errno in one word.
enum Step : int32_t { enable = 1, make, thread, bound, join };
constexpr int32_t unbounded(Step step, int error) { return int32_t(step) << 16 | (error & 0xffff); }
inline Step stepOf(int32_t word) { return Step(word >> 16); }
inline int errorOf(int32_t word) { return word & 0xffff; }

}  // namespace ThreadGroups

[[noreturn]] void becomeKeeper(const ChildPlan& plan);

// One of the programs the launcher may start: its path as orders name it, and its file, opened
// as the launcher started. A path that ends in '/' is a folder (the tests' scratch): any program
// below it, named by a plain path, is started by that path.
struct Reader {
    const char* path;
    int file;
    bool folder;
};

// The most programs a launcher may start.
inline constexpr size_t kMostReaders = 16;

// The launcher's life: takes orders on `orders` until the program's end of it closes, and starts
// only the programs at `paths`, each by its file in `files` (opened as the program started, -1 for
// a folder's); an order for any other is refused.
[[noreturn]] void serve(int orders, const char* const* paths, const int* files, size_t count);

// Every descriptor above 2 goes but those named.
void closeAllBut(int* kept, size_t count);

// The same file at a number above the standard three, closed on exec (-1 stays -1): one that
// landed on 0, 1 or 2 (a program started with one of them closed) would be overwritten as the
// standard three are set.
int aboveStandard(int fd);

// The standard three on /dev/null.
void standardOnNull();

void writeStatus(int fd, StatusKind kind, int32_t value);

}  // namespace LimitedProcess::Keeper

namespace LimitedProcess {

// The program's end of the launcher's socket, with the launcher made again when the one that
// stood has ended; -1 while this process has no launcher. `generation` tells which launcher
// answered, for launcherLost.
struct LauncherLink {
    int orders = -1;  // the caller's own copy, which it closes
    int generation = 0;
};
LauncherLink launcherLink();
// The launcher of that generation, which did not answer within a run's deadline (stopped from
// outside), is ended and forgotten: the next launcherLink makes another.
void endLauncher(int generation);
// Whether the launcher of that generation has ended (and so took its runs with it); the next
// launcherLink makes another.
bool launcherLost(int generation);
// Whether this process ever started a launcher.
bool hasLauncher();
// The launcher's number, -1 while none runs.
pid_t launcherProcess();

// The folder this program was started from (see ReaderProgram).
const QString& programFolder();

}  // namespace LimitedProcess
