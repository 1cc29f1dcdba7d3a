#pragma once

#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "Store/ProjectStore.h"
#include "support/FakeClock.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace ListingArchiveFixtures {

// A launched store in a temporary home of its own: the standard folders, settings, render
// cache and output folders all lie below it while it lives.
class Home {
public:
    Home();
    ~Home();
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    ProjectStore& store() { return *m_launched.store; }
    TempAppRoot& root() { return m_root; }

private:
    TempAppRoot m_root;
    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>();
    StoreFixtures::Launched m_launched;
};

// Writes bytes at path, making its folders; answers the path.
QString writeBundleFile(const QString& path, const QByteArray& bytes = "bytes");
QJsonObject readObject(const QString& path);
// Every file below folder, as paths relative to it, sorted; hidden ones too.
QStringList filesBelow(const QString& folder);

// A hand-made bundle for the import's tests: the listing as "project.json", and any file below.
class BundleBuilder {
public:
    explicit BundleBuilder(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }
    QString file(const QString& relative, const QByteArray& bytes = "bytes") const;
    void listing(const Project& project) const;
    template <class T>
    void profile(const QString& fileName, const T& record) const
    {
        file(QStringLiteral("branding/") + fileName, Json::serialize(toJson(record)));
    }

private:
    QString m_path;
};

}  // namespace ListingArchiveFixtures
