/*
 * Shows the settings window when the main window asks for it and the onboarding sheet when told
 * to, and supplies the file dialogs that settings use as choosers. Both windows get a copy of one
 * shared context and delete themselves on closing; the weak pointers then turn null, which is how
 * the next request knows to build a new one.
 */
#include "App/SettingsOpener.h"

#include "App/MainWindow.h"
#include "Features/Settings/OnboardingSheet.h"
#include "Features/Settings/SettingsWindow.h"

#include <QFileDialog>

// The main window is the QObject parent and so deletes this object, which keeps the stored
// reference from outliving it.
SettingsOpener::SettingsOpener(SettingsContext context, MainWindow& window)
    : QObject(&window)
    , m_context(std::move(context))
    , m_window(window)
{
    connect(&window, &MainWindow::settingsRequested, this, &SettingsOpener::openSettings);
}

SettingsContext::PathChooser SettingsOpener::folderChooser()
{
    return [](QWidget* parent, const QString& message) -> std::optional<QString> {
        QFileDialog dialog(parent, message);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Choose"));
        // The dialog blocks here; cancelling or an empty selection gives no value, so a caller
        // never receives an empty path as a choice.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    };
}

// Works like the folder chooser but accepts one existing file, with the listed image types as its
// filter.
SettingsContext::PathChooser SettingsOpener::imageChooser()
{
    return [](QWidget* parent, const QString& message) -> std::optional<QString> {
        QFileDialog dialog(parent, message);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(QStringLiteral("Images (*.png *.jpg *.jpeg *.heic *.heif *.webp *.svg)"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    };
}

void SettingsOpener::openSettings()
{
    if (!m_settings) {
        m_settings = new SettingsWindow(m_context, &m_window);
        m_settings->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_settings->show();
    m_settings->raise();
    m_settings->activateWindow();
}

void SettingsOpener::presentOnboarding()
{
    // A second call while the sheet is open does nothing, nor does one after onboarding was
    // finished.
    if (m_onboarding || !m_window.wantsOnboarding())
        return;
    m_onboarding = new OnboardingSheet(m_context, &m_window);
    m_onboarding->setAttribute(Qt::WA_DeleteOnClose);
    // Only accepting the sheet ends onboarding; if it is dismissed, the window still wants it and
    // a later call shows it again.
    connect(m_onboarding, &QDialog::accepted, &m_window, &MainWindow::finishOnboarding);
    m_onboarding->open();
}
