/*
 * Renders the film strip and compares it with stored reference pictures, for a film with chips and
 * coverage bars and for an empty one. Style, holiday, size and background are pinned first, since
 * they could change the pixels. Coverage bars need measured narration, so that test writes real
 * sound files and waits for their lengths before it takes the picture.
 */
#include "Features/Shell/AppStyle.h"
#include "Features/FilmStrip/FilmMediaLoader.h"
#include "Features/FilmStrip/FilmStripFixture.h"
#include "Features/FilmStrip/ShotTile.h"
#include "support/AudioFixtures.h"
#include "support/HolidayScope.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QFile>
#include <QTemporaryDir>

namespace {

class FilmStripLookTest : public FilmStripFixture {
protected:
    FilmStripLookTest() { AppStyle::apply(); }

    ::testing::AssertionResult looksAs(FilmStripView& s, const char* reference)
    {
        // The width is fixed and the height follows the content; pending events are then handled
        // so that the new size takes effect before the shot.
        s.resize(640, s.sizeHint().height());
        QCoreApplication::processEvents();
        return matchesScreenshot(widgetShot(s, QColor(30, 30, 30)),
                                 QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/")) +
                                                 QString::fromLatin1(reference)));
    }

    // As a member it is in force before the constructor body applies the style, and it lasts until
    // the test object is destroyed.
    HolidayScope plainDay{std::nullopt};
};

}  // namespace

TEST_F(FilmStripLookTest, aFilmWithChipsAndAllThreeBarsLooksAsItsReferencePicture)
{
    QTemporaryDir dir;
    AudioFixtures::Tone tone;
    tone.seconds = 3;
    const QString main = AudioFixtures::writeAac(dir.filePath(QStringLiteral("main.m4a")), tone);
    tone.seconds = 12;
    const QString close = AudioFixtures::writeAac(dir.filePath(QStringLiteral("close.m4a")), tone);
    ASSERT_FALSE(main.isEmpty() || close.isEmpty());
    // Files that are there but picture nothing: each shot shows its placeholder.
    for (const QChar letter : QStringLiteral("ABcD")) {
        QFile file(dir.filePath(QStringLiteral("shot-") + letter));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        add(letter, true, file.fileName());
    }
    change([&](Project& project) {
        // With 4 s shots, the 3 s main track from shot 0 ends within that shot. The 12 s section
        // from shot 2 has two shots, 8 s, to speak over and runs 4 s past the film.
        project.horizontalStyle.clipDuration = 4;
        project.horizontalStyle.introAfterShot = 1;
        project.horizontalVoiceover.trackPath = main;
        project.horizontalVoiceover.startAtShot = 0;
        VOSection section;
        section.role = QStringLiteral("close");
        section.startAtShot = 2;
        section.trackPath = close;
        project.horizontalVoiceover.sections = {section};
    });
    FilmStripView& s = strip();
    // The spy exists before show(), which starts the measuring, so the end signal cannot be
    // missed.
    QSignalSpy measured(&s.media(), &FilmMediaLoader::durationPassEnded);
    s.show();
    ASSERT_TRUE(measured.wait(20000));
    // Blue, clear, blue, orange: the main track covers the first shot, the section runs out.
    const QList<std::optional<bool>> bars = {true, std::nullopt, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(qobject_cast<ShotTile*>(s.tile(id(QStringLiteral("ABcD")[i])))->covered(), bars[i]) << i;
    EXPECT_TRUE(looksAs(s, "FilmStripChips.png"));
}

TEST_F(FilmStripLookTest, anEmptyFilmLooksAsItsReferencePicture)
{
    FilmStripView& s = strip();
    EXPECT_TRUE(looksAs(s, "FilmStripEmpty.png"));
}
