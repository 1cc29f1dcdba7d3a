#pragma once

#include <QByteArray>
#include <QString>

#include <expected>

// Deflated data inflated in memory: the compressed SVG form (gzip) and the compressed text of a
// PNG (zlib). The output is capped before it is allocated, so a small file that would inflate to
// gigabytes is refused after the cap rather than read whole; damage anywhere (a bad block, a
// checksum or length that does not match, bytes after the last member) fails the whole stream.
// Pure; any thread.
namespace Gzip {

// How the deflated data is wrapped.
enum class Framing {
    gzip,  // gzip's header and trailer, member after member as gzip writes an appended file
    zlib,  // zlib's, one stream
};

// Starts with the gzip magic bytes.
bool recognises(QByteArrayView bytes);

struct Error {
    enum class Kind { damaged, tooLarge };
    Kind kind = Kind::damaged;
    QString detail;
    QByteArray inflated;  // what came out before the damage or the cap, never more than the cap
};

// Every member in turn, concatenated, as gzip itself reads a multi-member file.
std::expected<QByteArray, Error> inflate(QByteArrayView bytes, qsizetype maxBytes, Framing framing = Framing::gzip);

}  // namespace Gzip
