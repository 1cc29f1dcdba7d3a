#pragma once

#include "Models/Listing/Project.h"
#include "Store/ProjectStore.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QColor>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

// A store in a temporary home holding one listing, and real small stills to fill it with.
class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() { store.setProjects({listing}); }

    // A 64 × 40 still of one colour, written below the root; answers its path.
    QString still(const QString& name, QColor colour = Qt::darkCyan) const
    {
        QImage image(64, 40, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = root.filePath(QStringLiteral("media/") + name);
        QDir().mkpath(root.filePath(QStringLiteral("media")));
        image.save(path, "JPG");
        return path;
    }

    // Appends stills (AI-animated when asked) to the listing in every lane, and stores it.
    void addStills(int count, bool ai = false)
    {
        for (int i = 0; i < count; ++i) {
            ProjectPhoto item = ProjectPhoto::make(still(QStringLiteral("s%1.jpg").arg(listing.photos.size())), MediaKind::still);
            if (ai)
                item.clipEngine = MotionEngine::aiCinematic;
            listing.photos.append(item);
            for (auto* cut : {&listing.horizontalCut, &listing.verticalCut, &listing.ririvCut})
                if (*cut)
                    (*cut)->append(item.id);
        }
        store.setProjects({listing});
    }

    const Project& stored() const
    {
        for (const Project& each : store.projects())
            if (each.id == listing.id)
                return each;
        return listing;
    }

    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.path()};
    Project listing = Project::make(QStringLiteral("Harbor View"), QStringLiteral("4 Quay St"));
};
