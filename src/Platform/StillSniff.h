#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QString>

#include <functional>

// What the first bytes of a raster picture say it is, and the size its header declares, read by
// our own linear look at them and never by an image reader: for the checks made before a picture
// reaches one (the pictures inside an SVG, whose drawing the program bounds by their area), and
// for the words that say what a file refused as a still is. Pure; any thread.
namespace StillSniff {

struct Sniffed {
    QByteArray format;  // "jpeg", "png", "gif", "bmp", "webp"; empty when none of these
    QSize declared;     // invalid when the header does not say, or is cut short
};

Sniffed sniff(QByteArrayView bytes);

// What a file is by its first bytes, told to a user whose file is refused: a photo of the formats
// a listing takes, a picture of another, a clip, a sound file, a document, or text that may be an
// SVG document (which only the program's own check of it decides).
enum class Family { unknown, photo, picture, text, clip, sound, document };

struct Judged {
    Family family = Family::unknown;
    QByteArray format;  // "jpeg", "png", "heif", "webp", "tiff", "avif", "jxl", "mp4", …; empty when unknown
    QString what;       // in a refusal's words: "a WEBP image", "an MP4 clip", "a PDF document"
};

// The first bytes a judgement reads; fewer judge what they can. An ISO file's 'ftyp' box is read
// whole within them, where it fits: a valid HEIC may list a thousand brands before its own.
inline constexpr qsizetype kJudgedBytes = 4096;
// The most bytes an 'ftyp' box that does not fit may take, read whole for its brands.
inline constexpr qsizetype kMostBrandBoxBytes = 64 * 1024;

Judged judge(QByteArrayView head);
// The bytes to judge a file whose first kJudgedBytes are `head` by: more when they begin an
// 'ftyp' box longer than they are (up to kMostBrandBoxBytes), else as many as they are.
qsizetype judgedBytesFor(QByteArrayView head);

// Reads `count` bytes at `offset` into `data`, answering how many it read (fewer at the end).
using ByteReader = std::function<qint64(qint64 offset, char* data, qint64 count)>;

// How a JPEG, PNG or HEIF file is laid out, by a walk over its segments, chunks or boxes (and a
// JPEG's coded data, byte by byte): one pass over the file, whatever it declares.
struct Layout {
    bool endsEarly = false;  // the file stops before its last segment, chunk or box ends
    bool pastFirstScan = false;  // a JPEG that ends early stops after its first scan began, not in its headers
    int jpegFrame = 0;       // the marker of a JPEG's frame (0xC0 baseline, 0xC3 lossless, …); 0 when none
    int jpegPrecision = 0;   // the bits of each sample that frame declares (8, 12 or 16); 0 when none
};

// `format` as judged: "jpeg", "png", "heif" or "avif"; any other is laid out as whole.
Layout layout(QByteArrayView format, const ByteReader& read, qint64 size);

}  // namespace StillSniff
