/*
 * Has stills read by a separate program under limits of processor time, memory and elapsed time,
 * and turns its streamed reply into facts, pixels, tags or an error. The public calls describe the
 * work in a StillAsk and name its source with a key; readInReader runs the program and
 * StillReplyReader checks the reply as it arrives. Decodes first pass through decodedOnce, which
 * needs both the facts from a table in memory and the pixels from StillDecodedFiles to answer
 * without a reader. Reads of facts alone have a table of their own, while the tag calls keep no
 * results. A source that hit the processor or memory limit is refused later without starting a
 * process, except when writing tags.
 */
#include "Platform/Stills/StillReadProcess.h"

#include "Platform/Stills/ImageFile.h"
#include "Platform/Readers/LimitedProcess.h"
#include "Platform/Log.h"
#include "Platform/RecentTable.h"
#include "Platform/Stills/StillDecodedFiles.h"
#include "Platform/Stills/StillReadWire.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHashFunctions>

#include <atomic>
#include <cstring>

namespace {

LimitedProcess::ReaderProgram& stillProgram()
{
    static LimitedProcess::ReaderProgram program(QStringLiteral("quintara-still-read"));
    return program;
}

// Counts attempts, including those whose program could not be started; calls answered from a table
// add nothing.
std::atomic<qint64> stillReaderStarts{0};

// What one source is called in the tables: a file by its identity, bytes by their digest.
struct StillSourceKey {
    // A file fills the identity and leaves the digest empty, and bytes do the reverse. writeTags
    // passes a key with neither filled, which therefore names no source.
    FileIdentity identity;
    QByteArray digest;
    bool operator==(const StillSourceKey&) const = default;
};

// Takes in the same fields as the comparison, so equal keys hash alike; a field added to the key
// belongs in both.
size_t qHash(const StillSourceKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.identity, key.digest);
}

struct StillDecodedKey {
    StillSourceKey source;
    // The largest side asked for, so one file decoded at 512 and at 1024 has two entries.
    int side = 0;
    int formats = 0;
    bool operator==(const StillDecodedKey&) const = default;
};

size_t qHash(const StillDecodedKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.source, key.side, key.formats);
}

// What an entry holds beside the table's own bookkeeping: the digest of bytes named by their
// digest, and the text of a reason or of the tags.
qint64 keyBytes(const StillSourceKey& key)
{
    return key.digest.size();
}

qint64 factsBytes(const StillDecodedKey& key, const StillReadProcess::StillFacts& facts)
{
    return keyBytes(key.source) + facts.tags.size();
}

// Stills a limit stopped the reader on: the same bytes cost the same on any machine, so they are
// refused again without a second reading. Bounded, least recently used forgotten first.
RecentTable<StillSourceKey, QString>& refusedStills()
{
    // Never deleted, so it stays usable while other statics are destroyed at exit. A QString holds
    // two bytes a character: a reason of 50 characters under a 32-byte digest is charged 132
    // bytes.
    static auto* held = new RecentTable<StillSourceKey, QString>(
        qint64(256) << 10, [](const StillSourceKey& key, const QString& reason) { return keyBytes(key) + reason.size() * 2; });
    return *held;
}

// What each still read was, and its tags when they were asked for: a listing's stills and their
// tags are some kilobytes each.
RecentTable<StillDecodedKey, StillReadProcess::StillFacts>& knownFacts()
{
    static auto* held = new RecentTable<StillDecodedKey, StillReadProcess::StillFacts>(qint64(16) << 20, factsBytes);
    return *held;
}

// What each still decoded in this run was; its pixels are kept on disk (StillDecodedFiles).
RecentTable<StillDecodedKey, StillReadProcess::StillFacts>& decodedFacts()
{
    static auto* held = new RecentTable<StillDecodedKey, StillReadProcess::StillFacts>(qint64(8) << 20, factsBytes);
    return *held;
}

// Names the pixels on disk, so it has to spell out every field that StillDecodedKey compares; with
// one left out, two different pictures would share a file. The colons keep neighbouring numbers
// apart: 1 and 23 would otherwise read like 12 and 3.
QByteArray fileKeyOf(const StillDecodedKey& key)
{
    const FileIdentity& id = key.source.identity;
    return QByteArray::number(id.device) + ':' + QByteArray::number(id.inode) + ':' + QByteArray::number(id.size) + ':'
        + QByteArray::number(id.changedSeconds) + ':' + QByteArray::number(id.changedNanoseconds) + ':'
        + key.source.digest.toHex() + ':' + QByteArray::number(key.side) + ':' + QByteArray::number(key.formats);
}

ImageError stillError(ImageError::Code code, const QString& path, const QString& detail)
{
    return ImageError{code, path, detail};
}

// The number comes from another process, so one that is not listed here still needs an answer and
// becomes decodeFailed.
ImageError::Code codeOf(qint32 reason)
{
    switch (reason) {
    case StillReadReply::notAnImage:
    case StillReadReply::notTaken:
        return ImageError::Code::notAnImage;
    case StillReadReply::tooLarge:
        return ImageError::Code::tooLarge;
    case StillReadReply::unreadable:
        return ImageError::Code::openFailed;
    default:
        return ImageError::Code::decodeFailed;
    }
}

// The formats accepted from the reader. None of them uses a colour table, so the pixel bytes alone
// complete the image.
bool plainFormat(qint32 format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB888:
        return true;
    default:
        return false;
    }
}

constexpr qint64 kMostTextBytes = qint64(8) << 20;

// The reply read as it comes: the numbers, then the pixels straight into the image made for
// them, then the text. Anything else (more bytes, other numbers, more pixels than asked for) is
// no reply of the reader's.
class StillReplyReader {
public:
    StillReplyReader(int maxPixelSize, bool textOnly) : m_maxPixelSize(maxPixelSize), m_textOnly(textOnly) {}

    // Pieces may be cut anywhere: one piece can hold the end of the numbers, all the pixels and
    // the start of the text, and each turn of the loop consumes the part that belongs to the
    // current stage. Returns false as soon as the reply cannot be valid.
    bool take(QByteArrayView said)
    {
        while (!said.isEmpty()) {
            qint64 part = 0;
            if (m_got < qint64(sizeof m_reply)) {
                part = std::min<qint64>(qint64(sizeof m_reply) - m_got, said.size());
                // The numbers are copied as raw memory, so both programs must agree on the layout
                // of StillReadReply. Its fields mean nothing until m_got reaches the full size.
                std::memcpy(reinterpret_cast<char*>(&m_reply) + m_got, said.data(), size_t(part));
                m_got += part;
                // Runs once, on the byte that completes the numbers and before any pixel or text
                // byte is taken, since it sets how many of each may follow.
                if (m_got == qint64(sizeof m_reply) && !prepare())
                    return false;
            } else if (m_pixelsGot < m_pixelBytes) {
                part = std::min<qint64>(m_pixelBytes - m_pixelsGot, said.size());
                // A plain offset works across rows because prepare() has required the sender's
                // line length to equal the image's, padding included.
                std::memcpy(m_image.bits() + m_pixelsGot, said.data(), size_t(part));
                m_pixelsGot += part;
            } else if (m_text.size() < m_reply.textBytes) {
                part = std::min<qint64>(m_reply.textBytes - m_text.size(), said.size());
                m_text.append(said.first(part));
            } else {
                // Everything announced has arrived, so even one further byte spoils the reply.
                return false;
            }
            said = said.sliced(part);
        }
        return true;
    }

    // The numbers are tested first because a reply that never began also has as many pixel bytes
    // as expected, namely none.
    bool complete() const
    {
        return m_got == qint64(sizeof m_reply) && m_pixelsGot == m_pixelBytes && m_text.size() == m_reply.textBytes;
    }
    const StillReadReply& reply() const { return m_reply; }
    QImage image() const { return m_image; }
    const QByteArray& text() const { return m_text; }

private:
    // Checks the numbers against what was asked and allocates the image. The sides are held to the
    // requested size before the allocation, so the reply cannot choose how much memory is taken.
    bool prepare()
    {
        if (m_reply.magic != StillReadReply::kMagic || m_reply.textBytes < 0 || m_reply.textBytes > kMostTextBytes)
            return false;
        // The tag verbs bring no pixels: m_pixelBytes stays 0 and take() goes from the numbers
        // straight to the text.
        if (m_textOnly)
            return m_reply.width == 0 && m_reply.height == 0 && m_reply.status != StillReadReply::vector;
        if (m_reply.status != StillReadReply::decoded) {
            return m_reply.width == 0 && m_reply.height == 0
                && (m_reply.status == StillReadReply::refused || m_reply.status == StillReadReply::vector);
        }
        if (m_reply.storedWidth <= 0 || m_reply.storedHeight <= 0 || m_reply.orientation < 1 || m_reply.orientation > 8)
            return false;
        // A decoded reply without pixels answers only a request for none: with a requested size of
        // 0 it passes, with 1024 it is refused.
        if (m_reply.width == 0 && m_reply.height == 0)
            return m_maxPixelSize <= 0;
        if (m_maxPixelSize <= 0 || m_reply.width <= 0 || m_reply.height <= 0 || m_reply.width > m_maxPixelSize
            || m_reply.height > m_maxPixelSize || !plainFormat(m_reply.format))
            return false;
        m_image = QImage(m_reply.width, m_reply.height, QImage::Format(m_reply.format));
        // QImage pads its lines to four bytes, so an RGB888 picture 5 pixels wide has lines of 16
        // bytes, not 15. Another line length in the reply would shear the picture.
        if (m_image.isNull() || m_image.bytesPerLine() != m_reply.bytesPerLine)
            return false;
        m_pixelBytes = m_image.sizeInBytes();
        return true;
    }

    const int m_maxPixelSize;
    const bool m_textOnly;
    StillReadReply m_reply;
    qint64 m_got = 0;
    QImage m_image;
    qint64 m_pixelBytes = 0;
    qint64 m_pixelsGot = 0;
    QByteArray m_text;
};

// Callers fill this by position, so moving or inserting a field changes what their values mean.
struct StillAsk {
    const char* verb = StillReadVerb::kRead;
    QString source;       // the file's absolute path, or "-" for the bytes
    // What the reader is given as input: the still's bytes, a packet, or the update to write.
    QByteArray input;
    QString path;         // for errors
    StillReadProcess::Formats formats;
    int maxPixelSize = 0;
    // Set only for an opened file; without it the check for a change during the reading is
    // skipped.
    std::optional<FileIdentity> identity;
    std::stop_token stop;
};

// Runs the reader once for `ask` and waits for the outcome. `key` serves only the table of
// refusals; keeping results is left to the callers.
std::expected<StillReadProcess::DecodedStill, ImageError> readInReader(const StillAsk& ask, const StillSourceKey& key)
{
    if (auto reason = refusedStills().recall(key))
        return std::unexpected(stillError(ImageError::Code::tooLarge, ask.path, *reason));

    const bool textOnly = std::strcmp(ask.verb, StillReadVerb::kRead) != 0;
    StillReplyReader reader(ask.maxPixelSize, textOnly);
    LimitedProcess::Request request;
    request.program = StillReadProcess::program();
    request.arguments = {QString::fromLatin1(ask.verb), ask.source,
                         QString::fromLatin1(ask.formats == StillReadProcess::Formats::any ? StillReadVerb::kAny
                                                                                          : StillReadVerb::kPhotos),
                         QString::number(ask.maxPixelSize)};
    request.input = ask.input;
    request.limits = {StillReadProcess::kProcessorSeconds, StillReadProcess::kAddressSpaceBytes,
                      StillReadProcess::kDeadlineMs};
    // The one file a reader writes: the program's staged copy it tags, which grows by what the
    // update holds, written out as the metadata library writes it, and little more.
    if (std::strcmp(ask.verb, StillReadVerb::kWrite) == 0)
        request.limits.fileBytes = 2 * QFileInfo(ask.source).size() + 4 * ask.input.size() + (qint64(1) << 20);
    // Holds a reference to the local reader, which must therefore outlive the run.
    request.onReply = [&reader](QByteArrayView said) { return reader.take(said); };
    request.stop = ask.stop;
    // Relaxed is enough, as no other data is published through this counter.
    stillReaderStarts.fetch_add(1, std::memory_order_relaxed);
    const LimitedProcess::Outcome outcome = LimitedProcess::run(request);

    using LimitedProcess::Ending;
    const auto refusal = [&](const QString& reason) {
        return std::unexpected(stillError(ImageError::Code::decodeFailed, ask.path, reason));
    };
    // Only an ordinary exit goes on to the checks below; every other ending returns an error from
    // here.
    switch (outcome.ending) {
    case Ending::exited:
        break;
    case Ending::processorLimit:
    case Ending::memoryLimit: {
        // A plain read with size 0 fetches facts and tags without pixels, so its message speaks of
        // reading, not decoding.
        const bool tags = std::strcmp(ask.verb, StillReadVerb::kRead) != 0 || ask.maxPixelSize <= 0;
        const QString what = tags ? QStringLiteral("reading it") : QStringLiteral("decoding it");
        const QString reason = outcome.ending == Ending::processorLimit
            ? QStringLiteral("%1 takes more work than any photo needs").arg(what)
            : QStringLiteral("%1 takes more memory than any photo needs").arg(what);
        // Writes are left out because they all share the empty key: one remembered refusal would
        // block every later write. The key holds neither size nor formats, so a limit hit while
        // decoding at one size also refuses other sizes and the facts of that source.
        if (!textOnly || std::strcmp(ask.verb, StillReadVerb::kPacket) == 0)
            refusedStills().remember(key, reason);
        Log::warning(QStringLiteral("Quintara: a still is not read: %1.").arg(reason));
        return std::unexpected(stillError(ImageError::Code::tooLarge, ask.path, reason));
    }
    // This ending and those below leave no mark in the table of refusals, so the next call tries
    // the reader again.
    case Ending::deadline:
        return refusal(QStringLiteral("its reader did not finish within %1 seconds").arg(StillReadProcess::kDeadlineMs / 1000));
    case Ending::crashed:
        return refusal(QStringLiteral("its reader stopped on it"));
    case Ending::replyRefused:
        return refusal(QStringLiteral("its reader gave no usable answer"));
    case Ending::cancelled:
        return refusal(QStringLiteral("its reading was cancelled"));
    case Ending::notStarted:
        return refusal(QStringLiteral("its reader program %1 could not be started").arg(request.program));
    case Ending::readersLost:
        return refusal(QStringLiteral("the program's reader programs were stopped or ended from outside while reading it"));
    case Ending::noLauncher:
        return refusal(QStringLiteral("its reader program %1 could not be started: this process has no launcher of reader programs")
                           .arg(request.program));
    }
    // A clean exit is not enough: with 1000 pixel bytes announced and 999 received, the reply is
    // still refused.
    if (outcome.exitCode != 0 || !reader.complete())
        return refusal(QStringLiteral("its reader gave no usable answer"));
    const StillReadReply& reply = reader.reply();
    // For a refusal the text is the reason in UTF-8; otherwise it holds the tags.
    if (reply.status == StillReadReply::refused)
        return std::unexpected(stillError(codeOf(reply.reason), ask.path, QString::fromUtf8(reader.text())));
    if (ask.identity) {
        // The reader is given a path, which may by now lead to another file than the one opened
        // here. Without this comparison, the new file's picture would be stored under the old
        // file's identity.
        const FileIdentity read{reply.device, reply.inode, reply.size, reply.changedSeconds, reply.changedNanoseconds};
        if (!(read == *ask.identity))
            return refusal(QStringLiteral("it changed while it was read"));
    }
    StillReadProcess::DecodedStill decoded;
    decoded.facts.vector = reply.status == StillReadReply::vector;
    decoded.facts.storedSize = QSize(reply.storedWidth, reply.storedHeight);
    decoded.facts.orientation = reply.orientation;
    decoded.facts.tags = reader.text();
    decoded.image = reader.image();
    return decoded;
}

// The reader gets an absolute path, which does not depend on a working directory, while errors
// keep the path as the caller knows it.
StillAsk fileAsk(const OpenedFile& file, int maxPixelSize, StillReadProcess::Formats formats, std::stop_token stop)
{
    return StillAsk{StillReadVerb::kRead, QFileInfo(file.path()).absoluteFilePath(), {}, file.path(), formats, maxPixelSize,
                    file.identity(), std::move(stop)};
}

std::expected<StillReadProcess::DecodedStill, ImageError> decodedOnce(const StillAsk& ask, const StillSourceKey& source)
{
    const StillDecodedKey key{source, ask.maxPixelSize, int(ask.formats)};
    // The two stores forget independently. When the facts are known but the pixels have been
    // dropped from disk, this falls through and the still is read again.
    if (auto facts = decodedFacts().recall(key)) {
        if (auto image = StillDecodedFiles::shared().recall(fileKeyOf(key)))
            return StillReadProcess::DecodedStill{*facts, std::move(*image)};
    }
    auto decoded = readInReader(ask, source);
    if (!decoded)
        return decoded;
    // A vector file brings no pixels to keep, so its reply is passed on and the next request asks
    // the reader again.
    if (!decoded->facts.vector && !decoded->image.isNull()) {
        StillDecodedFiles::shared().keep(fileKeyOf(key), decoded->image);
        decodedFacts().remember(key, decoded->facts, true);
    }
    return decoded;
}

}  // namespace

namespace StillReadProcess {

QString program()
{
    return stillProgram().path();
}

void useProgram(const QString& path)
{
    stillProgram().use(path);
}

// Asks for size 0, which brings the stored size, orientation and tags without pixels. Errors are
// not kept in this table, though readInReader remembers a limit that was hit.
std::expected<StillFacts, ImageError> facts(const OpenedFile& file, Formats formats, std::stop_token stop)
{
    const StillSourceKey source{file.identity(), {}};
    const StillDecodedKey key{source, 0, int(formats)};
    if (auto known = knownFacts().recall(key))
        return *known;
    auto read = readInReader(fileAsk(file, 0, formats, std::move(stop)), source);
    if (!read)
        return std::unexpected(read.error());
    knownFacts().remember(key, read->facts);
    return read->facts;
}

std::expected<DecodedStill, ImageError> decode(const OpenedFile& file, int maxPixelSize, Formats formats,
                                               std::stop_token stop)
{
    // A size of 0 would reach the reader as a request for facts alone and come back without a
    // picture.
    if (maxPixelSize < 1)
        return std::unexpected(stillError(ImageError::Code::invalidRequest, file.path(), QStringLiteral("no size requested")));
    return decodedOnce(fileAsk(file, maxPixelSize, formats, std::move(stop)), StillSourceKey{file.identity(), {}});
}

std::expected<DecodedStill, ImageError> decodeBytes(const QByteArray& bytes, int maxPixelSize, Formats formats,
                                                    std::stop_token stop)
{
    if (maxPixelSize < 1)
        return std::unexpected(stillError(ImageError::Code::invalidRequest, {}, QStringLiteral("no size requested")));
    // Answered here, so no process is started for empty input.
    if (bytes.isEmpty())
        return std::unexpected(stillError(ImageError::Code::notAnImage, {}, {}));
    // The digest stands in for an identity, so equal bytes from different callers share one entry
    // and one file of pixels.
    const StillSourceKey source{{}, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
    return decodedOnce(StillAsk{StillReadVerb::kRead, QString::fromLatin1(StillReadVerb::kStandardInput), bytes, {},
                                formats, maxPixelSize, std::nullopt, std::move(stop)},
                       source);
}

// Runs the reader on each call, as the tags are not kept; only a packet that hit a limit is
// remembered, by its digest, and refused at once the next time.
std::expected<QByteArray, ImageError> packetTags(const QByteArray& packet)
{
    const StillSourceKey source{{}, QCryptographicHash::hash(packet, QCryptographicHash::Sha256)};
    auto read = readInReader(StillAsk{StillReadVerb::kPacket, QString::fromLatin1(StillReadVerb::kStandardInput), packet,
                                      {}, Formats::photos, 0, std::nullopt, {}},
                             source);
    if (!read)
        return std::unexpected(read.error());
    return read->facts.tags;
}

// The reader changes the file at `path` itself, with `update` as its input. The stop token is
// empty, so a caller cannot cancel a write halfway.
std::expected<QByteArray, ImageError> writeTags(const QString& path, const QByteArray& update)
{
    auto written = readInReader(StillAsk{StillReadVerb::kWrite, QFileInfo(path).absoluteFilePath(), update, path,
                                         Formats::photos, 0, std::nullopt, {}},
                                StillSourceKey{});
    if (!written)
        return std::unexpected(written.error());
    return written->facts.tags;
}

qint64 readsStarted()
{
    return stillReaderStarts.load(std::memory_order_relaxed);
}

// Refusals are kept: a still that hit a limit is refused after this as before. The rest is read
// anew when next asked for.
void forgetDecoded()
{
    decodedFacts().clear();
    StillDecodedFiles::shared().clear();
    knownFacts().clear();
}

}  // namespace StillReadProcess
