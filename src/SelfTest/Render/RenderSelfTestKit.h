#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QString>

#include <expected>
#include <optional>

class VideoGenerator;

// What the render self-tests share: the plain job every sample film starts from, the two sample
// themes and the sample agent, a render that answers its one film, and a probe of how much
// white text a film shows at a moment. Runs on the thread of the routine that calls it; renders
// and frame grabs run on the worker pool while that thread waits.
namespace RenderSelfTestKit {

// Every field set the way the sample films want it: no music, voice or cards' texts, no
// disclosure, unbranded, cut, one-second shots; the caller sets what its film differs in.
RenderJob plainJob(const QString& address, const QString& outputFolder);

// "#14253D" and gold on a soft glow, in Avenir Next.
BrandingTheme elegantTheme();
// "#101114" and gold on a drifting gradient, in the card's own font.
BrandingTheme plainTheme();

RenderJob::AgentCard sampleAgent(const QString& logoPath, const QString& photoPath);

// The first film the pipeline writes for the job, or the failure's text ("no result" when the
// pipeline answers no film at all).
std::expected<QString, QString> renderFilm(const RenderJob& job, RenderFormat format, VideoGenerator* generator);

// Pixels whose red, green and blue are all above 200 in the film's frame at `seconds`, grabbed
// at most 480 pixels on its longer side (smaller, the fine strokes of the beat texts average
// below the bar and no text is seen at all); -1 when no frame can be read.
int brightPixels(const QString& film, double seconds);

// The film's length in seconds through the clip analyser; 0 when it cannot be read.
double filmSeconds(const QString& film);

// "OK: <file name> (<n> KB)"
QString filmLine(const QString& film);

}  // namespace RenderSelfTestKit
