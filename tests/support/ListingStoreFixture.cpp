/*
 * Launches a store and its library against a temporary application folder with a fake clock, and
 * takes them down in a fixed order. The three-listing fixture fills the store in SetUp, which
 * Google Test runs once the base constructor has made it.
 */
#include "support/ListingStoreFixture.h"

#include "Platform/Tasks.h"
#include "Support/AppPaths.h"
#include "support/StoreFixtures.h"

#include <QDir>
#include <QFile>

#include <algorithm>

ListingStoreFixture::ListingStoreFixture()
{
    StoreFixtures::Launched launched = StoreFixtures::launch({AppPaths::applicationFolder(), &root.defaults(), clock});
    store = std::move(launched.store);
    library = std::move(launched.library);
}

ListingStoreFixture::~ListingStoreFixture()
{
    library.reset();
    store.reset();
    // The root member outlives this body, so its folder is still there while the last tasks
    // finish.
    Tasks::shared().waitForAll();
}

QString ListingStoreFixture::fileIn(const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("pixels");
    return path;
}

const Project& ListingStoreFixture::stored(const QUuid& id) const
{
    const auto found = std::ranges::find(store->projects(), id, &Project::id);
    // Throws, since a reference has to name a real listing.
    if (found == store->projects().cend())
        throw std::logic_error("no such listing in the store");
    return *found;
}

void ThreeListingsFixture::SetUp()
{
    a = StoreFixtures::listing(QStringLiteral("A"));
    b = StoreFixtures::listing(QStringLiteral("B"));
    c = StoreFixtures::listing(QStringLiteral("C"));
    store->setProjects({a, b, c});
}

QStringList ThreeListingsFixture::names() const
{
    QStringList out;
    for (const Project& project : store->projects())
        out.append(project.name);
    return out;
}
