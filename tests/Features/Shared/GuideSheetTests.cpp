#include "Features/Shared/GuideSheet.h"
#include "Features/Shared/BRollMoveGuideView.h"
#include "Features/Shared/HeroPairGuideView.h"
#include "support/TempAppRoot.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

TEST(GuideSheet, onlyTheDoubleAsterisksOfAFixedTextBecomeMarkup)
{
    const std::pair<QString, QString> cases[] = {
        {"**Push in** \u2014 a hero shot.", "<b>Push in</b> \u2014 a hero shot."},
        {"**Orbit left / right** \u2014 <i>island</i> & seating", "<b>Orbit left / right</b> \u2014 &lt;i&gt;island&lt;/i&gt; &amp; seating"},
        {"no marks at all", "no marks at all"},
        {"an open **mark stays as written", "an open **mark stays as written"},
    };
    for (const auto& [text, html] : cases)
        EXPECT_EQ(GuideSheet::boldMarked(text), html) << text.toStdString();
}

TEST(GuideSheet, eachGuideOpensByItselfOnceAndKeepsItsOwnFlag)
{
    TempAppRoot root;
    EXPECT_TRUE(BRollMoveGuide::shouldAutoShow());
    EXPECT_FALSE(BRollMoveGuide::shouldAutoShow());
    EXPECT_TRUE(HeroPairGuide::shouldAutoShow());
    EXPECT_FALSE(HeroPairGuide::shouldAutoShow());
    EXPECT_EQ(root.defaults().boolValue(QStringLiteral("bRollMoveGuideShown")), true);
    EXPECT_EQ(root.defaults().boolValue(QStringLiteral("heroPairGuideShown")), true);

    // Remembered across launches: a settings file that already says so answers false.
    TempAppRoot later;
    later.defaults().setBool(QStringLiteral("heroPairGuideShown"), true);
    EXPECT_FALSE(HeroPairGuide::shouldAutoShow());
    EXPECT_TRUE(BRollMoveGuide::shouldAutoShow());
}

TEST(GuideSheet, returnClosesEitherGuide)
{
    const std::pair<const char*, std::function<GuideSheet*()>> guides[] = {
        {"b-roll", [] { return new BRollMoveGuideView; }},
        {"hero pair", [] { return new HeroPairGuideView; }},
    };
    for (const auto& [name, make] : guides) {
        std::unique_ptr<GuideSheet> sheet(make());
        sheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get())) << name;
        EXPECT_EQ(sheet->gotItButton()->text(), "Got It") << name;
        QTest::keyClick(sheet.get(), Qt::Key_Return);
        EXPECT_FALSE(sheet->isVisible()) << name;
        EXPECT_EQ(sheet->result(), QDialog::Accepted) << name;
    }
}

TEST(GuideSheet, theMoveGuideDrawsEachMovesNameBold)
{
    BRollMoveGuideView sheet;
    EXPECT_EQ(sheet.windowTitle(), "Choosing B-roll Moves");
    QStringList bold;
    for (const QLabel* label : sheet.findChildren<QLabel*>())
        if (label->textFormat() == Qt::RichText && label->text().startsWith("<b>"))
            bold.append(label->text().section("</b>", 0, 0).mid(3));
    EXPECT_EQ(bold, (QStringList{"Push in", "Pull back", "Orbit left / right", "Tilt up", "Tilt down", "Crane up", "Crane down"}));
}

}  // namespace
