/*
 * Checks that a line edit's listener hears text however it arrives, and that text put in by the
 * view through EditedText::show() stays unheard. The fixture registers one listener and collects
 * what it was told. One test sends the same word by several routes, the other shows text and looks
 * for silence.
 */
#include "Features/Shared/EditedText.h"

#include "support/AccessibleText.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class EditedTextTest : public ::testing::Test {
protected:
    EditedTextTest()
    {
        // The field is passed twice, so no second object has to outlive the connection.
        EditedText::onChange(&field, &field, [this](const QString& text) { acted.append(text); });
    }

    QLineEdit field;
    QStringList acted;
};

TEST_F(EditedTextTest, actsOnTextHoweverItArrives)
{
    const struct {
        const char* road;
        std::function<void(QLineEdit&)> put;
    } roads[] = {
        {"typed", [](QLineEdit& f) { QTest::keyClicks(&f, QStringLiteral("Den")); }},
        {"pasted",
         [](QLineEdit& f) {
             QApplication::clipboard()->setText(QStringLiteral("Den"));
             QTest::keyClick(&f, Qt::Key_V, Qt::ControlModifier);
         }},
        {"an input method",
         [](QLineEdit& f) {
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("Den"));
             QApplication::sendEvent(&f, &commit);
         }},
        {"the accessible text", [](QLineEdit& f) { ASSERT_TRUE(AccessibleText::set(&f, QStringLiteral("Den"))); }},
        {"the accessible value",
         [](QLineEdit& f) { AccessibleText::set(&f, QStringLiteral("Den"), AccessibleText::Road::setValue); }},
    };
    field.show();
    field.setFocus();
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        // Empties the field without a call to the listener, so each road starts from nothing and
        // what it leaves in the list is its own.
        EditedText::show(&field, QString());
        acted.clear();
        road.put(field);
        ASSERT_FALSE(acted.isEmpty());
        // Only the last report is compared, because typing may report each key on its way to the
        // full word.
        EXPECT_EQ(acted.last(), QStringLiteral("Den"));
        EXPECT_EQ(field.text(), QStringLiteral("Den"));
    }
}

TEST_F(EditedTextTest, whatAViewShowsIsNeverActedOnAndTheSameTextKeepsTheCursor)
{
    EditedText::show(&field, QStringLiteral("Kitchen"));
    EXPECT_EQ(field.text(), QStringLiteral("Kitchen"));
    // Position 3 is inside the word. Setting the text anew would move the cursor to the end, at 7,
    // so showing the same text must leave the field alone.
    field.setCursorPosition(3);
    EditedText::show(&field, QStringLiteral("Kitchen"));
    EXPECT_EQ(field.cursorPosition(), 3);
    EditedText::show(&field, QString());
    EXPECT_TRUE(acted.isEmpty());

    // An act that shows other text (a refusal keeping part of it) is not heard again.
    QLineEdit digits;
    QStringList heard;
    // The listener changes the field while it is being called: "1234" is heard once and cut to
    // "12", and that cut must not call it again.
    EditedText::onChange(&digits, &digits, [&](const QString& text) {
        heard.append(text);
        EditedText::show(&digits, text.left(2));
    });
    ASSERT_TRUE(AccessibleText::set(&digits, QStringLiteral("1234")));
    EXPECT_EQ(heard, QStringList{QStringLiteral("1234")});
    EXPECT_EQ(digits.text(), QStringLiteral("12"));
    // A plain setText() is heard like any other edit, which makes the second entry. The cut to two
    // characters then shows "56" again and adds none.
    digits.setText(QStringLiteral("56"));
    EXPECT_EQ(heard.size(), 2) << "only show() is quiet";
}

}  // namespace
