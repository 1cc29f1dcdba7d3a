#pragma once

#include "Services/Composition/Job/RenderJob.h"

#include <QString>
#include <QStringList>

// The montage self-test's sample job and shots: six labelled stills on the stub bed, branded,
// cut on the beat, with one agent. Its films are drawn at a quarter of the format's size so
// that a run stays short; the 4K and studio checks set their own scale. Pure; any thread.
namespace SelfTest::Pulse {

inline constexpr double kSampleFilmScale = 0.25;

// A shot of the file asking for an AI clip (the prompt from its name), with the b-roll push.
RenderJob::Photo sampleShot(const QString& path, MediaKind kind);

RenderJob sampleRirivJob(const QStringList& stills, const QString& musicPath, const QString& logoPath,
                         const QString& outputFolder);

}  // namespace SelfTest::Pulse
