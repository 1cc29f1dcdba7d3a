/*
 * Settles how a card looks and what it says before anything is laid out. The colour and font
 * functions work by falling back: the theme's or typography's own choice first, then a standard
 * one when it is missing, unreadable or, for the trim, too close to the background. introSpec and
 * outroSpec gather texts and pictures into a Spec, whose lines carry sizes relative to the card,
 * which lineFont later turns into pixels.
 */
#include "Services/Composition/Cards/BrandedCards.h"

#include "Platform/Fonts.h"
#include "Services/Composition/Cards/CardColor.h"

#include <algorithm>
#include <cmath>

namespace BrandedCards {

namespace {

const QColor kGold = QColor::fromRgb(0xCB, 0xA1, 0x5B);
const QColor kBronze = QColor::fromRgb(0x8A, 0x6D, 0x34);

QColor grey(double white)
{
    return QColor::fromRgbF(float(white), float(white), float(white));
}

// The neutral grey of text on a light card.
QColor nearBlack()
{
    return grey(0.08);
}

// A plain difference of luminance, so two different hues of equal lightness do not count as
// contrasting.
bool contrasts(const QColor& color, double backgroundLuminance)
{
    return std::abs(CardColor::relativeLuminance(color) - backgroundLuminance) >= 0.1;
}

}  // namespace

QColor cardTextColor(const BrandingTheme& theme)
{
    return theme.isDarkBackground() ? QColor(Qt::white) : nearBlack();
}

// Tries up to three colours: the theme's choice or its default, then the standard gold or bronze,
// then a grey. The first two must stand out from the background. A black trim on a black card
// differs by 0, so gold takes its place.
QColor resolvedTrim(const BrandingTheme& theme)
{
    QColor background;
    QColor candidate;
    switch (theme.backgroundMode) {
    case CardBackgroundMode::black:
        background = Qt::black;
        candidate = CardColor::fromHex(theme.trimColorHex).value_or(kGold);
        break;
    case CardBackgroundMode::white:
        background = Qt::white;
        candidate = CardColor::fromHex(theme.trimColorHex).value_or(kBronze);
        break;
    case CardBackgroundMode::brand:
        background = CardColor::fromHex(theme.primaryColorHex).value_or(grey(0.07));
        // On a brand background the accent colour stands in for a missing trim before gold does.
        candidate = CardColor::fromHex(theme.trimColorHex)
                        .or_else([&] { return CardColor::fromHex(theme.accentColorHex); })
                        .value_or(kGold);
        break;
    }
    const double backgroundLuminance = CardColor::relativeLuminance(background);
    const bool lightBackground = backgroundLuminance > 0.5;
    if (contrasts(candidate, backgroundLuminance))
        return candidate;
    candidate = lightBackground ? kBronze : kGold;
    if (contrasts(candidate, backgroundLuminance))
        return candidate;
    // The last resort is not tested: dark grey on a light background, light grey on a dark one.
    return grey(lightBackground ? 0.22 : 0.85);
}

QFont themeFont(const std::optional<QString>& token, double size, bool headline, bool heavy)
{
    // `heavy` has an effect on headlines only.
    const QFont::Weight weight = headline && heavy ? QFont::ExtraBold : headline ? QFont::DemiBold : QFont::Normal;
    if (!token)
        return Fonts::system(size, weight);
    if (*token == QLatin1String("system-serif"))
        return Fonts::system(size, weight, Fonts::Design::serif);
    if (*token == QLatin1String("system-rounded"))
        return Fonts::system(size, weight, Fonts::Design::rounded);
    return Fonts::named(*token, size).value_or(Fonts::system(size, weight));
}

LineFont lineFont(double scale, bool headline, TypeRole role, double base, const Spec& spec, const QColor& textColor)
{
    // A scale of 0.072 on a card whose shorter side is 1080 gives 77.76, or about 96.4 in the bold
    // style.
    const double size = scale * base * (spec.cardStyle == CardStyle::bold ? 1.24 : 1.0);
    LineFont chosen;
    chosen.color = headline ? textColor : CardColor::withAlpha(textColor, 0.78);
    // Also the fallback when a typography's face cannot be had; it then uses the plain size,
    // without displayScale, while the role's letter spacing stays.
    const auto themed = [&] {
        return themeFont(spec.theme.fontName, size, headline, headline && spec.cardStyle == CardStyle::bold);
    };
    if (!spec.typography) {
        chosen.font = themed();
        chosen.kern = 0.03 * size;
    } else {
        const CardTypography& type = *spec.typography;
        QString name;
        double fontSize = size;
        switch (role) {
        case TypeRole::eyebrow:
            name = type.eyebrowFont;
            chosen.kern = size * type.eyebrowTracking;
            break;
        case TypeRole::display:
            name = type.displayFont;
            fontSize = size * type.displayScale;
            // The letters of a script face join up, and extra spacing would pull the strokes
            // apart.
            chosen.kern = type.displayIsScript ? 0 : 0.02 * size;
            break;
        case TypeRole::supporting:
            name = type.supportingFont;
            chosen.kern = 0.02 * size;
            break;
        case TypeRole::price:
            name = type.priceFont;
            chosen.kern = 0.05 * size;
            break;
        }
        chosen.font = Fonts::named(name, fontSize).value_or(themed());
    }
    const double pointSize = chosen.font.pointSizeF();
    // A font sized in pixels reports a point size of -1, hence the test. The ratio lets letter
    // spacing shrink along with the font.
    chosen.kernRatio = pointSize > 0 ? chosen.kern / pointSize : 0;
    return chosen;
}

Spec introSpec(const QString& eyebrow, const QString& address, const QString& tagline, const QString& stats,
               const QString& price, const QImage& logo, const BrandingTheme& theme, CardStyle cardStyle)
{
    Spec spec;
    const QString trimmedEyebrow = eyebrow.trimmed().toUpper();
    // An empty text adds no line rather than a blank one. The position in this list also times the
    // entrance, so a blank would show up as a pause.
    if (!trimmedEyebrow.isEmpty())
        spec.lines.append({trimmedEyebrow, 0.03, false, TypeRole::eyebrow});
    if (!address.isEmpty())
        spec.lines.append({address, 0.072, true, TypeRole::display});
    if (!tagline.isEmpty())
        spec.lines.append({tagline, 0.034, false, TypeRole::supporting});
    if (!stats.isEmpty())
        spec.lines.append({stats, 0.032, false, TypeRole::supporting});
    if (!price.isEmpty())
        spec.lines.append({price, 0.046, true, TypeRole::price});
    spec.logo = logo;
    spec.theme = theme;
    spec.cardStyle = cardStyle;
    return spec;
}

Spec outroSpec(const QList<AgentBlock>& agents, const QImage& logo, const BrandingTheme& theme, CardStyle cardStyle,
               const QString& affiliation, const QString& creatorCredit, const QImage& creatorMark,
               const std::optional<CardTypography>& typography, CardEntrance entrance)
{
    Spec spec;
    // A name, a brokerage or a contact makes an agent worth showing; a title or photo alone does
    // not. One such agent keeps the whole list. With none, the list stays empty and the closing
    // line is laid out the way an intro is.
    const bool anyAgent = std::ranges::any_of(agents, [](const AgentBlock& agent) {
        return !agent.name.isEmpty() || !agent.brokerage.isEmpty() || !agent.contactItems.isEmpty();
    });
    if (anyAgent)
        spec.agents = agents;
    else
        spec.lines.append({QStringLiteral("Thank you for watching"), 0.05, true, TypeRole::display});
    spec.logo = logo;
    spec.theme = theme;
    spec.cardStyle = cardStyle;
    spec.affiliation = affiliation;
    spec.creatorCredit = creatorCredit;
    spec.creatorMark = creatorMark;
    spec.typography = typography;
    spec.entrance = entrance;
    return spec;
}

}  // namespace BrandedCards
