#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// The render diagnostic on a listing of the user's real store: prints what the branded 16:9
// film's intro card and render will use, writes two proofs of the card into the temporary
// directory, then splices the card onto a film clip of the listing ("--splice"), stops
// ("--spec-only") or renders the film, launched as the render sheet launches it. Refuses while
// the application runs; never saves the store.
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

}  // namespace SelfTest
