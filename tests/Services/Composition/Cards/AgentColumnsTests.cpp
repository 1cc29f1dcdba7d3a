/*
 * Renders cards off screen and measures the pixels, since the layout shows only in the picture.
 * Logo and photos are solid colours, so the bounds of a colour give the place of a part.
 * CardPixels::toCard turns those bounds into card coordinates, where y grows upwards from the
 * bottom edge. A set of layers limits what renderForeground draws, and std::nullopt draws
 * everything. The last test compares whole foregrounds with stored images.
 */
#include "Services/Composition/Cards/AgentColumns.h"

#include "Services/Composition/Cards/CardLayout.h"
#include "support/CardPixels.h"
#include "support/CardSpecFixtures.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

using namespace BrandedCards;

namespace {

// These three must stay far apart from each other, because the tests find each part by its colour
// alone.
const QColor agentsLogoColour(220, 30, 30);
const QColor agentsFirstPhoto(30, 60, 220);
const QColor agentsSecondPhoto(30, 200, 60);

// The default is 2:1. A width of 1000 makes it 5:1, wide enough for the width limit to decide its
// size.
QImage agentsLogo(int width = 400)
{
    return CardSpecFixtures::solidImage(width, 200, agentsLogoColour);
}

QString agentsGolden(const char* name)
{
    // cleanPath resolves the ".." in the text of the path, leading from the fixtures folder to the
    // goldens.
    return QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Services/Composition/Cards/goldens/"))
                           + QString::fromLatin1(name));
}

QImage agentsComposite(const QList<std::pair<OutroLayer, QImage>>& layers, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without this the layers would be blended over
    // garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Each image is drawn at the origin in list order, so the layers must have the size of the
    // whole card.
    for (const auto& [layer, layerImage] : layers)
        painter.drawImage(0, 0, layerImage);
    return image;
}

}  // namespace

TEST(AgentColumnsTest, oneAgentOnALandscapeCardHasTheLogoLeftADividerAndTheColumnRight)
{
    const Spec spec = CardSpecFixtures::outro(
        {CardSpecFixtures::agent(QStringLiteral("Avery Stone"), agentsFirstPhoto)}, agentsLogo(1000));
    const QSizeF card(1920, 1080);
    // Chrome alone holds the logo, divider and headshot. The name is a layer of its own and is
    // rendered separately below.
    const QImage chrome = renderForeground(spec, card, QSet<OutroLayer> {OutroLayer::chrome});
    ASSERT_EQ(chrome.size(), QSize(1920, 1080));
    ASSERT_EQ(chrome.format(), QImage::Format_ARGB32_Premultiplied);

    // The logo: at most 0.66 × 40 % of the width, centred at (384, 540).
    const QRectF logo = CardPixels::toCard(CardPixels::colourBounds(chrome, agentsLogoColour), 1080);
    EXPECT_NEAR(logo.center().x(), 384, 1);
    EXPECT_NEAR(logo.center().y(), 540, 1);
    // The logo's part of the card is 0.4 × 1920 = 768 wide, so its middle is 384 and the logo
    // measures 0.66 × 768, about 507.
    EXPECT_NEAR(logo.width(), 0.66 * 0.4 * 1920, 2);

    const QColor trim = resolvedTrim(spec.theme);
    const QColor divider = CardPixels::at(chrome, 768, 540);
    EXPECT_NEAR(divider.red(), trim.red(), 30);
    EXPECT_NEAR(divider.green(), trim.green(), 30);
    // Half the width, where a card with two agents has its divider. With one agent it stands at
    // 768 and this spot stays empty.
    EXPECT_EQ(CardPixels::at(chrome, 960, 540).alpha(), 0);

    // The headshot and the name are centred on 70 % of the width.
    const QRectF photo = CardPixels::toCard(CardPixels::colourBounds(chrome, agentsFirstPhoto), 1080);
    // The column is centred in what the divider leaves: (768 + 1920) / 2 = 1344.
    EXPECT_NEAR(photo.center().x(), 1344, 1.5);
    const QRectF name = CardPixels::toCard(
        CardPixels::inkBounds(renderForeground(spec, card, QSet<OutroLayer> {OutroLayer::name})), 1080);
    EXPECT_NEAR(name.center().x(), 1344, 3);
    // With y growing upwards, this says that the top of the name lies below the bottom of the
    // photo.
    EXPECT_LT(name.y() + name.height(), photo.y());
}

TEST(AgentColumnsTest, twoAgentsStandSideBySideOnALandscapeCardAndStackCompactOnAPortraitOne)
{
    const Spec spec
        = CardSpecFixtures::outro({CardSpecFixtures::agent(QStringLiteral("Avery Stone"), agentsFirstPhoto),
                                   CardSpecFixtures::agent(QStringLiteral("Jordan Vale"), agentsSecondPhoto)},
                                  agentsLogo());
    const QImage landscape = renderForeground(spec, {960, 540}, QSet<OutroLayer> {OutroLayer::chrome});
    const QRectF left = CardPixels::toCard(CardPixels::colourBounds(landscape, agentsFirstPhoto), 540);
    const QRectF right = CardPixels::toCard(CardPixels::colourBounds(landscape, agentsSecondPhoto), 540);
    // 0.26 and 0.74 mirror each other about the middle: centres at 249.6 and 710.4, either side of
    // the divider at 480.
    EXPECT_NEAR(left.center().x(), 0.26 * 960, 1.5);
    EXPECT_NEAR(right.center().x(), 0.74 * 960, 1.5);
    EXPECT_NEAR(left.y(), right.y(), 1);
    EXPECT_NEAR(left.width(), (0.22 - 0.012) * 540, 2.5);
    const QColor trim = resolvedTrim(spec.theme);
    EXPECT_NEAR(CardPixels::at(landscape, 480, 270).green(), trim.green(), 30);
    const QRectF logo = CardPixels::toCard(CardPixels::colourBounds(landscape, agentsLogoColour), 540);
    EXPECT_NEAR(logo.center().x(), 480, 1);
    // The logo stands above the photos, its lower edge higher than their upper one.
    EXPECT_GT(logo.y(), left.y() + left.height());

    const QImage portrait = renderForeground(spec, {540, 960}, QSet<OutroLayer> {OutroLayer::chrome});
    const QRectF upper = CardPixels::toCard(CardPixels::colourBounds(portrait, agentsFirstPhoto), 960);
    const QRectF lower = CardPixels::toCard(CardPixels::colourBounds(portrait, agentsSecondPhoto), 960);
    EXPECT_NEAR(upper.center().x(), 270, 1.5);
    EXPECT_NEAR(lower.center().x(), 270, 1.5);
    // Photo sizes follow the shorter side, 540 on both cards: about 112 side by side, but only
    // about 69 when stacked.
    EXPECT_NEAR(upper.width(), (0.14 - 0.012) * 540, 2.5);  // compact
    // The first agent is on top, and more than 38.4 units separate the two photos.
    EXPECT_GT(upper.y(), lower.y() + lower.height() + 0.04 * 960);
    // No divider between stacked columns: down the middle only the rings are trim-coloured.
    const QRect middle = CardPixels::colourBounds(portrait.copy(269, 0, 3, 960), trim, 30);
    int trimPixels = 0;
    // Counts the rows of the middle column that are trim-coloured and more than half opaque. A
    // divider running down it would colour far more than the 40 allowed.
    for (int y = 0; y < 960; ++y) {
        const QColor pixel = portrait.pixelColor(270, y);
        trimPixels += pixel.alpha() > 128 && std::abs(pixel.green() - trim.green()) < 30
            && std::abs(pixel.red() - trim.red()) < 30;
    }
    // Guards the count below: trim colour is found in the middle strip, so a low count cannot come
    // from its being absent altogether.
    EXPECT_FALSE(middle.isEmpty());
    EXPECT_LT(trimPixels, 40);
}

TEST(AgentColumnsTest, onlyTheFirstTwoAgentsAreDrawn)
{
    const QList<AgentBlock> two = {CardSpecFixtures::agent(QStringLiteral("Avery Stone"), agentsFirstPhoto),
                                   CardSpecFixtures::agent(QStringLiteral("Jordan Vale"), agentsSecondPhoto)};
    // Magenta occurs in neither other photo, so a third agent that was drawn would change the
    // image and break the equality.
    const QList<AgentBlock> three
        = two + QList<AgentBlock> {CardSpecFixtures::agent(QStringLiteral("Casey Moor"), Qt::magenta)};
    // Both shapes are tried because agents are placed side by side on one and stacked on the
    // other.
    for (const QSizeF card : {QSizeF(480, 270), QSizeF(270, 480)})
        EXPECT_EQ(renderForeground(CardSpecFixtures::outro(three), card, std::nullopt),
                  renderForeground(CardSpecFixtures::outro(two), card, std::nullopt));
}

TEST(AgentColumnsTest, aLayerImageHoldsOnlyItsOwnPartsAndTheLayersMakeUpTheWhole)
{
    const Spec spec = CardSpecFixtures::outro(
        {CardSpecFixtures::agent(QStringLiteral("Avery Stone"), agentsFirstPhoto)}, agentsLogo());
    for (const QSize card : {QSize(480, 270), QSize(270, 480)}) {
        const QList<std::pair<OutroLayer, QImage>> layers = outroLayerImages(spec, card);
        ASSERT_EQ(layers.size(), 4);
        for (qsizetype i = 0; i < layers.size(); ++i) {
            EXPECT_EQ(layers[i].first, kOutroLayers[i]);
            EXPECT_FALSE(CardPixels::inkBounds(layers[i].second).isEmpty()) << i;
        }
        // Picking a layer by index relies on the order of kOutroLayers, which the loop above has
        // just checked.
        const QImage& name = layers[1].second;
        EXPECT_TRUE(CardPixels::colourBounds(name, agentsFirstPhoto).isEmpty());
        EXPECT_TRUE(CardPixels::colourBounds(name, agentsLogoColour).isEmpty());
        // Nothing of the footer: the bottom fifth is empty.
        EXPECT_GT(CardPixels::toCard(CardPixels::inkBounds(name), card.height()).y(), 0.2 * card.height());

        const QImage whole = renderForeground(spec, card, std::nullopt);
        const QImage composite = agentsComposite(layers, card);
        // The layers do not overlap, so stacking them gives the whole foreground.
        qsizetype differing = 0;
        // Only alpha is compared, and differences up to 8 pass. The limit is a 500th of the
        // pixels, 259 of the 129600 here.
        for (int y = 0; y < card.height(); ++y)
            for (int x = 0; x < card.width(); ++x)
                if (std::abs(qAlpha(whole.pixel(x, y)) - qAlpha(composite.pixel(x, y))) > 8)
                    ++differing;
        EXPECT_LT(differing, card.width() * card.height() / 500) << card.width();
    }
}

TEST(AgentColumnsTest, aCardWithoutAgentsDrawsItsIntroWhateverTheLayersAndItsFooterWithTheChrome)
{
    Spec spec = CardSpecFixtures::intro(agentsLogo());
    spec.affiliation = QStringLiteral("Brokered by Harbor & Vine");
    const QSize card(480, 270);
    const QImage withChrome = renderForeground(spec, card, QSet<OutroLayer> {OutroLayer::chrome});
    // Without agents the logo is drawn even though only the name layer is asked for. Just the
    // footer depends on chrome being in the set.
    const QImage withoutChrome = renderForeground(spec, card, QSet<OutroLayer> {OutroLayer::name});

    const IntroLayout layout = layoutIntro(spec, card, cardTextColor(spec.theme));
    const QRectF logo = CardPixels::toCard(CardPixels::colourBounds(withoutChrome, agentsLogoColour), 270);
    EXPECT_NEAR(logo.center().x(), layout.logoRect.center().x(), 1);
    EXPECT_NEAR(logo.center().y(), layout.logoRect.center().y(), 1);
    // 0.07 × 270 = 18.9, so the strip copied below starts at image row 251 and is 18 rows high.
    // Image rows count from the top, unlike card coordinates.
    const double footerTop = 0.05 * 270 + 0.02 * 270;
    const auto inFooter = [&](const QImage& image) {
        return !CardPixels::bounds(image.copy(0, int(270 - footerTop), 480, int(footerTop)), [](const QColor& p) {
                    return p.alpha() > 0;
                }).isEmpty();
    };
    EXPECT_TRUE(inFooter(withChrome));
    EXPECT_FALSE(inFooter(withoutChrome));
    // Every piece of text stays on the card.
    for (const PlacedPiece& piece : layout.pieces) {
        // x is the left edge of a piece, so adding the line's width gives its right edge, which
        // may reach 480 but not pass it.
        EXPECT_GE(piece.x, 0);
        EXPECT_LE(piece.x + piece.line.width, 480);
    }
}

TEST(AgentColumnsTest, aCardThatCannotBeMadeGivesNoImage)
{
    // One side of zero is enough: a single foreground comes back as a null image, the layers as an
    // empty list.
    EXPECT_TRUE(renderForeground(CardSpecFixtures::intro(), {0, 270}, std::nullopt).isNull());
    EXPECT_TRUE(
        outroLayerImages(CardSpecFixtures::outro({CardSpecFixtures::agent(QStringLiteral("A"))}), {480, 0}).isEmpty());
}

TEST(AgentColumnsTest, foregroundsMatchTheirReferences)
{
    EXPECT_TRUE(matchesScreenshot(renderForeground(CardSpecFixtures::intro(agentsLogo()), {480, 270}, std::nullopt),
                                  agentsGolden("IntroForeground480x270.png")));
    // A portrait film's closing call to action: contacts under a heading, the footer below.
    AgentBlock callToAction = CardSpecFixtures::agent(QStringLiteral("Get in touch"));
    // With title and brokerage cleared, the name is left to act as the heading over the contacts.
    callToAction.title.clear();
    callToAction.brokerage.clear();
    callToAction.contactItems.append({ContactKind::website, QStringLiteral("harborandvine.example")});
    EXPECT_TRUE(matchesScreenshot(renderForeground(CardSpecFixtures::outro({callToAction}), {270, 480}, std::nullopt),
                                  agentsGolden("OutroForeground270x480.png")));
    EXPECT_TRUE(matchesScreenshot(
        renderForeground(CardSpecFixtures::outro(
                             {CardSpecFixtures::agent(QStringLiteral("Avery Stone"), agentsFirstPhoto)}, agentsLogo()),
                         {480, 270}, std::nullopt),
        agentsGolden("OutroForeground480x270.png")));
}
