#pragma once

#include "Services/Composition/RenderChoices.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

// The render diagnostic on a listing of the user's real store: prints what the branded 16:9
// film's intro card and render will use, writes two proofs of the card into the temporary
// directory, then splices the card onto a film clip of the listing ("--splice"), stops
// ("--spec-only") or renders the film, launched as the render sheet launches it. Refuses while
// the application runs; never saves the store.
class ProjectStore;
class QUuid;
class RenderCoordinator;

namespace SelfTest {

struct DiagRenderOptions {
    // The size the proofs and splices are made at, and the film's scale: the diagnostic's own
    // are full size; a test may ask for small ones.
    QSize cardSize{1920, 1080};
    std::optional<double> renderScale;
};

// `listing`: a listing's id (upper-case UUID text) or part of its name, any case. `arguments`:
// the process's arguments, read for "--splice" and "--spec-only". Answers 1 after its refusals,
// else 0 whatever the proofs and the render found.
int runDiagRender(const QString& listing, const QStringList& arguments, const DiagRenderOptions& options = {});

// What the diagnostic renders of a listing: its branded 16:9 film, without covers.
RenderChoices diagRenderChoices(std::optional<double> renderScale = {});
// The listing's film launched as the render sheet launches it, through `coordinator`, so that it is
// stamped and recorded as the sheet's films are; waits on this thread's event loop until the
// coordinator has ended. Answers the first film, or the text the coordinator shows the user.
std::expected<QString, QString> renderAsTheSheetDoes(const ProjectStore& store, RenderCoordinator& coordinator,
                                                     const QUuid& listingID, const RenderChoices& choices);

}  // namespace SelfTest
