#pragma once

#include "Platform/Files/FolderHandle.h"
#include "Platform/Tasks.h"

#include <QByteArray>

#include <stop_token>

// The runs of this program that keep decoded stills on disk, each in a folder of its own under
// one shared folder ("<caches>/Quintara/Stills"). A run's folder is named after its process and
// the moment that process started ("<pid>.<start>.<n>"), so a folder is told to be a live run's
// only while that very process lives: one whose process has ended, or whose number a later
// process has been given, is a dead run's, and is swept.
namespace StillDecodedRuns {

// The shared folder, made (with the one above it) readable by this user alone; none when it is
// a link or is not this user's.
FolderHandle sharedFolder();

// The name this process gives its `serial`-th folder.
QByteArray ownName(int serial);
// Whether the folder so named is a live run's.
bool isLive(const QByteArray& name);

// Removes every entry of `shared` that is no live run's folder: a dead run's folder with all it
// holds, a link as the link. Stops between entries when asked.
void sweep(const FolderHandle& shared, std::stop_token stop = {});

// The other live runs' folders beside `own`: how many there are and what they hold. Dead runs'
// folders met on the way are swept.
struct Others {
    int runs = 0;
    qint64 bytes = 0;
};
Others others(const FolderHandle& shared, const QByteArray& own);

// Removes `bytes` at least from other live runs' folders beside `own`, their stills written
// longest ago first, taking only from runs that hold more than `fairShare`: a run that finds the
// others holding the whole bound makes room for its own share. A run whose still is gone decodes
// it again.
void trimOthers(const FolderHandle& shared, const QByteArray& own, qint64 bytes, qint64 fairShare);

// Sweeps the shared folder as the program starts, on a worker of its own: a run killed in
// mid-film leaves its stills until the next start, not until a later run happens to decode one.
// Makes nothing; narrows the folders that an older run left open to others.
TaskHandle sweepAsTheProgramStarts();

}  // namespace StillDecodedRuns
