/*
 * Renders a two-still film through the real coordinator and checks the state it reports along the
 * way. The entry point makes the stills and the request; the check class starts the render and
 * waits in a nested event loop, where a timer looks at the coordinator until it stops or the polls
 * run out. The results are judged after the loop has ended, and the clip queue checks then reuse
 * the same stills.
 */
#include "SelfTest/CoordinatorSelfTest.h"

#include "Platform/Defaults.h"
#include "SelfTest/ClipQueueChecks.h"
#include "SelfTest/EndToEndRender.h"
#include "SelfTest/SampleMedia.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/RenderCoordinator.h"
#include "Support/SpendLedger.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <cmath>

namespace SelfTest {

namespace {

QString statusText(const RenderCoordinator::Status& status)
{
    // There is no default case, so a compiler can warn when a new kind is added; the empty text
    // below covers a value outside the enum. Two results a and b read as finished(["a", "b"]).
    switch (status.kind) {
    case RenderCoordinator::Status::Kind::idle:
        return QStringLiteral("idle");
    case RenderCoordinator::Status::Kind::rendering:
        return QStringLiteral("rendering");
    case RenderCoordinator::Status::Kind::finished:
        return QStringLiteral("finished([\"%1\"])").arg(status.results.join(QStringLiteral("\", \"")));
    case RenderCoordinator::Status::Kind::failed:
        return QStringLiteral("failed(\"%1\")").arg(status.error);
    }
    return {};
}

RenderJob coordinatorJob(const QStringList& stills, const QString& folder, double renderScale)
{
    RenderJob job;
    for (const QString& still : stills)
        job.photos.append(sampleShot(still));
    job.address = QStringLiteral("1 Coord St");
    job.eyebrow = QStringLiteral("Just Listed");
    job.clipDuration = 2.0;
    job.transitionDuration = 0.2;
    job.cardDuration = 3.0;
    job.introAfterShot = 0;
    job.variant = RenderVariant::unbranded;
    job.pairSeconds = 10.0;
    job.cutOnBeats = false;
    job.showsEqualHousing = false;
    job.theme = BrandingTheme{QStringLiteral("#101114"), QStringLiteral("#C9A227"), std::nullopt,
                              CardBackground::gradientDrift, CardBackgroundMode::brand, QString()};
    job.outputFolder = folder;
    job.renderScale = renderScale;
    return job;
}

// The checks run one after another between turns of the event loop; the loop ends with the status.
class CoordinatorCheck {
public:
    // The coordinator is held by reference and has to outlive the check; the request and the
    // stills are the check's own.
    CoordinatorCheck(RenderCoordinator& coordinator, RenderRequest request, QStringList stills, int maxPolls)
        : m_coordinator(coordinator), m_request(std::move(request)), m_stills(std::move(stills)),
          m_maxPolls(maxPolls)
    {
    }

    int run()
    {
        if (!check(m_coordinator.status().kind == RenderCoordinator::Status::Kind::idle,
                   QStringLiteral("coordinator starts idle")))
            return 1;
        m_coordinator.start(m_request);
        if (!check(m_coordinator.isRendering(), QStringLiteral("start() \u2192 rendering")))
            return 1;
        m_coordinator.start(m_request);
        if (!check(m_coordinator.isRendering(), QStringLiteral("second start() while rendering is a no-op")))
            return 1;

        QEventLoop loop;
        QTimer poll;
        int polls = 0;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            // Polls are counted only while the render runs, as the first test cuts the second
            // short. With 600 polls of 100 ms the wait ends after about 60 s; a status still at
            // rendering is then reported as not finished.
            if (!m_coordinator.isRendering() || ++polls >= m_maxPolls)
                loop.quit();
        });
        // The loop has to run for timers and queued work on this thread to be served. A render
        // that is already over is noticed at the first tick, since a quit before exec would have
        // no effect.
        poll.start(100);
        loop.exec();
        poll.stop();
        return afterRender();
    }

private:
    int afterRender()
    {
        const RenderCoordinator::Status status = m_coordinator.status();
        if (status.kind != RenderCoordinator::Status::Kind::finished)
            return fail(QStringLiteral("coordinator did not finish (status=%1)").arg(statusText(status)));
        // Must come before the call to first(), which needs a list that isn't empty.
        if (!check(status.results.size() == 1, QStringLiteral("one output produced")))
            return 1;
        if (!check(QFileInfo::exists(filmPath(status.results.first())), QStringLiteral("output file exists on disk")))
            return 1;
        if (!check(std::abs(m_coordinator.overallFraction() - 1.0) < 0.001,
                   QStringLiteral("overallFraction reaches 1.0")))
            return 1;
        // Comes after the other coordinator checks because dismissing ends the finished state that
        // they look at.
        m_coordinator.dismissResult();
        if (!check(m_coordinator.status().kind == RenderCoordinator::Status::Kind::idle,
                   QStringLiteral("dismissResult() \u2192 idle")))
            return 1;
        if (const int status = runClipQueueChecks({m_stills}))
            return status;
        print(QStringLiteral("Render-coordinator self-test passed."));
        return 0;
    }

    // Results name films by file name or path; either is found in the job's folder.
    QString filmPath(const QString& result) const
    {
        // absoluteFilePath leaves a path that is already absolute as it is. The request must hold
        // at least one job, since begin() is dereferenced.
        return QDir(m_request.jobsByPreset.begin()->outputFolder).absoluteFilePath(result);
    }

    RenderCoordinator& m_coordinator;
    RenderRequest m_request;
    QStringList m_stills;
    int m_maxPolls;
};

}  // namespace

int runCoordinator(const CoordinatorRun& run)
{
    // The ledger is declared first so that it outlives the coordinator built on it.
    SpendLedger ledger(Defaults::standard(), QString(), Clock::system());
    RenderCoordinator coordinator(ledger);
    const QString folder = freshFolder(QStringLiteral("Coord"));
    if (folder.isEmpty())
        return fail(QStringLiteral("could not create the folder QuintaraCoordTest in ") + QDir::tempPath());
    QStringList stills;
    const QStringList labels{QStringLiteral("Living Room"), QStringLiteral("Kitchen")};
    for (int index = 0; index < labels.size(); ++index) {
        const QString path = QDir(folder).filePath(QStringLiteral("p%1.jpg").arg(index));
        if (auto written = SampleMedia::writePhoto(labels[index], index, path); !written)
            return fail(written.error().description());
        stills.append(path);
    }

    Project listing = Project::make(QStringLiteral("Coordinator Test"), QString());
    for (const QString& still : stills)
        listing.photos.append(ProjectPhoto::make(still));
    const SharePreset preset{QStringLiteral("coordtest"), QStringLiteral("Coord Test"), QString(),
                             RenderFormat::horizontal16x9, RenderVariant::unbranded, false,
                             QStringLiteral("coordtest")};
    RenderRequest request;
    request.project = listing;
    request.presets = {preset};
    // The job is stored under the preset itself, so this key and the entry in presets must be
    // equal for the two to belong together.
    request.jobsByPreset.insert(preset, coordinatorJob(stills, folder, run.renderScale));
    request.thumbnailTheme = request.jobsByPreset.value(preset).theme;
    request.thumbnailFolder = folder;

    return CoordinatorCheck(coordinator, std::move(request), stills, run.maxPolls).run();
}

}  // namespace SelfTest
