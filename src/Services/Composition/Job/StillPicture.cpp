/*
 * Decodes a still on first request, from a file or through a maker function, and keeps the picture
 * and its planes until release(). One mutex guards this cached state and is held through the
 * decode, which is why concurrent callers wait instead of decoding twice. A failure is remembered
 * for the object's lifetime, so a bad source is tried once.
 */
#include "Services/Composition/Job/StillPicture.h"

#include "Platform/FrameBudget.h"
#include "Platform/Stills/ImageFile.h"
#include "Services/Composition/Job/RenderPipelineError.h"

StillPicture::StillPicture(QString path, int maxPixelSize, QSize storedSize)
    : m_path(std::move(path))
    , m_maxPixelSize(maxPixelSize)
    , m_storedSize(storedSize)
{
}

// The path stays empty, which marks the picture as one that cannot be made again.
StillPicture::StillPicture(QImage image)
    : m_image(std::move(image))
{
}

// The name must not be empty: decodeLocked() calls the maker only when there is a path.
StillPicture::StillPicture(QString name, std::function<std::expected<QImage, QString>()> make)
    : m_path(std::move(name))
    , m_make(std::move(make))
{
}

QImage StillPicture::image() const
{
    std::lock_guard guard(m_lock);
    decodeLocked();
    return m_image;
}

std::shared_ptr<const MediaPlanePicture> StillPicture::planes() const
{
    std::lock_guard guard(m_lock);
    decodeLocked();
    // The flag, not the pointer, records the attempt, so a picture that yields no planes is not
    // converted again for each frame.
    if (!m_planesMade && !m_image.isNull()) {
        m_planes = MediaPlanePicture::fromImage(m_image);
        m_planesMade = true;
    }
    return m_planes;
}

void StillPicture::decodeLocked() const
{
    if (m_image.isNull() && !m_failed && !m_path.isEmpty()) {
        std::optional<QImage> decoded;
        if (m_make) {
            if (auto made = m_make(); !made)
                m_failure = made.error();
            else if (!made->isNull())
                decoded = std::move(*made);
        } else if (auto loaded = ImageFile::load(m_path, m_maxPixelSize)) {
            decoded = std::move(*loaded);
        } else {
            m_failure = loaded.error().reason();
        }
        // In a format frames blend straight from memory, converted once rather than per frame.
        if (decoded && !decoded->isNull())
            m_image = decoded->hasAlphaChannel() ? decoded->convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                                 : decoded->convertToFormat(QImage::Format_RGB32);
        else
            m_failed = true;
        // A maker may return a null picture without an error; the failure still gets a reason.
        if (m_failed && m_failure.isEmpty())
            m_failure = RenderPipelineError::noPictureReason();
    }
}

void StillPicture::release() const
{
    std::lock_guard guard(m_lock);
    // Copies already handed out stay valid, since they share ownership of their data. The failed
    // flag is left alone, so release() does not bring a retry.
    if (!m_path.isEmpty()) {
        m_image = QImage();
        m_planes.reset();
        m_planesMade = false;
    }
}

QString StillPicture::failure() const
{
    std::lock_guard guard(m_lock);
    return m_failed ? m_failure : QString();
}

bool StillPicture::failed() const
{
    // Does not decode: false also means that nobody has asked for the picture yet.
    std::lock_guard guard(m_lock);
    return m_failed;
}

qint64 StillPicture::preparedBytes() const
{
    if (m_make || m_path.isEmpty() || m_maxPixelSize <= 0)
        return 0;
    // An unknown size counts as a square of the largest side: a limit of 2000 is budgeted as 2000
    // by 2000.
    const QSize stored = m_storedSize.isEmpty() ? QSize(m_maxPixelSize, m_maxPixelSize) : m_storedSize;
    return FrameBudget::preparedStillBytes(stored, m_maxPixelSize);
}
