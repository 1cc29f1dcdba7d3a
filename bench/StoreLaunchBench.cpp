#include "Models/Listing/Project.h"
#include "Models/Listing/ProjectPhoto.h"
#include "Platform/Clock.h"
#include "Platform/Defaults.h"
#include "Platform/Json.h"
#include "Platform/Log.h"
#include "Platform/ProcessMemory.h"
#include "Store/ProjectStore.h"
#include "Store/StoreFileKind.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

// The store's launch against a bare parse of the same listings file, turn by turn: what the
// window waits for before it can show, and how far that is from the floor of reading the JSON at
// all. The goal is a launch of at most twice the bare parse, and under 2 s for 4,000 listings.
namespace {

constexpr int kStillsPerListing = 40;
constexpr double kRatioGoal = 2.0;
constexpr double kLargeStoreGoalSeconds = 2.0;
constexpr int kLargeStore = 4000;

void ensureApp()
{
    static QCoreApplication* app = [] {
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        // As the application does.
        ProcessMemory::setUpAllocator();
        // Listings made below read the settings; none of the user's own is touched.
        Defaults::setStandard(Defaults::inMemory());
        return new QCoreApplication(argc, argv);
    }();
    (void)app;
}

// A listing as the editor leaves it: forty stills with captions and clip lengths, saved in the
// current form so no launch migration has work to do.
Project listing(int index)
{
    Project project = Project::make(QStringLiteral("Harbour View %1").arg(index),
                                    QStringLiteral("%1 Quay Street, Portsmouth").arg(index));
    project.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 + index, Qt::UTC);
    project.horizontalStyle.cutOnBeats = true;
    for (int i = 0; i < kStillsPerListing; ++i) {
        ProjectPhoto still =
            ProjectPhoto::make(QStringLiteral("/home/agent/Pictures/Listings/%1/IMG_%2.jpg").arg(index).arg(4000 + i));
        still.horizontalOverlayText = QStringLiteral("Room %1").arg(i);
        still.verticalOverlayText = QStringLiteral("Room %1").arg(i);
        still.clip.seed = i;
        still.clipSeconds = 4.0;
        project.photos.append(still);
    }
    return project;
}

// One store folder per size, made once: the settings say the launch steps that mark themselves
// done have run, as they have on any machine past its first launch.
struct StoreOnDisk {
    QTemporaryDir folder;
    std::shared_ptr<Defaults> defaults = Defaults::inMemory();
    QString listingsPath;
    qint64 bytes = 0;
};

const StoreOnDisk& storeOf(int listings)
{
    static std::map<int, std::unique_ptr<StoreOnDisk>> made;
    auto& store = made[listings];
    if (store)
        return *store;
    store = std::make_unique<StoreOnDisk>();
    store->defaults->setBool(QStringLiteral("migratedHorizontalCutOnBeats-2026-07-v2"), true);
    store->defaults->setBool(QStringLiteral("migratedBrandingSplit-2026-12"), true);
    QJsonArray array;
    for (int i = 0; i < listings; ++i)
        array.append(toJson(listing(i)));
    const QByteArray text = Json::serialize(array);
    store->listingsPath = QDir(store->folder.path()).filePath(enumStored(StoreFileKind::projects));
    QFile file(store->listingsPath);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    store->bytes = text.size();
    return *store;
}

double secondsOf(const auto& work)
{
    const auto started = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// The floor: the file's bytes read and parsed into a document, nothing decoded.
double bareParse(const StoreOnDisk& store)
{
    return secondsOf([&] {
        QFile file(store.listingsPath);
        if (!file.open(QIODevice::ReadOnly))
            return;
        QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        benchmark::DoNotOptimize(document);
    });
}

// What stands between the start and the window: the store built as the window's launch builds
// it, every file loaded and every launch step of its own run.
double launch(const StoreOnDisk& store, qsizetype& listings)
{
    std::unique_ptr<ProjectStore> built;
    const double took = secondsOf([&] {
        built = std::make_unique<ProjectStore>(
            ProjectStore::Setup{store.folder.path(), store.defaults.get(), Clock::system(), ProjectStore::PathChecks::onRequest});
    });
    listings = built->projects().size();
    built.reset();
    return took;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void launchVersusParse(benchmark::State& state)
{
    ensureApp();
    const Log::Capture quiet;
    const int count = int(state.range(0));
    const StoreOnDisk& store = storeOf(count);
    std::vector<double> parses;
    std::vector<double> launches;
    for (auto _ : state) {
        parses.push_back(bareParse(store));
        qsizetype loaded = 0;
        launches.push_back(launch(store, loaded));
        if (loaded != count) {
            state.SkipWithError("the store did not load every listing");
            return;
        }
        state.SetIterationTime(launches.back());
    }
    const double parse = *std::min_element(parses.begin(), parses.end());
    const double best = *std::min_element(launches.begin(), launches.end());
    const double ratio = parse > 0 ? best / parse : 0;
    std::printf("%d listings x %d stills (%.1f MB): bare parse min %.3f s median %.3f s; launch min %.3f s median "
                "%.3f s; ratio %.2f (goal at most %.1f)",
                count, kStillsPerListing, double(store.bytes) / (1024.0 * 1024.0), parse, median(parses), best,
                median(launches), ratio, kRatioGoal);
    if (count >= kLargeStore)
        std::printf("; launch goal under %.1f s: %s", kLargeStoreGoalSeconds, best < kLargeStoreGoalSeconds ? "met" : "missed");
    std::printf("\n");
    std::fflush(stdout);
    state.counters["bare_parse_s"] = parse;
    state.counters["launch_s"] = best;
    state.counters["ratio_to_parse"] = ratio;
}

}  // namespace

BENCHMARK(launchVersusParse)->Arg(1000)->Arg(kLargeStore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
