#pragma once

#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <string>

// The shipped program run once the way CI runs a self-test flag: HOME, TMPDIR and every XDG
// folder (each 0700) in `home`, offscreen, no display and no session bus, so nothing of the
// user's is read or written. `extra` is set last and may add to or override that environment.
struct ProgramRun {
    int exitCode = -1;  // -1 when it crashed or did not end in time
    QStringList lines;  // standard output, blank lines left out
    std::string shown;  // the output and the end of standard error, for a failure message

    static ProgramRun of(const QTemporaryDir& home, const QStringList& arguments,
                         const QProcessEnvironment& extra = {},
                         std::chrono::milliseconds timeout = std::chrono::seconds(240));
};
