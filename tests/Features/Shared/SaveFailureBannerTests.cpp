/*
 * Follows the save failure banner through one full cycle: hidden, shown with folder and reason
 * after a refused write, still shown after a vain retry, and hidden again once a save succeeds. A
 * real store writes into a temporary root, and the refusal is simulated.
 */
#include "Features/Shared/SaveFailureBanner.h"

#include "Platform/Files/AtomicFile.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "support/FakeClock.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// The root comes first because the store is set up from its defaults. The window follows the
// store, so the banner it owns is destroyed while the store it was given still exists.
class SaveFailureBannerTest : public ::testing::Test {
protected:
    SaveFailureBannerTest() { window.show(); }

    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    ProjectStore store{ProjectStore::Setup{AppPaths::applicationFolder(), &root.defaults(), clock}};
    QWidget window;
    SaveFailureBanner* banner = new SaveFailureBanner(store, &window);
};

TEST_F(SaveFailureBannerTest, saysWhereAndWhyFromTheFailedSaveUntilASaveSucceeds)
{
    EXPECT_FALSE(banner->isVisible()) << "nothing to say while saves succeed";
    // Held in an optional so that reset() can end the refusal in the middle of the test; in_place
    // builds it there directly.
    std::optional<AtomicFile::WriteRefusal> full{std::in_place, AppPaths::applicationFolder(), ENOSPC};
    store.setProjects({StoreFixtures::listing(QStringLiteral("Elm"))});
    EXPECT_FALSE(banner->isVisible()) << "a save still waiting is no failure";
    EXPECT_FALSE(store.saveNow());
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->text(), QStringLiteral("Your changes could not be saved in “%1”: %2. They are kept and will be "
                                             "saved as soon as the folder can be written; quitting before then loses them.")
                                  .arg(QDir::toNativeSeparators(AppPaths::applicationFolder()),
                                       QString::fromLocal8Bit(std::strerror(ENOSPC))));

    // Try Again while the folder is still full changes nothing; once it has room it saves.
    QTest::mouseClick(banner->tryAgainButton(), Qt::LeftButton);
    EXPECT_TRUE(banner->isVisible());
    full.reset();
    QTest::mouseClick(banner->tryAgainButton(), Qt::LeftButton);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_FALSE(store.hasUnsavedEdits());
    // Reading the file back proves that the edit reached the disk and not just that the banner
    // went away.
    EXPECT_EQ(StoreFixtures::readArray(store.filePath(StoreFileKind::projects)).size(), 1);
}

}  // namespace
