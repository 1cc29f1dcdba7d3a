/*
 * Names a file's family, format and wording by trying signatures on its leading bytes in a fixed
 * order, the first match deciding. Exact signatures that contain a looser one are tried before it,
 * and the loosest, bit patterns of sound frames and plain markup, come near the end. Files that
 * open with an 'ftyp' box are settled by their brands alone. For those, judgedBytesFor tells how
 * many bytes are wanted, so that a long brand list can be seen whole. Nothing is kept between
 * calls.
 */
#include "Platform/StillSniff.h"

#include <QList>

namespace {

using StillSniff::Family;
using StillSniff::Judged;

Judged judgedAs(Family family, const char* format, const char* what)
{
    return Judged{family, QByteArray(format), QString::fromUtf8(what)};
}

// The text's bytes as written, a NUL among them included.
template <qsizetype N>
QByteArrayView judgeBytes(const char (&text)[N])
{
    // A literal turned straight into a view ends at its first NUL, so "II*\0" would be compared as
    // three bytes; N - 1 drops the terminator alone.
    return QByteArrayView(text, N - 1);
}

bool judgeHas(QByteArrayView b, qsizetype at, QByteArrayView text)
{
    // Bytes too short to hold the text answer false, so callers may probe at an offset without
    // checking the length themselves.
    return at >= 0 && at + text.size() <= b.size() && b.sliced(at, text.size()) == text;
}

// The brands of an ISO media file's leading 'ftyp' box: its major brand and those it is
// compatible with, as far as the bytes read hold them.
QList<QByteArrayView> judgeBrands(QByteArrayView b)
{
    QList<QByteArrayView> brands;
    if (!judgeHas(b, 4, "ftyp") || b.size() < 12)
        return brands;
    const quint32 boxSize = quint32(uchar(b[0])) << 24 | quint32(uchar(b[1])) << 16 | quint32(uchar(b[2])) << 8 | uchar(b[3]);
    // At least 16, so that a box size of 0 or 1, which is no plain length, still leaves the major
    // brand at 8 in reach. A box of 24 bytes gives the brands at 8, 16 and 20. The views returned
    // point into b and last no longer than its bytes.
    const qsizetype end = std::min<qsizetype>(b.size(), std::max<quint32>(boxSize, 16));
    for (qsizetype at = 8; at + 4 <= end; at += 4)
        if (at != 12)  // the minor version
            brands.append(b.sliced(at, 4));
    return brands;
}

// A photo or picture of the ISO family, else a clip or a sound file by its major brand.
Judged judgeIsoMedia(QByteArrayView b)
{
    const QList<QByteArrayView> brands = judgeBrands(b);
    if (brands.isEmpty())
        return {};
    // Looks at every brand, not just the major one, since a picture may name its own format only
    // among the compatible ones.
    const auto has = [&](std::initializer_list<const char*> names) {
        for (QByteArrayView brand : brands)
            for (const char* name : names)
                if (brand == QByteArrayView(name))
                    return true;
        return false;
    };
    // The order matters: AVIF and HEIC files commonly list the general 'mif1' as well, so the
    // specific brands are asked for before it. Brands of 'mif1' and 'heic' together make a HEIC
    // photo.
    if (has({"avif", "avis"}))
        return judgedAs(Family::picture, "avif", "an AVIF image");
    if (has({"heic", "heix", "hevc", "hevx", "heim", "heis", "hevm", "hevs"}))
        return judgedAs(Family::photo, "heif", "a HEIC photo");
    if (has({"mif1", "msf1"}))
        return judgedAs(Family::photo, "heif", "a HEIF photo");
    if (has({"crx "}))
        return judgedAs(Family::picture, "cr3", "a CR3 camera raw photo");
    if (has({"jp2 ", "jpx ", "jpm "}))
        return judgedAs(Family::picture, "jp2", "a JPEG 2000 image");
    // judgeBrands puts the major brand first. From here only that one counts, because clips and
    // sound files share many compatible brands.
    const QByteArrayView major = brands.first();
    if (major == "qt  ")
        return judgedAs(Family::clip, "mov", "a MOV clip");
    if (major == "M4A " || major == "M4B " || major == "M4P ")
        return judgedAs(Family::sound, "m4a", "an M4A sound file");
    if (major.startsWith("3g"))
        return judgedAs(Family::clip, "3gp", "a 3GP clip");
    if (major == "M4V " || major == "M4VH" || major == "M4VP")
        return judgedAs(Family::clip, "m4v", "an M4V clip");
    // A major brand that matched nothing above is taken for an MP4 clip, not left unknown.
    return judgedAs(Family::clip, "mp4", "an MP4 clip");
}

bool judgeIsNetpbm(QByteArrayView b)
{
    // A letter and a digit alone would match much plain text, so white space or a comment must
    // follow: "P6\n" passes and "P6x" does not.
    return b.size() >= 3 && b[0] == 'P' && b[1] >= '1' && b[1] <= '7'
        && (b[2] == ' ' || b[2] == '\n' || b[2] == '\r' || b[2] == '\t' || b[2] == '#');
}

Judged judgeNetpbm(char kind)
{
    // The digit has passed judgeIsNetpbm, so the default stands for '3' and '6'. Each format has a
    // text and a binary digit, except '7'.
    switch (kind) {
    case '1':
    case '4': return judgedAs(Family::picture, "pbm", "a PBM image");
    case '2':
    case '5': return judgedAs(Family::picture, "pgm", "a PGM image");
    case '7': return judgedAs(Family::picture, "pam", "a PAM image");
    default: return judgedAs(Family::picture, "ppm", "a PPM image");
    }
}

// Text, as an SVG document begins: markup after any byte order mark and white space (which may
// run past the bytes judged), or bytes of the compressed form.
bool judgeIsMarkup(QByteArrayView b)
{
    if (b.startsWith("\x1F\x8B") || b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF"))
        return true;
    if (b.startsWith("\xEF\xBB\xBF"))
        b = b.sliced(3);
    // Remembers whether there was anything before white space is stripped: bytes that are all
    // white space count as text, since markup may follow later, while an empty file does not.
    const bool held = !b.isEmpty();
    while (!b.isEmpty() && (b[0] == ' ' || b[0] == '\t' || b[0] == '\r' || b[0] == '\n'))
        b = b.sliced(1);
    return b.startsWith("<") || (held && b.isEmpty());
}

// An MPEG transport stream: a sync byte every 188 bytes (192 in a camera's M2TS).
bool judgeIsTransportStream(QByteArrayView b, qsizetype first, qsizetype packet)
{
    // The size must exceed the second sync byte's index: 189 bytes at least for a packet of 188
    // from 0, and 197 for one of 192 from 4.
    return b.size() > first + packet && b[first] == '\x47' && b[first + packet] == '\x47';
}

// MPEG sound frames: an 11-bit sync, a layer, and no bits a frame never has.
bool judgeIsMpegSound(QByteArrayView b)
{
    if (b.size() < 4 || uchar(b[0]) != 0xFF || (uchar(b[1]) & 0xE0) != 0xE0)
        return false;
    // Layer bits of zero are reserved in MPEG sound, and are what AAC frames carry. A rate of 15
    // and version bits of 01 are not allowed either. FF FB 90 passes, with layer bits 1, rate 9
    // and version bits 11.
    const uchar layer = (uchar(b[1]) >> 1) & 0x03;
    const uchar rate = uchar(b[2]) >> 4;
    return layer != 0 && rate != 0x0F && (uchar(b[1]) & 0x18) != 0x08;
}

}  // namespace

namespace StillSniff {

qsizetype judgedBytesFor(QByteArrayView head)
{
    if (!judgeHas(head, 4, "ftyp"))
        return head.size();
    const quint32 boxSize =
        quint32(uchar(head[0])) << 24 | quint32(uchar(head[1])) << 16 | quint32(uchar(head[2])) << 8 | uchar(head[3]);
    // Never fewer than the bytes given. With 4096 in hand, a box of 24 bytes answers 4096, one of
    // 6000 answers 6000, and one that claims a million answers 65536.
    return std::max(head.size(), std::min<qsizetype>(boxSize, kMostBrandBoxBytes));
}

Judged judge(QByteArrayView b)
{
    if (b.startsWith("\xFF\xD8\xFF"))
        return judgedAs(Family::photo, "jpeg", "a JPEG photo");
    if (b.startsWith("\x89PNG\r\n\x1A\n"))
        return judgedAs(Family::photo, "png", "a PNG photo");
    // Final either way: a box too short to hold a major brand comes back unknown, and no later
    // test is tried.
    if (judgeHas(b, 4, "ftyp"))
        return judgeIsoMedia(b);
    // The bare sound streams of Dolby and DTS, by their sync words.
    if (b.startsWith("\x0B\x77") && b.size() >= 6)
        return (uchar(b[5]) >> 3) > 10 ? judgedAs(Family::sound, "eac3", "an E-AC-3 sound file")
                                       : judgedAs(Family::sound, "ac3", "an AC-3 sound file");
    if (b.startsWith("\x7F\xFE\x80\x01") || b.startsWith("\xFE\x7F\x01\x80") || b.startsWith("\x1F\xFF\xE8\x00"))
        return judgedAs(Family::sound, "dts", "a DTS sound file");
    if (judgeHas(b, 4, "\xF8\x72\x6F\xBA"))
        return judgedAs(Family::sound, "truehd", "a Dolby TrueHD sound file");
    // Boxes that a QuickTime file without an 'ftyp' box may begin with.
    for (const char* box : {"moov", "mdat", "wide", "free", "skip", "pnot"})
        if (judgeHas(b, 4, box))
            return judgedAs(Family::clip, "mov", "a MOV clip");
    // RIFF is only a container: its length sits at 4 and its kind at 8. A kind not listed here
    // falls through to the later tests.
    if (b.startsWith("RIFF") && b.size() >= 12) {
        if (judgeHas(b, 8, "WEBP"))
            return judgedAs(Family::picture, "webp", "a WEBP image");
        if (judgeHas(b, 8, "AVI "))
            return judgedAs(Family::clip, "avi", "an AVI clip");
        if (judgeHas(b, 8, "WAVE"))
            return judgedAs(Family::sound, "wav", "a WAV sound file");
    }
    // Both byte orders of TIFF, with the version 42 ('*') or the 43 ('+') of BigTIFF; the NUL is
    // part of each signature.
    if (b.startsWith(judgeBytes("II*\0")) || b.startsWith(judgeBytes("MM\0*")) || b.startsWith(judgeBytes("II+\0"))
        || b.startsWith(judgeBytes("MM\0+"))) {
        // A CR2 file is a TIFF with its own mark at 8, so it has to be asked for before the
        // general answer.
        if (judgeHas(b, 8, "CR\x02"))
            return judgedAs(Family::picture, "cr2", "a CR2 camera raw photo");
        return judgedAs(Family::picture, "tiff", "a TIFF image");
    }
    if (b.startsWith("IIRO") || b.startsWith("IIRS") || b.startsWith(judgeBytes("IIU\0")))
        return judgedAs(Family::picture, "raw", "a camera raw photo");
    if (b.startsWith("\xFF\x0A") || b.startsWith(judgeBytes("\0\0\0\x0CJXL \r\n\x87\n")))
        return judgedAs(Family::picture, "jxl", "a JPEG XL image");
    if (b.startsWith(judgeBytes("\0\0\0\x0CjP  \r\n\x87\n")) || b.startsWith("\xFF\x4F\xFF\x51"))
        return judgedAs(Family::picture, "jp2", "a JPEG 2000 image");
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a"))
        return judgedAs(Family::picture, "gif", "a GIF image");
    // Two letters are a weak sign, so the 14 bytes of a BMP file header must be there too.
    if (b.startsWith("BM") && b.size() >= 14)
        return judgedAs(Family::picture, "bmp", "a BMP image");
    if (judgeIsNetpbm(b))
        return judgeNetpbm(b[1]);
    if (b.startsWith("/* XPM */"))
        return judgedAs(Family::picture, "xpm", "an XPM image");
    // Types 1 and 2, icons and cursors, get the same answer.
    if (b.startsWith(judgeBytes("\0\0\1\0")) || b.startsWith(judgeBytes("\0\0\2\0")))
        return judgedAs(Family::picture, "ico", "an ICO icon");
    if (b.startsWith("8BPS"))
        return judgedAs(Family::picture, "psd", "a PSD image");
    if (b.startsWith("\x76\x2F\x31\x01"))
        return judgedAs(Family::picture, "exr", "an EXR image");
    if (b.startsWith("#?RADIANCE") || b.startsWith("#?RGBE"))
        return judgedAs(Family::picture, "hdr", "an HDR image");
    if (b.startsWith("qoif"))
        return judgedAs(Family::picture, "qoi", "a QOI image");
    // WebM and Matroska open with the same four bytes. The document type comes at no fixed offset,
    // so the name is searched for throughout the bytes given.
    if (b.startsWith("\x1A\x45\xDF\xA3")) {
        if (b.indexOf("webm") >= 0)
            return judgedAs(Family::clip, "webm", "a WEBM clip");
        return judgedAs(Family::clip, "mkv", "an MKV clip");
    }
    if (b.startsWith(judgeBytes("\0\0\1\xBA")))
        return judgedAs(Family::clip, "mpeg", "an MPEG clip");
    if (judgeIsTransportStream(b, 0, 188))
        return judgedAs(Family::clip, "ts", "an MPEG-TS clip");
    // Here a four-byte prefix comes before each 188-byte packet, which puts the first sync byte at
    // 4.
    if (judgeIsTransportStream(b, 4, 192))
        return judgedAs(Family::clip, "m2ts", "an M2TS clip");
    if (b.startsWith("FLV\x01"))
        return judgedAs(Family::clip, "flv", "an FLV clip");
    if (b.startsWith("\x30\x26\xB2\x75\x8E\x66\xCF\x11"))
        return judgedAs(Family::clip, "wmv", "a WMV clip");
    if (b.startsWith("\x06\x0E\x2B\x34"))
        return judgedAs(Family::clip, "mxf", "an MXF clip");
    if (b.startsWith("OggS"))
        return judgedAs(Family::sound, "ogg", "an OGG sound file");
    if (b.startsWith("fLaC"))
        return judgedAs(Family::sound, "flac", "a FLAC sound file");
    if (b.startsWith("FORM") && (judgeHas(b, 8, "AIFF") || judgeHas(b, 8, "AIFC")))
        return judgedAs(Family::sound, "aiff", "an AIFF sound file");
    if (b.startsWith("caff"))
        return judgedAs(Family::sound, "caf", "a CAF sound file");
    // The tag alone decides; the sound behind it is not looked at.
    if (b.startsWith("ID3"))
        return judgedAs(Family::sound, "mp3", "an MP3 sound file");
    // The mask keeps the sync and layer bits and ignores the version and checksum bits. F1 and F9
    // both give F0 and match; FB gives F2 and is left to the MPEG test below.
    if (b.size() >= 2 && uchar(b[0]) == 0xFF && (uchar(b[1]) & 0xF6) == 0xF0)
        return judgedAs(Family::sound, "aac", "an AAC sound file");
    if (judgeIsMpegSound(b))
        return judgedAs(Family::sound, "mp3", "an MP3 sound file");
    if (b.startsWith("%PDF"))
        return judgedAs(Family::document, "pdf", "a PDF document");
    // Documents packed as ZIP, such as DOCX, get this answer too.
    if (b.startsWith("PK\x03\x04"))
        return judgedAs(Family::document, "zip", "a ZIP archive");
    // Any markup lands here, HTML included, so "svg" is only a possibility, and the wording stays
    // empty.
    if (judgeIsMarkup(b))
        return judgedAs(Family::text, "svg", "");
    return {};
}

}  // namespace StillSniff
