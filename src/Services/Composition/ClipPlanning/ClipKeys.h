#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class VideoGenerator;

// The content addresses of AI clips. A key covers everything that shapes a clip (the stills'
// stored bytes, the request's wording, crop, provider, model, length and aspect), so whoever
// asks for the same clip finds the same cached file, and a changed input makes a new clip.
// Pure: no file is read here.
namespace ClipKeys {

// The key of a walkthrough clip between two stills (`stillBytes`: the first file's bytes, then
// the second's) or of a b-roll clip of one still. `bRollPrompt` is ignored for pairs; `centers`
// are the horizontal crop centres, one per still.
QString klingClipKey(const QByteArray& stillBytes, bool isPair, const std::optional<QString>& bRollPrompt,
                     bool portrait, const QList<double>& centers, int duration, const VideoGenerator& generator);

// "|crop:0.500,0.620" when a portrait clip is cut off-centre by more than a thousandth; else empty.
QString cropKeySuffix(bool portrait, const QList<double>& centers);

// The descriptor of a single-still clip: its motion prompt, then "|seed:<n>" and "|crop:<%.3f>"
// when they apply (a crop at the very centre is written too).
QString stillDescriptor(const QString& prompt, std::optional<qint64> seed, std::optional<double> cropCenterX);

}  // namespace ClipKeys
