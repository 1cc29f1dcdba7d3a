/*
 * Runs the brand discovery sheets against a local fake web site and a temporary store, from a
 * typed name or address to the saved record. The review, search and sweep sheets gather candidates
 * first and write to the store on a confirming click, while the lookup sheet opens a web search
 * and stores a licence number. Requests run as background tasks, so the tests wait for a signal or
 * a condition instead of reading results at once. Counting the store's change signals shows that a
 * confirmed action makes one write and a cancelled one makes none.
 */
#include "Features/Branding/Discovery/AgentLookupSheet.h"
#include "Features/Branding/Discovery/AgentSearchView.h"
#include "Features/Branding/Discovery/BrandCandidateList.h"
#include "Features/Branding/Discovery/BrandDiscoveryBar.h"
#include "Features/Branding/Discovery/BrandFetchSheet.h"
#include "Features/Branding/Discovery/BrokerageSearchView.h"
#include "Features/Branding/Discovery/MarketSweepView.h"
#include "Platform/Net/HttpClient.h"
#include "Services/BrandDiscovery/BrandSiteExtractor.h"
#include "Services/LanguageModel/AIControls.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "support/FakeBrandSite.h"
#include "support/OpenedUrls.h"
#include "support/TempAppRoot.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QUrlQuery>

namespace BrandDiscoverySheetsCases {

class BrandDiscoverySheetsTest : public ::testing::Test {
protected:
    BrandDiscoverySheetsTest()
    {
        // The sheets make no web requests while this switch is off, so the fixture turns it on and
        // the tests of the refusal turn it off themselves.
        root.defaults().setBool(AIControls::webOutboundKey, true);
        brokerage = BrokerageProfile::make(QStringLiteral("Alder"));
        brokerage.brokerageName = QStringLiteral("Alder & Brook");
        store.setBrokerageProfiles({brokerage});
        agent = AgentProfile::make(QStringLiteral("Jane"));
        agent.agentName = QStringLiteral("Jane Doe");
        store.setAgentProfiles({agent});
    }

    // A destructor's body runs before the members are destroyed, so background tasks end while the
    // site, the store and the temporary root still exist.
    ~BrandDiscoverySheetsTest() override { Tasks::shared().waitForAll(); }

    // The home page as the brokerage editor hands it over; later requests are the sheets' own.
    BrandScrapeResult homeScrape()
    {
        auto result = BrandSiteExtractor::fetch(site.url("/"), root.defaults(), HttpClient{}, {});
        EXPECT_TRUE(result.has_value());
        // Remembers how many requests the scrape itself took, so that sheetRequests() counts from
        // there: with three before and four now, the sheet has made one. A later scrape sets the
        // mark anew.
        pageRequests = int(site.server().requests().size());
        // EXPECT_TRUE records a failure but lets the function go on, so a failed fetch yields an
        // empty result here instead of reading a value that is not there.
        return result.value_or(BrandScrapeResult{});
    }
    int sheetRequests() { return int(site.server().requests().size()) - pageRequests; }

    // Plain files in the brand folder; an empty list shows that an abandoned download left nothing
    // behind.
    QStringList brandAssets() const { return QDir(AppPaths::brandAssets()).entryList(QDir::Files); }

    // The store is built from root, so root has to be declared first and is destroyed after it.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("store"))};
    FakeBrandSite site;
    BrokerageProfile brokerage;
    AgentProfile agent;
    int pageRequests = 0;
};

TEST_F(BrandDiscoverySheetsTest, ReviewSheetAppliesTheTickedValuesInOneWrite)
{
    BrandFetchSheet sheet(store, brokerage.id, homeScrape());
    // Both spies are attached after the sheet is built and before Apply, so they count what
    // applying does.
    QSignalSpy writes(&store, &ProjectStore::brokerageProfilesChanged);
    QSignalSpy applied(&sheet, &BrandFetchSheet::applied);
    EXPECT_EQ(sheetRequests(), 0);  // nothing is downloaded before Apply

    // The second colour becomes the accent; the e-mail is left out.
    for (QCheckBox* box : sheet.candidates()->boxes()) {
        // The boxes are found by accessible name, the text a screen reader gets, so changing that
        // text changes what this loop finds.
        if (box->accessibleName() == QLatin1String("Color #101820"))
            box->setChecked(true);
        if (box->accessibleName().startsWith(QLatin1String("Email ")))
            box->setChecked(false);
    }
    QTest::mouseClick(sheet.applyButton(), Qt::LeftButton);
    // Applying downloads the logo in the background, so the test waits for the signal. If it does
    // not come, the status text is printed with the failure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return applied.size() == 1; }, 10000)) << sheet.statusLabel()->text().toStdString();

    // Name, colours, voice, contacts and logo all arrive in a single change, so a listener does
    // not see a half-applied brand.
    EXPECT_EQ(writes.size(), 1);
    const auto saved = store.brokerage(brokerage.id);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->brokerageName, QStringLiteral("Alder & Brook"));
    EXPECT_EQ(saved->theme.primaryColorHex, QStringLiteral("#FFB600"));
    EXPECT_EQ(saved->theme.accentColorHex, QStringLiteral("#101820"));
    EXPECT_EQ(saved->voice->summary, QStringLiteral("Our team is here to Help People find a home."));
    EXPECT_EQ(saved->contacts->tollFreePhone.value, QString::fromLatin1(FakeBrandSite::phone));
    // The e-mail was unticked above, and an unticked candidate leaves its field empty while its
    // neighbours are filled.
    EXPECT_TRUE(saved->contacts->officeEmail.isEmpty());
    EXPECT_EQ(saved->contacts->instagram.value, QStringLiteral("https://www.instagram.com/alderbrook"));
    ASSERT_TRUE(saved->logoRef.has_value());
    // The applied logo fills both places, logoRef and the landscape slot, as a logo picked by hand
    // in the editor does.
    EXPECT_EQ(saved->logos->landscape, saved->logoRef);
    EXPECT_TRUE(saved->logoRef->path.startsWith(AppPaths::brandAssets()));
    // The image is read back from disk, which checks the stored path and the content together.
    EXPECT_EQ(QImage(saved->logoRef->path).size(), QSize(800, 320));
    EXPECT_EQ(site.server().count("/uploads/logo_homepage.svg"), 1);
}

TEST_F(BrandDiscoverySheetsTest, ReviewSheetWritesNothingWhenCancelledOrClosedMidDownload)
{
    // One scrape serves both sheets, so the only requests after it are those a sheet makes itself.
    const BrandScrapeResult scrape = homeScrape();
    QSignalSpy writes(&store, &ProjectStore::brokerageProfilesChanged);
    {
        BrandFetchSheet sheet(store, brokerage.id, scrape);
        QTest::mouseClick(sheet.cancelButton(), Qt::LeftButton);
    }
    // The server takes the request and sends no answer, which holds the sheet in its download for
    // as long as the test needs.
    site.server().setReply("/uploads/logo_homepage.svg", FakeHttpServer::Reply::hanging());
    {
        BrandFetchSheet sheet(store, brokerage.id, scrape);
        sheet.apply();
        // Waits until the logo request has reached the server. Rejecting earlier could close the
        // sheet before the download began, and the test would prove nothing about closing in the
        // middle of one.
        ASSERT_TRUE(site.server().waitForRequests(pageRequests + 1));
        // While an import runs the button is off, so a second click cannot start another.
        EXPECT_FALSE(sheet.applyButton()->isEnabled());
        sheet.reject();
    }
    // The order matters: first the tasks end, then the events they queued are delivered. A late
    // completion that still wrote to the store would thus have done so before the checks below.
    Tasks::shared().waitForAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(writes.size(), 0);
    EXPECT_EQ(store.brokerage(brokerage.id), brokerage);
    EXPECT_TRUE(brandAssets().isEmpty());
}

TEST_F(BrandDiscoverySheetsTest, ReviewSheetKeepsTheRecordWhenTheLogoFails)
{
    BrandScrapeResult scrape = homeScrape();
    // Replaces the logos found on the page with one address whose content is not an image, so the
    // download works and the decoding fails.
    scrape.logos = {{QUrl(site.url("/not-an-image.png")), QStringLiteral("logo"), false}};
    BrandFetchSheet sheet(store, brokerage.id, scrape);
    QSignalSpy writes(&store, &ProjectStore::brokerageProfilesChanged);
    sheet.apply();
    // The button coming back marks the end of the failed import; the sheet stays open with its
    // reason, and Apply can be used again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.applyButton()->isEnabled(); }, 10000));
    EXPECT_EQ(sheet.statusLabel()->text(),
              QStringLiteral("Couldn't import the logo: The logo could not be read as an image."));
    // The other ticked values were ready to write, but a failed logo holds back the whole change
    // rather than leaving a part of it.
    EXPECT_EQ(writes.size(), 0);
}

TEST_F(BrandDiscoverySheetsTest, LookupSheetOpensTheSearchAndWritesTheLicenceOnDone)
{
    // Collects the https addresses that would go to the browser, so the test can count and read
    // them. It is declared outside the blocks because it is used across all three sheets.
    OpenedUrls opened(QStringLiteral("https"));
    {
        AgentLookupSheet sheet(store, agent.id);
        EXPECT_EQ(sheet.nameField()->text(), QStringLiteral("Jane Doe"));
        EXPECT_EQ(sheet.stateBox()->count(), 52);  // "Any state" and the 51 codes
        EXPECT_TRUE(sheet.doneButton()->isDefault());
        // The entry is found by its data, the state code, so the test depends on neither the
        // wording nor the order of the list.
        sheet.stateBox()->setCurrentIndex(sheet.stateBox()->findData(QStringLiteral("TX")));
        // The state is saved as soon as it is chosen, before Done. That is why the next sheet can
        // start with it.
        EXPECT_EQ(root.defaults().stringValue(QStringLiteral("Quintara.agentLookupState")), QStringLiteral("TX"));
        QTest::mouseClick(sheet.openButton(), Qt::LeftButton);
        ASSERT_EQ(opened.urls.size(), 1);
        EXPECT_EQ(QUrlQuery(opened.urls[0]).queryItemValue(QStringLiteral("lic_name")), QStringLiteral("Jane Doe"));

        // The ids in the button group are the values of the source enum, so a button can be looked
        // up by its source.
        sheet.sourceButtons()->button(int(AgentLookupSource::google))->click();
        QTest::mouseClick(sheet.openButton(), Qt::LeftButton);
        ASSERT_EQ(opened.urls.size(), 2);
        EXPECT_EQ(opened.urls[1].host(), QStringLiteral("www.google.com"));

        // Setting the text stores nothing yet; the licence goes into the record with the click on
        // Done.
        sheet.licenseField()->setText(QStringLiteral("TX-0123"));
        QTest::mouseClick(sheet.doneButton(), Qt::LeftButton);
    }
    EXPECT_EQ(store.agent(agent.id)->licenseNumber, QStringLiteral("TX-0123"));

    {
        AgentLookupSheet sheet(store, agent.id);  // the state is remembered
        EXPECT_EQ(sheet.stateBox()->currentData().toString(), QStringLiteral("TX"));
        EXPECT_EQ(sheet.licenseField()->text(), QStringLiteral("TX-0123"));
        sheet.licenseField()->clear();
        sheet.reject();  // Escape keeps the number
    }
    EXPECT_EQ(store.agent(agent.id)->licenseNumber, QStringLiteral("TX-0123"));

    root.defaults().setBool(AIControls::webOutboundKey, false);
    AgentLookupSheet off(store, agent.id);
    EXPECT_FALSE(off.openButton()->isEnabled());
    // Called directly, past the disabled button, so the method has to check the switch itself. The
    // count of opened addresses stays at two.
    off.openSearch();
    EXPECT_EQ(opened.urls.size(), 2);
}

TEST_F(BrandDiscoverySheetsTest, BrokerageSearchCreatesTheRecordWithTheReviewedBranding)
{
    BrokerageSearchView sheet(store);
    QSignalSpy captured(&sheet, &BrokerageSearchView::captured);
    QSignalSpy writes(&store, &ProjectStore::brokerageProfilesChanged);
    // The outer spaces are cut before the name is stored, as the check for "Tessaly Homes" shows.
    sheet.nameField()->setText(QStringLiteral("  Tessaly Homes "));
    sheet.pageField()->setText(site.url("/"));
    // Return in the page field starts the search, just as the button does.
    QTest::keyClick(sheet.pageField(), Qt::Key_Return);
    // candidates() is null until the page has been fetched and read, which makes it the sign that
    // the review is on show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.candidates() != nullptr; }, 10000));
    EXPECT_EQ(writes.size(), 0);  // nothing is kept until Add
    EXPECT_EQ(sheet.findButton()->text(), QStringLiteral("Add"));
    // One button serves both steps: the first use fetches the page, and once it reads "Add" the
    // next one creates the record.
    QTest::mouseClick(sheet.findButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return captured.size() == 1; }, 10000));

    EXPECT_EQ(writes.size(), 1);
    // The signal carries the new record's id as its first argument, so the record is looked up by
    // id and not by its place in the list.
    const auto made = store.brokerage(captured[0][0].toUuid());
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->name, QStringLiteral("Tessaly Homes"));
    EXPECT_EQ(made->websiteURL, site.url("/"));
    EXPECT_EQ(made->theme.primaryColorHex, QStringLiteral("#FFB600"));
    ASSERT_TRUE(made->logoRef.has_value());
    EXPECT_TRUE(QFileInfo::exists(made->logoRef->path));
    // The fixture's own brokerage plus the new one.
    EXPECT_EQ(store.brokerageProfiles().size(), 2);
}

TEST_F(BrandDiscoverySheetsTest, BrokerageSearchStillCreatesTheRecordWithoutThePage)
{
    // Each case ends with a new record named "Bayside" and without a logo. What differs is whether
    // a page is asked for and whether the sheet stays open to explain what went wrong.
    struct Case {
        const char* name;
        bool web;
        QByteArray path;
        const char* status;  // nullptr: the sheet closes at once
    };
    const Case cases[] = {
        {"web off", false, "/", nullptr},
        {"no page", true, "", nullptr},
        {"page missing", true, "/missing",
         "The site returned an error (HTTP 404). The record was added without details from the page."},
        {"challenge", true, "/challenge",
         "The site blocked automated access (bot challenge). Enter branding manually or try a different page. "
         "The record was added without details from the page."},
    };
    for (const Case& c : cases) {
        root.defaults().setBool(AIControls::webOutboundKey, c.web);
        // The server is shared by all cases, so the requests of earlier ones have to be left out
        // of the comparison.
        const int before = int(site.server().requests().size());
        BrokerageSearchView sheet(store);
        QSignalSpy captured(&sheet, &BrokerageSearchView::captured);
        sheet.nameField()->setText(QStringLiteral("Bayside"));
        sheet.pageField()->setText(c.path.isEmpty() ? QString() : site.url(c.path));
        // A sheet that was never shown is not visible anyway, so without this the checks that it
        // has closed would pass for nothing.
        sheet.show();
        QTest::mouseClick(sheet.findButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return captured.size() == 1; }, 10000)) << c.name;
        // The cases pile up records of the same name in one store, so the id from the signal is
        // what tells them apart.
        const auto made = store.brokerage(captured[0][0].toUuid());
        ASSERT_TRUE(made.has_value()) << c.name;
        EXPECT_EQ(made->brokerageName, QStringLiteral("Bayside")) << c.name;
        EXPECT_FALSE(made->logoRef.has_value()) << c.name;
        if (!c.web) {
            EXPECT_EQ(int(site.server().requests().size()), before) << c.name;
        }
        if (!c.status) {
            EXPECT_FALSE(sheet.isVisible()) << c.name;
        } else {
            // The record already exists at this point. The sheet stays open so the reason can be
            // read, and its button now just closes it.
            EXPECT_EQ(sheet.statusLabel()->text(), QString::fromUtf8(c.status)) << c.name;
            EXPECT_EQ(sheet.findButton()->text(), QStringLiteral("Done")) << c.name;
            QTest::mouseClick(sheet.findButton(), Qt::LeftButton);
            EXPECT_FALSE(sheet.isVisible()) << c.name;
        }
    }
}

TEST_F(BrandDiscoverySheetsTest, SearchClosedMidFetchWritesNothing)
{
    site.server().setReply("/slow", FakeHttpServer::Reply::hanging());
    QSignalSpy writes(&store, &ProjectStore::brokerageProfilesChanged);
    {
        BrokerageSearchView sheet(store);
        sheet.nameField()->setText(QStringLiteral("Slow Realty"));
        sheet.pageField()->setText(site.url("/slow"));
        sheet.proceed();
        // No scrape came before in this test, so the first request the server sees is the sheet's
        // own. Cancelling before it arrived would not test a fetch under way.
        ASSERT_TRUE(site.server().waitForRequests(1));
        QTest::mouseClick(sheet.cancelButton(), Qt::LeftButton);
    }
    // The sheet is gone by now. Ending the tasks and then handling their events gives a late
    // result its chance to write before the store is checked.
    Tasks::shared().waitForAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(writes.size(), 0);
    EXPECT_EQ(store.brokerageProfiles().size(), 1);
}

TEST_F(BrandDiscoverySheetsTest, AgentSearchOffersTheHeadshotAndContacts)
{
    AgentSearchView sheet(store);
    QSignalSpy captured(&sheet, &AgentSearchView::captured);
    sheet.nameField()->setText(QStringLiteral("Jane Doe"));
    sheet.pageField()->setText(site.url("/agent"));
    // proceed() is used for both steps: this call fetches the page, and the one further down, with
    // the boxes on show, saves the agent.
    sheet.proceed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.photoBoxes().isEmpty(); }, 10000));
    EXPECT_EQ(sheet.photoBoxes().first()->text(), site.url("/people/jane-doe.png"));
    EXPECT_TRUE(sheet.photoBoxes().first()->isChecked());
    sheet.photoBoxes()[1]->setChecked(true);  // at most one headshot
    EXPECT_FALSE(sheet.photoBoxes().first()->isChecked());
    // Ticking the first photo again makes it the chosen one, so the size checked at the end
    // belongs to the first headshot.
    sheet.photoBoxes().first()->setChecked(true);
    sheet.proceed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return captured.size() == 1; }, 10000));

    const auto made = store.agent(captured[0][0].toUuid());
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->agentName, QStringLiteral("Jane Doe"));
    EXPECT_EQ(made->phone, QStringLiteral("(555) 010-7777"));
    EXPECT_EQ(made->email, QStringLiteral("jane.doe@alderbrook.example"));
    // The page the search was given is kept as the agent's website.
    EXPECT_EQ(made->contacts->primaryWebsite.value, site.url("/agent"));
    ASSERT_TRUE(made->agentPhotoRef.has_value());
    EXPECT_EQ(QImage(made->agentPhotoRef->path).size(), QSize(100, 40));
}

TEST_F(BrandDiscoverySheetsTest, SweepFetchesEachSiteAndAddsTheTickedOnes)
{
    FakeBrandSite walled;
    // Reached under the name localhost and its own port, this server counts as a site of its own
    // beside the first.
    const QString walledAddress = QStringLiteral("http://localhost:%1/challenge").arg(walled.server().port());
    MarketSweepView sheet(store);
    // Four lines give two sites: a bare address, a name and an address separated by a comma, a
    // line that is no address and is skipped, and another page of the first host.
    sheet.listField()->setPlainText(site.url("/") + QStringLiteral("\nWalled, ") + walledAddress +
                                    QStringLiteral("\nnot a url at all\n") + site.url("/agent"));
    EXPECT_EQ(sheet.estimate().siteCount, 2);  // the second page of the same host is dropped
    EXPECT_EQ(sheet.estimateLabel()->text(), QStringLiteral("2 sites \u00B7 estimated cost $0.00 of the $5.00 ceiling"));
    ASSERT_TRUE(sheet.startButton()->isEnabled());

    QTest::mouseClick(sheet.startButton(), Qt::LeftButton);
    // Running ends when each site has an outcome, whether good or blocked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isRunning(); }, 15000));
    ASSERT_EQ(sheet.outcomeList()->topLevelItemCount(), 2);
    // The rows are read by position, so the outcomes have to come in the order of the typed list
    // and not in the order the sites answered.
    QTreeWidgetItem* good = sheet.outcomeList()->topLevelItem(0);
    QTreeWidgetItem* blocked = sheet.outcomeList()->topLevelItem(1);
    EXPECT_EQ(good->text(2), QStringLiteral("Full"));
    EXPECT_EQ(good->checkState(0), Qt::Checked);
    EXPECT_EQ(blocked->text(2), QStringLiteral("Blocked")) << blocked->text(3).toStdString();
    // A blocked site has no details to add, so its row cannot be ticked by the user and Add passes
    // it over.
    EXPECT_FALSE(blocked->flags() & Qt::ItemIsUserCheckable);
    // The bar counts finished sites, the blocked one included; otherwise it would stop at 1 of 2.
    EXPECT_EQ(sheet.progressBar()->value(), 2);

    QSignalSpy writes(&store, &ProjectStore::brokerageProfilesChanged);
    QTest::mouseClick(sheet.addButton(), Qt::LeftButton);
    // Checked straight after the click, without waiting, so adding has to write at once and in a
    // single change.
    EXPECT_EQ(writes.size(), 1);
    ASSERT_EQ(store.brokerageProfiles().size(), 2);
    const BrokerageProfile& added = store.brokerageProfiles().last();
    EXPECT_EQ(added.websiteURL, site.url("/"));
    EXPECT_EQ(added.contacts->tollFreePhone.value, QString::fromLatin1(FakeBrandSite::phone));
    EXPECT_FALSE(added.logoRef.has_value());
    EXPECT_FALSE(sheet.addButton()->isEnabled());  // added once only
    // Calling the method directly goes past the disabled button, so the guard against adding the
    // same site twice has to sit in the method too.
    sheet.addTicked();
    EXPECT_EQ(store.brokerageProfiles().size(), 2);
}

// A tab character means nothing in a list of sites: Tab and Shift+Tab leave the box as typed.
TEST_F(BrandDiscoverySheetsTest, SweepSitesBoxGivesTabBackToTheSheet)
{
    MarketSweepView sheet(store);
    sheet.show();
    // Keyboard focus needs a window that is really on screen, so the test waits for it before
    // giving the box focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QPlainTextEdit* sites = sheet.listField();
    // Both directions are tried, each from the same text, since Shift+Tab reaches the widget as
    // the same key with a modifier.
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        sites->setPlainText(QStringLiteral("hilltoprealty.com"));
        sites->setFocus();
        // Focus may arrive later than the call that asks for it, and a key sent too early would
        // not test the focused box.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sites->hasFocus(); }));
        QTest::keyClick(sites, Qt::Key_Tab, modifiers);
        // A QPlainTextEdit by default takes Tab as a character to insert, so both halves matter:
        // the text is unchanged and the focus has moved on.
        EXPECT_EQ(sites->toPlainText(), QStringLiteral("hilltoprealty.com"));
        EXPECT_FALSE(sites->hasFocus()) << (modifiers ? "Shift+Tab" : "Tab");
    }
}

TEST_F(BrandDiscoverySheetsTest, SweepWaitsForWebActionsAndCanBeCancelled)
{
    root.defaults().setBool(AIControls::webOutboundKey, false);
    MarketSweepView sheet(store);
    sheet.listField()->setPlainText(site.url("/slow"));
    EXPECT_FALSE(sheet.startButton()->isEnabled());
    // With the switch off, the estimate label says what to turn on instead of leaving a disabled
    // button unexplained.
    EXPECT_TRUE(sheet.estimateLabel()->text().contains(QLatin1String("Allow outbound web actions")));

    root.defaults().setBool(AIControls::webOutboundKey, true);
    site.server().setReply("/slow", FakeHttpServer::Reply::hanging());
    // Setting the list again after the switch has changed brings the button up to date. The
    // hanging reply has to be in place before the start, and both addresses lead to the same
    // server.
    sheet.listField()->setPlainText(site.url("/slow") + QStringLiteral("\nhttp://localhost:%1/slow").arg(site.server().port()));
    ASSERT_TRUE(sheet.startButton()->isEnabled());
    sheet.start();
    // One request on its way is enough to make the cancel fall in the middle of a sweep.
    ASSERT_TRUE(site.server().waitForRequests(1));
    QTest::mouseClick(sheet.cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isRunning(); }, 10000));
    // Neither site had answered, so cancelling leaves no outcome rows and the fixture's one
    // brokerage.
    EXPECT_EQ(sheet.outcomeList()->topLevelItemCount(), 0);
    EXPECT_EQ(store.brokerageProfiles().size(), 1);
}

}  // namespace BrandDiscoverySheetsCases

namespace BrandDiscoverySheetsCases {

TEST_F(BrandDiscoverySheetsTest, TheBarOpensEachSheetOverItsWindow)
{
    QWidget window;
    // The window is the bar's parent and deletes it, so the test does not free it.
    auto* bar = new BrandDiscoveryBar(store, &window);
    QSignalSpy captured(bar, &BrandDiscoveryBar::captured);
    window.show();

    QTest::mouseClick(bar->findBrokerageButton(), Qt::LeftButton);
    // The sheet is found among the window's children, which also shows that it was opened with
    // this window as its parent.
    auto* brokerageSheet = window.findChild<BrokerageSearchView*>();
    ASSERT_NE(brokerageSheet, nullptr);
    EXPECT_TRUE(brokerageSheet->isVisible());
    // With web actions off the sheet adds the record without fetching a page, so the signal is
    // there right after the click and no wait is needed.
    root.defaults().setBool(AIControls::webOutboundKey, false);
    brokerageSheet->nameField()->setText(QStringLiteral("Hilltop"));
    QTest::mouseClick(brokerageSheet->findButton(), Qt::LeftButton);
    // The spy listens to the bar, not to the sheet, so the bar has to pass the new record's id on.
    ASSERT_EQ(captured.size(), 1);
    EXPECT_TRUE(store.brokerage(captured[0][0].toUuid()).has_value());

    QTest::mouseClick(bar->findAgentButton(), Qt::LeftButton);
    auto* agentSheet = window.findChild<AgentSearchView*>();
    ASSERT_NE(agentSheet, nullptr);
    EXPECT_TRUE(agentSheet->isVisible());
    // Each sheet is closed before the next button is clicked, so the bar is not used with a sheet
    // still open over it.
    agentSheet->reject();

    QTest::mouseClick(bar->sweepButton(), Qt::LeftButton);
    auto* sweep = window.findChild<MarketSweepView*>();
    ASSERT_NE(sweep, nullptr);
    EXPECT_TRUE(sweep->isVisible());
    sweep->reject();
}

}  // namespace BrandDiscoverySheetsCases
