#pragma once

#include <QtGlobal>

// What the program and its still reader (src/StillRead) tell each other through the pipes of one
// run. The program names the verb, the source (a file's path, or "-" for the bytes on the
// standard input), which formats may be decoded, and the longest side it wants; the reader
// answers these numbers, then the pixels (height × bytesPerLine bytes), then `textBytes` bytes of
// text: the tags as JSON, or why the still was refused. Both run on the same machine, so the
// numbers go as they lie in memory.
struct StillReadReply {
    enum Status : qint32 {
        decoded = 0,   // the facts, the pixels when any were asked for, and the tags
        refused = 1,   // the text says why
        vector = 2,    // an SVG document, which the program checks and draws itself
    };
    enum Reason : qint32 {
        notAnImage = 1,
        notTaken = 2,   // a format the caller does not take
        tooLarge = 3,
        damaged = 4,
        unreadable = 5,
    };
    qint32 magic = kMagic;
    qint32 status = refused;
    qint32 reason = 0;
    qint32 orientation = 1;
    // The file read, as the reader found it; zero for bytes from the standard input.
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 changedSeconds = 0;
    qint64 changedNanoseconds = 0;
    qint32 storedWidth = 0;   // as stored, before the orientation is applied
    qint32 storedHeight = 0;
    qint32 width = 0;         // of the pixels that follow, upright; 0 when none follow
    qint32 height = 0;
    qint32 bytesPerLine = 0;
    qint32 format = 0;        // a QImage::Format
    qint64 textBytes = 0;

    static constexpr qint32 kMagic = 0x51535452;
};

namespace StillReadVerb {
// Arguments: verb, source, formats, longest side.
inline constexpr char kRead[] = "read";      // the facts, with pixels when a side is given, else with the tags
inline constexpr char kPacket[] = "packet";  // the properties of the XMP packet on the standard input
inline constexpr char kWrite[] = "write";    // the update on the standard input merged into the file named
inline constexpr char kPhotos[] = "photos";  // JPEG, PNG, HEIC and HEIF only
inline constexpr char kAny[] = "any";        // any raster format the image readers know
inline constexpr char kStandardInput[] = "-";
}  // namespace StillReadVerb
