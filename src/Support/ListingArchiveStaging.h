#pragma once

#include "Platform/Files/FileError.h"

#include <QString>

#include <expected>

// The hidden folder a bundle is built in beside its destination. Unless released, it is removed
// with everything in it when it goes, so no failure or stop leaves a half bundle behind.
class ListingArchiveStaging {
public:
    // A fresh ".<UUID>.quintara-build" folder in parent, which must exist.
    static std::expected<ListingArchiveStaging, FileError> create(const QString& parent);

    ListingArchiveStaging(ListingArchiveStaging&& other) noexcept;
    ListingArchiveStaging& operator=(ListingArchiveStaging&&) = delete;
    ListingArchiveStaging(const ListingArchiveStaging&) = delete;
    ListingArchiveStaging& operator=(const ListingArchiveStaging&) = delete;
    ~ListingArchiveStaging();

    const QString& path() const { return m_path; }
    // The folder has become the bundle: it is no longer removed.
    void release() { m_path.clear(); }

    // Puts the finished folder at destination. Whatever was there (a bundle, a file, a link) is
    // moved aside first and removed only once the new bundle is in place; when the move fails,
    // it is put back. A link at destination is replaced itself, never followed.
    static std::expected<void, FileError> replace(const QString& staging, const QString& destination);

private:
    explicit ListingArchiveStaging(QString path) : m_path(std::move(path)) {}
    QString m_path;
};
