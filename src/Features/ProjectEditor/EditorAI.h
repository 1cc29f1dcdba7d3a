#pragma once

#include "Models/Listing/Project.h"
#include "Platform/Tasks.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/LanguageModel/ClaudeError.h"
#include "Services/LanguageModel/ClaudeReframer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <expected>
#include <functional>
#include <stop_token>

class ListingEditor;
class SpendLedger;

// The editor's paid language-model actions that change the listing: smart trim of the editing
// format's clips and the walkthrough order of all media. Each checks the Anthropic switch and key
// first, books one estimated entry per answered call before it applies the answer, and applies
// it by id to the listing as it is when the answer comes. Calls run one at a time on workers;
// the state, the listing and the ledger are touched on the main thread only. `stop` (Escape on
// the busy overlay) drops the waiting answer: nothing is booked or changed for it.
class EditorAI : public QObject {
    Q_OBJECT
public:
    // The provider behind the actions; tests give their own.
    struct Model {
        // The connection when the provider is switched on and a key is saved; missingKey otherwise.
        // Waits for the keyring: called on a worker.
        std::function<std::expected<ClaudeConnection, ClaudeError>()> connect;
        std::function<std::expected<double, ClaudeError>(const QString& path, double length,
                                                         const ClaudeConnection&, std::stop_token)>
            inPoint;
        std::function<std::expected<QList<QUuid>, ClaudeError>(const Project&, const ClaudeConnection&, std::stop_token)>
            order;
        std::function<std::expected<QList<ClaudeReframer::MoveSuggestion>, ClaudeError>(
            const Project&, const ClaudeConnection&, std::stop_token)>
            moves;
        // A clip's length in seconds, 0 when it cannot be read. Blocking.
        std::function<double(const QString& path, std::stop_token stop)> duration;
        static Model hosted();
    };

    static constexpr double callUSD = 0.15;
    static constexpr int trimSamples = 8;
    static inline const QString smartTrimDetail = QStringLiteral("Smart trim");
    static inline const QString walkthroughDetail = QStringLiteral("Walkthrough order");
    static inline const QString walkthroughBusy = QStringLiteral("Sequencing walkthrough\u2026");
    static inline const QString movesDetail = QStringLiteral("AI camera moves");
    static inline const QString movesBusy = QStringLiteral("Choosing camera moves\u2026");

    EditorAI(ListingEditor& editor, Model model, QObject* parent = nullptr);
    // Requests still waiting are stopped; their answers are never applied or booked.
    ~EditorAI() override;

    // The videos of the format's cut, in cut order.
    static QList<ProjectPhoto> cutVideos(const Project& listing, RenderFormat format);
    // The seconds of a clip smart trim judges: its own trim length, else its clip length, else
    // the lane's clip duration.
    static double windowOf(const ProjectPhoto& item, const FormatStyle& style);
    // "Smart-trimmed 3 clips."
    static QString trimmedToast(int done);

    // What one clip's turn came to: a new start, whether a request was paid for, and whether the
    // file could be read at all (an unreadable clip keeps its start).
    struct TrimAnswer {
        double start = 0;
        bool asked = false;
        bool readable = true;
    };
    // The turn of one clip on a worker: no request for an unreadable clip or one with no choice
    // to make (not longer than its window by more than the margin).
    static std::expected<TrimAnswer, ClaudeError> trimOne(const Model& model, const QString& path, double length,
                                                          std::stop_token stop);

    // "Camera moves set on 12 clips — see the badges."
    static QString movesToast(int count);
    // Each item with a suggestion (the first for its id) gets both moves, each at its own lane's
    // energy; answers the number of items given moves.
    static int applyMoves(Project& listing, const QList<ClaudeReframer::MoveSuggestion>& suggestions,
                          MotionEnergy horizontal, MotionEnergy vertical);

    void runSmartTrim();
    void motionWithAI();
    void reorderWithAI();
    // Escape on the busy overlay: drops the answer the overlay waits for, as if it had never been
    // asked. A smart trim, which shows no overlay, runs on.
    void stop();

private:
    struct TrimRun {
        QUuid listingID;
        QList<QPair<QUuid, QString>> clips;
        int next = 0;
        double fallback = 0;
    };
    void trimNext(std::shared_ptr<TrimRun> run);
    void endTrim(const std::optional<QString>& error);
    void book(const QString& detail, const QUuid& listingID, const QString& listingName);

    ListingEditor& m_editor;
    Model m_model;
    TaskHandle m_trimWaiting;
    TaskHandle m_busyWaiting;
    int m_busyGeneration = 0;
};
