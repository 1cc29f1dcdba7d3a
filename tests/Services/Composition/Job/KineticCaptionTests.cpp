/*
 * Checks captions whose words pop in one after another: the scale curve of a single word, then the
 * delays, images and layout of a whole title. The curve is tested directly through
 * KineticCaption::scale, while the other tests build captions with RirivHitText::kinetic through a
 * small helper. That helper returns an optional, so tests that look inside assert it first.
 */
#include "Services/Composition/Job/KineticCaption.h"

#include "Services/Composition/Cards/RirivHitText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// The values lie on straight lines from 0.6 at 0 seconds to the peak at 0.08 and down to 1 at
// 0.16. The peak is 1.12, or 1.18 for an emphasised word, so halfway up at 0.04 the scales are
// 0.86 and 0.89. Times outside that span hold the end values.
TEST(KineticCaptionTest, AWordPopsPastFullSizeAndSettles)
{
    struct Case {
        double t;
        bool emphasis;
        double scale;
    };
    const Case cases[] = {
        {-0.1, false, 0.6}, {-0.1, true, 0.6},  {0.0, false, 0.6},  {0.04, false, 0.86},
        {0.04, true, 0.89}, {0.08, false, 1.12}, {0.08, true, 1.18}, {0.12, false, 1.06},
        {0.12, true, 1.09}, {0.16, false, 1.0},  {0.16, true, 1.0},  {0.2, false, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(KineticCaption::scale(c.t, c.emphasis), c.scale, 1e-9) << c.t << (c.emphasis ? " emphasised" : "");
}

// The steepest stretch climbs from 0.6 to 1.18 in 80 ms, about 0.007 per millisecond, so the limit
// of 0.01 passes the curve but catches a step between its pieces.
TEST(KineticCaptionTest, TheCurveHasNoJumps)
{
    for (bool emphasis : {false, true}) {
        double previous = KineticCaption::scale(0, emphasis);
        for (int ms = 1; ms <= 200; ++ms) {
            const double now = KineticCaption::scale(ms / 1000.0, emphasis);
            EXPECT_LT(std::abs(now - previous), 0.01) << ms << " ms";
            previous = now;
        }
    }
}

namespace {

// The shorter side is 540, and the layout test repeats that number for its gaps and row width, so
// the two must change together.
const QSizeF kFrame(540, 960);

// The last argument of kinetic is an odd seed, 3, on purpose: the upright-word test depends on it
// to show that the seed does not tilt the words.
std::optional<KineticCaption> caption(const QString& title, RirivHitTreatment look = RirivHitTreatment::slam,
                                      double beat = 0.5, const QSizeF& frame = kFrame)
{
    return RirivHitText::kinetic(title, look, BrandingTheme(), frame, beat, 3);
}

}  // namespace

// Blanks around a word do not count as further words. The last case has two words but an empty
// frame, which also yields no caption.
TEST(KineticCaptionTest, fewerThanTwoWordsMakeNoCaption)
{
    EXPECT_FALSE(caption(QStringLiteral("POOL")));
    EXPECT_FALSE(caption(QStringLiteral("  POOL   ")));
    EXPECT_FALSE(caption(QString()));
    EXPECT_FALSE(caption(QStringLiteral("TWO WORDS"), RirivHitTreatment::slam, 0.5, QSizeF(0, 0)));
}

TEST(KineticCaptionTest, wordsEnterOneStepApartWithinABeat)
{
    struct Case {
        QString title;
        double beat;
        double step;
    };
    const Case cases[] = {
        {QStringLiteral("A B C D"), 0.5, 0.075},
        {QStringLiteral("A B"), 0.5, 0.15},
        {QStringLiteral("A B C D E F G H I J"), 0.5, 0.07},  // never quicker
        {QStringLiteral("A B"), 2.0, 0.16},                  // never slower
        {QStringLiteral("A B"), std::nan(""), 0.07},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const auto kinetic = caption(c.title, RirivHitTreatment::block, c.beat);
        ASSERT_TRUE(kinetic);
        // Counting spaces works because these titles have exactly one between words.
        ASSERT_EQ(kinetic->words.size(), c.title.count(QLatin1Char(' ')) + 1);
        for (qsizetype k = 0; k < kinetic->words.size(); ++k)
            EXPECT_NEAR(kinetic->words[k].delay, double(k) * c.step, 1e-9);
    }
}

TEST(KineticCaptionTest, eachWordIsItsOwnUprightHitAndTwistWordsAreEmphasised)
{
    // The stray blanks and lower-case letters are deliberate: they must yield four upper-case
    // words with no empty ones among them.
    const auto kinetic = caption(QStringLiteral(" 3 beds  pool home "));
    ASSERT_TRUE(kinetic);
    ASSERT_EQ(kinetic->words.size(), 4);
    const bool emphasis[] = {true, true, true, false};
    const char* words[] = {"3", "BEDS", "POOL", "HOME"};
    for (qsizetype i = 0; i < 4; ++i) {
        EXPECT_EQ(kinetic->words[i].emphasis, emphasis[i]) << words[i];
        // No lean even for an odd seed: the caption moves, its words do not tilt.
        EXPECT_EQ(kinetic->words[i].image,
                  RirivHitText::slam(QString::fromLatin1(words[i]), std::nullopt, BrandingTheme(), kFrame, 0,
                                     emphasis[i]));
        EXPECT_EQ(kinetic->words[i].rect.size(), QSizeF(kinetic->words[i].image.size()));
    }
}

// A negative gap lets neighbouring images overlap. For slam, 0.016 - 0.07 = -0.054 of 540 draws
// words about 29 pixels into each other, while block keeps a real gap of 4.32 pixels.
TEST(KineticCaptionTest, wordsFlowInCentredRowsThatOverlapTheirMargins)
{
    struct Case {
        RirivHitTreatment look;
        double across;  // fractions of the shorter side
        double down;
    };
    const Case cases[] = {
        {RirivHitTreatment::slam, 0.016 - 2 * 0.035, -0.8 * 0.035},
        {RirivHitTreatment::editorial, 0.016 - 2 * 0.03, -0.8 * 0.03},
        {RirivHitTreatment::block, 0.008, 0.008},
    };
    const QString title = QStringLiteral("STUNNING MODERN FARMHOUSE WITH HEATED POOL AND VIEWS OF THE VALLEY");
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.look));
        const auto kinetic = caption(title, c.look);
        ASSERT_TRUE(kinetic);
        const QList<KineticCaption::Word>& words = kinetic->words;
        ASSERT_EQ(words.size(), 11);
        const double s = 540;
        // Rows: words sharing a centre line.
        QList<QList<QRectF>> rows;
        for (const KineticCaption::Word& word : words) {
            // Relies on the words being listed in reading order, since each is compared only with
            // the one before it. The isEmpty test must come first because back() needs a non-empty
            // list.
            if (rows.isEmpty() || std::abs(word.rect.center().y() - rows.back().back().center().y()) > 0.5)
                rows.append(QList<QRectF>());
            rows.back().append(word.rect);
        }
        // With a single row the vertical gap would go untested.
        ASSERT_GE(rows.size(), 2);
        double top = 0;
        for (const QList<QRectF>& row : rows) {
            for (qsizetype i = 1; i < row.size(); ++i)
                EXPECT_NEAR(row[i].left() - row[i - 1].right(), c.across * s, 1e-6);
            const double width = row.back().right() - row.front().left();
            EXPECT_NEAR(row.front().left(), (kinetic->size.width() - width) / 2, 1e-6);
            EXPECT_LE(width, 0.86 * 540 + 1e-6);
            double height = 0;
            for (const QRectF& rect : row)
                height = std::max(height, rect.height());
            EXPECT_NEAR(row.front().center().y(), top + height / 2, 1e-6);
            // Rows are stacked by their tallest word plus the gap, so top ends one gap past the
            // last row; the height check below takes that gap off again.
            top += height + c.down * s;
        }
        EXPECT_NEAR(kinetic->size.height(), top - c.down * s, 1e-6);
        for (const KineticCaption::Word& word : words) {
            EXPECT_GE(word.rect.left(), -1e-6);
            EXPECT_GE(word.rect.top(), -1e-6);
            EXPECT_LE(word.rect.right(), kinetic->size.width() + 1e-6);
            EXPECT_LE(word.rect.bottom(), kinetic->size.height() + 1e-6);
        }
        // The size can be fractional while an image has whole pixels, so it is rounded up to keep
        // the last partial row and column.
        EXPECT_EQ(kinetic->composed.size(),
                  QSize(int(std::ceil(kinetic->size.width())), int(std::ceil(kinetic->size.height()))));
    }
}
