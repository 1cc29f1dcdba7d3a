#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/Job/RenderPipelineError.h"
#include "Services/Composition/Job/RenderStage.h"

#include <QDir>
#include <QList>
#include <QString>

#include <expected>
#include <functional>

struct RenderJob;

// What a film renderer is told as it works and hands back when done, and the names it gives its
// films: the pipeline chooses the renderer, and every renderer writes under these names. Any
// thread.
namespace FilmRender {

using Progress = std::function<void(const RenderStage&)>;
// The films written: the film first, then its clean copy when one was made.
using Result = std::expected<QList<QString>, RenderPipelineError>;

// "<deliverable, tag or variant>[ (4K, No Disclosure)] – <address or Listing>.mp4"
QString outputFileName(const RenderJob& job, RenderFormat format, bool clean);
QString outputFileName(const QString& deliverableName, const QString& address, const QString& fileTag,
                       const QString& variantSuffix, double renderScale, bool clean);

// Whether the job's output folder can be made, or written to where it stands, and the names of
// the films this format writes there (the film, and its clean copy when one is asked for) fit its
// file system: asked before anything is drawn, so no film is made to be lost for its folder or
// its name. Makes nothing. The system's reason when not.
std::expected<void, RenderPipelineError> checkOutput(const RenderJob& job, RenderFormat format);
// The same check, then the folder made, for the film to be written into.
std::expected<QDir, RenderPipelineError> readyOutput(const RenderJob& job, RenderFormat format);

}  // namespace FilmRender
