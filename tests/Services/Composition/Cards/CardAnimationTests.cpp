/*
 * Checks the motion of intro and outro cards at chosen times, mostly by reading pixels back from
 * small images. Helpers build text pieces, flat colour layers and whole specs, and the tests climb
 * from timing and footage measurements through the choreography of pieces and layers to
 * FrameSource, which must give the same pictures as those parts put together. Time is an argument
 * throughout, so nothing waits for a clock. Entrances are often compared with their own settled
 * state, and a few settled frames are compared with stored images. The last tests cover the
 * diagnostic line and the environment variable that asks for it.
 */
#include "Services/Composition/Cards/CardAnimation.h"

#include "Platform/Fonts.h"
#include "Services/Composition/Cards/CardBackgrounds.h"
#include "Services/Composition/Cards/CardCanvas.h"
#include "support/CardPixels.h"
#include "support/CardSpecFixtures.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"

#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <thread>

using namespace BrandedCards;

namespace {
namespace cardAnimationTest {

// Tall enough that a piece's rise (2 % of the height) is several pixels.
const QSizeF kCard(400, 600);

// The index sets a piece's turn in the stagger, apart from its place in the list, so a test can
// draw the third line by itself and still get the third line's delay.
PlacedPiece piece(const QString& text, double y, TypeRole role, int index)
{
    PlacedPiece placed;
    placed.line = TypesetLine::make(text, Fonts::system(32, QFont::Bold), Qt::white, 0);
    placed.x = (kCard.width() - placed.line.width) / 2;
    placed.y = y;
    placed.role = role;
    placed.index = index;
    return placed;
}

QImage drawnPieces(const QList<PlacedPiece>& pieces, CardEntrance entrance, double time, bool shadow = false,
                   double opacity = 1)
{
    QImage image = CardCanvas::make(kCard);
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    // Set before the pieces are drawn, so that a piece's own fade has to multiply with this
    // opacity instead of replacing it.
    painter.setOpacity(opacity);
    drawChoreographedPieces(pieces, entrance, time, kCard, shadow, painter);
    return image;
}

// Where a piece's text shows, leaving out its faintest antialiased fringe.
QRect ink(const QImage& image)
{
    return CardPixels::bounds(image, [](const QColor& pixel) { return pixel.alpha() > 24; });
}

// Text this large has pixels that are wholly covered, so the strongest alpha in the image reads as
// the opacity the line was drawn with.
int strongestAlpha(const QImage& image)
{
    int strongest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            strongest = std::max(strongest, qAlpha(image.pixel(x, y)));
    return strongest;
}

// On black every pixel that isn't black comes from the foreground, which lets the tests find
// layers and text by brightness.
BrandingTheme blackTheme()
{
    BrandingTheme theme;
    theme.backgroundMode = CardBackgroundMode::black;
    return theme;
}

// A whole-card layer image coloured only in one band, so each layer can be found in a frame.
QImage band(const QSizeF& size, const QRectF& deviceBand, const QColor& color)
{
    QImage layer = CardCanvas::make(size);
    QPainter painter(&layer);
    // The painter is left as it is, without CardCanvas::prepare, so the band is given in the
    // image's own pixel rows counted from the top.
    painter.fillRect(deviceBand, color);
    return layer;
}

// Four equal bands from top to bottom. On an 80 × 80 card each is 20 rows high, so the name covers
// rows 20 to 39 and row 30 is its middle.
QList<std::pair<OutroLayer, QImage>> bandLayers(const QSizeF& size)
{
    const double w = size.width();
    const double h = size.height() / 4;
    return {{OutroLayer::chrome, band(size, QRectF(0, 0, w, h), Qt::red)},
            {OutroLayer::name, band(size, QRectF(0, h, w, h), Qt::green)},
            {OutroLayer::details, band(size, QRectF(0, 2 * h, w, h), Qt::blue)},
            {OutroLayer::contacts, band(size, QRectF(0, 3 * h, w, h), Qt::yellow)}};
}

// The hold matters beyond its length: an entrance that would not settle within nine tenths of it
// is played faster. Tests that want the plain timings pass 10.
Spec outroSpecWith(CardEntrance entrance, double hold)
{
    Spec spec;
    spec.agents = {CardSpecFixtures::agent(QStringLiteral("Dana Whitfield"), QColor(90, 120, 160))};
    spec.theme = blackTheme();
    spec.affiliation = QStringLiteral("Harbor & Pine Realty, an independently owned and operated brokerage");
    spec.creatorCredit = QStringLiteral("Produced with Quintara");
    spec.entrance = entrance;
    spec.hold = hold;
    return spec;
}

// All five texts are filled in, so the lines carry the indexes 0 to 4 and the stagger runs to its
// fifth step.
Spec introSpecWith(CardEntrance entrance, double hold, const QString& address = QStringLiteral("1428 Alder Lane"))
{
    Spec spec = introSpec(QStringLiteral("Just listed"), address, QStringLiteral("Light on every side"),
                          QStringLiteral("4 bd · 3 ba · 2,650 sq ft"), QStringLiteral("$1,250,000"), QImage(),
                          blackTheme(), CardStyle::elegant);
    spec.entrance = entrance;
    spec.hold = hold;
    return spec;
}

QString goldenPath(const char* name)
{
    return TestFixtures::path(QStringLiteral("/../Services/Composition/Cards/goldens/")) + QLatin1String(name);
}

TEST(IntroRestTest, settlesAfterTheLastLinesEntranceWithAFloorForTheDisplayMotions)
{
    const QList<PlacedPiece> none;
    QList<PlacedPiece> five(2);
    five[0].index = 4;  // the largest index counts, wherever it stands
    five[1].index = 1;
    struct Case {
        CardEntrance entrance;
        double withoutPieces;
        double withFiveLines;
    };
    // Cascade follows 0.16 + 0.22 × index + 0.5: index 0 rests at 0.66 and index 4 at 0.16 + 0.88
    // + 0.5 = 1.54. Track-in can't rest before its display line has closed up at 1.0, even with no
    // pieces. Fade has nothing to wait for here and gives 0.
    for (const Case& c : {Case{CardEntrance::fade, 0, 0}, Case{CardEntrance::cascade, 0.66, 1.54},
                          Case{CardEntrance::trackIn, 1.0, 1.6}, Case{CardEntrance::writeOn, 1.55, 2.27}}) {
        SCOPED_TRACE(enumStored(c.entrance).toStdString());
        EXPECT_NEAR(introRest(c.entrance, none), c.withoutPieces, 1e-9);
        EXPECT_NEAR(introRest(c.entrance, five), c.withFiveLines, 1e-9);
    }
}

TEST(FloatingEnvelopeTest, fadesInAndOutLinearlyInsideTheHoldOnly)
{
    struct Case {
        double local;
        double hold;
        double expected;
    };
    // The ramp in takes 0.35 s and the ramp out 0.5 s: 0.175 ÷ 0.35 = 0.5 and (3.5 − 3.25) ÷ 0.5 =
    // 0.5. With a hold of 0.6 both shrink to 0.2, so they never overlap. A hold of zero gives 0
    // and not a division by zero.
    for (const Case& c : {Case{-0.1, 3.5, 0}, Case{0, 3.5, 0}, Case{0.175, 3.5, 0.5}, Case{1.5, 3.5, 1},
                          Case{3.25, 3.5, 0.5}, Case{3.5, 3.5, 0}, Case{3.6, 3.5, 0},
                          // A short hold: both ramps are a third of it.
                          Case{0.1, 0.6, 0.5}, Case{0.3, 0.6, 1}, Case{0.5, 0.6, 0.5}, Case{0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.local << " of " << c.hold);
        EXPECT_NEAR(floatingEnvelope(c.local, c.hold), c.expected, 1e-9);
    }
}

TEST(ScrimAlphaTest, brighterFootageBehindTheTextGetsAStrongerScrimWithinBounds)
{
    const auto grey = [](double level) {
        return CardSpecFixtures::solidImage(64, 36, QColor::fromRgbF(level, level, level));
    };
    // The scrim is 0.22 + 0.45 × brightness. The grey is stored as 5 of 255, so 0.22 + 0.45 ×
    // 0.0196 = 0.2288. At 0.98 the sum would be about 0.66 and is held at 0.55; without an image a
    // fixed 0.38 is used.
    EXPECT_NEAR(adaptiveScrimAlpha(grey(0.02)), 0.2288, 0.002);
    EXPECT_DOUBLE_EQ(adaptiveScrimAlpha(grey(0.98)), 0.55);
    EXPECT_DOUBLE_EQ(adaptiveScrimAlpha(QImage()), 0.38);

    // Only the middle (20–80 % across, 25–75 % down) is measured.
    QImage framed = CardSpecFixtures::solidImage(100, 80, Qt::white);
    // This temporary painter ends with the statement, so the image is free to be read on the next
    // line. The grey covers just the measured part; if the white border counted as well, the
    // result would reach the 0.55 cap.
    QPainter(&framed).fillRect(QRect(20, 20, 60, 40), QColor(128, 128, 128));
    EXPECT_NEAR(adaptiveScrimAlpha(framed), 0.22 + 0.45 * 128 / 255, 0.002);
}

TEST(BlurredFillTest, coversTheWholeFrameCentredAndSoftened)
{
    // A 4:3 frame, red on the left half and blue on the right, behind a 9:16 video.
    QImage footage = CardSpecFixtures::solidImage(80, 60, Qt::red);
    QPainter(&footage).fillRect(QRect(40, 0, 40, 60), Qt::blue);
    // To cover the frame the footage is enlarged by the larger of 90 ÷ 80 and 160 ÷ 60, about
    // 2.67, to roughly 213 × 160. Some 62 pixels are cut off at either side, which puts the seam
    // at column 45.
    const QImage fill = blurredFill(footage, QSizeF(90, 160));
    ASSERT_EQ(fill.size(), QSize(90, 160));
    // An empty result means that no pixel is see-through, so the blur must not let the borders
    // fade out.
    EXPECT_EQ(CardPixels::bounds(fill, [](const QColor& pixel) { return pixel.alpha() < 255; }), QRect());
    // Columns 2 and 87 lie more than 40 pixels from the seam, out of the blur's reach, so they
    // must still be pure red and blue.
    EXPECT_EQ(fill.pixel(2, 80), qRgb(255, 0, 0));
    EXPECT_EQ(fill.pixel(87, 80), qRgb(0, 0, 255));
    const QRgb seam = fill.pixel(45, 80);  // the halves meet in the middle, blurred together
    EXPECT_GT(qRed(seam), 60);
    EXPECT_GT(qBlue(seam), 60);

    EXPECT_TRUE(blurredFill(QImage(), QSizeF(90, 160)).isNull());
    EXPECT_TRUE(blurredFill(footage, QSizeF(0, 160)).isNull());
}

TEST(MeanRGBTest, printsTheTruncatedMeanOfEachChannel)
{
    EXPECT_EQ(meanRGB(CardSpecFixtures::solidImage(30, 20, QColor(128, 128, 128))), QStringLiteral("128/128/128"));
    EXPECT_EQ(meanRGB(CardSpecFixtures::solidImage(30, 20, QColor(10, 200, 30))), QStringLiteral("10/200/30"));
    QImage halves = CardSpecFixtures::solidImage(16, 16, Qt::black);
    QPainter(&halves).fillRect(QRect(8, 0, 8, 16), Qt::white);
    // Half black and half white average 127.5, and the fraction is dropped rather than rounded up
    // to 128.
    EXPECT_EQ(meanRGB(halves), QStringLiteral("127/127/127"));
    EXPECT_EQ(meanRGB(QImage()), QStringLiteral("data-nil"));
}

TEST(ChoreographyTest, settledPiecesLookAsTheyDoWithoutAnEntrance)
{
    const QList<PlacedPiece> pieces{piece(QStringLiteral("JUST LISTED"), 400, TypeRole::eyebrow, 0),
                                    piece(QStringLiteral("1428 Alder Lane"), 300, TypeRole::display, 1),
                                    piece(QStringLiteral("$1,250,000"), 200, TypeRole::price, 2)};
    // Fade is the reference in these tests because it leaves the single pieces alone, even at time
    // 0; a fade card moves its foreground as a whole in FrameSource.
    const QImage still = drawnPieces(pieces, CardEntrance::fade, 0);
    EXPECT_EQ(drawnPieces(pieces, CardEntrance::cascade, 5), still);
    EXPECT_EQ(drawnPieces(pieces, CardEntrance::writeOn, 5), still);
    // Track-in re-centres its display line by its advance width; a pixel or two at most.
    const QRect tracked = ink(drawnPieces(pieces, CardEntrance::trackIn, 5));
    const QRect settled = ink(still);
    EXPECT_NEAR(tracked.left(), settled.left(), 2);
    EXPECT_NEAR(tracked.right(), settled.right(), 2);
}

TEST(ChoreographyTest, staggeredPiecesRiseIntoPlaceOneLineAfterAnother)
{
    const PlacedPiece first = piece(QStringLiteral("JUST LISTED"), 400, TypeRole::eyebrow, 0);
    const PlacedPiece third = piece(QStringLiteral("$1,250,000"), 200, TypeRole::price, 2);
    // Drawn with the piece at rest, this gives the place that the moving frames are measured
    // against.
    const QRect settled = ink(drawnPieces({first}, CardEntrance::fade, 0));

    // Cascade: the first line starts at 0.16 s, the third at 0.6 s.
    EXPECT_TRUE(ink(drawnPieces({third}, CardEntrance::cascade, 0.59)).isEmpty());
    EXPECT_TRUE(ink(drawnPieces({first}, CardEntrance::cascade, 0.16)).isEmpty());
    // 0.1 s in: 51.2 % of the motion is left, so it is that much fainter and 0.02 × 600 × 0.512
    // pixels lower.
    const QImage rising = drawnPieces({first}, CardEntrance::cascade, 0.26);
    // The motion lasts 0.5 s and slows down cubically: 0.1 ÷ 0.5 = 0.2 and 0.8³ = 0.512 is left,
    // so the alpha is near 0.488 × 255 ≈ 124 and the line about 6 pixels below its place.
    EXPECT_NEAR(strongestAlpha(rising), 0.488 * 255, 3);
    EXPECT_NEAR(ink(rising).bottom() - settled.bottom(), 6, 2);

    // The other entrances stagger their lines that are not the display line the same way.
    EXPECT_TRUE(ink(drawnPieces({first}, CardEntrance::trackIn, 0.3)).isEmpty());
    EXPECT_FALSE(ink(drawnPieces({first}, CardEntrance::trackIn, 0.35)).isEmpty());
    EXPECT_TRUE(ink(drawnPieces({first}, CardEntrance::writeOn, 1.05)).isEmpty());
    EXPECT_FALSE(ink(drawnPieces({first}, CardEntrance::writeOn, 1.1)).isEmpty());
}

TEST(ChoreographyTest, trackInClosesTheDisplayLinesLettersUpAroundItsCentre)
{
    const PlacedPiece address = piece(QStringLiteral("1428 Alder Lane"), 300, TypeRole::display, 1);
    const QRect settled = ink(drawnPieces({address}, CardEntrance::fade, 0));
    EXPECT_TRUE(ink(drawnPieces({address}, CardEntrance::trackIn, 0)).isEmpty());

    const QImage spreading = drawnPieces({address}, CardEntrance::trackIn, 0.3);
    const QRect spread = ink(spreading);
    // The letters start apart and close up, so the line is wider while moving. It must grow evenly
    // on both sides and stay on its baseline, as this entrance has no rise for the display line.
    EXPECT_GT(spread.width(), settled.width() + 40);
    EXPECT_NEAR(spread.center().x(), settled.center().x(), 6);
    EXPECT_EQ(spread.bottom(), settled.bottom());
    // The display line's motion takes 1 s from time 0, so at 0.3 there is 0.7³ = 0.343 left and
    // the alpha is about 0.657 × 255 ≈ 168.
    EXPECT_NEAR(strongestAlpha(spreading), (1 - std::pow(0.7, 3)) * 255, 3);
}

TEST(ChoreographyTest, writeOnRevealsTheDisplayLineFromTheLeft)
{
    const PlacedPiece address = piece(QStringLiteral("1428 Alder Lane"), 300, TypeRole::display, 1);
    const QRect settled = ink(drawnPieces({address}, CardEntrance::fade, 0));
    EXPECT_TRUE(ink(drawnPieces({address}, CardEntrance::writeOn, 0.1)).isEmpty());

    // A fifth of the way in, 48.8 % of the width plus its margins is revealed, at full strength.
    const QImage revealing = drawnPieces({address}, CardEntrance::writeOn, 0.1 + 1.15 * 0.2);
    const QRect revealed = ink(revealing);
    // The revealed strip begins 8 pixels before the text and ends 8 after it, hence the 16 added
    // to the width; 0.488 is 1 − 0.8³.
    const double edge = address.x - 8 + (address.line.width + 16) * 0.488;
    EXPECT_NEAR(revealed.left(), settled.left(), 1);
    EXPECT_LE(revealed.right(), edge + 1);
    // The edge may fall in a gap between letters, so the last ink can end up to 12 pixels short of
    // it.
    EXPECT_GT(revealed.right(), edge - 12);
    EXPECT_EQ(strongestAlpha(revealing), 255);
}

TEST(ChoreographyTest, theShadowFallsDarkBelowTheTextAndThePaintersOpacityMultiplies)
{
    const QList<PlacedPiece> pieces{piece(QStringLiteral("1428 Alder Lane"), 300, TypeRole::display, 0)};
    // The text is white, and its thin edge pixels stay bright however low their alpha, so a pixel
    // that is both visible and dark can only belong to the shadow. The check below confirms that
    // unshadowed text has none.
    const auto dark = [](const QColor& pixel) { return pixel.alpha() > 8 && qGray(pixel.rgb()) < 64; };
    EXPECT_TRUE(CardPixels::bounds(drawnPieces(pieces, CardEntrance::fade, 0), dark).isEmpty());

    const QImage shadowed = drawnPieces(pieces, CardEntrance::fade, 0, true);
    const QRect text = ink(drawnPieces(pieces, CardEntrance::fade, 0));
    const QRect shade = CardPixels::bounds(shadowed, dark);
    ASSERT_FALSE(shade.isEmpty());
    EXPECT_GT(shade.bottom(), text.bottom());  // offset 0.004 × H down, softened by 0.012 × base
    // The shadow drops by 0.004 × 600 = 2.4 pixels, the blur may carry it three times 2.4 further,
    // and 2 are left for rounding: 11.6 pixels below the text at most.
    EXPECT_LT(shade.bottom(), text.bottom() + 2.4 + 3 * 2.4 + 2);

    EXPECT_NEAR(strongestAlpha(drawnPieces(pieces, CardEntrance::fade, 0, false, 0.5)), 128, 2);
}

TEST(ChoreographyTest, shadowedTextOverABlurredBrightBackdropMatchesItsGolden)
{
    // Bright footage, where white text needs its shadow: a pale sky over a sunlit lawn.
    QImage footage = CardSpecFixtures::solidImage(160, 120, QColor(214, 232, 247));
    {
        // The inner block ends this painter before blurredFill reads the footage.
        QPainter painter(&footage);
        painter.fillRect(QRect(0, 70, 160, 50), QColor(150, 196, 92));
        painter.fillRect(QRect(60, 40, 50, 40), QColor(245, 240, 228));
    }
    const QSizeF size(320, 180);
    QImage frame = blurredFill(footage, size);
    ASSERT_FALSE(frame.isNull());
    const Spec spec = introSpecWith(CardEntrance::cascade, 3.5);
    QPainter painter(&frame);
    CardCanvas::prepare(painter);
    // At 3 s the cascade has long settled at 1.54 s, so the stored image depends on layout, shadow
    // and backdrop but not on the exact timing.
    drawChoreographedPieces(layoutIntro(spec, size, Qt::white).pieces, spec.entrance, 3, size, true, painter);
    painter.end();
    EXPECT_TRUE(matchesScreenshot(frame, goldenPath("FloatingIntroShadowed.png")));
}

TEST(OutroChoreographyTest, layersComeInAtTheirStartsAfterTheChromeWhichIsThereFromTheStart)
{
    const QSizeF size(80, 80);
    const QList<std::pair<OutroLayer, QImage>> layers = bandLayers(size);
    const auto shows = [&](CardEntrance entrance, double time, int bandIndex) {
        const QImage frame = composeChoreographedOutro(outroSpecWith(entrance, 10), layers, time, size);
        // Samples the middle of one band. Even the darkest colour there, blue, has a grey value of
        // 39 at full strength, so a layer that has only just begun to fade in already reads above
        // 0 on the black card.
        return qGray(frame.pixel(40, 10 + 20 * bandIndex)) > 0;
    };
    struct Case {
        CardEntrance entrance;
        double detailsStart;
        double contactsStart;
    };
    // Each start is tested just before and shortly after. Under write-on the details and contacts
    // wait longer, because the name is still being written.
    for (const Case& c : {Case{CardEntrance::writeOn, 0.95, 1.2}, Case{CardEntrance::cascade, 0.5, 0.75},
                          Case{CardEntrance::trackIn, 0.5, 0.75}}) {
        SCOPED_TRACE(enumStored(c.entrance).toStdString());
        EXPECT_TRUE(shows(c.entrance, 0, 0));
        EXPECT_FALSE(shows(c.entrance, c.detailsStart - 0.01, 2));
        EXPECT_TRUE(shows(c.entrance, c.detailsStart + 0.03, 2));
        EXPECT_FALSE(shows(c.entrance, c.contactsStart - 0.01, 3));
        EXPECT_TRUE(shows(c.entrance, c.contactsStart + 0.03, 3));
    }
}

TEST(OutroChoreographyTest, theNameEntersAsEachEntranceDrawsIt)
{
    const QSizeF size(80, 80);
    const QList<std::pair<OutroLayer, QImage>> layers = bandLayers(size);
    const auto frame = [&](CardEntrance entrance, double time) {
        return composeChoreographedOutro(outroSpecWith(entrance, 10), layers, time, size);
    };
    // Write-on reveals it from the left: 0.5 s past its start, 87.5 % of the width.
    const QImage writing = frame(CardEntrance::writeOn, 0.6);
    // The reveal ends at 0.875 × 80 = 70, so column 68 is already green and column 72 still black.
    // 87.5 % is 1 − 0.5³, halfway through a motion of 1 s.
    EXPECT_EQ(writing.pixel(68, 30), qRgb(0, 255, 0));
    EXPECT_EQ(writing.pixel(72, 30), qRgb(0, 0, 0));
    // Cascade fades it in from 0.2 s; track-in from the start, settling from 105 % to full size.
    EXPECT_EQ(frame(CardEntrance::cascade, 0.2).pixel(40, 30), qRgb(0, 0, 0));
    EXPECT_GT(qGreen(frame(CardEntrance::cascade, 0.3).pixel(40, 30)), 0);
    EXPECT_EQ(frame(CardEntrance::trackIn, 0).pixel(40, 30), qRgb(0, 0, 0));
    EXPECT_EQ(frame(CardEntrance::trackIn, 1).pixel(40, 20), qRgb(0, 255, 0));
    // Fade has no choreography of its own: the name is there at once.
    EXPECT_EQ(frame(CardEntrance::fade, 0).pixel(40, 30), qRgb(0, 255, 0));
}

TEST(OutroChoreographyTest, aShortHoldRunsTheEntranceFasterSoItSettlesByNineTenthsOfIt)
{
    const QSizeF size(80, 80);
    const QList<std::pair<OutroLayer, QImage>> layers = bandLayers(size);
    // Write-on settles at 1.7 s; a 1 s hold leaves 0.9 s.
    EXPECT_EQ(composeChoreographedOutro(outroSpecWith(CardEntrance::writeOn, 1), layers, 0.5, size),
              composeChoreographedOutro(outroSpecWith(CardEntrance::writeOn, 10), layers, 0.5 * 1.7 / 0.9, size));
}

TEST(FrameSourceTest, aFadeCardScalesAndFadesItsWholeForegroundInOverItsStylesTime)
{
    const QSizeF size(160, 90);
    for (const CardStyle style : {CardStyle::elegant, CardStyle::bold}) {
        SCOPED_TRACE(enumStored(style).toStdString());
        Spec spec = introSpecWith(CardEntrance::fade, 3.5);
        spec.cardStyle = style;
        const FrameSource source(spec, size);

        // The expected frames are put together by hand: the background alone for the start, then
        // the same with the finished foreground laid over it for the end.
        QImage background = CardCanvas::make(size);
        {
            QPainter painter(&background);
            CardCanvas::prepare(painter);
            drawBackground(spec.theme, 0, size, painter);
        }
        QImage settled = background;
        {
            QPainter painter(&settled);
            painter.drawImage(0, 0, renderForeground(spec, size, std::nullopt));
        }
        // The bold style comes in faster, in 0.32 s against 0.7 s. The frame must equal the
        // settled card at exactly that time, with no trace of scaling or fading left.
        const double duration = style == CardStyle::bold ? 0.32 : 0.7;
        EXPECT_EQ(source.frame(0), background);
        EXPECT_NE(source.frame(duration * 0.5), settled);
        EXPECT_EQ(source.frame(duration), settled);
        EXPECT_EQ(previewFrame(spec, 2, size), settled);
    }
}

TEST(FrameSourceTest, introAndOutroChoreographiesDrawTheSameFramesAsTheirParts)
{
    const QSizeF size(160, 90);
    // The card keeps its layers cut to their ink; laid, moved and clipped they are the whole
    // layers' pixels.
    for (const CardEntrance entrance : {CardEntrance::cascade, CardEntrance::trackIn, CardEntrance::writeOn}) {
        const Spec spec = outroSpecWith(entrance, 3.5);
        const FrameSource source(spec, size);
        for (const double time : {0.3, 0.6, 1.0, 3.0})
            EXPECT_EQ(source.frame(time), composeChoreographedOutro(spec, outroLayerImages(spec, size), time, size))
                << int(entrance) << " at " << time;
    }
    const Spec outro = outroSpecWith(CardEntrance::cascade, 3.5);

    // Five lines under cascade settle at 1.54 s; a 1.5 s hold runs them 1.54 ÷ 1.35 times faster.
    const Spec quick = introSpecWith(CardEntrance::cascade, 1.5);
    const FrameSource quickSource(quick, size);
    const FrameSource unhurried(introSpecWith(CardEntrance::cascade, 10), size);
    // Both sides reach the same moment of the entrance: 0.5 × 1.54 ÷ 1.35 ≈ 0.57 s on the card
    // whose hold of 10 s leaves its timing alone.
    EXPECT_EQ(quickSource.frame(0.5), unhurried.frame(0.5 * 1.54 / 1.35));
    EXPECT_EQ(previewFrame(quick, 0.5, size), quickSource.frame(0.5));
    // Frames depend on their time alone, whatever was asked before.
    const QImage late = quickSource.frame(3);
    // The result is thrown away; the call only goes back in time, so that a source which kept
    // state between frames would fail the next comparison.
    quickSource.frame(0.2);
    EXPECT_EQ(quickSource.frame(3), late);

    // No card image, no frame, whichever kind of animation.
    for (const Spec& spec : {outro, quick, introSpecWith(CardEntrance::fade, 3.5)})
        EXPECT_TRUE(FrameSource(spec, QSizeF(0, 90)).frame(1).isNull());
}

TEST(FrameSourceTest, aLongAddressStaysWhollyOnAPortraitCard)
{
    const QSizeF size(270, 480);
    const Spec spec = introSpecWith(CardEntrance::writeOn, 3.5,
                                    QStringLiteral("18250 Old Ranch Canyon Road, Unit 4B, Rancho Santa Margarita"));
    // Five lines under write-on rest at 2.27 s, well within 0.9 × 3.5 = 3.15 s, so at 3.4 s the
    // whole address is revealed and can be measured.
    const QImage settled = FrameSource(spec, size).frame(3.4);
    const QRect text = CardPixels::bounds(settled, [](const QColor& pixel) { return qGray(pixel.rgb()) > 40; });
    ASSERT_FALSE(text.isEmpty());
    // Insetting the card by 3 pixels demands a margin on all sides; text cut off at an edge would
    // have ink right up to the border and fail.
    EXPECT_TRUE(settled.rect().adjusted(3, 3, -3, -3).contains(text)) << text.x() << "," << text.y() << " "
                                                                       << text.width() << "x" << text.height();
}

TEST(FrameSourceTest, settledAnimatedFramesMatchTheirGoldens)
{
    BrandingTheme brand;
    brand.primaryColorHex = QStringLiteral("#1F3A5F");
    brand.background = CardBackground::softGlow;
    Spec intro = introSpecWith(CardEntrance::cascade, 3.5);
    intro.theme = brand;
    intro.logo = CardSpecFixtures::solidImage(120, 40, QColor(201, 162, 39));
    EXPECT_TRUE(
        matchesScreenshot(FrameSource(intro, QSizeF(480, 270)).frame(3), goldenPath("AnimatedIntroCascade.png")));

    // The intro holds its own copy of the theme, so switching the background here affects the
    // outro alone.
    brand.background = CardBackground::mesh;
    Spec outro = outroSpecWith(CardEntrance::writeOn, 3.5);
    outro.theme = brand;
    EXPECT_TRUE(
        matchesScreenshot(FrameSource(outro, QSizeF(270, 480)).frame(3), goldenPath("AnimatedOutroWriteOn.png")));
}

TEST(DiagProbeTest, reportsHowTheCardsColoursResolvedAndItsFramesMean)
{
    Spec spec = introSpecWith(CardEntrance::fade, 3.5);
    spec.theme = BrandingTheme{};  // primary #101114 on a brand background
    const QString line = diagLine(spec, QSizeF(64, 36), QStringLiteral("intro.mp4"));
    // The brightness can be given exactly: channels of 16, 17 and 20 come to about 17 ÷ 255 =
    // 0.067. The gradient colours and the frame's mean are checked for their form only.
    const QRegularExpression expected(QStringLiteral(
        R"(^diag-card intro\.mp4: thread=main primaryParsed=true sRGBConv=true textColor=#FFFFFF lum=0\.067 )"
        R"(gradBright=#[0-9A-F]{6} gradDark=#[0-9A-F]{6} frameMeanRGB=\d+/\d+/\d+$)"));
    EXPECT_TRUE(expected.match(line).hasMatch()) << line.toStdString();

    spec.theme.primaryColorHex = QStringLiteral("not a colour");
    spec.theme.backgroundMode = CardBackgroundMode::white;
    QString unparsed;
    // Run on a second thread so that the line reports thread=bg. The join comes before the string
    // is read, so the two threads don't touch it at the same time.
    std::thread([&] { unparsed = diagLine(spec, QSizeF(64, 36), QStringLiteral("outro-0.mp4")); }).join();
    EXPECT_TRUE(unparsed.startsWith(QStringLiteral("diag-card outro-0.mp4: thread=bg primaryParsed=false "
                                                   "sRGBConv=false textColor=#141414 lum=0.000 gradBright=nil "
                                                   "gradDark=nil frameMeanRGB=")))
        << unparsed.toStdString();

    testing::internal::CaptureStdout();
    diagProbe(spec, QSizeF(64, 36), QStringLiteral("outro-0.mp4"));
    const std::string printed = testing::internal::GetCapturedStdout();
    // The probe ran on the main thread, so that one field has to be swapped before the rest of the
    // line can be compared. The printed text ends in a newline that diagLine doesn't add.
    const QString onMain = unparsed.replace(QStringLiteral("thread=bg"), QStringLiteral("thread=main"));
    EXPECT_EQ(QString::fromStdString(printed), onMain + QLatin1Char('\n'));
}

TEST(DiagProbeTest, cardClipsReportThemselvesWhenTheEnvironmentNamesTheSwitchWhateverItsValue)
{
    const QByteArray before = qgetenv("QN_DIAG_CARDS");
    // qgetenv gives an empty array both for an unset variable and for one set to nothing, so
    // whether it was set has to be remembered separately.
    const bool wasSet = qEnvironmentVariableIsSet("QN_DIAG_CARDS");
    qunsetenv("QN_DIAG_CARDS");
    EXPECT_FALSE(diagnosticsRequested());
    qputenv("QN_DIAG_CARDS", QByteArray(""));
    EXPECT_TRUE(diagnosticsRequested());
    qputenv("QN_DIAG_CARDS", QByteArray("0"));
    EXPECT_TRUE(diagnosticsRequested());
    // The environment belongs to the whole process, so it is put back for the tests that follow.
    // The checks above are EXPECTs, which carry on after a failure, so this is still reached.
    if (wasSet)
        qputenv("QN_DIAG_CARDS", before);
    else
        qunsetenv("QN_DIAG_CARDS");
}

}  // namespace cardAnimationTest
}  // namespace
