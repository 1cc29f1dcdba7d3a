/*
 * Edits speed sections and the extend mode, and runs the frame grab for the neutral colour pick
 * and the motion estimate in the background. Speed edits end in toolEdited, which schedules a
 * debounced preview rebuild and announces the change; the dropper skips the rebuild. Background
 * jobs remember the item and load number they began with, and their results are dropped if either
 * has moved on.
 */
#include "Features/Trim/TrimSheetModel.h"

#include "Models/Listing/SpeedMath.h"
#include "Services/Composition/MediaTools/ClipEffects.h"

#include <algorithm>
#include <cmath>

void TrimSheetModel::setSelectedRate(double rate)
{
    const double c = std::clamp(rate, 0.25, 120.0);
    if (!sections.isEmpty()) {
        if (selectedSection < 0 || selectedSection >= sections.size())
            return;
        sections[selectedSection].rate = c;
        // A single section at normal speed means the same as no sections, so the list goes back to
        // empty.
        if (sections.size() == 1 && std::abs(sections.front().rate - 1) <= 0.001)
            sections.clear();
    } else {
        if (std::abs(rate - 1) <= 0.001)
            return;
        sections = {SpeedSection{inPoint, c}};
        selectedSection = 0;
    }
    toolEdited();
}

// The removed section's time falls to the one before it, at that one's rate. Index 0 has no
// predecessor and is refused.
void TrimSheetModel::removeBlade(int index)
{
    if (index < 1 || index >= sections.size())
        return;
    sections.removeAt(index);
    selectedSection = index - 1;
    if (sections.size() == 1 && std::abs(sections.front().rate - 1) <= 0.001)
        sections.clear();
    toolEdited();
}

void TrimSheetModel::setExtendMode(ClipExtendMode next)
{
    if (next == extendMode)
        return;
    extendMode = next;
    // Extending from automatic length switches to a custom 3 seconds; setMode then does the
    // rebuild and the notice.
    if (next != ClipExtendMode::none && mode.kind == LengthMode::Kind::automatic) {
        customLength = 3;
        setMode(LengthMode::custom());
        return;
    }
    toolEdited();
}

void TrimSheetModel::toolEdited(bool retimed)
{
    if (retimed)
        scheduleEditedRebuild(true);
    changed();
}

void TrimSheetModel::armDropper()
{
    const std::optional<ProjectPhoto> photo = currentPhoto();
    TrimAnalyser* analyser = m_services.analyser;
    TrimScheduler* scheduler = m_services.scheduler;
    if (!photo || !analyser || !scheduler || !(duration > 0))
        return;
    const QString path = photo->path;
    const double at = std::isfinite(playheadTime) ? std::max(playheadTime, 0.0) : 0.0;
    const QUuid id = currentID;
    const int number = m_loadNumber;
    std::weak_ptr<bool> alive = m_alive;
    scheduler->background([=, this] {
        const QImage frame = analyser->frame(path, at, 1400);
        scheduler->toMain([=, this] {
            if (alive.expired() || !stillLoading(id, number) || frame.isNull())
                return;
            dropperFrame = frame;
            changed();
        });
    });
}

void TrimSheetModel::pickNeutral(QPointF unit)
{
    if (dropperFrame.isNull() || unit.x() < 0 || unit.x() > 1 || unit.y() < 0 || unit.y() > 1)
        return;
    // A failed sample keeps the previous wbSample, and the dropper closes either way. A point
    // outside the frame leaves it open.
    if (const auto colour = ClipEffects::sampleColor(dropperFrame, unit))
        wbSample = *colour;
    cancelDropper();
}

void TrimSheetModel::cancelDropper()
{
    dropperFrame = QImage();
    toolEdited(false);
}

// With starts 0 at rate 1 and 4 at rate 8 in a window ending at 10, the result is 7. Equal rates
// favour the earlier section, and nothing faster than normal gives no value.
std::optional<double> TrimSheetModel::fastestSectionMid() const
{
    const QList<SpeedSection> fitted = SpeedMath::normalized(sections, inPoint, windowEnd());
    qsizetype fastest = -1;
    for (qsizetype i = 0; i < fitted.size(); ++i)
        if (fastest < 0 || fitted[i].rate > fitted[fastest].rate)
            fastest = i;
    if (fastest < 0 || !(fitted[fastest].rate > 1.001))
        return std::nullopt;
    const double end = fastest + 1 < fitted.size() ? fitted[fastest + 1].startSec : windowEnd();
    return (fitted[fastest].startSec + end) / 2;
}

// Truncating to tenths of a second lets tiny shifts share a key: 7.04 and 7.09 both give 70.
QString TrimSheetModel::motionKey(const QString& path, double middle)
{
    return path + u'|' + QString::number(qint64(std::trunc(middle * 10)));
}

void TrimSheetModel::estimateMotion()
{
    const std::optional<ProjectPhoto> photo = currentPhoto();
    const std::optional<double> middle = fastestSectionMid();
    TrimAnalyser* analyser = m_services.analyser;
    TrimScheduler* scheduler = m_services.scheduler;
    if (!(rampBlur > 0.001) || !photo || photo->path.isEmpty() || !middle || !analyser || !scheduler)
        return;
    const QString key = motionKey(photo->path, *middle);
    if (key == rampMotionKey)
        return;
    // Stored before the job starts, so further calls for the same spot don't launch a second one
    // while it runs.
    rampMotionKey = key;
    const QString path = photo->path;
    const double at = *middle;
    const QUuid id = currentID;
    const int number = m_loadNumber;
    std::weak_ptr<bool> alive = m_alive;
    scheduler->background([=, this] {
        const ClipEffects::Motion found = analyser->motion(path, at);
        scheduler->toMain([=, this] {
            if (alive.expired() || !stillLoading(id, number))
                return;
            rampMotion = found;
            changed();
        });
    });
}
