/*
 * Builds the services the assistant's field needs out of fakes and hands them over in makeField(),
 * while storeKey() changes a key and waits until the presence cache agrees. The members are
 * declared in order of dependence: presence uses keys and tasks, and the fields, which use nearly
 * everything, come last.
 */
#pragma once

#include "Features/AgentVeyla/AgentVeylaField.h"
#include "Features/Shell/AppStyle.h"
#include "Platform/Tasks.h"
#include "Services/Assistant/AgentVeylaChatModel.h"
#include "Services/Assistant/KeyPresence.h"
#include "Support/SpendLedger.h"
#include "support/AssistantFakes.h"
#include "support/FakeLanguageModel.h"
#include "support/ListingStoreFixture.h"
#include "support/StoreFixtures.h"

#include <QAbstractButton>
#include <QTest>

#include <memory>

// The assistant's views on a launched store in a temporary home: keys in memory, the language
// model as a loopback fake, a ledger, and a field whose "Connect" is counted.
class AgentVeylaFixture : public ListingStoreFixture {
protected:
    using Provider = KeychainStore::Provider;

    AgentVeylaFixture() { AppStyle::apply(); }
    ~AgentVeylaFixture() override
    {
        // The widgets go first, while the services they were given still exist. Only then are the
        // remaining tasks waited for, so none of them runs on into the destruction of the members.
        fields.clear();
        tasks.waitForAll();
    }

    void storeKey(Provider provider, std::optional<QString> key)
    {
        keys->set(provider, std::move(key));
        presence.refresh();
        // The refresh may finish later on a task, so the helper waits until the cached answer
        // equals the real one. This works for storing and for removing a key.
        ASSERT_TRUE(StoreFixtures::waitUntil([&] { return presence.has(provider) == keys->exists(provider); }));
    }

    AgentVeylaField& makeField(std::function<const Project*()> listing = {})
    {
        // Held by pointer so that a field keeps its address when the vector grows; references
        // returned earlier stay valid after a second call. The lambdas capture the fixture, so a
        // field must not outlive it.
        fields.push_back(std::make_unique<AgentVeylaField>(
            AgentVeylaField::Services{*store, [this] { return &ledger; }, presence, tasks,
                                      [this] { return claude.connection(QString(), std::chrono::seconds(5)); },
                                      {}, player, [this] { ++settingsOpened; }},
            std::move(listing)));
        fields.back()->show();
        return *fields.back();
    }

    static void press(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }

    FakeLanguageModel claude;
    Tasks tasks{2};
    std::shared_ptr<FakeAssistantKeys> keys = std::make_shared<FakeAssistantKeys>();
    KeyPresence presence{keys, tasks};
    std::shared_ptr<FakeReplyPlayer> player = std::make_shared<FakeReplyPlayer>();
    SpendLedger ledger{root.defaults(), QString(), clock};
    std::vector<std::unique_ptr<AgentVeylaField>> fields;
    int settingsOpened = 0;
};
