/*
 * Decodes the first usable picture of a candidate list on a worker and announces it with
 * changed(). follow() does nothing for a key it already has; otherwise it raises m_generation, and
 * a result that comes back with an older number is dropped. The previous image stays up until the
 * new result arrives.
 */
#include "Features/Branding/BrandPreviewImage.h"

#include "Platform/Tasks.h"
#include "Support/ImageLoader.h"

#include <QFileInfo>

BrandPreviewImage::BrandPreviewImage(BrandEditorKit::ImageDecoder decoder, QObject* parent)
    : QObject(parent)
    , m_decoder(decoder ? std::move(decoder) : BrandEditorKit::ImageDecoder(decodeLogo))
{
}

std::optional<QImage> BrandPreviewImage::decodeLogo(const QString& path)
{
    const QFileInfo info(path);
    // Failure gives none, which lets follow() go on to the next candidate.
    if (!info.isAbsolute() || !info.isFile())
        return std::nullopt;
    return ImageLoader::loadLogoImage(path, 600);
}

void BrandPreviewImage::follow(const QList<FileRef>& candidates, const QString& key)
{
    if (m_key == key)
        return;
    m_key = key;
    const int generation = ++m_generation;
    ++m_decodes;
    Tasks::shared().run(
        [decoder = m_decoder, candidates](std::stop_token stop) {
            for (const FileRef& candidate : candidates) {
                if (stop.stop_requested())
                    break;
                const QString path = candidate.url();
                if (auto image = decoder(path))
                    return *image;
            }
            // No candidate decoded: the null image still replaces the old one and raises
            // changed().
            return QImage();
        },
        this,
        [this, generation](QImage image) {
            if (generation != m_generation)
                return;
            m_image = std::move(image);
            emit changed();
        });
}
