/*
 * Types, clicks and picks in the property panel as a user would, then compares the stored listing
 * with what the panel shows. Most fields are written with each key, exactly as typed. Three depart
 * from that: the price is written when an edit is finished, a blank project name is refused, and a
 * custom label is trimmed. The fixture supplies the editor, the host and stored(), which gives the
 * listing as it is after the last write.
 */
#include "Features/Inspector/FormSection.h"
#include "Features/Inspector/ListingFactsEditor.h"
#include "Features/Inspector/PropertyPanel.h"
#include "Features/ProjectEditor/EditorActions.h"
#include "Features/Shared/AddressField.h"
#include "Features/Shared/NameInputSheet.h"
#include "Features/Inspector/InspectorPanelFixture.h"
#include "support/AccessibleText.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace PropertyPanelTestsCases {

class PropertyPanelTest : public InspectorPanelFixture {
protected:
    // Opens the listing before the editor is shown, then finds the panel on the current tab. A
    // test that changes tabs asks for the panel again instead of keeping this reference.
    PropertyPanel& show()
    {
        open();
        editor->show();
        PropertyPanel* shown = panel<PropertyPanel>();
        EXPECT_NE(shown, nullptr) << "the Property tab shows the property panel";
        return *shown;
    }

    // Finds the item by its shown text and returns right after the trigger, so the loop does not
    // go on through a menu that the choice may have changed. A missing text fails the test.
    void chooseLabel(PropertyPanel& view, const QString& text)
    {
        for (QAction* action : view.labelMenu()->actions())
            if (action->text() == text)
                return action->trigger();
        ADD_FAILURE() << "no label item " << text.toStdString();
    }
};

TEST_F(PropertyPanelTest, typedTextIsStoredAsTypedAndTheLabelMenuOffersTheBuiltInLabels)
{
    PropertyPanel& view = show();
    EXPECT_EQ(view.labelButton()->text(), QStringLiteral("Just Listed"));

    // The address is cleared first, while the name is typed onto its old text, which is why
    // "Harbor View" becomes "Harbor View!". The outer spaces in the address and tagline must
    // survive.
    view.addressField()->clear();
    QTest::keyClicks(view.addressField(), QStringLiteral("12 Elm Rd "));
    QTest::keyClicks(view.nameField(), QStringLiteral("!"));
    QTest::keyClicks(view.taglineField(), QStringLiteral(" Lakefront "));
    EXPECT_EQ(stored().address, QStringLiteral("12 Elm Rd "));
    EXPECT_EQ(stored().name, QStringLiteral("Harbor View!"));
    EXPECT_EQ(stored().tagline, QStringLiteral(" Lakefront "));

    chooseLabel(view, QStringLiteral("No label"));
    EXPECT_EQ(stored().headlineLabel, QString()) << "the empty string, never absent";
    EXPECT_EQ(view.labelButton()->text(), QStringLiteral("No label"));
    chooseLabel(view, QStringLiteral("Price Improvement"));
    EXPECT_EQ(stored().headlineLabel, QStringLiteral("Price Improvement"));

    // Separators are actions too, so they are left out of the count: the menu has 12 actions, two
    // of them separators.
    QStringList items;
    for (QAction* action : view.labelMenu()->actions())
        if (!action->isSeparator())
            items.append(action->text());
    EXPECT_EQ(items.size(), 10) << "No label, eight labels, Custom…";
    // No item carries a check mark, even though "Price Improvement" is the current label. The
    // button's text is what tells the user.
    EXPECT_FALSE(std::ranges::any_of(view.labelMenu()->actions(), &QAction::isChecked));
}

TEST_F(PropertyPanelTest, customLabelComesFromTheNameSheetAndCancelKeepsTheLabel)
{
    PropertyPanel& view = show();
    // The item ends in the single ellipsis character. Three dots would not match.
    chooseLabel(view, QStringLiteral("Custom\u2026"));
    auto* sheet = qobject_cast<NameInputSheet*>(editor->actions()->sheets()->customLabelSheet());
    ASSERT_NE(sheet, nullptr);
    // The sheet starts from the current label, so the user can edit it instead of typing it anew.
    EXPECT_EQ(sheet->field()->text(), QStringLiteral("Just Listed"));
    QTest::keyClick(sheet->field(), Qt::Key_Escape);
    EXPECT_EQ(stored().headlineLabel, QStringLiteral("Just Listed"));
    // Lets events queued by the cancel run before the sheet is asked for a second time.
    QCoreApplication::processEvents();

    chooseLabel(view, QStringLiteral("Custom\u2026"));
    // Looked up again, because the second opening need not use the same sheet object.
    sheet = qobject_cast<NameInputSheet*>(editor->actions()->sheets()->customLabelSheet());
    ASSERT_NE(sheet, nullptr);
    // The sheet trims the outer spaces, unlike the address and tagline fields, which keep them.
    sheet->field()->setText(QStringLiteral("  Back on Market "));
    QTest::keyClick(sheet->field(), Qt::Key_Return);
    EXPECT_EQ(stored().headlineLabel, QStringLiteral("Back on Market"));
    EXPECT_EQ(view.labelButton()->text(), QStringLiteral("Back on Market"));
    EXPECT_EQ(view.labelMenu()->actions().size(), 12) << "the custom label is not added to the menu";
}

TEST_F(PropertyPanelTest, factsAreStoredAsTypedAndTheStepperAndUnitRewriteTheirFields)
{
    PropertyPanel& view = show();
    ListingFactsEditor& facts = *view.facts();
    EXPECT_EQ(facts.field(PropertyField::beds)->placeholderText(), QStringLiteral("e.g. 4"));
    // The boxes choose which facts appear on the card, apart from whether a fact has a value:
    // square footage starts chosen and garages do not, though nothing has been typed yet.
    EXPECT_TRUE(facts.cardBox(PropertyField::sqft)->isChecked());
    EXPECT_FALSE(facts.cardBox(PropertyField::garages)->isChecked());
    EXPECT_EQ(facts.lotUnitMenu()->currentText(), QStringLiteral("Acres"));

    // A fact is free text: a word is stored and goes into the stats line as it is.
    QTest::keyClicks(facts.field(PropertyField::beds), QStringLiteral("four"));
    EXPECT_EQ(stored().beds, QStringLiteral("four"));
    EXPECT_EQ(stored().statsLine(), QStringLiteral("four BD"));
    clickBox(facts.cardBox(PropertyField::garages));
    EXPECT_TRUE(stored().cardFacts.contains(QStringLiteral("garages")));

    // The field and the stepper follow each other. Typing 2 sets the stepper to 2, one step down
    // writes "1", and the next step reaches 0, which is stored as empty text.
    QTest::keyClicks(facts.field(PropertyField::halfBaths), QStringLiteral("2"));
    EXPECT_EQ(facts.halfBathStepper()->value(), 2);
    facts.halfBathStepper()->stepDown();
    EXPECT_EQ(stored().halfBaths, QStringLiteral("1"));
    facts.halfBathStepper()->stepDown();
    EXPECT_EQ(stored().halfBaths, QString()) << "never \"0\"";
    facts.field(PropertyField::halfBaths)->clear();
    // "1.5" is not a whole number, so the stepper reads 0 while the field keeps the text. A step
    // up then goes from 0 to 1 and replaces "1.5".
    QTest::keyClicks(facts.field(PropertyField::halfBaths), QStringLiteral("1.5"));
    EXPECT_EQ(facts.halfBathStepper()->value(), 0);
    facts.halfBathStepper()->stepUp();
    EXPECT_EQ(stored().halfBaths, QStringLiteral("1"));

    QTest::keyClicks(facts.field(PropertyField::acreage), QStringLiteral("0.34"));
    // Qt emits activated only when the user picks an item, not when code sets the index, so the
    // test emits it itself.
    facts.lotUnitMenu()->setCurrentIndex(1);
    emit facts.lotUnitMenu()->activated(1);
    EXPECT_EQ(stored().lotSizeUnit, QStringLiteral("lotSqft"));
    EXPECT_EQ(stored().acreage, QStringLiteral("0.34")) << "never converted";
    facts.field(PropertyField::acreage)->clear();
    // The example in the empty field follows the unit, here square feet.
    EXPECT_EQ(facts.field(PropertyField::acreage)->placeholderText(), QStringLiteral("e.g. 9,500"));
    // Acres is the default unit and is stored as an absent value, not as a name. The index sent
    // with the signal decides, as the combo box itself is not moved back here.
    emit facts.lotUnitMenu()->activated(0);
    EXPECT_EQ(stored().lotSizeUnit, std::nullopt);
}

TEST_F(PropertyPanelTest, thePriceIsWrittenOnlyAfterAnEditAndThenAsWholeDollars)
{
    host.open(listing.id);
    // Written before the panel opens, so the field meets a price in a form it would not write
    // itself.
    host.write(listing.id, [](Project& p) { p.price = QStringLiteral("$1.2M"); });
    PropertyPanel& view = show();
    QLineEdit* price = view.facts()->priceField();
    EXPECT_EQ(price->text(), QStringLiteral("$1.2M")) << "a price in another form is shown as stored";
    // Typing a name makes the panel redraw, and the focus then enters and leaves the price.
    // Leaving a field can finish an edit, so the write has to depend on a real change of the text.
    QTest::keyClicks(view.nameField(), QStringLiteral(" II"));
    price->setFocus();
    view.nameField()->setFocus();
    EXPECT_EQ(stored().price, QStringLiteral("$1.2M")) << "opening, redrawing and passing through write nothing";

    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("1250000"));
    QTest::keyClick(price, Qt::Key_Return);
    EXPECT_EQ(stored().price, QStringLiteral("$1,250,000"));
    EXPECT_EQ(price->text(), QStringLiteral("$1,250,000"));

    // Text without an amount is dropped on Return, and the field goes back to the stored price.
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("a lot"));
    QTest::keyClick(price, Qt::Key_Return);
    EXPECT_EQ(stored().price, QStringLiteral("$1,250,000")) << "unreadable text keeps the amount";
    EXPECT_EQ(price->text(), QStringLiteral("$1,250,000"));

    // An emptied field is not the same as unreadable text: it clears the price.
    price->selectAll();
    QTest::keyClick(price, Qt::Key_Delete);
    QTest::keyClick(price, Qt::Key_Return);
    EXPECT_EQ(stored().price, QString());
}

TEST_F(PropertyPanelTest, aBlankProjectNameIsNeverStoredAndTheFieldSaysWhy)
{
    PropertyPanel& view = show();
    const QString kept = stored().name;
    ASSERT_FALSE(kept.trimmed().isEmpty());
    QLineEdit* name = view.nameField();
    // Covers plain spaces, no-break spaces, other wide and narrow spaces, and zero-width
    // characters. QString::trimmed() does not remove the last kind, so a check built on it alone
    // would take them for a name.
    const QString blanks[] = {QStringLiteral("   "), QStringLiteral("\u00a0\u00a0\u00a0"),
                              QStringLiteral("\u2007\u202f\u3000"), QStringLiteral("\u200b\ufeff")};
    for (const QString& blank : blanks) {
        name->setFocus();
        name->selectAll();
        // Key by key, as a keyboard layout with these spaces types them.
        for (const QChar typed : blank) {
            // The event carries its text without a known key, which is enough for a line edit to
            // insert it. The first one replaces the selected name.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(typed));
            QCoreApplication::sendEvent(name, &press);
        }
        // While the user types, the field may hold the blank and only the store refuses it.
        // Putting the name back at once would make it impossible to clear the field and type a new
        // one.
        EXPECT_EQ(name->text(), blank);
        EXPECT_EQ(stored().name, kept) << blank.toStdString();
        EXPECT_TRUE(view.nameRefusal()->isVisibleTo(&view)) << "the reason shows while the blank is typed";
        // Return ends the edit: the field goes back to the kept name, and the reason stays in view
        // to explain the change.
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_EQ(stored().name, kept);
        EXPECT_EQ(name->text(), kept) << "the field shows the name that stays";
        EXPECT_TRUE(view.nameRefusal()->isVisibleTo(&view));
        EXPECT_EQ(view.nameRefusal()->text(),
                  QStringLiteral("A listing needs a name: spaces alone are not kept. It stays \u201C%1\u201D.").arg(kept));
    }

    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    EXPECT_EQ(stored().name, kept) << "an emptied field keeps the name too";
    // The first two keys are spaces and still refused. From the "D" on, the text is a name, so it
    // is stored with its leading spaces and the reason disappears.
    QTest::keyClicks(name, QStringLiteral("  Dock House"));
    EXPECT_EQ(stored().name, QStringLiteral("  Dock House")) << "a name is stored as typed";
    EXPECT_FALSE(view.nameRefusal()->isVisibleTo(&view));
}

// A screen reader or a test tool sets a field's whole text at once, with no key event and no
// focus: each field keeps it as it keeps typing, with the same refusals.
TEST_F(PropertyPanelTest, textSetThroughTheAccessibleInterfaceIsStoredWithTheChecksOfTyping)
{
    PropertyPanel& view = show();
    // Each row names a field, the text to set, how to read the stored value, and what it should
    // be. Only the price differs from its input: it is written as whole dollars with no Return
    // key. The tagline uses Hebrew letters to show that text outside Latin-1 arrives intact.
    const struct {
        const char* name;
        QLineEdit* field;
        const char* text;
        std::function<QString(const Project&)> read;
        const char* stored;
    } cases[] = {
        {"address", view.addressField(), "12 Elm Rd", [](const Project& p) { return p.address; }, "12 Elm Rd"},
        {"name", view.nameField(), "Dock House", [](const Project& p) { return p.name; }, "Dock House"},
        {"tagline", view.taglineField(), "\u05D1\u05D9\u05EA", [](const Project& p) { return p.tagline; },
         "\u05D1\u05D9\u05EA"},
        {"beds", view.facts()->field(PropertyField::beds), "4", [](const Project& p) { return p.beds; }, "4"},
        {"price", view.facts()->priceField(), "1250000", [](const Project& p) { return p.price; }, "$1,250,000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(AccessibleText::set(c.field, QString::fromUtf8(c.text)));
        EXPECT_EQ(c.read(stored()), QString::fromUtf8(c.stored));
    }
    EXPECT_EQ(view.facts()->priceField()->text(), QStringLiteral("$1,250,000"));

    // Uses another way of setting the text than the rows above. The kept name is the one the table
    // stored.
    AccessibleText::set(view.nameField(), QStringLiteral("   "), AccessibleText::Road::setValue);
    EXPECT_EQ(stored().name, QStringLiteral("Dock House")) << "a blank name is refused on this road too";
    EXPECT_TRUE(view.nameRefusal()->isVisibleTo(&view));
}

TEST_F(PropertyPanelTest, aVibeOfSpacesIsKeptAndAnEmptyOneIsAbsent)
{
    PropertyPanel& view = show();
    // Spaces count as a vibe, unlike in the project name. Only an empty field makes the value
    // absent.
    QTest::keyClicks(view.vibeField(), QStringLiteral("  "));
    EXPECT_EQ(stored().vibe, QStringLiteral("  "));
    view.vibeField()->selectAll();
    QTest::keyClick(view.vibeField(), Qt::Key_Backspace);
    EXPECT_EQ(stored().vibe, std::nullopt);
}

TEST_F(PropertyPanelTest, theIntroFooterCarriesTheRirivNoteAfterTheRirivTabAndLookUpOnlyAsksTheShell)
{
    PropertyPanel& view = show();
    EXPECT_FALSE(view.introSection()->footer()->text().contains(QStringLiteral("opens cold")));
    // Passing through the Ririv tab is what brings the note: the footer has none before, and keeps
    // it once the common tab is back.
    editor->editState([](EditorState& state) { state.selectGridTab(GridTab::ririv); });
    editor->editState([](EditorState& state) { state.selectGridTab(GridTab::common); });
    // The changes of tab may have replaced the panel, so the earlier reference is not used again.
    PropertyPanel* again = panel<PropertyPanel>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->introSection()->footer()->text().contains(QStringLiteral("opens cold")));

    // A copy of the whole listing, to show that the button only sets a flag in the editor's state
    // and writes nothing to the project.
    const Project before = stored();
    QTest::mouseClick(again->lookUpButton(), Qt::LeftButton);
    EXPECT_TRUE(editor->state().showPropertyLookup);
    EXPECT_EQ(stored(), before);
}

}  // namespace PropertyPanelTestsCases
