#pragma once

#include <QList>
#include <QString>

#include <optional>

// A built-in font set for the title cards: one font per text role and the look of the display
// line. Fonts are named as the cards ask for them; drawing maps them to installed fonts. Sets are
// never stored, only their ids.
struct CardTypography {
    QString id;
    QString name;
    QString detail;
    QString eyebrowFont;
    QString displayFont;
    QString supportingFont;
    QString priceFont;
    double eyebrowTracking = 0;  // fraction of the eyebrow's font size
    bool displayIsScript = false;
    double displayScale = 1.0;
    std::optional<QString> coverFont;

    bool operator==(const CardTypography&) const = default;

    // In the order the style editor offers them.
    static const QList<CardTypography>& all();

    // None for an absent or unknown id: the card then keeps the brand's own fonts.
    static std::optional<CardTypography> resolve(const std::optional<QString>& id);
};
