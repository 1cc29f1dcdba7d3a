#pragma once

#include <QString>

// A failed file operation: what was done, on which path, and what the system said.
struct FileError {
    QString operation;  // "read", "write", "create folder", …
    QString path;
    QString reason;

    QString description() const
    {
        return QStringLiteral("Could not %1 “%2”: %3").arg(operation, path, reason);
    }
};
