#include "Models/Listing/Project.h"
#include "Models/Listing/ProjectPhoto.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

// A listing's store file is read at every open and written at every save, and grows with its
// media: time both directions for a listing of 200 stills, as pretty-printed text like the store.
namespace {

Project listingWithStills(int count)
{
    // Built by hand rather than with make(), which reads the user's defaults.
    Project project;
    project.id = QUuid::createUuid();
    project.name = QStringLiteral("Harbour View");
    project.address = QStringLiteral("12 Quay Street, Portsmouth");
    project.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    for (int i = 0; i < count; ++i) {
        ProjectPhoto still = ProjectPhoto::make(QStringLiteral("/photos/still-%1.jpg").arg(i));
        still.horizontalOverlayText = QStringLiteral("Room %1").arg(i);
        still.clip.seed = i;
        project.photos.append(still);
    }
    return project;
}

void encodeListing(benchmark::State& state)
{
    const Project project = listingWithStills(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QByteArray text = QJsonDocument(toJson(project)).toJson(QJsonDocument::Indented);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void decodeListing(benchmark::State& state)
{
    const QByteArray text =
        QJsonDocument(toJson(listingWithStills(static_cast<int>(state.range(0))))).toJson(QJsonDocument::Indented);
    for (auto _ : state) {
        auto project = Project::fromJson(QJsonDocument::fromJson(text).object());
        if (!project) {
            state.SkipWithError(project.error().description().toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(project);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(encodeListing)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(decodeListing)->Arg(200)->Unit(benchmark::kMicrosecond);
