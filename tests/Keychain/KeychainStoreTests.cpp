#include "Platform/Defaults.h"
#include "Services/Keychain/KeychainStore.h"
#include "Services/VideoGenerator/KlingBackend.h"

#include "Keychain/RawKeyring.h"

#include <qt6keychain/keychain.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace {

using RawKeyring::kAccount;
using RawKeyring::rawDelete;
using RawKeyring::rawRead;
using RawKeyring::rawWrite;

// Runs only inside the private keyring session the harness starts (so it never touches the
// user's own keyring), and skips with the reason when that keyring cannot be reached (fails in CI).
class KeychainStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("QUINTARA_PRIVATE_KEYRING"))
            GTEST_SKIP() << "Needs the private keyring session: run through ctest (keychain_tests.keyring).";
        // CI installs the keyring (scripts/install-deps): there a missing one is a fault, not a skip.
        if (const auto reason = KeychainStore::unavailableReason()) {
            if (qEnvironmentVariable("CI") == QStringLiteral("true"))
                FAIL() << "No keyring in CI: " << reason->toStdString();
            GTEST_SKIP() << "No keyring: " << reason->toStdString();
        }
        for (const auto provider : KeychainStore::kProviders)
            for (const char* service : {KeychainStore::kService, KeychainStore::kLegacyService})
                rawDelete(service, KeychainStore::account(provider));
    }
};

TEST_F(KeychainStoreTest, WriteTrimsAndUpdatesInPlace)
{
    EXPECT_TRUE(KeychainStore::write(QStringLiteral("  first-key\n"), kAccount));
    EXPECT_EQ(rawRead(KeychainStore::kService).data, QByteArray("first-key"));
    EXPECT_EQ(KeychainStore::falAPIKey(), QStringLiteral("first-key"));

    EXPECT_TRUE(KeychainStore::write(QStringLiteral("second-key"), kAccount));
    EXPECT_EQ(KeychainStore::falAPIKey(), QStringLiteral("second-key"));
    // Written under the product service only; the other providers stay without a key.
    EXPECT_EQ(rawRead(KeychainStore::kLegacyService).error, QKeychain::EntryNotFound);
    EXPECT_FALSE(KeychainStore::anthropicAPIKey());
    EXPECT_FALSE(KeychainStore::elevenLabsAPIKey());
}

TEST_F(KeychainStoreTest, EmptyWriteClearsBothServicesAndSucceedsWhenNothingWasThere)
{
    for (const QString& empty : {QString(), QStringLiteral("   \n\t")}) {
        SCOPED_TRACE(empty.toStdString());
        ASSERT_TRUE(KeychainStore::write(QStringLiteral("key"), kAccount));
        rawWrite(KeychainStore::kLegacyService, "old-key");
        EXPECT_TRUE(KeychainStore::write(empty, kAccount));
        EXPECT_FALSE(KeychainStore::exists(kAccount));
        EXPECT_FALSE(KeychainStore::falAPIKey());
        EXPECT_TRUE(KeychainStore::write(empty, kAccount));
        EXPECT_TRUE(KeychainStore::remove(kAccount));
    }
}

TEST_F(KeychainStoreTest, LegacyKeyIsReadAndCopiedIntoTheProductService)
{
    rawWrite(KeychainStore::kLegacyService, " legacy-key ");
    EXPECT_TRUE(KeychainStore::exists(kAccount));
    // Existence copies nothing.
    EXPECT_EQ(rawRead(KeychainStore::kService).error, QKeychain::EntryNotFound);

    EXPECT_EQ(KeychainStore::falAPIKey(), QStringLiteral(" legacy-key "));  // as it was stored
    EXPECT_EQ(rawRead(KeychainStore::kService).data, QByteArray("legacy-key"));
    EXPECT_EQ(rawRead(KeychainStore::kLegacyService).data, QByteArray(" legacy-key "));
}

TEST_F(KeychainStoreTest, ProductKeyWinsOverLegacyKey)
{
    rawWrite(KeychainStore::kLegacyService, "legacy-key");
    ASSERT_TRUE(KeychainStore::write(QStringLiteral("product-key"), kAccount));
    EXPECT_EQ(KeychainStore::falAPIKey(), QStringLiteral("product-key"));
    EXPECT_EQ(rawRead(KeychainStore::kService).data, QByteArray("product-key"));
}

TEST_F(KeychainStoreTest, EmptyOrInvalidDataReadsAsNoKey)
{
    for (const QByteArray& data : {QByteArray(), QByteArray("\xff\xfe bad", 6)}) {
        rawWrite(KeychainStore::kService, data);
        EXPECT_FALSE(KeychainStore::falAPIKey()) << data.toHex().toStdString();
    }
}

TEST_F(KeychainStoreTest, WorksFromAWorkerThread)
{
    ASSERT_TRUE(KeychainStore::write(QStringLiteral("worker-key"), kAccount));
    std::optional<QString> seen;
    std::thread worker([&] { seen = KeychainStore::falAPIKey(); });
    worker.join();
    EXPECT_EQ(seen, QStringLiteral("worker-key"));
}

// Started with the session bus address pointing nowhere, as on a machine without a desktop.
TEST_F(KeychainStoreTest, TheLiveGeneratorUsesTheSavedKeyWhileTheProviderIsOn)
{
    auto defaults = Defaults::inMemory();
    Defaults::setStandard(defaults);
    EXPECT_EQ(KlingBackend::liveGenerator(), nullptr) << "no key saved";
    rawWrite(KeychainStore::kLegacyService, "fal-legacy-key");
    const auto generator = KlingBackend::liveGenerator();
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->providerID(), QStringLiteral("kling"));
    EXPECT_EQ(rawRead(KeychainStore::kService).data, QByteArray("fal-legacy-key")) << "copied to the product service";
    defaults->setBool(KeychainStore::enabledDefaultsKey(KeychainStore::Provider::fal), false);
    EXPECT_EQ(KlingBackend::liveGenerator(), nullptr) << "switched off";
    Defaults::setStandard(Defaults::inMemory());
}

TEST(KeychainWithoutBus, KeyReadsAsAbsentWithTheReason)
{
    if (!std::getenv("QUINTARA_NO_SESSION_BUS"))
        GTEST_SKIP() << "Needs a process without a session bus: run through ctest (keychain_tests.no_bus).";
    const auto reason = KeychainStore::unavailableReason();
    ASSERT_TRUE(reason);
    EXPECT_TRUE(reason->contains(QStringLiteral("session bus"))) << reason->toStdString();
    EXPECT_FALSE(KeychainStore::falAPIKey());
    EXPECT_FALSE(KeychainStore::exists(kAccount));
    EXPECT_FALSE(KeychainStore::write(QStringLiteral("key"), kAccount));
}

TEST(KeychainSwitches, OnUnlessStoredAsFalse)
{
    auto defaults = Defaults::inMemory();
    Defaults::setStandard(defaults);
    const auto provider = KeychainStore::Provider::elevenLabs;
    EXPECT_EQ(KeychainStore::enabledDefaultsKey(provider), QStringLiteral("provider.enabled.elevenLabs"));
    EXPECT_TRUE(KeychainStore::isEnabled(provider));
    defaults->setBool(KeychainStore::enabledDefaultsKey(provider), false);
    EXPECT_FALSE(KeychainStore::isEnabled(provider));
    EXPECT_TRUE(KeychainStore::isEnabled(KeychainStore::Provider::fal));
    defaults->setString(KeychainStore::enabledDefaultsKey(provider), QStringLiteral("false"));
    EXPECT_TRUE(KeychainStore::isEnabled(provider));
    Defaults::setStandard(Defaults::inMemory());
}

}  // namespace
