#include "Platform/Tasks.h"
#include "Services/Assistant/KeyPresence.h"
#include "Services/Keychain/KeyWrites.h"
#include "support/AssistantFakes.h"
#include "support/StoreFixtures.h"

#include <gtest/gtest.h>

TEST(KeyPresenceTest, AKeyWriteRenewsTheCacheAndLooksNeverAskTheKeyring)
{
    Tasks tasks(1);
    auto keys = std::make_shared<FakeAssistantKeys>();
    KeyPresence presence(keys, tasks);
    int changes = 0;
    QObject::connect(&presence, &KeyPresence::changed, [&changes] { ++changes; });
    EXPECT_FALSE(presence.has(KeychainStore::Provider::anthropic)) << "nothing is stored until the keyring answers";

    keys->set(KeychainStore::Provider::anthropic, QStringLiteral("sk-ant-1"));
    KeyWrites::announce(QStringLiteral("anthropic-api-key"));
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return presence.has(KeychainStore::Provider::anthropic); }));
    EXPECT_EQ(changes, 1);

    const int calls = keys->keyringCalls();
    for (int i = 0; i < 100; ++i)
        presence.has(KeychainStore::Provider::anthropic);
    EXPECT_EQ(keys->keyringCalls(), calls);

    // A refresh that finds nothing new says nothing.
    presence.refresh();
    tasks.waitForAll();
    StoreFixtures::drain();
    EXPECT_EQ(changes, 1);

    keys->set(KeychainStore::Provider::anthropic, std::nullopt);
    KeyWrites::announce(QStringLiteral("anthropic-api-key"));
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return !presence.has(KeychainStore::Provider::anthropic); }));
    tasks.waitForAll();
}
