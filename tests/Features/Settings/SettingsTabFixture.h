#pragma once

#include "Features/Settings/SettingsContext.h"
#include "Features/Shell/AppStyle.h"
#include "Platform/Tasks.h"
#include "Store/ProjectStore.h"
#include "Support/SpendLedger.h"
#include "support/FakeClock.h"
#include "support/HolidayScope.h"
#include "support/TempAppRoot.h"

#include <QCoreApplication>
#include <QLocale>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// What a settings tab is built from, in a temporary home: an empty store that never saves by
// itself, a ledger, a small pool and an image chooser that answers what the test set.
class SettingsTabFixture : public ::testing::Test {
protected:
    SettingsTabFixture() { AppStyle::apply(); }

    SettingsContext context()
    {
        return SettingsContext{
            .store = store,
            .ledger = ledger,
            .defaults = root.defaults(),
            .tasks = tasks,
            .clock = clock,
            .keys = nullptr,
            .chooseFolder = {},
            .chooseImage =
                [this](QWidget*, const QString&) {
                    ++chooserCalls;
                    return nextImage;
                },
            .locale = QLocale(QLocale::English, QLocale::UnitedStates),
        };
    }

    HolidayScope plainDay{std::nullopt};
    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.path()};
    SpendLedger ledger{root.defaults(), root.path(), clock};
    std::optional<QString> nextImage;
    int chooserCalls = 0;
    Tasks tasks{2};  // last, so its work ends before what it reports to goes
};
