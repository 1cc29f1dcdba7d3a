#pragma once

#include "Features/Shared/CardClock.h"
#include "Platform/Clock.h"
#include "Platform/Defaults.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QWidget;

// The kinds of brand file a file panel offers.
enum class BrandFileType { png, jpeg, heic };

// How a branding fetch ended: the way to open the review sheet on the brokerage, or the
// failure's own words.
struct BrandingFetchOutcome {
    std::function<void(QWidget* parent)> openReview;
    QString error;
};

// What the branding editors take from outside: the panels they open, the sheets of brand
// discovery, the settings and the clock. The application fills it; tests put fakes in.
struct BrandEditorKit {
    // Asks the user for one file of these types; `chosen` runs later, on the main thread, and
    // only when a file was chosen.
    using FileChooser =
        std::function<void(QWidget* parent, const QList<BrandFileType>& types, std::function<void(QString)> chosen)>;
    // Asks the user for an opaque colour; `picked` runs only when one was picked.
    using ColorChooser = std::function<void(QWidget* parent, QColor initial, std::function<void(QColor)> picked)>;
    // Fetches a site's branding candidates for a brokerage; `done` runs on the main thread
    // through `receiver`, and not at all once the receiver is gone.
    using BrandingFetcher = std::function<void(const QUuid& brokerageId, const QString& site, QObject* receiver,
                                               std::function<void(BrandingFetchOutcome)> done)>;
    // Opens the agent lookup sheet on an agent of the store.
    using AgentLookupOpener = std::function<void(QWidget* parent, const QUuid& agentId)>;
    // Decodes a brand file for a preview; called on a worker.
    using ImageDecoder = std::function<std::optional<QImage>(const QString& path)>;

    Defaults* defaults = nullptr;  // the standard settings when null
    FileChooser chooseFile;        // the non-native file panel when empty
    ColorChooser chooseColor;      // the colour dialog when empty
    BrandingFetcher fetchBranding;     // empty: the fetch button is disabled
    AgentLookupOpener openAgentLookup;  // empty: "Look Up Agent…" is disabled
    ImageDecoder decodeImage;      // the bounded logo decoder at 600 px when empty
    CardClock::Source clock = CardClock::wall();  // the previews' loop time
    std::shared_ptr<Clock> calendar = Clock::system();  // dates stamped into records


    Defaults& settings() const { return defaults ? *defaults : Defaults::standard(); }
};
