/*
 * Exercises the team, national brand and compliance editors by operating their form fields and
 * reading the result back from the store. The shared fixture supplies the store, the kit handed to
 * each editor, the helpers that find fields by label, and preset answers for colour and file
 * choices. Edits reach the store at once, without a save step. Each test ends with a screenshot
 * comparison at a fixed size, so the picture depends on the edits made before it.
 */
#include "Features/Branding/BrandAssetField.h"
#include "Features/Branding/BrandColorWell.h"
#include "Features/Branding/BrandEditorFixture.h"
#include "Features/Branding/ComplianceBodyEditor.h"
#include "Features/Branding/NationalBrandEditor.h"
#include "Features/Branding/TeamProfileEditor.h"
#include "support/FakeClock.h"
#include "support/TestFixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace ReferenceEditorsTestsCases {

using ReferenceEditorsTest = BrandEditorFixture;

QStringList itemsOf(QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

TEST_F(ReferenceEditorsTest, TheTeamEditorTitlesSortsBrokeragesAndWritesColoursAndVoice)
{
    auto brokerage = [](QString name, QString brand) {
        BrokerageProfile b = BrokerageProfile::make(name);
        b.brokerageName = brand;
        return b;
    };
    // Entries sort by brokerageName, ignoring case. The third has none, so its empty key puts it
    // ahead of "alpha homes" and "Beta Realty", while its profile name "Zed" is shown instead.
    store.setBrokerageProfiles({brokerage("b", "Beta Realty"), brokerage("a", "alpha homes"), brokerage("Zed", "")});
    TeamProfile team = TeamProfile::make("");
    team.name = "";
    store.setTeamProfiles({team});
    TeamProfileEditor editor(store, team.id, kit);
    BrandForm& form = *editor.form();
    EXPECT_EQ(form.title()->text(), "Team");
    typeInto(form, "Display name", "Lake Team");
    EXPECT_EQ(form.title()->text(), "Lake Team");

    QComboBox* brokerages = fieldOf<QComboBox>(form, "Brokerage");
    EXPECT_EQ(itemsOf(brokerages), (QStringList{"None yet", "Zed", "alpha homes", "Beta Realty"}));
    // Position 3 in the list is "Beta Realty", which is the first brokerage in the store, so the
    // editor has to map the sorted entry back to its id. Emitting the signal leaves the combo's
    // current index alone, so the choice must come from the argument.
    emit brokerages->activated(3);
    EXPECT_EQ(store.teamProfiles().first().brokerageProfileID, store.brokerageProfiles().first().id);

    // Preset as the answer to the coming colour choice, so it must be set before the click. Each
    // channel becomes two hex digits: 1, 2, 3 gives 010203.
    nextColor = QColor(1, 2, 3);
    fieldOf<BrandColorWell>(form, "Accent color")->click();
    EXPECT_EQ(store.teamProfiles().first().theme.accentColorHex, "#010203");
    // A lone space counts as text and is kept as typed; only a fully emptied field makes the value
    // absent.
    fieldOf<QPlainTextEdit>(form, "About the team's brand & voice")->setPlainText(" ");
    EXPECT_EQ(store.teamProfiles().first().about, " ");
    fieldOf<QPlainTextEdit>(form, "About the team's brand & voice")->setPlainText("");
    EXPECT_EQ(store.teamProfiles().first().about, std::nullopt);
    EXPECT_TRUE(looksAsCommitted(editor, {520, 760}, TestFixtures::path(QStringLiteral("/../Features/screenshots/TeamEditor.png"))));
}

TEST_F(ReferenceEditorsTest, TheNationalBrandEditorKeepsTextsAsTypedListsPresentAndLogosInASet)
{
    NationalBrand brand;
    // Only the last slot is filled. It must survive both picking and clearing the square logo
    // further down.
    brand.logos = LogoSet{std::nullopt, std::nullopt, FileRef{"/kept/reversed.png", std::nullopt, std::nullopt}};
    store.setNationalBrands({brand});
    NationalBrandEditor editor(store, brand.id, kit);
    BrandForm& form = *editor.form();
    // Fetches a fresh copy on every call, so each check sees the store as the latest edit left it.
    const auto stored = [this] { return store.nationalBrands().first(); };
    EXPECT_EQ(form.title()->text(), "National Brand");
    // The profile name follows the brand name as long as the two were equal before the edit. Both
    // start empty, so typing carries over, and so does deleting.
    typeInto(form, "Brand name", "Coldwell");
    EXPECT_EQ(stored().name, "Coldwell");
    typeInto(form, "Brand name", "");
    EXPECT_EQ(stored().name, "") << "deleting the brand name empties the following name";
    NationalBrand differs = stored();
    differs.name = "coldwell";
    differs.brandName = "Coldwell";
    store.setNationalBrands({differs});
    typeInto(form, "Brand name", "Coldwell Banker");
    EXPECT_EQ(stored().name, "coldwell") << "a name that differs in letter case stays";

    // The text is split at commas, each piece is trimmed and empty pieces are dropped, so six
    // pieces leave two phrases.
    typeInto(form, "Key phrases (comma-separated)", " luxury ,  , bold,,");
    EXPECT_EQ(stored().voice.keyPhrases, (QList<QString>{"luxury", "bold"}));
    typeInto(form, "Key phrases (comma-separated)", "");
    EXPECT_EQ(stored().voice.keyPhrases, QList<QString>{}) << "an emptied list is empty, never absent";
    // Colour text is stored as typed and is not converted to hex, unlike a colour picked through a
    // colour well.
    typeInto(form, "Primary color", "teal");
    EXPECT_EQ(stored().theme.primaryColorHex, "teal");

    // The file holds a single letter and no image, so storing the logo cannot depend on decoding
    // it. As with the colour, the answer must be set before the button is clicked.
    nextFile = root.writeFile("picked/square.heic", "x");
    auto* square = fieldOf<BrandAssetField>(form, "Logo (square)");
    EXPECT_EQ(square->pickButton()->text(), "Upload Logo\u2026");
    square->pickButton()->click();
    EXPECT_EQ(offeredTypes, (QList<BrandFileType>{BrandFileType::png, BrandFileType::jpeg, BrandFileType::heic}));
    ASSERT_TRUE(stored().logos && stored().logos->square);
    square->clearButton()->click();
    EXPECT_EQ(stored().logos, (LogoSet{std::nullopt, std::nullopt, FileRef{"/kept/reversed.png", std::nullopt, std::nullopt}}));
    EXPECT_TRUE(looksAsCommitted(editor, {520, 1500}, TestFixtures::path(QStringLiteral("/../Features/screenshots/NationalBrandEditor.png"))));
}

TEST_F(ReferenceEditorsTest, TheComplianceEditorKeepsHiddenReachTextsEditsDisclosuresByIdAndDatesReviews)
{
    auto clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 4), QTime(9, 30), Qt::UTC));
    // The clock goes into the kit before the editor is built from it. With the time fixed, the
    // review date below can be compared exactly.
    kit.calendar = clock;
    ComplianceBody body;
    store.setComplianceBodies({body});
    ComplianceBodyEditor editor(store, body.id, kit);
    BrandForm& form = *editor.form();
    const auto stored = [this] { return store.complianceBodies().first(); };
    EXPECT_EQ(form.title()->text(), "Untitled body");
    typeInto(form, "Organization", "  Texas Real Estate Commission ");
    EXPECT_EQ(form.title()->text(), "Texas Real Estate Commission");

    EXPECT_FALSE(rowShownIn(form, "State (e.g. TX)"));
    QComboBox* reach = fieldOf<QComboBox>(form, "Reach");
    // Choice 2 reveals both the state and the metro row, and choice 0 hides the metro row again.
    emit reach->activated(2);
    EXPECT_TRUE(rowShownIn(form, "State (e.g. TX)"));
    EXPECT_TRUE(rowShownIn(form, "Metro / market"));
    typeInto(form, "Metro / market", "San Antonio");
    emit reach->activated(0);
    EXPECT_FALSE(rowShownIn(form, "Metro / market"));
    EXPECT_EQ(stored().jurisdiction.metro, "San Antonio") << "a hidden field keeps its text";

    EXPECT_FALSE(editor.emptyHint()->isHidden());
    for (int i = 0; i < 3; ++i)
        editor.addDisclosureButton()->click();
    EXPECT_TRUE(editor.emptyHint()->isHidden());
    ASSERT_EQ(editor.disclosureRows().size(), 3);
    // Taken before the edits, this copy keeps the original ids so that the surviving entries can
    // be identified after the removal.
    const QList<MandatedDisclosure> three = stored().disclosures;
    QTest::keyClicks(editor.disclosureRows()[2]->findChild<QLineEdit*>(), "IABS");
    EXPECT_EQ(stored().disclosures[2].title, "IABS");
    // Removing the middle entry must leave the first and third. Comparing ids shows which ones
    // stayed, which two still untitled entries could not show by their text.
    editor.disclosureRows()[1]->findChild<QPushButton*>()->click();
    ASSERT_EQ(stored().disclosures.size(), 2);
    EXPECT_EQ(stored().disclosures[0].id, three[0].id);
    EXPECT_EQ(stored().disclosures[1].id, three[2].id);
    // Pending events are handled before the rows are read again. The edited third row must then
    // stand second with its text intact.
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.disclosureRows()[1]->findChild<QLineEdit*>()->text(), "IABS");

    QCheckBox* dated = fieldOf<QCheckBox>(form, "Dated review");
    EXPECT_FALSE(rowShownIn(form, "Last reviewed"));
    // The first click stamps the review with the clock's current time and shows the date row; the
    // second removes the date altogether.
    dated->click();
    EXPECT_EQ(stored().lastReviewed, clock->now());
    EXPECT_TRUE(rowShownIn(form, "Last reviewed"));
    dated->click();
    EXPECT_EQ(stored().lastReviewed, std::nullopt);

    fieldOf<QPlainTextEdit>(form, "Source URLs")->setPlainText(" a.example ,, b.example\t,");
    EXPECT_EQ(stored().sourceURLs, (QList<QString>{"a.example", "b.example"}));
    // Separators and blanks alone give an empty list.
    fieldOf<QPlainTextEdit>(form, "Source URLs")->setPlainText(" , ,");
    EXPECT_EQ(stored().sourceURLs, QList<QString>{});
    EXPECT_TRUE(looksAsCommitted(editor, {560, 1900}, TestFixtures::path(QStringLiteral("/../Features/screenshots/ComplianceBodyEditor.png"))));
}

}  // namespace ReferenceEditorsTestsCases
