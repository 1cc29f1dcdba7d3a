#pragma once

#include "Features/Settings/OnboardingSheet.h"
#include "Features/Settings/SettingsContext.h"
#include "Features/Settings/SettingsWindow.h"

#include <QObject>
#include <QPointer>

class MainWindow;

// Opens the one settings window (made on first use, raised on every later ask) and presents the
// first-run onboarding sheet over the main window while it has not been finished. Main thread.
class SettingsOpener : public QObject {
    Q_OBJECT
public:
    SettingsOpener(SettingsContext context, MainWindow& window);

    SettingsWindow* settingsWindow() const { return m_settings; }
    OnboardingSheet* onboarding() const { return m_onboarding; }

    // The program's choosers: non-native dialogs, whose text reaches the accessibility bus.
    static SettingsContext::PathChooser folderChooser();
    static SettingsContext::PathChooser imageChooser();

public slots:
    void openSettings();
    // Shows the sheet when onboarding is still wanted; nothing otherwise.
    void presentOnboarding();

private:
    SettingsContext m_context;
    MainWindow& m_window;
    QPointer<SettingsWindow> m_settings;
    QPointer<OnboardingSheet> m_onboarding;
};
