#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Platform/Tasks.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>

class GridListing;
struct Project;
struct ProjectPhoto;

// "AI Cut": the clip's in-point chosen on the device, where a window of the clip's trim length
// looks sharpest and moves most steadily. The clip is read on a worker; the answer is written on
// the main thread only when the clip could be read and its trim is still what it was, else the
// user is told why and nothing changes. A clip gone meanwhile drops the answer silently.
class AutoPickBest : public QObject {
    Q_OBJECT
public:
    static inline const QString unreadableText = QStringLiteral("AI Cut could not read this clip.");
    static inline const QString trimChangedText =
        QStringLiteral("AI Cut left the clip alone: its trim changed while it was being analysed.");

    using Toast = std::function<void(const QString&)>;
    AutoPickBest(GridListing& listing, Toast toast, Tasks& tasks = Tasks::shared(), QObject* parent = nullptr);
    ~AutoPickBest() override;

    // The window to fit: the clip's trim length, else the clip length of the edited lane's style.
    static double windowLength(const Project& project, const ProjectPhoto& clip, RenderFormat editingFormat);

    // Every press starts its own run; each writes its own answer when it ends.
    void run(const QUuid& clipID, RenderFormat editingFormat);
    int running() const { return m_running; }

signals:
    void finished(const QUuid& clipID);

private:
    GridListing& m_listing;
    Toast m_toast;
    Tasks& m_tasks;
    QList<TaskHandle> m_handles;
    int m_running = 0;
};
