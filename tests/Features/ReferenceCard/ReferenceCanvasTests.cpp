#include "Features/ReferenceCard/CanvasMetrics.h"
#include "Features/ReferenceCard/HoverDelay.h"
#include "Features/ReferenceCard/ReferenceCanvas.h"
#include "Features/ReferenceCard/ReferencePanelView.h"
#include "Features/Shell/AppStyle.h"
#include "support/FakeClock.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

using namespace std::chrono_literals;
using Quadrant = ReferencePanels::Quadrant;

namespace {

QString canvasShot(const QString& name)
{
    return QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/")) + name);
}

class ReferenceCanvasTest : public ::testing::Test {
protected:
    void SetUp() override { AppStyle::apply(); }
    void show(QSize size)
    {
        canvas.resize(size);
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    }
    void rest(Quadrant quadrant)
    {
        canvas.hover().entered(int(quadrant));
        clock->advance(HoverDelay::restDelay);
        ASSERT_TRUE(QTest::qWaitFor([&] { return canvas.zoomCopy() != nullptr; }, 5000));
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    ReferenceCanvas canvas{false, AppStyle::badgeGold(), clock};
};

}  // namespace

TEST_F(ReferenceCanvasTest, aLargeCanvasSurroundsTheCardWithPanelsAndASmallOneStacksThemDimmed)
{
    show({1500, 1000});
    EXPECT_TRUE(canvas.isWide());
    EXPECT_LE(canvas.panelScale(), CanvasMetrics::wideScaleCap);
    for (Quadrant quadrant : ReferencePanels::allQuadrants)
        EXPECT_TRUE(canvas.panel(quadrant)->isVisible());
    // No two panels run into each other, nor into the card.
    QList<QRect> boxes{canvas.startCard()->geometry()};
    for (Quadrant quadrant : ReferencePanels::allQuadrants)
        boxes.append(canvas.panel(quadrant)->geometry());
    for (qsizetype i = 0; i < boxes.size(); ++i)
        for (qsizetype j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " and " << j;

    canvas.resize(700, 900);
    EXPECT_FALSE(canvas.isWide());
    EXPECT_FALSE(canvas.panel(Quadrant::keyboard)->isVisible());
    EXPECT_EQ(canvas.startCard()->width(), 360);  // the card at 0.9
    EXPECT_TRUE(canvas.startCard()->isVisible());
}

TEST_F(ReferenceCanvasTest, theStartCardNamesTheWaysInWithTheMenusKeys)
{
    const auto rows = [](bool hasListings) {
        QStringList out;
        for (const ReferencePanels::StartRow& row : ReferencePanels::startRows(hasListings))
            out.append(row.keys.isEmpty() ? row.text : row.keys + u' ' + row.text);
        return out;
    };
    EXPECT_EQ(rows(false), (QStringList{"Drop a folder of photos or clips on the sidebar", "Ctrl+N New Listing from Folder",
                                        "Ctrl+Shift+I Import from Card — splits into listings",
                                        "Ctrl+Shift+O Reopen an Archived Listing"}));
    EXPECT_EQ(rows(true).size(), 5);
    EXPECT_EQ(rows(true).front(), QStringLiteral("Select a listing in the sidebar — or start another:"));
    EXPECT_EQ(ReferencePanels::startTitle(false), QStringLiteral("Start Your First Listing"));
    EXPECT_EQ(ReferencePanels::startTitle(true), QStringLiteral("No Listing Selected"));

    show({1500, 1000});
    EXPECT_EQ(canvas.startCard()->accessibleName(), QStringLiteral("Start Your First Listing"));
    canvas.setHasListings(true);
    EXPECT_EQ(canvas.startCard()->accessibleName(), QStringLiteral("No Listing Selected"));
}

TEST_F(ReferenceCanvasTest, everyPanelIsLaidOutAfreshAtItsScale)
{
    const ReferencePanels::Ink ink{AppStyle::badgeGold(), Qt::white, QColor(255, 255, 255, 140)};
    for (Quadrant quadrant : ReferencePanels::allQuadrants) {
        SCOPED_TRACE(ReferencePanels::title(quadrant).toStdString());
        const qreal width = ReferencePanels::baseWidth(quadrant);
        const qreal one = ReferencePanels::draw(nullptr, quadrant, {}, width, 1, ink);
        const qreal two = ReferencePanels::draw(nullptr, quadrant, {}, 2 * width, 2, ink);
        EXPECT_GT(one, 100);
        EXPECT_NEAR(two / one, 2, 0.15);
    }
}

TEST_F(ReferenceCanvasTest, aRestedPanelIsDrawnLargerFromItsOuterCornerAndLetsThePointerThrough)
{
    show({1500, 1000});
    rest(Quadrant::interface);
    QWidget* copy = canvas.zoomCopy();
    const QRect base = canvas.panel(Quadrant::interface)->geometry();
    EXPECT_NEAR(copy->geometry().left(), base.left(), 1);
    EXPECT_NEAR(copy->geometry().bottom(), base.bottom(), 1);
    EXPECT_GT(copy->width(), base.width());
    EXPECT_TRUE(copy->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(matchesScreenshot(widgetShot(canvas, QColor(0x1e, 0x1e, 0x20)), canvasShot("ReferenceCanvasZoomed.png")));

    canvas.hover().left(int(Quadrant::interface));
    clock->advance(HoverDelay::clearDelay);
    EXPECT_TRUE(QTest::qWaitFor([&] { return canvas.zoomCopy() == nullptr; }, 5000));
}

TEST_F(ReferenceCanvasTest, theCanvasLooksAsCommittedWideAndNarrow)
{
    show({1500, 1000});
    EXPECT_TRUE(matchesScreenshot(widgetShot(canvas, QColor(0x1e, 0x1e, 0x20)), canvasShot("ReferenceCanvasWide.png")));
    canvas.resize(700, 900);
    EXPECT_TRUE(matchesScreenshot(widgetShot(canvas, QColor(0x1e, 0x1e, 0x20)), canvasShot("ReferenceCanvasNarrow.png")));
}

TEST_F(ReferenceCanvasTest, aGlyphPanelAtScaleTwoLooksAsCommitted)
{
    ReferencePanelView panel(Quadrant::badges, [] {
        return ReferencePanels::Ink{AppStyle::badgeGold(), Qt::white, QColor(255, 255, 255, 140)};
    });
    panel.setScale(2);
    panel.resize(820, int(std::ceil(panel.heightAt(820))));
    EXPECT_TRUE(matchesScreenshot(widgetShot(panel, QColor(0x1e, 0x1e, 0x20)), canvasShot("GlyphPanelScale2.png")));
}
