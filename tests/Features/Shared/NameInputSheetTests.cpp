/*
 * Checks the sheet that asks for a name, first its trimming on its own and then the dialog around
 * it. The fixture opens a sheet over a shown window and collects the names passed to its save
 * callback. Return and the save button both lead through the trimming: a name that is left with
 * text is passed on and closes the sheet, while a blank one keeps it open.
 */
#include "Features/Shared/NameInputSheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(NameInputSheet, trimsEverySpaceAndTabAtBothEndsButNotLineBreaks)
{
    // Spaces inside a name stay as typed, and line breaks at the ends stop the trimming. The zero
    // width space is kept too, as Unicode does not class it as a space.
    const struct {
        QString typed;
        QString kept;
    } cases[] = {
        {QStringLiteral("  Luxury slow pace\t"), QStringLiteral("Luxury slow pace")},
        {QStringLiteral("Price  Improved"), QStringLiteral("Price  Improved")},
        {QStringLiteral(" \t "), QString()},
        {QString(), QString()},
        {QStringLiteral("\nOpen\n"), QStringLiteral("\nOpen\n")},
        // A name pasted from a web page or a document brings no-break and typographic spaces.
        {QStringLiteral("\u00A0Sold\u00A0\u00A0"), QStringLiteral("Sold")},
        {QStringLiteral("\u2009\u202FNew\u00A0Price\u3000"), QStringLiteral("New\u00A0Price")},
        {QStringLiteral("\u00A0\u2002\u2003\u205F"), QString()},
        {QStringLiteral("\u200BZero\u200B"), QStringLiteral("\u200BZero\u200B")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameInputSheet::trimmed(c.typed), c.kept) << c.typed.toStdString();
}

class NameInputSheetTest : public ::testing::Test {
protected:
    // Declared before the window, so the list the callback writes to outlives the sheet.
    QStringList saved;
    QWidget window;
    // The window owns the sheet and deletes it, so it must be declared above.
    NameInputSheet* sheet = new NameInputSheet(QStringLiteral("Custom Label"), QStringLiteral("Label text"),
                                               QStringLiteral("Just Listed"),
                                               [this](const QString& name) { saved.append(name); }, &window);

    void SetUp() override
    {
        // The parent is shown first, as a child dialog's visibility and key handling are checked
        // for real.
        window.resize(400, 300);
        window.show();
        sheet->open();
    }
};

TEST_F(NameInputSheetTest, opensWithTheDefaultNameAndSavesTheTrimmedTextOnReturn)
{
    EXPECT_EQ(sheet->field()->text(), QStringLiteral("Just Listed"));
    EXPECT_EQ(sheet->field()->placeholderText(), QStringLiteral("Label text"));
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    sheet->field()->setText(QStringLiteral("  Price Improved "));
    QTest::keyClick(sheet->field(), Qt::Key_Return);
    // The callback gets the trimmed name, and exactly once.
    EXPECT_EQ(saved, QStringList{QStringLiteral("Price Improved")});
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(NameInputSheetTest, onlySpacesLeaveTheSheetOpenAndSaveNothing)
{
    sheet->field()->setText(QStringLiteral("   \t"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(sheet->isVisible());
}

TEST_F(NameInputSheetTest, aNameOfNoBreakSpacesIsRefusedAndOneWrappedInThemIsSavedBare)
{
    sheet->field()->setText(QStringLiteral("\u00A0\u00A0"));
    QTest::keyClick(sheet->field(), Qt::Key_Return);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(sheet->isVisible());
    // The refused sheet is used again without reopening, so a refusal must leave it ready for a
    // better name.
    sheet->field()->setText(QStringLiteral("\u00A0Coming Soon\u202F"));
    QTest::keyClick(sheet->field(), Qt::Key_Return);
    EXPECT_EQ(saved, QStringList{QStringLiteral("Coming Soon")});
}

TEST_F(NameInputSheetTest, theMessageLineShowsOnlyWhenGivenAndAsPlainText)
{
    // isVisible() is false while a parent is hidden, so this check relies on the sheet being open
    // already.
    EXPECT_FALSE(sheet->messageLabel()->isVisible());
    sheet->setMessage(QStringLiteral("<b>Kept</b> as typed"));
    EXPECT_TRUE(sheet->messageLabel()->isVisible());
    // Plain text keeps the tags visible as characters; with automatic detection the label would
    // show bold text.
    EXPECT_EQ(sheet->messageLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(sheet->messageLabel()->text(), QStringLiteral("<b>Kept</b> as typed"));
    sheet->setMessage(QString());
    EXPECT_FALSE(sheet->messageLabel()->isVisible());
}

TEST_F(NameInputSheetTest, escapeAndCancelCloseWithoutSaving)
{
    sheet->field()->setText(QStringLiteral("Sold"));
    QTest::keyClick(sheet->field(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    // The same sheet is opened a second time, so Escape must have closed it without deleting it.
    sheet->open();
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(saved.isEmpty());
}

}  // namespace
