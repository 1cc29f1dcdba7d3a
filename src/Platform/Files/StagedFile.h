#pragma once

#include "Platform/Files/AtomicFile.h"

#include <QString>

#include <expected>
#include <stop_token>

// A file being written under a hidden temporary name beside its destination. Only commit()
// puts it in place; destroyed uncommitted, it removes its temporary. Code that must let a
// library rewrite the file by its name (as Exiv2 does) writes through path() in between.
class StagedFile {
public:
    static std::expected<StagedFile, FileError> create(const QString& destination, const AtomicFile::Options& options = {});

    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    // The temporary's path.
    const QString& path() const { return m_path; }
    const QString& destination() const { return m_destination; }

    std::expected<void, FileError> write(const QByteArray& bytes);

    // Appends the content of source chunk by chunk; see AtomicFile::copy.
    std::expected<void, FileError> append(const QString& source, std::stop_token stop = {});

    // Closes the temporary, sets its permissions, makes the backup when asked, flushes it to
    // disk and renames it over the destination.
    std::expected<void, FileError> commit();

private:
    StagedFile(QString path, QString destination, int fd, AtomicFile::Options options);
    void discard();
    FileError writeError(int code) const;

    QString m_path;
    QString m_destination;
    int m_fd = -1;
    AtomicFile::Options m_options;
};
