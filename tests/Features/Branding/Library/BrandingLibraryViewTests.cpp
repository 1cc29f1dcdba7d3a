/*
 * Drives the branding library through its real widgets: the section list, the new and row menus,
 * the catalog picker and the roster sheet. Tests trigger actions, click or type, then read the
 * store, the saved defaults and the widgets. The fixture records each reported selection together
 * with the number of agents stored at that moment, so the order of selecting and deleting can be
 * checked. The library view follows the store directly, without events being processed in between.
 * Roster jobs run asynchronously and are awaited through their finished signal, and the last tests
 * compare rendered widgets with stored screenshots.
 */
#include "Features/Branding/Library/BrandCatalogPicker.h"
#include "Features/Branding/Library/BrandingLibraryView.h"
#include "Features/Branding/Library/RosterView.h"
#include "Services/Branding/BrandCatalog.h"
#include "Store/ProjectStore.h"
#include "support/ScreenshotMatch.h"
#include "support/TempAppRoot.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace BrandingLibraryViewCases {

// Sets up an empty store, a parent window and the view under test. The window owns the view, so
// the raw pointer needs no delete. The store is declared before the window and therefore outlives
// the view that refers to it.
class BrandingLibraryViewTest : public ::testing::Test {
protected:
    BrandingLibraryViewTest()
    {
        window.resize(320, 640);
        view = new BrandingLibraryView(store, &window);
        view->resize(window.size());
        QObject::connect(view, &BrandingLibraryView::selectionChanged, [this](const std::optional<QUuid>& id) {
            reported.append(id);
            // What the store held at the moment the host learned of the change.
            agentsWhenReported.append(int(store.agentProfiles().size()));
        });
    }

    // Looks the entry up by its exact text, including a trailing ellipsis character where there is
    // one, and returns null when nothing matches.
    QAction* newEntry(const QString& text) const
    {
        for (QAction* action : view->newMenu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    void runRowAction(const QUuid& id, const QString& text)
    {
        // The menu belongs to the caller, so it is held here until the action has run and is freed
        // on return.
        std::unique_ptr<QMenu> menu(view->makeContextMenu(id));
        // A failed assertion leaves only this helper, not the test that called it, so the checks
        // after the call still run.
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions())
            if (action->text() == text) {
                action->trigger();
                return;
            }
        FAIL() << "no " << text.toStdString();
    }
    // Use it only with the id of a stored record: for an unknown id makeContextMenu returns null,
    // as the row menu test checks.
    QStringList rowMenu(const QUuid& id)
    {
        std::unique_ptr<QMenu> menu(view->makeContextMenu(id));
        QStringList texts;
        for (QAction* action : menu->actions())
            texts.append(action->text());
        return texts;
    }
    QTreeWidgetItem* header(const QString& title) const
    {
        // A section's title sits on the tool button placed in its tree item, so the item is found
        // by comparing widget pointers and not by item text.
        for (int i = 0; i < view->list()->topLevelItemCount(); ++i)
            if (view->list()->itemWidget(view->list()->topLevelItem(i), 0) == view->sectionHeader(title))
                return view->list()->topLevelItem(i);
        return nullptr;
    }
    BrandCatalogPicker* openPicker()
    {
        view->openCatalog();
        // findChild returns the first match below the window. An earlier picker still waiting to
        // be deleted could be returned in place of the new one, so a test that opens the picker
        // twice must flush deferred deletions in between.
        return window.findChild<BrandCatalogPicker*>();
    }
    ::testing::AssertionResult looksAsCommitted(QWidget& widget, const QString& name)
    {
        widget.show();
        // Activation and pending events are handled before the shot so that focus and layout have
        // taken effect in the picture.
        QApplication::setActiveWindow(&widget);
        QCoreApplication::processEvents();
        // The path climbs out of the fixtures folder through "..", which cleanPath resolves before
        // the file is used.
        return matchesScreenshot(widgetShot(widget, QColor(30, 30, 30)),
                                 QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/")) + name));
    }

    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("store"))};
    QWidget window;
    BrandingLibraryView* view;
    QList<std::optional<QUuid>> reported;
    QList<int> agentsWhenReported;
};

TEST_F(BrandingLibraryViewTest, aFreshLibraryShowsFiveEmptyHeadersUnderThePlaceholder)
{
    struct Expect {
        const char* title;
        bool expanded;
    };
    for (const Expect& e : {Expect{"Agents", true}, Expect{"Teams", true}, Expect{"Brokerages", true},
                            Expect{"National Brands", false}, Expect{"Compliance & MLS", false}}) {
        QToolButton* button = view->sectionHeader(QString::fromUtf8(e.title));
        ASSERT_TRUE(button) << e.title;
        EXPECT_EQ(button->accessibleName(), QStringLiteral("%1, 0 items, %2")
                                                .arg(QString::fromUtf8(e.title),
                                                     e.expanded ? QStringLiteral("expanded") : QStringLiteral("collapsed")));
    }
    // The fixture's window has not been shown here, so isVisible would be false for everything in
    // it. isHidden reports the widget's own hidden state and still tells the two cases apart.
    EXPECT_FALSE(view->emptyState()->isHidden());
    store.setTeamProfiles({TeamProfile::make(QStringLiteral("T"))});
    EXPECT_FALSE(view->emptyState()->isHidden());
    store.setAgentProfiles({AgentProfile::make(QStringLiteral("A"))});
    EXPECT_TRUE(view->emptyState()->isHidden());
    EXPECT_EQ(view->sectionHeader(QStringLiteral("Agents"))->accessibleName(), QStringLiteral("Agents, 1 item, expanded"));
}

TEST_F(BrandingLibraryViewTest, newEntriesSelectTheirRecordWithoutOpeningItsSection)
{
    QAction* brand = newEntry(QStringLiteral("New National Brand"));
    ASSERT_TRUE(brand);
    brand->trigger();
    ASSERT_EQ(store.nationalBrands().size(), 1);
    // Comparing the whole list also proves that one trigger causes exactly one report.
    EXPECT_EQ(reported, (QList<std::optional<QUuid>>{store.nationalBrands().first().id}));
    EXPECT_EQ(view->selectedProfile(), store.nationalBrands().first().id);
    EXPECT_FALSE(header(QStringLiteral("National Brands"))->isExpanded());

    newEntry(QStringLiteral("New Compliance Body"))->trigger();
    ASSERT_EQ(store.complianceBodies().size(), 1);
    EXPECT_EQ(reported.last(), store.complianceBodies().first().id);
    // The row exists as a child even while its section is collapsed. Its accessible text joins
    // title and subtitle with a comma.
    QTreeWidgetItem* body = header(QStringLiteral("Compliance & MLS"))->child(0);
    EXPECT_EQ(body->data(0, Qt::AccessibleTextRole).toString(), QStringLiteral("Untitled body, Association"));

    QStringList entries;
    // Separators carry no text, so a bar stands in for them and their position is checked as well.
    for (QAction* action : view->newMenu()->actions())
        entries.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(entries, (QStringList{QStringLiteral("New Agent"), QStringLiteral("New Team"), QStringLiteral("New Brokerage"),
                                    QStringLiteral("New National Brand"), QStringLiteral("New Compliance Body"),
                                    QStringLiteral("|"), QStringLiteral("Add from Built-in Library\u2026"),
                                    QStringLiteral("Find Brokerage\u2026"), QStringLiteral("Find Agent\u2026"),
                                    QStringLiteral("Market Sweep\u2026")}));
}

TEST_F(BrandingLibraryViewTest, headersToggleAndPersistOnlyWithoutAFilter)
{
    store.setAgentProfiles({AgentProfile::make(QStringLiteral("Ann")), AgentProfile::make(QStringLiteral("Bo"))});
    store.setNationalBrands({BrandCatalog::nationalBrands().first()});
    QToolButton* agents = view->sectionHeader(QStringLiteral("Agents"));
    QTest::mouseClick(agents, Qt::LeftButton);
    EXPECT_EQ(agents->accessibleName(), QStringLiteral("Agents, 2 items, collapsed"));
    EXPECT_FALSE(header(QStringLiteral("Agents"))->isExpanded());
    // Comparing with an optional holding false tells a stored "collapsed" apart from a key that
    // was never written.
    EXPECT_EQ(root.defaults().boolValue(QStringLiteral("brandingExpandAgents")), std::optional<bool>(false));

    // Only Ann matches, so the agent section is forced open with one row although its saved state
    // is collapsed, and the brand section disappears.
    view->filterField()->setText(QStringLiteral("ann"));
    EXPECT_FALSE(view->clearFilterButton()->isHidden());
    EXPECT_TRUE(header(QStringLiteral("Agents"))->isExpanded());  // a filter opens the matching sections
    EXPECT_EQ(header(QStringLiteral("Agents"))->childCount(), 1);
    EXPECT_EQ(view->sectionHeader(QStringLiteral("National Brands")), nullptr);
    // The header is looked up again because the filter has changed the list. Had this click
    // toggled the flag, the saved value would now be true, so finding false shows that clicks have
    // no effect while filtering.
    QTest::mouseClick(view->sectionHeader(QStringLiteral("Agents")), Qt::LeftButton);
    EXPECT_EQ(root.defaults().boolValue(QStringLiteral("brandingExpandAgents")), std::optional<bool>(false));
    EXPECT_EQ(view->sectionHeader(QStringLiteral("Agents"))->accessibleName(),
              QStringLiteral("Agents, 1 item, collapsed"));  // the flag, not the forced state

    // With the filter gone the saved state applies again: agents are collapsed, and the brand
    // section is back.
    QTest::mouseClick(view->clearFilterButton(), Qt::LeftButton);
    EXPECT_TRUE(view->filterField()->text().isEmpty());
    EXPECT_FALSE(header(QStringLiteral("Agents"))->isExpanded());
    EXPECT_NE(view->sectionHeader(QStringLiteral("National Brands")), nullptr);
}

TEST_F(BrandingLibraryViewTest, rowMenusDuplicateConvertAndDeleteAtOnce)
{
    const AgentProfile ann = AgentProfile::make(QStringLiteral("Ann"));
    const AgentProfile bo = AgentProfile::make(QStringLiteral("Bo"));
    const BrokerageProfile alder = BrokerageProfile::make(QStringLiteral("Alder"));
    store.setAgentProfiles({ann, bo});
    store.setBrokerageProfiles({alder});
    EXPECT_EQ(rowMenu(ann.id), (QStringList{QStringLiteral("Duplicate"), QStringLiteral("Delete")}));
    EXPECT_EQ(rowMenu(alder.id),
              (QStringList{QStringLiteral("Convert to Team\u2026"), QStringLiteral("Duplicate"), QStringLiteral("Delete")}));

    // The copy is appended at the end of the list and becomes the selection, while Ann's own
    // record stays where it was.
    runRowAction(ann.id, QStringLiteral("Duplicate"));
    ASSERT_EQ(store.agentProfiles().size(), 3);
    EXPECT_EQ(reported.last(), store.agentProfiles().last().id);

    runRowAction(alder.id, QStringLiteral("Convert to Team\u2026"));
    ASSERT_EQ(store.teamProfiles().size(), 1);
    EXPECT_EQ(reported.last(), store.teamProfiles().first().id);
    EXPECT_EQ(store.brokerageProfiles().size(), 1);  // the brokerage stays

    // Selecting Bo may itself be reported, so both records are cleared afterwards and hold only
    // what the deletions cause.
    view->setSelectedProfile(bo.id);
    reported.clear();
    agentsWhenReported.clear();
    runRowAction(ann.id, QStringLiteral("Delete"));  // not selected: the selection stays
    EXPECT_TRUE(reported.isEmpty());
    // Three agents were stored and deleting Ann left two. The report arrives while there are still
    // two, and only then does Bo's record go, leaving one. A host told any later would hold the id
    // of a record that no longer exists.
    runRowAction(bo.id, QStringLiteral("Delete"));
    EXPECT_EQ(reported, (QList<std::optional<QUuid>>{std::nullopt}));
    EXPECT_EQ(agentsWhenReported, QList<int>{2});  // cleared before the record went
    EXPECT_EQ(store.agentProfiles().size(), 1);
    EXPECT_EQ(view->makeContextMenu(QUuid::createUuid()), nullptr);
}

TEST_F(BrandingLibraryViewTest, thePickerCopiesOneRowUnderANewIdSelectsItAndCloses)
{
    BrandCatalogPicker* picker = openPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->size(), BrandCatalogPicker::sheetSize);
    // The hint is present before a search and must be gone after it. findChild also finds hidden
    // widgets, so the null result below means the label was removed and not merely hidden.
    EXPECT_FALSE(picker->findChild<QLabel*>(QStringLiteral("catalogHint")) == nullptr);
    QTest::keyClicks(picker->searchField(), QStringLiteral(" tx "));
    EXPECT_EQ(picker->findChild<QLabel*>(QStringLiteral("catalogHint")), nullptr);
    QPushButton* add = picker->addButton(QStringLiteral("Texas Real Estate Commission"));
    ASSERT_TRUE(add);
    EXPECT_TRUE(picker->addButton(QStringLiteral("Texas REALTORS\u00ae")));
    QTest::mouseClick(add, Qt::LeftButton);

    ASSERT_EQ(store.complianceBodies().size(), 1);
    ComplianceBody copy = store.complianceBodies().first();
    // A copy that kept its catalog id would be found in this set.
    QSet<QUuid> catalogIds;
    for (const ComplianceBody& body : BrandCatalog::complianceBodies())
        catalogIds.insert(body.id);
    EXPECT_FALSE(catalogIds.contains(copy.id));
    EXPECT_EQ(reported, (QList<std::optional<QUuid>>{copy.id}));
    EXPECT_FALSE(picker->isVisible());
    // The position is tied to the catalog's order. The assertion on the short name stops the test
    // if that order changes, before a wrong entry is compared.
    const ComplianceBody& original = BrandCatalog::complianceBodies()[43];
    ASSERT_EQ(original.shortName, QStringLiteral("TREC"));
    // The id is the one intended difference, so it is evened out first and the two bodies can then
    // be compared as a whole.
    copy.id = original.id;
    EXPECT_EQ(copy, original);
    QCoreApplication::processEvents();
    // Without a running event loop, processEvents leaves objects passed to deleteLater pending.
    // Sending these events explicitly removes the closed picker before the next one is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Another opening marks the row added, by name in any letter case; Escape adds nothing.
    NationalBrand lower;
    lower.brandName = QStringLiteral("coldwell banker");
    store.setNationalBrands({lower});
    BrandCatalogPicker* again = openPicker();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->addButton(QStringLiteral("Coldwell Banker")), nullptr);
    EXPECT_TRUE(again->addButton(QStringLiteral("Century 21")));
    QTest::keyClicks(again->searchField(), QStringLiteral("texas"));
    // The stored copy has a different id from the catalog entry, yet the row counts as added,
    // since the match goes by name.
    EXPECT_EQ(again->addButton(QStringLiteral("Texas Real Estate Commission")), nullptr);
    QTest::keyClick(again, Qt::Key_Escape);
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(store.complianceBodies().size(), 1);
    EXPECT_EQ(reported.size(), 1);
}

TEST_F(BrandingLibraryViewTest, theRosterSheetImportsReportsAndExportsThroughFiles)
{
    RosterView roster(store);
    // The spy's wait only succeeds for a signal emitted after it starts waiting, so each job has
    // to report through the event loop and not from within the call that starts it.
    QSignalSpy finished(&roster, &RosterView::finished);
    // The first data row yields one agent, and its company becomes a brokerage. The second has
    // only empty cells and adds nothing.
    const QString agents = root.writeFile(QStringLiteral("agents.csv"),
                                          "Agent,E-mail,Company\nSorrel Dane,s@x.com,Acme Realty\n,,\n");
    roster.importAgentsFrom(agents);
    ASSERT_TRUE(finished.wait(5000));
    ASSERT_EQ(store.agentProfiles().size(), 1);
    EXPECT_EQ(store.brokerageProfiles().size(), 1);
    EXPECT_TRUE(roster.statusLabel()->text().contains(QStringLiteral("1 added")));
    // No line break together with a non-empty text means exactly one report line.
    EXPECT_EQ(roster.reportView()->toPlainText().count(QLatin1Char('\n')), 0);
    EXPECT_FALSE(roster.reportView()->toPlainText().isEmpty());

    // Oversized and unreadable files say why and change nothing.
    const QString big = root.writeFile(QStringLiteral("big.csv"), QByteArray(RosterView::maxFileBytes + 1, 'a'));
    for (const QString& path : {big, root.filePath(QStringLiteral("missing.csv"))}) {
        roster.importBrokeragesFrom(path);
        ASSERT_TRUE(finished.wait(5000));
        EXPECT_EQ(store.brokerageProfiles().size(), 1);
        EXPECT_FALSE(roster.statusLabel()->text().isEmpty());
    }
    EXPECT_TRUE(roster.statusLabel()->text().contains(QStringLiteral("missing.csv")));

    // A cell that begins with an equals sign is written with a leading apostrophe, so that
    // spreadsheet programs show it as text and do not evaluate it. The line break in the expected
    // bytes shows that the name opens its row.
    AgentProfile formula = AgentProfile::make(QStringLiteral("=HYPERLINK(1)"));
    store.setAgentProfiles({formula});
    const QString out = root.filePath(QStringLiteral("out.csv"));
    roster.exportAgentsTo(out);
    ASSERT_TRUE(finished.wait(5000));
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.contains("\n'=HYPERLINK(1),")) << bytes.constData();
    EXPECT_TRUE(roster.statusLabel()->text().contains(QStringLiteral("Exported 1 agent")));
}

TEST_F(BrandingLibraryViewTest, looksAsCommittedPlainFilteredAndEmpty)
{
    // The empty picture has to be taken before any record is stored, as the same view is reused
    // for all three.
    EXPECT_TRUE(looksAsCommitted(*view, QStringLiteral("BrandingLibraryEmpty.png")));
    AgentProfile jane = AgentProfile::make(QStringLiteral("Jane Doe"));
    jane.agentTitle = QStringLiteral("Listing Agent");
    BrokerageProfile alder = BrokerageProfile::make(QStringLiteral("Alder"));
    alder.brokerageName = QStringLiteral("Alder & Brook");
    TeamProfile peak = TeamProfile::make(QStringLiteral("Peak Team"));
    peak.brokerageProfileID = alder.id;
    store.setAgentProfiles({jane, AgentProfile::make(QStringLiteral("Sam Lee"))});
    store.setBrokerageProfiles({alder});
    store.setTeamProfiles({peak});
    store.setNationalBrands({BrandCatalog::nationalBrands().first()});
    EXPECT_TRUE(looksAsCommitted(*view, QStringLiteral("BrandingLibrary.png")));
    view->filterField()->setText(QStringLiteral("alder"));
    EXPECT_TRUE(looksAsCommitted(*view, QStringLiteral("BrandingLibraryFiltered.png")));
}

TEST_F(BrandingLibraryViewTest, pickerLooksAsCommitted)
{
    // The picker is built directly on the empty store, without the library view, so no row is
    // marked as already added.
    BrandCatalogPicker picker(store);
    EXPECT_TRUE(looksAsCommitted(picker, QStringLiteral("BrandCatalogPicker.png")));
}

}  // namespace BrandingLibraryViewCases
