/*
 * Drives the brokerage editor through its real widgets and checks what lands in a temporary store,
 * with file picking, colour picking, fetching and image decoding replaced by functions in a kit.
 * The editor is built on the first call to editor(), so tests put their fakes and starting records
 * in place before they touch a field. Edits travel from widget to store at once, and record()
 * reads the store again at each check, so the assertions see stored state. Records written by a
 * test travel the other way and have to show up in the open editor.
 */
#include "Features/Branding/BrandAssetField.h"
#include "Features/Branding/BrandCardTile.h"
#include "Features/Branding/BrandColorWell.h"
#include "Features/Branding/BrandEditorRules.h"
#include "Features/Branding/BrandForm.h"
#include "Features/Branding/BrandPreviewImage.h"
#include "Features/Branding/BrokerageProfileEditor.h"
#include "Features/Shared/CardInspectorSheet.h"
#include "Services/LanguageModel/AIControls.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "support/ScreenshotMatch.h"
#include "support/TempAppRoot.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace BrokerageProfileEditorTestsCases {

// A temporary store holding one blank brokerage, and the editor on it with fake panels.
class BrokerageEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BrokerageProfile blank = BrokerageProfile::make(QStringLiteral("New Brokerage"));
        // The id is kept because the editor is opened on a record id plus the store, not on a
        // record of its own.
        id = blank.id;
        store.setBrokerageProfiles({blank});
        // The kit gets the same defaults object that tests write through root.defaults(), which
        // lets a test change a switch or a default text while the editor is open.
        kit.defaults = &root.defaults();
        kit.clock = [] { return 1.0; };
        // The answer comes inside the call, without an event loop. The offered types are noted
        // before the file is looked at, so they can be checked even when nothing is picked; while
        // nextFile is empty the callback is not run, as with a dismissed dialog.
        kit.chooseFile = [this](QWidget*, const QList<BrandFileType>& types, std::function<void(QString)> chosen) {
            offeredTypes = types;
            if (!nextFile.isEmpty())
                chosen(nextFile);
        };
        // A default-constructed QColor is invalid, so until a test sets nextColor this behaves as
        // a dialog closed without a pick.
        kit.chooseColor = [this](QWidget*, QColor, std::function<void(QColor)> picked) {
            if (nextColor.isValid())
                picked(nextColor);
        };
    }

    // Builds the editor on first use and returns the same one afterwards. Whatever the editor
    // reads while it is being built, such as the national brands or the logos, has to be set
    // before this call.
    BrokerageProfileEditor& editor()
    {
        if (!made)
            made = std::make_unique<BrokerageProfileEditor>(store, id, kit);
        return *made;
    }
    // Returned by value, so an earlier result stays as it was when the store changes later. The
    // store must hold at least one record, because first() may not be called on an empty list.
    BrokerageProfile record() const { return store.brokerageProfiles().first(); }
    // Finds a widget by the label a user sees. The cast gives null when the widget under that
    // label is not a W, so a wrong type shows up as a null pointer.
    template <class W>
    W* field(const QString& label)
    {
        return qobject_cast<W*>(editor().form()->fieldLabeled(label));
    }
    // Selecting first makes the new text replace the old. The characters arrive as separate key
    // events, so "Hilltop" reaches the editor as seven edits and each of them has to leave a
    // consistent record.
    void type(const QString& label, const QString& text)
    {
        QLineEdit* edit = field<QLineEdit>(label);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Typing an empty text would send no key at all and leave the old value in place, so emptying
    // a field takes a Backspace over the selection.
    void clear(const QString& label)
    {
        QLineEdit* edit = field<QLineEdit>(label);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    // Asks the form layouts themselves whether a row is visible, which works without showing the
    // editor. A label that leads to no layout row gives false, the same answer as a hidden row.
    bool rowShown(const QString& label)
    {
        QWidget* widget = editor().form()->fieldLabeled(label);
        for (QFormLayout* rows : editor().form()->findChildren<QFormLayout*>()) {
            // The labelled field may sit inside a container that is the real row widget, so the
            // search climbs from the field through its parents until a layout knows one of them.
            for (QWidget* inRow = widget; inRow; inRow = inRow->parentWidget())
                if (rows->indexOf(inRow) >= 0)
                    return rows->isRowVisible(inRow);
        }
        return false;
    }

    // Declaration order matters here: the store is built from root's defaults and path, and the
    // editor, declared last, is destroyed first, while the store it refers to still exists.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("store"))};
    QUuid id;
    BrandEditorKit kit;
    QString nextFile;
    QColor nextColor;
    QList<BrandFileType> offeredTypes;
    std::unique_ptr<BrokerageProfileEditor> made;
};

TEST_F(BrokerageEditorTest, TextsWriteStraightIntoTheRecordAndTheNameFollowsUntilRenamed)
{
    type("Brokerage name", "Hilltop");
    EXPECT_EQ(record().brokerageName, "Hilltop");
    EXPECT_EQ(record().name, "Hilltop") << "a blank brokerage's name follows, keystroke by keystroke";
    EXPECT_EQ(editor().form()->title()->text(), "Hilltop");

    // The rename happens in the store, behind the open editor. The next keystroke therefore has to
    // start from the current record; an editor working on an older copy would write "Hilltop" back
    // over "My office".
    BrokerageProfile renamed = record();
    renamed.name = "My office";
    store.setBrokerageProfiles({renamed});
    type("Brokerage name", "Hilltop Realty");
    EXPECT_EQ(record().name, "My office");

    // A single space is a value and is stored as typed. The field becomes absent when its text is
    // emptied, not when it is merely blank.
    type("License number", " ");
    EXPECT_EQ(record().licenseNumber, " ");
    clear("License number");
    EXPECT_EQ(record().licenseNumber, std::nullopt);
    type("Website", "hilltop.example");
    clear("Website");
    EXPECT_EQ(record().websiteURL, std::nullopt);

    QCheckBox* equalHousing = field<QCheckBox>("Equal Housing Opportunity mark on outro");
    EXPECT_TRUE(equalHousing->isChecked()) << "absent shows as on";
    equalHousing->click();
    EXPECT_EQ(record().showsEqualHousing, false);

    QPlainTextEdit* awards = field<QPlainTextEdit>("Awards");
    awards->setFocus();
    // The text is split at commas, each piece is trimmed and empty pieces are dropped: the four
    // pieces " Top 1% ", "", " Five Star" and "" leave two awards.
    QTest::keyClicks(awards, " Top 1% ,, Five Star,");
    EXPECT_EQ(record().awards, (QList<QString>{"Top 1%", "Five Star"}));
    // Refilling the box from the stored list would remove the comma just typed, and a further
    // award could not be started.
    EXPECT_EQ(awards->toPlainText(), " Top 1% ,, Five Star,") << "what is being typed stays as typed";
    awards->clear();
    EXPECT_EQ(record().awards, std::nullopt);
}

TEST_F(BrokerageEditorTest, TheNationalBrandPickerStoresTheLinkAndShowsAnInheritedDisclaimer)
{
    NationalBrand bare;
    bare.brandName = "Bare";
    NationalBrand strict;
    strict.name = "Strict";
    strict.requiredDisclaimer = "Each Office Is Independently Owned and Operated.";
    // The brands are stored before the editor is first built. Entry 0 stands for no brand, so a
    // brand's index is its place in this list plus one, and strict sits at 2.
    store.setNationalBrands({bare, strict});
    QComboBox* franchise = field<QComboBox>("Franchise of");
    ASSERT_EQ(franchise->count(), 3);
    EXPECT_EQ(franchise->itemText(0), "Independent (none)");
    EXPECT_EQ(franchise->itemText(1), "Bare") << "a brand without a profile name shows its brand name";
    auto* inherits = editor().findChild<QLabel*>("inheritsDisclaimer");
    ASSERT_NE(inherits, nullptr);

    franchise->setCurrentIndex(2);
    // Qt sends activated for a user's choice and not for setCurrentIndex, so the test emits it.
    // The emits below do not move the index, which means the handler has to go by the signal's
    // argument.
    emit franchise->activated(2);
    EXPECT_EQ(record().nationalBrandID, strict.id);
    EXPECT_FALSE(inherits->isHidden());
    EXPECT_EQ(inherits->text(), "Inherits disclaimer: Each Office Is Independently Owned and Operated.");
    // This brand has no required disclaimer, so there is nothing to inherit and the label goes
    // away.
    emit franchise->activated(1);
    EXPECT_TRUE(inherits->isHidden());
    emit franchise->activated(0);
    EXPECT_EQ(record().nationalBrandID, std::nullopt);
}

TEST_F(BrokerageEditorTest, LogosAreCopiedIntoTheBrandFolderKeepTheLandscapeSlotAndClearWithoutDeleting)
{
    // The bytes are no image, so the copy must not depend on decoding the file. The space and the
    // upper-case ending show that the shown name and the extension are kept as picked.
    nextFile = root.writeFile("picked/Hilltop Logo.PNG", QByteArray("not really a png"));
    auto* main = field<BrandAssetField>("Logo");
    ASSERT_NE(main, nullptr);
    main->pickButton()->click();
    EXPECT_EQ(offeredTypes, (QList<BrandFileType>{BrandFileType::png, BrandFileType::jpeg}));
    ASSERT_TRUE(record().logoRef);
    // Held by value, because the path is still needed after the record has dropped its reference.
    const FileRef copy = *record().logoRef;
    EXPECT_EQ(QFileInfo(copy.path).dir().absolutePath(), QDir(AppPaths::brandAssets()).absolutePath());
    EXPECT_TRUE(copy.path.endsWith(".PNG"));
    // Files are stored under a fresh UUID, so two picked files with the same name do not collide;
    // the picked name lives on in displayName.
    EXPECT_FALSE(QUuid::fromString(QFileInfo(copy.path).completeBaseName()).isNull());
    EXPECT_EQ(copy.displayName, "Hilltop Logo.PNG");
    // The main logo is kept in two places, logoRef and the landscape slot, and both have to change
    // together.
    ASSERT_TRUE(record().logos);
    EXPECT_EQ(record().logos->landscape, copy);
    EXPECT_EQ(main->shownName(), "Hilltop Logo.PNG");
    EXPECT_TRUE(main->pickButton()->isHidden());

    main->clearButton()->click();
    EXPECT_EQ(record().logoRef, std::nullopt);
    // An optional equals a plain value only when it holds one, so the logo set is still present
    // here with its slots empty.
    EXPECT_EQ(record().logos, LogoSet{});
    EXPECT_TRUE(QFileInfo::exists(copy.path)) << "clearing only drops the reference";
    EXPECT_FALSE(main->pickButton()->isHidden());

    // A file that cannot be copied is kept where it is, without a name to show.
    nextFile = root.filePath("picked/gone.png");
    field<BrandAssetField>("Logo \u2014 square (vertical)")->pickButton()->click();
    ASSERT_TRUE(record().logos && record().logos->square);
    EXPECT_EQ(record().logos->square->path, nextFile);
    EXPECT_EQ(record().logos->square->displayName, std::nullopt);
    // The one file is the first logo's copy, which clearing left on disk.
    EXPECT_EQ(QDir(AppPaths::brandAssets()).entryList(QDir::Files).size(), 1) << "nothing half-written is left";
}

TEST_F(BrokerageEditorTest, CardStyleHidesBrandRowsOffBrandWritesPickedColoursAndTheTrimSwitch)
{
    QComboBox* mode = field<QComboBox>("Card background");
    emit mode->activated(2);
    EXPECT_EQ(record().theme.backgroundMode, CardBackgroundMode::white);
    for (const char* label : {"Brand color", "Accent color", "Background animation"})
        EXPECT_FALSE(rowShown(label)) << label;
    emit mode->activated(0);
    EXPECT_TRUE(rowShown("Brand color"));
    EXPECT_EQ(record().theme.primaryColorHex, "#101114") << "hidden values stay stored";

    auto* brand = field<BrandColorWell>("Brand color");
    brand->click();  // the dialog closed without a pick
    EXPECT_EQ(record().theme.primaryColorHex, "#101114");
    // The alpha of 10 is dropped and the hex is written in upper case, giving "#ABCDEF".
    nextColor = QColor(0xab, 0xcd, 0xef, 10);
    brand->click();
    EXPECT_EQ(record().theme.primaryColorHex, "#ABCDEF");

    QComboBox* font = field<QComboBox>("Font");
    emit font->activated(7);
    EXPECT_EQ(record().theme.fontName, "Optima-Regular");
    // The first entry means no font of its own and is stored as absent.
    emit font->activated(0);
    EXPECT_EQ(record().theme.fontName, std::nullopt);

    EXPECT_FALSE(rowShown("Trim color"));
    field<QCheckBox>("Custom trim color")->click();
    // The expected colour is computed after the click, from a theme that already has its trim, so
    // the rule has to hand back an existing trim colour unchanged.
    EXPECT_EQ(record().theme.trimColorHex, BrandEditorRules::customTrim(BrandingTheme{record().theme}, true));
    EXPECT_FALSE(record().theme.trimColorHex.isEmpty());
    EXPECT_TRUE(rowShown("Trim color"));
    field<QCheckBox>("Custom trim color")->click();
    EXPECT_EQ(record().theme.trimColorHex, "");
}

TEST_F(BrokerageEditorTest, DefaultsAndThePackageStoreTheirChoices)
{
    QCheckBox* mandates = field<QCheckBox>("Require AI disclaimer on every video");
    mandates->click();
    mandates->click();
    EXPECT_EQ(record().mandatesDisclaimer, false) << "toggled back is false, not absent";
    // The boxes show titles while the record stores keys: "Cinematic Tour" is kept as "youtube".
    // Unticking the last one makes the list absent rather than empty.
    field<QCheckBox>("Ririv")->click();
    field<QCheckBox>("Cinematic Tour")->click();
    EXPECT_EQ(record().deliveryPackage, (QList<QString>{"ririv", "youtube"}));
    field<QCheckBox>("Ririv")->click();
    field<QCheckBox>("Cinematic Tour")->click();
    EXPECT_EQ(record().deliveryPackage, std::nullopt);

    QPlainTextEdit* disclaimer = field<QPlainTextEdit>("AI disclaimer");
    EXPECT_EQ(disclaimer->placeholderText(), "Created with AI \u2014 may not accurately represent the physical property.");
    // The default text changes behind the editor, and refresh() makes the placeholder follow. The
    // placeholder is display only and must not find its way into the record.
    root.defaults().setString(QStringLiteral("disclaimerDefaultText"), QStringLiteral("Ours."));
    editor().refresh();
    EXPECT_EQ(disclaimer->placeholderText(), "Ours.");
    EXPECT_EQ(record().disclaimerText, "");
}

TEST_F(BrokerageEditorTest, TheFetchFollowsTheSwitchAndTheSiteAndEndsInTheReviewOrTheAlert)
{
    std::function<void(BrandingFetchOutcome)> pending;
    QString fetchedSite;
    // The callback is kept instead of run, so the fetch stays in flight until the test calls
    // pending, and the busy state can be looked at in between. The captured locals end with the
    // test body, so no fetch may start after it.
    kit.fetchBranding = [&](const QUuid&, const QString& site, QObject*, std::function<void(BrandingFetchOutcome)> done) {
        fetchedSite = site;
        pending = std::move(done);
    };
    QPushButton* fetch = editor().fetchButton();
    type("Website", "  hilltop.example\t");
    EXPECT_FALSE(fetch->isEnabled()) << "outbound web actions are off";
    root.defaults().setBool(AIControls::webOutboundKey, true);
    // The field is edited again after the switch has changed, so the button is judged on an edit
    // made with web actions allowed.
    clear("Website");
    type("Website", "   ");
    EXPECT_FALSE(fetch->isEnabled()) << "a site of spaces";
    type("Website", "  hilltop.example\t");
    ASSERT_TRUE(fetch->isEnabled());

    fetch->click();
    EXPECT_EQ(fetchedSite, "hilltop.example");
    EXPECT_EQ(fetch->text(), "Fetching\u2026");
    EXPECT_FALSE(fetch->isEnabled());
    // An outcome with a message and no review function ends in the alert.
    pending({{}, QStringLiteral("That doesn't look like a valid web address.")});
    ASSERT_NE(editor().fetchAlert(), nullptr);
    EXPECT_EQ(editor().fetchAlert()->windowTitle(), "Couldn't fetch branding");
    EXPECT_EQ(editor().fetchAlert()->text(), "That doesn't look like a valid web address.");
    // By default a message box guesses the format, and a message containing tags would be rendered
    // instead of shown literally.
    EXPECT_EQ(editor().fetchAlert()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(fetch->isEnabled());
    const BrokerageProfile before = record();

    bool reviewed = false;
    fetch->click();
    // An outcome with a function is run with the editor as parent for the review. This one writes
    // nothing, so a changed record could come only from the editor itself.
    pending({[&](QWidget* parent) { reviewed = parent == &editor(); }, {}});
    EXPECT_TRUE(reviewed);
    EXPECT_EQ(record(), before) << "nothing of a fetch reaches the record before the review's Apply";
}

TEST_F(BrokerageEditorTest, WithoutBrandDiscoveryTheFetchButtonIsShownOffAndSaysWhy)
{
    // With the switch on and a site typed, the fetch function absent from the kit is the one
    // reason left for the button to be off.
    root.defaults().setBool(AIControls::webOutboundKey, true);
    type("Website", "hilltop.example");
    EXPECT_FALSE(editor().fetchButton()->isEnabled());
    EXPECT_FALSE(editor().fetchButton()->toolTip().isEmpty());
}

TEST_F(BrokerageEditorTest, PreviewLogosDecodeOffTheMainThreadDarkLogoFirstAndReloadOnAnyLogoChange)
{
    // Decodes still running after the test are held by their tasks: what they touch is shared.
    struct Asked {
        QMutex lock;
        QList<QString> names;
    };
    const auto asked = std::make_shared<Asked>();
    // The dark logo fails to decode and the main one succeeds, which forces the loader to go on to
    // its next candidate. The list is filled on worker threads and read by the test, hence the
    // lock.
    kit.decodeImage = [asked](const QString& path) -> std::optional<QImage> {
        QMutexLocker locked(&asked->lock);
        asked->names.append(QFileInfo(path).fileName());
        if (path.endsWith("main.png")) {
            QImage image(8, 4, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::red);
            return image;
        }
        return std::nullopt;
    };
    BrokerageProfile b = record();
    b.theme.backgroundMode = CardBackgroundMode::black;
    b.logoRef = FileRef{"/x/main.png", std::nullopt, std::nullopt};
    b.logos = LogoSet{b.logoRef, std::nullopt, FileRef{"/x/dark-missing.png", std::nullopt, std::nullopt}};
    store.setBrokerageProfiles({b});
    // The editor is first built here, after the record was stored, so its first load already sees
    // both logos.
    QSignalSpy loaded(editor().previewLogo(), &BrandPreviewImage::changed);
    ASSERT_TRUE(loaded.wait(5000));
    {
        // The lock is held for this block alone, because the decodes started below need it on
        // their own threads.
        QMutexLocker locked(&asked->lock);
        EXPECT_EQ(asked->names, (QList<QString>{"dark-missing.png", "main.png"}));
    }
    EXPECT_FALSE(editor().introPreview()->spec().logo.isNull());
    EXPECT_FALSE(editor().outroPreview()->spec().logo.isNull());
    EXPECT_EQ(editor().outroPreview()->spec().agents.first().brokerage, "Brokerage");

    // The checks below compare against this count without waiting, so decodes() has to go up when
    // a load starts, not when it ends. A new square logo adds one, although that slot was not
    // among the files tried above.
    const int decodes = editor().previewLogo()->decodes();
    b.logos->square = FileRef{"/x/square.png", std::nullopt, std::nullopt};
    store.setBrokerageProfiles({b});
    EXPECT_EQ(editor().previewLogo()->decodes(), decodes + 1) << "the key names every candidate's file";
    b.brokerageName = "Hilltop";
    store.setBrokerageProfiles({b});
    EXPECT_EQ(editor().previewLogo()->decodes(), decodes + 1) << "a text edit does not reload";
    EXPECT_EQ(editor().outroPreview()->spec().agents.first().brokerage, "Hilltop");
}

TEST_F(BrokerageEditorTest, AClickOnAPreviewOpensTheInspectorAndTheEditorLooksAsCommitted)
{
    // The committed screenshot needs a fixed size, and the inspector can be visible only above a
    // shown editor.
    editor().resize(900, 1400);
    editor().show();
    QTest::mouseClick(editor().introPreview(), Qt::LeftButton);
    auto* inspector = editor().introPreview()->inspector();
    ASSERT_NE(inspector, nullptr);
    EXPECT_TRUE(inspector->isVisible());
    EXPECT_TRUE(inspector->isLooping()) << "it opens animating";
    EXPECT_TRUE(matchesScreenshot(widgetShot(*inspector, QColor(30, 30, 30)),
                                  QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/BrandCardInspector.png")))));
    inspector->close();
    // The active window and focus affect how widgets are drawn, so the editor is made active again
    // and pending events are handled before its picture is taken.
    QApplication::setActiveWindow(&editor());
    QCoreApplication::processEvents();
    EXPECT_TRUE(matchesScreenshot(widgetShot(editor(), QColor(30, 30, 30)),
                                  QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/BrokerageEditor.png")))));
}

}  // namespace BrokerageProfileEditorTestsCases
