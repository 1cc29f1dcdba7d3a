/*
 * Checks an address field that offers suggestions from a geocoder. The first tests cover the text
 * rules and the picked signal without a window. The fixture then drives a shown field with keys,
 * clicks and focus changes against a scripted geocoder, whose record of questions tells what was
 * asked and how often. Text arrives by typing, by a pick or from the owner, and the tests hold
 * apart what each of these may ask, show and signal.
 */
#include "Features/Shared/AddressCompleter.h"
#include "Features/Shared/AddressField.h"
#include "Features/Shell/AppStyle.h"
#include "support/FakeGeocoder.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QDir>

#include <QAbstractButton>
#include <QFrame>
#include <QVBoxLayout>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(AddressFieldTest, aSuggestionIsWrittenWithoutEmptyPartsOrTheUnitedStates)
{
    // The country goes only as a whole part at the end, in the exact spelling. "Reno, NV, USA,
    // United States" loses both endings, while "usa" and "United States of America" stay, as does
    // the USA inside "9 USA Way". An empty title or subtitle leaves no stray comma.
    const struct {
        const char* title;
        const char* subtitle;
        const char* text;
    } cases[] = {
        {"12 Oak Lane", "Springfield, IL, United States", "12 Oak Lane, Springfield, IL"},
        {"12 Oak Lane", "Springfield, IL, USA", "12 Oak Lane, Springfield, IL"},
        {"12 Oak Lane", "United States", "12 Oak Lane"},
        {"12 Oak Lane", "", "12 Oak Lane"},
        {"", "Springfield, IL", "Springfield, IL"},
        {"4 Rue Cler", "Paris, France", "4 Rue Cler, Paris, France"},
        {"9 USA Way", "Reno, NV, United States of America", "9 USA Way, Reno, NV, United States of America"},
        {"1 Main St", "Reno, NV, USA, United States", "1 Main St, Reno, NV"},
        {"1 Main St", "Reno, NV, usa", "1 Main St, Reno, NV, usa"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddressField::pickedText(QString::fromUtf8(c.title), QString::fromUtf8(c.subtitle)), QString::fromUtf8(c.text))
            << c.title << " | " << c.subtitle;
}

TEST(AddressFieldTest, theStreetIsTheTrimmedTextBeforeTheFirstComma)
{
    // Trimming covers newlines and tabs as well as spaces. An address that starts with a comma has
    // an empty street, not the part after the comma.
    const struct {
        const char* address;
        const char* street;
    } cases[] = {
        {"12 Oak Lane, Springfield, IL", "12 Oak Lane"},
        {"  9 Pine Court , Dover", "9 Pine Court"},
        {"\n14 Elm Road\t", "14 Elm Road"},
        {", Dover", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddressField::streetPart(QString::fromUtf8(c.address)), QString::fromUtf8(c.street)) << c.address;
}

TEST(AddressFieldTest, pickingWritesAndTellsWhileTypingOnlyWrites)
{
    AddressField field;
    QSignalSpy picked(&field, &AddressField::picked);
    QTest::keyClicks(&field, QStringLiteral("12 Oak"));
    EXPECT_EQ(field.text(), QStringLiteral("12 Oak"));
    EXPECT_TRUE(picked.isEmpty());

    field.pick(QStringLiteral("12 Oak Lane"), QStringLiteral("Springfield, IL, USA"));
    EXPECT_EQ(field.text(), QStringLiteral("12 Oak Lane, Springfield, IL"));
    // Counted after both the typing and the pick, so the single signal belongs to the pick. It
    // carries the finished text, with the country already dropped.
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0][0].toString(), field.text());
    EXPECT_EQ(field.accessibleName(), QStringLiteral("Address"));
}

// A window with the field and a second control to take the focus, and the scripted geocoder.
class AddressCompletionTest : public ::testing::Test {
protected:
    // The layout gives both fields to the window as their parent, so the window deletes them and
    // the fixture must not. The focus is set before the exposure wait, so each test starts with
    // the address field focused.
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        window.resize(400, 300);
        window.show();
        field->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Types and waits for the answer to what the field holds now.
    void typeAndSettle(const QString& keys)
    {
        QTest::keyClicks(field, keys);
        settle();
    }
    // Waits until the current text, trimmed, is among the questions asked, then a little longer
    // for the answer to reach the list. A blank field has no question to wait for. A query asked
    // earlier in the test meets the condition at once, so a repeated one gets only the short wait.
    void settle()
    {
        const QString query = field->text().trimmed();
        QTRY_VERIFY_WITH_TIMEOUT(query.isEmpty() || geocoder->asked().contains(query), 5000);
        QTest::qWait(20);
    }
    // Numbers the suggestions from 1, so many(2) gives "1 Oak Lane" and "2 Oak Lane" and a row's
    // text tells its place in the answer.
    static QList<AddressSuggestion> many(int count)
    {
        QList<AddressSuggestion> out;
        for (int i = 1; i <= count; ++i)
            out.append({QStringLiteral("%1 Oak Lane").arg(i), QStringLiteral("Springfield, IL, United States")});
        return out;
    }

    // Shared with the field, so a test can script answers and read the questions while the field
    // uses the same geocoder.
    std::shared_ptr<FakeGeocoder> geocoder = std::make_shared<FakeGeocoder>();
    QWidget window;
    AddressField* field = new AddressField(geocoder);
    QLineEdit* other = new QLineEdit;
};

TEST_F(AddressCompletionTest, ListsAtMostFiveWhileFocusedAndATrailingSpaceAsksNothing)
{
    // Seven answers against a limit of five: rows 1 to 5 stay in the geocoder's order, and 6 and 7
    // are cut.
    geocoder->answer(QStringLiteral("12 Oak"), many(7));
    typeAndSettle(QStringLiteral("12 Oak"));
    ASSERT_TRUE(field->isShowingSuggestions());
    const QList<QAbstractButton*> rows = field->suggestionRows();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0]->text(), QStringLiteral("1 Oak Lane"));
    EXPECT_EQ(rows[4]->text(), QStringLiteral("5 Oak Lane"));
    // The row speaks the full suggestion, country included, although picking it would write the
    // address without the country.
    EXPECT_EQ(rows[0]->accessibleName(), QStringLiteral("1 Oak Lane, Springfield, IL, United States"));

    // The field now holds "12 Oak " with a space, which trims to the query already asked, so the
    // count stays at one and the rows stay.
    typeAndSettle(QStringLiteral(" "));
    EXPECT_EQ(geocoder->asked().count(QStringLiteral("12 Oak")), 1);
    EXPECT_EQ(field->suggestionRows().size(), 5);

    // Leaving the field hides the list and keeps it; coming back shows it again.
    other->setFocus();
    EXPECT_FALSE(field->isShowingSuggestions());
    field->setFocus();
    EXPECT_TRUE(field->isShowingSuggestions());
}

TEST_F(AddressCompletionTest, ABlankFieldOrAFailureEmptiesTheList)
{
    geocoder->answer(QStringLiteral("12 Oak"), many(2));
    geocoder->fail(QStringLiteral("12 Oak L"));
    typeAndSettle(QStringLiteral("12 Oak"));
    ASSERT_TRUE(field->isShowingSuggestions());
    // Brings the text to "12 Oak L", the query scripted to fail. The two suggestions from "12 Oak"
    // must not outlive that failure.
    typeAndSettle(QStringLiteral(" L"));
    EXPECT_FALSE(field->isShowingSuggestions());
    EXPECT_TRUE(field->completer()->results().isEmpty());
    // The same text again sends nothing until it differs.
    field->setText(QStringLiteral("12 Oak L "));
    QTest::qWait(20);
    EXPECT_EQ(geocoder->asked().count(QStringLiteral("12 Oak L")), 1);

    // This query was already asked at the start of the test, so settle() cannot tell a new
    // question from the old one. The timed check below waits for the list itself.
    field->setText(QStringLiteral("12 Oak"));
    settle();
    QTRY_VERIFY_WITH_TIMEOUT(field->isShowingSuggestions(), 5000);
    // Whitespace counts as blank and empties the list, but the field keeps the text as it was
    // given.
    field->setText(QStringLiteral(" \n "));
    EXPECT_FALSE(field->isShowingSuggestions());
    EXPECT_EQ(field->text(), QStringLiteral(" \n "));
}

TEST_F(AddressCompletionTest, AClickWritesReportsAndMovesOnWithoutAsking)
{
    geocoder->answer(QStringLiteral("12 Oak"), {{"12 Oak Lane", "Springfield, IL, United States"}, {"12 Oakmont", ""}});
    QSignalSpy picked(field, &AddressField::picked);
    typeAndSettle(QStringLiteral("12 Oak"));
    ASSERT_EQ(field->suggestionRows().size(), 2);
    QTest::mouseClick(field->suggestionRows()[0], Qt::LeftButton);
    EXPECT_EQ(field->text(), QStringLiteral("12 Oak Lane, Springfield, IL"));
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0][0].toString(), field->text());
    EXPECT_FALSE(field->hasFocus());
    EXPECT_FALSE(field->isShowingSuggestions());
    // Gives a wrongly sent question time to show up before its absence is checked. The last query
    // is still the typed "12 Oak", not the address the pick wrote.
    QTest::qWait(20);
    EXPECT_FALSE(geocoder->asked().contains(field->text()));
    EXPECT_EQ(field->completer()->lastQuery(), QStringLiteral("12 Oak"));

    // The next keystroke is asked about.
    field->setFocus();
    // The keys land after the picked address, so the new query is the whole text with " 2" at its
    // end.
    typeAndSettle(QStringLiteral(" 2"));
    EXPECT_TRUE(geocoder->asked().contains(QStringLiteral("12 Oak Lane, Springfield, IL 2")));
}

TEST_F(AddressCompletionTest, APickEqualToTheTextNeverSwallowsTheNextKeystroke)
{
    // The suggestion is exactly what was typed. QLineEdit signals no change when it is given the
    // text it already holds, so a mark set to skip the pick's own change would linger and swallow
    // the "x".
    geocoder->answer(QStringLiteral("12 Oakmont"), {{"12 Oakmont", ""}});
    typeAndSettle(QStringLiteral("12 Oakmont"));
    ASSERT_EQ(field->suggestionRows().size(), 1);
    QTest::mouseClick(field->suggestionRows()[0], Qt::LeftButton);
    EXPECT_EQ(field->text(), QStringLiteral("12 Oakmont"));
    field->setFocus();
    typeAndSettle(QStringLiteral("x"));
    EXPECT_TRUE(geocoder->asked().contains(QStringLiteral("12 Oakmontx")));
}

TEST_F(AddressCompletionTest, AFieldFilledByItsOwnerAsksOnceAndShowsOnlyOnFocus)
{
    geocoder->answer(QStringLiteral("9 Pine Court"), many(1));
    other->setFocus();
    field->setText(QStringLiteral("9 Pine Court"));
    settle();
    // The whole list is compared: one question and no partial ones, even though the field did not
    // have the focus when its text was set.
    EXPECT_EQ(geocoder->asked(), QStringList{"9 Pine Court"});
    EXPECT_FALSE(field->isShowingSuggestions());
    field->setFocus();
    EXPECT_TRUE(field->isShowingSuggestions());
}


TEST_F(AddressCompletionTest, TheSuggestionBoxLooksAsCommitted)
{
    // The style is applied before the box is drawn, since the picture is compared with a stored
    // screenshot.
    AppStyle::apply();
    geocoder->answer(QStringLiteral("12 Oak"), {{"12 Oak Lane", "Springfield, IL 62701, United States"},
                                                {"12 Oakmont Drive", ""},
                                                {"12 Oak Street", "Dover, DE 19901, United States"}});
    typeAndSettle(QStringLiteral("12 Oak"));
    ASSERT_TRUE(field->isShowingSuggestions());
    EXPECT_TRUE(matchesScreenshot(widgetShot(*field->suggestionBox(), QColor(30, 30, 30)),
                                  QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/AddressSuggestions.png"))),
                                  64));
}

}  // namespace
