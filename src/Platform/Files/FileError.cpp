/*
 * Builds a FileError holding both the error number and its system text.
 */
#include "Platform/Files/FileError.h"

#include <QtGlobal>

FileError FileError::fromErrno(const QString& operation, const QString& path, int code)
{
    return FileError{operation, path, qt_error_string(code), code};
}
