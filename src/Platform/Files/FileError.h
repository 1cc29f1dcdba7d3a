#pragma once

#include <QString>

#include <cerrno>

// A failed file operation: what was done, on which path, and what the system said.
struct FileError {
    QString operation;  // "read", "write", "copy", "create folder", …
    QString path;
    QString reason;     // the system's text for the error, or ours where the system gave none
    int code = 0;       // the system's error number; 0 when the failure carried none

    // A stop asked for by the caller, not a failure to show.
    bool isCancelled() const { return code == ECANCELED; }

    QString description() const
    {
        return QStringLiteral("Could not %1 “%2”: %3").arg(operation, path, reason);
    }

    // The error as the system reported it on this operation and path.
    static FileError fromErrno(const QString& operation, const QString& path, int code);
};
