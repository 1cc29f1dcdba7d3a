/*
 * Works the You tab through its widgets and reads the results back from the store, and also writes
 * to the store and reads the widgets. The fixture supplies both ends: the store, the pool that
 * loads and imports pictures, and the image chooser, which answers with nextImage. Pictures arrive
 * later than the call that asks for them, so tests either poll for them or drain the pool and then
 * the event queue. The last test runs the thumbnail cache alone, with its own pool, to pin down
 * size, failure and retry.
 */
#include "Features/Settings/BrandKitWell.h"
#include "Features/Settings/GrowingTextEdit.h"
#include "Features/Settings/SettingsTabFixture.h"
#include "Features/Settings/ThumbnailCache.h"
#include "Features/Settings/YouTab.h"
#include "Support/AppPaths.h"
#include "support/StoreFixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace YouTabTestsCases {

class YouTabTest : public SettingsTabFixture {
protected:
    QString writeImage(const QString& name, QColor color, QSize size = {80, 40})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = root.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    void pickRole(YouTab& tab, UserRole role)
    {
        QComboBox* picker = tab.rolePicker();
        // The picker's items carry the role as an int. findData gives -1 for a role that is not
        // offered, and that index would clear the selection.
        picker->setCurrentIndex(picker->findData(int(role)));
    }

    // Replaces the field's content by real key presses, so the field reports an edit by the user,
    // which setText would not do. Backspace is a step of its own because keyClicks sends nothing
    // for an empty text: type(field, QString()) still has to clear the field.
    void type(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    bool waitForPicture(const BrandKitWell& well)
    {
        return StoreFixtures::waitUntil([&] { return well.showsPicture(); });
    }
};

TEST_F(YouTabTest, theRolePickerShowsTheStoredRoleItsLineAndTheOwnWordsFieldOnlyForOther)
{
    YouTab tab(context());
    EXPECT_EQ(tab.rolePicker()->currentText(), QStringLiteral("Not set"));
    EXPECT_EQ(tab.roleLine()->text(), QString::fromUtf8("Pick the one that fits best — it tailors Agent Veyla's help."));
    QLineEdit* own = tab.lineField(QStringLiteral("Describe your role"));
    ASSERT_NE(own, nullptr);
    // The row is hidden, not missing: the field is found above even though the role does not call
    // for it.
    EXPECT_FALSE(tab.rowShown(own));

    pickRole(tab, UserRole::other);
    EXPECT_EQ(store.userProfile().role, UserRole::other);
    EXPECT_EQ(tab.roleLine()->text(), QStringLiteral("Tell us in your own words."));
    EXPECT_TRUE(tab.rowShown(own));
    type(own, QStringLiteral("Drone pilot"));
    EXPECT_EQ(store.userProfile().roleOther, QStringLiteral("Drone pilot"));
    EXPECT_EQ(tab.rolePicker()->currentText(), QStringLiteral("Something else"));

    pickRole(tab, UserRole::soloAgent);
    EXPECT_FALSE(tab.rowShown(own));
    EXPECT_EQ(tab.roleLine()->text(), QStringLiteral("You create videos for your own listings."));
    // Leaving "Something else" hides the field but keeps its words in the profile.
    EXPECT_EQ(store.userProfile().roleOther, QStringLiteral("Drone pilot"));
}

TEST_F(YouTabTest, textFieldsStoreExactlyWhatIsTypedAndAClearedHandleIsAbsent)
{
    YouTab tab(context());
    type(tab.lineField(QStringLiteral("Your name")), QStringLiteral(" Ada "));
    EXPECT_EQ(store.userProfile().fullName, QStringLiteral(" Ada "));

    QLineEdit* instagram = tab.lineField(QStringLiteral("Instagram"));
    EXPECT_EQ(instagram->placeholderText(), QStringLiteral("@yourhandle"));
    EXPECT_EQ(tab.lineField(QStringLiteral("YouTube"))->placeholderText(), QStringLiteral("youtube.com/@yourchannel"));
    type(instagram, QStringLiteral("@ada"));
    EXPECT_EQ(store.userProfile().instagram, QStringLiteral("@ada"));
    // An empty field is stored as no handle at all, not as an empty string. A single space, typed
    // next, counts as a value and is kept as it is.
    type(instagram, QString());
    EXPECT_EQ(store.userProfile().instagram, std::nullopt);
    type(instagram, QStringLiteral(" "));
    EXPECT_EQ(store.userProfile().instagram, QStringLiteral(" "));

    QTest::keyClicks(tab.textField(QStringLiteral("Notes")), QStringLiteral("weekend shoots"));
    EXPECT_EQ(store.userProfile().about, QStringLiteral("weekend shoots"));
    EXPECT_TRUE(tab.textField(QStringLiteral("Notes"))->placeholderText().startsWith(QStringLiteral("e.g. part-time")));
}

TEST_F(YouTabTest, theCreditRowsComeWithTheSwitchAndKeepTheirValues)
{
    // The credit is left off while its prefix and name are filled in, to show that hidden rows
    // keep what they hold until the switch brings them back.
    UserProfile profile;
    profile.role = UserRole::brokerageMarketing;
    profile.fullName = QStringLiteral(" Ada Lane ");
    profile.creatorTag.prefix = QStringLiteral("Marketed by");
    profile.creatorTag.displayName = QStringLiteral("Lane Homes");
    store.setUserProfile(profile);
    YouTab tab(context());
    QLineEdit* prefix = tab.lineField(QStringLiteral("Prefix"));
    QLineEdit* name = tab.lineField(QStringLiteral("Credit name"));
    EXPECT_FALSE(tab.rowShown(prefix));
    EXPECT_FALSE(tab.rowShown(name));
    // The preview's text sits inside a container, and that container is the row that is shown or
    // hidden.
    EXPECT_FALSE(tab.rowShown(tab.previewText()->parentWidget()));

    tab.creditSwitch()->click();
    EXPECT_TRUE(store.userProfile().creatorTag.isEnabled);
    EXPECT_TRUE(tab.rowShown(prefix));
    EXPECT_EQ(prefix->text(), QStringLiteral("Marketed by"));
    EXPECT_EQ(name->text(), QStringLiteral("Lane Homes"));
    EXPECT_EQ(prefix->placeholderText(), QStringLiteral("Marketed by"));
    EXPECT_EQ(name->placeholderText(), QStringLiteral(" Ada Lane "));
    EXPECT_EQ(tab.previewText()->text(), QStringLiteral("Marketed by Lane Homes"));

    // With the credit name gone, the line falls back to the full name. It trims " Ada Lane " to
    // give "Marketed by Ada Lane", while the placeholder above shows the name with its spaces.
    type(name, QString());
    EXPECT_EQ(tab.previewText()->text(), QStringLiteral("Marketed by Ada Lane"));
    pickRole(tab, UserRole::unspecified);
    EXPECT_EQ(prefix->placeholderText(), QStringLiteral("Produced by"));
    // This removes the last name: the credit name was cleared above and the business name was
    // never set. With nobody to credit, the preview's row goes too.
    type(tab.lineField(QStringLiteral("Your name")), QString());
    EXPECT_EQ(name->placeholderText(), QStringLiteral("your name"));
    EXPECT_FALSE(tab.rowShown(tab.previewText()->parentWidget()));
}

TEST_F(YouTabTest, choosingAnImageStoresACopyAndChoosingAgainMakesAnother)
{
    YouTab tab(context());
    BrandKitWell* logo = tab.well(YouTab::LogoTarget::logo);
    EXPECT_EQ(logo->chooseButton()->text(), QString::fromUtf8("Choose…"));
    // isHidden() is used because the tab is never shown in this test; isVisible() would be false
    // for every child and prove nothing.
    EXPECT_TRUE(logo->removeButton()->isHidden());

    nextImage = writeImage(QStringLiteral("picked/logo.png"), Qt::red);
    // The spy must exist before the click, or a quick import could finish unseen.
    QSignalSpy imported(&tab, &YouTab::importFinished);
    QTest::mouseClick(logo->chooseButton(), Qt::LeftButton);
    ASSERT_TRUE(imported.wait(5000));
    ASSERT_TRUE(store.userProfile().logoRef);
    const QString first = store.userProfile().logoRef->path;
    // The stored path leads to a copy directly inside the brand assets folder, while the display
    // name stays that of the picked file.
    EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(AppPaths::brandAssets()).absoluteFilePath());
    EXPECT_EQ(store.userProfile().logoRef->displayName, QStringLiteral("logo.png"));
    EXPECT_EQ(store.userProfile().markRef, std::nullopt);
    EXPECT_EQ(logo->chooseButton()->text(), QString::fromUtf8("Replace…"));
    EXPECT_FALSE(logo->removeButton()->isHidden());
    EXPECT_TRUE(waitForPicture(*logo));

    // nextImage is unchanged, so the same file is picked again. The import still makes a new copy
    // under another path, and the earlier copy stays on disk.
    QTest::mouseClick(logo->chooseButton(), Qt::LeftButton);
    ASSERT_TRUE(imported.wait(5000));
    EXPECT_NE(store.userProfile().logoRef->path, first);
    EXPECT_TRUE(QFileInfo::exists(first));

    QTest::mouseClick(logo->removeButton(), Qt::LeftButton);
    // Removing clears the reference in the profile only; the file remains.
    EXPECT_EQ(store.userProfile().logoRef, std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(first));
}

TEST_F(YouTabTest, cancellingTheChooserChangesNothing)
{
    YouTab tab(context());
    const UserProfile before = store.userProfile();
    // An empty optional is how the fixture's chooser reports that the user cancelled.
    nextImage.reset();
    QTest::mouseClick(tab.well(YouTab::LogoTarget::mark)->chooseButton(), Qt::LeftButton);
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_EQ(tab.choosing(), std::nullopt);
    // Proving that nothing happens takes both steps: the pool finishes any work a click had
    // started, then the event queue delivers its result. Only after that would an unwanted change
    // show in the store.
    tasks.waitForAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(store.userProfile(), before);
}

TEST_F(YouTabTest, aMissingFileShowsTheEmptyFrameWithReplaceAndRemoveAndLoadsOnceItIsBack)
{
    UserProfile profile;
    profile.fullName = QStringLiteral("Ada");
    profile.creatorTag.isEnabled = true;
    profile.logoRef = FileRef::make(writeImage(QStringLiteral("brand/logo.png"), Qt::blue));
    // Nothing has written this file yet, so the reference is set but has no picture behind it.
    profile.markRef = FileRef::make(root.filePath(QStringLiteral("brand/mark.png")));
    store.setUserProfile(profile);
    YouTab tab(context());
    BrandKitWell* mark = tab.well(YouTab::LogoTarget::mark);
    EXPECT_TRUE(waitForPicture(*tab.well(YouTab::LogoTarget::logo)));
    // The logo being there says nothing about the mark, so the pool and the queue are drained
    // before its absence is checked.
    tasks.waitForAll();
    QCoreApplication::processEvents();
    EXPECT_FALSE(mark->showsPicture());
    // The buttons follow the reference, not the file: a missing file still reads "Replace…" and
    // can be removed.
    EXPECT_EQ(mark->chooseButton()->text(), QString::fromUtf8("Replace…"));
    EXPECT_FALSE(mark->removeButton()->isHidden());
    // The preview shows the mark, not the logo, so with the mark gone it shows its text alone.
    EXPECT_EQ(tab.previewText()->text(), QStringLiteral("Produced by Ada"));
    EXPECT_TRUE(tab.previewImage()->isHidden());

    // The test only writes the file and sends no notice to the tab or the store. The well has to
    // find the file by itself, and the preview picks it up with it.
    writeImage(QStringLiteral("brand/mark.png"), Qt::green, {32, 32});
    EXPECT_TRUE(waitForPicture(*mark));
    EXPECT_FALSE(tab.previewImage()->isHidden());
}

TEST_F(YouTabTest, aProfileWrittenElsewhereShowsAtOnce)
{
    YouTab tab(context());
    // Starts from the stored profile so that only the fields set below differ.
    UserProfile interviewed = store.userProfile();
    interviewed.fullName = QStringLiteral("Ada Lane");
    interviewed.role = UserRole::freelanceCreator;
    interviewed.voice.summary = QStringLiteral("warm, short");
    store.setUserProfile(interviewed);
    // Read straight after the store is written, with no events processed in between, so the
    // widgets must follow within the call.
    EXPECT_EQ(tab.lineField(QStringLiteral("Your name"))->text(), QStringLiteral("Ada Lane"));
    EXPECT_EQ(tab.rolePicker()->currentText(), QStringLiteral("Freelance media creator"));
    EXPECT_EQ(tab.textField(QStringLiteral("Sounds like"))->toPlainText(), QStringLiteral("warm, short"));
    // Filling the widgets must not write back to the store in altered form.
    EXPECT_EQ(store.userProfile(), interviewed);
}

TEST_F(YouTabTest, theNotesFooterDoesNotCallThemPrivate)
{
    YouTab tab(context());
    // Guards against a loop that passes because the footer is gone: at least one label must begin
    // with this sentence.
    bool found = false;
    for (const QLabel* label : tab.findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        EXPECT_FALSE(label->text().contains(QStringLiteral("Mac"))) << label->text().toStdString();
        // The default format guesses whether a text is markup; plain text shows it as written.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        found |= label->text().startsWith(QStringLiteral("Kept on this computer."));
    }
    EXPECT_TRUE(found);
}

}  // namespace YouTabTestsCases

namespace ThumbnailCacheTestsCases {

// A first request gives nothing and sets off the decoding; the picture is there on a later one. A
// file that cannot be decoded is remembered as failed and left alone until it changes on disk.
TEST(ThumbnailCacheTest, decodesDownsampledAndRetriesAFailedFileOnlyOnceItChanges)
{
    TempAppRoot root;
    Tasks tasks(1);
    // 112 limits the longer side. The 2000 by 1000 picture below is scaled by 112/2000 = 0.056,
    // which makes it 112 by 56.
    ThumbnailCache cache(tasks, 112);
    QSignalSpy changed(&cache, &ThumbnailCache::changed);

    QImage big(2000, 1000, QImage::Format_RGB32);
    big.fill(Qt::white);
    const QString bigPath = root.filePath(QStringLiteral("big.png"));
    ASSERT_TRUE(big.save(bigPath, "PNG"));
    EXPECT_FALSE(cache.image(bigPath));
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return cache.image(bigPath).has_value(); }));
    EXPECT_EQ(cache.image(bigPath)->size(), QSize(112, 56));

    const QString broken = root.writeFile(QStringLiteral("logos/broken.png"), "not an image");
    EXPECT_FALSE(cache.image(broken));
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return cache.hasFailed(broken); }));
    // Taken once the failure is known. If asking again led to another attempt that reported back,
    // this count would grow.
    const qsizetype signalsSoFar = changed.size();
    EXPECT_FALSE(cache.image(broken));
    tasks.waitForAll();
    QCoreApplication::processEvents();
    EXPECT_TRUE(cache.hasFailed(broken)) << "not tried again while the file is as it was";
    EXPECT_EQ(changed.size(), signalsSoFar);

    QImage fixed(40, 20, QImage::Format_RGB32);
    fixed.fill(Qt::black);
    // Writing a real picture to the same path is the change the cache must notice. The failure
    // mark goes first and the picture may follow later, hence two waits.
    ASSERT_TRUE(fixed.save(broken, "PNG"));
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return !cache.hasFailed(broken); }));
    EXPECT_TRUE(StoreFixtures::waitUntil([&] { return cache.image(broken).has_value(); }));
}

}  // namespace ThumbnailCacheTestsCases
