/*
 * Drives collapsible tool sections through their headers, checks what the open and closed rows
 * show, and compares a panel of shared controls with a stored picture. A section writes its open
 * state to the standard defaults under its key, so sections with one key follow each other and a
 * later section starts from what was stored. The fixture therefore gives each test a new in-memory
 * store. It also fixes the date and the preview key, because the colour of the header's dot
 * depends on the current holiday.
 */
#include "Features/Shell/AppStyle.h"
#include "Features/Shell/Holidays.h"
#include "Features/Shared/BrandedField.h"
#include "Features/Shared/ToolSection.h"
#include "Features/Shared/ToolSectionHeader.h"
#include "Platform/Defaults.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ToolSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Several tests use the key toolSection.trim.speed, and a state left behind by one would
        // override the default that the next passes in.
        Defaults::setStandard(Defaults::inMemory());
        Holidays::setTodayForTesting(QDate(2026, 6, 15));
        // An empty preview key names no holiday, so the fixed date decides, and 15 June has none.
        Holidays::setPreviewKeyForTesting(QString());
    }
    void TearDown() override
    {
        Holidays::setTodayForTesting(std::nullopt);
        Holidays::setPreviewKeyForTesting(std::nullopt);
    }

    // The lambda keeps the pointer and not the text, so callers must pass characters that outlive
    // the section, as string literals do. Every call makes a new label, which suits content that
    // is dropped on closing and built again on opening.
    static ToolSection::ContentFactory label(const char* text)
    {
        return [text] { return new QLabel(QString::fromLatin1(text)); };
    }
};

TEST_F(ToolSectionTest, openStateSurvivesARestartAndIsSharedByItsKey)
{
    const QString key = QStringLiteral("toolSection.trim.speed");
    auto first = std::make_unique<ToolSection>(QStringLiteral("Speed"), key, true, label("speed"));
    EXPECT_TRUE(first->isExpanded());  // never stored: the owner's default
    ASSERT_NE(first->content(), nullptr);
    ToolSection twin(QStringLiteral("Speed"), key, true, label("speed"));
    ToolSection other(QStringLiteral("Time"), QStringLiteral("toolSection.trim.time"), false, label("time"));
    EXPECT_EQ(other.content(), nullptr);  // closed: the content is not built

    // The click lands 2 pixels from the right edge, so the row has to respond there too and not
    // just on its title.
    QTest::mouseClick(first->header(), Qt::LeftButton, {}, QPoint(first->header()->width() - 2, 4));
    EXPECT_EQ(Defaults::standard().boolValue(key), false);
    EXPECT_EQ(first->content(), nullptr);
    // The twin was never clicked; it closes and drops its content because it has the same key.
    EXPECT_FALSE(twin.isExpanded());
    EXPECT_EQ(twin.content(), nullptr);
    EXPECT_FALSE(other.isExpanded());

    first.reset();  // the next launch reads what was stored
    ToolSection again(QStringLiteral("Speed"), key, true, label("speed"));
    EXPECT_FALSE(again.isExpanded());
    again.toggle();
    // One toggle opens both living sections of this key, and the twin's content, null a moment
    // ago, is built again.
    EXPECT_NE(again.content(), nullptr);
    EXPECT_NE(twin.content(), nullptr);
}

TEST_F(ToolSectionTest, closedRowShowsTheDotAndSummaryOnly)
{
    ToolSection section(QStringLiteral("Speed"), QStringLiteral("toolSection.trim.speed"), true, label("speed"));
    ToolSectionHeader* header = section.header();
    section.setActive(true);
    section.setSummary(QStringLiteral("2x, ease in"));
    // Both values are set but held back while the section is open; only the accessible name
    // mentions the adjustments in either state.
    EXPECT_FALSE(header->showsDot());
    EXPECT_FALSE(header->showsSummary());
    EXPECT_EQ(header->accessibleName(), QStringLiteral("Speed section, expanded, has adjustments"));

    section.setExpanded(false);
    EXPECT_TRUE(header->showsDot());
    EXPECT_TRUE(header->showsSummary());
    // The section is never shown and no events run here, so the chevron must already be at its
    // closed angle when the call returns.
    EXPECT_EQ(header->chevronAngle(), 0);
    EXPECT_EQ(header->accessibleName(), QStringLiteral("Speed section, collapsed, has adjustments"));
    // Clearing the summary leaves the dot alone, since the dot follows the active flag.
    section.setSummary(QString());
    EXPECT_TRUE(header->showsDot());
    EXPECT_FALSE(header->showsSummary());
    section.setActive(false);
    EXPECT_FALSE(header->showsDot());
    EXPECT_EQ(header->accessibleName(), QStringLiteral("Speed section, collapsed"));
}

TEST_F(ToolSectionTest, dotTakesTheHolidayAccentElseBrandGold)
{
    ToolSection section(QStringLiteral("Lens"), QStringLiteral("toolSection.trim.lens"), false, label("lens"));
    EXPECT_EQ(section.header()->dotColor(), AppStyle::brandGold());
    // The header already exists when the holiday changes, so its dot colour must be looked up on
    // each read, not kept from construction.
    Holidays::setPreviewKeyForTesting(QStringLiteral("halloween"));
    EXPECT_EQ(section.header()->dotColor(), Holidays::preview(QStringLiteral("halloween"))->accent);
}

TEST_F(ToolSectionTest, toolTitleIsCapitalBoldCaptionAndFormTitleIsPlain)
{
    ToolSection tool(QStringLiteral("Speed"), QStringLiteral("toolSection.trim.speed"), true, label("a"));
    FormToolSection form(QStringLiteral("Speed"), QStringLiteral("toolSection.inspector.voMix"), false, label("b"));
    // Capitals apply to the drawn title only: the accessible name in the test above still reads
    // "Speed section".
    EXPECT_EQ(tool.header()->shownTitle(), QStringLiteral("SPEED"));
    EXPECT_TRUE(tool.header()->titleFont().bold());
    EXPECT_EQ(tool.header()->titleFont().pixelSize(), 11);
    EXPECT_EQ(form.header()->shownTitle(), QStringLiteral("Speed"));
    EXPECT_EQ(form.header()->titleFont(), form.header()->font());
}

TEST_F(ToolSectionTest, sharedControlsLookAsCommitted)
{
    AppStyle::apply();
    QWidget panel;
    // A fixed font keeps the text in the picture from following the desktop's default font.
    panel.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    panel.setAutoFillBackground(true);
    panel.setFixedSize(260, 150);
    auto* layout = new QVBoxLayout(&panel);
    auto* open = new ToolSection(QStringLiteral("Speed"), QStringLiteral("toolSection.trim.speed"), true,
                                 label("Playback speed"));
    auto* closed = new ToolSection(QStringLiteral("Color"), QStringLiteral("toolSection.trim.color"), false,
                                   label("unused"));
    closed->setActive(true);
    closed->setSummary(QStringLiteral("warm, +0.3 exposure"));
    auto* field = new BrandedField;
    field->lineEdit()->setText(QStringLiteral("Harbour Realty"));
    layout->addWidget(open);
    layout->addWidget(closed);
    layout->addWidget(field);
    layout->addStretch();
    panel.show();
    QApplication::setActiveWindow(&panel);
    field->lineEdit()->setFocus();
    // The focus look grows to its full amount of 1 over time. Grabbing sooner would catch it
    // partway, and the field gets focus only in an active window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->focusAmount() == 1; }, 2000));
    field->lineEdit()->setCursorPosition(0);

    EXPECT_TRUE(matchesScreenshot(panel.grab().toImage(),
                                  TestFixtures::path(QStringLiteral("/../Features/screenshots/SharedControls.png"))));
}

}  // namespace
