#pragma once

#include "Models/Presets/RirivStyle.h"
#include "Services/Composition/Job/StillPicture.h"
#include "Services/Composition/Ririv/RirivFrames.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <expected>
#include <memory>
#include <mutex>

// The crops of one still's frames, made when a film first draws one of them: the still is
// decoded and graded once for all its crops and let go at once, and each crop is kept only
// until every picture that shows it has taken it. A film thus holds the full still only while
// cutting it, and the crops only of the frames about to be drawn, however long it is.
class RirivStillCrops {
public:
    // `cuts` were planned on the still decoded at `plannedSize` (at most `maxPixelSize` long).
    RirivStillCrops(QString path, int maxPixelSize, QSize plannedSize, RirivGrade grade,
                    QList<RirivFrames::Cut> cuts, int decodeMaxHeight);

    // A picture showing crop `index`; every picture asked for before the film is drawn counts
    // as one that takes the crop.
    static std::shared_ptr<const StillPicture> picture(const std::shared_ptr<RirivStillCrops>& crops, int index);

    // The crop, made with all the others still wanted when it is not at hand; why not when the
    // still cannot be decoded.
    std::expected<QImage, QString> take(int index);

private:
    QString m_path;
    int m_maxPixelSize = 0;
    QSize m_plannedSize;
    RirivGrade m_grade;
    QList<RirivFrames::Cut> m_cuts;
    int m_decodeMaxHeight = 0;
    std::mutex m_lock;
    QList<QImage> m_made;
    QList<int> m_wanted;  // pictures yet to take each crop
};
