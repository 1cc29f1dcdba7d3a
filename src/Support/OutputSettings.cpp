/*
 * Stores two folder choices, one for output and one for libraries, as JSON under separate settings
 * keys, and falls back to a default folder when a key holds no usable reference. Both go through
 * the same read and write helpers. A read fetches the bytes from the settings first and reuses the
 * parsed reference only if they match the bytes it came from, so a write needs no step to refresh
 * the parsed copy.
 */
#include "Support/OutputSettings.h"

#include "Platform/Defaults.h"
#include "Platform/SecurityScope.h"
#include "Platform/StandardFolders.h"
#include "Platform/TextForms.h"
#include "Support/AppPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUuid>

#include <mutex>

namespace {

const QString kOutputKey = QStringLiteral("customOutputFolder");
const QString kLibraryKey = QStringLiteral("customLibraryFolder");

// Bytes that aren't a JSON object or don't form a reference give none, so the callers treat a
// damaged setting like an unset one.
std::optional<FileRef> parsedRef(const QByteArray& data)
{
    auto document = Json::parse(data);
    if (!document || !document->isObject())
        return std::nullopt;
    auto ref = FileRef::fromJson(document->object());
    if (!ref)
        return std::nullopt;
    return *ref;
}

// A render asks for the output folder several times over (its plan, each job, each folder), and
// each ask would parse the same bytes again: each key's value is parsed once, and kept for as
// long as the settings hold those very bytes. Any thread may ask.
struct ParsedRef {
    QByteArray data;
    std::optional<FileRef> ref;
};
std::mutex g_parsedMutex;
QHash<QString, ParsedRef> g_parsed;

std::optional<FileRef> readRef(const QString& key)
{
    const auto data = Defaults::standard().dataValue(key);
    if (!data)
        return std::nullopt;
    {
        // The lock covers the lookup and later the insert, but not the parsing between them. Two
        // threads may parse the same bytes at once; if older bytes are inserted last, the next
        // read finds a mismatch and parses again.
        const std::lock_guard lock(g_parsedMutex);
        if (const auto known = g_parsed.constFind(key); known != g_parsed.cend() && known->data == *data)
            return known->ref;
    }
    std::optional<FileRef> ref = parsedRef(*data);
    const std::lock_guard lock(g_parsedMutex);
    // A failed parse is remembered as well, so bad bytes aren't parsed again at each read.
    g_parsed.insert(key, ParsedRef{*data, ref});
    return ref;
}

void writeRef(const QString& key, const std::optional<FileRef>& ref)
{
    if (ref)
        Defaults::standard().setData(key, Json::serialize(toJson(*ref), false));
    else
        Defaults::standard().remove(key);
}

bool probeWritable(const QString& folder)
{
    if (!QFileInfo::exists(folder))
        return false;
    // The random name together with NewOnly, which fails if the file exists, keeps the probe from
    // truncating a file of the user's.
    const QString probe = folder + QStringLiteral("/.quintara-write-probe-") + TextForms::uuidText(QUuid::createUuid());
    QFile file(probe);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    file.close();
    QFile::remove(probe);
    return true;
}

}  // namespace

namespace OutputSettings {

std::optional<FileRef> customFolderRef() { return readRef(kOutputKey); }
void setCustomFolderRef(const std::optional<FileRef>& ref) { writeRef(kOutputKey, ref); }

QString baseURL()
{
    if (auto ref = customFolderRef())
        return ref->url();
    return AppPaths::moviesFolder();
}

bool isCustom() { return customFolderRef().has_value(); }

bool customFolderIsWritable()
{
    const auto ref = customFolderRef();
    if (!ref)
        return true;
    const QString folder = ref->url();
    // The probe runs even when access wasn't started, as the folder may be writable without it;
    // only a successful start is paired with a stop.
    const bool accessing = SecurityScope::startAccess(folder);
    const bool writable = probeWritable(folder);
    if (accessing)
        SecurityScope::stopAccess(folder);
    return writable;
}

}  // namespace OutputSettings

namespace LibrarySettings {

std::optional<FileRef> customFolderRef() { return readRef(kLibraryKey); }
void setCustomFolderRef(const std::optional<FileRef>& ref) { writeRef(kLibraryKey, ref); }

QString baseURL()
{
    if (auto ref = customFolderRef())
        return ref->url();
    return StandardFolders::movies() + QStringLiteral("/Quintara Libraries");
}

QString displayPath()
{
    return StandardFolders::shownPath(baseURL());
}

bool isCustom() { return customFolderRef().has_value(); }

}  // namespace LibrarySettings
