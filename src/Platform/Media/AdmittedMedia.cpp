#include "Platform/Media/AdmittedMedia.h"

#include "Platform/RecentTable.h"

#include <QFile>

#include <sys/stat.h>

namespace AdmittedMedia {

namespace {

using Register = RecentTable<FileIdentity, std::optional<MediaInfo>>;

qint64 textBytes(const QString& text)
{
    return text.capacity() * qint64(sizeof(QChar));
}

// What the facts of one file hold beside their own size: a file's tags may run to megabytes.
qint64 heldBytes(const FileIdentity&, const std::optional<MediaInfo>& facts)
{
    if (!facts)
        return 0;
    qint64 bytes = textBytes(facts->formatName);
    for (const MediaStreamInfo& stream : facts->streams)
        bytes += qint64(sizeof stream) + textBytes(stream.codec);
    for (auto tag = facts->metadata.cbegin(); tag != facts->metadata.cend(); ++tag)
        bytes += 64 + textBytes(tag.key()) + textBytes(tag.value());
    return bytes;
}

Register& theRegister()
{
    static Register* held = new Register(kMostBytes, heldBytes);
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
    return theRegister().recall(identity).value_or(std::nullopt);
}

void admitWritten(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode))
        admit(FileIdentity::of(info));
}

void forgetAll()
{
    theRegister().clear();
}

}  // namespace AdmittedMedia
