#include "App/ReferenceCanvasMaker.h"

#include "Features/MediaGrid/Legend/BadgeArt.h"
#include "Features/ReferenceCard/ReferenceCanvas.h"
#include "Features/Shared/TextTone.h"
#include "Features/Shell/AppStyle.h"
#include "Features/Shell/Holidays.h"
#include "Store/ProjectStore.h"

namespace ReferenceCanvasMaker {

ReferenceCanvas* make(ProjectStore& store)
{
    GlyphArtist artist;
    artist.size = [](const ReferenceCard::Art& art) { return BadgeArt::size(art); };
    auto* canvas = new ReferenceCanvas(!store.projects().isEmpty(), AppStyle::badgeGold(), {}, store.clock());
    artist.paint = [canvas](QPainter& painter, QPointF topLeft, const ReferenceCard::Art& art) {
        BadgeArt::paint(painter, topLeft, art,
                        {Holidays::currentAccent(), TextTone::of(canvas, TextTone::secondary),
                         canvas->palette().color(QPalette::Window)});
    };
    canvas->setArtist(std::move(artist));
    QObject::connect(&store, &ProjectStore::projectsChanged, canvas,
                     [canvas, &store] { canvas->setHasListings(!store.projects().isEmpty()); });
    return canvas;
}

}  // namespace ReferenceCanvasMaker
