/*
 * Checks how a card's theme, style and texts become the colours, fonts and line lists that the
 * card is drawn from. The tests go from the bottom up: text and trim colours out of a theme, then
 * one font, then the font, kerning and colour of one line, and last the whole specs for intro and
 * outro cards. Most work through tables of inputs whose rows hold the fallbacks for colours and
 * faces that can't be used. No card is drawn here.
 */
#include "Services/Composition/Cards/BrandedCards.h"

#include "Platform/Fonts.h"
#include "Services/Composition/Cards/CardColor.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

using namespace BrandedCards;

// The mode picks which colours matter: under black or white the primary has no say in the
// background, so those rows give a primary that would lead to the opposite text colour if it were
// read by mistake.
BrandingTheme themeOf(CardBackgroundMode mode, const char* primary, const char* accent = "#C9A227",
                      const char* trim = "")
{
    BrandingTheme theme;
    theme.backgroundMode = mode;
    theme.primaryColorHex = QString::fromUtf8(primary);
    theme.accentColorHex = QString::fromUtf8(accent);
    theme.trimColorHex = QString::fromUtf8(trim);
    return theme;
}

AgentBlock agentWith(const char* name, const char* title, const char* brokerage, QList<CardContact> contacts = {})
{
    AgentBlock agent;
    agent.name = QString::fromUtf8(name);
    agent.title = QString::fromUtf8(title);
    agent.brokerage = QString::fromUtf8(brokerage);
    agent.contactItems = std::move(contacts);
    return agent;
}

// QColor compares 16-bit channels. 0.08 is stored as 5243 there, while the byte colour #141414
// would be 20 × 257 = 5140 and so compare unequal, though both print the same hex.
const QColor kNearBlack = QColor::fromRgbF(0.08f, 0.08f, 0.08f);

TEST(BrandedCardsTest, textColorFollowsTheBackground)
{
    // The limit for dark lies between two neighbouring greys: 153 ÷ 255 = 0.6 still takes white
    // text, 154 ÷ 255 ≈ 0.604 takes near-black. A primary that doesn't parse counts as dark.
    const struct {
        BrandingTheme theme;
        QColor text;
        bool dark;
    } cases[] = {
        {themeOf(CardBackgroundMode::black, "#FFFFFF"), Qt::white, true},
        {themeOf(CardBackgroundMode::white, "#000000"), kNearBlack, false},
        {themeOf(CardBackgroundMode::brand, "#FFFFFF"), kNearBlack, false},
        {themeOf(CardBackgroundMode::brand, "#101114"), Qt::white, true},
        {themeOf(CardBackgroundMode::brand, "not a colour"), Qt::white, true},
        // Grey 153 is exactly 0.6: still dark.
        {themeOf(CardBackgroundMode::brand, "#999999"), Qt::white, true},
        {themeOf(CardBackgroundMode::brand, "#9A9A9A"), kNearBlack, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme.primaryColorHex.toStdString());
        EXPECT_EQ(cardTextColor(c.theme), c.text);
        EXPECT_EQ(c.theme.isDarkBackground(), c.dark);
    }
}

TEST(BrandedCardsTest, trimKeepsContrastWithTheBackground)
{
    // A usable trim of the theme's own wins, and on a brand background the accent comes next. On
    // black and white cards the accent is passed over, so the blue never shows up there. What
    // remains is gold on dark backgrounds and bronze on light ones. The #858585 row is 133 ÷ 255 ≈
    // 0.52: dark by the 0.6 limit for text, yet its trim is a dark grey, so the two choices don't
    // share one threshold.
    const struct {
        BrandingTheme theme;
        const char* trim;
    } cases[] = {
        {themeOf(CardBackgroundMode::brand, "#CBA15B", "#C9A227", "#CBA15B"), "#8A6D34"},
        {themeOf(CardBackgroundMode::brand, "#101114", "#3366FF", ""), "#3366FF"},
        {themeOf(CardBackgroundMode::brand, "#101114", "nope", ""), "#CBA15B"},
        {themeOf(CardBackgroundMode::brand, "#101114", "#3366FF", "#FF0000"), "#FF0000"},
        {themeOf(CardBackgroundMode::black, "#FFFFFF", "#3366FF", ""), "#CBA15B"},
        {themeOf(CardBackgroundMode::white, "#000000", "#3366FF", ""), "#8A6D34"},
        // A trim too close to black on black: the gold.
        {themeOf(CardBackgroundMode::black, "#FFFFFF", "#3366FF", "#0A0A0A"), "#CBA15B"},
        // On a bronze background the gold stands out.
        {themeOf(CardBackgroundMode::brand, "#8A6D34", "#C9A227", "#8A6D34"), "#CBA15B"},
        // Just over half light: the bronze is too close as well, so a dark grey.
        {themeOf(CardBackgroundMode::brand, "#858585", "#C9A227", "#858585"), "#383838"},
        // Unreadable primary: the dark grey 0.07 stands behind.
        {themeOf(CardBackgroundMode::brand, "??", "#111111", ""), "#CBA15B"},
        // Gold on a mid-light background that matches gold and bronze alike.
        {themeOf(CardBackgroundMode::brand, "#A0A0A0", "#A0A0A0", ""), "#8A6D34"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme.primaryColorHex.toStdString() + " " + c.theme.trimColorHex.toStdString());
        // Hex strings are compared rather than colours, so a difference below one 8-bit step
        // doesn't matter and a failure prints readable values.
        EXPECT_EQ(CardColor::hexString(resolvedTrim(c.theme)).toStdString(), c.trim);
    }
}

TEST(BrandedCardsTest, themeFontPicksWeightThenFace)
{
    // The two flags are headline and bold style. Bold style alone leaves the weight normal; it
    // only lifts a headline from DemiBold to ExtraBold.
    EXPECT_EQ(themeFont(std::nullopt, 30, false, true).weight(), QFont::Normal);
    EXPECT_EQ(themeFont(std::nullopt, 30, true, false).weight(), QFont::DemiBold);
    EXPECT_EQ(themeFont(std::nullopt, 30, true, true).weight(), QFont::ExtraBold);
    EXPECT_DOUBLE_EQ(themeFont(std::nullopt, 30.5, false, false).pointSizeF(), 30.5);

    const QString system = Fonts::system(30, QFont::Normal).family();
    EXPECT_EQ(themeFont(std::nullopt, 30, false, false).family(), system);
    EXPECT_EQ(themeFont(QStringLiteral("system-serif"), 30, true, false).family(),
              Fonts::system(30, QFont::Normal, Fonts::Design::serif).family());
    EXPECT_EQ(themeFont(QStringLiteral("system-serif"), 30, true, false).weight(), QFont::DemiBold);
    EXPECT_EQ(themeFont(QStringLiteral("Didot"), 30, false, false).family(), *Fonts::family(QStringLiteral("Didot")));

    // A face that can't be had changes the family alone: the weight worked out from the flags
    // stays.
    const QFont missing = themeFont(QStringLiteral("Zapfino"), 30, true, true);
    EXPECT_EQ(missing.family(), system);
    EXPECT_EQ(missing.weight(), QFont::ExtraBold);
    EXPECT_EQ(themeFont(QString(), 30, false, false).family(), system);
}

TEST(BrandedCardsTest, lineFontWithoutTypography)
{
    Spec spec;
    spec.theme.fontName = QStringLiteral("Futura-Medium");
    // The scale is a share of the base length: 0.05 × 1000 = 50 points. The kern is 0.03 of that
    // size, 50 × 0.03 = 1.5, and kernRatio keeps the share itself so that the spacing can follow
    // if the size changes.
    const LineFont elegant = lineFont(0.05, false, TypeRole::supporting, 1000, spec, Qt::white);
    EXPECT_DOUBLE_EQ(elegant.font.pointSizeF(), 50);
    EXPECT_DOUBLE_EQ(elegant.kern, 1.5);
    EXPECT_DOUBLE_EQ(elegant.kernRatio, 0.03);
    EXPECT_EQ(elegant.font.family(), *Fonts::family(QStringLiteral("Futura")));
    // The supporting line is drawn at 78 % strength, while the bold headline below keeps the full
    // colour. The tolerance covers the rounding of alpha to an integer channel.
    EXPECT_NEAR(elegant.color.alphaF(), 0.78, 0.002);

    spec.cardStyle = CardStyle::bold;
    spec.theme.fontName.reset();
    const LineFont bold = lineFont(0.05, true, TypeRole::display, 1000, spec, Qt::white);
    // Bold style enlarges this headline by 1.24: 50 × 1.24 = 62.
    EXPECT_DOUBLE_EQ(bold.font.pointSizeF(), 62);
    EXPECT_EQ(bold.font.weight(), QFont::ExtraBold);
    EXPECT_EQ(bold.color, QColor(Qt::white));
}

TEST(BrandedCardsTest, lineFontByTypographyRole)
{
    Spec spec;
    spec.typography = CardTypography::resolve(QStringLiteral("signature"));
    ASSERT_TRUE(spec.typography);
    // With a typography the role decides face, size and kern together. The base size is 0.04 ×
    // 1000 = 40; only the script display face is enlarged, to 40 × 1.28 = 51.2, and its letters
    // get no extra space. The other kerns are 0.22, 0.02 and 0.05 of the size.
    const struct {
        TypeRole role;
        double size;
        double kern;
        const char* face;
    } cases[] = {
        {TypeRole::eyebrow, 40, 40 * 0.22, "AvenirNext-DemiBold"},
        {TypeRole::display, 40 * 1.28, 0, "SnellRoundhand-Bold"},
        {TypeRole::supporting, 40, 0.8, "AvenirNext-Regular"},
        {TypeRole::price, 40, 2, "AvenirNext-Medium"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        const LineFont chosen = lineFont(0.04, false, c.role, 1000, spec, Qt::white);
        EXPECT_DOUBLE_EQ(chosen.font.pointSizeF(), c.size);
        EXPECT_NEAR(chosen.kern, c.kern, 1e-9);
        EXPECT_NEAR(chosen.kernRatio, c.kern / c.size, 1e-12);
        EXPECT_EQ(chosen.font, *Fonts::named(QString::fromUtf8(c.face), c.size));
    }

    // A face that maps to nothing: the theme's font of the unscaled size, the role's kern.
    spec.typography->displayFont = QStringLiteral("NoSuchFace");
    // Without the script flag the display line is spaced by 0.02 of its size, 40 × 0.02 = 0.8,
    // where the script face had 0.
    spec.typography->displayIsScript = false;
    const LineFont fallback = lineFont(0.04, true, TypeRole::display, 1000, spec, Qt::white);
    EXPECT_EQ(fallback.font, themeFont(std::nullopt, 40, true, false));
    EXPECT_DOUBLE_EQ(fallback.kern, 0.8);
}

TEST(BrandedCardsTest, introSpecSkipsEmptyTextsAndTrimsOnlyTheEyebrow)
{
    // Five texts go in and four lines come out, since the missing one leaves no gap: index 2 is
    // already the facts line and index 3 the price. The eyebrow is also turned to capitals after
    // trimming.
    const Spec spec = introSpec(QStringLiteral("  just listed \n"), QStringLiteral("12 Elm St"), QString(),
                                QStringLiteral("3 bd · 2 ba"), QStringLiteral("$900,000"), QImage(), BrandingTheme(),
                                CardStyle::bold);
    ASSERT_EQ(spec.lines.size(), 4);
    EXPECT_EQ(spec.lines[0].text, QStringLiteral("JUST LISTED"));
    EXPECT_EQ(spec.lines[0].role, TypeRole::eyebrow);
    EXPECT_DOUBLE_EQ(spec.lines[0].scale, 0.03);
    EXPECT_FALSE(spec.lines[0].isHeadline);
    EXPECT_EQ(spec.lines[1].role, TypeRole::display);
    EXPECT_DOUBLE_EQ(spec.lines[1].scale, 0.072);
    EXPECT_TRUE(spec.lines[1].isHeadline);
    EXPECT_DOUBLE_EQ(spec.lines[2].scale, 0.032);
    EXPECT_EQ(spec.lines[3].role, TypeRole::price);
    EXPECT_DOUBLE_EQ(spec.lines[3].scale, 0.046);
    EXPECT_TRUE(spec.lines[3].isHeadline);
    EXPECT_EQ(spec.cardStyle, CardStyle::bold);
    EXPECT_TRUE(spec.agents.isEmpty());
    EXPECT_EQ(spec.entrance, CardEntrance::fade);
    EXPECT_EQ(spec.hold, 3.5);
    EXPECT_FALSE(spec.typography);

    // Only the eyebrow is trimmed before the test for emptiness, so its three spaces vanish while
    // the address's three spaces still count as text.
    const Spec blank =
        introSpec(QStringLiteral("   "), QStringLiteral("   "), QString(), QString(), QString(), QImage(), {}, {});
    ASSERT_EQ(blank.lines.size(), 1) << "spaces make an address line, never an eyebrow";
    EXPECT_EQ(blank.lines[0].text, QStringLiteral("   "));
}

TEST(BrandedCardsTest, outroSpecKeepsAgentsWithSomethingToShow)
{
    const auto outro = [](const QList<AgentBlock>& agents) {
        return outroSpec(agents, QImage(), BrandingTheme(), CardStyle::elegant, QStringLiteral("Aff"),
                         QStringLiteral("Credit"), QImage(), std::nullopt, CardEntrance::cascade);
    };
    // A title alone is nothing to show. With no agent left the card would be blank, so a single
    // thank-you headline takes their place.
    const Spec titlesOnly = outro({agentWith("", "Realtor", "")});
    EXPECT_TRUE(titlesOnly.agents.isEmpty());
    ASSERT_EQ(titlesOnly.lines.size(), 1);
    EXPECT_EQ(titlesOnly.lines[0].text, QStringLiteral("Thank you for watching"));
    EXPECT_DOUBLE_EQ(titlesOnly.lines[0].scale, 0.05);
    EXPECT_TRUE(titlesOnly.lines[0].isHeadline);
    EXPECT_EQ(titlesOnly.lines[0].role, TypeRole::display);

    // A name, a brokerage or one contact is each enough to make an agent count.
    for (const AgentBlock& agent : {agentWith("Ana", "", ""), agentWith("", "", "Elm Realty"),
                                    agentWith("", "", "", {{ContactKind::email, QStringLiteral("a@b.c")}})}) {
        const Spec spec = outro({agentWith("", "Realtor", ""), agent});
        // The choice is made for the list as a whole: one agent with something to show keeps the
        // title-only agent beside it too, so both remain and no thank-you line is added.
        EXPECT_EQ(spec.agents.size(), 2);
        EXPECT_TRUE(spec.lines.isEmpty());
        EXPECT_EQ(spec.affiliation, QStringLiteral("Aff"));
        EXPECT_EQ(spec.creatorCredit, QStringLiteral("Credit"));
        EXPECT_EQ(spec.entrance, CardEntrance::cascade);
        EXPECT_FALSE(spec.affiliationProminent);
        EXPECT_FALSE(spec.showsEqualHousing);
        EXPECT_EQ(spec.hold, 3.5);
    }
}

}  // namespace
