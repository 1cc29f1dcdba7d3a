#pragma once

#include "Models/Branding/BrandingTheme.h"
#include "Models/Branding/CardContact.h"
#include "Models/Branding/CardEntrance.h"
#include "Models/Branding/CardStyle.h"
#include "Models/Branding/CardTypography.h"
#include "Services/Composition/Cards/TypesetLine.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

// The branded cards that open and close a film: one value describes a card, and the functions of
// this namespace (spread over the Cards files by what they do) lay it out, draw it and animate it.
// Card coordinates: origin at the bottom-left corner, y upwards, one unit per pixel.
namespace BrandedCards {

enum class TypeRole { eyebrow, display, supporting, price };

struct TextLine {
    QString text;
    double scale = 0;  // font size as a fraction of the card's shorter side
    bool isHeadline = false;
    TypeRole role = TypeRole::supporting;
};

struct AgentBlock {
    QString name;
    QString title;
    QString brokerage;
    QList<CardContact> contactItems;
    QString accentHex;  // carried with the block, not drawn
    QImage photo;       // already cropped; null: none
};

// The layers an outro is split into for its entrance, in drawing order.
enum class OutroLayer { chrome, name, details, contacts };
inline constexpr OutroLayer kOutroLayers[] = {OutroLayer::chrome, OutroLayer::name, OutroLayer::details,
                                              OutroLayer::contacts};

struct Spec {
    QList<TextLine> lines;
    QList<AgentBlock> agents;  // non-empty: an outro; only the first two are drawn
    QImage logo;
    BrandingTheme theme;
    CardStyle cardStyle = CardStyle::elegant;
    QString affiliation;
    QString creatorCredit;
    QImage creatorMark;
    bool affiliationProminent = false;
    bool showsEqualHousing = false;
    std::optional<CardTypography> typography;
    CardEntrance entrance = CardEntrance::fade;
    double hold = 3.5;
};

// One laid-out line of text; the pieces of a line broken in two share its index.
struct PlacedPiece {
    TypesetLine line;  // carries the text, font, colour, kern, width and height
    double x = 0;      // text position (baseline origin)
    double y = 0;
    TypeRole role = TypeRole::supporting;
    int index = 0;  // of the card line it came from, in Spec::lines
};

// A line's font, letter spacing and colour under the card's style, theme and typography.
struct LineFont {
    QFont font;
    double kern = 0;       // pixels
    double kernRatio = 0;  // kern ÷ the font's size, for fitting
    QColor color;
};

QColor cardTextColor(const BrandingTheme& theme);
QColor resolvedTrim(const BrandingTheme& theme);
QFont themeFont(const std::optional<QString>& token, double size, bool headline, bool heavy);
LineFont lineFont(double scale, bool headline, TypeRole role, double base, const Spec& spec, const QColor& textColor);

Spec introSpec(const QString& eyebrow, const QString& address, const QString& tagline, const QString& stats,
               const QString& price, const QImage& logo, const BrandingTheme& theme, CardStyle cardStyle);
Spec outroSpec(const QList<AgentBlock>& agents, const QImage& logo, const BrandingTheme& theme, CardStyle cardStyle,
               const QString& affiliation, const QString& creatorCredit, const QImage& creatorMark,
               const std::optional<CardTypography>& typography, CardEntrance entrance);

// The text fitted into a width: the whole line, or broken once at a ", ", shrunk in 5 % steps
// to 35 %, else at 30 % whether it fits or not. Never empty.
QList<TypesetLine> fittedLines(const QString& text, const QFont& font, const QColor& color, double maxWidth,
                               double kernRatio);

}  // namespace BrandedCards
