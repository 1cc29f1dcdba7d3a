#include "Features/Settings/ApiKeysTab.h"

#include "Features/Settings/KeyringWatch.h"
#include "Features/Settings/SettingsFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class ApiKeysTabTest : public SettingsFixture {
protected:
    ApiKeysTab& make()
    {
        tab = std::make_unique<ApiKeysTab>(context());
        tab->show();
        settle();
        return *tab;
    }
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(!tab->isBusy(), 10000); }
    void type(Provider provider, const QString& text)
    {
        tab->field(provider)->clear();
        QTest::keyClicks(tab->field(provider), text);
    }
    void testAndSettle(Provider provider)
    {
        press(tab->testButton(provider));
        settle();
    }
    int requests()
    {
        return int(speech.server().requests().size() + claude.server().requests().size()
                   + video.server().requests().size());
    }

    std::unique_ptr<ApiKeysTab> tab;
};

TEST_F(ApiKeysTabTest, withoutKeysTheFieldsAreEmptyAndNothingCanBeSavedOrTested)
{
    make();
    for (Provider provider : KeychainStore::kProviders) {
        EXPECT_EQ(tab->field(provider)->placeholderText(), QStringLiteral("API Key"));
        EXPECT_EQ(tab->field(provider)->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(tab->saveButton(provider)->isEnabled());
        EXPECT_FALSE(tab->testButton(provider)->isEnabled());
        EXPECT_FALSE(tab->statusLabel(provider)->isVisibleTo(tab.get()));
    }
    type(Provider::fal, QStringLiteral("k"));
    EXPECT_TRUE(tab->saveButton(Provider::fal)->isEnabled());
    EXPECT_TRUE(tab->testButton(Provider::fal)->isEnabled());
    EXPECT_EQ(requests(), 0);
}

TEST_F(ApiKeysTabTest, aKeyOnFileIsAnnouncedNeverShownAndTestedByAnEmptyJobTheQueueRefuses)
{
    keys->save(Provider::fal, QStringLiteral("fal-stored"));
    make();
    EXPECT_TRUE(tab->field(Provider::fal)->text().isEmpty());
    EXPECT_EQ(tab->field(Provider::fal)->placeholderText(), QStringLiteral("•••••••• (saved — type to replace)"));
    EXPECT_EQ(tab->statusLabel(Provider::fal)->text(), QStringLiteral("Key on file."));
    EXPECT_FALSE(tab->saveButton(Provider::fal)->isEnabled());
    ASSERT_TRUE(tab->testButton(Provider::fal)->isEnabled());

    testAndSettle(Provider::fal);
    EXPECT_EQ(tab->statusLabel(Provider::fal)->text(), QStringLiteral("Key valid. Saved."));
    EXPECT_FALSE(tab->state(Provider::fal).statusIsError);
    const auto sent = video.server().requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].method, QByteArray("POST"));
    EXPECT_EQ(sent[0].path, FakeVideoQueue::submitPath(KlingQuality::standard));
    EXPECT_EQ(sent[0].body, QByteArray("{}")) << "a job the queue refuses: nothing is queued or billed";
    EXPECT_EQ(sent[0].header("Authorization"), QByteArray("Key fal-stored"));
    EXPECT_TRUE(sent[1].path.startsWith(FakeVideoQueue::balancePath)) << sent[1].path.toStdString();
    EXPECT_EQ(keys->stored(Provider::fal), QStringLiteral("fal-stored"));
}

TEST_F(ApiKeysTabTest, aLegacyKeyCountsAsOnFileAndIsCarriedOverByATest)
{
    keys->saveLegacy(Provider::fal, QStringLiteral("fal-legacy"));
    make();
    EXPECT_EQ(tab->statusLabel(Provider::fal)->text(), QStringLiteral("Key on file."));
    EXPECT_FALSE(keys->stored(Provider::fal));
    video.setSubmitReplies({FakeVideoQueue::error(401)});
    testAndSettle(Provider::fal);
    EXPECT_EQ(tab->statusLabel(Provider::fal)->text(),
              QStringLiteral("The AI video key was rejected. Check it in Settings (Ctrl+,)."));
    EXPECT_EQ(keys->stored(Provider::fal), QStringLiteral("fal-legacy")) << "the copy stays though the test failed";
}

TEST_F(ApiKeysTabTest, aSavedKeyTheKeyringWillNotHandOutIsNeitherSentNorOverwritten)
{
    keys->lock(Provider::elevenLabs);
    make();
    ASSERT_TRUE(tab->testButton(Provider::elevenLabs)->isEnabled());
    testAndSettle(Provider::elevenLabs);
    EXPECT_TRUE(tab->state(Provider::elevenLabs).statusIsError);
    EXPECT_EQ(requests(), 0);
    EXPECT_EQ(keys->writes(), 0);
}

TEST_F(ApiKeysTabTest, aTypedKeyIsTrimmedBeforeItIsSentAndStoredOnlyWhenItPasses)
{
    make();
    type(Provider::elevenLabs, QStringLiteral("  eleven-key  "));
    testAndSettle(Provider::elevenLabs);
    EXPECT_EQ(tab->statusLabel(Provider::elevenLabs)->text(), QStringLiteral("Key valid. Saved."));
    EXPECT_EQ(keys->stored(Provider::elevenLabs), QStringLiteral("eleven-key"));
    EXPECT_EQ(speech.server().requests().value(0).header("xi-api-key"), QByteArray("eleven-key"));
    EXPECT_EQ(tab->field(Provider::elevenLabs)->text(), QStringLiteral("  eleven-key  ")) << "the field keeps its text";
    EXPECT_FALSE(tab->state(Provider::elevenLabs).saved) << "a test does not set the saved flag";
}

TEST_F(ApiKeysTabTest, eachProviderShowsItsRejectionInRedAndStoresNothing)
{
    speech.setUserReplies({FakeSpeechService::error(401)});
    claude.setModelsReply(FakeLanguageModel::error(401, QStringLiteral("invalid x-api-key"),
                                                   QStringLiteral("authentication_error")));
    video.setSubmitReplies({FakeVideoQueue::error(403)});
    make();
    for (Provider provider : KeychainStore::kProviders) {
        type(provider, QStringLiteral("wrong"));
        testAndSettle(provider);
        EXPECT_TRUE(tab->state(provider).statusIsError) << int(provider);
        EXPECT_FALSE(keys->stored(provider)) << int(provider);
    }
    EXPECT_EQ(tab->statusLabel(Provider::elevenLabs)->text(),
              QStringLiteral("The ElevenLabs API key was rejected. Check it in Settings (Ctrl+,)."));
    EXPECT_FALSE(tab->statusLabel(Provider::anthropic)->text().isEmpty());
    EXPECT_EQ(tab->statusLabel(Provider::fal)->text(),
              QStringLiteral("The AI video key was rejected. Check it in Settings (Ctrl+,)."));
    EXPECT_EQ(keys->writes(), 0);
}

TEST_F(ApiKeysTabTest, aKeyWithALineBreakInsideFailsItsTestUnsentAndIsNotSaved)
{
    make();
    tab->field(Provider::anthropic)->setText(QStringLiteral("sk-ant\nrest"));
    emit tab->field(Provider::anthropic)->textEdited(tab->field(Provider::anthropic)->text());
    testAndSettle(Provider::anthropic);
    EXPECT_TRUE(tab->state(Provider::anthropic).statusIsError);
    EXPECT_TRUE(tab->statusLabel(Provider::anthropic)->text().contains(QStringLiteral("control character")));
    press(tab->saveButton(Provider::anthropic));
    settle();
    EXPECT_TRUE(tab->state(Provider::anthropic).statusIsError);
    EXPECT_EQ(requests(), 0);
    EXPECT_EQ(keys->writes(), 0);
}

TEST_F(ApiKeysTabTest, saveStoresTheKeyABlankSaveRemovesItAndARefusedWriteSaysWhy)
{
    make();
    type(Provider::anthropic, QStringLiteral("sk-ant-1"));
    press(tab->saveButton(Provider::anthropic));
    settle();
    EXPECT_EQ(tab->statusLabel(Provider::anthropic)->text(), QStringLiteral("Saved to keyring."));
    EXPECT_EQ(keys->stored(Provider::anthropic), QStringLiteral("sk-ant-1"));
    EXPECT_EQ(tab->field(Provider::anthropic)->placeholderText(), QStringLiteral("•••••••• (saved — type to replace)"));

    type(Provider::anthropic, QStringLiteral("   "));
    press(tab->saveButton(Provider::anthropic));
    settle();
    EXPECT_EQ(tab->statusLabel(Provider::anthropic)->text(), QStringLiteral("Key removed."));
    EXPECT_FALSE(keys->stored(Provider::anthropic));
    EXPECT_FALSE(tab->state(Provider::anthropic).saved);

    keys->refuseWrites(true);
    type(Provider::anthropic, QStringLiteral("sk-ant-2"));
    press(tab->saveButton(Provider::anthropic));
    settle();
    EXPECT_TRUE(tab->state(Provider::anthropic).statusIsError);
    EXPECT_FALSE(tab->statusLabel(Provider::anthropic)->text().contains(QStringLiteral("Saved")));
    EXPECT_FALSE(keys->stored(Provider::anthropic));
}

TEST_F(ApiKeysTabTest, whileTheKeyringKeepsASaveWaitingTheTabSaysItIsWaitingForIt)
{
    make();
    QWidget* note = tab->findChild<QWidget*>(QStringLiteral("keyringWaiting"));
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->isVisibleTo(tab.get()));

    // A save the keyring answers at once never says it waited, however long the clock runs after.
    type(Provider::anthropic, QStringLiteral("sk-ant-1"));
    press(tab->saveButton(Provider::anthropic));
    settle();
    QTRY_COMPARE_WITH_TIMEOUT(clock->sleepers(), 0, 5000);
    clock->advance(KeyringWatch::patience * 2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(tab->keyringWatch().isWaiting());

    // The first key on a machine whose keyring asks the desktop for a password: the write waits.
    keys->holdWrites();
    type(Provider::fal, QStringLiteral("key-fal"));
    press(tab->saveButton(Provider::fal));
    QTRY_COMPARE_WITH_TIMEOUT(clock->sleepers(), 1, 5000);
    clock->advance(KeyringWatch::patience / 2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(note->isVisibleTo(tab.get())) << "a short wait says nothing";
    clock->advance(KeyringWatch::patience / 2);
    QTRY_VERIFY_WITH_TIMEOUT(note->isVisibleTo(tab.get()), 5000);
    QStringList shown;
    for (QLabel* label : note->findChildren<QLabel*>())
        shown.append(label->text());
    EXPECT_EQ(shown, QStringList{KeyringWatch::waitingText});
    EXPECT_TRUE(tab->isBusy());

    keys->release();
    settle();
    EXPECT_FALSE(note->isVisibleTo(tab.get()));
    EXPECT_EQ(tab->statusLabel(Provider::fal)->text(), QStringLiteral("Saved to keyring."));
    EXPECT_EQ(keys->stored(Provider::fal), QStringLiteral("key-fal"));
}

TEST_F(ApiKeysTabTest, withoutAKeyringTheFieldsSayWhyAndTakeNothing)
{
    keys->setUnavailable(QStringLiteral("No keyring (Secret Service) runs on the session bus."));
    make();
    for (Provider provider : KeychainStore::kProviders) {
        EXPECT_FALSE(tab->field(provider)->isEnabled());
        EXPECT_EQ(tab->field(provider)->placeholderText(), QStringLiteral("No keyring available"));
        EXPECT_EQ(tab->statusLabel(provider)->text(), QStringLiteral("No keyring (Secret Service) runs on the session bus."));
        EXPECT_FALSE(tab->testButton(provider)->isEnabled());
    }
}

TEST_F(ApiKeysTabTest, theClipQualityPickerShowsTheStoredTierAndWritesTheChosenOne)
{
    root.defaults().setString(QStringLiteral("Quintara.klingQuality"), QStringLiteral("4k"));
    make();
    QComboBox* picker = tab->qualityPicker();
    ASSERT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("Standard · 720p — $0.084/s (~$0.42 per 5s clip)"));
    EXPECT_EQ(picker->currentText(), picker->itemText(2));
    EXPECT_TRUE(picker->itemText(2).startsWith(QStringLiteral("Ultra · 4K — ")));
    picker->setCurrentIndex(1);
    emit picker->activated(1);
    EXPECT_EQ(root.defaults().stringValue(QStringLiteral("Quintara.klingQuality")), QStringLiteral("pro"));

    root.defaults().setString(QStringLiteral("Quintara.klingQuality"), QStringLiteral("8k"));
    ApiKeysTab unknown(context());
    EXPECT_EQ(unknown.qualityPicker()->currentIndex(), -1);
}

}  // namespace
