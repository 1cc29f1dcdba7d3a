#pragma once

#include "Features/ClipSetup/Batch/ClipBatchActions.h"
#include "Features/Shared/StoredListing.h"
#include "Platform/Clock.h"
#include "Platform/Tasks.h"
#include "Services/Composition/ClipQueue/ClipRenderQueue.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ClipBatchFooterBar;
class ClipBatchHeaderBar;
class ClipCreditsBanner;
class ClipSetupSheet;
class Defaults;
class SpendLedger;

// The batch actions of one clip setup sheet: fills the sheet's header and footer with their
// bars and the credits banner, keeps them in line with the units and the queue, and carries
// out what they ask. Lives as a child of the sheet. Main thread.
class ClipBatchPanel : public QObject {
    Q_OBJECT
public:
    struct Services {
        ClipBatchActions::Model model = ClipBatchActions::Model::hosted();
        Defaults* defaults = nullptr;      // the tier; the standard settings when null
        ClipRenderQueue* queue = nullptr;  // the listing's; required
        SpendLedger* ledger = nullptr;
        std::shared_ptr<Clock> clock = Clock::system();
        QString cacheDirectory;  // the render cache
        std::function<bool()> cameraMovesOn;
        // Asked on a worker when the panel opens: the language model is on and holds a key.
        std::function<bool()> languageModelReady;
        std::function<void(const QUrl&)> openUrl;
        // The folder the rendered clips go to; none when the user cancels.
        std::function<std::optional<QString>(QWidget* parent)> chooseFolder;
        std::function<void(const QString& folder)> reveal;
        // Starts the editor's Prepare All; none leaves the button off.
        std::function<void()> prepareAll;
    };

    ClipBatchPanel(ClipSetupSheet& sheet, StoredListing listing, Services services);

    // What the editor's Prepare All reports: running with its progress, and once it has ended
    // its summary (none when it was stopped).
    void setPrepareState(bool running, std::optional<std::pair<int, int>> progress,
                         std::optional<QString> finished = std::nullopt);

    ClipBatchHeaderBar* header() const { return m_header; }
    ClipBatchFooterBar* footer() const { return m_footer; }
    ClipCreditsBanner* banner() const { return m_banner; }
    ClipBatchActions& actions() { return m_actions; }

    void exportClips();
    void promote();

private:
    void refresh();
    MotionEngine laneEngine() const;
    KlingQuality tier() const;
    std::function<ClipRenderQueue::Status(const QString&)> lookup() const;
    // The render cache's rendered clip of a key; none without one or without the cache.
    std::function<std::optional<QString>(const QString&)> cachedClips() const;

    ClipSetupSheet& m_sheet;
    StoredListing m_listing;
    Services m_services;
    ClipBatchActions m_actions;
    ClipBatchHeaderBar* m_header = nullptr;
    ClipBatchFooterBar* m_footer = nullptr;
    ClipCreditsBanner* m_banner = nullptr;
    bool m_languageModelReady = false;
    bool m_preparing = false;
    std::optional<std::pair<int, int>> m_prepareProgress;
    TaskHandle m_readyCheck;
};
