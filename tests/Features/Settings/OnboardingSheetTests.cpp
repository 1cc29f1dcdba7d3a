/*
 * Walks through the first-run sheet as a user would, with clicks and keys, while the providers
 * answer from local fakes. The sheet opens on page 0; the key pages are 1 for fal and 2 for
 * ElevenLabs, so tests press forward once or twice to get there. keyPage() then waits for the page
 * to load and validate() waits for the provider's answer, and only after that can the field,
 * status and keyring be compared.
 */
#include "Features/Settings/OnboardingSheet.h"

#include "Features/Settings/KeyStepPage.h"
#include "Features/Settings/SettingsFixture.h"
#include "support/OpenedUrls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class OnboardingSheetTest : public SettingsFixture {
protected:
    OnboardingSheet& make()
    {
        sheet = std::make_unique<OnboardingSheet>(context());
        sheet->show();
        return *sheet;
    }
    KeyStepPage& keyPage()
    {
        KeyStepPage* page = sheet->keyPage();
        EXPECT_NE(page, nullptr);
        // The page loads its stored key in its own time. qWaitFor keeps the event loop running so
        // that the result can arrive; reading the field earlier could find it still empty.
        EXPECT_TRUE(QTest::qWaitFor([page] { return page->isLoaded(); }, 10000));
        return *page;
    }
    void validate(KeyStepPage& page)
    {
        press(page.validateButton());
        // Retries while events are processed. The macro returns from the function when it gives
        // up, so this helper has to return void.
        QTRY_VERIFY_WITH_TIMEOUT(!page.isValidating(), 10000);
    }
    // Gives the labels of the visible buttons in a fixed order (back, skip, forward), so one
    // comparison covers both which buttons show and what they say.
    QStringList buttons() const
    {
        QStringList shown;
        for (QPushButton* button : {sheet->backButton(), sheet->skipButton(), sheet->forwardButton()})
            if (button->isVisibleTo(sheet.get()))
                shown.append(button->text());
        return shown;
    }

    std::unique_ptr<OnboardingSheet> sheet;
};

TEST_F(OnboardingSheetTest, fourPagesWithTheirButtonsAndOnlyStartCreatingEndsTheSheet)
{
    make();
    EXPECT_EQ(sheet->size(), QSize(560, 480));
    const QList<QStringList> expected{
        {QStringLiteral("Continue")},
        {QStringLiteral("Back"), QStringLiteral("Set Up Later"), QStringLiteral("Continue")},
        {QStringLiteral("Back"), QStringLiteral("Skip"), QStringLiteral("Continue")},
        {QStringLiteral("Back"), QStringLiteral("Start Creating")},
    };
    for (int page = 0; page < 4; ++page) {
        EXPECT_EQ(sheet->page(), page);
        EXPECT_EQ(buttons(), expected[page]) << page;
        EXPECT_TRUE(sheet->forwardButton()->isDefault()) << page;
        QTest::keyClick(sheet.get(), Qt::Key_Escape);
        sheet->close();
        EXPECT_TRUE(sheet->isVisible()) << "neither Escape nor closing ends the sheet, page " << page;
        // Return presses the default button, which is the forward one. It is held back on the last
        // page, where it would end the sheet before the checks below.
        if (page < 3)
            QTest::keyClick(sheet.get(), Qt::Key_Return);
    }
    // Reaching the last page is not enough: the sheet stays wanted until its final button is
    // pressed.
    EXPECT_TRUE(OnboardingSheet::isWanted(root.defaults()));
    press(sheet->backButton());
    EXPECT_EQ(sheet->page(), 2);
    // From page 2 the first press returns to page 3, and the second is "Start Creating".
    press(sheet->forwardButton());
    press(sheet->forwardButton());
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(root.defaults().boolValue(QStringLiteral("hasCompletedOnboardingV2")), true);
    EXPECT_FALSE(OnboardingSheet::isWanted(root.defaults()));
}

TEST_F(OnboardingSheetTest, theFalPageChecksTheKeyOnTheQueueSavesItTrimmedAndStatesTheBalanceWhenItCan)
{
    make();
    press(sheet->forwardButton());
    KeyStepPage& page = keyPage();
    EXPECT_TRUE(page.field()->text().isEmpty());
    EXPECT_FALSE(page.validateButton()->isEnabled());
    // The spaces are there to be trimmed: the request header and the keyring get "key_abc", while
    // the field keeps the text as typed.
    QTest::keyClicks(page.field(), QStringLiteral(" key_abc "));
    ASSERT_TRUE(page.validateButton()->isEnabled());
    validate(page);
    EXPECT_EQ(page.status(), QStringLiteral("Key valid — $13 balance. Saved to your keyring."));
    EXPECT_FALSE(page.statusIsError());
    EXPECT_EQ(keys->stored(KeychainStore::Provider::fal), QStringLiteral("key_abc"));
    const auto sent = video.server().requests();
    // Exactly two requests: one to check the key and one for the balance.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].path, FakeVideoQueue::submitPath(KlingQuality::standard));
    EXPECT_EQ(sent[0].body, QByteArray("{}")) << "the empty job, which the queue refuses";
    EXPECT_EQ(sent[0].header("Authorization"), QByteArray("Key key_abc"));
    EXPECT_TRUE(sent[1].path.startsWith(FakeVideoQueue::balancePath)) << sent[1].path.toStdString();
    EXPECT_EQ(page.field()->text(), QStringLiteral(" key_abc "));

    // A working key without billing rights, or a billing host that answers badly, is saved all
    // the same; the balance is only left out.
    for (const FakeVideoQueue::Reply& billing : {FakeVideoQueue::error(403), FakeVideoQueue::error(500),
                                                 FakeVideoQueue::Reply{200, "not json"}}) {
        video.server().setReply(FakeVideoQueue::balancePath, billing);
        // Each round uses its own key, such as key_403, so a key left from the round before can't
        // pass for a new save.
        page.field()->setText(QStringLiteral("key_%1").arg(billing.status));
        validate(page);
        EXPECT_EQ(page.status(), QStringLiteral("Key valid. Saved to your keyring.")) << billing.status;
        EXPECT_FALSE(page.statusIsError());
        EXPECT_EQ(keys->stored(KeychainStore::Provider::fal), QStringLiteral("key_%1").arg(billing.status));
    }

    // A 403 counts as a rejected key here because it comes from the queue; the same code from the
    // billing host above only hid the balance. key_200 is what the last billing round stored.
    for (const int refused : {401, 403}) {
        video.setSubmitReplies({FakeVideoQueue::error(refused)});
        page.field()->setText(QStringLiteral("key_wrong"));
        validate(page);
        EXPECT_EQ(page.status(), QStringLiteral("The AI video key was rejected. Check it in Settings (Ctrl+,)."));
        EXPECT_TRUE(page.statusIsError());
        EXPECT_EQ(keys->stored(KeychainStore::Provider::fal), QStringLiteral("key_200")) << "the stored key stays";
    }
}

TEST_F(OnboardingSheetTest, aLegacyKeyFillsTheFieldAndIsCopiedOverEvenWithoutValidation)
{
    keys->saveLegacy(KeychainStore::Provider::fal, QStringLiteral("key_old"));
    make();
    press(sheet->forwardButton());
    KeyStepPage& page = keyPage();
    EXPECT_EQ(page.field()->text(), QStringLiteral("key_old"));
    // Loading the page was enough to copy the key; validate() is not called in this test.
    EXPECT_EQ(keys->stored(KeychainStore::Provider::fal), QStringLiteral("key_old"));
}

TEST_F(OnboardingSheetTest, leavingAKeyPageSavesNothingAndComingBackShowsTheStoredKey)
{
    make();
    press(sheet->forwardButton());
    press(sheet->forwardButton());
    KeyStepPage& music = keyPage();
    EXPECT_EQ(music.step().title, QStringLiteral("Connect ElevenLabs (AI music) — optional"));
    QTest::keyClicks(music.field(), QStringLiteral("sk_typed"));
    press(sheet->skipButton());
    // Skip went on to page 3, so Back returns to the music page, which loads again and drops the
    // unsaved text.
    press(sheet->backButton());
    KeyStepPage& again = keyPage();
    EXPECT_TRUE(again.field()->text().isEmpty());
    EXPECT_FALSE(again.status().has_value());
    EXPECT_EQ(keys->writes(), 0);
    EXPECT_EQ(speech.server().requests().size(), 0);

    // The service answers that the key lacks permissions. That still proves the key is real, so it
    // is accepted and saved.
    speech.setUserReplies({FakeSpeechService::missingPermissions()});
    QTest::keyClicks(again.field(), QStringLiteral("sk_limited"));
    validate(again);
    EXPECT_EQ(again.status(), QStringLiteral("Key valid. Saved to your keyring."));
    EXPECT_EQ(keys->stored(KeychainStore::Provider::elevenLabs), QStringLiteral("sk_limited"));
}

TEST_F(OnboardingSheetTest, aValidKeyTheKeyringRefusesIsReportedInRedNeverAsSaved)
{
    keys->refuseWrites(true);
    make();
    press(sheet->forwardButton());
    KeyStepPage& page = keyPage();
    QTest::keyClicks(page.field(), QStringLiteral("key_abc"));
    validate(page);
    EXPECT_TRUE(page.statusIsError());
    // Only the beginning is compared; the keyring's own reason follows it.
    EXPECT_TRUE(page.status()->startsWith(QStringLiteral("Key valid, but not saved: ")));
}

TEST_F(OnboardingSheetTest, thePortalButtonOpensTheProvidersKeyPage)
{
    OpenedUrls opened(QStringLiteral("https"));
    make();
    press(sheet->forwardButton());
    press(keyPage().portalButton());
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].host(), QStringLiteral("fal.ai"));
}

}  // namespace
