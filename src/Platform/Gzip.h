#pragma once

#include <QByteArray>
#include <QString>

#include <expected>

// Gzip streams inflated in memory, for the compressed SVG form. The output is capped before it
// is allocated, so a small file that would inflate to gigabytes is refused after the cap rather
// than read whole; damage anywhere (a bad block, a checksum or length that does not match,
// bytes after the last member) fails the whole stream. Pure; any thread.
namespace Gzip {

// Starts with the gzip magic bytes.
bool recognises(const QByteArray& bytes);

struct Error {
    enum class Kind { damaged, tooLarge };
    Kind kind = Kind::damaged;
    QString detail;
};

// Every member in turn, concatenated, as gzip itself reads a multi-member file.
std::expected<QByteArray, Error> inflate(const QByteArray& bytes, qsizetype maxBytes);

}  // namespace Gzip
