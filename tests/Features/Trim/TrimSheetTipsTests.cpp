/*
 * Checks when the tips appear beside a trim sheet, where they stand, which keys they leave to the
 * sheet and what they say. A flag in the defaults decides whether they open unasked: asking
 * shouldAutoShow also sets it, so the answer is true at most once for each set of defaults.
 * TipsBench opens successive sheets on the same defaults, which lets a test tell the first sheet
 * from a later one. The wording is checked on a view built alone.
 */
#include "App/TrimDemo.h"
#include "Features/Trim/TrimSheet.h"
#include "Features/Trim/TrimSheetTips.h"
#include "Features/Trim/TrimToolColumn.h"
#include "Platform/Defaults.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A listing in memory with one generated clip, and the sheets opened on it.
struct TipsBench {
    // Sheets from open() hold lambdas that capture this bench, so it has to outlive them and stay
    // where it is.
    TempAppRoot root;
    Project project = Project::make(QStringLiteral("Tips"), QStringLiteral("1 Tips Rd"));

    TipsBench()
    {
        const QString path = root.filePath(QStringLiteral("clip.mp4"));
        EXPECT_TRUE(TrimDemo::writeSampleClip(path, 2).has_value());
        project.photos.append(ProjectPhoto::make(path, MediaKind::video));
    }

    std::unique_ptr<TrimSheet> open()
    {
        TrimSheetModel::Listing listing{[this]() -> const Project* { return &project; },
                                        [this](const std::function<void(Project&)>& change) { change(project); }};
        TrimSheet::History history;
        // Only the defaults are filled in. They hold the shown flag, so without this pointer the
        // sheet would not be tied to this bench's copy of it.
        history.defaults = &root.defaults();
        auto sheet = std::make_unique<TrimSheet>(listing, project.photos.first().id, std::nullopt, history);
        sheet->resize(1200, 800);
        sheet->show();
        // The second pass picks up work that the first one may have queued.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return sheet;
    }
};

bool tipsShowing(const TrimSheet& sheet)
{
    // tips() can be null as well as hidden, so the pointer is tested first.
    return sheet.tips() && sheet.tips()->isVisible();
}

}  // namespace

TEST(TrimSheetTipsTest, theFirstSheetEverShowsTheTipsOnceAndTheButtonShowsThemAgain)
{
    struct Case {
        std::optional<bool> stored;
        bool answer;
    };
    // A flag never stored and one stored as false both count as not yet shown.
    for (const Case& c : {Case{std::nullopt, true}, Case{false, true}, Case{true, false}}) {
        TempAppRoot root;
        if (c.stored)
            root.defaults().setBool(TrimSheetTips::shownKey, *c.stored);
        EXPECT_EQ(TrimSheetTips::shouldAutoShow(root.defaults()), c.answer);
        // The question itself writes the flag, whatever it answers, so a caller that asks has to
        // act on a true at once.
        EXPECT_EQ(root.defaults().boolValue(TrimSheetTips::shownKey), std::optional<bool>(true));
        EXPECT_FALSE(TrimSheetTips::shouldAutoShow(root.defaults())) << "true at most once";
    }

    TipsBench bench;
    auto first = bench.open();
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return tipsShowing(*first); })) << "the first sheet shows the tips";
    // The flag is already set while the tips are still on screen. Closing the sheet without
    // dismissing them would not bring them back.
    EXPECT_EQ(bench.root.defaults().boolValue(TrimSheetTips::shownKey), std::optional<bool>(true));
    // Return is "Got It".
    QTest::keyClick(first->tips(), Qt::Key_Return);
    EXPECT_TRUE(StoreFixtures::waitUntil([&] { return !tipsShowing(*first); }));
    // The first sheet is destroyed before the next one opens, so nothing of it remains on screen.
    first.reset();

    auto second = bench.open();
    // There is no event to wait for when nothing should happen, so a short fixed wait gives late
    // tips the time to appear.
    QTest::qWait(50);
    EXPECT_FALSE(tipsShowing(*second)) << "a later sheet shows them only when asked";
    QPushButton* question = second->findChild<QPushButton*>(QStringLiteral("trimTipsButton"));
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(question->accessibleName().isEmpty());
    question->click();
    EXPECT_TRUE(tipsShowing(*second));
    question->click();
    // The count includes hidden views, so a second click may not leave an old view behind and
    // create another.
    EXPECT_EQ(second->findChildren<TrimSheetTipsView*>().size(), 1) << "never two at once";
}

TEST(TrimSheetTipsTest, theTipsStandClearOfTheToolsAndTheSheetKeepsItsKeysTillEscapePutsThemAway)
{
    TipsBench bench;
    auto sheet = bench.open();
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return tipsShowing(*sheet) && sheet->duration() > 0; }));
    EXPECT_EQ(sheet->tips()->windowModality(), Qt::NonModal);
    // A scroll area puts its content inside a viewport, so the area is the content's grandparent.
    // The cast gives null if that nesting changes.
    auto* tools = qobject_cast<QScrollArea*>(sheet->tools()->parentWidget()->parentWidget());
    ASSERT_NE(tools, nullptr);
    // The tips' frame is in screen coordinates, so the visible column is converted to them before
    // the two are compared.
    const QRect column(tools->mapToGlobal(QPoint(0, 0)), tools->size());
    EXPECT_FALSE(sheet->tips()->frameGeometry().intersects(column)) << "the tips cover the tools";

    QTest::keyClick(sheet.get(), Qt::Key_Z);
    EXPECT_DOUBLE_EQ(sheet->model().timelineZoom, 1.5) << "the sheet takes its keys while the tips show";
    // Escape has two uses, and the tips come first: this press only hides them.
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_TRUE(StoreFixtures::waitUntil([&] { return !tipsShowing(*sheet); })) << "Escape in the sheet puts the tips away";
    EXPECT_TRUE(sheet->isVisible()) << "and leaves the sheet open";
}

TEST(TrimSheetTipsTest, tipsNameThisPlatformsKeysAndShowTheirLeadInsBold)
{
    const QList<TrimSheetTips::Tip> tips = TrimSheetTips::tips();
    ASSERT_EQ(tips.size(), 7);
    TrimSheetTipsView view;
    QStringList shown;
    for (QLabel* label : view.findChildren<QLabel*>()) {
        shown << label->text();
        // Only the tip rows carry markup, and theirs is the bold lead-in alone.
        if (label->textFormat() == Qt::RichText)
            EXPECT_TRUE(label->text().startsWith(QStringLiteral("<b>"))) << label->text().toStdString();
        else
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    // Joining with a line break keeps a search from matching across two labels.
    const QString all = shown.join(u'\n');
    // None of the Mac key symbols may reach the screen, nor the double asterisks, since bold text
    // has to arrive as a tag.
    for (const QString& mark : {QStringLiteral("⌘"), QStringLiteral("⇧"), QStringLiteral("⌥"), QStringLiteral("**")})
        EXPECT_FALSE(all.contains(mark)) << mark.toStdString();
    for (const QString& key : {QStringLiteral("Ctrl+Z undoes"), QStringLiteral("(and Ctrl+Z brings"),
                               QStringLiteral("Shift = 10 frames"), QStringLiteral("Alt = 2-second jump")})
        EXPECT_TRUE(all.contains(key)) << key.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("<b>Original vs Edited.</b> Original scrubs the raw footage")));
    QPushButton* gotIt = nullptr;
    for (QPushButton* b : view.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Got It"))
            gotIt = b;
    ASSERT_NE(gotIt, nullptr);
    // The default button is the one that Return presses in a dialog.
    EXPECT_TRUE(gotIt->isDefault());
}
