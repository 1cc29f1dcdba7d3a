/*
 * Checks the two guide dialogs and the sheet they share: how marked text becomes rich text, when a
 * guide opens by itself, how it closes and what it says. The wording is read from the QLabel
 * children of a sheet that is never shown; only the closing test puts a window up. The flags for
 * opening once are tested inside a temporary app root.
 */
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
    // Text between two pairs of asterisks turns bold and everything else is escaped, so angle
    // brackets and ampersands appear as typed instead of acting as markup. An opening mark with no
    // partner is left alone.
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
    // The question itself uses up the showing: the first call answers true and sets the flag, so
    // the second answers false. The hero pair guide still answers true afterwards because its flag
    // has another key.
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
    // The newer root is the one in force although the first is still alive, so the B-roll guide,
    // already used up there, is due again here.
    EXPECT_TRUE(BRollMoveGuide::shouldAutoShow());
}

TEST(GuideSheet, returnClosesEitherGuide)
{
    // Functions that make the sheets, so that each is built on its turn and owned by the
    // unique_ptr in the loop.
    const std::pair<const char*, std::function<GuideSheet*()>> guides[] = {
        {"b-roll", [] { return new BRollMoveGuideView; }},
        {"hero pair", [] { return new HeroPairGuideView; }},
    };
    for (const auto& [name, make] : guides) {
        std::unique_ptr<GuideSheet> sheet(make());
        sheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get())) << name;
        EXPECT_EQ(sheet->gotItButton()->text(), "Got It") << name;
        // The key goes to the sheet and not to its button, so the sheet has to turn Return into an
        // accept whichever guide it is.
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
    // Of each label that opens in bold, section keeps what stands before the closing tag and
    // mid(3) drops the three characters of the opening one, leaving the move's name. The names are
    // then compared in order, so swapping two moves fails too.
    for (const QLabel* label : sheet.findChildren<QLabel*>())
        if (label->textFormat() == Qt::RichText && label->text().startsWith("<b>"))
            bold.append(label->text().section("</b>", 0, 0).mid(3));
    EXPECT_EQ(bold, (QStringList{"Push in", "Pull back", "Orbit left / right", "Tilt up", "Tilt down", "Crane up", "Crane down"}));
}

TEST(GuideSheet, theHeroPairGuideGivesTheAdviceOnMatchingStillsAndTheirCost)
{
    HeroPairGuideView sheet;
    EXPECT_EQ(sheet.windowTitle(), "Choosing Hero Pairs");
    QStringList texts;
    for (const QLabel* label : sheet.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts.append(label->text());
    const QString expected[] = {
        "Works best",
        "Avoid",
        "A wide and a tighter shot of the SAME view \u2014 reads as a camera push toward the detail.",
        "Order tells the story: wide \u2192 tight pushes IN on a feature; tight \u2192 wide opens on a detail and REVEALS the room.",
        "Two different rooms \u2014 reads as a teleport.",
        "People, pets, screens, or big mirrors \u2014 they smear during the move.",
        "The AI shot planner already suggests pairs when it orders your photos \u2014 this guide is for when you fine-tune by hand.",
    };
    for (const QString& text : expected)
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    // filter matches a part of the text, so it finds the label although more follows the sentence;
    // the check of its ending covers that rest. The size is asserted first because first() needs a
    // list that isn't empty.
    const QStringList cost = texts.filter("Every pair is a paid AI generation, billed whether or not you keep the result.");
    ASSERT_EQ(cost.size(), 1);
    EXPECT_TRUE(cost.first().endsWith("those are far more forgiving.")) << cost.first().toStdString();
    // Four rows under each heading, each with its mark.
    int ticks = 0;
    int crosses = 0;
    for (const QLabel* label : sheet.findChildren<QLabel*>()) {
        // A comparison adds 1 or 0. The marks are told by accessible name and not by text, so the
        // heading that reads Avoid does not count as a cross.
        ticks += label->accessibleName() == "Do";
        crosses += label->accessibleName() == "Avoid";
    }
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(crosses, 4);
}

}  // namespace
