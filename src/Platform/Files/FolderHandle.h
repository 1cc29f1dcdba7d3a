#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <stop_token>

// An open folder, kept by its descriptor, that whatever it names inside is reached from without
// going through a link: a folder inside is opened only if it is a folder itself, and removal goes
// entry by entry below it, so a link is removed as a link and what it points to is never touched.
// Names are the file system's bytes.
class FolderHandle {
public:
    FolderHandle() = default;
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    ~FolderHandle();

    // The folder at path, which may lie below links: they are the user's own folders, not ours.
    static FolderHandle open(const QString& path);

    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    // The path it was reached by, for what must name its files (writers that put a file in
    // place by its name); removal never goes through it.
    const QString& path() const { return m_path; }

    // The folder `name` inside this one, and not a link; none when it is not there, is no folder
    // or is not this user's.
    FolderHandle folder(const QByteArray& name) const;
    // As folder(), made when missing; left readable by this user alone.
    FolderHandle ownFolder(const QByteArray& name) const;
    // The same folder held once more, for another owner.
    FolderHandle again() const;

    // What this folder holds, without "." and "..".
    QList<QByteArray> names() const;
    // What the files directly inside hold, in bytes; folders and links count for nothing.
    qint64 fileBytes() const;

    // Removes `name` from this folder, with all it holds when it is a folder; answers whether it
    // is gone. Stops between entries once `stop` is asked, and leaves a tree deeper than a run's
    // folders ever are where it is.
    bool remove(const QByteArray& name, std::stop_token stop = {}) const;

    // The folder's own permission bits; -1 when closed.
    int mode() const;

private:
    FolderHandle(int fd, QString path);

    int m_fd = -1;
    QString m_path;
};
