/*
 * Gives settings tests a ready context with no real keyring, provider or dialog behind it. The
 * constructor writes the fakes' addresses into the defaults before a test can build a page from
 * context(). Tests steer the folder panels through chosen and read what was asked from askedFor.
 */
#pragma once

#include "Features/Settings/FakeKeyring.h"
#include "Features/Settings/SettingsContext.h"
#include "Features/Shell/AppStyle.h"
#include "Platform/Tasks.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/VoiceGenerator/ElevenLabsClient.h"
#include "Support/SpendLedger.h"
#include "support/FakeLanguageModel.h"
#include "support/FakeSpeechService.h"
#include "support/FakeVideoQueue.h"
#include "support/ListingStoreFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QTest>

#include <memory>

// The settings window's tests: a launched store and a ledger in a temporary home, keys in memory,
// the three providers as loopback fakes the settings point at, and an en_US context.
class SettingsFixture : public ListingStoreFixture {
protected:
    using Provider = KeychainStore::Provider;

    SettingsFixture()
    {
        AppStyle::apply();
        ledger = std::make_unique<SpendLedger>(root.defaults(), QString(), clock);
        Defaults& defaults = root.defaults();
        defaults.setString(ElevenLabsClient::apiBaseKey, speech.base().toString());
        defaults.setString(ClaudeConnection::baseKey, claude.server().baseUrl());
        defaults.setString(KlingVideoGenerator::queueBaseKey, video.hosts().queue.toString());
        defaults.setString(KlingVideoGenerator::accountBaseKey, video.hosts().account.toString());
    }
    // Runs after a derived test's widgets are gone but before this class's members are destroyed,
    // so background work ends while the fakes and the ledger still exist.
    ~SettingsFixture() override { tasks.waitForAll(); }

    // The folder callbacks capture this fixture, so nothing built from the context may outlive it.
    SettingsContext context()
    {
        return {*store,
                *ledger,
                root.defaults(),
                tasks,
                clock,
                keys,
                [this](QWidget*, const QString& message) {
                    askedFor.append(message);
                    return chosen;
                },
                [this](QWidget*, const QString& message) {
                    askedFor.append(message);
                    return chosen;
                },
                QLocale(QLocale::English, QLocale::UnitedStates)};
    }

    static void press(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }

    std::shared_ptr<FakeKeyring> keys = std::make_shared<FakeKeyring>();
    FakeSpeechService speech;
    FakeLanguageModel claude;
    FakeVideoQueue video{QByteArray("clip")};
    std::unique_ptr<SpendLedger> ledger;
    Tasks tasks{2};
    // The answer for both folder panels; empty means cancelled.
    std::optional<QString> chosen;
    // Messages of both panels in the order they were asked, including those of cancelled ones.
    QStringList askedFor;
};
