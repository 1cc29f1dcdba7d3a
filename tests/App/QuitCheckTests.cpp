#include "App/QuitCheck.h"

#include "Services/Composition/ClipPlanning/ClipGenerationRegistry.h"
#include "Services/Composition/ClipRenderQueues.h"
#include "support/FakeClock.h"
#include "support/TempAppRoot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

ClipUnit localUnit(const QString& key)
{
    ClipUnit unit;
    unit.cacheKey = key;
    unit.kind = ClipUnit::Studio{QStringLiteral("/nowhere/%1.jpg").arg(key), false};
    return unit;
}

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
        return [&, keep](int count) {
            ++asked;
            counted = count;
            return keep;
        };
    };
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
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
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
        const int count = queues.totalInFlight();
        EXPECT_EQ(QuitCheck::mayTerminate(queues, nullptr), c.terminates);
        EXPECT_EQ(text, "AI clips are still rendering");
        EXPECT_EQ(informative, QuitCheck::informativeText(count));
        EXPECT_EQ(defaultButton, "Keep Rendering");
        EXPECT_TRUE(buttons.contains("Keep Rendering") && buttons.contains("Quit Anyway"));
    }
}
