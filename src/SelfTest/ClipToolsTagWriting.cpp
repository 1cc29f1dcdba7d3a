/*
 * Checks that copies on disk are verified correctly and that written media tags can be read back,
 * using real files in scratch folders. The entry point runs copy verification, the vision mapping
 * check and the tag writer in turn, and stops at the first that goes wrong. An outcome keeps a
 * failed check apart from a harness error because the two end differently: the first leaves the
 * folders in place, the second removes them.
 */
#include "SelfTest/ClipToolsSections.h"

#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Covers/CoverFiles.h"
#include "Services/Library/LibraryCopy.h"
#include "Support/ListingTagReader.h"
#include "Support/ListingTagWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QJsonDocument>
#include <QUuid>

namespace SelfTest::ClipTools {

namespace {

// Sections 17 to 19 share this one report of a harness error, whichever of them it hit.
const QString kVerifyHarnessThrew = QStringLiteral("verify harness threw: ");
constexpr int kCopyBytes = 200000;

// What a harness step that went wrong says; empty when it went right.
using HarnessError = QString;

// NewOnly refuses a name that already exists, so each file needs a fresh name in its folder. The
// flush pushes buffered bytes out while an error can still be reported.
HarnessError writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(bytes) != bytes.size() || !out.flush())
        return QStringLiteral("could not write %1: %2").arg(path, out.errorString());
    return {};
}

HarnessError readWholeFile(const QString& path, QByteArray& bytes)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("could not read %1: %2").arg(path, in.errorString());
    bytes = in.readAll();
    return {};
}

// An 8 × 8 picture with alpha and nothing drawn, in the named format; empty when the encoder
// refused it, which the caller reports rather than testing the writer on an empty file.
QByteArray blankPicture(const char* format)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// The round-trip checks spell these values out again, so a change here must be made there too.
// With index 3 the expected code is PB_03 for orientation H and PB_03V for V.
MediaTag writtenTag(const char* orientation, MediaTag::Source source)
{
    MediaTag tag;
    tag.zone = QStringLiteral("P");
    tag.sub = QStringLiteral("PB");
    tag.index = 3;
    tag.room = QStringLiteral("primary bathroom");
    tag.label = QStringLiteral("Vanity push");
    tag.orientation = QString::fromLatin1(orientation);
    tag.source = source;
    tag.confidence = 1.0;
    return tag;
}

QString describedTag(const std::optional<MediaTag>& tag)
{
    if (!tag)
        return QStringLiteral("nil");
    return QString::fromUtf8(QJsonDocument(toJson(*tag)).toJson(QJsonDocument::Compact));
}

// Where a section's check failed, the run ends with its line and the folders stay for a look;
// a harness error ends it with the shared report once the folders are gone.
struct UnitOutcome {
    // Nonzero once a check has failed and printed its line; zero together with an empty harness
    // text means that the section passed.
    int status = 0;
    HarnessError harness;
};

UnitOutcome checkFailed(const QString& message)
{
    return {fail(message), {}};
}

// Expects verify to answer with the file names of the sources whose copy is bad: an empty list for
// a good copy, orig.mp4 for a bad one. The names are the source's, not the copy's.
UnitOutcome copyVerification(const QString& folder)
{
    const QDir dir(folder);
    QByteArray original(kCopyBytes, Qt::Uninitialized);
    // The bytes count from 0 to 250 and start over, so neighbouring bytes differ. The array starts
    // uninitialised, so this loop has to fill the whole of it.
    for (int i = 0; i < kCopyBytes; ++i)
        original[i] = char(i % 251);
    // The flipped byte is at 200000 - 100 = 199900. The size stays equal to the original's, so
    // comparing sizes can't catch it and the contents near the end have to be read.
    QByteArray corrupt = original;
    corrupt[kCopyBytes - 100] = char(~corrupt[kCopyBytes - 100]);
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"orig.mp4", original},
        {"good.mp4", original},
        {"short.mp4", original.left(kCopyBytes - 1)},
        {"corrupt.mp4", corrupt},
    };
    for (const auto& file : files) {
        if (HarnessError error = writeWholeFile(dir.filePath(QString::fromLatin1(file.name)), file.bytes); !error.isEmpty())
            return {0, error};
    }
    const QString source = dir.filePath(QStringLiteral("orig.mp4"));
    const struct {
        const char* copy;
        QStringList expected;
        const char* message;
    } rows[] = {
        {"good.mp4", {}, "verify: an identical copy must pass"},
        {"short.mp4", {QStringLiteral("orig.mp4")}, "verify: a truncated copy must fail (size)"},
        {"corrupt.mp4", {QStringLiteral("orig.mp4")}, "verify: tail corruption must fail (byte sample)"},
    };
    for (const auto& row : rows) {
        if (LibraryCopy::verify({{source, dir.filePath(QString::fromLatin1(row.copy))}}) != row.expected)
            return checkFailed(QString::fromUtf8(row.message));
    }
    print(QStringLiteral("OK: safe-to-format verify — identical passes; truncation and tail corruption fail"));
    return {};
}

// A mismatch in what was written or read back is a failed check; a fixture or cover that couldn't
// be produced is a harness error.
UnitOutcome tagWriteSide(const QString& folder)
{
    const QDir dir(folder);
    const MediaTag written = writtenTag("H", MediaTag::Source::manual);
    const QString shot = dir.filePath(QStringLiteral("shot.jpg"));
    const QString out = dir.filePath(QStringLiteral("out.jpg"));
    const QByteArray jpeg = blankPicture("jpeg");
    if (jpeg.isEmpty())
        return {0, QStringLiteral("the 8×8 JPEG fixture could not be encoded")};
    if (HarnessError error = writeWholeFile(shot, jpeg); !error.isEmpty())
        return {0, error};
    if (!ListingTagWriter::embed(written, shot, out))
        return checkFailed(QStringLiteral("writer: lossless embed refused a plain JPEG"));
    const std::optional<MediaTag> embedded = ListingTagReader::embeddedXMPTag(out);
    if (!embedded)
        return checkFailed(QStringLiteral("round trip: the reader found no XMP in the writer's output"));
    // The tag went in as manual but has to come back as xmp, so the source tells where the reader
    // found it. Orientation H adds nothing to the code.
    if (embedded->zone != QStringLiteral("P") || embedded->sub != QStringLiteral("PB") || embedded->index != 3 ||
        embedded->room != QStringLiteral("primary bathroom") || embedded->code() != QStringLiteral("PB_03") ||
        embedded->source != MediaTag::Source::xmp)
        return checkFailed(QStringLiteral("round trip: fields did not survive (got %1)").arg(describedTag(embedded)));

    // One byte is enough, as the check concerns the sidecar and not the content of the video.
    const QString walk = dir.filePath(QStringLiteral("walk.mp4"));
    if (HarnessError error = writeWholeFile(walk, QByteArrayLiteral("x")); !error.isEmpty())
        return {0, error};
    const bool sidecarWritten = ListingTagWriter::writeSidecar(written, walk);
    const std::optional<MediaTag> sidecar = ListingTagReader::sidecarTag(walk);
    if (!sidecarWritten || !sidecar || sidecar->code() != QStringLiteral("PB_03") ||
        sidecar->room != QStringLiteral("primary bathroom"))
        return checkFailed(QStringLiteral("round trip: the sidecar the writer wrote didn't read back"));

    const QString name = QStringLiteral("Sample");
    // Position 4 is padded to 004 and followed by the tag's code. Position 12 has no tag, so 012
    // goes straight on to the name with no empty slot between underscores.
    if (ListingTagWriter::deliveryName(4, written, name, QStringLiteral("jpg")) != QStringLiteral("004_PB_03_Sample.jpg") ||
        ListingTagWriter::deliveryName(12, std::nullopt, name, QStringLiteral("jpg")) != QStringLiteral("012_Sample.jpg"))
        return checkFailed(QStringLiteral("delivery names must follow NNN_code_name / NNN_name"));

    const QString seed = dir.filePath(QStringLiteral("seed.png"));
    const QByteArray png = blankPicture("png");
    if (png.isEmpty())
        return {0, QStringLiteral("the 8×8 PNG fixture could not be encoded")};
    if (HarnessError error = writeWholeFile(seed, png); !error.isEmpty())
        return {0, error};
    // A cover may carry its tag inside the picture or in a sidecar. The embedded one wins, and the
    // sidecar is read just when there is none.
    const auto coverTagOf = [](const QString& cover) {
        if (auto tag = ListingTagReader::embeddedXMPTag(cover))
            return tag;
        return ListingTagReader::sidecarTag(cover);
    };
    QByteArray seedBytes;
    if (HarnessError error = readWholeFile(seed, seedBytes); !error.isEmpty())
        return {0, error};
    const QString vertical = dir.filePath(QStringLiteral("Thumbnail-9x16.png"));
    if (const auto wrote = CoverFiles::writeCover(seedBytes, vertical, writtenTag("V", MediaTag::Source::manual)); !wrote)
        return {0, wrote.error().description()};
    const std::optional<MediaTag> stamped = coverTagOf(vertical);
    if (!stamped || stamped->zone != QStringLiteral("P") || stamped->code() != QStringLiteral("PB_03V"))
        return checkFailed(QStringLiteral("cover PNG must carry the hero's tag (embed or sidecar), V per its format"));

    // Read from disk again, so the second cover starts from the seed file and not from a buffer
    // already handed to the first call.
    if (HarnessError error = readWholeFile(seed, seedBytes); !error.isEmpty())
        return {0, error};
    const QString visionCover = dir.filePath(QStringLiteral("Thumbnail-vision.png"));
    // The tag differs from the first cover's in its source alone, so the source has to decide that
    // nothing is stamped. The write itself must still succeed.
    if (const auto wrote = CoverFiles::writeCover(seedBytes, visionCover, writtenTag("V", MediaTag::Source::vision)); !wrote)
        return {0, wrote.error().description()};
    if (ListingTagReader::embeddedXMPTag(visionCover) || ListingTagReader::sidecarTag(visionCover))
        return checkFailed(QStringLiteral("record law: a vision tag stamped the cover — choices must never become the record"));
    print(QStringLiteral("OK: write side — embed + sidecar round-trip through the reader; delivery names hold; cover "
                         "PNG stamped; vision never stamps"));
    return {};
}

// The random part keeps a folder left behind by a failed check from colliding with a new run. An
// empty answer means that no folder was made.
QString scratchFor(const char* prefix)
{
    return privateFolder(QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces));
}

}  // namespace

int copiesVisionAndTagWriting()
{
    QStringList made;  // newest last
    // Captures the list by reference, so it removes the folders made up to the moment of the
    // error, newest first. Returning a status directly bypasses it and leaves them.
    const auto harnessFailed = [&made](const HarnessError& error) {
        for (auto folder = made.crbegin(); folder != made.crend(); ++folder)
            removePrivateFolder(*folder);
        return fail(kVerifyHarnessThrew + error);
    };

    const QString ingest = scratchFor("IngestVerify-");
    if (ingest.isEmpty())
        return harnessFailed(QStringLiteral("no private scratch folder could be made"));
    made.append(ingest);
    if (const UnitOutcome copies = copyVerification(ingest); copies.status || !copies.harness.isEmpty())
        return copies.status ? copies.status : harnessFailed(copies.harness);

    // This section has no harness error to report: its status is passed on as it is, and the
    // ingest folder stays when it fails.
    if (const int status = visionIdentifierMapping())
        return status;

    const QString tagWrite = scratchFor("TagWrite-");
    if (tagWrite.isEmpty())
        return harnessFailed(QStringLiteral("no private scratch folder could be made"));
    made.append(tagWrite);
    if (const UnitOutcome written = tagWriteSide(tagWrite); written.status || !written.harness.isEmpty())
        return written.status ? written.status : harnessFailed(written.harness);

    removePrivateFolder(tagWrite);
    removePrivateFolder(ingest);
    return 0;
}

}  // namespace SelfTest::ClipTools
