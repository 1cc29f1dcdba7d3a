/*
 * Supplies the property panel's wording and turns the typed vibe into the form that is stored. The
 * functions hold no listing state: results follow from the arguments and fixed texts, and the
 * label list is built once, on the first call.
 */
#include "Features/Inspector/PropertyRules.h"

namespace PropertyRules {

const QStringList& builtInLabels()
{
    static const QStringList labels{
        QStringLiteral("Just Listed"), QStringLiteral("New Listing"),       QStringLiteral("Coming Soon"),
        QStringLiteral("Open House"),  QStringLiteral("Just Sold"),         QStringLiteral("Price Improvement"),
        QStringLiteral("For Sale"),    QStringLiteral("Luxury Listing"),
    };
    return labels;
}

// A null string counts as empty here too, while a label of blanks does not and is shown as it is.
QString labelButtonText(const QString& headlineLabel) { return headlineLabel.isEmpty() ? noLabel : headlineLabel; }

std::optional<QString> storedVibe(const QString& typed)
{
    // Nothing is trimmed, so a single space is stored as text. An empty string comes back as no
    // value, never as a stored empty text.
    if (typed.isEmpty())
        return std::nullopt;
    return typed;
}

QString listingInfoFooter()
{
    return QStringLiteral("Property details. Tick \u201C""Card\u201D to show a fact on the intro card \u2014 everything you "
                          "enter feeds the AI script writer either way, shown or not.");
}

QString introCardFooter(RenderFormat editingFormat)
{
    QString text = QStringLiteral("All optional. Empty fields (including the label) are hidden. Stats show as "
                                  "\u201C""4 BD \u00B7 3 BA \u00B7 2,480 SF\u201D. Card colors/logo come from the "
                                  "selected profile.");
    // The added sentence starts with a blank because it is joined straight onto the text above.
    if (editingFormat == RenderFormat::ririv9x16)
        text += QStringLiteral(" The Ririv cut opens cold \u2014 no intro card \u2014 but the label and price still open "
                               "it as the hook hit.");
    return text;
}

QString vibeFooter()
{
    return QStringLiteral("Never shown on screen. Steers the AI script + captions toward this property's mood, on top "
                          "of your brand voice. Describe the feel, not the buyer.");
}

}  // namespace PropertyRules
