/*
 * Runs the reader program under limits, to learn a file's facts or to decode a run of its
 * pictures, and turns its exit code and reply into facts, pictures or an error. Files are known by
 * the identity of an open descriptor, not by path: admit, facts and openAdmitted look that up in
 * AdmittedMedia first, and readFirst starts the reader for a file not found there unless a
 * remembered refusal answers. pictures and openInput admit their file before they go on. The
 * refusals, the count of starts and the counts of picture runs are shared by the whole process.
 */
#include "Platform/Media/MediaReadProcess.h"

#include "Platform/Media/AdmittedMedia.h"
#include "Platform/FrameBudget.h"
#include "Platform/Readers/LimitedProcess.h"
#include "Platform/Media/MediaFFmpeg.h"
#include "Platform/Media/MediaFacts.h"
#include "Platform/RecentTable.h"
#include "Platform/TextForms.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

#include <sys/stat.h>

namespace {

// Made on first use: a benchmark names its reader before main, when a global might not stand yet.
LimitedProcess::ReaderProgram& readerProgram()
{
    static LimitedProcess::ReaderProgram program(QStringLiteral("quintara-media-read"));
    return program;
}

// Counts starts for facts and for pictures alike. No other data is published through it, so
// relaxed order is enough.
std::atomic<qint64> readerStarts{0};

// Runs of pictures going now, and the most at once since they were last told.
std::mutex pictureRunsLock;
int pictureRunsNow = 0;
int mostPictureRuns = 0;

// Counts one run for as long as the object lives. It cannot be copied, since a copy would be taken
// off the count without having been added to it.
struct PictureRunCounted {
    PictureRunCounted()
    {
        const std::lock_guard hold(pictureRunsLock);
        // Raised before it is compared, under one lock: with two runs going and a most of 2, a
        // third makes both 3.
        mostPictureRuns = std::max(mostPictureRuns, ++pictureRunsNow);
    }
    ~PictureRunCounted()
    {
        const std::lock_guard hold(pictureRunsLock);
        --pictureRunsNow;
    }
    PictureRunCounted(const PictureRunCounted&) = delete;
    PictureRunCounted& operator=(const PictureRunCounted&) = delete;
};

// Files the reader was stopped on by a limit, or refused for what they hold: the same bytes cost
// the same on any machine, so they are refused again without a second reading. Bounded, least
// recently used forgotten first.
constexpr qint64 kMostRememberedRefusalBytes = qint64(256) << 10;

RecentTable<FileIdentity, QString>& refusedMedia()
{
    // Each entry is charged two bytes for each UTF-16 unit of its reason, so 100 characters count
    // as 200. The table is never destroyed, so a thread still at work as the process ends can use
    // it.
    static auto* held = new RecentTable<FileIdentity, QString>(
        kMostRememberedRefusalBytes, [](const FileIdentity&, const QString& reason) { return reason.size() * 2; });
    return *held;
}

MediaError readerRefusal(const OpenedFile& file, const QString& reason)
{
    return MediaError{MediaError::Code::openFailed, file.path(), reason};
}

MediaInfo withCreationTime(MediaInfo facts)
{
    // Without the tag, or with an empty one, creationTime stays as it came.
    if (const QString created = facts.metadata.value(QStringLiteral("creation_time")); !created.isEmpty())
        facts.creationTime = TextForms::dateFromIsoText(created);
    return facts;
}

// What the descriptor holds now; none of the file's when it cannot be told.
FileIdentity descriptorIdentityNow(const OpenedFile& file)
{
    // Asks the descriptor rather than the path, so another file put in its place under the same
    // name is not mistaken for this one.
    struct stat info {};
    if (::fstat(file.descriptor(), &info) != 0)
        return {};
    return FileIdentity::of(info);
}

// Admits a file only at the very end, once the reply has been read and both identity checks agree;
// each earlier way out returns an error and admits nothing.
std::expected<MediaInfo, MediaError> readFirst(const OpenedFile& file, std::stop_token stop)
{
    // Only the reason is kept, so the error names the path this file was opened by now, which may
    // differ from the one first refused.
    if (auto reason = refusedMedia().recall(file.identity()))
        return std::unexpected(readerRefusal(file, *reason));

    LimitedProcess::Request request;
    request.program = MediaReadProcess::program();
    // The reader is given a path and not this descriptor, which is why its reply must say which
    // file it read.
    request.arguments = {QFileInfo(file.path()).absoluteFilePath()};
    request.limits = MediaReadProcess::limitsFor(file.size());
    request.maxReplyBytes = MediaReadProcess::kMostReplyBytes;
    request.stop = std::move(stop);
    readerStarts.fetch_add(1, std::memory_order_relaxed);
    const LimitedProcess::Outcome outcome = LimitedProcess::run(request);

    const LimitedProcess::Subject subject{QStringLiteral("reading"), QStringLiteral("clip or sound file"),
                                          QStringLiteral("its reader program"), request.program};
    if (const auto failure = LimitedProcess::failureOf(outcome, subject)) {
        if (failure->cancelled())
            return std::unexpected(MediaError{MediaError::Code::cancelled, file.path(), {}});
        // Remembered only where the cost is the file's own; after another failure the next call
        // starts the reader again.
        if (failure->inputsOwnCost())
            refusedMedia().remember(file.identity(), failure->reason);
        return std::unexpected(readerRefusal(file, failure->reason));
    }

    // Both exits carry a reason, but only the one for the file's bytes is remembered. A reason
    // that does not read falls through to the check of the reply below.
    if (outcome.exitCode == MediaReadProcess::kRefusedExit || outcome.exitCode == MediaReadProcess::kRefusedForItsBytesExit) {
        if (auto reason = MediaFacts::readRefusal(outcome.reply)) {
            if (outcome.exitCode == MediaReadProcess::kRefusedForItsBytesExit)
                refusedMedia().remember(file.identity(), *reason);
            return std::unexpected(readerRefusal(file, *reason));
        }
    }
    const std::optional<MediaFacts::Reply> reply =
        outcome.exitCode == 0 ? MediaFacts::read(outcome.reply) : std::nullopt;
    if (!reply)
        return std::unexpected(readerRefusal(file, QStringLiteral("its reader program gave no usable answer")));
    // What was read is what is admitted: a file written or replaced since this program opened it
    // is another file, and so is one written in place after the reader's look, which its
    // identity taken again from this program's own descriptor tells.
    if (!(reply->identity == file.identity()) || !(descriptorIdentityNow(file) == file.identity()))
        return std::unexpected(readerRefusal(file, QStringLiteral("it changed while it was read")));
    MediaInfo facts = withCreationTime(reply->facts);
    // Stored with creationTime already filled in, since facts() hands stored facts out as they
    // are.
    AdmittedMedia::admit(file.identity(), facts);
    return facts;
}


}  // namespace

namespace MediaReadProcess {

QString program()
{
    return readerProgram().path();
}

void useProgram(const QString& path)
{
    readerProgram().use(path);
}

LimitedProcess::Limits limitsFor(qint64 bytes)
{
    constexpr qint64 kGigabyte = qint64(1) << 30;
    // Rounded up to whole gigabytes: 1 byte gives (1 + 2^30 - 1) / 2^30 = 1, and an empty file
    // gives 0. The clamp comes first, so the deadline stops growing at kMostScannedBytes.
    const qint64 gigabytes = (std::clamp<qint64>(bytes, 0, kMostScannedBytes) + kGigabyte - 1) / kGigabyte;
    return {openProcessorSeconds(bytes) + kMostScanProcessorSeconds, kStartingAddressSpaceBytes,
            kDeadlineMs + int(gigabytes) * kDeadlineMsPerGigabyte
                + kMostScanProcessorSeconds * kScanDeadlineMsPerProcessorSecond};
}

// A file already admitted costs no reader. The facts read for a new one are dropped here, as
// readFirst has left them with AdmittedMedia.
std::expected<void, MediaError> admit(const OpenedFile& file, std::stop_token stop)
{
    if (AdmittedMedia::isAdmitted(file.identity()))
        return {};
    auto read = readFirst(file, std::move(stop));
    if (!read)
        return std::unexpected(read.error());
    return {};
}

// Answers in one of three ways: from stored facts, through the reader for a file not yet admitted,
// or by opening an admitted file without stored facts in this program.
std::expected<MediaInfo, MediaError> facts(OpenedFile file, std::stop_token stop)
{
    // A stop is answered as one even when the answer is at hand, as the reading it would cut short.
    if (stop.stop_requested())
        return std::unexpected(MediaError{MediaError::Code::cancelled, file.path(), {}});
    // Copied out before the file is moved into openOpenedInput, because admitting the facts
    // afterwards still needs it.
    const FileIdentity identity = file.identity();
    if (auto known = AdmittedMedia::factsOf(identity))
        return *known;
    if (!AdmittedMedia::isAdmitted(identity))
        return readFirst(file, std::move(stop));
    auto input = MediaFFmpeg::openOpenedInput(std::move(file), MediaFFmpeg::ReadWatch{std::move(stop), {}});
    if (!input)
        return std::unexpected(input.error());
    MediaInfo found = withCreationTime(MediaFacts::of(input->get()));
    // Admitted again, now with its facts, so that a later call can be answered from them.
    AdmittedMedia::admit(identity, found);
    return found;
}

// The file handed back is the very one that was admitted, still open, together with facts checked
// to be of that same state.
std::expected<AdmittedFile, MediaError> openAdmitted(const QString& path, std::stop_token stop)
{
    if (auto url = MediaFFmpeg::localUrl(path); !url)
        return std::unexpected(url.error());
    auto file = OpenedFile::open(path);
    if (!file)
        return std::unexpected(MediaError{MediaError::Code::openFailed, path, file.error().reason});
    if (auto admitted = admit(*file, stop); !admitted)
        return std::unexpected(admitted.error());
    std::optional<MediaInfo> known = AdmittedMedia::factsOf(file->identity());
    if (!known) {
        // A file this program wrote: its facts are read here, from a second look at the same
        // file in the same state.
        auto again = OpenedFile::open(path);
        // facts() uses up the file it is given, so a second open serves it and the first is kept
        // for the caller. Unless both have one identity, the facts could be another file's.
        if (!again || !(again->identity() == file->identity()))
            return std::unexpected(readerRefusal(*file, QStringLiteral("it changed while it was read")));
        auto found = facts(std::move(*again), stop);
        if (!found)
            return std::unexpected(found.error());
        known = std::move(*found);
    }
    // Looked at once more after the facts are in hand: a write in place during the steps above
    // would leave them describing older contents.
    if (!(descriptorIdentityNow(*file) == file->identity()))
        return std::unexpected(readerRefusal(*file, QStringLiteral("it changed while it was read")));
    return AdmittedFile{std::move(*file), std::move(*known)};
}

// Gives up one thread at a time until the decoder's reckoned bytes fit in half of kPicturesBytes.
// One thread is the floor, even when that does not fit or when wanted is 0 or less.
int pictureDecodeThreads(qint64 pictureBytes, int wanted)
{
    int threads = std::max(1, wanted);
    while (threads > 1 && FrameBudget::clipDecoderBytes(pictureBytes, threads) > kPicturesBytes / 2)
        --threads;
    return threads;
}

// Hands pictures on while the reader is still decoding and returns what its last record says of
// the end. An error can therefore come after onPicture has already taken some pictures.
std::expected<PicturesEnd, MediaError> pictures(const QString& path, double from, PicturesFrom mode, int most,
                                                QSize box, int threads, const OnPicture& onPicture,
                                                std::stop_token stop, QRectF band)
{
    auto file = OpenedFile::open(path);
    if (!file)
        return std::unexpected(MediaError{MediaError::Code::openFailed, path, file.error().reason});
    if (auto admitted = admit(*file, stop); !admitted)
        return std::unexpected(admitted.error());
    // The clamped number serves as the reader's argument, in its processor limit and in the count
    // below, so the three agree; 0 asks for one picture.
    most = std::clamp(most, 1, kMostPicturesInARun);
    // What the reader found of the clip's pictures when it was admitted: its open need not decode one
    // to find it again.
    const std::optional<MediaInfo> facts = AdmittedMedia::factsOf(file->identity());
    // Points into facts, which must stay alive until the arguments are written.
    const MediaStreamInfo* video = facts ? facts->firstVideo() : nullptr;
    LimitedProcess::Request request;
    request.program = program();
    // The arguments go by position, so a dash holds the stream's place when no facts are known.
    // Seventeen significant digits bring a double back unchanged: 0.1 goes as 0.10000000000000001.
    request.arguments = {QStringLiteral("--pictures"), QString::number(from, 'g', 17), QString::number(int(mode)),
                         QString::number(most), QString::number(box.width()), QString::number(box.height()),
                         QString::number(std::max(1, threads)), QString::number(band.x(), 'g', 17),
                         QString::number(band.y(), 'g', 17), QString::number(band.width(), 'g', 17),
                         QString::number(band.height(), 'g', 17),
                         video ? QString::fromUtf8(MediaFacts::writeStream(*video)) : QStringLiteral("-"),
                         QFileInfo(file->path()).absoluteFilePath()};
    // Processor time grows with the pictures asked for: a run of 10 may take ten times
    // kPictureProcessorSeconds beyond the opening and the fixed part.
    request.limits = {openProcessorSeconds(file->size()) + kPicturesProcessorSeconds + most * kPictureProcessorSeconds,
                      kPicturesBytes + (qint64(1) << 30), kPicturesDeadlineMs};
    request.deadlineFromLastReply = true;
    // Each picture is handed on as it comes; what ends the run comes last.
    MediaPictureWire::RecordReader records(box);
    std::optional<PicturesEnd> end;
    int given = 0;
    request.onReply = [&](QByteArrayView said) {
        return records.take(said, [&](MediaPictureWire::Run&& run) {
            if (end)
                return false;  // nothing comes after the end
            if (run.pictures.empty()) {
                end = PicturesEnd{run.ended, run.resume, run.damage};
                return true;
            }
            // Counted before it is handed on: with most at 3, a fourth picture makes given 4 and
            // is turned down without reaching onPicture.
            return ++given <= most && onPicture(std::move(run.pictures.front()), run.damage);
        });
    };
    // The token is moved here, so the question after the run must go to request.stop; stop itself
    // no longer holds it.
    request.stop = std::move(stop);
    readerStarts.fetch_add(1, std::memory_order_relaxed);
    // The braces end the count as soon as the reader is done, so admitting the file and sorting
    // out the answer are not counted as a run.
    const LimitedProcess::Outcome outcome = [&] {
        const PictureRunCounted counted;
        return LimitedProcess::run(request);
    }();
    const LimitedProcess::Subject subject{QStringLiteral("decoding"), QStringLiteral("clip"),
                                          QStringLiteral("its reader program"), request.program};
    // Asked before the outcome is looked at, so a stop is answered as cancelled even when the run
    // failed for another reason or had just finished.
    if (request.stop.stop_requested())
        return std::unexpected(MediaError{MediaError::Code::cancelled, path, {}});
    if (const auto failure = LimitedProcess::failureOf(outcome, subject)) {
        if (failure->cancelled())
            return std::unexpected(MediaError{MediaError::Code::cancelled, path, {}});
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, path, failure->reason});
    }
    // An exit of 0 is not enough: without the closing record the run may have been cut short, and
    // the caller would not know where to resume. A refusal said as a record gives the reason if it
    // reads.
    if (outcome.exitCode != 0 || !end) {
        const auto reason = records.refusal() ? MediaFacts::readRefusal(*records.refusal()) : std::nullopt;
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, path,
                                          reason.value_or(QStringLiteral("its reader program gave no usable answer"))});
    }
    return *end;
}

qint64 readsStarted()
{
    return readerStarts.load(std::memory_order_relaxed);
}

// Starts the next count from the runs still going, not from zero: with 2 going and a most of 5 it
// returns 5 and leaves 2.
int takeMostPictureRunsAtOnce()
{
    const std::lock_guard hold(pictureRunsLock);
    return std::exchange(mostPictureRuns, pictureRunsNow);
}

}  // namespace MediaReadProcess

namespace MediaFFmpeg {

std::expected<InputPtr, MediaError> openInput(const QString& path, ReadWatch watch)
{
    auto url = localUrl(path);
    if (!url)
        return std::unexpected(url.error());
    // FFmpeg would wait forever on a pipe and read a device without end.
    auto file = OpenedFile::open(path);
    if (!file)
        return std::unexpected(MediaError{MediaError::Code::openFailed, path, file.error().reason});
    // Takes a copy of the stop, since watch is still needed whole for the open below.
    if (auto admitted = MediaReadProcess::admit(*file, watch.stop); !admitted)
        return std::unexpected(admitted.error());
    // Passes on the open file that was admitted instead of opening the path again, where another
    // file might stand by now.
    return openOpenedInput(std::move(*file), std::move(watch));
}

}  // namespace MediaFFmpeg
