/*
 * Covers how texts become timed, pre-drawn images over a film. Ping texts share the film's length
 * in equal slots, while spoken words are grouped into captions and shifted by the start of their
 * track. writerTextSpans() joins both kinds into one list, ordered by source and not by time.
 * Photo overlays go another way: overlayKey() identifies the texts and overlayImage() draws them,
 * and only the drawing depends on the film's variant.
 */
#include "Services/Composition/Cards/TextSpans.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

const QSizeF kTextSpansFrame(540, 960);

QList<WordTiming> textSpansWords(const QString& first, const QString& second, double start)
{
    // Each word lasts 0.4 s with 0.1 s of silence between the two, close enough that the tests
    // below get one caption from the pair.
    return {{first, start, start + 0.4}, {second, start + 0.5, start + 0.9}};
}

RenderJob::Photo textSpansShot(std::optional<QString> text, std::optional<QString> subtitle = std::nullopt)
{
    RenderJob::Photo photo;
    photo.overlayText = std::move(text);
    photo.overlaySubtitle = std::move(subtitle);
    return photo;
}

}  // namespace

TEST(TextSpansTest, pingWindowsShareTheFilmWithSeamsALeadInAndAHeldEnd)
{
    struct Case {
        double total;
        qsizetype count;
        QList<TextSpans::PingWindow> windows;
    };
    // 9 s for 3 texts gives slots of 3 s. The first window opens at 0.15, later ones 0.1 after
    // their seam (3.1, 6.1), and the last closes 0.1 before the film ends (8.9). A film of 1 s
    // gets no windows at all, and neither does a count of 0.
    const Case cases[] = {
        {9, 3, {{0.15, 3}, {3.1, 6}, {6.1, 8.9}}},
        {5, 1, {{0.15, 4.9}}},
        {1, 3, {}},
        {9, 0, {}},
    };
    for (const Case& c : cases) {
        const QList<TextSpans::PingWindow> windows = TextSpans::pingTextWindows(c.total, c.count);
        ASSERT_EQ(windows.size(), c.windows.size()) << c.total << " s, " << c.count;
        for (qsizetype i = 0; i < windows.size(); ++i) {
            EXPECT_NEAR(windows[i].start, c.windows[i].start, 1e-9);
            EXPECT_NEAR(windows[i].end, c.windows[i].end, 1e-9);
        }
    }
}

TEST(TextSpansTest, aBlankPingTextLeavesItsWindowEmpty)
{
    const QList<RenderedTextSpan> spans = TextSpans::pingTextSpans(
        {QStringLiteral("just listed"), QStringLiteral("  \n"), QStringLiteral("CALL ME")}, 9, BrandingTheme(),
        kTextSpansFrame);
    // The blank text still counts when the film is divided, so the third keeps its start at 6.1
    // instead of moving up into the second slot.
    ASSERT_EQ(spans.size(), 2);
    EXPECT_DOUBLE_EQ(spans[0].start, 0.15);
    EXPECT_DOUBLE_EQ(spans[0].end, 3);
    EXPECT_DOUBLE_EQ(spans[1].start, 6.1);
    EXPECT_DOUBLE_EQ(spans[1].end, 8.9);
    EXPECT_FALSE(spans[0].image.isNull());
    EXPECT_LE(spans[0].image.width(), kTextSpansFrame.width());

    EXPECT_TRUE(TextSpans::pingTextSpans({QStringLiteral("HI")}, 1, BrandingTheme(), kTextSpansFrame).isEmpty());
}

TEST(TextSpansTest, spokenCaptionsNeedTheVoiceOverFileAndExtraTracksNeedTheirStart)
{
    RenderJob job;
    job.voiceWords = textSpansWords(QStringLiteral("Welcome"), QStringLiteral("home."), 0);
    for (int i = 0; i < 3; ++i)
        job.voSections.append({QStringLiteral("/vo/%1.m4a").arg(i),
                               textSpansWords(QStringLiteral("Track"), QStringLiteral("%1.").arg(i), 0), i});

    // No main voice-over file: its words are not captioned, the extra tracks are; the third
    // track has no start and gets nothing.
    QList<RenderedTextSpan> spans = TextSpans::writerTextSpans(job, kTextSpansFrame, 1, {10, 20}, 30);
    ASSERT_EQ(spans.size(), 2);
    EXPECT_DOUBLE_EQ(spans[0].start, 10);
    EXPECT_DOUBLE_EQ(spans[1].start, 20);

    job.voiceoverPath = QStringLiteral("/vo/main.m4a");
    job.pingTexts = QList<QString>{QStringLiteral("OPEN"), QStringLiteral("CLOSE")};
    spans = TextSpans::writerTextSpans(job, kTextSpansFrame, 1, {10, 20}, 30);
    // One caption from the main voice-over, shifted by 1 s, then two from the extra tracks, then
    // two Ping texts. The last Ping window ends at 30 - 0.1 = 29.9.
    ASSERT_EQ(spans.size(), 5);
    EXPECT_DOUBLE_EQ(spans[0].start, 1);     // the main voice-over first
    EXPECT_DOUBLE_EQ(spans[3].start, 0.15);  // the Ping texts last
    EXPECT_DOUBLE_EQ(spans[4].end, 29.9);

    // A word list that is present but empty gives no captions, even with the voice-over file set.
    job.voiceWords = QList<WordTiming>{};
    EXPECT_TRUE(TextSpans::spokenCaptionSpans(job, kTextSpansFrame, 0).isEmpty());
}

TEST(TextSpansTest, aRecurringPhraseIsDrawnOncePerTrack)
{
    RenderJob job;
    const QList<WordTiming> words{{QStringLiteral("Look."), 0, 0.3},
                                  {QStringLiteral("Here."), 2, 2.3},
                                  {QStringLiteral("Look."), 4, 4.3}};
    const QList<RenderedTextSpan> first = TextSpans::renderSpans(words, 0, job, kTextSpansFrame);
    ASSERT_EQ(first.size(), 3);
    // Equal cache keys mean both spans share one QImage's pixels, so the repeated phrase was not
    // drawn again. The sharing ends with the call: the second run below draws its own image.
    EXPECT_EQ(first[0].image.cacheKey(), first[2].image.cacheKey());
    EXPECT_NE(first[0].image.cacheKey(), first[1].image.cacheKey());

    const QList<RenderedTextSpan> second = TextSpans::renderSpans(words, 0, job, kTextSpansFrame);
    EXPECT_NE(second[0].image.cacheKey(), first[0].image.cacheKey());
}

TEST(TextSpansTest, overlayKeysJoinTheTrimmedTextsAndIgnoreTheVariant)
{
    // Only the outer whitespace goes. The separator stays even without a subtitle, and a blank or
    // absent headline gives no key.
    EXPECT_EQ(TextSpans::overlayKey(textSpansShot(QStringLiteral("  Kitchen \n"), QStringLiteral(" Chef's  "))),
              QStringLiteral("Kitchen\u0001Chef's"));
    EXPECT_EQ(TextSpans::overlayKey(textSpansShot(QStringLiteral("Kitchen"))), QStringLiteral("Kitchen\u0001"));
    EXPECT_EQ(TextSpans::overlayKey(textSpansShot(QStringLiteral("\n\n"))), std::nullopt);
    EXPECT_EQ(TextSpans::overlayKey(textSpansShot(std::nullopt)), std::nullopt);
}

TEST(TextSpansTest, overlayImagesFollowTheCaptionStyleAndSkipUnbrandedFilms)
{
    RenderJob job;
    const RenderJob::Photo shot = textSpansShot(QStringLiteral("Kitchen"), QStringLiteral("Chef's"));
    const QImage lower = TextSpans::overlayImage(shot, job, kTextSpansFrame);
    job.captionStyle = CaptionStyle::sceneCaption;
    const QImage scene = TextSpans::overlayImage(shot, job, kTextSpansFrame);
    ASSERT_FALSE(lower.isNull());
    ASSERT_FALSE(scene.isNull());
    EXPECT_NE(lower.size(), scene.size());

    EXPECT_TRUE(TextSpans::overlayImage(textSpansShot(QStringLiteral(" \t ")), job, kTextSpansFrame).isNull());
    job.variant = RenderVariant::unbranded;
    EXPECT_TRUE(TextSpans::overlayImage(shot, job, kTextSpansFrame).isNull());
    // The key still exists for the unbranded film, so a key alone does not mean there is an image
    // to show.
    EXPECT_TRUE(TextSpans::overlayKey(shot));
}
