#include "Platform/LimitedProcess.h"
#include "Platform/MediaFFmpeg.h"
#include "Platform/MediaFacts.h"
#include "Platform/MediaLimits.h"
#include "Platform/MediaReadProcess.h"
#include "Platform/MediaSampleScan.h"
#include "Platform/OpenedFile.h"

#include <QByteArray>
#include <QFile>

#include <chrono>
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

// Leaves this process its libraries and what one open may take beside them.
bool limitToOneOpen()
{
    // One arena: every thread's reservation of address space would count against the limit.
    ::mallopt(M_ARENA_MAX, 1);
    const qint64 mapped = mappedNow();
    if (mapped <= 0)
        return false;
    const rlim_t bound = rlim_t(mapped + MediaReadProcess::kOpenBytes);
    rlimit space{};
    if (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY && space.rlim_cur < bound)
        return true;
    const rlimit lowered{bound, bound};
    return ::setrlimit(RLIMIT_AS, &lowered) == 0;
}

bool say(const QByteArray& bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
        && std::fflush(stdout) == 0;
}

int refuse(const QString& reason, int code = MediaReadProcess::kRefusedExit)
{
    say(MediaFacts::writeRefusal(reason));
    return code;
}

}  // namespace

int main(int argc, char** argv)
{
    LimitedProcess::exitWhenOutOfMemory();
    if (!limitToOneOpen())
        return refuse(QStringLiteral("its reader could not limit itself"));
    MediaLimits::apply();
    // Why a file is refused goes back in the reply; a damaged file's every packet would
    // otherwise add a line to the program's log.
    MediaFFmpeg::configureOnce();
    av_log_set_level(AV_LOG_QUIET);
    if (argc != 2)
        return refuse(QStringLiteral("its reader was not told which file to read"));

    auto file = OpenedFile::open(QFile::decodeName(argv[1]));
    if (!file)
        return refuse(file.error().reason);
    const FileIdentity identity = file->identity();
    if (!LimitedProcess::confine())
        return refuse(QStringLiteral("its reader could not confine itself"));
    // Its limits end it; no step of the open is cut short by the clock here.
    const MediaFFmpeg::ReadWatch watch{{}, {}, std::chrono::hours(24)};
    auto input = MediaFFmpeg::openOpenedInput(std::move(*file), watch);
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
    // What the open found, as the program's own open of the file finds it again; reading on
    // may add streams met only in later fragments.
    const MediaInfo facts = MediaFacts::of(input->get());
    const MediaSampleScan::Outcome scanned = MediaSampleScan::scan(input->get());
    if (scanned.error == AVERROR(ENOMEM))
        return LimitedProcess::kOutOfMemoryExit;
    if (scanned.error != 0)
        return refuse(MediaFFmpeg::errorText(scanned.error));
    if (scanned.refusal)
        return refuse(*scanned.refusal, MediaReadProcess::kRefusedForItsBytesExit);
    const QByteArray reply = MediaFacts::write(MediaFacts::Reply{identity, facts});
    if (reply.size() > MediaReadProcess::kMostReplyBytes)
        return refuse(QStringLiteral("it holds more tags than a clip or sound file does"));
    return say(reply) ? 0 : MediaReadProcess::kRefusedExit;
}
