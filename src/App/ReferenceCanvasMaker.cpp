/*
 * Builds the reference canvas from the store's present state and keeps its has-listings flag
 * current through the store's change signal.
 */
#include "App/ReferenceCanvasMaker.h"

#include "Features/ReferenceCard/ReferenceCanvas.h"
#include "Features/Shell/AppStyle.h"
#include "Store/ProjectStore.h"

namespace ReferenceCanvasMaker {

ReferenceCanvas* make(ProjectStore& store)
{
    auto* canvas = new ReferenceCanvas(!store.projects().isEmpty(), AppStyle::badgeGold(), store.clock());
    // With the canvas as context, the connection ends when it is destroyed.
    QObject::connect(&store, &ProjectStore::projectsChanged, canvas,
                     [canvas, &store] { canvas->setHasListings(!store.projects().isEmpty()); });
    return canvas;
}

}  // namespace ReferenceCanvasMaker
