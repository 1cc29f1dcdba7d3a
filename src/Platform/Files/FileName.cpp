/*
 * Measures and shortens names in UTF-8 bytes, finds a folder's name limit, and creates missing
 * folders.
 */
#include "Platform/Files/FileName.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace FileName {

qsizetype bytes(QStringView name)
{
    return name.toUtf8().size();
}

QString cutToBytes(const QString& text, qsizetype maxBytes)
{
    if (bytes(text) <= maxBytes)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype used = 0;
    // With maxBytes 4, "aéé" adds up to 1, 3, then 5 bytes, so kept stops at 2 and "aé" is
    // returned. Past the end toNextBoundary() gives -1, which ends the loop.
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
        used += bytes(QStringView(text).sliced(kept, at - kept));
        if (used > maxBytes)
            break;
        kept = at;
    }
    return text.left(kept);
}

qsizetype maxBytesIn(const QString& folder)
{
    QString existing = folder;
    // pathconf() needs a path that exists, so this climbs until it finds a folder; "/" is its own
    // parent, which the equality check stops on.
    while (!existing.isEmpty() && !QFileInfo(existing).isDir()) {
        const QString above = QFileInfo(existing).path();
        if (above == existing)
            break;
        existing = above;
    }
    const long limit = ::pathconf(QFile::encodeName(existing.isEmpty() ? QStringLiteral(".") : existing).constData(), _PC_NAME_MAX);
    // pathconf() gives -1 both on error and for no limit; either way kMaxBytes applies.
    return limit > 0 && limit < kMaxBytes ? qsizetype(limit) : kMaxBytes;
}

std::expected<void, FileError> makeFolder(const QString& folder)
{
    std::error_code failed;
    const QByteArray native = QFile::encodeName(folder);
    std::filesystem::create_directories(std::filesystem::path(native.toStdString()), failed);
    if (failed)
        return std::unexpected(FileError::fromErrno(QStringLiteral("create folder"), folder, failed.value()));
    // Catches a path that is still no folder although create_directories() reported no error.
    if (!QFileInfo(folder).isDir())
        return std::unexpected(FileError::fromErrno(QStringLiteral("create folder"), folder, ENOTDIR));
    return {};
}

}  // namespace FileName
