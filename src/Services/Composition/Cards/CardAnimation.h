#pragma once

#include "Platform/ImageRecycler.h"
#include "Services/Composition/Cards/AgentColumns.h"
#include "Services/Composition/Cards/BrandedCards.h"
#include "Services/Composition/Cards/CardLayout.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <memory>
#include <utility>

class QPainter;

// Cards in motion: a card's entrance animated frame by frame, and the intro laid over the first
// footage instead of its own card. Times are seconds from the start of the card (or intro).
namespace BrandedCards {

// The intro's text laid over the first footage.
struct FloatingIntro {
    QList<PlacedPiece> pieces;  // laid out for the video size with white text
    CardEntrance entrance = CardEntrance::fade;
    double hold = 3.5;
    double scrimAlpha = 0;  // peak opacity of the black scrim under the text
    int clipIndex = 0;      // the clip it is laid over
    QImage blurredSample;   // null: the footage shows through
};

// The frames of one card's clip. What can be made once (layout, typesetting, the foreground or
// its layers) is made on construction; a frame then costs its background and a few composites.
// Frames may be asked for at any time, in any order, from any thread, one at a time unless
// allowsConcurrentFrames(): an intro's lines are drawn from fonts that Qt lets only one thread
// use at once.
class FrameSource {
public:
    FrameSource(const Spec& spec, const QSizeF& size);

    // Null when the frame's image cannot be made.
    QImage frame(double time) const;
    // Whether several threads may ask for frames at once: true when a frame only lays images
    // made on construction over its background, with no text drawn.
    bool allowsConcurrentFrames() const;

private:
    enum class Kind { none, outroChoreography, introChoreography, still };

    QImage introFrame(double time) const;
    QImage stillFrame(double time) const;

    Spec m_spec;
    QSizeF m_size;
    std::unique_ptr<ImageRecycler> m_canvases;  // the frames' own; none for a size too large to draw
    Kind m_kind = Kind::none;
    QList<std::pair<OutroLayer, QImage>> m_layers;  // outro choreography
    IntroLayout m_intro;                            // intro choreography
    double m_introRest = 0;
    QImage m_foreground;  // still
};

// One frame of the same animation, everything made anew.
QImage previewFrame(const Spec& spec, double time, const QSizeF& size);

// The entrance's own clock at card time `time`: unchanged when the entrance settles (at `rest`)
// within 90 % of the hold, else sped up to settle exactly there.
double entranceClock(double time, double rest, double hold);

// When an intro's entrance has settled.
double introRest(CardEntrance entrance, const QList<PlacedPiece>& pieces);

// The pieces at `time` into their entrance, on a card of `size`; the shadow is the one text laid
// over footage gets. `painter`'s opacity multiplies every piece's.
void drawChoreographedPieces(const QList<PlacedPiece>& pieces, CardEntrance entrance, double time, const QSizeF& size,
                             bool shadow, QPainter& painter);

// An outro card at `time`: its background, then its layer images brought in one after another.
// `canvases`, when given, lends the frame's image.
QImage composeChoreographedOutro(const Spec& spec, const QList<std::pair<OutroLayer, QImage>>& layers, double time,
                                 const QSizeF& size, ImageRecycler* canvases = nullptr);

// The peak opacity of the scrim under text laid over this footage frame: stronger on brighter
// footage; 0.38 without a frame.
double adaptiveScrimAlpha(const QImage& behind);

// The footage frame covering a frame of `size`, defocused; null when it cannot be made.
QImage blurredFill(const QImage& image, const QSizeF& size);

// The opacity of a floating intro `local` seconds in: linear fades in and out, 0 outside the hold.
double floatingEnvelope(double local, double hold);

// The mean red, green and blue of an image as "R/G/B", each 0…255.
QString meanRGB(const QImage& image);

// Whether card clips should report themselves: the environment names "QN_DIAG_CARDS", with any
// value, even an empty one.
bool diagnosticsRequested();

// How a card's colours resolved and what its frame at 1.6 s looks like, as one line;
// `diagProbe` prints it to standard output.
QString diagLine(const Spec& spec, const QSizeF& size, const QString& label);
void diagProbe(const Spec& spec, const QSizeF& size, const QString& label);

}  // namespace BrandedCards
