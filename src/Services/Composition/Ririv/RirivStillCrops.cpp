#include "Services/Composition/Ririv/RirivStillCrops.h"

#include "Platform/Stills/ImageFile.h"
#include "Services/Composition/Ririv/RirivGrading.h"

RirivStillCrops::RirivStillCrops(QString path, int maxPixelSize, QSize plannedSize, RirivGrade grade,
                                 QList<RirivFrames::Cut> cuts, int decodeMaxHeight)
    : m_path(std::move(path))
    , m_maxPixelSize(maxPixelSize)
    , m_plannedSize(plannedSize)
    , m_grade(grade)
    , m_cuts(std::move(cuts))
    , m_decodeMaxHeight(decodeMaxHeight)
    , m_made(m_cuts.size())
    , m_wanted(m_cuts.size(), 0)
{
}

std::shared_ptr<const StillPicture> RirivStillCrops::picture(const std::shared_ptr<RirivStillCrops>& crops, int index)
{
    {
        std::lock_guard guard(crops->m_lock);
        ++crops->m_wanted[index];
    }
    return std::make_shared<StillPicture>(crops->m_path, [crops, index] { return crops->take(index); });
}

std::expected<QImage, QString> RirivStillCrops::take(int index)
{
    std::lock_guard guard(m_lock);
    if (index < 0 || index >= m_cuts.size())
        return QImage();
    if (m_made[index].isNull()) {
        auto still = ImageFile::load(m_path, m_maxPixelSize);
        if (!still)
            return std::unexpected(still.error().reason());
        if (still->isNull())
            return QImage();
        for (qsizetype i = 0; i < m_cuts.size(); ++i) {
            // A picture drawn again after the film let it go asks for its crop once more. The
            // grade works pixel by pixel, so grading the downscaled crops alone looks the same
            // and costs a fraction of grading the whole still.
            if (i == index || m_wanted[i] > 0)
                m_made[i] = RirivGrading::graded(
                    RirivFrames::cropped(*still, m_cuts[i], m_plannedSize, m_decodeMaxHeight), m_grade);
        }
    }
    QImage crop = m_made[index];
    if (m_wanted[index] > 0)
        --m_wanted[index];
    if (m_wanted[index] == 0)
        m_made[index] = QImage();
    return crop;
}
