/*
 * Exercises the two questions that can hold up quitting: clips still in flight, and edits that
 * cannot be written to disk. The clip tests fill render queues and answer through a callback or by
 * clicking the real message box. The unsaved tests hold a write refusal over the application's
 * folder, try to save a renamed listing and answer from a script. In both fixtures later members
 * are built from earlier ones, so the order of declaration matters.
 */
#include "App/QuitCheck.h"

#include "Platform/Files/AtomicFile.h"
#include "Support/AppPaths.h"
#include "support/StoreFixtures.h"
#include "Services/Composition/ClipPlanning/ClipGenerationRegistry.h"
#include "Services/Composition/ClipRenderQueues.h"
#include "support/FakeClock.h"
#include "support/TempAppRoot.h"

#include <QAbstractButton>
#include <QDir>
#include <QJsonObject>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

ClipUnit localUnit(const QString& key)
{
    ClipUnit unit;
    unit.cacheKey = key;
    unit.kind = ClipUnit::Studio{QStringLiteral("/nowhere/%1.jpg").arg(key), false};
    return unit;
}

// Members are built top to bottom: the queues take the clock, the address of the registry and a
// path inside the root, so they come last and are destroyed first.
class QuitCheckTest : public ::testing::Test {
protected:
    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    ClipGenerationRegistry generations{clock};
    ClipRenderQueues queues{ClipRenderQueue::Environment{clock, &generations, root.filePath(QStringLiteral("cache"))}};
};

}  // namespace

TEST_F(QuitCheckTest, theTextCountsClipsInTheSingularForOne)
{
    const QString tail = QStringLiteral(" still queued or rendering. Quitting stops them — clips already submitted are "
                                        "billed either way, and only finished clips are saved.");
    EXPECT_EQ(QuitCheck::informativeText(1), QStringLiteral("1 clip is") + tail);
    EXPECT_EQ(QuitCheck::informativeText(2), QStringLiteral("2 clips are") + tail);
    EXPECT_EQ(QuitCheck::informativeText(12), QStringLiteral("12 clips are") + tail);
}

TEST_F(QuitCheckTest, asksOnlyWhileClipsAreQueuedOrRenderingInAnyListing)
{
    int asked = 0;
    int counted = 0;
    const auto answer = [&](bool keep) {
        // The inner lambda outlives the call that made it, so the parameter has to be captured by
        // value. The two counters belong to the test and are shared by reference.
        return [&, keep](int count) {
            ++asked;
            counted = count;
            return keep;
        };
    };
    // No queue at all, then a queue without clips: quitting goes ahead both times, although the
    // callback would have answered to keep rendering.
    EXPECT_TRUE(QuitCheck::mayTerminate(queues, nullptr, answer(true)));
    queues.queue(QUuid::createUuid());
    EXPECT_TRUE(QuitCheck::mayTerminate(queues, nullptr, answer(true)));
    EXPECT_EQ(asked, 0);

    queues.queue(QUuid::createUuid()).enqueue(localUnit(QStringLiteral("a")));
    EXPECT_FALSE(QuitCheck::mayTerminate(queues, nullptr, answer(true)));
    EXPECT_EQ(counted, 1);
    ClipRenderQueue& other = queues.queue(QUuid::createUuid());
    other.enqueue(localUnit(QStringLiteral("b")));
    other.enqueue(localUnit(QStringLiteral("c")));
    EXPECT_TRUE(QuitCheck::mayTerminate(queues, nullptr, answer(false)));
    // One clip in the first listing and two in the other make 3, so the count runs over all
    // queues. Only the two calls with clips in flight reached the callback, hence asked is 2.
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(asked, 2);
}

TEST_F(QuitCheckTest, theAlertKeepsRenderingUnlessTheUserQuitsAnyway)
{
    struct Case {
        QString click;
        bool terminates;
    };
    for (const Case& c : {Case{QuitCheck::keepButton, false}, Case{QuitCheck::quitButton, true}}) {
        SCOPED_TRACE(c.click.toStdString());
        queues.queue(QUuid::createUuid()).enqueue(localUnit(QUuid::createUuid().toString()));
        QStringList buttons;
        QString text;
        QString informative;
        QString defaultButton;
        QTimer poll;
        // Without a callback mayTerminate shows a modal box and does not return until it is
        // answered. The timer therefore has to be running beforehand, and its ticks are delivered
        // by the box's own event loop.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A tick that comes before the box is up does nothing and leaves the next one to try
            // again.
            if (!box)
                return;
            // Stopped before the click, so that no later tick acts on the box a second time.
            poll.stop();
            text = box->text();
            informative = box->informativeText();
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                buttons.append(button->text());
                if (button->text() == c.click)
                    chosen = button;
            }
            ASSERT_NE(chosen, nullptr);
            chosen->click();
        });
        poll.start(5);
        // Read rather than assumed, because both rounds add a clip to the same queues.
        const int count = queues.totalInFlight();
        EXPECT_EQ(QuitCheck::mayTerminate(queues, nullptr), c.terminates);
        EXPECT_EQ(text, "AI clips are still rendering");
        EXPECT_EQ(informative, QuitCheck::informativeText(count));
        EXPECT_EQ(defaultButton, "Keep Rendering");
        EXPECT_TRUE(buttons.contains("Keep Rendering") && buttons.contains("Quit Anyway"));
    }
}

namespace {

// A launched store whose one listing was renamed while its folder refused writes.
class UnsavedQuitCheckTest : public ::testing::Test {
protected:
    // Runs once the members exist and puts "Elm" on disk, the name that stays there while later
    // saves are refused.
    UnsavedQuitCheckTest()
    {
        store->setProjects({StoreFixtures::listing(QStringLiteral("Elm"))});
        EXPECT_TRUE(store->saveNow());
    }
    void editWhileRefused()
    {
        // The refusal lives in the member and not in this method, so it is still in force when the
        // test asks about quitting. It lasts until the test resets it.
        full.emplace(AppPaths::applicationFolder(), ENOSPC);
        store->setProjects({StoreFixtures::listing(QStringLiteral("Elm Court"))});
        EXPECT_FALSE(store->saveNow());
    }
    QString savedName() const
    {
        // Looks at the file and not at the store's memory, which already holds the new name after
        // a refused save. An empty array gives an empty name.
        const QJsonArray saved = StoreFixtures::readArray(store->filePath(StoreFileKind::projects));
        return saved.isEmpty() ? QString() : saved[0].toObject().value(QStringLiteral("name")).toString();
    }

    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    // Holds a pointer to the root's defaults, so the root is declared earlier. The refusal comes
    // last and is thus lifted before the store is destroyed.
    std::unique_ptr<ProjectStore> store =
        std::make_unique<ProjectStore>(ProjectStore::Setup{AppPaths::applicationFolder(), &root.defaults(), clock});
    std::optional<AtomicFile::WriteRefusal> full;
};

}  // namespace

TEST_F(UnsavedQuitCheckTest, quittingWithEditsThatCannotBeSavedAsksAndEachAnswerDoesWhatItSays)
{
    using Answer = QuitCheck::UnsavedAnswer;
    struct Case {
        const char* name;
        QList<Answer> answers;  // in the order asked
        bool freeSpaceOnRetry;
        bool terminates;
        QString saved;
    };
    const Case cases[] = {
        {"quit anyway", {Answer::quitAnyway}, false, true, QStringLiteral("Elm")},
        {"cancel", {Answer::cancel}, false, false, QStringLiteral("Elm")},
        {"try again while still full, then cancel", {Answer::tryAgain, Answer::cancel}, false, false, QStringLiteral("Elm")},
        {"try again once there is room", {Answer::tryAgain}, true, true, QStringLiteral("Elm Court")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case's refusal has to go first, or the save that puts "Elm" back would fail.
        full.reset();
        store->setProjects({StoreFixtures::listing(QStringLiteral("Elm"))});
        ASSERT_TRUE(store->saveNow());
        editWhileRefused();
        qsizetype asked = 0;
        QString told;
        const bool terminates = QuitCheck::mayLeaveUnsaved(*store, nullptr, [&](const ProjectStore::SaveFailure& failure) {
            told = QuitCheck::unsavedInformativeText(failure);
            // Past the end of the script the answer is cancel, so one question too many ends the
            // exchange and shows up in the count below. In the last case the first answer is
            // tryAgain, the refusal is lifted before it is returned, the retry succeeds and asked
            // stays at 1.
            const Answer answer = c.answers.value(asked++, Answer::cancel);
            if (answer == Answer::tryAgain && c.freeSpaceOnRetry)
                full.reset();
            return answer;
        });
        EXPECT_EQ(terminates, c.terminates);
        EXPECT_EQ(asked, c.answers.size());
        // strerror answers in the locale's encoding, hence the conversion from local 8-bit text.
        EXPECT_EQ(told, QStringLiteral("They could not be written to “%1”: %2. Quitting now loses them.")
                            .arg(QDir::toNativeSeparators(AppPaths::applicationFolder()),
                                 QString::fromLocal8Bit(std::strerror(ENOSPC))));
        EXPECT_EQ(savedName(), c.saved);
    }
}

TEST_F(UnsavedQuitCheckTest, nothingIsAskedWhenEverythingIsSavedOrTheSaveAtQuitSucceeds)
{
    const auto never = [](const ProjectStore::SaveFailure&) -> QuitCheck::UnsavedAnswer {
        ADD_FAILURE() << "asked";
        return QuitCheck::UnsavedAnswer::cancel;
    };
    EXPECT_TRUE(QuitCheck::mayLeaveUnsaved(*store, nullptr, never));
    editWhileRefused();
    // The rename is still unsaved, but the disk takes writes again, so the save tried inside
    // mayLeaveUnsaved goes through and no question is needed.
    full.reset();
    EXPECT_TRUE(QuitCheck::mayLeaveUnsaved(*store, nullptr, never));
    EXPECT_EQ(savedName(), QStringLiteral("Elm Court"));
}
