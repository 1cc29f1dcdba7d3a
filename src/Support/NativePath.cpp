/*
 * Wraps the bytes Qt uses for file names in a standard path.
 */
#include "Support/NativePath.h"

#include <QFile>

std::filesystem::path nativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}
