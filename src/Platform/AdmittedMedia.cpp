/*
 * Keeps a bounded, process-wide register of admitted files, keyed by file identity rather than
 * path, with media facts where they are known.
 */
#include "Platform/AdmittedMedia.h"

#include "Platform/RecentTable.h"

#include <QFile>

#include <sys/stat.h>

namespace AdmittedMedia {

namespace {

using Register = RecentTable<FileIdentity, std::optional<MediaInfo>>;

Register& theRegister()
{
    // Never deleted, so it stays usable while other static objects are being destroyed.
    static Register* held = new Register(kMostFiles);
    return *held;
}

}  // namespace

void admit(const FileIdentity& identity, std::optional<MediaInfo> facts)
{
    // Facts learnt later fill in a file admitted without them; an admission without facts
    // never erases them.
    const bool replace = facts.has_value();
    theRegister().remember(identity, std::move(facts), replace);
}

bool isAdmitted(const FileIdentity& identity)
{
    return theRegister().contains(identity);
}

std::optional<MediaInfo> factsOf(const FileIdentity& identity)
{
    // An unknown file and one admitted without facts both give nullopt; isAdmitted tells them
    // apart.
    return theRegister().recall(identity).value_or(std::nullopt);
}

void admitWritten(const QString& path)
{
    struct stat info {};
    // lstat does not follow links, so a symbolic link is not admitted.
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode))
        admit(FileIdentity::of(info));
}

void forgetAll()
{
    theRegister().clear();
}

}  // namespace AdmittedMedia
