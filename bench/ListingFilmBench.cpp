#include "BenchPictures.h"
#include "BenchProcess.h"
#include "Models/Listing/Project.h"
#include "Platform/Clock.h"
#include "Platform/Defaults.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/OrderedFrameQueue.h"
#include "Platform/StandardFolders.h"
#include "SelfTest/DiagRender.h"
#include "Services/Composition/Compositor/CompositionPlan.h"
#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"
#include "Services/Composition/RenderCoordinator.h"
#include "Store/ProjectStore.h"
#include "Support/SpendLedger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

// Three listings of clips and photos, rendered as the render sheet renders them (their branded
// Cinema film of 16:9, launched through RenderLaunch as --diag-render launches it): a phone's, of
// portrait 4K HEVC clips at 10 bits stored sideways with a display rotation as phones record them,
// beside HEIC photos of 12 MP; the same clips beside photos of 48 MP, as a phone's high-resolution
// mode writes them; and a drone's, of 4K H.264 clips at 60 frames a second beside the 12 MP photos. The floor no such
// film can go below is x264 alone encoding the film's frames at its own thread count plus ffmpeg
// decoding the clips and scaling them to the film's size, each at its own threads, one after the
// other, each the best of its rounds: the film may do both at once, and should not take much
// longer. Each core count's film and floor are measured in a program started again, pinned to
// that many cores and told them, one core count after another in the same run, so that they are
// seen side by side on the machine as it was then. The clips are made by ffmpeg's libx265 or
// libx264 and the photos by heif-enc, once, and kept in the user's cache folder for the next run.
namespace {

// As many clips and photos as a listing has, so that its photos' part weighs what a listing's
// does: twenty photos of a phone's detail, no alpha.
constexpr int kListingClips = 12;
constexpr double kClipSeconds = 5;
constexpr int kListingPhotos = 20;
const QSize kFilmFrame(1920, 1080);
// In every round.
constexpr double kFloorGoal = 1.10;
// Of the cores the film is given, busy while its clips are decoded.
constexpr double kBusyGoal = 0.8;
constexpr double kPeakGoalMB = 768;
// With the readers that decode its clips, the most the film may hold beyond ffmpeg alone decoding
// one of them on the same cores.
constexpr double kWithReadersGoalMB = 768;

// A listing's clips: as a camera records them, `distinct` of them made and the listing's twelve
// names copies of those in turn.
struct ClipKind {
    const char* name;  // the folder they are kept in
    int rate;
    bool upright;  // stored sideways with a quarter turn, as a phone held upright records
    int distinct;
    QStringList encoding;  // ffmpeg's arguments for their video
};

// A listing's photos: sky, shapes and grain of `grain` levels, written by heif-enc at `quality`.
struct PhotoKind {
    const char* name;  // the folder they are kept in
    QSize size;
    int quality;
    int grain;
};

struct ListingKind {
    const char* name;       // in the lines printed
    const char* benchmark;  // the benchmark that renders it, which a turn's program is told to run
    const ClipKind* clips;
    const PhotoKind* photos;
};

// A phone's clips: four takes under twelve names, as a listing's folder of a phone's footage
// holds the same rooms more than once.
const ClipKind kPhoneClips{"phone-clips", 30, true, 4,
                           {QStringLiteral("-c:v"), QStringLiteral("libx265"), QStringLiteral("-preset"),
                            QStringLiteral("ultrafast"), QStringLiteral("-x265-params"), QStringLiteral("log-level=error"),
                            QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p10le"), QStringLiteral("-b:v"),
                            QStringLiteral("40M"), QStringLiteral("-tag:v"), QStringLiteral("hvc1")}};
// A drone's clips: High profile with CABAC and B pictures at a drone's rate, a key picture a second.
const ClipKind kDroneClips{"drone-clips", 60, false, kListingClips,
                           {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                            QStringLiteral("veryfast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                            QStringLiteral("-g"), QStringLiteral("60"), QStringLiteral("-b:v"), QStringLiteral("100M")}};

// About 2 MB each, as a phone writes a 12 MP photo.
const PhotoKind kPhonePhotos{"photos", QSize(4032, 3024), 45, 8};
// 48 MP, as a phone's high-resolution mode writes them, some 7 MB each: four times the pixels for
// the photos' readers to decode and the film to shrink.
const PhotoKind kHeavyPhotos{"heavy-photos", QSize(8064, 6048), 45, 8};

const ListingKind kPhone{"phone", "phoneFilmVersusFloor", &kPhoneClips, &kPhonePhotos};
const ListingKind kPhoneHeavyPhotos{"phone-with-heavy-photos", "phoneHeavyPhotosFilmVersusFloor", &kPhoneClips,
                                    &kHeavyPhotos};
const ListingKind kDrone{"drone", "droneFilmVersusFloor", &kDroneClips, &kPhonePhotos};

// Processor seconds of the children waited for, the ffmpeg runs of the floor.
double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Sets the first track's matrix in an MP4 to a quarter turn clockwise, as a phone held upright
// records: ffmpeg of this version writes none of its own.
bool turnQuarter(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf("tkhd");
    if (at < 0)
        return false;
    const bool wide = bytes[at + 4] == 1;
    // Version and flags, the times, track, reserved, duration, reserved, layer, group, volume, reserved.
    const qsizetype matrix = at + 4 + 4 + (wide ? 8 + 8 + 4 + 4 + 8 : 4 + 4 + 4 + 4 + 4) + 8 + 2 + 2 + 2 + 2;
    const qint32 values[9] = {0, 0x10000, 0, -0x10000, 0, 0, 0, 0, 0x40000000};
    for (int i = 0; i < 9; ++i)
        for (int b = 0; b < 4; ++b)
            bytes[matrix + 4 * i + b] = char((quint32(values[i]) >> (24 - 8 * b)) & 0xff);
    return file.seek(0) && file.write(bytes) == bytes.size();
}

// The folder a kind of file is kept in, which a turn's program is told.
QDir mediaFolder(const char* name)
{
    static QTemporaryDir made;  // where no cache folder is known
    const QByteArray told = qgetenv("QUINTARA_BENCH_LISTING_MEDIA");
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString root = !told.isEmpty() ? QString::fromUtf8(told)
                         : cache.isEmpty() ? made.path()
                                           : cache + QStringLiteral("/quintara-bench");
    if (told.isEmpty())
        qputenv("QUINTARA_BENCH_LISTING_MEDIA", root.toUtf8());
    const QDir dir(root + u'/' + QLatin1String(name));
    QDir().mkpath(dir.path());
    return dir;
}

// Made once a process: ffmpeg makes the distinct clips side by side, and the listing's names are
// copies of them.
const QStringList& clipFiles(const ClipKind& kind)
{
    static std::map<const ClipKind*, QStringList> kept;
    if (const auto found = kept.find(&kind); found != kept.end())
        return found->second;
    const QDir dir = mediaFolder(kind.name);
    const QStringList takes = BenchProcess::makeFiles(kind.distinct, 0, [&](int c) {
        const QString path = dir.filePath(QStringLiteral("take-%1.mp4").arg(c));
        if (QFileInfo::exists(path))
            return path;
        const QString partial = path + QStringLiteral(".part.mp4");
        // Moving shapes with grain that changes every frame, at the camera's 4K rate.
        const QString source = QStringLiteral("testsrc2=size=1920x1080:rate=%1:duration=%2,noise=alls=10:allf=t,"
                                              "scale=3840:2160,hue=h=%3")
                                   .arg(kind.rate)
                                   .arg(kClipSeconds)
                                   .arg(c * 40);
        QStringList arguments{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                              QStringLiteral("lavfi"), QStringLiteral("-i"), source};
        arguments << kind.encoding << partial;
        if (run(QStringLiteral("ffmpeg"), arguments) && (!kind.upright || turnQuarter(partial)))
            QFile::rename(partial, path);
        return path;
    });
    QStringList names;
    for (int i = 0; i < kListingClips; ++i) {
        const QString take = takes.value(i % std::max(1, kind.distinct));
        const QString name = dir.filePath(QStringLiteral("clip-%1.mp4").arg(i));
        if (!QFileInfo::exists(name) || QFileInfo(name).size() != QFileInfo(take).size()) {
            QFile::remove(name);
            QFile::copy(take, name);
        }
        names.append(name);
    }
    return kept.emplace(&kind, std::move(names)).first->second;
}

const QStringList& photoFiles(const PhotoKind& kind)
{
    static std::map<const PhotoKind*, QStringList> kept;
    if (const auto found = kept.find(&kind); found != kept.end())
        return found->second;
    const QDir dir = mediaFolder(kind.name);
    // A few at a time: a 48 MP photo's picture and its encoding hold a GB or so.
    QStringList photos = BenchProcess::makeFiles(kListingPhotos, 4, [&](int i) {
        const QString path = dir.filePath(QStringLiteral("photo-%1.heic").arg(i));
        if (QFileInfo::exists(path))
            return path;
        const QString png = dir.filePath(QStringLiteral("photo-%1.png").arg(i));
        BenchPictures::photo(60 + i, kind.size, kind.grain).save(png, "PNG", 90);
        run(QStringLiteral("heif-enc"),
            {QStringLiteral("-q"), QString::number(kind.quality), QStringLiteral("-o"), path, png});
        QFile::remove(png);
        return path;
    });
    return kept.emplace(&kind, std::move(photos)).first->second;
}

struct ListingMedia {
    QStringList clips;
    QStringList photos;
};

ListingMedia listingMedia(const ListingKind& kind)
{
    static std::set<const ListingKind*> told;
    ListingMedia files{clipFiles(*kind.clips), photoFiles(*kind.photos)};
    if (told.insert(&kind).second) {
        qint64 clipBytes = 0;
        for (const QString& clip : files.clips)
            clipBytes += QFileInfo(clip).size();
        qint64 photoBytes = 0;
        for (const QString& photo : files.photos)
            photoBytes += QFileInfo(photo).size();
        std::printf("%s listing: %lld clips of %.0f s at %d fps (%d distinct, %.0f MB each), %lld photos of %d x %d "
                    "(%.1f MB each on average)\n",
                    kind.name, static_cast<long long>(files.clips.size()), kClipSeconds, kind.clips->rate,
                    kind.clips->distinct, files.clips.isEmpty() ? 0.0 : clipBytes / 1e6 / double(files.clips.size()),
                    static_cast<long long>(files.photos.size()), kind.photos->size.width(), kind.photos->size.height(),
                    files.photos.isEmpty() ? 0.0 : photoBytes / 1e6 / double(files.photos.size()));
        std::fflush(stdout);
    }
    return files;
}

// The listing a user makes of the files: its clips, then its photos, in its 16:9 cut.
Project listingOf(const ListingMedia& media)
{
    Project listing;
    listing.id = QUuid::createUuid();
    listing.name = QStringLiteral("Orchard Lane");
    listing.address = QStringLiteral("22 Orchard Lane, Springfield");
    listing.price = QStringLiteral("$689,000");
    QList<QUuid> cut;
    for (const QString& clip : media.clips)
        listing.photos.append(ProjectPhoto::make(clip, MediaKind::video));
    for (const QString& photo : media.photos)
        listing.photos.append(ProjectPhoto::make(photo, MediaKind::still));
    for (const ProjectPhoto& item : listing.photos)
        cut.append(item.id);
    listing.horizontalCut = cut;
    return listing;
}

// The film the render sheet makes of the listing, its settings, store and films kept below `root`
// rather than the user's; the film's path or the text the user would see.
std::expected<QString, QString> filmThroughTheSheet(const ListingKind& kind, const QString& root)
{
    StandardFolders::setRootForTesting(root);
    Defaults& defaults = Defaults::standard();
    ProjectStore store(ProjectStore::SelfTestEmpty{}, defaults, QDir(root).filePath(QStringLiteral("store")));
    const Project listing = listingOf(listingMedia(kind));
    store.setProjects({listing});
    SpendLedger ledger(defaults, QDir(root).filePath(QStringLiteral("ledger")), Clock::system());
    RenderCoordinator::Services services = RenderCoordinator::Services::builtIn();
    // A bench's films are not the user's renders: not counted, sent or entered in the render log.
    services.telemetry = [](const QString&, const QMap<QString, QString>&, std::optional<double>) {};
    services.recordFailure = [](const RenderFailure&, const QString&) {};
    services.countsSuccess = false;
    RenderCoordinator coordinator(ledger, std::move(services));
    return SelfTest::renderAsTheSheetDoes(store, coordinator, listing.id, SelfTest::diagRenderChoices());
}
// ffmpeg decoding the clips, upright, and scaling them to fill the film's frame, at its own
// threads: seconds and processor seconds.
std::pair<double, double> decodeClipSpans(const ListingKind& kind)
{
    const double cpuBefore = childCpuSeconds();
    const QStringList clips = listingMedia(kind).clips;
    const auto started = std::chrono::steady_clock::now();
    for (const QString& clip : clips)
        run(QStringLiteral("ffmpeg"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-t"), QString::number(kClipSeconds),
             QStringLiteral("-i"), clip, QStringLiteral("-vf"),
             QStringLiteral("scale=%1:-2,crop=%1:%2").arg(kFilmFrame.width()).arg(kFilmFrame.height()),
             QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
            childCpuSeconds() - cpuBefore};
}

qint64 filmFrames(const QString& film)
{
    const auto info = Media::probe(film);
    const MediaStreamInfo* video = info ? info->firstVideo() : nullptr;
    return video ? qint64(std::llround(ClipFacts::pictureSeconds(*info, *video) * video->frameRate)) : 0;
}

// The core counts the film is made on: a small machine, two common ones and a large one, or those
// listed in QUINTARA_BENCH_CORES ("2,8"); each no more than this process may use, and each once.
std::vector<int> turnCoreCounts()
{
    std::vector<int> asked{2, 4, 8, 15};
    const QString told = qEnvironmentVariable("QUINTARA_BENCH_CORES");
    if (!told.isEmpty()) {
        asked.clear();
        for (const QString& count : told.split(u',', Qt::SkipEmptyParts))
            if (const int cores = count.trimmed().toInt(); cores > 0)
                asked.push_back(cores);
    }
    std::vector<int> counts;
    for (const int cores : asked)
        counts.push_back(std::min(cores, BenchProcess::pinnedCores()));
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    return counts;
}

// Set in the program started again to make the film and its floor on that many cores.
int turnCores()
{
    return qEnvironmentVariableIntValue("QUINTARA_BENCH_TURN_CORES");
}

// Each part of the floor is the best of this many rounds (QUINTARA_BENCH_FLOOR_ROUNDS), on the same
// cores as the film.
int floorRounds()
{
    return std::max(1, qEnvironmentVariableIntValue("QUINTARA_BENCH_FLOOR_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("QUINTARA_BENCH_FLOOR_ROUNDS")
                           : 2);
}

// A figure of each second through the film, as a line of one for each stretch of `stretch`
// seconds: their mean, or with `highest` their highest.
std::string secondsLine(const std::vector<double>& bySecond, size_t stretch, bool highest = false)
{
    std::string line;
    for (size_t at = 0; at < bySecond.size(); at += stretch) {
        const size_t end = std::min(bySecond.size(), at + stretch);
        double sum = 0;
        double most = 0;
        for (size_t k = at; k < end; ++k) {
            sum += bySecond[k];
            most = std::max(most, bySecond[k]);
        }
        char figure[16];
        std::snprintf(figure, sizeof figure, highest ? "%s%.0f" : "%s%.1f", line.empty() ? "" : " ",
                      highest ? most : sum / double(end - at));
        line += figure;
    }
    return line;
}

// What the watch saw of the film while its clips were decoded: from the first sample in which a
// clip's reader ran (or a look at a clip before it) to the last, or where the clips have no
// readers, in which the program held a clip open.
struct ClipSpan {
    double from = 0;
    double to = 0;
    double seconds() const { return std::max(0.0, to - from); }
    double ticks = 0;           // of every process watched
    double readerTicks = 0;     // of the clips' readers
    double programTicks = 0;
    double stillTicks = 0;      // photos decoded meanwhile
    double encoderWaited = 0;   // seconds
    double withoutReader = 0;   // seconds in it after the first frame without a clip's reader running, where they have readers
    double readersAtOnce = 0;   // on average while any ran
    int looks = 0;              // readers started for a few pictures: looks for damage at the clips' in-points
    double firstFrameAt = 0;    // seconds into the watch, about
    int readerStarts = 0;       // readers started to read the clips' pictures for the film
    double waitedAtStarts = 0;  // of encoderWaited, from just before such a reader started to a while after
    int mostReaders = 0;        // at once
    int mostReaderThreads = 0;  // told one reader
    bool readers = false;       // the clips were decoded in readers
};

// Samples (tenths of a second) about a clip's reader starting in which the encoder's waits are laid
// at its door: the frames of a crossfade, or after a cut, wait for the next clip's first pictures.
constexpr ptrdiff_t kBeforeReaderStart = 5;
constexpr size_t kAfterReaderStart = 10;

ClipSpan clipSpan(const std::vector<ReaderMemory::Sample>& samples)
{
    ClipSpan span;
    for (const ReaderMemory::Sample& seen : samples) {
        span.looks += seen.clipGrabStarts;
        span.readerStarts += seen.clipReaderStarts;
        if (seen.probes[1] < 1)
            span.firstFrameAt = seen.seconds;
    }
    // The clips' readers where they have them, the looks at the clips before them among them; else
    // the program's own decoders, which hold their clips open (as the program does while it plans
    // the film and looks at them).
    span.readers = span.readerStarts > 0;
    ptrdiff_t first = -1;
    ptrdiff_t last = -1;
    for (size_t k = 0; k < samples.size(); ++k) {
        const ReaderMemory::Sample& seen = samples[k];
        if (span.readers ? seen.clipReaders + seen.clipGrabs > 0 : seen.clipsOpen || seen.clipGrabs > 0) {
            first = first < 0 ? ptrdiff_t(k) : first;
            last = ptrdiff_t(k);
        }
    }
    if (first < 0)
        return span;
    span.from = first > 0 ? samples[size_t(first) - 1].seconds : 0.0;
    span.to = samples[size_t(last)].seconds;
    double readerSeconds = 0;
    double withReaders = 0;
    std::vector<bool> nearStart(samples.size(), false);
    for (ptrdiff_t k = first; k <= last; ++k) {
        const ReaderMemory::Sample& seen = samples[size_t(k)];
        span.ticks += double(seen.ticks());
        span.readerTicks += double(seen.clipReaderTicks);
        span.programTicks += double(seen.programTicks);
        span.stillTicks += double(seen.stillReaderTicks);
        span.mostReaders = std::max(span.mostReaders, seen.clipReaders);
        if (seen.clipReaders > 0) {
            span.mostReaderThreads = std::max(span.mostReaderThreads, seen.clipReaderThreads / seen.clipReaders);
            readerSeconds += seen.span * seen.clipReaders;
            withReaders += seen.span;
        } else if (span.readers && seen.probes[1] >= 1) {
            span.withoutReader += seen.span;
        }
        if (seen.clipReaderStarts > 0)
            for (size_t near = size_t(std::max<ptrdiff_t>(0, k - kBeforeReaderStart));
                 near < std::min(samples.size(), size_t(k) + kAfterReaderStart); ++near)
                nearStart[near] = true;
    }
    span.readersAtOnce = withReaders > 0 ? readerSeconds / withReaders : 0;
    for (size_t k = 1; k < samples.size(); ++k)
        if (nearStart[k])
            span.waitedAtStarts += samples[k].probes[0] - samples[k - 1].probes[0];
    span.encoderWaited = samples[size_t(last)].probes[0] - (first > 0 ? samples[size_t(first) - 1].probes[0] : 0.0);
    return span;
}

// The film and its floor on the cores this program was pinned to and told, printed for a person
// and as one line of figures the first program reads back.
bool filmTurn(const ListingKind& kind, benchmark::State& state)
{
    const ListingMedia media = listingMedia(kind);
    QTemporaryDir root;
    BenchProcess::resetHighWater();
    const OrderedFrames::Tally before = OrderedFrames::tally();
    const double cpuBefore = BenchProcess::cpuSeconds();
    const auto started = std::chrono::steady_clock::now();
    ReaderMemory::WatchOptions watching;
    watching.files = media.clips;
    watching.threads = true;
    watching.probe = [before] {
        const OrderedFrames::Tally now = OrderedFrames::tally();
        return std::array<double, 2>{now.takerWaitSeconds - before.takerWaitSeconds,
                                     double(now.framesTaken - before.framesTaken)};
    };
    ReaderMemory::Watch watch(std::move(watching));
    const std::expected<QString, QString> film = filmThroughTheSheet(kind, root.path());
    watch.stop();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double programCpu = BenchProcess::cpuSeconds() - cpuBefore;
    const double peakMB = BenchProcess::highWaterKB() / 1024.0;
    const OrderedFrames::Tally after = OrderedFrames::tally();
    if (!film) {
        state.SkipWithError(film.error().toStdString().c_str());
        return false;
    }
    const std::vector<double> busy = watch.busyCores();
    const double perSecond = double(::sysconf(_SC_CLK_TCK));
    double clipReaderCpu = 0, grabCpu = 0, factsCpu = 0, stillCpu = 0, otherCpu = 0, allCpu = 0;
    for (const ReaderMemory::Sample& seen : watch.samples()) {
        clipReaderCpu += double(seen.clipReaderTicks) / perSecond;
        grabCpu += double(seen.clipGrabTicks) / perSecond;
        factsCpu += double(seen.mediaFactsTicks) / perSecond;
        stillCpu += double(seen.stillReaderTicks) / perSecond;
        otherCpu += double(seen.otherTicks) / perSecond;
        allCpu += double(seen.ticks()) / perSecond;
    }
    const ClipSpan clips = clipSpan(watch.samples());
    const int cores = turnCores();
    const double filmBusy = took > 0 ? allCpu / took : 0.0;
    const double clipsBusy = clips.seconds() > 0 ? clips.ticks / perSecond / clips.seconds() : 0.0;
    const qint64 frames = filmFrames(*film);

    // The floor: each part the best of its rounds.
    X264Floor::Figures x264;
    std::vector<X264Floor::Picture> pictures = X264Floor::decodeFilm(*film, frames, root.path());
    if (pictures.empty()) {
        state.SkipWithError(QStringLiteral("the film's pictures could not be laid aside for x264 alone in %1 (is the "
                                           "disk full?)").arg(root.path()).toStdString().c_str());
        return false;
    }
    for (int round = 0; round < floorRounds(); ++round) {
        const X264Floor::Figures once =
            X264Floor::encode(pictures, kFilmFrame, frames, KenBurnsVideoWriter::bitRate(kFilmFrame), 0);
        if (once.seconds > 0 && (x264.seconds <= 0 || once.seconds < x264.seconds))
            x264 = once;
    }
    pictures = std::vector<X264Floor::Picture>();
    double decodeSeconds = 0;
    double decodeCpu = 0;
    for (int round = 0; round < floorRounds(); ++round) {
        const auto [seconds, cpu] = decodeClipSpans(kind);
        if (decodeSeconds <= 0 || seconds < decodeSeconds)
            std::tie(decodeSeconds, decodeCpu) = std::pair(seconds, cpu);
    }
    const double floor = x264.seconds + decodeSeconds;
    const double aloneMB = BenchProcess::ffmpegAloneMB(media.clips.front());

    std::printf("%s turn on %d cores: film %.1f s, floor %.1f s (x264 alone %.1f s at %.1f cores busy, ffmpeg decoding "
                "its clips %.1f s at %.1f; best of %d), film/floor %.3f; %lld frames\n",
                kind.name, cores, took, floor, x264.seconds, x264.busyCores(), decodeSeconds,
                decodeSeconds > 0 ? decodeCpu / decodeSeconds : 0.0, floorRounds(), floor > 0 ? took / floor : 0.0,
                static_cast<long long>(frames));
    std::printf("  cores busy: %.1f of %d through the film; %.1f of %d (%.0f%%) while its clips were decoded "
                "(%.1f to %.1f s)\n",
                filmBusy, cores, clipsBusy, cores, cores > 0 ? 100 * clipsBusy / cores : 0.0, clips.from, clips.to);
    std::printf("  memory: program peak %.0f MB, with its readers %.0f MB (the readers %.0f MB), ffmpeg alone decoding "
                "one clip %.0f MB\n",
                peakMB, watch.withChildrenMB(), watch.childrenMB(), aloneMB);
    // Processor seconds by who spent them: the frame workers compose the frames (they also open the
    // clips the program decodes itself and take each picture from its decoder); the rest of the
    // program is the encoder, x264's threads, and the decoders' threads of clips decoded here.
    const double workers = after.workerCpuSeconds - before.workerCpuSeconds;
    const double waited = after.takerWaitSeconds - before.takerWaitSeconds;
    const qint64 taken = after.framesTaken - before.framesTaken;
    std::printf("  where the film's time went, in processor seconds: decoding its clips %.1f in their readers (%.1f "
                "looking for damage first, %.1f opening them), its photos %.1f in theirs; composing %.1f on the frame "
                "workers; encoding, with the rest of the program%s, %.1f; waiting: the encoder waited %.1f s of the "
                "film's %.1f s for its next frame (%.0f%% of %lld frames not ready), %.1f s of it while the clips were "
                "decoded; the bench's watch took %.1f of the program's\n",
                clipReaderCpu, grabCpu, factsCpu, stillCpu, workers, clips.readers ? "" : " and the clips' decoders",
                std::max(0.0, programCpu - workers - watch.ownSeconds()), waited, took,
                taken > 0 ? 100.0 * double(after.framesWaitedFor - before.framesWaitedFor) / double(taken) : 0.0,
                static_cast<long long>(taken), clips.encoderWaited, watch.ownSeconds());
    if (clips.readers)
        std::printf("  the clips' readers: %d looked for damage at the clips' in-points (the first frame taken at "
                    "%.1f s), %d read their pictures for the film; %.1f at a time on average (%d at most), told %d "
                    "threads each, keeping %.1f cores busy while the clips were decoded, none running for %.1f s of it "
                    "after the first frame; the encoder waited %.1f s for its frames about the start of one reading for "
                    "the film (from half a second before it to a second after)\n",
                    clips.looks, clips.firstFrameAt, clips.readerStarts, clips.readersAtOnce, clips.mostReaders,
                    clips.mostReaderThreads, clips.seconds() > 0 ? clips.readerTicks / perSecond / clips.seconds() : 0.0,
                    clips.withoutReader, clips.waitedAtStarts);
    else
        std::printf("  the clips were decoded in the program; %d readers looked for damage at their in-points (the "
                    "first frame taken at %.1f s)\n",
                    clips.looks, clips.firstFrameAt);
    if (clips.seconds() > 0 && clipsBusy < kBusyGoal * cores) {
        // What held the cores back while the clips were decoded: their pictures, or the encoder.
        char held[320];
        if (clips.encoderWaited > 0.2 * clips.seconds())
            std::snprintf(held, sizeof held, "the encoder waited %.1f s of those %.1f s for its next frame: the frames "
                                             "waited on the clips' pictures, %s",
                          clips.encoderWaited, clips.seconds(),
                          clips.readers ? "which their readers made (above)" : "which the program's own decoders made");
        else
            std::snprintf(held, sizeof held, "the encoder waited only %.1f s of those %.1f s for its frames: x264 is "
                                             "what the film waited for",
                          clips.encoderWaited, clips.seconds());
        std::printf("  held back while its clips were decoded (%.0f%% of its cores, short of %.0f%%): %s\n",
                    100 * clipsBusy / cores, 100 * kBusyGoal, held);
    }
    std::string threads;
    for (const ReaderMemory::ThreadGroup& group : watch.threadGroups()) {
        if (group.ticks < perSecond)
            continue;
        char part[160];
        std::snprintf(part, sizeof part, "%s\"%s\" at nice %+d, %d threads: %.1f s", threads.empty() ? "" : "; ",
                      group.name.c_str(), group.nice, group.threads, double(group.ticks) / perSecond);
        threads += part;
    }
    std::printf("  the program's processor seconds by its threads' name and niceness above its own (a thread takes its "
                "starter's; the frame workers run at +4): %s\n",
                threads.c_str());
    std::printf("  cores busy through the film, by 2 s: %s\n", secondsLine(busy, 2).c_str());
    std::printf("  the program's MB through the film, highest by 2 s: %s\n",
                secondsLine(watch.programMBBySecond(), 2, true).c_str());
    std::printf("  readers' MB through the film, highest by 2 s: %s\n",
                secondsLine(watch.childrenMBBySecond(), 2, true).c_str());
    std::printf("figures %s %d: film=%.3f x264=%.3f decoding=%.3f busy=%.2f clipsbusy=%.2f peak=%.0f withreaders=%.0f "
                "alone=%.0f\n",
                kind.name, cores, took, x264.seconds, decodeSeconds, filmBusy, clipsBusy, peakMB, watch.withChildrenMB(),
                aloneMB);
    std::fflush(stdout);
    return true;
}

struct TurnFigures {
    double film = 0;
    double x264 = 0;
    double decoding = 0;
    double busy = 0;
    double clipsBusy = 0;
    double peakMB = 0;
    double withReadersMB = 0;
    double aloneMB = 0;
    double floor() const { return x264 + decoding; }
    double ratio() const { return floor() > 0 ? film / floor() : 0; }
};

// This program started again on the first `cores` of its cores, told as many, for one turn.
std::optional<TurnFigures> runTurn(const ListingKind& kind, int cores)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUINTARA_CORES"), QString::number(cores));
    environment.insert(QStringLiteral("QUINTARA_BENCH_TURN_CORES"), QString::number(cores));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setChildProcessModifier([cores] { BenchProcess::pinToFirstCores(cores); });
    child.start(QStringLiteral("/proc/self/exe"),
                {QStringLiteral("--benchmark_filter=^%1/").arg(QLatin1String(kind.benchmark))});
    child.waitForFinished(-1);
    const QString said = QString::fromUtf8(child.readAllStandardOutput());
    std::optional<TurnFigures> figures;
    const QRegularExpression figuresLine(QStringLiteral(
        "^figures \\S+ \\d+: film=([\\d.]+) x264=([\\d.]+) decoding=([\\d.]+) busy=([\\d.]+) clipsbusy=([\\d.]+) "
        "peak=(\\d+) withreaders=(\\d+) alone=(\\d+)$"));
    for (const QString& line : said.split(u'\n')) {
        if (const auto found = figuresLine.match(line); found.hasMatch()) {
            figures = TurnFigures{found.captured(1).toDouble(), found.captured(2).toDouble(),
                                  found.captured(3).toDouble(), found.captured(4).toDouble(),
                                  found.captured(5).toDouble(), found.captured(6).toDouble(),
                                  found.captured(7).toDouble(), found.captured(8).toDouble()};
            continue;
        }
        if (line.startsWith(QLatin1String(kind.name) + QLatin1String(" turn")) || line.startsWith(QLatin1String("  ")))
            std::printf("%s\n", line.toUtf8().constData());
    }
    std::fflush(stdout);
    return figures;
}

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void filmVersusFloor(const ListingKind& kind, benchmark::State& state)
{
    BenchProcess::ensureGui();
    if (turnCores() > 0) {
        for (auto _ : state)
            if (!filmTurn(kind, state))
                return;
        return;
    }
    (void)listingMedia(kind);
    // Every core count once a round, so that a busy spell of the machine falls on all of them alike.
    const int rounds = std::max(1, qEnvironmentVariableIntValue("QUINTARA_BENCH_FILM_ROUNDS"));
    std::map<int, std::vector<TurnFigures>> turns;
    for (auto _ : state)
        for (int round = 0; round < rounds; ++round)
            for (int cores : turnCoreCounts()) {
                if (const std::optional<TurnFigures> figures = runTurn(kind, cores))
                    turns[cores].push_back(*figures);
                else
                    std::printf("%s film on %d cores: failed\n", kind.name, cores);
            }
    std::printf("%s film through the render sheet's road, %d round%s (goals: film/floor at most %.2f in every round; "
                "at least %.0f%% of its cores busy while its clips are decoded; program under %.0f MB; with its "
                "readers at most %.0f MB above ffmpeg alone decoding one clip); times are medians, film/floor the "
                "worst round's:\n"
                "  cores | film s | x264 s | decoding s | film/floor  | busy through | busy while clips | program MB "
                "| with readers MB | ffmpeg alone MB | above alone MB\n",
                kind.name, rounds, rounds == 1 ? "" : "s", kFloorGoal, 100 * kBusyGoal, kPeakGoalMB, kWithReadersGoalMB);
    for (const auto& [cores, figures] : turns) {
        std::vector<double> film, x264, decoding, ratio, busy, clipsBusy, alone;
        double worstPeak = 0;
        double worstWith = 0;
        std::string byRound;
        for (const TurnFigures& turn : figures) {
            film.push_back(turn.film);
            x264.push_back(turn.x264);
            decoding.push_back(turn.decoding);
            ratio.push_back(turn.ratio());
            busy.push_back(turn.busy);
            clipsBusy.push_back(turn.clipsBusy);
            alone.push_back(turn.aloneMB);
            worstPeak = std::max(worstPeak, turn.peakMB);
            worstWith = std::max(worstWith, turn.withReadersMB);
            char figure[16];
            std::snprintf(figure, sizeof figure, " %.2f", turn.ratio());
            byRound += figure;
        }
        const double worstRatio = *std::max_element(ratio.begin(), ratio.end());
        const double above = worstWith - medianOf(alone);
        const double clipsShare = cores > 0 ? medianOf(clipsBusy) / cores : 0;
        std::printf("  %5d | %6.1f | %6.1f | %10.1f | %5.3f %-5s | %6.1f of %2d | %4.1f, %3.0f%% %-5s | %5.0f %-4s | %15.0f "
                    "| %15.0f | %9.0f %s\n",
                    cores, medianOf(film), medianOf(x264), medianOf(decoding), worstRatio,
                    worstRatio <= kFloorGoal ? "met" : "over", medianOf(busy), cores, medianOf(clipsBusy),
                    100 * clipsShare, clipsShare >= kBusyGoal ? "met" : "short", worstPeak,
                    worstPeak < kPeakGoalMB ? "met" : "over", worstWith, medianOf(alone), above,
                    above <= kWithReadersGoalMB ? "met" : "over");
        if (figures.size() > 1)
            std::printf("        film/floor by round:%s\n", byRound.c_str());
        const auto counter = [&state, cores = cores](const char* name) -> benchmark::Counter& {
            char key[64];
            std::snprintf(key, sizeof key, "%s_%d_cores", name, cores);
            return state.counters[key];
        };
        counter("film_over_floor_worst") = worstRatio;
        counter("busy_while_clips") = medianOf(clipsBusy);
        counter("peak_MB") = worstPeak;
        counter("above_ffmpeg_MB") = above;
    }
    std::fflush(stdout);
}

void phoneFilmVersusFloor(benchmark::State& state)
{
    filmVersusFloor(kPhone, state);
}

void phoneHeavyPhotosFilmVersusFloor(benchmark::State& state)
{
    filmVersusFloor(kPhoneHeavyPhotos, state);
}

void droneFilmVersusFloor(benchmark::State& state)
{
    filmVersusFloor(kDrone, state);
}

}  // namespace

BENCHMARK(phoneFilmVersusFloor)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(phoneHeavyPhotosFilmVersusFloor)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(droneFilmVersusFloor)->Unit(benchmark::kSecond)->Iterations(1);
