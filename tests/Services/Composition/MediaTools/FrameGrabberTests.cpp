/*
 * Grabs stills from a two-coloured clip and checks their names, orientation and errors. The clip
 * is red on the left and blue on the right, so two sampled pixels are enough to tell which way a
 * still was turned or mirrored.
 */
#include "Services/Composition/MediaTools/FrameGrabber.h"

#include "support/ColourClips.h"
#include "support/MediaFixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

namespace {

using FrameGrabber::GrabError;

class FrameGrabberTest : public MediaFixtures::ClipFolderTest {
protected:
    // 160 × 90, red on the left half and blue on the right.
    QString halves()
    {
        // The second dot in the name checks that only the last suffix is dropped from the still's
        // name.
        const QString made = ColourClips::write(path("Kitchen pan.v2.mov"), Qt::red, Qt::blue);
        EXPECT_FALSE(made.isEmpty());
        return made;
    }
    QString stills() const { return path("stills"); }
};

// The limits are wide because video and JPEG coding both shift pure colours a little.
bool isRed(QRgb c) { return qRed(c) > 180 && qBlue(c) < 80; }
bool isBlue(QRgb c) { return qBlue(c) > 180 && qRed(c) < 80; }

}  // namespace

TEST_F(FrameGrabberTest, NamesTheStillAfterTheClipAndTheTimeAsGiven)
{
    const QRegularExpression id(QStringLiteral("^[0-9A-F]{8}$"));
    // The time gets two decimals and an underscore for its point, so 12.5 becomes 12_50s.
    EXPECT_EQ(FrameGrabber::fileName(QStringLiteral("/x/Kitchen pan.mov"), 12.5, QStringLiteral("ABCDEF12")),
              QStringLiteral("Kitchen pan frame 12_50s ABCDEF12.jpg"));
    EXPECT_EQ(FrameGrabber::fileName(QStringLiteral("a.b.mov"), 3, QStringLiteral("X")),
              QStringLiteral("a.b frame 3_00s X.jpg"));

    const QString clip = halves();
    // A time before the start still yields a frame, while the name keeps the time as it was asked
    // for.
    const auto early = FrameGrabber::grab(clip, -1, 0, false, stills());
    ASSERT_TRUE(early) << early.error().description().toStdString();
    const QString name = QFileInfo(*early).fileName();
    EXPECT_TRUE(name.startsWith(QStringLiteral("Kitchen pan.v2 frame -1_00s "))) << name.toStdString();
    // The last 12 characters are the 8 of the id and the 4 of ".jpg".
    EXPECT_TRUE(id.match(name.mid(name.size() - 12, 8)).hasMatch()) << name.toStdString();

    // The same request again gets a new id, so the first still is not overwritten.
    const auto again = FrameGrabber::grab(clip, -1, 0, false, stills());
    ASSERT_TRUE(again);
    EXPECT_NE(*again, *early);
    EXPECT_EQ(QImageReader(*early).format(), "jpeg");
}

TEST_F(FrameGrabberTest, TurnsAndMirrorsTheFrameAsTheClipIsShown)
{
    const QString clip = halves();
    struct Case {
        int turns;
        bool mirrored;
        QSize size;
        bool redFirst;  // red at the top (turned) or on the left (not turned)
    };
    // Four turns equal none. One turn brings the left half to the top, so it is clockwise; -1
    // brings it to the bottom.
    for (const Case c : {Case{0, false, {160, 90}, true}, Case{4, false, {160, 90}, true}, Case{0, true, {160, 90}, false},
                         Case{1, false, {90, 160}, true}, Case{-1, false, {90, 160}, false}}) {
        const auto grabbed = FrameGrabber::grab(clip, 0.5, c.turns, c.mirrored, stills());
        ASSERT_TRUE(grabbed);
        const QImage still(*grabbed);
        ASSERT_EQ(still.size(), c.size) << c.turns;
        const bool turned = c.size.height() > c.size.width();
        // Samples lie at 20 and 140 along the long side and halfway across the 90-pixel one, well
        // away from the colour border.
        const QRgb first = turned ? still.pixel(45, 20) : still.pixel(20, 45);
        const QRgb second = turned ? still.pixel(45, 140) : still.pixel(140, 45);
        EXPECT_EQ(isRed(first), c.redFirst) << c.turns << c.mirrored;
        EXPECT_EQ(isBlue(second), c.redFirst) << c.turns << c.mirrored;
    }
}

TEST_F(FrameGrabberTest, WhatCannotBeReadOrWrittenIsItsOwnError)
{
    const auto missing = FrameGrabber::grab(path("missing.mov"), 1, 0, false, stills());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, GrabError::Kind::noFrame);
    EXPECT_EQ(missing.error().description(), QStringLiteral("Couldn't read a frame at that point in the clip."));
    // A failed read must not leave an empty folder behind.
    EXPECT_FALSE(QFileInfo::exists(stills()));

    // A plain file where a parent folder should be makes creating the folder fail.
    QFile blocker(path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto blocked = FrameGrabber::grab(halves(), 0, 0, false, path("blocker/inside"));
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().kind, GrabError::Kind::folderFailed);
}
