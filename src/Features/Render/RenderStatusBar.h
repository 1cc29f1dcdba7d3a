#pragma once

#include "Platform/Clock.h"
#include "Platform/Tasks.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class Defaults;
class QLabel;
class QProgressBar;
class QToolButton;
class QPushButton;
class QVBoxLayout;
class RenderCoordinator;
class RenderStatusBarReason;
class SpendLedger;
class VideoGenerator;

// The foot of the listings sidebar: the application's render queue as it stands. Rendering:
// the overall percentage with per-output rows and cancel. Finished: the number of files, the
// cost receipt, show in the file manager, open, share and dismiss, gone by itself after 12 s;
// from the third successful render a feedback ask until it is closed for good. Failed: the
// message with Retry and Dismiss. Idle: nothing at all. It keeps no render state of its own.
class RenderStatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds autoDismissAfter{12};

    // What the bar asks of the desktop; tests replace them.
    struct Desktop {
        std::function<void(const QStringList& paths)> reveal;
        std::function<void(const QUrl& url)> open;
        // Hands the files to an e-mail program as attachments; started directly, never by a shell.
        std::function<void(const QStringList& paths)> email;
        // The live image-to-video back end, or none; called on a worker when Retry is pressed.
        std::function<std::unique_ptr<VideoGenerator>()> liveGenerator;

        static Desktop builtIn();
    };

    RenderStatusBar(RenderCoordinator& coordinator, SpendLedger& ledger, Defaults& defaults, std::shared_ptr<Clock> clock,
                    Desktop desktop = Desktop::builtIn(), QWidget* parent = nullptr);
    ~RenderStatusBar() override;

    // The texts shown, for tests and the accessibility bus.
    QString headline() const;
    QString receiptText() const;
    // The damaged clips the finished render read, one a line; empty when none was.
    QString damagedText() const;
    QString failureText() const;
    QStringList outputLines() const;
    bool isExpanded() const { return m_expanded; }
    bool showsFeedbackAsk() const;

    QToolButton* button(const QString& accessibleName) const;
    QPushButton* retryButton() const { return m_retry; }
    QPushButton* dismissButton() const { return m_dismissFailed; }

    // The files put on the clipboard as a list of file addresses and as plain text.
    static void copyFiles(const QStringList& paths);
    static QUrl feedbackUrl();

public slots:
    void setExpanded(bool expanded);
    // Runs the failed request again with the image-to-video switch and key as they are now.
    void retry();

private:
    void refresh();
    void refreshRendering();
    void refreshFinished();
    void scheduleDismissal(const QStringList& results);
    QWidget* buildRendering();
    QWidget* buildFinished();
    QWidget* buildFailed();

    QPointer<RenderCoordinator> m_coordinator;
    QPointer<SpendLedger> m_ledger;
    Defaults& m_defaults;
    std::shared_ptr<Clock> m_clock;
    Desktop m_desktop;
    bool m_expanded = false;
    QStringList m_dismissalKey;
    TaskHandle m_dismissal;
    TaskHandle m_retrying;

    QWidget* m_rendering;
    QLabel* m_percent;
    QToolButton* m_chevron;
    QLabel* m_projectName;
    QProgressBar* m_overall;
    QVBoxLayout* m_outputs;
    QList<QWidget*> m_outputRows;

    QWidget* m_finished;
    QLabel* m_rendered;
    QLabel* m_damaged;
    QLabel* m_receipt;
    QToolButton* m_open;
    QWidget* m_feedback;

    QWidget* m_failed;
    RenderStatusBarReason* m_failure;
    QPushButton* m_retry;
    QPushButton* m_dismissFailed;
};
