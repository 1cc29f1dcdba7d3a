/*
 * Paints one frame of a card's background from a theme, a time and a size, keeping nothing between
 * calls but a grain tile made on first use. A flat black or white mode is filled directly; the
 * brand mode goes through a short-lived BackgroundFrame, which lays a base coat and, for most
 * designs, blends glows, bands, a sheen or grain over it. Positions are worked out with y upwards
 * and flipped on their way to the painter. The motion computed here is sines and cosines of the
 * time, so no frame relies on the one before.
 */
#include "Services/Composition/Cards/CardBackgrounds.h"

#include "Services/Composition/Cards/BokehLights.h"
#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/CardColor.h"
#include "Services/Composition/Cards/CardGlow.h"
#include "Services/Composition/Cards/CardNoise.h"
#include "Services/Composition/Cards/SweepSheen.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace BrandedCards {

namespace {

constexpr int kGrainSide = 128;

// One frame's drawing: the theme's two colours and the card's size, in card coordinates.
class BackgroundFrame {
public:
    // A colour that yields no value from its hex string falls back to near-black for the primary
    // and white for the accent, so drawing can still go on. m_ reads w_ and h_, which works
    // because members initialise in declaration order and those two come first.
    BackgroundFrame(const BrandingTheme& theme, const QSizeF& size, QPainter& painter)
        : primary_(CardColor::fromHex(theme.primaryColorHex).value_or(QColor::fromRgbF(0.07f, 0.07f, 0.07f))),
          accent_(CardColor::fromHex(theme.accentColorHex).value_or(QColor(Qt::white))),
          size_(size),
          w_(size.width()),
          h_(size.height()),
          m_(std::min(w_, h_)),
          painter_(painter)
    {
    }

    void draw(CardBackground background, double t)
    {
        switch (background) {
            case CardBackground::gradientDrift:
                // The start colour's factor swings between 1.45 × 0.84 = 1.218 and 1.45, while the
                // angle rocks 0.35 rad, about 20°, either side of 60°. The two rates differ, so
                // colour and angle do not move in step.
                return linear(primary(1.45 * (0.92 + 0.08 * std::sin(0.6 * t))), primary(0.35),
                              std::numbers::pi / 3 + 0.35 * std::sin(0.8 * t));
            case CardBackground::softGlow:
                fill(primary(0.35));
                // Phases about a third of a turn apart (2.1 ≈ 2π/3) and unequal rates keep the
                // three glows from travelling together.
                wanderingGlow(primary(2.2), 0.35, 0.62, 0.46, 0, 0.55, t);
                wanderingGlow(accent_, 0.18, 0.42, 0.68, 2.1, 0.42, t);
                wanderingGlow(primary(1.7), 0.28, 0.54, 0.36, 4.2, 0.65, t);
                return;
            case CardBackground::sweep:
                // The angle is 75° in radians. This base stands still; only the sheen over it
                // depends on t.
                linear(primary(1.2), primary(0.3), 1.3089969389957472);
                return sheen(t);
            case CardBackground::minimal:
                fill(primary_);
                return grain();
            case CardBackground::spotlight:
                fill(primary(0.3));
                // Heights count from the bottom edge, so 0.62 puts the light above the middle. Its
                // radius breathes between 0.9 and 1.0 times 1.05 × m_.
                glow({primary(1.8), 0.55, {w_ / 2, 0.62 * h_}, 1.05 * m_ * (0.95 + 0.05 * std::sin(0.5 * t))});
                glow({accent_, 0.1, {w_ / 2, 0.66 * h_}, 0.45 * m_});
                return;
            case CardBackground::mesh:
                fill(primary(0.4));
                meshGlow(0.18, 0.82, 0, primary(1.9), 0.5, t);
                meshGlow(0.84, 0.8, 1.7, accent_, 0.16, t);
                meshGlow(0.22, 0.2, 3.1, primary(1.4), 0.42, t);
                meshGlow(0.82, 0.22, 4.6, primary(2.1), 0.34, t);
                return;
            case CardBackground::bokeh:
                fill(primary(0.3));
                for (const CardGlow& disc : BokehLights::glows(primary_, accent_, t, size_))
                    glow(disc);
                return;
            case CardBackground::aurora:
                fill(primary(0.28));
                for (int i = 0; i < 3; ++i)
                    auroraBand(i, t);
                return;
        }
    }

private:
    QColor primary(double factor) const
    {
        return CardColor::scaledBrightness(primary_, factor);
    }

    void fill(const QColor& color)
    {
        painter_.fillRect(QRectF(QPointF(0, 0), size_), color);
    }

    void glow(const CardGlow& glow)
    {
        glow.draw(painter_, h_);
    }

    void linear(const QColor& from, const QColor& to, double angle)
    {
        drawLinearGradient({from, to}, angle, size_, painter_);
    }

    // The centre stays within 0.12 to 0.88 of the width and 0.16 to 0.84 of the height. Separate
    // rates for x and y make its path a looping curve rather than a plain ellipse. The radius is a
    // fraction of the card's shorter side.
    void wanderingGlow(const QColor& color, double alpha, double ax, double ay, double phase, double radius, double t)
    {
        glow({color,
              alpha,
              {w_ * (0.5 + 0.38 * std::sin(ax * t + phase)), h_ * (0.5 + 0.34 * std::cos(ay * t + phase))},
              radius * m_});
    }

    // Stays near its anchor (x, y), drifting at most 6 % of the width or height, so each corner of
    // the card keeps its own colour.
    void meshGlow(double x, double y, double phase, const QColor& color, double alpha, double t)
    {
        glow({color,
              alpha,
              {w_ * (x + 0.06 * std::sin(0.4 * t + phase)), h_ * (y + 0.06 * std::cos(0.35 * t + phase))},
              0.75 * m_});
    }

    void auroraBand(int i, double t)
    {
        const double phase = 2.1 * i;
        const QPointF centre(w_ * (0.5 + 0.4 * std::sin(0.22 * t + phase)),
                             h_ * (0.3 + 0.2 * i + 0.05 * std::cos(0.3 * t + phase)));
        painter_.save();
        // The shift has to come before the squash; scaled first, the vertical shift would itself
        // shrink to 38 %. The circle of radius 0.85 × m_ becomes an ellipse reaching 0.323 × m_
        // above and below the band's centre.
        painter_.translate(centre.x(), CardCanvas::toDeviceY(centre.y(), h_));
        painter_.scale(1, 0.38);
        CardGlow{i == 1 ? accent_ : primary(1.9), 0.28, {}, 0.85 * m_}.drawAtOrigin(painter_);
        painter_.restore();
    }

    // From the top-left corner to the bottom-right one, not extended: the card lies wholly between.
    void sheen(double t)
    {
        const QGradientStops stops = SweepSheen::stops(accent_, t);
        if (stops.isEmpty())
            return;
        QLinearGradient gradient(QPointF(0, CardCanvas::toDeviceY(h_, h_)), QPointF(w_, CardCanvas::toDeviceY(0, h_)));
        gradient.setStops(stops);
        painter_.fillRect(QRectF(QPointF(0, 0), size_), gradient);
    }

    // Cells start at the card's origin, its bottom-left corner.
    void grain()
    {
        const QImage& tile = grainTile();
        if (tile.isNull())
            return;
        painter_.save();
        painter_.setOpacity(0.05);
        // Without this the tiling would start at the top. On a card 1080 pixels high, the partial
        // tile of 1080 − 8 × 128 = 56 rows now falls at the top edge.
        painter_.setBrushOrigin(QPointF(0, CardCanvas::toDeviceY(0, h_)));
        painter_.fillRect(QRectF(QPointF(0, 0), size_), QBrush(tile));
        painter_.restore();
    }

    QColor primary_;
    QColor accent_;
    QSizeF size_;
    double w_, h_, m_;
    QPainter& painter_;
};

QImage makeGrainTile()
{
    QImage tile = CardCanvas::make(QSizeF(kGrainSide, kGrainSide));
    if (tile.isNull())
        return {};
    CardNoise noise(0x9E3779B97F4A7C15ULL);
    // Rows are visited from the card's bottom (y = 0), which is the image's last line.
    for (int y = 0; y < kGrainSide; ++y) {
        auto* line = reinterpret_cast<QRgb*>(tile.scanLine(kGrainSide - 1 - y));
        for (int x = 0; x < kGrainSide; ++x) {
            // Fills alternate cells like a chequerboard and leaves the rest transparent. Noise is
            // drawn only for filled cells, so changing this test or the loop order changes the
            // whole pattern.
            if ((x + y) % 2 == 0) {
                const int grey = noise.byte();
                line[x] = qRgb(grey, grey, grey);
            }
        }
    }
    return tile;
}

}  // namespace

void drawBackground(const BrandingTheme& theme, double time, const QSizeF& size, QPainter& painter)
{
    switch (theme.backgroundMode) {
        case CardBackgroundMode::black:
            painter.fillRect(QRectF(QPointF(0, 0), size), Qt::black);
            return;
        case CardBackgroundMode::white:
            painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
            return;
        case CardBackgroundMode::brand:
            BackgroundFrame(theme, size, painter).draw(theme.background, time);
            return;
    }
}

void drawLinearGradient(const QList<QColor>& colors, double angle, const QSizeF& size, QPainter& painter)
{
    if (colors.isEmpty())
        return;
    const double h = size.height();
    const QPointF centre(size.width() / 2, h / 2);
    // Long enough to reach the corners at any angle. For 1920 × 1080 it is about 1101, so at angle
    // 0 the ends lie some 141 pixels outside the left and right edges.
    const double halfDiagonal = std::hypot(size.width(), size.height()) / 2;
    const QPointF reach(std::cos(angle) * halfDiagonal, std::sin(angle) * halfDiagonal);
    const QPointF from = centre - reach, to = centre + reach;
    QLinearGradient gradient(QPointF(from.x(), CardCanvas::toDeviceY(from.y(), h)),
                             QPointF(to.x(), CardCanvas::toDeviceY(to.y(), h)));
    gradient.setSpread(QGradient::PadSpread);
    const qsizetype last = colors.size() - 1;
    // Colours are spaced evenly, three of them at 0, 0.5 and 1. A single colour goes to 0, which
    // avoids dividing zero by zero.
    for (qsizetype i = 0; i <= last; ++i)
        gradient.setColorAt(last == 0 ? 0 : double(i) / double(last), colors[i]);
    painter.fillRect(QRectF(QPointF(0, 0), size), gradient);
}

const QImage& grainTile()
{
    // Initialising a local static is thread-safe, so concurrent first calls still make one tile. A
    // null result is kept too and not retried.
    static const QImage tile = makeGrainTile();
    return tile;
}

}  // namespace BrandedCards
