#include "Platform/LimitedProcess.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// A reader of the tests', run as the reader programs are: what a reader that a crafted input
// has taken over could reach, once it is confined like them, and whether a reader outlives the
// program that started it.
//
//   reach FILE [confined]  reads its input, then tries to open FILE, make sockets, start a
//                          program (confined only) and a process, and start a thread; says
//                          what each gave (0, else the error number)
//   upgraded               replaces its own file, as an upgrade does, and says where it finds
//                          a reader program then
//   outlive                starts a reader that says its number and sleeps, says that number,
//                          and ends while its reader still runs
//   rewrite                holds a large block, starts readers from four threads at once, each
//                          echoing a variable of its environment and its argument, then writes
//                          the whole block again; says how many replies were right and how many
//                          page faults the rewrite took

namespace {

int errorOf(bool done)
{
    return done ? 0 : errno;
}

int reach(const char* file, bool confined)
{
    std::string input;
    char chunk[4096];
    for (ssize_t got; (got = ::read(0, chunk, sizeof chunk)) > 0;)
        input.append(chunk, size_t(got));
    if (confined && !LimitedProcess::confine())
        return 2;
    const int opened = ::open(file, O_RDONLY | O_CLOEXEC);
    const int openError = errorOf(opened >= 0);
    const int network = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int networkError = errorOf(network >= 0);
    const int local = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int localError = errorOf(local >= 0);
    int pair[2];
    const int pairError = errorOf(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == 0);
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    const int forkError = errorOf(child > 0);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    // Unconfined, it would become that program.
    int execError = 0;
    if (confined) {
        char* const argv[] = {const_cast<char*>("/bin/true"), nullptr};
        ::execv("/bin/true", argv);
        execError = errno;
    }
    bool threaded = false;
    std::thread([&threaded] { threaded = true; }).join();
    std::printf("input=%zu open=%d inet=%d unix=%d pair=%d fork=%d exec=%d thread=%d\n", input.size(), openError,
                networkError, localError, pairError, forkError, execError, threaded ? 0 : 1);
    return 0;
}

int outlive()
{
    LimitedProcess::Request request;
    request.program = QStringLiteral("/bin/sh");
    request.arguments = {QStringLiteral("-c"), QStringLiteral("read -r own rest < /proc/self/stat; echo $own; exec sleep 30")};
    request.limits.deadlineMs = 60'000;
    request.onReply = [](QByteArrayView said) {
        std::fwrite(said.data(), 1, size_t(said.size()), stdout);
        std::fflush(stdout);
        ::_exit(0);
        return true;
    };
    LimitedProcess::run(request);
    return 3;
}

int upgraded()
{
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return 4;
    self[length] = '\0';
    if (::unlink(self) != 0)
        return 5;
    const int replacement = ::open(self, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
    if (replacement < 0)
        return 6;
    ::close(replacement);
    std::printf("%s\n", qPrintable(LimitedProcess::ReaderProgram(QStringLiteral("quintara-media-read")).path()));
    return 0;
}

long minorFaults()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

int rewrite()
{
    constexpr size_t kBlock = size_t(64) << 20;
    void* const block = ::mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return 4;
    std::memset(block, 0x5a, kBlock);
    // Set here, so the environment is the heap's and no longer the one the program was given.
    ::setenv("QUINTARA_PROBE_WORD", "kept", 1);
    constexpr int kReaders = 4;
    std::vector<std::thread> threads;
    std::vector<int> right(kReaders, 0);
    for (int t = 0; t < kReaders; ++t) {
        threads.emplace_back([t, &right] {
            for (int turn = 0; turn < 3; ++turn) {
                LimitedProcess::Request request;
                request.program = QStringLiteral("/bin/sh");
                const QString word = QStringLiteral("reader-%1-%2").arg(t).arg(turn);
                request.arguments = {QStringLiteral("-c"), QStringLiteral("printf '%s %s' \"$QUINTARA_PROBE_WORD\" \"$0\""), word};
                request.limits.deadlineMs = 30'000;
                const LimitedProcess::Outcome outcome = LimitedProcess::run(request);
                if (outcome.exitedWith(0) && outcome.reply == QStringLiteral("kept %1").arg(word).toUtf8())
                    ++right[size_t(t)];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    int replies = 0;
    for (const int count : right)
        replies += count;
    const long before = minorFaults();
    std::memset(block, 0xa5, kBlock);
    std::printf("right=%d faults=%ld\n", replies, minorFaults() - before);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "reach") == 0)
        return reach(argv[2], argc == 4 && std::strcmp(argv[3], "confined") == 0);
    if (argc == 2 && std::strcmp(argv[1], "upgraded") == 0)
        return upgraded();
    if (argc == 2 && std::strcmp(argv[1], "outlive") == 0)
        return outlive();
    if (argc == 2 && std::strcmp(argv[1], "rewrite") == 0)
        return rewrite();
    return 64;
}
