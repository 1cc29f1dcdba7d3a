#include "Platform/ImageRecycler.h"

ImageRecycler::ImageRecycler(QSize size)
    : m_size(size)
{
}

QImage ImageRecycler::take()
{
    std::lock_guard guard(m_lock);
    if (m_idle.empty())
        return QImage(m_size, QImage::Format_ARGB32_Premultiplied);
    QImage image = std::move(m_idle.back());
    m_idle.pop_back();
    return image;
}

void ImageRecycler::give(QImage image)
{
    // A drawing hook may have swapped the image for one of another shape: that one is dropped.
    if (image.size() != m_size || image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    std::lock_guard guard(m_lock);
    m_idle.push_back(std::move(image));
}

void ImageRecycler::dropIdle()
{
    std::vector<QImage> idle;
    {
        std::lock_guard guard(m_lock);
        idle.swap(m_idle);
    }
}
