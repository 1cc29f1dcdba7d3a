#pragma once

#include "Models/Listing/Project.h"
#include "Platform/Json.h"
#include "Services/Library/ListingLibrary.h"
#include "Store/ProjectStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>

// Builders and waits for the store's tests.
namespace StoreFixtures {

// A listing made at a whole second, so it reads back equal.
Project listing(const QString& name, const QDateTime& createdAt = QDateTime(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC));

// An element that reads as no record at all.
QJsonObject brokenRecord();

template <class T>
QJsonArray array(const QList<T>& records)
{
    QJsonArray out;
    for (const T& record : records)
        out.append(toJson(record));
    return out;
}

QByteArray bytes(const QJsonValue& value);
QByteArray readFile(const QString& path);
QJsonArray readArray(const QString& path);
QList<QUuid> ids(const QList<Project>& projects);

// A store as the application opens it: loaded, with its library's launch steps run after.
// The library goes before the store.
struct Launched {
    std::unique_ptr<ProjectStore> store;
    std::unique_ptr<ListingLibrary> library;
};
Launched launch(ProjectStore::Setup setup);

// Runs the event loop until the condition holds; false when it still does not after a while.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10'000);

// Lets every finished background task hand its result back. Only when no task is waiting.
void drain();

}  // namespace StoreFixtures
