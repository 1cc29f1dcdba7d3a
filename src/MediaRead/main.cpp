#include "Platform/Readers/LimitedProcess.h"
#include "Platform/Media/MediaFFmpeg.h"
#include "Platform/Media/MediaFacts.h"
#include "Platform/Media/MediaLimits.h"
#include "Platform/Media/MediaReadProcess.h"
#include "Platform/Media/MediaPictureWire.h"
#include "Platform/Media/MediaSampleScan.h"
#include "Platform/Media/MediaVideoDecoder.h"
#include "Platform/Files/OpenedFile.h"
#include "MediaRead/PictureSender.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavutil/log.h>
}

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

// The first open of an outside clip or sound file, in a process of its own: the program names the
// file, this opens, probes and indexes it as the program's own open does, and answers what it
// holds, once it has read every sample the program or a player would decode and found none past
// what the open found (MediaSampleScan). What a demuxer makes of a file's declared fragments,
// indexes and samples is bounded here by the limits the program sets, and by the address space this
// process leaves itself: the program opens an admitted file again, so what passes here is what the
// program may pay there.

namespace {

// What this process has mapped now, libraries and all, in bytes; 0 when it cannot tell.
qint64 mappedNow()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmSize:"))
            continue;
        bool ok = false;
        const qint64 kilobytes = line.mid(7).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? kilobytes * 1024 : 0;
    }
    return 0;
}

constexpr int kHeapPictureBytes = 64 << 20;

// Leaves this process its libraries and what one open may take beside them (`bytes`).
bool limitToOneOpen(qint64 bytes)
{
    // One arena: every thread's reservation of address space would count against the limit. Large
    // pictures come from the heap and stay there for the next: mapped afresh for each, a reader
    // of 4K pictures spent more time on their pages' faults than on scaling them.
    ::mallopt(M_ARENA_MAX, 1);
    ::mallopt(M_MMAP_THRESHOLD, kHeapPictureBytes);
    ::mallopt(M_TRIM_THRESHOLD, 4 * kHeapPictureBytes);
    const qint64 mapped = mappedNow();
    if (mapped <= 0)
        return false;
    const rlim_t bound = rlim_t(mapped + bytes);
    rlimit space{};
    if (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY && space.rlim_cur < bound)
        return true;
    const rlimit lowered{bound, bound};
    return ::setrlimit(RLIMIT_AS, &lowered) == 0;
}

// Holds this process to `seconds` of processor from now on, within what it was started with: past
// it the kernel ends it as it would at the runner's limit, and the runner says so.
void holdProcessorTo(int seconds)
{
    rlimit processor{};
    if (::getrlimit(RLIMIT_CPU, &processor) != 0 || processor.rlim_cur == RLIM_INFINITY)
        return;
    const rlim_t most = processor.rlim_max == RLIM_INFINITY ? processor.rlim_cur : processor.rlim_max - 1;
    processor.rlim_cur = std::min<rlim_t>(rlim_t(std::max(1, seconds)), std::max<rlim_t>(most, 1));
    ::setrlimit(RLIMIT_CPU, &processor);
}

bool say(const QByteArray& bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
        && std::fflush(stdout) == 0;
}

// Set once the program has asked for pictures, which it reads as records (MediaPictureWire).
bool saysPictures = false;

int refuse(const QString& reason, int code = MediaReadProcess::kRefusedExit)
{
    const QByteArray refusal = MediaFacts::writeRefusal(reason);
    say(saysPictures ? MediaPictureWire::writeRefusalRecord(refusal) : refusal);
    return code;
}

// What the program asks of a run of a clip's pictures: `--pictures <from> <after> <most> <width>
// <height> <threads> <band left> <top> <width> <height> <video> <file>`, where the band is the part
// of each stored picture wanted, as fractions of its sides, and <video> is the facts of the clip's
// first video stream as the program admitted it, or "-".
struct PictureAsk {
    double from = 0;
    MediaReadProcess::PicturesFrom mode = MediaReadProcess::PicturesFrom::atOrBefore;
    int most = 0;
    QSize box;
    int threads = 1;
    QRectF band = kWholeStoredPicture;
    std::optional<MediaStreamInfo> video;
};
constexpr int kPictureArguments = 14;
constexpr int kMostPictureThreads = 64;

std::optional<PictureAsk> pictureAsk(char** argv)
{
    bool ok[10] = {};
    PictureAsk ask;
    ask.from = QByteArray(argv[2]).toDouble(&ok[0]);
    const int mode = QByteArray(argv[3]).toInt(&ok[1]);
    ask.most = QByteArray(argv[4]).toInt(&ok[2]);
    ask.box = QSize(QByteArray(argv[5]).toInt(&ok[3]), QByteArray(argv[6]).toInt(&ok[4]));
    ask.threads = QByteArray(argv[7]).toInt(&ok[5]);
    double band[4] = {};
    for (int side = 0; side < 4; ++side)
        band[side] = QByteArray(argv[8 + side]).toDouble(&ok[6 + side]);
    ask.band = QRectF(band[0], band[1], band[2], band[3]);
    if (std::find(std::begin(ok), std::end(ok), false) != std::end(ok) || !MediaPictureWire::isPart(ask.band)
        || !std::isfinite(ask.from) || mode < 0 || mode > 2
        || ask.most < 1 || ask.most > MediaReadProcess::kMostPicturesInARun || ask.box.width() < 2 || ask.box.height() < 2
        || ask.box.width() > MediaFFmpeg::kMostPictureSide || ask.box.height() > MediaFFmpeg::kMostPictureSide
        || ask.threads < 1 || ask.threads > kMostPictureThreads)
        return std::nullopt;
    ask.mode = MediaReadProcess::PicturesFrom(mode);
    if (std::strcmp(argv[12], "-") != 0 && !(ask.video = MediaFacts::readStream(argv[12])))
        return std::nullopt;
    return ask;
}

// Decodes the pictures asked for and says each, scaled, as soon as it is decoded: the first at or
// before `from` (or just after it, or the key picture there), and those after it, up to `most`.
// Past half of them, the run stops before a key picture, where the next begins without decoding
// again what this one did. Each picture decoded earns the run its processor time.
int answerPictures(MediaFFmpeg::InputPtr input, const QString& path, const PictureAsk& ask, int openSeconds)
{
    // The file was admitted by its largest picture, which its scan found: a clip that grows part
    // way is decoded whole, held here to what any clip may grow to and this process's limits.
    auto decoder = MediaVideoDecoder::open(std::move(input), path, ask.threads,
                                           QSize(MediaFFmpeg::kMostPictureSide, MediaFFmpeg::kMostPictureSide),
                                           MediaFFmpeg::kMostDecodedPictureBytes);
    if (!decoder)
        return refuse(decoder.error().detail);
    using From = MediaReadProcess::PicturesFrom;
    // Times this close apart name the same picture; a key picture's own time, a little past it, so
    // that the seek lands on it and not on the one before.
    constexpr double kSamePicture = 1e-6;
    constexpr double kPastAKeyPicture = 1e-4;
    // One picture asked for at a key picture's own time is that key picture, decoded alone.
    std::optional<MediaTimedFrame> alone;
    const bool triedAlone = ask.most == 1 && ask.mode != From::after;
    if (triedAlone) {
        auto key = decoder->keyPictureAlone(ask.from);
        if (!key)
            return refuse(key.error().detail);
        alone = std::move(*key);
    }
    if (!alone && (triedAlone || ask.from > 0 || ask.mode != From::atOrBefore)) {
        const double target = ask.mode == From::keyPicture ? ask.from + kPastAKeyPicture : ask.from;
        if (auto sought = decoder->seek(target); !sought)
            return refuse(sought.error().detail);
    }
    PictureSender sender(stdout, ask.box, ask.threads, ask.band);
    int given = 0;
    const auto give = [&](const MediaTimedFrame& picture) {
        ++given;
        return sender.give(picture.frame.get(), picture.seconds, decoder->damage());
    };
    // Whatever is said last comes after every picture given.
    const auto refuseAfter = [&](const QString& reason) {
        sender.finish();
        return refuse(reason);
    };
    if (alone) {
        if (!give(*alone))
            return refuseAfter(QStringLiteral("its pictures could not be scaled"));
        if (!sender.finish())
            return refuse(QStringLiteral("its pictures could not be scaled"));
        return say(MediaPictureWire::writeRecord({}, false, -1, decoder->damage())) ? 0 : MediaReadProcess::kRefusedExit;
    }
    // The seek lands at the key picture before the time: the last picture up to it is the first.
    std::optional<MediaTimedFrame> upToFrom;
    bool ended = false;
    double resume = -1;
    qint64 decoded = 0;
    // Through damage, the last picture decoded is given again at least this often, as the one
    // held over it, rather than the damage being read to its end in one go.
    constexpr double kHeldEvery = 1.0;
    std::optional<MediaTimedFrame> latest;
    while (given < ask.most) {
        auto next = decoder->next(latest ? std::optional<double>(latest->seconds + kHeldEvery) : std::nullopt);
        if (!next)
            return refuseAfter(next.error().detail);
        if (!*next) {
            ended = true;
            break;
        }
        if (!(*next)->frame) {
            MediaFFmpeg::FramePtr again(av_frame_clone(latest->frame.get()));
            if (!again)
                return refuseAfter(QStringLiteral("out of memory"));
            again->key_frame = 0;  // no later run starts at it
            (*next)->frame = std::move(again);
            latest->seconds = (*next)->seconds;
        } else {
            MediaFFmpeg::FramePtr kept(av_frame_clone((*next)->frame.get()));
            if (!kept)
                return refuseAfter(QStringLiteral("out of memory"));
            latest = MediaTimedFrame{std::move(kept), (*next)->seconds};
        }
        holdProcessorTo(openSeconds + MediaReadProcess::kPicturesProcessorSeconds
                        + int(std::min<qint64>(++decoded, ask.most)) * MediaReadProcess::kPictureProcessorSeconds);
        const double seconds = (*next)->seconds;
        if ((ask.mode == From::after && seconds <= ask.from + kSamePicture)
            || (ask.mode == From::keyPicture && seconds < ask.from - kSamePicture))
            continue;
        if (ask.mode == From::atOrBefore && given == 0 && seconds <= ask.from + kSamePicture) {
            upToFrom = std::move(**next);
            continue;
        }
        if (upToFrom) {
            if (!give(*upToFrom))
                return refuseAfter(QStringLiteral("its pictures could not be scaled"));
            upToFrom.reset();
            if (given >= ask.most)
                break;
        }
        if ((*next)->frame->key_frame && 2 * given >= ask.most) {
            resume = seconds;
            break;
        }
        if (!give(**next))
            return refuseAfter(QStringLiteral("its pictures could not be scaled"));
    }
    if (upToFrom && !give(*upToFrom))
        return refuseAfter(QStringLiteral("its pictures could not be scaled"));
    // Damage to the end of the clip leaves no picture from the time asked on, nor any before it.
    if (given == 0 && ended && decoder->damage().any())
        return refuseAfter(QStringLiteral("its pictures are damaged from %1 s on")
                               .arg(QString::number(decoder->damage().fromSeconds(), 'f', 1)));
    if (!sender.finish())
        return refuse(QStringLiteral("its pictures could not be scaled"));
    return say(MediaPictureWire::writeRecord({}, ended, resume, decoder->damage())) ? 0 : MediaReadProcess::kRefusedExit;
}

}  // namespace

// The program's own open of a path admits it through this reader first; here, the reader is the
// first open, and it opens only the one file it was given, itself.
std::expected<MediaFFmpeg::InputPtr, MediaError> MediaFFmpeg::openInput(const QString& path, ReadWatch)
{
    return std::unexpected(MediaError{MediaError::Code::openFailed, path, QStringLiteral("its reader opens no other file")});
}

int main(int argc, char** argv)
{
    LimitedProcess::exitWhenOutOfMemory();
    const bool pictures = argc == kPictureArguments && std::strcmp(argv[1], "--pictures") == 0;
    saysPictures = pictures;
    if (!limitToOneOpen(pictures ? MediaReadProcess::kPicturesBytes : MediaReadProcess::kOpenBytes))
        return refuse(QStringLiteral("its reader could not limit itself"));
    MediaLimits::apply();
    // Why a file is refused goes back in the reply; a damaged file's every packet would
    // otherwise add a line to the program's log.
    MediaFFmpeg::configureOnce();
    av_log_set_level(AV_LOG_QUIET);
    std::optional<PictureAsk> ask;
    if (pictures && !(ask = pictureAsk(argv)))
        return refuse(QStringLiteral("its reader was not told which pictures to read"));
    if (argc != 2 && !pictures)
        return refuse(QStringLiteral("its reader was not told which file to read"));

    auto file = OpenedFile::open(QFile::decodeName(argv[pictures ? kPictureArguments - 1 : 1]));
    if (!file)
        return refuse(file.error().reason);
    const FileIdentity identity = file->identity();
    // The runner leaves room for the most the scan below may earn; until it earns it, the open and
    // the reading of the file's bytes have what they had alone.
    const int openSeconds = MediaReadProcess::openProcessorSeconds(file->size());
    holdProcessorTo(pictures ? openSeconds + MediaReadProcess::kPicturesProcessorSeconds : openSeconds);
    if (!LimitedProcess::confine())
        return refuse(QStringLiteral("its reader could not confine itself"));
    // Its limits end it; no step of the open is cut short by the clock here.
    const MediaFFmpeg::ReadWatch watch{{}, {}, std::chrono::hours(24)};
    auto input = MediaFFmpeg::openOpenedInput(std::move(*file), watch, ask && ask->video ? &*ask->video : nullptr);
    if (!input) {
        if (input.error().detail == MediaFFmpeg::errorText(AVERROR(ENOMEM)))
            return LimitedProcess::kOutOfMemoryExit;
        // A stop by the clock, or a read the disk or a share failed for now, is the machine's, not
        // the file's: it is not remembered against the file.
        const QString& detail = input.error().detail;
        if (detail == QLatin1String("reading it took too long") || detail == MediaFFmpeg::errorText(AVERROR(EIO))
            || detail == MediaFFmpeg::errorText(AVERROR(EAGAIN)) || detail == MediaFFmpeg::errorText(AVERROR(EINTR))
            || detail == MediaFFmpeg::errorText(AVERROR(ETIMEDOUT)))
            return refuse(detail);
        return refuse(input.error().detail, MediaReadProcess::kRefusedForItsBytesExit);
    }
    if (auto refused = MediaFacts::refusal(input->get()))
        return refuse(*refused, MediaReadProcess::kRefusedForItsBytesExit);
    // A file admitted already, whose pictures the program has this process decode.
    if (ask)
        return answerPictures(std::move(*input), QFile::decodeName(argv[kPictureArguments - 1]), *ask, openSeconds);
    // What the open found, as the program's own open of the file finds it again; reading on
    // may add streams met only in later fragments.
    MediaInfo facts = MediaFacts::of(input->get());
    const MediaSampleScan::Outcome scanned = MediaSampleScan::scan(input->get(), [&](qint64 samples) {
        holdProcessorTo(openSeconds + MediaReadProcess::scanProcessorSeconds(samples));
    });
    if (scanned.error == AVERROR(ENOMEM))
        return LimitedProcess::kOutOfMemoryExit;
    if (scanned.error != 0)
        return refuse(MediaFFmpeg::errorText(scanned.error));
    if (scanned.refusal)
        return refuse(*scanned.refusal, MediaReadProcess::kRefusedForItsBytesExit);
    // A clip that grows part way is admitted, and its decoding bounded, by its largest picture.
    if (scanned.largest.isValid()) {
        for (MediaStreamInfo& stream : facts.streams)
            if (stream.kind == MediaStreamInfo::Kind::video) {
                stream.codedSize = stream.codedSize.expandedTo(scanned.largest);
                stream.pictureBytes = std::max(stream.pictureBytes, scanned.largestBytes);
                break;
            }
    }
    const QByteArray reply = MediaFacts::write(MediaFacts::Reply{identity, facts});
    if (reply.size() > MediaReadProcess::kMostReplyBytes)
        return refuse(QStringLiteral("it holds more tags than a clip or sound file does"));
    return say(reply) ? 0 : MediaReadProcess::kRefusedExit;
}
