/*
 * Uses one lock file in the application folder as the sign of a running application: claim takes
 * it for as long as the returned object lives, heldElsewhere only probes it.
 */
#include "Support/RunningInstance.h"

#include "Support/AppPaths.h"

#include <QDir>
#include <QFileInfo>

namespace RunningInstance {

namespace {

QString lockPath()
{
    return AppPaths::applicationFolder() + QStringLiteral("/running.lock");
}

}  // namespace

std::unique_ptr<QLockFile> claim()
{
    QDir().mkpath(AppPaths::applicationFolder());
    auto lock = std::make_unique<QLockFile>(lockPath());
    // Zero turns off expiry by age, which would let a second process take over a long-running
    // application's lock.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

bool heldElsewhere()
{
    // Trying the lock would create the file, so a missing one is answered first.
    if (!QFileInfo::exists(lockPath()))
        return false;
    QLockFile lock(lockPath());
    lock.setStaleLockTime(0);
    if (lock.tryLock(0)) {
        lock.unlock();
        return false;
    }
    return lock.error() == QLockFile::LockFailedError;
}

}  // namespace RunningInstance
