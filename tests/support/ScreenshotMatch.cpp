/*
 * Turns a screenshot comparison into a GoogleTest assertion result, so a test can wrap it in
 * EXPECT_TRUE and get the reason printed. Missing references are created, sizes are checked next,
 * and only then are pixels counted against an allowance taken from the picture's area. Failures
 * found by comparing save the shot in the temporary folder and name it in the message.
 */
#include "support/ScreenshotMatch.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

::testing::AssertionResult matchesScreenshot(const QImage& image, const QString& referencePath, int tolerance)
{
    const QImage actual = image.convertToFormat(QImage::Format_ARGB32);
    if (!QFileInfo::exists(referencePath)) {
        QDir().mkpath(QFileInfo(referencePath).path());
        // A reference that cannot be written fails the test; otherwise it would pass on every run
        // without ever comparing anything.
        if (!actual.save(referencePath, "PNG"))
            return ::testing::AssertionFailure() << "cannot write the new reference " << referencePath.toStdString();
        // GoogleTest does not print the message of a passing assertion, so the note goes to
        // stderr.
        std::fprintf(stderr, "Wrote the missing reference screenshot %s\n", qPrintable(referencePath));
        return ::testing::AssertionSuccess();
    }
    const QImage expected = QImage(referencePath).convertToFormat(QImage::Format_ARGB32);
    const QString failed =
        QDir::temp().filePath(QFileInfo(referencePath).completeBaseName() + QStringLiteral(".actual.png"));
    // This must come before the loop, which uses the shot's width and height to index the
    // reference's rows too.
    if (expected.size() != actual.size()) {
        actual.save(failed, "PNG");
        return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height()
                                             << " differs from the reference's " << expected.width() << "x"
                                             << expected.height() << "; see " << failed.toStdString();
    }
    // A few stray pixels are glyph edges; a real change of look moves many more.
    const qsizetype allowed = actual.width() * actual.height() / 200;
    qsizetype differing = 0;
    // Holds a position only once differing is above zero; it is used in the failure message alone,
    // where that is certain.
    QPoint first;
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const int worst = std::max({std::abs(qRed(a[x]) - qRed(e[x])), std::abs(qGreen(a[x]) - qGreen(e[x])),
                                        std::abs(qBlue(a[x]) - qBlue(e[x])), std::abs(qAlpha(a[x]) - qAlpha(e[x]))});
            // The count goes up only for pixels beyond the tolerance, because && skips the
            // increment otherwise. It is still 0 at the first such pixel, so `first` is the
            // topmost one, and the leftmost in its row.
            if (worst > tolerance && differing++ == 0)
                first = QPoint(x, y);
        }
    }
    // The allowance is a whole-number division: a 64x40 picture has 2560 pixels and 2560 / 200
    // gives 12, so 12 strays pass and 13 fail. Below 200 pixels none may differ.
    if (differing > allowed) {
        actual.save(failed, "PNG");
        return ::testing::AssertionFailure() << differing << " pixels differ by more than " << tolerance
                                             << ", the first at (" << first.x() << ", " << first.y() << "), from "
                                             << referencePath.toStdString() << "; see " << failed.toStdString();
    }
    return ::testing::AssertionSuccess();
}
