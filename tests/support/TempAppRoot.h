#pragma once

#include "Platform/Defaults.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A temporary home for one test: the standard folders live below it and the settings are a
// fresh in-memory store. Both are put back when it goes.
class TempAppRoot {
public:
    TempAppRoot();
    ~TempAppRoot();
    TempAppRoot(const TempAppRoot&) = delete;
    TempAppRoot& operator=(const TempAppRoot&) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& relative) const { return m_dir.filePath(relative); }
    Defaults& defaults() { return *m_defaults; }

    // Writes a file below the root (folders made as needed) and answers its path.
    QString writeFile(const QString& relative, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
    std::shared_ptr<Defaults> m_defaults;
};
