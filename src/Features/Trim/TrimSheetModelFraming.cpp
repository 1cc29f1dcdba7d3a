/*
 * Places the crop horizontally, using centres from 0 to 1 for the start and end of a pan and a
 * third for what is displayed now. Presets and single-ended edits write these centres and move the
 * displayed one along. The subject search reads the poster in the background, then sets all three
 * on the way back, provided the same item is still loaded.
 */
#include "Features/Trim/TrimSheetModel.h"

#include "Services/Reframer/Reframer.h"

#include <algorithm>
#include <cmath>

namespace {

// NaN and infinity become 0, since std::clamp would pass NaN through.
double framingUnit(double v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

}  // namespace

double TrimSheetModel::displayedAspect() const
{
    // An odd number of quarter turns swaps width and height, so 16:9 reads as 9:16.
    return quarterTurns % 2 != 0 ? 1 / std::max(posterAspect, 0.01) : posterAspect;
}

void TrimSheetModel::setPanMode(PanMode next)
{
    panMode = next;
    switch (next) {
    case PanMode::center:
        startCenter = endCenter = 0.5;
        break;
    case PanMode::leftToRight:
        startCenter = 0.2;
        endCenter = 0.8;
        break;
    case PanMode::rightToLeft:
        startCenter = 0.8;
        endCenter = 0.2;
        break;
    // Custom keeps the centres already set.
    case PanMode::custom:
        break;
    }
    displayCenter = startCenter;
    changed();
}

void TrimSheetModel::setPanStart(double center)
{
    startCenter = framingUnit(center);
    displayCenter = startCenter;
    changed();
}

void TrimSheetModel::setPanEnd(double center)
{
    endCenter = framingUnit(center);
    displayCenter = endCenter;
    changed();
}

// Offset from the picture's middle that brings the crop column to its centre. For a width of 400
// and a column of 100, centre 0 is held at 50, giving 150.
double TrimSheetModel::cropOffsetX(double videoW, double center)
{
    const double half = cropColumnWidth / 2;
    // When the bounds cross (a picture narrower than the window), the left one wins.
    const double c = std::max(half, std::min(videoW * center, videoW - half));
    return videoW / 2 - c;
}

void TrimSheetModel::frameOnSubject()
{
    TrimScheduler* scheduler = m_services.scheduler;
    if (poster.isNull() || !scheduler)
        return;
    const QImage still = poster;
    auto find = m_services.findSubject;
    const QUuid id = currentID;
    const int number = m_loadNumber;
    std::weak_ptr<bool> alive = m_alive;
    scheduler->background([=, this] {
        const std::optional<QRectF> region = find ? find(still) : Reframer::salientRegion(still);
        scheduler->toMain([=, this] {
            if (alive.expired() || !stillLoading(id, number) || !region)
                return;
            // The region is in the still's own orientation; the window is placed on the
            // picture as shown, turned and flipped.
            const QPointF m = region->center();
            double c = m.x();
            // Normalises negative turns, so -1 counts as 3. For one turn, a subject at (0.3, 0.2)
            // lands at 1 - 0.2 = 0.8, and mirroring then makes it 0.2.
            switch (((quarterTurns % 4) + 4) % 4) {
            case 1:
                c = 1 - m.y();
                break;
            case 2:
                c = 1 - m.x();
                break;
            case 3:
                c = m.y();
                break;
            default:
                break;
            }
            if (mirrored)
                c = 1 - c;
            c = framingUnit(c);
            panMode = PanMode::custom;
            startCenter = endCenter = displayCenter = c;
            changed();
        });
    });
}
