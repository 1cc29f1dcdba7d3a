/*
 * Decides which styles get a card and words the texts about the chosen one. Whether the cut holds
 * video is found separately and passed to the filter; the other functions each turn style fields
 * into display text. The cold-open flag picks between two wordings throughout, so the card, the
 * summary and the explanation agree.
 */
#include "Features/Inspector/Style/RirivCards.h"

#include "Features/Shared/MoneyText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace RirivCards {

bool cutHasVideo(const Project& project)
{
    const QList<ProjectPhoto> cut = project.media(RenderFormat::ririv9x16);
    // An empty cut gives false, so it counts as having no footage.
    return std::ranges::any_of(cut, [](const ProjectPhoto& item) { return item.kind == MediaKind::video; });
}

QList<RirivStyle> offered(const QList<RirivStyle>& installed, const QString& chosenID, bool cutHasVideo)
{
    QList<RirivStyle> cards;
    // A video style is dropped only if the cut has no clip and the style is not the chosen one.
    // Removing the last clip therefore does not make the current selection vanish from the tab.
    for (const RirivStyle& style : installed)
        if (!(style.videoMode && !cutHasVideo && style.id != chosenID))
            cards.append(style);
    return cards;
}

QString kindText(const RirivStyle& style)
{
    return style.coldOpen ? QStringLiteral("cold open") : QStringLiteral("intro card");
}

QString accessibleName(const RirivStyle& style, bool selected)
{
    return style.name + QStringLiteral(" style") + (selected ? QStringLiteral(", selected") : QString());
}

QString openCloseSummary(const RirivStyle& style)
{
    return style.coldOpen ? QStringLiteral("Cold open \u00B7 sting") : QStringLiteral("Intro card \u00B7 sting");
}

QString openText(const RirivStyle& style)
{
    if (style.coldOpen)
        return QStringLiteral("**Cold open** \u2014 no intro card. The video starts on your first shot with the hook "
                              "hit slamming on the first beat (hook them inside one second).");
    // A style's length may be NaN or infinite; it is then written as 0.
    const double seconds = std::isfinite(style.introSeconds) ? style.introSeconds : 0;
    // Rounding comes before the whole-number test, so 2.04 becomes 2.0 and is written "2", while
    // 2.25 becomes 2.3 and keeps its digit.
    const double rounded = std::round(seconds * 10) / 10;
    const QString number = rounded == std::floor(rounded) ? QLocale().toString(qint64(rounded))
                                                          : QLocale().toString(rounded, 'f', 1);
    return QStringLiteral("**Brief intro** \u2014 this style opens on the classic listing card (") + number
        + QStringLiteral("s), stretched so the first cut still lands on the beat.");
}

QString stingText(const RirivStyle& style)
{
    return QStringLiteral("**Brand sting close** \u2014 the video ends on a %1-beat slam: your logo, name, and the CTA "
                          "hit in the montage's own typography (edit the CTA in **Hits**).")
        .arg(style.stingBeats);
}

QString smartPickTitle(const QLocale& locale)
{
    // The price shown is a fixed amount and does not depend on the listing's number of shots.
    return QStringLiteral("Smart Pick with Claude\u2026  \u2248") + MoneyText::usd(0.15, locale);
}

}  // namespace RirivCards
