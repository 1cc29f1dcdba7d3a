/*
 * Checks how music tracks are listed, measured, deleted and copied from the inspector. The picker
 * and caption tests stand alone and pass in their own library and length functions, while the
 * panel tests go through the editor, whose editing format decides which lane's track the panel
 * shows. Lengths arrive some time after they are asked for, so tests wait for a known length
 * before reading labels. Panel results are read back from the store and the disk, and the copy
 * test works on files alone.
 */
#include "Features/Inspector/Audio/MusicPanel.h"
#include "Features/Inspector/Audio/MusicPicker.h"
#include "Features/Inspector/Audio/SaveCopy.h"
#include "Features/Inspector/Audio/TrackFitCaption.h"
#include "Features/Inspector/FormSection.h"
#include "Features/ProjectEditor/EditorViewFixture.h"
#include "Services/LanguageModel/AIControls.h"
#include "Support/AppPaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

namespace {

// Stands in for real measuring, so the listed paths need not exist. The counter is optional and
// atomic, so it counts correctly whichever thread does the measuring.
TrackLengths::Measure lengthByName(std::atomic<int>* calls = nullptr)
{
    // "Thirty.mp3" lasts 30 s, anything else cannot be read.
    return [calls](const QString& path) {
        if (calls)
            ++*calls;
        return path.endsWith(QStringLiteral("Thirty.mp3")) ? 30.0 : 0.0;
    };
}

// Row 0 is "None", so the first track of the library is at index 1.
QStringList pickerRows(const MusicPicker& picker)
{
    QStringList texts;
    for (int i = 0; i < picker.comboBox()->count(); ++i)
        texts.append(picker.comboBox()->itemText(i));
    return texts;
}

class MusicPanelTest : public EditorViewFixture {
protected:
    // Only the host opens the listing here. Each test calls open() itself, which lets it store
    // tracks in the project first.
    MusicPanelTest() { host.open(listing.id); }
    const Project& stored() const
    {
        for (const Project& project : store.projects())
            if (project.id == listing.id)
                return project;
        throw std::logic_error("listing gone");
    }
    // A file in the application's music library.
    QString track(const QString& name)
    {
        // writeFile takes a path below the test root, while the library path is absolute, so it is
        // converted first. The content does not matter, since these tests need only a file that
        // exists.
        const QString relative = QDir(root.path()).relativeFilePath(AppPaths::musicLibrary() + u'/' + name);
        return root.writeFile(relative, "not audio");
    }
};

}  // namespace

TEST(MusicPicker, ListsTheLibraryWithLengthsAndFlagsShortTracks)
{
    QStringList library;
    std::atomic<int> calls = 0;
    // The library is captured by reference, so assigning to it later changes what the picker finds
    // on its next reload.
    MusicPicker picker(nullptr, [&] { return library; }, lengthByName(&calls));
    picker.show();
    EXPECT_EQ(pickerRows(picker), QStringList{QStringLiteral("None")});

    // Two files share a name in different folders. Their rows read the same, and only the full
    // path tells them apart when one is selected.
    library = {QStringLiteral("/m/Thirty.mp3"), QStringLiteral("/m/Generated/Thirty.mp3"), QStringLiteral("/m/Bad.wav")};
    // A track may fall half a second short before it is flagged: 30 s against 30.6 s is 0.6 short
    // and gets the flag, while against 30.5 s further down it does not. The unreadable file counts
    // as 0 s and is flagged as well.
    picker.setNeededSeconds(30.6);
    picker.setReloadToken(0);
    EXPECT_EQ(pickerRows(picker).size(), 1);  // the first token only sets where later changes count from
    picker.setReloadToken(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker.lengths().length(QStringLiteral("/m/Bad.wav")).has_value(); }));
    const QString shortFlag = QStringLiteral("  \u26A0\uFE0E short");
    EXPECT_EQ(pickerRows(picker), (QStringList{QStringLiteral("None"), QStringLiteral("Thirty \u2014 0:30") + shortFlag,
                                         QStringLiteral("Thirty \u2014 0:30") + shortFlag,
                                         QStringLiteral("Bad \u2014 0:00") + shortFlag}));
    picker.setNeededSeconds(30.5);
    EXPECT_EQ(pickerRows(picker)[1], QStringLiteral("Thirty \u2014 0:30"));
    // Three paths, three measurements: a new needed length changes the labels without measuring
    // again.
    EXPECT_EQ(calls.load(), 3);
    picker.setReloadToken(2);
    EXPECT_EQ(calls.load(), 3);  // lengths once known are kept

    picker.setSelectedPath(QStringLiteral("/elsewhere/Mine.mp3"));
    // A chosen track outside the library leaves the box with no current row, which differs from
    // "None" at index 0.
    EXPECT_EQ(picker.comboBox()->currentIndex(), -1);
    picker.setSelectedPath(QStringLiteral("/m/Generated/Thirty.mp3"));
    EXPECT_EQ(picker.comboBox()->currentIndex(), 2);
}

TEST(MusicPicker, ATrackDroppedIntoAWatchedFolderIsListedWithoutARestart)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Reads the folder anew on each call and returns full paths, so a selected path can be
    // compared with them directly.
    const auto inFolder = [&] {
        QStringList tracks;
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files, QDir::Name))
            tracks.append(folder.filePath(name));
        return tracks;
    };
    MusicPicker picker(nullptr, inFolder, lengthByName());
    picker.watchFolders({folder.path()});
    picker.show();
    // The track is chosen before its file exists. The picker has to remember the path although no
    // row matches it yet, so that the row can become current as soon as it appears.
    picker.setSelectedPath(folder.filePath(QStringLiteral("Thirty.mp3")));
    EXPECT_EQ(pickerRows(picker), QStringList{QStringLiteral("None")});

    QFile dropped(folder.filePath(QStringLiteral("Thirty.mp3")));
    ASSERT_TRUE(dropped.open(QIODevice::WriteOnly));
    dropped.write("not audio");
    dropped.close();
    // Nothing in the test asks for a reload: the watched folder alone has to bring the second row,
    // within 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker.comboBox()->count() == 2; }, 5000));
    EXPECT_EQ(picker.comboBox()->currentIndex(), 1) << "the chosen track shows once the library holds it";
}

TEST(MusicPicker, FitCaptionDropsTheLengthOfATrackNoLongerChosen)
{
    TrackFitCaption caption(nullptr, lengthByName());
    // The second track is set straight after the first, whose measurement may still be under way.
    // If its late result of 0 s were accepted, it would replace the 30 s of the track now chosen.
    caption.setTrack(QStringLiteral("/m/Bad.wav"), 10);
    caption.setTrack(QStringLiteral("/m/Thirty.mp3"), 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return caption.trackSeconds().has_value(); }));
    // Gives a late result for the first track a chance to arrive before the length is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(caption.trackSeconds(), 30.0);
    EXPECT_FALSE(caption.warns());
    EXPECT_TRUE(caption.text().startsWith(QStringLiteral("This track is 0:30 \u2014 covers the \u2248 0:10 cut")));
    caption.clear();
    EXPECT_TRUE(caption.text().isEmpty());
}

TEST_F(MusicPanelTest, DeleteIsOfferedForLibraryTracksOnlyAndClearsEveryLane)
{
    const QString sunset = track(QStringLiteral("Sunset.mp3"));
    const QString outside = root.writeFile(QStringLiteral("Elsewhere/Mine.mp3"), "x");
    // One lane uses a file outside the library and two lanes share a library track, so a single
    // delete has two lanes to clear and one to leave alone.
    host.write(listing.id, [&](Project& project) {
        project.horizontalMusicTrackPath = outside;
        project.verticalMusicTrackPath = sunset;
        project.pingMusicTrackPath = sunset;
    });
    open();
    MusicPanel panel(*editor);
    panel.show();
    QPushButton* remove = nullptr;
    for (QPushButton* button : panel.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Delete"))
            remove = button;
    ASSERT_NE(remove, nullptr);
    // The lane shown first uses the outside file, so the button is hidden even though other lanes
    // hold a library track.
    EXPECT_FALSE(remove->isVisibleTo(&panel));

    // Calls the method without the button, which shows that the delete itself also refuses files
    // outside the library.
    panel.deleteTrack(outside);
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_EQ(stored().horizontalMusicTrackPath, outside);

    // Switching to the lane that holds the library track is what brings the button up.
    editor->editState([](EditorState& state) { state.editingFormat = RenderFormat::vertical9x16; });
    ASSERT_TRUE(remove->isVisibleTo(&panel));
    QTest::mouseClick(remove, Qt::LeftButton);
    // The click only asks: the track is noted as pending in the editor state, and the file goes
    // once the confirming button is pressed.
    ASSERT_NE(panel.deleteConfirmation(), nullptr);
    EXPECT_EQ(editor->state().trackPendingDelete, sunset);
    QAbstractButton* confirm = nullptr;
    for (QAbstractButton* button : panel.deleteConfirmation()->buttons())
        if (button->text() == QStringLiteral("Delete \u201CSunset\u201D"))
            confirm = button;
    ASSERT_NE(confirm, nullptr);
    // Read before confirming, because the delete raises it by one. A picker reloads its list when
    // it is given a changed token.
    const int token = editor->state().musicReloadToken;
    confirm->click();
    EXPECT_FALSE(QFile::exists(sunset));
    EXPECT_EQ(stored().verticalMusicTrackPath, std::nullopt);
    EXPECT_EQ(stored().pingMusicTrackPath, std::nullopt);
    EXPECT_EQ(stored().horizontalMusicTrackPath, outside);
    EXPECT_EQ(editor->state().trackPendingDelete, std::nullopt);
    EXPECT_EQ(editor->state().musicReloadToken, token + 1);
}

TEST_F(MusicPanelTest, CutOnBeatsFollowsTheLanesTrackAndTransition)
{
    const QString sunset = track(QStringLiteral("Sunset.mp3"));
    open();
    MusicPanel panel(*editor);
    auto* beats = panel.findChild<QCheckBox*>();
    ASSERT_NE(beats, nullptr);
    // No lane has a track yet, so there are no beats to cut on.
    EXPECT_FALSE(beats->isEnabled());
    EXPECT_TRUE(beats->isChecked());  // disabled, it still shows the stored value

    // Reel without a track of its own falls back to the Cinema track: the switch works.
    host.write(listing.id, [&](Project& project) { project.horizontalMusicTrackPath = sunset; });
    editor->editState([](EditorState& state) { state.editingFormat = RenderFormat::vertical9x16; });
    EXPECT_TRUE(beats->isEnabled());
    QFormLayout* form = panel.musicSection()->form();
    EXPECT_FALSE(form->isRowVisible(panel.fitCaption()));
    QLabel* note = nullptr;
    for (QLabel* label : panel.findChildren<QLabel*>())
        if (label->text().contains(QStringLiteral("Shot lengths shift slightly")))
            note = label;
    // The note is found by its text, so a null pointer here means that the wording was not found.
    ASSERT_NE(note, nullptr);  // the Reel lane cuts hard
    EXPECT_TRUE(form->isRowVisible(note));
    QTest::mouseClick(beats, Qt::LeftButton);
    // The click is stored in the style of the lane being edited, and the note about shifting shot
    // lengths goes away with the setting.
    EXPECT_FALSE(stored().verticalStyle.cutOnBeats);
    EXPECT_FALSE(form->isRowVisible(note));

    editor->editState([](EditorState& state) { state.editingFormat = RenderFormat::ririv9x16; });
    // In this format the row is hidden altogether, not just disabled.
    EXPECT_FALSE(form->isRowVisible(beats));
}

TEST_F(MusicPanelTest, TheGeneratorHidesWhileAiMusicIsSwitchedOff)
{
    open();
    MusicPanel panel(*editor);
    ASSERT_NE(panel.generateSection(), nullptr);
    EXPECT_FALSE(panel.generateSection()->isHidden());
    root.defaults().setBool(AIControls::featureKey(AIControls::Feature::music), false);
    // The setting is changed in the defaults, and moving to another lane then makes the panel
    // update. The section is hidden but not destroyed, so its pointer stays usable.
    editor->editState([](EditorState& state) { state.editingFormat = RenderFormat::vertical9x16; });
    ASSERT_NE(panel.generateSection(), nullptr);
    EXPECT_TRUE(panel.generateSection()->isHidden());
}

TEST(SaveCopy, CancelTouchesNothingAndAFailedCopyKeepsTheOldFileAndSaysWhy)
{
    TempAppRoot root;
    const QString target = root.writeFile(QStringLiteral("Out/voice.wav"), "old");
    QString reason;
    const auto alert = [&](const QString& text) { reason = text; };
    // The first argument says whether the user went ahead. On cancel the missing source is not
    // even reported.
    EXPECT_FALSE(SaveCopy::complete(false, target, root.filePath(QStringLiteral("missing.wav")), alert));
    EXPECT_TRUE(reason.isEmpty());
    // This time the user went ahead, so the missing source gives a reason. The old content checked
    // below must survive, which means the target cannot be given up before the copy has worked.
    EXPECT_FALSE(SaveCopy::complete(true, target, root.filePath(QStringLiteral("missing.wav")), alert));
    EXPECT_FALSE(reason.isEmpty());
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    const QString source = root.writeFile(QStringLiteral("voice take.wav"), "new");
    EXPECT_TRUE(SaveCopy::complete(true, target, source, alert));

    // Saving the track over itself is refused and leaves it whole.
    reason.clear();
    // The "./" makes the two paths differ as text although they name the same file, so comparing
    // the strings as they stand would not notice it.
    EXPECT_FALSE(SaveCopy::complete(true, QDir(root.path()).filePath(QStringLiteral("./voice take.wav")), source, alert));
    EXPECT_FALSE(reason.isEmpty());
    QFile same(source);
    ASSERT_TRUE(same.open(QIODevice::ReadOnly));
    EXPECT_EQ(same.readAll(), QByteArray("new"));
}
