/*
 * Puts a test in charge of when asynchronous work happens: callbacks are parked in queues and run
 * on the calling thread when the test asks. Bench owns a project and the fakes and hands them to a
 * TrimSheetModel as its services, so the model's edits land in the project and its undo steps and
 * dismissals are recorded. A test usually calls loaded() first, then acts on the model, then runs
 * drain() or settle() before it checks the outcome.
 */
#pragma once

#include "Features/Trim/TrimSheetModel.h"

#include <QFile>
#include <QTemporaryDir>

#include <deque>

// Fakes for the trim sheet: a scheduler that runs only when told, a player that finishes its
// seeks and builds only when told, and an analyser with fixed answers.
namespace TrimFakes {

class Scheduler : public TrimScheduler {
public:
    struct Delayed : Pending {
        std::function<void()> call;
        bool cancelled = false;
        void cancel() override { cancelled = true; }
    };
    // Background work and main-thread calls share this queue, so they run strictly in the order
    // they were posted.
    std::deque<std::function<void()>> queue;
    std::vector<std::shared_ptr<Delayed>> delayed;

    void background(std::function<void()> work) override { queue.push_back(std::move(work)); }
    void toMain(std::function<void()> call) override { queue.push_back(std::move(call)); }
    // The delay is ignored; the call waits for elapse(). The handle is shared with the delayed
    // list, so cancelling it later is seen there.
    std::shared_ptr<Pending> after(int, std::function<void()> call) override
    {
        auto d = std::make_shared<Delayed>();
        d->call = std::move(call);
        delayed.push_back(d);
        return d;
    }
    void drain()
    {
        while (!queue.empty()) {
            // Taken off the queue before it runs, because the call may post more work; that work
            // runs in the same drain.
            auto call = std::move(queue.front());
            queue.pop_front();
            call();
        }
    }
    // Runs the delayed calls that were not cancelled.
    void elapse()
    {
        // Moving the list out first means a call scheduled while these run waits for the next
        // elapse().
        auto due = std::move(delayed);
        delayed.clear();
        for (const auto& d : due) {
            // Read at the call's own turn, so an earlier call in this round can still cancel a
            // later one.
            if (!d->cancelled)
                d->call();
        }
    }
};

class Player : public TrimPlayer {
public:
    QStringList shown;
    QList<double> seeks;
    QList<double> rates;
    int pauses = 0;
    int prepared = 0;
    std::deque<std::function<void()>> seekDone;
    std::deque<std::pair<TrimPreview::Spec, std::function<void(bool)>>> builds;
    double length = 0;
    double at = 0;

    void showSource(const QString& path) override { shown << path; }
    void prepareEdited(const TrimPreview::Spec& spec, std::function<void(bool)> done) override
    {
        builds.emplace_back(spec, std::move(done));
    }
    void showPrepared() override { ++prepared; }
    QString error;
    QString buildError() const override { return error; }
    // Records the target and parks the completion. The reported position does not follow the seek;
    // currentTime() returns whatever the test put in `at`.
    void seek(double seconds, std::function<void()> done) override
    {
        seeks << seconds;
        seekDone.push_back(std::move(done));
    }
    void play(double rate) override { rates << rate; }
    void pause() override { ++pauses; }
    double itemDuration() const override { return length; }
    double currentTime() const override { return at; }

    void finishSeeks()
    {
        while (!seekDone.empty()) {
            auto done = std::move(seekDone.front());
            seekDone.pop_front();
            done();
        }
    }
    // Answers the oldest build, so one has to be waiting. It is removed before its completion
    // runs, which may then ask for another.
    void finishBuild(bool ok)
    {
        auto [spec, done] = std::move(builds.front());
        builds.pop_front();
        done(ok);
    }
};

class Analyser : public TrimAnalyser {
public:
    double seconds = 10;
    double fps = 25;
    QList<double> frames;
    double duration(const QString&) override { return seconds; }
    double frameRate(const QString&) override { return fps; }
    QImage frame(const QString&, double at, int maxPixels) override
    {
        frames << at;
        // The still is 16:9 in whole pixels, for example 160 by 90 for a limit of 160, so a clip
        // on the bench has room to pan in a 9:16 crop.
        QImage image(maxPixels, maxPixels * 9 / 16, QImage::Format_ARGB32);
        image.fill(Qt::gray);
        return image;
    }
    double best = 0;
    double bestInPoint(const QString&, double, double) override { return best; }
    ClipEffects::Motion moving = ClipEffects::Motion::directional(0.3);
    QList<double> motions;
    ClipEffects::Motion motion(const QString&, double at) override
    {
        motions << at;
        return moving;
    }
};

class Grabber : public TrimGrabber {
public:
    std::optional<QString> still = QStringLiteral("/stills/frame.jpg");
    QList<double> times;
    QStringList folders;
    std::optional<QString> grab(const QString&, double seconds, int, bool, const QString& folder) override
    {
        times << seconds;
        folders << folder;
        return still;
    }
};

// A listing with video clips whose files exist, and a sheet on the first of them.
struct Bench {
    QTemporaryDir folder;
    Project project = Project::make(QStringLiteral("Bench"), QStringLiteral("1 Bench Rd"));
    bool listingOpen = true;
    Scheduler scheduler;
    Player player;
    Analyser analyser;
    Grabber grabber;
    QList<std::pair<Project, QString>> undoSteps;
    int dismissed = 0;
    // What the subject finder answers for the poster, and how often it was asked.
    std::optional<QRectF> subject;
    int subjectAsks = 0;
    // Declared last so that it is destroyed first, while the project and fakes it points to still
    // exist.
    std::unique_ptr<TrimSheetModel> model;

    explicit Bench(int clips = 2, std::optional<RenderFormat> format = std::nullopt)
    {
        for (int i = 0; i < clips; ++i) {
            const QString path = folder.filePath(QStringLiteral("clip%1.mp4").arg(i));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            // One byte makes the file exist; length, frame rate and stills come from the analyser.
            file.write("x");
            project.photos.append(ProjectPhoto::make(path, MediaKind::video));
        }
        open(project.photos.isEmpty() ? QUuid() : project.photos[0].id, format);
    }

    void open(const QUuid& id, std::optional<RenderFormat> format = std::nullopt)
    {
        // The services hold this bench's address, so a Bench has to stay where it was constructed.
        TrimSheetModel::Services services;
        // With listingOpen false, reads give null and writes do nothing, as when the listing has
        // been closed under the sheet.
        services.listing.read = [this]() -> const Project* { return listingOpen ? &project : nullptr; };
        services.listing.write = [this](const std::function<void(Project&)>& change) {
            if (listingOpen)
                change(project);
        };
        services.analyser = &analyser;
        services.scheduler = &scheduler;
        services.player = &player;
        services.grabber = &grabber;
        services.pushUndo = [this](const Project& before, const QString& name) { undoSteps.append({before, name}); };
        services.dismiss = [this] { ++dismissed; };
        services.findSubject = [this](const QImage&) {
            ++subjectAsks;
            return subject;
        };
        model = std::make_unique<TrimSheetModel>(std::move(services), id, format);
    }

    // Shown and measured; seeks and builds answered.
    TrimSheetModel& loaded()
    {
        model->shown();
        settle();
        return *model;
    }
    void settle()
    {
        // An answered seek or build may post work that starts further seeks, hence several rounds;
        // the fixed number keeps a model that always asks again from looping here. Delayed calls
        // are left for elapse().
        for (int i = 0; i < 4; ++i) {
            scheduler.drain();
            player.finishSeeks();
            while (!player.builds.empty())
                player.finishBuild(true);
            player.finishSeeks();
        }
    }
    ProjectPhoto& photo(int i = 0) { return project.photos[i]; }
};

}  // namespace TrimFakes
