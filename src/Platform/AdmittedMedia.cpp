#include "Platform/AdmittedMedia.h"

#include <QFile>
#include <QHash>

#include <deque>
#include <mutex>

#include <sys/stat.h>

namespace AdmittedMedia {

namespace {

struct Register {
    std::mutex turn;
    QHash<FileIdentity, std::optional<MediaInfo>> files;
    std::deque<FileIdentity> order;  // oldest first
};

Register& theRegister()
{
    // Never torn down: a worker may still ask while the process ends.
    static Register* held = new Register;
    return *held;
}

}  // namespace

void admit(const FileIdentity& identity, std::optional<MediaInfo> facts)
{
    Register& r = theRegister();
    const std::lock_guard lock(r.turn);
    const auto known = r.files.find(identity);
    if (known != r.files.end()) {
        if (facts)
            *known = std::move(facts);
        return;
    }
    while (r.files.size() >= kMostFiles && !r.order.empty()) {
        r.files.remove(r.order.front());
        r.order.pop_front();
    }
    r.files.insert(identity, std::move(facts));
    r.order.push_back(identity);
}

bool isAdmitted(const FileIdentity& identity)
{
    Register& r = theRegister();
    const std::lock_guard lock(r.turn);
    return r.files.contains(identity);
}

std::optional<MediaInfo> factsOf(const FileIdentity& identity)
{
    Register& r = theRegister();
    const std::lock_guard lock(r.turn);
    return r.files.value(identity);
}

void admitWritten(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode))
        admit(FileIdentity::of(info));
}

void forgetAll()
{
    Register& r = theRegister();
    const std::lock_guard lock(r.turn);
    r.files.clear();
    r.order.clear();
}

}  // namespace AdmittedMedia
