/*
 * Writes short films to a temporary folder and reads frames back, to check that the disclosure
 * reaches the encoded picture. Clips take the badge as overlays made by composedOverlays and
 * handed to the compositor; a film of stills carries a caption image through its writer. The tests
 * take the expected area from the layout functions, turn it into pixel coordinates with pixels,
 * and compare mean colours there with loose limits, as compression shifts them.
 */
#include "Services/Composition/Cards/DisclaimerRenderer.h"
#include "Services/Composition/Cards/DisclosureBadge.h"
#include "Services/Composition/Compositor/ClipCompositor.h"
#include "Services/Composition/Disclosure/FilmDisclosure.h"
#include "Services/Composition/Stills/StillsFilm.h"

#include "support/ColourClips.h"
#include "support/FilmProbe.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kWords = QStringLiteral("Made with AI");

// A rectangle of film coordinates (y up) as the pixel rectangle of a decoded frame, pulled in by
// `inset` pixels on every side so that compression at its edges does not count.
QRect pixels(const QRectF& film, double frameHeight, int inset = 0)
{
    // Film y grows upward and pixel rows downward: in a frame 360 high, a rectangle at y = 10 and
    // 20 high starts at row 360 - 10 - 20 = 330.
    const QRectF device(film.x(), frameHeight - film.y() - film.height(), film.width(), film.height());
    return device.toAlignedRect().adjusted(inset, inset, -inset, -inset);
}

QColor meanAt(const QString& film, double seconds, const QRect& area)
{
    return FilmProbe::meanColor(FilmProbe::frameAt(film, seconds), area);
}

bool yellow(const QColor& colour)
{
    return colour.red() > 235 && colour.green() > 235 && colour.blue() < 30;
}

int difference(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// A yellow clip of a standard film longer than 4.8 s that shows AI media: the seal comes in
// over the first 0.3 s and stays; the pill beside it opens and has closed by 4.4 s.
TEST(BadgeFilmTest, theSealShowsInItsCornerAndThePillHasGoneAfterFourPointFourSeconds)
{
    QTemporaryDir dir;
    const QSize size(640, 360);
    // At 5.5 s the film is over the 4.8 s limit, so the pill closes and time remains to see it
    // gone.
    const QString clip = ColourClips::write(dir.filePath(QStringLiteral("yellow.mp4")), Qt::yellow,
                                            {.size = size, .seconds = 5.5});
    ASSERT_FALSE(clip.isEmpty());

    RenderJob job;
    RenderJob::Photo shot = RenderJob::Photo::make(QUuid::createUuid(), clip, MediaKind::video, {});
    shot.aiGenerated = true;
    job.photos = {shot};
    job.disclaimerText = kWords;

    ClipSource source;
    source.path = clip;
    ClipCompositor::Request request;
    request.clips = {source};
    request.transitionStyle = TransitionStyle::cut;
    request.renderSize = size;
    request.overlays = FilmDisclosure::composedOverlays(job, false, false);
    const QString film = dir.filePath(QStringLiteral("film.mp4"));
    const auto composed = ClipCompositor::compose(request, film);
    ASSERT_TRUE(composed) << composed.error().description().toStdString();

    const DisclosureBadge::Layout layout = DisclosureBadge::layout(kWords, size);
    const double d = layout.sealDiameter;
    // A square of half the diameter; its corners are 0.35 d from the centre, inside the radius of
    // 0.5 d, so no background around the seal is averaged in.
    const QRect seal = pixels(QRectF(layout.sealCenter - QPointF(d / 4, d / 4), QSizeF(d / 2, d / 2)), size.height());
    // The bare pill between its open end and the seal.
    const QRectF& pillFrame = layout.pillFrame;
    const QRect pill = pixels(QRectF(pillFrame.x(), pillFrame.y(), layout.sealCenter.x() - d / 2 - pillFrame.x(),
                                     pillFrame.height()),
                              size.height(), 2);
    const QRect farCorner(10, 10, 60, 40);
    ASSERT_FALSE(pill.isEmpty());

    EXPECT_TRUE(yellow(meanAt(film, 0, seal)));  // nothing on the first frame
    // 0.35 is just after the seal's fade of 0.3 s, 2.0 has the pill open, and the last two come
    // after it has shut.
    for (const double at : {0.35, 2.0, 4.6, 5.4}) {
        SCOPED_TRACE(at);
        const QColor sealed = meanAt(film, at, seal);
        EXPECT_LT(sealed.red(), 180) << sealed.name().toStdString();
        EXPECT_TRUE(yellow(meanAt(film, at, farCorner)));
    }
    const QColor open = meanAt(film, 2.0, pill);
    // Black at half opacity takes yellow's red from 255 to about 128; the limit of 200 leaves room
    // for the text in the area.
    EXPECT_LT(open.red(), 200) << open.name().toStdString();
    for (const double at : {4.6, 5.4}) {
        const QColor closed = meanAt(film, at, pill);
        EXPECT_TRUE(yellow(closed)) << at << " " << closed.name().toStdString();
    }
}

class BadgeStillsFilmTest : public ::testing::Test {
protected:
    RenderJob job(bool disclose) const
    {
        RenderJob job;
        RenderJob::Photo photo = RenderJob::Photo::make(
            QUuid::createUuid(), MediaFixtures::writeJpeg(m_dir.filePath(QStringLiteral("still.jpg")), QSize(320, 180)),
            MediaKind::still, {});
        // Without a camera move the disclosed and the plain film show the same picture, so the
        // caption is what makes them differ.
        photo.cameraMove = CameraMove::still();
        job.photos = {photo};
        job.clipDuration = 1;
        job.variant = RenderVariant::unbranded;
        job.discloseAnimatedStills = disclose;
        job.disclaimerText = kWords;
        // Separate folders keep the second render from writing over the first, since both films
        // are read afterwards.
        job.outputFolder = m_dir.filePath(disclose ? QStringLiteral("disclosed") : QStringLiteral("plain"));
        job.renderScale = 1.0 / 3;
        return job;
    }

    QTemporaryDir m_dir;
};

TEST_F(BadgeStillsFilmTest, aStillsFilmThatDisclosesAnimatedStillsCarriesTheCaptionInItsCorner)
{
    for (const RenderFormat format : {RenderFormat::horizontal16x9, RenderFormat::vertical9x16}) {
        SCOPED_TRACE(int(format));
        const auto planned = StillsFilm::plan(job(true), format);
        ASSERT_TRUE(planned);
        const QSize size = planned->renderSize;
        const QImage caption = planned->writer.persistentCaption;
        EXPECT_EQ(caption, DisclaimerRenderer::caption(kWords, size));
        EXPECT_TRUE(StillsFilm::plan(job(false), format)->writer.persistentCaption.isNull());

        const auto disclosed = StillsFilm::render(job(true), format, {});
        const auto plain = StillsFilm::render(job(false), format, {});
        ASSERT_TRUE(disclosed && plain);
        const QRect corner =
            pixels(DisclaimerRenderer::captionFrame(QSizeF(caption.size()), QSizeF(size)), size.height(), 1);
        // Bottom right across a landscape frame, top left up a portrait one.
        if (size.width() > size.height())
            EXPECT_GT(corner.center().x(), size.width() / 2);
        else
            EXPECT_LT(corner.center().y(), size.height() / 2);
        // The corner turned half round the frame's centre. QRect's right() is the last column
        // inside, hence the - 1: in a frame 640 wide, a right of 629 gives x = 10.
        const QRect opposite(size.width() - corner.right() - 1, size.height() - corner.bottom() - 1, corner.width(),
                             corner.height());
        // The plain film is the reference, so what the still shows at that spot does not matter.
        // The caption must change its corner clearly and leave the opposite one nearly alone.
        EXPECT_GT(difference(meanAt(disclosed->front(), 0.5, corner), meanAt(plain->front(), 0.5, corner)), 60);
        EXPECT_LT(difference(meanAt(disclosed->front(), 0.5, opposite), meanAt(plain->front(), 0.5, opposite)), 12);
    }
}

}  // namespace
