#pragma once

#include "Models/Listing/KlingQuality.h"
#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Platform/Tasks.h"
#include "Services/Composition/ClipPlanning/ClipUnit.h"
#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/RenderPipeline.h"

#include <QObject>
#include <QString>

#include <optional>

// A quick draft of one lane's film: half size, no clean copy, nothing billed, written into a
// private folder of its own that each draft empties first. When the cut uses AI clips it plays
// only clips already in the clip cache and refuses, with their count, while any is missing. Not
// queued, counted or shown with the real renders. Lives on the main thread.
class DraftPreview : public QObject {
    Q_OBJECT
public:
    struct Services {
        RenderPipeline pipeline;
        QString cacheDirectory;  // the clip cache looked into
        QString folder;          // where drafts are written; emptied by every draft
    };
    // The application's: the built-in renderers, the render cache and `defaultFolder()`.
    static Services builtIn();

    explicit DraftPreview(Services services, QObject* parent = nullptr);
    // A draft still running is stopped.
    ~DraftPreview() override;

    // Starts a draft of `job` in `format` of the listing, at the AI clips' tier `quality`;
    // a running one is stopped first. Returns at once.
    void start(const Project& listing, RenderJob job, RenderFormat format, KlingQuality quality);
    // Stops the running draft without a message.
    void cancel();

    // The status line while a draft is prepared or rendered; none otherwise.
    const std::optional<QString>& stage() const { return m_stage; }
    bool isRunning() const { return m_stage.has_value(); }

    // "<caches>/Quintara/QuintaraPreview": readable by the user alone. Empty when it cannot be had.
    static QString defaultFolder();
    // Removes the folder and all in it; a link is removed, never followed. Errors are ignored.
    static void clearFolder(const QString& folder);
    // Makes the folder afresh, closed to other users; false when it is not a folder of this user.
    static bool makePrivateFolder(const QString& folder);
    // The AI clips of the units whose clip is not in the cache at `cacheDirectory`; studio
    // units are made locally and never missing.
    static int missingClips(const QList<ClipUnit>& units, const QString& cacheDirectory);

signals:
    void stageChanged();
    // The draft stands; empty when the render answered no file.
    void finished(const QString& path);
    // A refusal or a failure, as the sheet's warning line shows it.
    void failed(const QString& message);

private:
    void end();

    Services m_services;
    std::optional<QString> m_stage;
    TaskHandle m_task;
    quint64 m_generation = 0;
};
