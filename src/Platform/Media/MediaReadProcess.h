#pragma once

#include "Platform/Readers/LimitedProcess.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Files/OpenedFile.h"

#include <QSize>
#include <QString>

#include <expected>
#include <functional>
#include <stop_token>

#include "Platform/Media/MediaPictureWire.h"

// The first open of an outside clip or sound file, in the reader program (quintara-media-read): a
// process of its own, bounded in processor time and address space, with no core dump, no descriptor
// of ours and a group of its own, killed past a wall deadline. It opens, probes and indexes the
// file as the program's own open would, reads every sample of what the program decodes once
// (MediaSampleScan: what a player's own decoders would meet), and answers what the file holds; only
// then does the program admit the file (AdmittedMedia) and open it itself for decoding. A demuxer's
// work on a file grows with what the file declares (fragments, segment references, samples), and
// some of it waits on no read that a stop or a time limit could end: a limit on a process reaches
// it whatever the file's shape. Any thread; runs side by side.
namespace MediaReadProcess {

// What an open may cost: the program opens an admitted file again in its own process, and pays
// there what the reader did.
inline constexpr int kProcessorSeconds = 2;
inline constexpr qint64 kOpenBytes = qint64(256) << 20;
// The reader lowers its own limit to what it has mapped at rest and kOpenBytes beside it; this is
// only the bound it starts under.
inline constexpr qint64 kStartingAddressSpaceBytes = qint64(2) << 30;
inline constexpr int kDeadlineMs = 10'000;
// The reader reads every sample once (MediaSampleScan), which costs with the file's size: a 4K
// H.264 clip of 200 Mb/s takes 0.3 s of processor a GB from the page cache, and a disk or share
// gives a GB in 1 to 8 s. Each GB begun adds this much to the limits above, up to
// kMostScannedBytes of file (an hour of 4K at 70 Mb/s); the reader of a larger file stops at the
// limits of that size, some four minutes at most.
inline constexpr int kProcessorSecondsPerGigabyte = 1;
inline constexpr int kDeadlineMsPerGigabyte = 8'000;
inline constexpr qint64 kMostScannedBytes = qint64(32) << 30;
// What the open and the reading of a file of `bytes` may cost before its samples are counted.
inline int openProcessorSeconds(qint64 bytes)
{
    constexpr qint64 kGigabyte = qint64(1) << 30;
    const qint64 scanned = bytes < 0 ? 0 : bytes > kMostScannedBytes ? kMostScannedBytes : bytes;
    return kProcessorSeconds + int((scanned + kGigabyte - 1) / kGigabyte) * kProcessorSecondsPerGigabyte;
}
// Beyond that, the reading of every sample earns time as it goes, each sample read so far this
// much, up to kMostScanProcessorSeconds: FFmpeg's demuxer of a file fragmented at every frame whose
// index lists every fragment up front looks through the fragments after each one it reads, so 15
// minutes at 60 frames a second (54,000 fragments) cost 3 to 6 s of processor, most of it on the
// first samples, while a 2 h recording in one piece costs 0.7 s. A file that spins without giving
// samples is still stopped at the open's limit, and one that gives samples at this pace gets no more
// than the cap.
inline constexpr int kScanMicrosecondsPerSample = 500;
inline constexpr int kMostScanProcessorSeconds = 20;
inline int scanProcessorSeconds(qint64 samples)
{
    const qint64 earned = samples <= 0 ? 0 : (samples * kScanMicrosecondsPerSample + 999'999) / 1'000'000;
    return int(earned < kMostScanProcessorSeconds ? earned : kMostScanProcessorSeconds);
}
// The reader starts with room for the most the scan may earn, and holds itself to what it has
// earned (src/MediaRead); on a machine busy enough to give it a third of a core it has the time.
inline constexpr int kScanDeadlineMsPerProcessorSecond = 3'000;
// The limits the reader of a file of `bytes` runs under.
LimitedProcess::Limits limitsFor(qint64 bytes);
// Its answer: the streams and container tags of one file.
inline constexpr qint64 kMostReplyBytes = qint64(4) << 20;

// The reader exits with this, and says why, when it refuses a file.
inline constexpr int kRefusedExit = 1;
// The same for a refusal the file's bytes alone decide (its shape, what it holds): the same
// bytes are refused again without a second reading.
inline constexpr int kRefusedForItsBytesExit = 2;

// The reader program beside the application's, unless another was named (the tests' programs
// lie elsewhere).
QString program();
void useProgram(const QString& path);

// Admits the opened file: at once when it is admitted already, else after the reader program
// has opened it first. Fails with why the reader refused it, or why it could not tell.
std::expected<void, MediaError> admit(const OpenedFile& file, std::stop_token stop = {});

// What the opened file holds: what its first open found when that is known, else what the
// reader program finds, which also admits the file. A file this program wrote is read here.
std::expected<MediaInfo, MediaError> facts(OpenedFile file, std::stop_token stop = {});

// A file opened once and admitted, with what it holds: for a reader of its own (Qt's player)
// that is handed this descriptor, never the name.
struct AdmittedFile {
    OpenedFile file;
    MediaInfo facts;
};
// Opens the file at `path`, admits it and says what it holds. Fails as facts() does.
std::expected<AdmittedFile, MediaError> openAdmitted(const QString& path, std::stop_token stop = {});

// The pictures of an admitted clip decoded in the reader program and handed back scaled to fit
// `box` (MediaPictureWire): for a clip whose decoder would hold more than the program may spend
// on it (8K pictures keep some 150 to 1,000 MB in their decoder, 4K at 10 bits 300 MB at four
// threads), which then costs the program only these pictures. The run starts at the picture at or
// before `from` (or the first after it, or the key picture at it, where the run before stopped)
// and holds up to `most`; each is handed to `onPicture` as soon as the reader has decoded it, on
// the calling thread, and the reader decodes on while it is taken. onPicture may wait (for room
// to hold the picture): the reader then waits too, and the run's deadline counts only the
// reader's silence while it is listened to. False from it ends the run, cancelled. With each picture
// comes the damage the reader's decoder concealed in the run up to it.
inline constexpr qint64 kPicturesBytes = qint64(3) << 30;
inline constexpr int kMostPicturesInARun = 1 << 20;
// What a clip's pictures handed back may hold in the program at once, beside the one being read.
inline constexpr qint64 kMostRunBytes = qint64(32) << 20;
// A run earns processor time as it decodes, beyond what its open and its first pictures may take
// (an interval between key pictures at 8K): a second a picture, far more than any decoder
// spends, so that only a decoder that spins is stopped.
inline constexpr int kPicturesProcessorSeconds = 40;
inline constexpr int kPictureProcessorSeconds = 1;
// How long the reader may decode without a picture to say: a whole interval between key pictures
// at 8K on a busy machine.
inline constexpr int kPicturesDeadlineMs = 120'000;
// The reader's decoder threads for pictures of `pictureBytes`: as many as `wanted`, and at most so
// many that its decoder holds half the reader's bytes (two or three at 8K, four and more at 4K).
int pictureDecodeThreads(qint64 pictureBytes, int wanted);
struct PicturesEnd {
    bool ended = false;  // the clip has no pictures after those handed on
    // Where the run stopped before a key picture, its time: the next run starts there and decodes
    // nothing twice. Negative when it stopped elsewhere.
    double resume = -1;
    MediaDamage damage;  // what the reader's decoder concealed in the run
};
enum class PicturesFrom { atOrBefore, after, keyPicture };
using OnPicture = std::function<bool(MediaPictureWire::Picture&&, const MediaDamage&)>;
// Of each picture, only the part `band` takes (MediaPictureWire::bandPixels) comes back.
std::expected<PicturesEnd, MediaError> pictures(const QString& path, double from, PicturesFrom mode, int most,
                                                QSize box, int threads, const OnPicture& onPicture,
                                                std::stop_token stop = {},
                                                QRectF band = kWholeStoredPicture);

// How many times the reader program has been started, for figures of what reading costs.
qint64 readsStarted();
// The most runs of pictures (pictures()) at once since this was last asked, for figures of what
// the readers hold together: from then on, counted from those running now.
int takeMostPictureRunsAtOnce();

}  // namespace MediaReadProcess
