/*
 * Checks the reference panels on three levels: the layout and drawing functions alone, the canvas
 * that sets panels around a start card, and pictures compared with stored screenshots. The
 * fixture's canvas shares a fake clock with the test, so a hover wait ends when the test advances
 * that clock rather than after real time. Tests that read geometry or visibility call show first;
 * a zoom needs rest after it. The text tests use no canvas: a recording paint device keeps the
 * strings that the painter hands to its engine, and the test searches them.
 */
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
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QTest>

using namespace std::chrono_literals;
using Quadrant = ReferencePanels::Quadrant;

namespace {

// The name is appended after TestFixtures::path has returned, and cleanPath then folds the ".."
// step, so the result is one plain path into the screenshots folder.
QString canvasShot(const QString& name)
{
    return QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/")) + name);
}

class ReferenceCanvasTest : public ::testing::Test {
protected:
    // GoogleTest calls SetUp after the fixture's members are built, so the style is applied to a
    // canvas that exists already but is not shown yet.
    void SetUp() override { AppStyle::apply(); }
    // A failed ASSERT returns from the function it stands in, which must therefore be void. It
    // ends this helper, not the test that called it.
    void show(QSize size)
    {
        canvas.resize(size);
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    }
    // Brings up the zoom on a panel; the canvas must be shown already. Two kinds of time are in
    // play: the fake clock ends the hover wait at once, while the copy appears through the event
    // loop and so is polled for in real time, up to 5 s.
    void rest(Quadrant quadrant)
    {
        canvas.hover().entered(int(quadrant));
        // The pointer has to enter before the clock moves. A wait begun after the advance would
        // still have its whole delay to run.
        clock->advance(HoverDelay::restDelay);
        ASSERT_TRUE(QTest::qWaitFor([&] { return canvas.zoomCopy() != nullptr; }, 5000));
    }

    // Declared before the canvas because members are initialised in declaration order and the
    // canvas takes this pointer in its initialiser.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    ReferenceCanvas canvas{false, AppStyle::badgeGold(), clock};
};

// A paint device that keeps the text drawn on it, so a test reads what a panel shows.
class PanelTextRecorder : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QString text() const { return m_engine.drawn.join(u'\n'); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // The size leaves ample room for a scaled panel, and the resolution is the primary
        // screen's, so a font sized in points gets the pixel size it would have there.
        switch (metric) {
        case PdmWidth: return 4000;
        case PdmHeight: return 4000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        // Qt expects the pixel ratio multiplied by its fixed scale here; for a ratio of 1 that is
        // the scale itself.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    struct Engine : QPaintEngine {
        // QPainter becomes active only if begin returns true; with false, nothing would reach
        // drawTextItem.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        // Each text item becomes an entry of its own, and text() puts a line break between
        // entries. A label that was wrapped, shortened or drawn in pieces is therefore not found
        // by a search for the whole label.
        void drawTextItem(const QPointF&, const QTextItem& item) override { drawn.append(item.text()); }
        Type type() const override { return User; }
        QStringList drawn;
    };
    // Mutable because paintEngine is const in QPaintDevice but has to return a pointer through
    // which the painter changes the engine.
    mutable Engine m_engine;
};

QString panelDrawnText(Quadrant quadrant, qreal scale)
{
    PanelTextRecorder device;
    QPainter painter(&device);
    const ReferencePanels::Ink ink{AppStyle::badgeGold(), Qt::white, QColor(255, 255, 255, 140)};
    // Width and scale grow by the same factor, so the text has the same room in proportion at each
    // scale.
    ReferencePanels::draw(&painter, quadrant, {}, ReferencePanels::baseWidth(quadrant) * scale, scale, ink);
    painter.end();
    return device.text();
}

}  // namespace

TEST(ReferencePanelsTest, theCodeColumnsShareTheirRoomByWhatTheyHold)
{
    struct Case {
        qreal room, first, second;
        std::pair<qreal, qreal> shared;
    };
    // The two shared widths add up to the room in each row: 160 + 222, 150 + 232 and 191 + 191 all
    // make 382. In the second row 150 + 250 is 18 too much, and the wide column alone gives that
    // up, because 150 is under half. No room gives two zero widths, not negative ones.
    const Case cases[] = {
        {382, 160, 190, {160, 222}},  // both fit: the spare goes to the second
        {382, 150, 250, {150, 232}},  // the narrow one keeps its width
        {382, 250, 150, {232, 150}},
        {382, 250, 240, {191, 191}},  // both too wide: halves
        {0, 10, 10, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.room << " " << c.first << " " << c.second);
        EXPECT_EQ(ReferencePanels::shareColumns(c.room, c.first, c.second), c.shared);
    }
}

TEST_F(ReferenceCanvasTest, theCodesAndTheKeysStandWholeAtTheCanvasScaleAndZoomed)
{
    const QStringList keyboard{"Tag zone (library) — then a zone letter", "Build Film from Blueprint (build rooms)",
                               "Fabricate Clips (the Factory's engine room)", "Add to film (Cinema/Reel library)"};
    // Glyph widths don't grow evenly with the font size, so a column that holds its text at 1.0
    // can still cut it at a fractional scale.
    for (const qreal scale : {0.9, 1.0, 1.7}) {
        SCOPED_TRACE(scale);
        const QString codes = panelDrawnText(Quadrant::codes, scale);
        // The expected meanings come from the card's own tables, so an entry added there is
        // checked without a change here.
        for (const auto* table : {&ReferenceCard::variantZones(), &ReferenceCard::subCodes()})
            for (const ReferenceCard::CodeEntry& entry : *table)
                EXPECT_TRUE(codes.contains(entry.meaning)) << entry.meaning.toStdString();
        const QString keys = panelDrawnText(Quadrant::keyboard, scale);
        for (const QString& label : keyboard)
            EXPECT_TRUE(keys.contains(label)) << label.toStdString();
    }
}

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
    // Index 0 in a failure message is the start card; the panels follow in the order of
    // allQuadrants. Starting j at i + 1 keeps a box from being compared with itself.
    for (qsizetype i = 0; i < boxes.size(); ++i)
        for (qsizetype j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " and " << j;

    // A visible widget receives its resize event during the call, so the new layout can be read
    // without a wait.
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
        // A row without keys yields its text alone; joined like the others it would begin with a
        // space.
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
    // The name has to change within the call, as no event loop turn lies between the setter and
    // the check.
    canvas.setHasListings(true);
    EXPECT_EQ(canvas.startCard()->accessibleName(), QStringLiteral("No Listing Selected"));
}

TEST_F(ReferenceCanvasTest, everyPanelIsLaidOutAfreshAtItsScale)
{
    const ReferencePanels::Ink ink{AppStyle::badgeGold(), Qt::white, QColor(255, 255, 255, 140)};
    for (Quadrant quadrant : ReferencePanels::allQuadrants) {
        SCOPED_TRACE(ReferencePanels::title(quadrant).toStdString());
        const qreal width = ReferencePanels::baseWidth(quadrant);
        // With a null painter draw only lays the panel out and returns the height it needs, so the
        // two calls compare heights without painting.
        const qreal one = ReferencePanels::draw(nullptr, quadrant, {}, width, 1, ink);
        const qreal two = ReferencePanels::draw(nullptr, quadrant, {}, 2 * width, 2, ink);
        // Guards the ratio below: a panel that came out empty would otherwise give a meaningless
        // quotient.
        EXPECT_GT(one, 100);
        // Font sizes and line heights may round, so doubling is not exact. A panel 400 high at
        // scale 1 may be 740 to 860 high at scale 2.
        EXPECT_NEAR(two / one, 2, 0.15);
    }
}

TEST_F(ReferenceCanvasTest, aRestedPanelIsDrawnLargerFromItsOuterCornerAndLetsThePointerThrough)
{
    show({1500, 1000});
    rest(Quadrant::interface);
    QWidget* copy = canvas.zoomCopy();
    const QRect base = canvas.panel(Quadrant::interface)->geometry();
    // The copy keeps the left and bottom edges of its panel, give or take a pixel of rounding, so
    // the added size goes up and to the right.
    EXPECT_NEAR(copy->geometry().left(), base.left(), 1);
    EXPECT_NEAR(copy->geometry().bottom(), base.bottom(), 1);
    EXPECT_GT(copy->width(), base.width());
    // The copy lies over the panel it enlarges. If it took mouse events, the panel below would
    // lose the pointer and the zoom would end itself.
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
    // The same canvas is reused, so the narrow picture also shows that nothing of the wide layout
    // stays behind.
    canvas.resize(700, 900);
    EXPECT_TRUE(matchesScreenshot(widgetShot(canvas, QColor(0x1e, 0x1e, 0x20)), canvasShot("ReferenceCanvasNarrow.png")));
}

TEST_F(ReferenceCanvasTest, aGlyphPanelAtScaleTwoLooksAsCommitted)
{
    ReferencePanelView panel(Quadrant::badges, [] {
        return ReferencePanels::Ink{AppStyle::badgeGold(), Qt::white, QColor(255, 255, 255, 140)};
    });
    panel.setScale(2);
    // Rounding up keeps the last row whole: a height of 640.2 needs 641 pixels.
    panel.resize(820, int(std::ceil(panel.heightAt(820))));
    EXPECT_TRUE(matchesScreenshot(widgetShot(panel, QColor(0x1e, 0x1e, 0x20)), canvasShot("GlyphPanelScale2.png")));
}
