// Platform/Readers: the runner of the reader programs: their launch, limits, confinement, keeper.
// Uses nothing else of ours but the platform's log; each reader's door and wire live with what it reads.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>

// Runs one of our reader programs on outside bytes, where what a library's parser does with them
// cannot reach the program: the child runs in a process group of its own, bounded in processor
// time, address space, open descriptors and (where the kernel lets, see Keeper::ThreadGroups)
// threads, with no core dump, no file it may write and no descriptor of ours (its
// standard error is a pipe whose lines the runner logs under its name; its environment holds only
// the locale and what fonts and Qt read), and is killed with
// its group at a wall deadline or when its caller stops it. It dies with the program, and what it
// starts dies with it: where the kernel allows, it runs in process and network namespaces of its
// own (inside a user namespace when the program is not privileged), so it reaches no network
// and nothing it leaves outlives it. It is started by the launcher (startLauncher), never by a
// copy of the program. A run ends as soon as its child does. How it ended is told
// apart, because a cost stopped by a limit is a property of the input and may be remembered,
// while a kill at the deadline (a loaded machine) or a crash is not. A run the launcher's end
// took (killed from outside) is tried on the next launcher, and one whose reader a signal from
// outside killed is tried once more, what was handed on never handed twice; a launcher that does
// not answer by a run's deadline (stopped from outside) is ended, and its run tried on the next
// as a killed one's is. Any thread; runs side by side.
namespace LimitedProcess {

struct Limits {
    int processorSeconds = 2;
    qint64 addressSpaceBytes = qint64(512) << 20;
    int deadlineMs = 10'000;
    // What a file it writes may hold: none, but for a reader its caller hands a file to write.
    qint64 fileBytes = 0;
};

// A reader program exits with this when an allocation is refused, so running out of its address
// space reads as the memory limit rather than as a crash.
inline constexpr int kOutOfMemoryExit = 86;

struct Request {
    QString program;
    QStringList arguments;
    QByteArray input;  // written to its standard input, which is then closed
    Limits limits;
    // Handed the reply as it comes; false refuses it (the child is killed). Without one the reply
    // is kept whole in the outcome, up to maxReplyBytes.
    std::function<bool(QByteArrayView)> onReply;
    qint64 maxReplyBytes = qint64(1) << 20;
    // For a reader that says its answer a part at a time for as long as its caller takes them
    // (a clip's pictures): the wall deadline is then how long it may go silent, counted again
    // each time onReply has taken what it said, so a caller that holds onReply back while it has
    // enough is never counted against the reader.
    bool deadlineFromLastReply = false;
    std::stop_token stop;
};

enum class Ending {
    exited,           // exitCode holds its code
    processorLimit,   // stopped by its processor time limit
    memoryLimit,      // refused memory within its address space limit
    deadline,         // killed at the wall deadline
    crashed,          // any other signal
    replyRefused,     // it said more, or other, than a reply may hold
    cancelled,        // its caller stopped it
    notStarted,       // the program could not be started
    readersLost,      // the launcher ended under it or did not answer (killed or stopped from
                      // outside): not the input's doing
    noLauncher,       // this process started no launcher
};

struct Outcome {
    Ending ending = Ending::notStarted;
    int exitCode = -1;
    QByteArray reply;           // when the request had no onReply
    double processorSeconds = 0;  // what the child used, user and system

    bool exitedWith(int code) const { return ending == Ending::exited && exitCode == code; }
    // A cost that is the input's own, the same on any machine: worth remembering.
    bool stoppedByLimit() const { return ending == Ending::processorLimit || ending == Ending::memoryLimit; }
};

Outcome run(const Request& request);

// Where one of our reader programs lies: the one a caller named (the tests' programs lie
// elsewhere), else beside this program, in the folder /proc/self/exe named when the program
// started (rather than Qt's application, which a worker may ask for before the application
// stands), so a program whose file an upgrade has replaced still finds them. Any thread.
class ReaderProgram {
public:
    explicit ReaderProgram(QString fileName) : m_fileName(std::move(fileName)) {}
    QString path() const;
    void use(const QString& path);

private:
    const QString m_fileName;
    mutable std::mutex m_turn;
    QString m_named;
};

// Why a run gave no reply to read, in the words its caller gives the user; a third reader says
// the same of the same ending. `doing` is what the reader does to its input ("reading"),
// `inputs` what inputs it takes ("clip or sound file"), `reader` how the reader is named ("its
// reader program").
struct Subject {
    QString doing;
    QString inputs;
    QString reader;
    QString program;  // its path, named when it could not be started
};
struct Failure {
    Ending ending = Ending::crashed;
    QString reason;  // empty when it was cancelled
    bool cancelled() const { return ending == Ending::cancelled; }
    // The input's own cost, the same on any machine: worth remembering against it.
    bool inputsOwnCost() const { return ending == Ending::processorLimit || ending == Ending::memoryLimit; }
};
// Nothing when the reader exited and its reply is to be judged by its caller.
std::optional<Failure> failureOf(const Outcome& outcome, const Subject& subject);

// Starts the launcher that every reader of this process is started by: a small copy of the
// program made here, which forks a keeper for each reader on the runner's request and runs
// nothing of the program's after that. Called first in main (or as a program's statics are made),
// before any thread or large block exists, so no start of a reader ever copies the program or
// disturbs what its other threads fork; a process that never called it starts no reader (its runs
// end noLauncher). The launcher dies with this process, and its readers with it. Once; main thread.
// Besides the program's three readers beside it, it starts only the programs `alsoReaders` names
// (the tests' own), by the paths given here, each the file that stood there as this was called
// (every launcher, the first and each made again, is handed those files), and refuses an order
// for any other; one that ends in
// '/' names a folder (the tests' scratch) any program below which it starts by its path. A launcher that
// ends (killed from outside) is made again at the next start of a reader, from the program's file
// as it started, started so that it runs only the launcher. The same call, first in main, is what
// makes that file the launcher alone.
void startLauncher(const QStringList& alsoReaders = {});

// Opens /dev/null on whichever of the standard descriptors 0, 1 and 2 this process was started
// without (as some launchers and services start programs), so that no file it opens later takes
// one of their numbers, where a reader's standard input, output or error would overwrite it. The
// very first call of main, before anything opens a file.
void openClosedStandardDescriptors();

// Called in a reader program's main once its input is open and before any library looks at it:
// from then on it runs with no new privileges, may open no file of the user's (with Landlock,
// only the system's folders of fonts and libraries, read only; without it, none) and no socket,
// start no program or process, and change no file. False when it could not be confined; the
// reader then refuses its input. Linked into the reader programs only (with libseccomp).
bool confine();

// Called first in a reader program's main: a refused allocation exits with kOutOfMemoryExit
// instead of aborting, so its parent can tell the memory limit from a crash.
void exitWhenOutOfMemory();

}  // namespace LimitedProcess
