/*
 * Compares a shot with its reference pixel by pixel and reports one of three outcomes. A missing
 * reference ends the comparison early by being created, and a difference in size ends it before
 * any pixel is read. Otherwise the share of differing pixels decides, and a shot that fails is
 * kept in the temporary folder for a look.
 */
#include "support/ScreenshotCheck.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

ScreenshotCheck ScreenshotCheck::compare(const QImage& shot, const QString& referencePath, int channelTolerance,
                                         double allowedShare)
{
    // Both pictures are brought to ARGB32 because the loop below reads their scan lines as QRgb
    // values.
    const QImage actual = shot.convertToFormat(QImage::Format_ARGB32);
    if (!QFileInfo::exists(referencePath)) {
        QDir().mkpath(QFileInfo(referencePath).absolutePath());
        actual.save(referencePath);
        return {Outcome::referenceWritten, QStringLiteral("reference written to %1; commit it").arg(referencePath)};
    }
    // A reference that exists but cannot be decoded becomes a null image of size 0x0, so it is
    // reported as a size difference.
    const QImage reference = QImage(referencePath).convertToFormat(QImage::Format_ARGB32);
    // Only the last suffix is dropped: "grid.dark.png" is kept as "grid.dark.actual.png".
    // References of the same name in different folders share this file.
    const QString kept = QDir::temp().filePath(QFileInfo(referencePath).completeBaseName() + QStringLiteral(".actual.png"));
    if (reference.size() != actual.size()) {
        actual.save(kept);
        return {Outcome::differs, QStringLiteral("size %1x%2, reference %3x%4; shot kept at %5")
                                      .arg(actual.width()).arg(actual.height())
                                      .arg(reference.width()).arg(reference.height()).arg(kept)};
    }
    qint64 different = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            // The channel that is furthest off decides, so a strong change in one colour is not
            // averaged away by the others.
            const int spread = std::max({std::abs(qRed(a[x]) - qRed(r[x])), std::abs(qGreen(a[x]) - qGreen(r[x])),
                                         std::abs(qBlue(a[x]) - qBlue(r[x])), std::abs(qAlpha(a[x]) - qAlpha(r[x]))});
            if (spread > channelTolerance)
                ++different;
        }
    }
    // The width is widened before multiplying to avoid int overflow, and the minimum of 1 avoids
    // dividing by zero for an empty shot. At the default share a 64x40 shot has 2560 pixels, so 51
    // may differ (1.99%) and 52 fail (2.03%).
    const double share = double(different) / double(std::max<qint64>(1, qint64(actual.width()) * actual.height()));
    if (share <= allowedShare)
        return {Outcome::matches, {}};
    actual.save(kept);
    return {Outcome::differs,
            QStringLiteral("%1% of the pixels differ beyond the tolerance; shot kept at %2").arg(share * 100, 0, 'f', 2).arg(kept)};
}
