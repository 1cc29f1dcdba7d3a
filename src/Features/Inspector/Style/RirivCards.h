#pragma once

#include "Models/Listing/Project.h"
#include "Models/Presets/RirivStyle.h"

#include <QList>
#include <QLocale>
#include <QString>

// What the Ririv style tab offers and says about the styles: which styles get a card, and the
// texts of the chosen style's open and close. Names and taglines come from style packs, which
// are outside input: they are shown as plain text only.
namespace RirivCards {

// Whether the Ririv cut holds at least one video clip.
bool cutHasVideo(const Project& project);

// The installed styles in their order, less those that need footage the cut lacks; the chosen
// style always keeps its card.
QList<RirivStyle> offered(const QList<RirivStyle>& installed, const QString& chosenID, bool cutHasVideo);

QString kindText(const RirivStyle& style);  // "cold open" or "intro card"
QString accessibleName(const RirivStyle& style, bool selected);

QString openCloseSummary(const RirivStyle& style);
// The opening explanation (with **bold**): the cold open, or the brief intro of introSeconds,
// written with at most one fraction digit in the user's locale.
QString openText(const RirivStyle& style);
QString stingText(const RirivStyle& style);

// "Smart Pick with Claude…  ≈$0.15" in the user's locale.
QString smartPickTitle(const QLocale& locale = QLocale());

}  // namespace RirivCards
