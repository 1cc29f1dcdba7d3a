/*
 * Tests the provider marks from geometry up to finished pixels. Path data is first checked as
 * plain points, then the tile's look and painting, and last a strip of marks and badges against a
 * committed picture. A parsing error therefore shows up as wrong coordinates before it shows as a
 * differing image.
 */
#include "Features/Shared/PoweredByBadge.h"
#include "Features/Shared/ProviderBrandMark.h"

#include "Features/Shell/AppStyle.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using Provider = KeychainStore::Provider;

// Lists the raw path elements in order. Closing a subpath can add a line back to its start, so
// such points appear in the expected lists too.
QList<QPointF> pointsOf(const QPainterPath& path)
{
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(QPointF(path.elementAt(i)));
    return points;
}

TEST(ProviderBrandMarkTest, fitsTheViewBoxIntoTheLargestCentredSquareWithoutFlipping)
{
    // The largest square in 100 × 50 has side 50 and is centred at x = 10 + (100 - 50) / 2 = 35.
    // The view box's origin lands at the top left, so y still grows downwards.
    const QPainterPath box = ProviderBrandMark::fitted(QStringLiteral("M0 0L24 24"), 24, QRectF(10, 20, 100, 50));
    EXPECT_EQ(pointsOf(box), (QList<QPointF>{{35, 20}, {85, 70}}));
}

TEST(ProviderBrandMarkTest, drawsPathDataCommandByCommand)
{
    struct Case {
        const char* data;
        QList<QPointF> points;  // in the data's own units
    };
    // Extra pairs after a move are lines: from (10, 10), "m 1 2 3 4" moves to (11, 12) and draws
    // to (14, 16). An incomplete set of numbers draws nothing. After z the next relative line
    // starts from the subpath's start, (1, 1), which is why that point appears twice more.
    const Case cases[] = {
        {"M 1 2 3 4", {{1, 2}, {3, 4}}},
        {"M 10 10 m 1 2 3 4", {{11, 12}, {14, 16}}},
        {"M 0 0 L 5", {{0, 0}}},
        {"M 0 0 C 1 2 3 4 5", {{0, 0}}},
        {"M 1 1 l 2 0 z l 0 3", {{1, 1}, {3, 1}, {1, 1}, {1, 1}, {1, 4}}},
        {"M2 2h3v4H1V0", {{2, 2}, {5, 2}, {5, 6}, {1, 6}, {1, 0}}},
        {"", {}},
    };
    // Fitting a 24-unit box into a 24-unit square gives scale 1 and no offset, so points compare
    // directly with the data's units.
    for (const Case& c : cases)
        EXPECT_EQ(pointsOf(ProviderBrandMark::fitted(QString::fromUtf8(c.data), 24, QRectF(0, 0, 24, 24))), c.points)
            << c.data;
}

TEST(ProviderBrandMarkTest, eachProviderHasItsTileColoursAndName)
{
    EXPECT_EQ(ProviderBrandMark::look(Provider::elevenLabs).displayName, QStringLiteral("ElevenLabs"));
    EXPECT_EQ(ProviderBrandMark::look(Provider::anthropic).displayName, QStringLiteral("Claude"));
    EXPECT_EQ(ProviderBrandMark::look(Provider::fal).displayName, QStringLiteral("Kling"));
    EXPECT_TRUE(ProviderBrandMark::look(Provider::fal).pathData.isEmpty());
    EXPECT_EQ(ProviderBrandMark::look(Provider::anthropic).mark, QColor::fromRgbF(0.851f, 0.467f, 0.341f));
    for (Provider provider : KeychainStore::kProviders)
        EXPECT_FALSE(ProviderBrandMark::officialMark(provider)) << "no official images are shipped";
    EXPECT_EQ(PoweredByBadge::helpText(Provider::anthropic), QStringLiteral("This feature is powered by Claude."));

    // The fal tile without an image: a black square with only its faint border.
    QImage tile(40, 40, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; without this fill the corner's alpha would mean
    // nothing.
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    ProviderBrandMark::paintTile(painter, Provider::fal, 40);
    painter.end();
    EXPECT_EQ(tile.pixelColor(20, 20), QColor(Qt::black));
    EXPECT_EQ(tile.pixelColor(0, 0).alpha(), 0) << "the corners are rounded";
}

TEST(ProviderBrandMarkTest, marksAndBadgesLookAsCommitted)
{
    // The style is applied before the widgets are built, so they are made and measured under the
    // look that was committed.
    AppStyle::apply();
    QWidget strip;
    auto* column = new QVBoxLayout(&strip);
    auto* marks = new QHBoxLayout;
    for (Provider provider : KeychainStore::kProviders)
        marks->addWidget(new ProviderBrandMark(provider, 48));
    // The stretch takes up the spare width, keeping the marks together at the left.
    marks->addStretch(1);
    column->addLayout(marks);
    for (Provider provider : KeychainStore::kProviders)
        column->addWidget(new PoweredByBadge(provider));
    strip.resize(220, 160);
    strip.show();
    EXPECT_TRUE(matchesScreenshot(widgetShot(strip, QColor(30, 30, 30)),
                                  QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/ProviderMarks.png")))));
}

}  // namespace
