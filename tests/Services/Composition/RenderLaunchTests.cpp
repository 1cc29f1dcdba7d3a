/*
 * Follows a launch from begin to the coordinator: the jobs are fixed, the AI clips are priced in
 * the background, and then a request goes out and launched is emitted. The fixture wires a real
 * RenderLaunch and RenderCoordinator to a fake film renderer, clock and generator, and a gate can
 * hold the generator back while a test changes something. The last test takes the budget check by
 * itself, with its own ledger and clock.
 */
#include "Services/Composition/RenderLaunch.h"

#include "Services/Composition/RenderCoordinator.h"
#include "Support/SpendLedger.h"
#include "support/FakeClock.h"
#include "support/FakeFilmRenderer.h"
#include "support/FakeVideoGenerator.h"
#include "support/RenderFixture.h"
#include "support/StoreFixtures.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <future>

namespace RenderLaunchTesting {

// Returns a default preset for an unknown id, so a typo is not reported here.
SharePreset preset(const QString& id)
{
    for (const SharePreset& each : SharePreset::all())
        if (each.id == id)
            return each;
    return {};
}

class RenderLaunchFromAListingTest : public RenderFixture {
protected:
    // The coordinator has to exist before the launch, which is given a reference to it. Telemetry
    // and failure records go to functions that do nothing, so a test leaves no trace outside its
    // fixture.
    RenderLaunchFromAListingTest()
    {
        RenderCoordinator::Services services;
        services.pipeline = films.pipeline();
        services.clock = clock;
        services.telemetry = [](const QString&, const QMap<QString, QString>&, std::optional<double>) {};
        services.recordFailure = [](const RenderFailure&, const QString&) {};
        coordinator = std::make_unique<RenderCoordinator>(ledger, std::move(services));
        launch = std::make_unique<RenderLaunch>(store, *coordinator, launchServices());
        choices.ticked = {preset(QStringLiteral("youtube"))};
        QObject::connect(launch.get(), &RenderLaunch::launched, [this] { ++launched; });
    }

    RenderLaunch::Services launchServices()
    {
        RenderLaunch::Services services;
        // Runs on whatever thread the launch calls it from, and notes which one that was. The raw
        // pointer is kept to compare identity later; ownership goes to the caller.
        services.liveGenerator = [this]() -> std::unique_ptr<VideoGenerator> {
            madeOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            // Holds pricing open until the test fulfils the promise. With no gate set, the
            // generator is made at once.
            if (gate)
                gate->wait();
            auto made = std::make_unique<FakeVideoGenerator>(QStringLiteral("kling-v2"), QStringLiteral("kling"));
            madeGenerator = made.get();
            return made;
        };
        services.clipCache = root.filePath(QStringLiteral("RenderCache"));
        return services;
    }

    // Needs both conditions, because rendering begins after pricing has ended and either one alone
    // would be true too early.
    bool settles()
    {
        return StoreFixtures::waitUntil([this] { return !launch->isPricing() && !coordinator->isRendering(); });
    }

    // The order of these members matters: the ledger's initialiser uses the clock, and the launch
    // is declared after the coordinator it refers to, so it is destroyed first.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    SpendLedger ledger{root.defaults(), QString(), clock};
    FakeFilmRenderer films;
    std::unique_ptr<RenderCoordinator> coordinator;
    std::unique_ptr<RenderLaunch> launch;
    RenderChoices choices;
    int launched = 0;
    // Written by the generator factory on a background thread and read by the test, hence atomic.
    // It starts as true so that a factory that is not called fails the expectation too.
    std::atomic<bool> madeOnMainThread = true;
    std::atomic<VideoGenerator*> madeGenerator = nullptr;
    std::optional<std::shared_future<void>> gate;
};

TEST_F(RenderLaunchFromAListingTest, theJobsAreFixedAtTheStartAndTheCoversReadOnceThePriceIsKnown)
{
    addStills(2, true);
    choices.includeThumbnails = true;
    // The choices go in as a function, which lets the launch ask again after pricing. The two
    // edits below tell the moments apart: alsoCleanCopy belongs to the job and keeps its value
    // from the start, while includeThumbnails is read late and arrives as false.
    ASSERT_TRUE(launch->begin(listing.id, [this] { return choices; }));
    EXPECT_TRUE(launch->isPricing());
    // Changed while the clips are priced: the job keeps what the user started with.
    choices.alsoCleanCopy = true;
    choices.includeThumbnails = false;
    ASSERT_TRUE(StoreFixtures::waitUntil([this] { return launched == 1; }));

    const std::optional<RenderRequest>& request = coordinator->lastRequest();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->presets, QList<SharePreset>{preset(QStringLiteral("youtube"))});
    EXPECT_FALSE(request->jobsByPreset.value(preset(QStringLiteral("youtube"))).alsoCleanCopy);
    EXPECT_FALSE(request->includeThumbnails);
    ASSERT_TRUE(request->estimatedCost.has_value());
    EXPECT_GT(*request->estimatedCost, 0) << "two AI stills, none in the cache";
    EXPECT_FALSE(madeOnMainThread) << "the live generator reads the keyring: never on the main thread";
    // The generator made in the background must be the very one the request carries, not a second
    // instance.
    EXPECT_EQ(request->klingGenerator.get(), madeGenerator.load());
    EXPECT_EQ(request->project.id, listing.id);
    ASSERT_TRUE(settles());
    EXPECT_EQ(films.started(), QList<QString>{QStringLiteral("youtube")});
}

TEST_F(RenderLaunchFromAListingTest, nothingStartsWithoutATickedPresetOrAListingOrOnceTheListingIsGone)
{
    addStills(2, true);
    // An unknown listing and an empty choice are both refused by the return value, before any
    // pricing starts.
    EXPECT_FALSE(launch->begin(QUuid::createUuid(), choices));
    RenderChoices none;
    EXPECT_FALSE(launch->begin(listing.id, none));
    EXPECT_FALSE(launch->isPricing());

    // The closed gate guarantees that the listing disappears while pricing is still under way;
    // without it the launch might finish first and the test would depend on timing.
    std::promise<void> open;
    gate = open.get_future().share();
    ASSERT_TRUE(launch->begin(listing.id, choices));
    store.setProjects({});
    open.set_value();
    ASSERT_TRUE(settles());
    // Waits for background work and then delivers queued events, so that a late launch would be
    // counted before the zero is checked.
    Tasks::shared().waitForAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(launched, 0);
    EXPECT_EQ(coordinator->status(), RenderCoordinator::Status::idle());
}

TEST_F(RenderLaunchFromAListingTest, theBudgetQuestionIsAskedOnlyOfPaidRendersOnceTheClocksMonthHasReachedTheBudget)
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // One minute before the month ends, in the system's zone, so a single small step later moves
    // the ledger into February.
    auto monthEnd = std::make_shared<FakeClock>(QDateTime(QDate(2025, 1, 31), QTime(23, 59), zone));
    SpendLedger books(root.defaults(), root.filePath(QStringLiteral("books")), monthEnd);
    books.append({QUuid::createUuid(), listing.id, SpendProvider::fal, QStringLiteral("AI Cinematic clip"), 20.0,
                  QDateTime(QDate(2025, 1, 31), QTime(12, 0), zone), false, std::nullopt});
    std::optional<SpendLedger::MonthBudget> asked;
    std::function<void()> answer;
    // The question is stored instead of shown, together with the function that continues the
    // render, so the test can decide when to answer.
    const RenderCoordinator::BudgetCheck check =
        RenderLaunch::budgetCheck(books, [&](const SpendLedger::MonthBudget& month, std::function<void()> proceed) {
            asked = month;
            answer = std::move(proceed);
        });

    addStills(1, true);
    // The two requests differ just in the generator, which is what marks a render as paid.
    RenderRequest paid;
    paid.project = stored();
    paid.presets = {preset(QStringLiteral("youtube"))};
    paid.klingGenerator = std::make_shared<FakeVideoGenerator>();
    RenderRequest unpaid = paid;
    unpaid.klingGenerator.reset();

    // With 20.0 spent, a budget of 20.01 still lets the render go on and 20.0 already asks, so
    // reaching the budget is enough. The unpaid render goes on although spending is 15 over its
    // budget of 5.
    const struct {
        const char* title;
        std::optional<double> budget;
        const RenderRequest* request;
        bool asks;
    } cases[] = {
        {"no budget", std::nullopt, &paid, false},
        {"a cent left", 20.01, &paid, false},
        {"reached", 20.0, &paid, true},
        {"nothing paid, far over", 5.0, &unpaid, false},
    };
    for (const auto& c : cases) {
        asked.reset();
        int proceeded = 0;
        books.setMonthlyBudget(c.budget);
        check(*c.request, [&proceeded] { ++proceeded; });
        EXPECT_EQ(asked.has_value(), c.asks) << c.title;
        EXPECT_EQ(proceeded, c.asks ? 0 : 1) << c.title;
        // The answer must be given within this round, because the stored function refers to this
        // round's counter.
        if (asked) {
            EXPECT_EQ(asked->spent, 20.0) << c.title;
            answer();
            EXPECT_EQ(proceeded, 1) << c.title << ": the answer goes on";
        }
    }

    // A minute later it is February on the ledger's clock: nothing spent yet, nothing to ask.
    books.setMonthlyBudget(20.0);
    monthEnd->advance(std::chrono::minutes(1));
    asked.reset();
    int proceeded = 0;
    check(paid, [&proceeded] { ++proceeded; });
    EXPECT_FALSE(asked.has_value());
    EXPECT_EQ(proceeded, 1);
}

}  // namespace RenderLaunchTesting
