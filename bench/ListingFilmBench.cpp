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

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

// Two listings of clips and photos, rendered as the render sheet renders them (their branded
// Cinema film of 16:9, launched through RenderLaunch as --diag-render launches it): a phone's, of
// portrait 4K HEVC clips at 10 bits stored sideways with a display rotation as phones record them,
// beside HEIC photos, and a drone's, of 4K H.264 clips at 60 frames a second beside the same kind
// of photos. The floor no such film can go below is x264 alone encoding the film's frames at its
// own thread count plus ffmpeg decoding the clips and scaling them to the film's size, each at its
// own threads, one after the other: the film may do both at once, and should not take much longer.
// Each core count's film and floor are measured in a program started again, pinned to that many
// cores and told them, one core count after another in the same run, so that they are seen side by
// side on the machine as it was then. The clips are made by ffmpeg's libx265 or libx264 and the
// photos by heif-enc, once, and kept in the user's cache folder for the next run.
namespace {

// As many clips and photos as a listing has, so that its photos' part weighs what a listing's
// does: twenty photos of a phone's size and detail, some 2 MB of HEIC each, no alpha.
constexpr int kListingClips = 12;
constexpr double kClipSeconds = 5;
constexpr int kListingPhotos = 20;
const QSize kFilmFrame(1920, 1080);
const QSize kPhotoSize(4032, 3024);
constexpr double kFloorAim = 1.1;
constexpr double kFloorGoal = 1.2;
constexpr double kPeakGoalMB = 768;
// With the readers that decode its clips, the most the film may hold beyond ffmpeg alone decoding
// one of them on the same cores.
constexpr double kWithReadersGoalMB = 768;

// What sets one listing's clips apart from the other's.
struct ListingKind {
    const char* name;       // in the lines printed, and the folder its files are kept in
    const char* benchmark;  // the benchmark that renders it, which a turn's program is told to run
    int clipRate;
    bool upright;           // stored sideways with a quarter turn, as a phone held upright records
    QStringList encoding;   // ffmpeg's arguments for the clips' video
};

const ListingKind& phoneKind()
{
    static const ListingKind kind{"phone", "phoneFilmVersusFloor", 30, true,
                                  {QStringLiteral("-c:v"), QStringLiteral("libx265"), QStringLiteral("-preset"),
                                   QStringLiteral("ultrafast"), QStringLiteral("-x265-params"),
                                   QStringLiteral("log-level=error"), QStringLiteral("-pix_fmt"),
                                   QStringLiteral("yuv420p10le"), QStringLiteral("-b:v"), QStringLiteral("40M"),
                                   QStringLiteral("-tag:v"), QStringLiteral("hvc1")}};
    return kind;
}

// A drone's clips: High profile with CABAC and B pictures at a drone's rate, a key picture a second.
const ListingKind& droneKind()
{
    static const ListingKind kind{"drone", "droneFilmVersusFloor", 60, false,
                                  {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                                   QStringLiteral("veryfast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                                   QStringLiteral("-g"), QStringLiteral("60"), QStringLiteral("-b:v"),
                                   QStringLiteral("100M")}};
    return kind;
}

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

struct ListingMedia {
    QStringList clips;
    QStringList photos;
};

const ListingMedia& listingMedia(const ListingKind& kind)
{
    static QTemporaryDir made;  // where no cache folder is known
    static std::map<std::string, ListingMedia> kept;
    if (const auto found = kept.find(kind.name); found != kept.end())
        return found->second;
    // Each kind's files in a folder of their own, which a turn's program is told.
    const QByteArray told = qgetenv("QUINTARA_BENCH_LISTING_MEDIA");
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString folder = QStringLiteral("%1-film").arg(QLatin1String(kind.name));
    const QDir dir(!told.isEmpty() ? QString::fromUtf8(told) + u'/' + folder
                   : cache.isEmpty() ? made.path() + u'/' + folder
                                     : cache + QStringLiteral("/quintara-bench/") + folder);
    QDir().mkpath(dir.path());
    if (told.isEmpty())
        qputenv("QUINTARA_BENCH_LISTING_MEDIA", QFileInfo(dir.path()).path().toUtf8());
    ListingMedia files;
    files.clips = BenchProcess::makeFiles(kListingClips, [&](int c) {
        const QString path = dir.filePath(QStringLiteral("%1-%2.mp4").arg(QLatin1String(kind.name)).arg(c));
        if (QFileInfo::exists(path))
            return path;
        const QString partial = path + QStringLiteral(".part.mp4");
        // Moving shapes with grain that changes every frame, at the camera's 4K rate.
        const QString source = QStringLiteral("testsrc2=size=1920x1080:rate=%1:duration=%2,noise=alls=10:allf=t,"
                                              "scale=3840:2160,hue=h=%3")
                                   .arg(kind.clipRate)
                                   .arg(kClipSeconds)
                                   .arg(c * 40);
        QStringList arguments{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                              QStringLiteral("lavfi"), QStringLiteral("-i"), source};
        arguments << kind.encoding << partial;
        if (run(QStringLiteral("ffmpeg"), arguments) && (!kind.upright || turnQuarter(partial)))
            QFile::rename(partial, path);
        return path;
    });
    files.photos = BenchProcess::makeFiles(kListingPhotos, [&](int i) {
        const QString path = dir.filePath(QStringLiteral("photo-%1.heic").arg(i));
        if (QFileInfo::exists(path))
            return path;
        const QString png = dir.filePath(QStringLiteral("photo-%1.png").arg(i));
        BenchPictures::photo(60 + i, kPhotoSize).save(png, "PNG", 90);
        run(QStringLiteral("heif-enc"), {QStringLiteral("-q"), QStringLiteral("45"), QStringLiteral("-o"), path, png});
        QFile::remove(png);
        return path;
    });
    qint64 photoBytes = 0;
    for (const QString& photo : files.photos)
        photoBytes += QFileInfo(photo).size();
    std::printf("%s film: %d clips of %.0f s at %d fps, %d photos of %.1f MB on average\n", kind.name, kListingClips,
                kClipSeconds, kind.clipRate, kListingPhotos,
                files.photos.isEmpty() ? 0.0 : photoBytes / 1e6 / double(files.photos.size()));
    return kept.emplace(kind.name, std::move(files)).first->second;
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
    const auto started = std::chrono::steady_clock::now();
    for (const QString& clip : listingMedia(kind).clips)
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

// The core counts the film is made on: a small machine, a common one and a large one.
const std::vector<int>& turnCoreCounts()
{
    static const std::vector<int> counts{2, 8, 15};
    return counts;
}

// Set in the program started again to make the film and its floor on that many cores.
int turnCores()
{
    return qEnvironmentVariableIntValue("QUINTARA_BENCH_TURN_CORES");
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

// The film and its floor on the cores this program was pinned to and told, printed as one line
// the first program reads back.
bool filmTurn(const ListingKind& kind, benchmark::State& state)
{
    (void)listingMedia(kind);
    QTemporaryDir root;
    BenchProcess::resetHighWater();
    const OrderedFrames::Tally before = OrderedFrames::tally();
    const auto started = std::chrono::steady_clock::now();
    ReaderMemory::Watch watch;
    const std::expected<QString, QString> film = filmThroughTheSheet(kind, root.path());
    watch.stop();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double peakMB = BenchProcess::highWaterKB() / 1024.0;
    const OrderedFrames::Tally after = OrderedFrames::tally();
    if (!film) {
        state.SkipWithError(film.error().toStdString().c_str());
        return false;
    }
    const std::vector<double> busy = watch.busyCores();
    double busySum = 0;
    for (double cores : busy)
        busySum += cores;
    const qint64 frames = filmFrames(*film);

    std::vector<X264Floor::Picture> pictures = X264Floor::decodeFilm(*film, frames, root.path());
    const X264Floor::Figures x264 =
        X264Floor::encode(pictures, kFilmFrame, frames, KenBurnsVideoWriter::bitRate(kFilmFrame), 0);
    pictures = std::vector<X264Floor::Picture>();
    const auto [decodeSeconds, decodeCpu] = decodeClipSpans(kind);
    const double floor = x264.seconds + decodeSeconds;
    const double aloneMB = BenchProcess::ffmpegAloneMB(listingMedia(kind).clips.front());
    std::printf("%s turn on %d cores: film %.2f s, floor %.2f s (x264 %.2f s, %.1f cores busy; ffmpeg decoding "
                "%.2f s, %.1f cores busy), %lld frames; film peak %.0f MB, with its readers %.0f MB (readers %.0f MB), "
                "ffmpeg alone %.0f MB; film %.1f cores busy\n",
                kind.name, turnCores(), took, floor, x264.seconds, x264.busyCores(), decodeSeconds,
                decodeSeconds > 0 ? decodeCpu / decodeSeconds : 0.0, static_cast<long long>(frames), peakMB,
                watch.withChildrenMB(), watch.childrenMB(), aloneMB, took > 0 ? busySum / took : 0.0);
    std::printf("  cores busy through the film, by 2 s: %s\n", secondsLine(busy, 2).c_str());
    std::printf("  readers' MB through the film, highest by 2 s: %s\n",
                secondsLine(watch.childrenMBBySecond(), 2, true).c_str());
    // Where the encoder waited for its next frame, the film was making its frames, not encoding.
    const qint64 taken = after.framesTaken - before.framesTaken;
    std::printf("  the encoder waited %.1f s for its next frame (%.0f%% of %lld frames not ready when taken)\n",
                after.takerWaitSeconds - before.takerWaitSeconds,
                taken > 0 ? 100.0 * double(after.framesWaitedFor - before.framesWaitedFor) / double(taken) : 0.0,
                static_cast<long long>(taken));
    std::fflush(stdout);
    return true;
}

struct TurnFigures {
    double film = 0;
    double floor = 0;
    double peakMB = 0;
    double withReadersMB = 0;
    double aloneMB = 0;
    double busy = 0;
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
    for (const QString& line : said.split(u'\n'))
        if (line.startsWith(QLatin1String(kind.name) + QLatin1String(" turn")) || line.startsWith(QLatin1String("  ")))
            std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
    const auto found = QRegularExpression(QStringLiteral(
                                              "film ([\\d.]+) s, floor ([\\d.]+) s.*film peak (\\d+) MB, with its readers "
                                              "(\\d+) MB.*ffmpeg alone (\\d+) MB; film ([\\d.]+) cores busy"))
                           .match(said);
    if (!found.hasMatch())
        return std::nullopt;
    return TurnFigures{found.captured(1).toDouble(), found.captured(2).toDouble(), found.captured(3).toDouble(),
                       found.captured(4).toDouble(), found.captured(5).toDouble(), found.captured(6).toDouble()};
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
                if (BenchProcess::pinnedCores() < cores)
                    continue;
                if (const std::optional<TurnFigures> figures = runTurn(kind, cores))
                    turns[cores].push_back(*figures);
                else
                    std::printf("%s film on %d cores: failed\n", kind.name, cores);
            }
    std::printf("%s film through the render sheet's road (median of %d rounds; goal film/floor at most %.2f, "
                "%.2f everywhere; program under %.0f MB; with its readers at most %.0f MB above ffmpeg alone):\n"
                "  cores | film s | floor s | film/floor | cores busy | program MB | with readers MB | ffmpeg alone MB "
                "| above alone MB\n",
                kind.name, rounds, kFloorAim, kFloorGoal, kPeakGoalMB, kWithReadersGoalMB);
    for (const auto& [cores, figures] : turns) {
        std::vector<double> film, floor, ratio, peak, with, alone, busy;
        for (const TurnFigures& turn : figures) {
            film.push_back(turn.film);
            floor.push_back(turn.floor);
            ratio.push_back(turn.floor > 0 ? turn.film / turn.floor : 0);
            peak.push_back(turn.peakMB);
            with.push_back(turn.withReadersMB);
            alone.push_back(turn.aloneMB);
            busy.push_back(turn.busy);
        }
        const double above = *std::max_element(with.begin(), with.end()) - medianOf(alone);
        const double worstPeak = *std::max_element(peak.begin(), peak.end());
        std::printf("  %5d | %6.1f | %7.1f | %5.3f %-4s | %10.1f | %6.0f %-3s | %15.0f | %15.0f | %5.0f %s\n", cores,
                    medianOf(film), medianOf(floor), medianOf(ratio),
                    medianOf(ratio) <= kFloorAim ? "met" : medianOf(ratio) <= kFloorGoal ? "near" : "over",
                    medianOf(busy), worstPeak, worstPeak < kPeakGoalMB ? "met" : "over",
                    *std::max_element(with.begin(), with.end()), medianOf(alone), above,
                    above <= kWithReadersGoalMB ? "met" : "over");
        state.counters["film_over_floor_" + std::to_string(cores) + "_cores"] = medianOf(ratio);
        state.counters["peak_MB_" + std::to_string(cores) + "_cores"] = worstPeak;
        state.counters["above_ffmpeg_MB_" + std::to_string(cores) + "_cores"] = above;
    }
    std::fflush(stdout);
}

void phoneFilmVersusFloor(benchmark::State& state)
{
    filmVersusFloor(phoneKind(), state);
}

void droneFilmVersusFloor(benchmark::State& state)
{
    filmVersusFloor(droneKind(), state);
}

}  // namespace

BENCHMARK(phoneFilmVersusFloor)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(droneFilmVersusFloor)->Unit(benchmark::kSecond)->Iterations(1);
