/*
 * Tests the sheet that shows a listing's address on a lookup site beside its editable facts. The
 * sheet gets its page, its facts editor and its browser opener from the fixture, so the links it
 * builds end up in two lists and no network is used. Tests change the source or write to the store
 * and then count the loads: a load should follow when the link changes, not when other facts do.
 * The small rule behind that is also tested by itself.
 */
#include "Features/PropertyLookup/LookupLoadRule.h"
#include "Features/PropertyLookup/LookupPage.h"
#include "Features/PropertyLookup/PropertyLookupSheet.h"
#include "Features/Shell/AppStyle.h"
#include "Store/ProjectStore.h"
#include "support/ScreenshotMatch.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Records what it is told to load and shows nothing.
class RecordingLookupPage : public LookupPage {
public:
    // Keeps a reference to the caller's list, so the loads can be read from the test without
    // reaching into the page. The list must outlive the page.
    explicit RecordingLookupPage(QList<QUrl>& loads, QWidget* parent)
        : LookupPage(parent)
        , m_loads(loads)
    {
    }
    void load(const QUrl& url) override { m_loads.append(url); }

private:
    QList<QUrl>& m_loads;
};

class PropertyLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppStyle::apply();
        listing = StoreFixtures::listing(QStringLiteral("Elm"));
        listing.address = QStringLiteral("12 Oak Lane, Springfield, IL");
        store.setProjects({listing});
    }
    // Opens the sheet on the one listing with the fixture's parts in place. The parts capture the
    // fixture, so the sheet must be gone before it is; each test holds it in a local variable.
    std::unique_ptr<PropertyLookupSheet> open()
    {
        PropertyLookupSheet::Parts parts;
        parts.page = [this](QWidget* parent) -> LookupPage* { return new RecordingLookupPage(loads, parent); };
        parts.facts = [this](QWidget* parent) -> QWidget* {
            auto* beds = new QLineEdit(parent);
            beds->setAccessibleName(QStringLiteral("Beds"));
            // textEdited is sent for typing and not for text set by code, so only a user's change
            // is written to the store.
            QObject::connect(beds, &QLineEdit::textEdited, beds, [this](const QString& text) { writeBeds(text); });
            return beds;
        };
        parts.openInBrowser = [this](const QUrl& url) { opened.append(url); };
        auto sheet = std::make_unique<PropertyLookupSheet>(store, listing.id, LookupHosts{}, parts);
        sheet->show();
        return sheet;
    }
    // Writes the whole list back through the store, as a real edit would, so the sheet sees a
    // store change and has to decide whether to load. Index 0 will do because SetUp stores a
    // single listing.
    void writeBeds(const QString& text)
    {
        QList<Project> projects = store.projects();
        projects[0].beds = text;
        store.setProjects(projects);
    }
    void writeAddress(const QString& text)
    {
        QList<Project> projects = store.projects();
        projects[0].address = text;
        store.setProjects(projects);
    }

    TempAppRoot root;
    // Needs root for its defaults and folder, so it has to stay declared below it: members are
    // built in this order and destroyed in reverse.
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("store"))};
    Project listing;
    QList<QUrl> loads;
    QList<QUrl> opened;
};

}  // namespace

TEST(LookupLoadRuleTest, LoadsOnlyWhatDiffersFromTheLastAsked)
{
    LookupLoadRule rule;
    const QUrl a(QStringLiteral("https://a.test/x")), b(QStringLiteral("https://b.test/"));
    // Only the last link is remembered. The second a in a row is refused, but after b the same a
    // is loaded again.
    const std::pair<QUrl, bool> steps[] = {{a, true}, {a, false}, {b, true}, {a, true}, {a, false}};
    for (const auto& [url, loads] : steps)
        EXPECT_EQ(rule.shouldLoad(url), loads) << url.toString().toStdString();
}

TEST_F(PropertyLookupTest, LoadsOnOpeningAndOnAPickButNotForTypedFacts)
{
    auto sheet = open();
    ASSERT_EQ(loads.size(), 1);
    EXPECT_EQ(loads[0].toString(), QStringLiteral("https://www.zillow.com/homes/12-Oak-Lane-Springfield-IL_rb/"));
    EXPECT_EQ(sheet->source(), LookupSource::zillow);
    EXPECT_TRUE(sheet->sourceButtons()[0]->isChecked());
    QStringList labels;
    for (QPushButton* segment : sheet->sourceButtons())
        labels.append(segment->text());
    EXPECT_EQ(labels, (QStringList{"Zillow", "Realtor.com", "Redfin", "Google"}));

    auto* beds = sheet->findChild<QLineEdit*>();
    ASSERT_NE(beds, nullptr);
    // Typing a fact changes the store but not the address, so the link stays the same and the
    // number of loads stays at one.
    QTest::keyClicks(beds, QStringLiteral("3"));
    EXPECT_EQ(store.projects()[0].beds, QStringLiteral("3"));
    EXPECT_EQ(loads.size(), 1);

    // Google and back to Zillow makes two more loads. Going back loads again although that link
    // was loaded before, since another came between.
    QTest::mouseClick(sheet->sourceButtons()[3], Qt::LeftButton);
    QTest::mouseClick(sheet->sourceButtons()[0], Qt::LeftButton);
    ASSERT_EQ(loads.size(), 3);
    EXPECT_EQ(loads[1].path(), QStringLiteral("/search"));
    EXPECT_EQ(loads[2], loads[0]);

    writeAddress(QStringLiteral("9 Pine Court"));
    ASSERT_EQ(loads.size(), 4);
    EXPECT_EQ(sheet->addressLabel()->text(), QStringLiteral("9 Pine Court"));
}

TEST_F(PropertyLookupTest, OpenInBrowserOpensTheBuiltLink)
{
    auto sheet = open();
    // Redfin is looked up through a Google search limited to its site, so the link that opens is
    // on google.com.
    sheet->setSource(LookupSource::redfin);
    QTest::mouseClick(sheet->browserButton(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QString::fromLatin1(opened[0].toEncoded()),
              QStringLiteral("https://www.google.com/search?q=12%20Oak%20Lane,%20Springfield,%20IL%20site:redfin.com")
                  .replace(",", "%2C"));
}

TEST_F(PropertyLookupTest, TheAddressLineShowsTheStoredTextOrSaysThereIsNone)
{
    writeAddress(QString());
    auto sheet = open();
    EXPECT_EQ(sheet->addressLabel()->text(),
              QStringLiteral("No address on this listing yet \u2014 search by hand on the left."));
    EXPECT_EQ(sheet->addressLabel()->textFormat(), Qt::PlainText);
    // Without an address the link is the site's front page. value(0) gives an empty link if
    // nothing was loaded, so the test then fails instead of reading past the end.
    EXPECT_EQ(loads.value(0).toString(), QStringLiteral("https://www.zillow.com"));
    // Blanks are shown just as they are stored, though for the link they count as no address.
    writeAddress(QStringLiteral("   "));
    EXPECT_EQ(sheet->addressLabel()->text(), QStringLiteral("   "));
    EXPECT_EQ(loads.size(), 1);  // still the front page: no new load
}

TEST_F(PropertyLookupTest, TheSheetLooksAsCommitted)
{
    auto sheet = open();
    sheet->resize(1040, 640);
    // Lets the new size take effect in the layout before the picture is taken.
    QCoreApplication::processEvents();
    EXPECT_TRUE(matchesScreenshot(widgetShot(*sheet, QColor(30, 30, 30)),
                                  QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/PropertyLookup.png"))),
                                  64));
}
