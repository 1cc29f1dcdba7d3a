#include "Support/StoreFile.h"

#include "Platform/AtomicFile.h"
#include "Platform/Log.h"
#include "Platform/RegularFile.h"

#include <QFileInfo>

#include <cerrno>

namespace StoreFile {

std::expected<QByteArray, StoreFileError> read(const QString& path)
{
    // Only the system's error number tells a missing file from one that exists but cannot be
    // read, and only the second must be protected from a save.
    auto bytes = RegularFile::readAll(path);
    if (!bytes)
        return std::unexpected(StoreFileError{bytes.error()});
    return std::move(*bytes);
}

std::expected<void, StoreFileError> write(const QString& path, const QByteArray& bytes)
{
    if (auto written = AtomicFile::write(path, bytes); !written)
        return std::unexpected(StoreFileError{written.error()});
    return {};
}

void rotateBackup(const QString& live, const QString& backup)
{
    if (!QFileInfo::exists(live))
        return;
    (void)AtomicFile::copy(live, backup);
}

bool isFileMissing(const StoreFileError& error)
{
    return error.code == ENOENT;
}

QString backupPath(const QString& path)
{
    return AtomicFile::backupPath(path);
}

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

QJsonArray withKept(QJsonArray array, const QList<KeptElement>& kept)
{
    for (const KeptElement& element : kept)
        array.insert(std::min(element.index, array.size()), element.json);
    return array;
}

void logRecoveredElementWise(const QString& path, qsizetype decoded, qsizetype kept, qsizetype dropped, bool rewritten)
{
    auto plural = [](qsizetype count) { return count == 1 ? QString() : QStringLiteral("s"); };
    QString fate = QStringLiteral("leaving the file untouched");
    if (rewritten) {
        QStringList changes;
        if (kept > 0)
            changes.append(QStringLiteral("keeping %1 unreadable record%2 in place").arg(kept).arg(plural(kept)));
        if (dropped > 0)
            changes.append(QStringLiteral("dropping %1 non-record element%2").arg(dropped).arg(plural(dropped)));
        fate = QStringLiteral("saving rewrites it, ") + changes.join(QStringLiteral(" and "));
    }
    Log::warning(QStringLiteral("Quintara: recovered %1/%2 from %3 element-wise; %4.")
                     .arg(decoded)
                     .arg(decoded + kept + dropped)
                     .arg(fileName(path), fate));
}

namespace detail {

StoreLoadOutcome reported(const QString& path, BackedOutcome outcome, const StoreFileError& error)
{
    switch (outcome) {
    case BackedOutcome::missing:
        return StoreLoadOutcome::missing;
    case BackedOutcome::unreadable:
        Log::warning(QStringLiteral("Quintara: couldn't read %1 (%2) — leaving it untouched.")
                         .arg(fileName(path), error.description()));
        return StoreLoadOutcome::unreadable;
    case BackedOutcome::lost:
        Log::warning(
            QStringLiteral("Quintara: %1 is corrupt with no usable backup — leaving it untouched.").arg(fileName(path)));
        return StoreLoadOutcome::corrupt;
    case BackedOutcome::restored:
        Log::warning(QStringLiteral("Quintara: recovered %1 from backup after a corrupt load.").arg(fileName(path)));
        return StoreLoadOutcome::restoredFromBackup;
    case BackedOutcome::read:
        break;
    }
    return StoreLoadOutcome::complete;
}

}  // namespace detail

}  // namespace StoreFile
