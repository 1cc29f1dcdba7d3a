#pragma once

#include "Features/Settings/KeyringAccess.h"
#include "Platform/Clock.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Defaults;
class ProjectStore;
class QWidget;
class SpendLedger;
class Tasks;

// What the settings window and the onboarding sheet hand to every tab: the application's
// long-lived objects and the few outside doors a test replaces. Main thread only; the store,
// the ledger and the pool outlive every window that holds a context.
struct SettingsContext {
    // Asks the user for a folder (or a file) and answers its path, none when cancelled.
    // parent: the window to be modal over; message: what the choice is for.
    using PathChooser = std::function<std::optional<QString>(QWidget* parent, const QString& message)>;

    ProjectStore& store;
    SpendLedger& ledger;
    Defaults& defaults;
    Tasks& tasks;                          // blocking work: keyring calls, key tests, decoding
    std::shared_ptr<Clock> clock;          // the store's clock
    std::shared_ptr<KeyringAccess> keys;   // the provider keys; call only on `tasks`
    PathChooser chooseFolder;              // non-native folder dialog in the program
    PathChooser chooseImage;               // non-native image file dialog in the program
    QLocale locale = QLocale::system();    // money and number forms; tests pin en_US
};
