#include "Features/Settings/KeyringAccess.h"
#include "Features/Settings/ProviderKeyCheck.h"
#include "support/FakeSpeechService.h"
#include "support/FakeVideoQueue.h"

#include <qt6keychain/keychain.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Provider = KeychainStore::Provider;

QByteArray settingsRawRead(const char* service, const QString& account)
{
    QByteArray data;
    KeychainStore::runOnKeyringThread([&] {
        QKeychain::ReadPasswordJob job(QString::fromLatin1(service));
        job.setKey(account);
        KeychainStore::runToEnd(job);
        data = job.error() == QKeychain::NoError ? job.binaryData() : QByteArray();
    });
    return data;
}

void settingsRawWrite(const char* service, const QString& account, const QByteArray& data)
{
    KeychainStore::runOnKeyringThread([&] {
        QKeychain::WritePasswordJob job(QString::fromLatin1(service));
        job.setKey(account);
        job.setBinaryData(data);
        KeychainStore::runToEnd(job);
    });
}

// The settings window's key checks with the real keyring of the private session and the
// providers' loopback fakes.
class SettingsKeyringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("QUINTARA_PRIVATE_KEYRING"))
            GTEST_SKIP() << "Needs the private keyring session: run through ctest (keychain_tests.settings_keyring).";
        if (const auto reason = KeychainStore::unavailableReason())
            GTEST_SKIP() << "No keyring: " << reason->toStdString();
        for (const auto provider : KeychainStore::kProviders)
            KeychainStore::remove(KeychainStore::account(provider));
    }

    ProviderKeyCheck check() const
    {
        ProviderKeyCheck::Hosts hosts;
        hosts.elevenLabs = speech.base();
        hosts.fal = video.hosts();
        return ProviderKeyCheck(hosts);
    }

    std::shared_ptr<KeyringAccess> keys = KeyringAccess::system();
    FakeSpeechService speech;
    FakeVideoQueue video{QByteArray("clip")};
    const QString fal = KeychainStore::account(Provider::fal);
};

TEST_F(SettingsKeyringTest, aLegacyVideoKeyIsCarriedOverTestedOnTheQueueAndReplaced)
{
    settingsRawWrite(KeychainStore::kLegacyService, fal, " key_legacy ");
    ASSERT_TRUE(keys->exists(Provider::fal));
    const auto key = keys->key(Provider::fal);
    ASSERT_TRUE(key);
    EXPECT_EQ(settingsRawRead(KeychainStore::kService, fal), QByteArray("key_legacy"));

    const auto passed = check().check(Provider::fal, *key);
    ASSERT_TRUE(passed) << passed.error().toStdString();
    EXPECT_EQ(*passed, 12.5);
    ASSERT_EQ(video.server().requests().size(), 2);
    for (const auto& sent : video.server().requests())
        EXPECT_EQ(sent.header("Authorization"), QByteArray("Key key_legacy"));

    EXPECT_EQ(ProviderKeyCheck::store(*keys, Provider::fal, QStringLiteral("key_new")), std::nullopt);
    EXPECT_EQ(settingsRawRead(KeychainStore::kService, fal), QByteArray("key_new"));
    EXPECT_EQ(ProviderKeyCheck::store(*keys, Provider::fal, QStringLiteral("  ")), std::nullopt);
    EXPECT_FALSE(keys->exists(Provider::fal)) << "a blank save removes the key from both services";
}

TEST_F(SettingsKeyringTest, aRejectedKeyIsReportedAndLeavesTheKeyringAlone)
{
    speech.setUserReplies({FakeSpeechService::error(401)});
    const auto failed = check().check(Provider::elevenLabs, QStringLiteral("sk_wrong"));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), QStringLiteral("The ElevenLabs API key was rejected. Check it in Settings (Ctrl+,)."));
    EXPECT_FALSE(keys->exists(Provider::elevenLabs));
}

}  // namespace
