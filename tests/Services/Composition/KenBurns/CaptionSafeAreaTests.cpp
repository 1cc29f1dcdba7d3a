/*
 * Draws very long captions through the real frame drawer and counts pixels that land too near the
 * frame's edge. Each caption image is rendered for a frame size, laid over a plain grey segment by
 * FrameDrawer and compared pixel by pixel with that grey. Both halves are tested together because
 * either a too large image or a wrong position can push text out.
 */
#include "Services/Composition/Cards/OverlayRenderer.h"
#include "Services/Composition/Cards/RirivHitText.h"
#include "Services/Composition/KenBurns/FrameDrawer.h"
#include "support/CardSpecFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A caption placed on a frame as the film places it: nothing of it may land outside the frame's
// safe area (3 % in from every edge), however long its texts and whatever the frame's shape.
class CaptionSafeArea : public ::testing::Test {
protected:
    static constexpr double kSafe = 0.03;
    // A mid grey lets both lighter and darker caption parts stand out.
    const QColor kBackdrop{128, 128, 128};

    // The pixels that differ from the backdrop, outside the safe area and inside it.
    std::pair<int, int> drawnOutsideAndInside(const QImage& caption, CaptionStyle style, QSize frame) const
    {
        // The segment lasts 2 seconds and is drawn at 1.0, halfway through, when the caption has
        // finished fading in and not yet begun to fade out.
        RenderSegment segment;
        segment.image = CardSpecFixtures::solidImage(16, 16, kBackdrop);
        segment.duration = 2;
        segment.overlay = caption;
        segment.overlayKey = QStringLiteral("caption");
        const RenderTimeline timeline({segment}, 0, TransitionStyle::cut);
        KenBurnsVideoWriter writer;
        writer.renderSize = frame;
        writer.captionStyle = style;
        QImage drawn(frame, QImage::Format_ARGB32_Premultiplied);
        FrameDrawer(writer, timeline).draw(1.0, drawn);
        // Margins are cut to whole pixels: a 480x270 frame gets 14 and 8, leaving a safe area of
        // 452x254.
        const QRect safe(int(kSafe * frame.width()), int(kSafe * frame.height()), frame.width() - 2 * int(kSafe * frame.width()),
                         frame.height() - 2 * int(kSafe * frame.height()));
        int outside = 0;
        int inside = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                // The frame is opaque, so its premultiplied pixels are its colours.
                const QRgb c = reinterpret_cast<const QRgb*>(drawn.constScanLine(y))[x];
                // The three channel differences are summed and must exceed 6, so small rounding
                // differences in the grey do not count as caption.
                const bool marked = std::abs(qRed(c) - kBackdrop.red()) + std::abs(qGreen(c) - kBackdrop.green())
                                        + std::abs(qBlue(c) - kBackdrop.blue())
                                    > 6;
                if (marked)
                    ++(safe.contains(x, y) ? inside : outside);
            }
        return {outside, inside};
    }
};

TEST_F(CaptionSafeArea, theLongestCaptionsOfEachKindStayInsideTheSafeAreaAtEveryShape)
{
    const QString title = QStringLiteral(
        "Sunlit great room with vaulted ceilings, wide plank oak floors and a wall of windows over the garden, the "
        "heated pool and the hills beyond");
    // One long word without a space gives line breaking nothing to work with, unlike the title, so
    // it has to be made to fit in another way.
    const QString word = QStringLiteral("Supercalifragilisticexpialidociouslyrenovatedprimarysuite");
    const QString subtitle = QStringLiteral(
        "Quartz counters, a six-burner gas range, a walk-in pantry and a breakfast nook that seats eight in comfort");
    BrandingTheme theme;
    theme.accentColorHex = QStringLiteral("#2E86DE");
    // Pairs a way of rendering the caption with the style that places it; the editorial hit is
    // placed as a scene caption.
    struct Kind {
        const char* name;
        CaptionStyle style;  // how the film places it
        std::function<QImage(const QString&, QSizeF)> draw;
    };
    const Kind kinds[] = {
        {"lower third", CaptionStyle::lowerThird,
         [&](const QString& text, QSizeF size) { return OverlayRenderer::lowerThird(text, subtitle, theme, size); }},
        {"scene caption", CaptionStyle::sceneCaption,
         [&](const QString& text, QSizeF size) { return OverlayRenderer::sceneCaption(text, subtitle, theme, size); }},
        {"editorial hit", CaptionStyle::sceneCaption,
         [&](const QString& text, QSizeF size) {
             return RirivHitText::render(text, subtitle, RirivHitTreatment::editorial, theme, size, 0, 0, false);
         }},
    };
    const QSize frames[] = {{480, 270}, {270, 480}, {320, 400}, {1920, 1080}, {1080, 1920}, {1080, 1350}};
    for (const Kind& kind : kinds)
        for (const QSize frame : frames)
            for (const QString& text : {title, word}) {
                SCOPED_TRACE(testing::Message() << kind.name << " " << frame.width() << "x" << frame.height() << " "
                                                << text.left(12).toStdString());
                const QImage caption = kind.draw(text, QSizeF(frame));
                ASSERT_FALSE(caption.isNull());
                const auto [outside, inside] = drawnOutsideAndInside(caption, kind.style, frame);
                EXPECT_EQ(outside, 0);
                // Without this, a caption that was not drawn at all would pass the check for the
                // outside.
                EXPECT_GT(inside, 0);
            }
}

}  // namespace
