/*
 * Checks that ClipAnalyzer::duration gives the length in seconds of a film and of a sound clip,
 * and 0 for a missing file, plain text, an empty path or a web address.
 */
#include "Services/Composition/ClipAnalyzer.h"
#include "support/MediaFixtures.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

class ClipAnalyzerTest : public MediaFixtures::ClipFolderTest {};

}  // namespace

TEST_F(ClipAnalyzerTest, MeasuresPicturesAndSound)
{
    MediaFixtures::ClipOptions film;
    film.seconds = 2;
    EXPECT_NEAR(ClipAnalyzer::duration(clip("film.mp4", film)), 2, 0.1);

    MediaFixtures::ClipOptions voice;
    voice.size = QSize();
    voice.seconds = 1.5;
    EXPECT_NEAR(ClipAnalyzer::duration(clip("voice.m4a", voice)), 1.5, 0.1);
}

TEST_F(ClipAnalyzerTest, AnythingUnreadableLastsNothing)
{
    QFile text(path("notes.mp4"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a film");
    // Closing flushes the text to disk before the file is opened again by name.
    text.close();
    for (const QString& p : {path("missing.mp4"), text.fileName(), QString(), QStringLiteral("https://example.com/a.mp4")})
        EXPECT_EQ(ClipAnalyzer::duration(p), 0) << p.toStdString();
}
