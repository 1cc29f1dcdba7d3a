#pragma once

#include "Features/ClipSetup/Batch/ClipBatchFooter.h"

#include <QLocale>
#include <QWidget>

#include <optional>
#include <utility>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

// The clip setup sheet's bottom row: the last result, the status line, the batch actions
// (promote, export, Stop, Fabricate All, Prepare All with its confirmation) and Done. It shows
// what it is given and asks for actions by signals. Main thread.
class ClipBatchFooterBar : public QWidget {
    Q_OBJECT
public:
    struct Context {
        std::optional<QString> promoteStatus;
        ClipBatchFooter::StatusInputs status;
        int pending = 0;
        double pendingCostUSD = 0;
        // The queue drains or holds work queued or rendering.
        bool queueActive = false;
        bool preparing = false;
        std::optional<std::pair<int, int>> prepareProgress;
        bool building = false;
        bool anyUnit = false;
    };

    explicit ClipBatchFooterBar(QWidget* parent = nullptr);

    void setLocale(const QLocale& locale) { m_locale = locale; }
    void setContext(const Context& context);

    static inline const QString prepareQuestion = QStringLiteral("Prepare the clips?");
    static inline const QString prepareExplanation = QStringLiteral(
        "Studio shots bake locally (free), rendered AI clips come in from cache, and the source stills move to the "
        "shelf — the films become editable footage. AI shots not generated yet are skipped; nothing is generated or "
        "billed.");

signals:
    void promoteRequested();
    void exportRequested();
    void stopRequested();
    void fabricateAllRequested();
    // Asked only after the confirmation was answered "Prepare All".
    void prepareAllConfirmed();
    void doneRequested();

private:
    void confirmPrepare();

    Context m_context;
    QLocale m_locale;
    QLabel* m_result = nullptr;
    QLabel* m_status = nullptr;
    QToolButton* m_more = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_fabricate = nullptr;
    QPushButton* m_prepare = nullptr;
    QProgressBar* m_progress = nullptr;
};
