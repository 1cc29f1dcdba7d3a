#pragma once

#include "Features/Settings/SettingsContext.h"

#include <QDialog>
#include <QPointer>

class KeyStepPage;
class QPushButton;
class QStackedLayout;

// The first-run sheet over the main window: welcome, the video provider's key, the music
// provider's key (optional) and a finish page. Nothing on it is required, and the user cannot
// close, escape or cancel it: only "Start Creating" ends it, and records in
// "hasCompletedOnboardingV2" that it never has to show again. Quitting the application closes
// it unfinished. Main thread.
class OnboardingSheet : public QDialog {
    Q_OBJECT
public:
    static inline const QString completedKey = QStringLiteral("hasCompletedOnboardingV2");
    enum Page { welcome, falKey, elevenLabsKey, finish };

    explicit OnboardingSheet(SettingsContext context, QWidget* parent = nullptr);

    int page() const { return m_page; }
    // The key page on screen, null on the welcome and finish pages.
    KeyStepPage* keyPage() const;
    QPushButton* backButton() const { return m_back; }
    QPushButton* skipButton() const { return m_skip; }
    QPushButton* forwardButton() const { return m_forward; }

    // Whether onboarding still has to be shown under these settings.
    static bool isWanted(const Defaults& defaults);

public slots:
    void back();
    void next();
    // "Start Creating".
    void startCreating();
    // Escape and the window's own close do nothing: the sheet is left only by "Start Creating".
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage(int page);
    QWidget* welcomePage();
    QWidget* finishPage();

    SettingsContext m_context;
    int m_page = welcome;
    bool m_finished = false;
    bool m_quitting = false;
    QStackedLayout* m_stack;
    QWidget* m_welcome;
    QWidget* m_finish;
    QPointer<KeyStepPage> m_keyPage;
    QPushButton* m_back;
    QPushButton* m_skip;
    QPushButton* m_forward;
};
