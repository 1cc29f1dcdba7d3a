/*
 * Saves an image as PNG through QSaveFile, so the target is replaced only by a complete file; null
 * images, empty paths and failures return silently.
 */
#include "SelfTest/Promote/PromoteSections.h"

#include <QImage>
#include <QSaveFile>

namespace SelfTest::Promote {

void writeProofAtomically(const QImage& image, const QString& path)
{
    if (image.isNull() || path.isEmpty())
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    if (!image.save(&file, "PNG")) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

}  // namespace SelfTest::Promote
