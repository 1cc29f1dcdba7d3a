/*
 * Trims a real clip in the running program, by mouse and keyboard over the accessibility bus, and
 * reads the result from the listing file on disk. TrimSmokeTest brings every test to the same
 * start: a six-second clip, its trim window open, the tips put away and the focus on the picture.
 * The tests then press keys or use the tools, save, and poll storedClip() until the file shows the
 * change, since the program writes it in its own time.
 */
#include "App/DesktopSmoke.h"
#include "support/MediaFixtures.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace DesktopSmoke {
namespace {


// The stored clip's trim, as the listing file holds it; none until the file names the clip.
std::optional<QJsonObject> storedClip(const QString& home, const QString& fileName)
{
    QDirIterator files(home, {QStringLiteral("projects.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A file that cannot be parsed yields an empty array, so the loop finds nothing and a
        // polling caller simply tries again.
        for (const QJsonValue listing : QJsonDocument::fromJson(file.readAll()).array()) {
            for (const QJsonValue photo : listing.toObject().value(QStringLiteral("photos")).toArray()) {
                // Only the end of the path is compared, so the folder the clip lies in does not
                // matter.
                if (photo.toObject().value(QStringLiteral("path")).toString().endsWith(fileName))
                    return photo.toObject();
            }
        }
    }
    return std::nullopt;
}

// The setup is a plain method full of ASSERTs, which return from that method only. A test must
// therefore check HasFatalFailure() right after calling it, or it would go on with an empty
// session, window or stage.
class TrimSmokeTest : public DesktopSmokeTest {
protected:
    // A listing of one six-second clip, its "Trim Clip" window opened from the Cinema tab's tile
    // menu and the stage clicked, so keys reach the sheet.
    void openTrimWindow()
    {
        const QString shoot = shootFolder(QStringLiteral("Harbor Shoot"), {});
        MediaFixtures::ClipOptions clip;
        clip.size = QSize(160, 90);
        clip.seconds = 6;
        clip.audioSampleRate = 0;
        ASSERT_FALSE(MediaFixtures::writeClip(QDir(shoot).filePath(QStringLiteral("1 kitchen.mp4")), clip).isEmpty());
        session = start();
        ASSERT_TRUE(session->started());
        const AtSpiClient& bus = session->bus();
        ASSERT_TRUE(makeListingFrom(*session, shoot));
        session->activate();
        bus.pressKeys(QStringLiteral("Ctrl+3"));

        // The tile is matched by the start of its name, so more text may follow; the role test
        // passes over menu items that carry the same name.
        const auto tile = session->waitFor([&] {
            return bus.find(session->window(), [&](const AtSpiClient::Node& node) {
                return bus.name(node).startsWith(QStringLiteral("Video 1 kitchen.mp4")) && bus.role(node) != QStringLiteral("menu item");
            });
        });
        ASSERT_TRUE(tile) << describe(*session, session->window()).toStdString();
        // Button 3 is the right mouse button, which opens the tile's menu.
        bus.click(bus.extents(*tile).center(), 3);
        const auto item = popupMenuItem(*session, QStringLiteral("Trim Clip\u2026"));
        ASSERT_TRUE(item) << "the clip's menu offers its trim window";
        session->click(*item);

        // The wait also stores the node it finds in the fixture's window member, which everything
        // below reads.
        ASSERT_TRUE(session->waitUntil([&] {
            for (const AtSpiClient::Node& top : session->topLevels()) {
                if (bus.name(top) == QStringLiteral("Trim Clip"))
                    window = top;
            }
            return window.has_value();
        })) << "a Trim Clip window opens";
        // The first trim sheet ever opened shows its tips, in a window of their own clear of the
        // tools; the trim window's own Escape puts them away and leaves the sheet open.
        const auto tips = session->waitFor([&]() -> std::optional<AtSpiClient::Node> {
            for (const AtSpiClient::Node& top : session->topLevels())
                if (bus.name(top) == QStringLiteral("Trim Sheet Tools") && bus.findNamed(top, {}, QStringLiteral("Got It")))
                    return top;
            return std::nullopt;
        });
        ASSERT_TRUE(tips) << "the tips open by themselves the first time";
        // Uniting with a null rectangle gives the other one unchanged, so the result spans just
        // the two tools and does not stretch to the screen's corner.
        QRect tools;
        for (const QString& part : {QStringLiteral("Auto"), QStringLiteral("Light section, collapsed")}) {
            const auto found = bus.find(*window, [&](const AtSpiClient::Node& n) { return bus.name(n) == part; });
            ASSERT_TRUE(found) << part.toStdString() << "\n" << describe(*session, *window).toStdString();
            tools |= bus.extents(*found);
        }
        // This wait is meant to run out: an overlap seen at any poll within the second fails the
        // test, which also catches tips that move over the tools late.
        EXPECT_FALSE(session->waitUntil([&] { return bus.extents(*tips).intersects(tools); }, std::chrono::seconds(1)))
            << "the tips cover the tools";
        const auto stageNow = session->waitFor([&] {
            return bus.find(*window, [&](const AtSpiClient::Node& n) { return bus.name(n) == QStringLiteral("Clip preview"); });
        });
        ASSERT_TRUE(stageNow);
        // The click moves the focus to the trim window, so that Escape is pressed there and not in
        // the tips' own window.
        bus.click(bus.extents(*stageNow).center());
        bus.pressKeys(QStringLiteral("Escape"));
        ASSERT_TRUE(session->waitUntil([&] { return !bus.showing(*tips); })) << "Escape in the trim window closes the tips";
        ASSERT_TRUE(bus.showing(*window)) << "and leaves the trim window open";
        // Measured: the readouts show once the clip's length is known.
        const auto in = session->waitFor([&] { return bus.find(*window, [&](const AtSpiClient::Node& n) { return bus.name(n) == QStringLiteral("In"); }); });
        ASSERT_TRUE(in) << describe(*session, *window).toStdString();
        ASSERT_TRUE(session->waitUntil([&] { return bus.showing(*in); }));
        // Looked up afresh and kept for the tests, which click it again whenever the focus must
        // return to the picture.
        stage = bus.find(*window, [&](const AtSpiClient::Node& n) { return bus.name(n) == QStringLiteral("Clip preview"); });
        ASSERT_TRUE(stage);
        bus.click(bus.extents(*stage).center());
    }

    // The clip's trim once the listing file holds one, waited for; none when it never does.
    std::optional<QJsonObject> savedTrim() const
    {
        // Each poll overwrites this, and a missing trimLength reads as 0, so an untrimmed clip
        // keeps the wait going. After a timeout it may still hold that untrimmed clip, which is
        // why the return value depends on the wait's result.
        std::optional<QJsonObject> saved;
        const bool written = session->waitUntil([&] {
            saved = storedClip(home.path(), QStringLiteral("1 kitchen.mp4"));
            return saved && saved->value(QStringLiteral("trimLength")).toDouble() > 0;
        });
        return written ? saved : std::nullopt;
    }

    std::unique_ptr<DesktopSession> session;
    std::optional<AtSpiClient::Node> window;
    std::optional<AtSpiClient::Node> stage;
};

}  // namespace

TEST_F(TrimSmokeTest, aClipTrimmedInItsWindowIsSavedAndCtrlZInTheMainWindowPutsItBack)
{
    openTrimWindow();
    if (HasFatalFailure())
        return;
    const AtSpiClient& bus = session->bus();

    // From the default window 0.5…5.5: two seconds on, In; two more, Out; Return saves and closes.
    bus.pressKeys(QStringLiteral("Alt+Right"));
    bus.pressKeys(QStringLiteral("i"));
    bus.pressKeys(QStringLiteral("Alt+Right"));
    bus.pressKeys(QStringLiteral("o"));
    bus.pressKeys(QStringLiteral("Return"));
    std::optional<QJsonObject> saved = savedTrim();
    ASSERT_TRUE(saved) << "the trim reaches the listing file";
    // The playhead starts at 0.5, so In falls at 0.5 + 2 = 2.5 and Out at 4.5, which leaves a
    // length of 2.0.
    EXPECT_NEAR(saved->value(QStringLiteral("trimStart")).toDouble(), 2.5, 0.01);
    EXPECT_NEAR(saved->value(QStringLiteral("trimLength")).toDouble(), 2.0, 0.01);

    // The trim window has closed by now, and the undo belongs to the main window, so that one
    // needs the keyboard first.
    session->activate();
    bus.pressKeys(QStringLiteral("Ctrl+Z"));
    // Undone means that the key is gone from the file, not that it is zero; the clip itself must
    // still be listed.
    EXPECT_TRUE(session->waitUntil([&] {
        saved = storedClip(home.path(), QStringLiteral("1 kitchen.mp4"));
        return saved && !saved->contains(QStringLiteral("trimLength"));
    })) << "Ctrl+Z in the main window restores the clip as it was";
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

TEST_F(TrimSmokeTest, twiceTheSpeedChosenInTheToolsPlaysEditedAndIsSavedAsASection)
{
    openTrimWindow();
    if (HasFatalFailure())
        return;
    const AtSpiClient& bus = session->bus();

    // The Speed menu of the tool column, the only menu open at first, reads its choice 1×; two
    // items down is 2×.
    const auto speed = bus.find(*window, [&](const AtSpiClient::Node& n) {
        return bus.name(n) == QStringLiteral("1×") && bus.role(n) == QStringLiteral("combo box");
    });
    ASSERT_TRUE(speed) << describe(*session, *window).toStdString();
    bus.click(bus.extents(*speed).center());
    // The menu needs time to open, and nothing is polled for it here; arrow keys sent too early
    // would go to the window instead.
    QThread::msleep(400);
    bus.pressKeys(QStringLiteral("Down"));
    bus.pressKeys(QStringLiteral("Down"));
    bus.pressKeys(QStringLiteral("Return"));
    const auto play = bus.find(*window, [&](const AtSpiClient::Node& n) { return bus.name(n) == QStringLiteral("Play"); });
    ASSERT_TRUE(play);
    session->click(*play);
    QThread::msleep(600);
    // Clicking the picture takes the focus off the Play button, so that Return saves the sheet and
    // does not press Play again.
    bus.click(bus.extents(*stage).center());
    bus.pressKeys(QStringLiteral("Return"));
    std::optional<QJsonObject> saved;
    EXPECT_TRUE(session->waitUntil([&] {
        saved = storedClip(home.path(), QStringLiteral("1 kitchen.mp4"));
        return saved && saved->contains(QStringLiteral("speedSections"));
    })) << "the speed section reaches the listing file";
    // After a timeout this can still hold the clip without any sections. The array is then empty,
    // and the size check below stops the test before first() is called.
    ASSERT_TRUE(saved);
    const QJsonArray sections = saved->value(QStringLiteral("speedSections")).toArray();
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(sections.first().toObject().value(QStringLiteral("rate")).toDouble(), 2);
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}


TEST_F(TrimSmokeTest, theKeyboardAloneReachesEveryToolInReadingOrderShowsWhereItIsAndStillTrims)
{
    openTrimWindow();
    if (HasFatalFailure())
        return;
    const AtSpiClient& bus = session->bus();

    // Tab from the picture to the first control; the sheet's own keys, pressed there, set a window
    // two seconds long from 2.5 s. Then on to Save, the last control.
    const QImage unfocused = session->screenshot();
    // This picture is taken before the first Tab, as the baseline for the focus mark measured
    // later.
    ASSERT_FALSE(unfocused.isNull()) << "the display's frame buffer can be read";
    QStringList walked;
    std::optional<AtSpiClient::Node> last;
    bus.forgetFocus();
    // Presses Tab once and waits up to five seconds for a focused control that has a name and is
    // not the previous one. Only then is it recorded, so a false result leaves the walk as it was.
    // On the first call the previous control is empty, so any named one counts.
    const auto tab = [&] {
        bus.pressKeys(QStringLiteral("Tab"));
        const bool moved = session->waitUntil([&] {
            const auto now = bus.focused();
            return now && now != last && !bus.name(*now).isEmpty();
        }, std::chrono::seconds(5));
        if (moved) {
            last = bus.focused();
            walked.append(bus.name(*last));
        }
        return moved;
    };
    ASSERT_TRUE(tab()) << "Tab takes the focus from the picture to a control";
    // Pressed while a control holds the focus, these keys must still reach the sheet; the sums at
    // the end show whether they did.
    for (const char* key : {"Alt+Right", "i", "Alt+Right", "o"})
        bus.pressKeys(QString::fromLatin1(key));
    // The limit of 80 ends the walk if Save is never reached. The first tab() above has already
    // put a name in the list, which last() needs.
    for (int press = 0; press < 80 && walked.last() != QStringLiteral("Save"); ++press) {
        ASSERT_TRUE(tab()) << "Tab moves on from " << walked.join(QStringLiteral(" | ")).toStdString();
        if (walked.last() == QStringLiteral("Edited")) {
            const QRect place = bus.extents(*last);
            const QImage focused = shotOnceChanged(*session, unfocused, place);
            // At least as many pixels as the button is wide must differ from the baseline, so a
            // button 60 pixels wide needs 60 changed ones, a single row's worth.
            EXPECT_GE(pixelsChanged(unfocused, focused, place), place.width()) << "the focused button is marked";
        }
    }
    // Other controls may come between these; only their order relative to each other is checked.
    const QStringList order = {QStringLiteral("Auto"), QStringLiteral("1s"), QStringLiteral("Custom"),
                               QStringLiteral("Auto-pick best part"), QStringLiteral("Play"), QStringLiteral("Edited"),
                               QStringLiteral("Original"), QStringLiteral("Duplicate Shot"), QStringLiteral("Grab Frame"),
                               QStringLiteral("Select tool"), QStringLiteral("Blade tool"), QStringLiteral("In"),
                               QStringLiteral("Out"), QStringLiteral("Cancel"), QStringLiteral("Save")};
    qsizetype from = 0;
    for (const QString& name : order) {
        const qsizetype at = walked.indexOf(name, from);
        EXPECT_GE(at, from) << name.toStdString() << " is not reached in order: " << walked.join(QStringLiteral(" | ")).toStdString();
        // Each search starts where the last name was found. A name that is missing gives -1 and
        // fails, but the position stays put, so one missing control does not spoil the checks of
        // those after it.
        from = std::max(at, from);
    }

    // Return on the focused Save presses it.
    bus.pressKeys(QStringLiteral("Return"));
    std::optional<QJsonObject> saved = savedTrim();
    ASSERT_TRUE(saved) << "the trim reaches the listing file";
    // In at 2.5 and Out at 4.5, as in the test with the picture focused, so the result must not
    // depend on where the focus was.
    EXPECT_NEAR(saved->value(QStringLiteral("trimStart")).toDouble(), 2.5, 0.01);
    EXPECT_NEAR(saved->value(QStringLiteral("trimLength")).toDouble(), 2.0, 0.01);
    EXPECT_EQ(session->quit(), 0) << session->errors().toStdString();
}

}  // namespace DesktopSmoke
