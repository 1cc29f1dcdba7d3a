/*
 * Drives the tab through its widgets and checks what reaches the stored defaults and the spend
 * ledger. A test builds the tab with make(), acts on a widget, then reads both the widget and the
 * store, so a field that shows the right text without saving it still fails. The ledger, defaults
 * and tab belong to the fixture object, which gtest creates anew for each test, so no budget or
 * note leaks from one test to the next. make() has to run before tab is used, since the pointer is
 * null until then.
 */
#include "Features/Settings/GeneralTab.h"

#include "Features/Settings/SettingsFixture.h"
#include "Features/Shared/SignalColors.h"
#include "Platform/StandardFolders.h"
#include "Support/AppPaths.h"
#include "support/AccessibleText.h"
#include "support/SpendFixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Key = MetadataStamper::Key;
using SpendFixtures::utc;

class GeneralTabTest : public SettingsFixture {
protected:
    GeneralTab& make()
    {
        tab = std::make_unique<GeneralTab>(context());
        tab->show();
        return *tab;
    }
    // Hides first because show() on a visible widget does nothing; only the pair sends a new show
    // event, which is what makes the tab fill its fields from the store again.
    void reshow()
    {
        tab->hide();
        tab->show();
    }
    void typeBudget(const QString& text)
    {
        // clear() is a change made by the program, so QLineEdit emits no textEdited for it. The
        // tab is therefore told by hand that the field is empty, which also drops the previous
        // budget and note.
        tab->budgetField()->clear();
        tab->budgetEdited(QString());
        // Keys arrive one at a time, so the tab's checks run on each intermediate text: "1.2.3"
        // passes through "1", "1." and "1.2" before it stops being a number. An empty text sends
        // no key and leaves the field emptied.
        QTest::keyClicks(tab->budgetField(), text);
    }
    bool spendIsRed() const { return tab->spendLine()->palette().color(QPalette::WindowText) == SignalColors::red(); }

    // A member of the derived class, so it is destroyed before the store, ledger and tasks of the
    // base fixture that were handed to it through context().
    std::unique_ptr<GeneralTab> tab;
};

TEST_F(GeneralTabTest, onAFreshMachineEveryMetadataSwitchIsOnAndTheFoldersAreTheDefaults)
{
    make();
    for (Key key : {Key::title, Key::keywords, Key::author, Key::copyright, Key::software})
        EXPECT_TRUE(tab->metaSwitch(key)->isChecked()) << int(key);
    // An untouched field stays empty and shows its hint as a placeholder, so the hint can't be
    // taken for stored text.
    EXPECT_TRUE(tab->metaField(Key::copyrightText)->text().isEmpty());
    EXPECT_EQ(tab->metaField(Key::copyrightText)->placeholderText(), QStringLiteral("Automatic — team or brokerage"));
    EXPECT_EQ(tab->metaField(Key::extraKeywords)->placeholderText(), QStringLiteral("lakefront, new construction"));
    EXPECT_EQ(tab->outputPath()->property("path").toString(), StandardFolders::shownPath(AppPaths::moviesFolder()));
    // The line above runs both sides through the same path code; this one checks separately that
    // the home folder is shortened to "~/".
    EXPECT_TRUE(tab->outputPath()->property("path").toString().startsWith(QStringLiteral("~/")));
    // isVisibleTo() asks whether the button would show if the tab did, so the answer depends on
    // the tab's own choice and not on the window being on screen.
    EXPECT_FALSE(tab->outputDefault()->isVisibleTo(tab.get()));
    EXPECT_FALSE(tab->libraryDefault()->isVisibleTo(tab.get()));
    EXPECT_TRUE(tab->budgetField()->text().isEmpty());
    EXPECT_FALSE(tab->spendLine()->isVisibleTo(tab.get()));
    EXPECT_EQ(tab->prominencePicker()->currentText(), QStringLiteral("Standard — expands, then settles to the seal"));

    tab->metaSwitch(Key::author)->click();
    EXPECT_EQ(root.defaults().boolValue(QStringLiteral("meta.author")), false);
    QTest::keyClicks(tab->metaField(Key::extraKeywords), QStringLiteral("lakefront"));
    EXPECT_EQ(root.defaults().stringValue(QStringLiteral("meta.extraKeywords")), QStringLiteral("lakefront"));
}

TEST_F(GeneralTabTest, aChosenOutputFolderShowsUntilUseVideosFolderBringsBackTheDefault)
{
    make();
    // The fixture's folder panel returns this at once instead of opening a dialog. The folder lies
    // in the temporary home, hence "~/Exports" below.
    chosen = root.filePath(QStringLiteral("Exports"));
    tab->chooseOutputFolder();
    // value(0) gives an empty string when no panel was asked for, so that case fails here rather
    // than reading past the end of the list.
    ASSERT_EQ(askedFor.value(0), QStringLiteral("Choose where Quintara saves rendered videos and thumbnails."));
    EXPECT_EQ(tab->outputPath()->property("path").toString(), QStringLiteral("~/Exports"));
    EXPECT_TRUE(root.defaults().contains(QStringLiteral("customOutputFolder")));
    ASSERT_TRUE(tab->outputDefault()->isVisibleTo(tab.get()));
    press(tab->outputDefault());
    // Going back to the default removes the key; the default path is not written in its place.
    EXPECT_FALSE(root.defaults().contains(QStringLiteral("customOutputFolder")));
    EXPECT_EQ(tab->outputPath()->property("path").toString(), StandardFolders::shownPath(AppPaths::moviesFolder()));

    // An empty optional is how the fake panel reports that it was cancelled.
    chosen.reset();
    tab->chooseLibraryFolder();
    EXPECT_FALSE(root.defaults().contains(QStringLiteral("customLibraryFolder"))) << "a cancelled panel changes nothing";
}

TEST_F(GeneralTabTest, theBudgetFieldKeepsOnlyAnAmountAndShowingTheTabNeverChangesTheBudget)
{
    make();
    struct Case {
        const char* typed;
        const char* field;
        std::optional<double> budget;
    };
    // A comma is dropped, not read as a decimal sign, so "12,50" becomes 1250. "1.2.3" holds only
    // permitted characters and stays in the field, but it is no number and sets no budget. "12.50"
    // keeps its last zero while it is being typed.
    const Case cases[] = {
        {"12,50", "1250", 1250}, {"abc", "", std::nullopt}, {"1.2.3", "1.2.3", std::nullopt}, {"12.50", "12.50", 12.5},
    };
    for (const Case& c : cases) {
        typeBudget(QString::fromUtf8(c.typed));
        EXPECT_EQ(tab->budgetField()->text(), QString::fromUtf8(c.field)) << c.typed;
        EXPECT_EQ(ledger->monthlyBudget(), c.budget) << c.typed;
    }
    // The last case left a budget of 12.5. Showing the tab writes the field from that number, so
    // the typed "12.50" turns into "12.5".
    reshow();
    EXPECT_EQ(tab->budgetField()->text(), QStringLiteral("12.5"));
    EXPECT_FALSE(tab->budgetNote()->isVisibleTo(tab.get()));

    // A refused sign is said under the field and stays said while the amount is typed on.
    typeBudget(QStringLiteral("-5"));
    EXPECT_EQ(tab->budgetField()->text(), QStringLiteral("5"));
    ASSERT_TRUE(tab->budgetNote()->isVisibleTo(tab.get()));
    EXPECT_TRUE(tab->budgetNote()->text().contains(QStringLiteral("below zero")));
    EXPECT_EQ(tab->budgetField()->accessibleDescription(), tab->budgetNote()->text());
    typeBudget(QStringLiteral("40"));
    EXPECT_FALSE(tab->budgetNote()->isVisibleTo(tab.get()));

    // Both amounts are easily spoiled by formatting: with six significant digits 1234567.25 would
    // become 1234570. If showing the tab wrote the field's text back as a budget, the exact
    // comparisons below would fail.
    for (const double budget : {1234567.25, 0.00001}) {
        ledger->setMonthlyBudget(budget);
        reshow();
        EXPECT_EQ(ledger->monthlyBudget(), budget);
        EXPECT_EQ(root.defaults().doubleValue(QStringLiteral("monthlyBudgetUSD")), budget);
    }
}

// Text set through the accessible interface (a screen reader, a test tool) is kept with the same
// checks and notes as typing; a note names every character left out since the field was emptied.
TEST_F(GeneralTabTest, theBudgetTakesTextFromEveryRoadWithTheChecksOfTypingAndNamesAllItLeftOut)
{
    make();
    const QString kKey = QStringLiteral("monthlyBudgetUSD");
    struct Case {
        const char* name;
        // Run on a field that has just been emptied; the lambdas reach the tab through the
        // fixture, so make() must come first.
        std::function<void()> put;
        const char* field;
        std::optional<double> budget;
        const char* note;  // empty: none shown
    };
    // Characters that can't belong to an amount are left out and the rest counts: "1e9" loses its
    // "e" and gives 19, not a billion. Too large an amount is treated differently: its text stays
    // in the field, but no budget is set.
    const Case cases[] = {
        {"set -20", [this] { AccessibleText::set(tab->budgetField(), QStringLiteral("-20")); }, "20", 20,
         "A budget can\u2019t be below zero: the minus sign was left out."},
        {"set as the value", [this] {
             AccessibleText::set(tab->budgetField(), QStringLiteral("35.5"), AccessibleText::Road::setValue);
         }, "35.5", 35.5, ""},
        {"typed abc", [this] { typeBudget(QStringLiteral("abc")); }, "", std::nullopt,
         "A budget is an amount in dollars, in digits: \u201Cabc\u201D was left out."},
        {"typed 1e9", [this] { typeBudget(QStringLiteral("1e9")); }, "19", 19,
         "A budget is an amount in dollars, in digits: \u201Ce\u201D was left out."},
        {"past the highest", [this] { typeBudget(QStringLiteral("99999999999999999999")); }, "99999999999999999999",
         std::nullopt, "A budget can be at most $1,000,000,000.00, so no budget is set."},
        {"set past the highest", [this] {
             // One cent above the highest amount. Together with the next case, which accepts
             // exactly 1000000000 without a note, it pins the limit as inclusive.
             AccessibleText::set(tab->budgetField(), QStringLiteral("1000000000.01"));
         }, "1000000000.01", std::nullopt, "A budget can be at most $1,000,000,000.00, so no budget is set."},
        {"the highest", [this] { AccessibleText::set(tab->budgetField(), QStringLiteral("1000000000")); },
         "1000000000", 1e9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an emptied field. Notes collect what was left out since then, so
        // without this a later note could also name characters from an earlier case.
        typeBudget(QString());
        c.put();
        EXPECT_EQ(tab->budgetField()->text(), QString::fromUtf8(c.field));
        EXPECT_EQ(ledger->monthlyBudget(), c.budget);
        // The ledger and the stored setting must agree, also when there is no budget: both then
        // read as an empty optional.
        EXPECT_EQ(root.defaults().doubleValue(kKey), c.budget);
        EXPECT_EQ(tab->budgetNote()->isVisibleTo(tab.get()), *c.note != 0);
        if (*c.note)
            EXPECT_EQ(tab->budgetNote()->text(), QString::fromUtf8(c.note));
    }
}

TEST_F(GeneralTabTest, metadataTextSetThroughTheAccessibleInterfaceIsStored)
{
    make();
    ASSERT_TRUE(AccessibleText::set(tab->metaField(Key::copyrightText), QStringLiteral("\u00A9 Dock Realty")));
    EXPECT_EQ(root.defaults().stringValue(MetadataStamper::settingKey(Key::copyrightText)),
              QStringLiteral("\u00A9 Dock Realty"));
    reshow();
    EXPECT_EQ(tab->metaField(Key::copyrightText)->text(), QStringLiteral("\u00A9 Dock Realty"));
}

TEST_F(GeneralTabTest, theMonthsSpendLineTurnsRedOnceTheBudgetIsReached)
{
    // Only January counts towards the expected $49.99. If the 7 from December were added, the
    // total of 56.99 would pass the budget of 50 and the line would be red from the start.
    ledger->append(SpendFixtures::entry(SpendLedger::appWideProjectID(), 49.99, utc(2025, 1, 2)));
    ledger->append(SpendFixtures::entry(SpendLedger::appWideProjectID(), 7, utc(2024, 12, 2)));
    make();
    typeBudget(QStringLiteral("50"));
    ASSERT_TRUE(tab->spendLine()->isVisibleTo(tab.get()));
    EXPECT_EQ(tab->spendLine()->text(), QStringLiteral("≈ $49.99 spent this month"));
    EXPECT_FALSE(spendIsRed());
    // Brings the month to 50.00, equal to the budget, and equal already counts as reached. The tab
    // is not shown again in between, so it has to follow the ledger by itself.
    ledger->append(SpendFixtures::entry(SpendLedger::appWideProjectID(), 0.01, utc(2025, 1, 3)));
    EXPECT_TRUE(spendIsRed());
    // Zero is a budget like any other and is reached at once; only an empty field means that there
    // is none, and then the line disappears.
    typeBudget(QStringLiteral("0"));
    EXPECT_TRUE(spendIsRed());
    typeBudget(QString());
    EXPECT_FALSE(tab->spendLine()->isVisibleTo(tab.get()));
    EXPECT_EQ(ledger->monthlyBudget(), std::nullopt);
}

TEST_F(GeneralTabTest, disclosureWordingOfBlanksMeansAutomaticWhileWordsAreStoredAsTyped)
{
    make();
    tab->disclaimerField()->setPlainText(QStringLiteral("   "));
    EXPECT_EQ(root.defaults().stringValue(QStringLiteral("disclaimerDefaultText")), QString());
    EXPECT_FALSE(tab->automaticWording()->isEnabled());
    // The spaces around the words must survive: blanks are looked at only to decide whether there
    // is any wording at all, not to trim it.
    tab->disclaimerField()->setPlainText(QStringLiteral(" Virtually staged. "));
    EXPECT_EQ(root.defaults().stringValue(QStringLiteral("disclaimerDefaultText")), QStringLiteral(" Virtually staged. "));
    ASSERT_TRUE(tab->automaticWording()->isEnabled());
    press(tab->automaticWording());
    EXPECT_TRUE(tab->disclaimerField()->toPlainText().isEmpty());
    EXPECT_EQ(root.defaults().stringValue(QStringLiteral("disclaimerDefaultText")), QString());

    root.defaults().setString(QStringLiteral("disclaimerDefaultText"), QStringLiteral("Mine."));
    root.defaults().setString(QStringLiteral("disclosureProminence"), QStringLiteral("loud"));
    // A second tab, built after the two settings were written, shows what is read at construction.
    // "loud" is no known prominence, so the picker falls back to its first entry.
    GeneralTab again(context());
    EXPECT_EQ(again.disclaimerField()->toPlainText(), QStringLiteral("Mine."));
    EXPECT_EQ(again.prominencePicker()->currentIndex(), 0);
    again.prominencePicker()->setCurrentIndex(1);
    // setCurrentIndex() doesn't emit activated, which QComboBox keeps for a choice made by the
    // user, so the test sends it.
    emit again.prominencePicker()->activated(1);
    EXPECT_EQ(root.defaults().stringValue(QStringLiteral("disclosureProminence")), QStringLiteral("prominent"));
}

TEST_F(GeneralTabTest, diagnosticsWritesTheOptInAndNotesAMissingAppID)
{
    make();
    tab->diagnostics()->click();
    EXPECT_EQ(root.defaults().boolValue(QStringLiteral("telemetry.optIn")), true);
    EXPECT_TRUE(tab->diagnosticsNote()->isVisibleTo(tab.get()));
    root.defaults().setString(QStringLiteral("telemetry.appID"), QStringLiteral("APP"));
    // The note depends on the app ID as well as the opt-in: with both stored, a new tab has the
    // box ticked and no note.
    GeneralTab configured(context());
    EXPECT_TRUE(configured.diagnostics()->isChecked());
    EXPECT_FALSE(configured.diagnosticsNote()->isVisibleTo(&configured));
}

}  // namespace
