/*
 * Makes a clip whose motion is known at every moment and checks that the analyzer picks a start
 * inside its smooth pan. phaseOffset turns a time into a sideways shift, phaseFrame draws the same
 * bars at that shift, and writeMotionPhasesClip encodes the frames in order. runAutoPick then asks
 * for a 3 s and a 2 s window. The limits it checks follow from the times in phaseOffset, so the
 * two must change together.
 */
#include "SelfTest/Render/AutoPickSelfTest.h"

#include "Platform/Media/MediaWriter.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>

namespace SelfTest {

namespace {

constexpr int kPhaseWidth = 320;
constexpr int kPhaseHeight = 180;
// At 30 frames a second this is 8 s.
constexpr int kPhaseFrames = 240;

// The same bars on every frame: the draws restart from one seed each time.
class PhaseBars {
public:
    double next()
    {
        // The unsigned product wraps modulo 2^64, which this generator relies on. The shift keeps
        // the top 31 bits, and dividing by 2^31 puts the result in 0…1, with 1 excluded.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(m_state >> 33) / 2147483648.0;
    }

private:
    std::uint64_t m_state = 0x5EED;
};

// The pan and the reversal meet at 6 s: (6.0 - 2.5) * 30 is 105, the value the last branch starts
// from, so the picture changes direction there without a jump.
double phaseOffset(double t)
{
    if (t < 1.5)
        return 0;
    // The whole part of 4t steps every quarter second: 6 at 1.5 s gives +6, 7 at 1.75 s gives -6.
    if (t < 2.5)
        return int(4 * t) % 2 == 0 ? 6 : -6;
    if (t < 6.0)
        return (t - 2.5) * 30;
    return 105 - (t - 6.0) * 60;
}

QImage phaseFrame(double offset)
{
    QImage frame(kPhaseWidth, kPhaseHeight, QImage::Format_ARGB32_Premultiplied);
    frame.fill(QColor::fromRgbF(0.25f, 0.25f, 0.25f));
    QPainter painter(&frame);
    // Drawn with the origin at the lower left, as the bars' y values are given.
    painter.translate(0, kPhaseHeight);
    painter.scale(1, -1);
    PhaseBars bars;
    for (int bar = 0; bar < 26; ++bar) {
        const double grey = 0.35 + 0.6 * bars.next();
        // Bars wrap over 640 px, from -160 up to 480. fmod keeps the sign of its input, so an
        // offset of -6 with a draw of 0 gives -166, which the next test moves to 474. Both ends
        // lie outside the 320 px frame, and bars are under 34 px wide, so the wrap is not visible.
        double x = std::fmod(offset + 640 * bars.next(), 640.0) - 160;
        if (x < -160)
            x += 640;
        const double width = 4 + 30 * bars.next();
        // A bar may use one draw more than another, but the count never depends on the offset.
        // Adding, dropping or reordering draws changes this bar and all later ones.
        const double height = bars.next() < 0.5 ? kPhaseHeight : 20 + 100 * bars.next();
        const double yValue = kPhaseHeight * bars.next();
        const double y = bars.next() < 0.5 ? 0 : yValue;
        painter.fillRect(QRectF(x, y, width, height), QColor::fromRgbF(float(grey), float(grey), float(grey)));
    }
    return frame;
}

}  // namespace

std::expected<void, MediaError> writeMotionPhasesClip(const QString& path, std::stop_token stop)
{
    QFile::remove(path);
    MediaWriterSettings settings;
    settings.videoSize = QSize(kPhaseWidth, kPhaseHeight);
    auto writer = MediaWriter::create(path, settings);
    if (!writer)
        return std::unexpected(writer.error());
    for (int i = 0; i < kPhaseFrames; ++i) {
        if (stop.stop_requested())
            return std::unexpected(MediaError{MediaError::Code::cancelled, path, {}});
        // The divisor is a floating-point number because whole-number division would hold the
        // offset for a full second.
        if (auto added = (*writer)->addFrame(phaseFrame(phaseOffset(i / 30.0))); !added)
            return std::unexpected(added.error());
    }
    return (*writer)->finish();
}

int runAutoPick()
{
    const QString step = QStringLiteral("auto-pick synthetic clip: ");
    const QString folder = privateFolder(QStringLiteral("QuintaraAutoPickTest"));
    if (folder.isEmpty())
        return fail(step + QStringLiteral("the working folder could not be made"));
    const QString clip = QDir(folder).filePath(QStringLiteral("phases.mp4"));
    if (auto written = awaitValue([&] { return writeMotionPhasesClip(clip); }); !written) {
        removePrivateFolder(folder);
        return fail(step + written.error().description());
    }

    const double threeSeconds = awaitValue([&] { return ClipAnalyzer::bestInPoint(clip, 3.0, 4.0); });
    print(QString::asprintf("3s pick: %.2fs (smooth phase = 2.5\u20136.0)", threeSeconds));
    // A 3 s window fits the pan, 2.5 to 6.0 s, when it starts between 2.5 and 3.0; the limits add
    // a small margin.
    if (!check(threeSeconds > 2.2 && threeSeconds < 3.2,
               QString::asprintf("3s window lands in the smooth pan, not the static head (%.2f)", threeSeconds)))
        return 1;
    const double twoSeconds = awaitValue([&] { return ClipAnalyzer::bestInPoint(clip, 2.0, 4.0); });
    print(QString::asprintf("2s pick: %.2fs", twoSeconds));
    // The shorter window may start as late as 4.0 s and still end with the pan at 6.0.
    if (!check(twoSeconds > 2.2 && twoSeconds < 4.1,
               QString::asprintf("2s window stays inside the smooth phase (%.2f)", twoSeconds)))
        return 1;

    removePrivateFolder(folder);
    print(QStringLiteral("Auto-pick self-test passed."));
    return 0;
}

}  // namespace SelfTest
