/*
 * Builds records, reads stored files back and runs the event loop for tests that wait on
 * background work. A file that cannot be opened reads as empty, and one that does not parse gives
 * an empty array, so neither stops the test by itself.
 */
#include "support/StoreFixtures.h"

#include "Platform/Tasks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace StoreFixtures {

Project listing(const QString& name, const QDateTime& createdAt)
{
    Project project = Project::make(name, name + QStringLiteral(" Street"));
    project.createdAt = createdAt;
    return project;
}

QJsonObject brokenRecord()
{
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("not an id")}, {QStringLiteral("kept"), true}};
}

QByteArray bytes(const QJsonValue& value)
{
    return Json::serialize(value);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QJsonArray readArray(const QString& path)
{
    auto document = Json::parse(readFile(path));
    return document ? document->array() : QJsonArray();
}

QList<QUuid> ids(const QList<Project>& projects)
{
    QList<QUuid> out;
    for (const Project& project : projects)
        out.append(project.id);
    return out;
}

Launched launch(ProjectStore::Setup setup)
{
    Launched launched;
    launched.store = std::make_unique<ProjectStore>(std::move(setup));
    // Built on the store the pointer owns, whose address stays the same when the result is moved
    // to the caller.
    launched.library = std::make_unique<ListingLibrary>(*launched.store);
    launched.library->launch();
    return launched;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::yieldCurrentThread();
    }
    return true;
}

void drain()
{
    // Workers finish first, then one pass of the event loop delivers what they posted; the other
    // way round would leave those results queued.
    Tasks::shared().waitForAll();
    QCoreApplication::processEvents();
}

}  // namespace StoreFixtures
