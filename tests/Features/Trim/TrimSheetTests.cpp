/*
 * Drives the trim sheet through its real widgets with clicks, keys and drags, then reads the model
 * or the stored listing. Sheets are made either directly over a Project the test owns, or as
 * windows from TrimWindows over a ProjectStore, where saving and undo take part. In a window,
 * timing edits stay in the sheet's model until Save writes them to the store as one step of the
 * shared UndoManager. Loading and closing finish later, so tests wait on a condition before
 * reading results. Screenshot tests set the model by hand, so decoding has no part in the picture.
 */
#include "App/TrimDemo.h"
#include "Features/Shell/UndoManager.h"
#include "Features/Trim/TrimReadout.h"
#include "Features/Trim/TrimSheet.h"
#include "Features/Trim/TrimSheetTips.h"
#include "Features/Trim/TrimStage.h"
#include "Features/Trim/TrimTimeline.h"
#include "Features/Trim/TrimWindowHost.h"
#include "Features/Trim/TrimWindows.h"
#include "Store/ProjectStore.h"
#include "support/ScreenshotMatch.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives a sheet its read and change callbacks over a plain Project, with no store or history
// behind them. Both lambdas capture the project by reference, so it has to be declared before the
// sheet and outlive it.
TrimSheetModel::Listing trimListingInMemory(Project& project)
{
    return {[&project]() -> const Project* { return &project; },
            [&project](const std::function<void(Project&)>& change) { change(project); }};
}

// A store holding one listing with one generated 4-second clip, and the main window's history.
// The tips have been seen, so none stand beside the sheet to take its Escape.
struct TrimWindowBench {
    // The store is built from root's defaults and path, so root has to be declared first. Members
    // are destroyed in reverse order, which also keeps the folder until the store is gone.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.path()};
    UndoManager undo;
    // This copy only seeds the store and supplies the id. Edits made through a window do not show
    // up here, so tests read results through stored() or the store itself.
    Project listing = Project::make(QStringLiteral("Harbor"), QStringLiteral("1 Harbor Rd"));
    QUuid clip;

    // Writes the clip, puts it in the listing, then hands the finished listing to the store. The
    // order matters because setProjects is given the listing as it stands at that moment.
    TrimWindowBench()
    {
        const QString path = root.path() + QStringLiteral("/clip.mp4");
        // gtest's fatal assertions cannot be used in a constructor, so a failed write is recorded
        // here and the setup carries on. A test then fails later as well, when its wait for a
        // duration runs out.
        EXPECT_TRUE(TrimDemo::writeSampleClip(path, 4).has_value());
        ProjectPhoto photo = ProjectPhoto::make(path, MediaKind::video);
        clip = photo.id;
        listing.photos.append(photo);
        store.setProjects({listing});
        root.defaults().setBool(TrimSheetTips::shownKey, true);
    }
    // Looks up the clip afresh on each call, so it follows saves and undos. It needs at least one
    // listing with one clip; a test that empties either has to look at the lists directly.
    const ProjectPhoto& stored() const { return store.projects().first().photos.first(); }
};

// What a reader hears for a control: its accessible name, else a button's text.
QString trimControlName(const QWidget* widget)
{
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    // Button text writes a literal ampersand as "&&", since a single one marks a shortcut letter.
    // Folding it back gives the text as it appears on screen.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
    // A control with neither name nor button text still gets its class name, so a failure message
    // has something to print.
    return QString::fromLatin1(widget->metaObject()->className());
}

}  // namespace

// The header is worked out from the format and the slack flag alone, so no sheet is needed. Slack
// counts only along with a format: with none, true still gives the plain "Trim Clip", while
// vertical9x16 with true gives the framing title.
TEST(TrimSheetTest, theHeaderFollowsTheFormatAndWhetherTheClipCanBeFramedSideways)
{
    struct Case {
        std::optional<RenderFormat> format;
        bool slack;
        QString title;
    };
    const QList<Case> cases = {
        {std::nullopt, true, QStringLiteral("Trim Clip")},
        {RenderFormat::horizontal16x9, false, QStringLiteral("Trim Clip")},
        {RenderFormat::vertical9x16, true, QStringLiteral("Trim & Frame (9:16)")},
        {RenderFormat::portrait4x5, true, QStringLiteral("Trim & Frame (9:16)")},
        {RenderFormat::ririv9x16, false, QStringLiteral("Trim Clip (9:16)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const TrimSheet::Header header = TrimSheet::header(c.format, c.slack);
        EXPECT_EQ(header.title, c.title);
        // The subtitle's wording is left open; it only has to say something in each case.
        EXPECT_FALSE(header.subtitle.isEmpty());
    }
}

// A freshly made id matches no clip in the empty project, so the lookup has nothing to find. The
// sheet must still open, with a zero duration, its plain title and Save disabled.
TEST(TrimSheetTest, aClipNoLongerInTheListingLoadsAsNothing)
{
    Project project = Project::make(QStringLiteral("Gone"), QStringLiteral("1 Gone Rd"));
    TrimSheet sheet(trimListingInMemory(project), QUuid::createUuid(), std::nullopt);
    sheet.show();
    // An unfinished load could also leave the duration at 0, so pending work is run before the
    // checks.
    StoreFixtures::drain();
    EXPECT_EQ(sheet.duration(), 0);
    EXPECT_EQ(sheet.title(), QStringLiteral("Trim Clip"));
    EXPECT_FALSE(sheet.button(QStringLiteral("Save"))->isEnabled());
}

TEST(TrimSheetTest, aClipThatCannotBeReadSaysSoToTheEyeAndToAScreenReader)
{
    TempAppRoot root;
    const QString path = root.path() + QStringLiteral("/broken.mp4");
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The file exists and opens, but 4096 copies of one byte are no video, so the failure comes
    // from reading the content and not from a missing path.
    broken.write(QByteArray(4096, '\x5a'));
    broken.close();
    Project project = Project::make(QStringLiteral("Broken"), QStringLiteral("1 Broken Rd"));
    ProjectPhoto photo = ProjectPhoto::make(path, MediaKind::video);
    project.photos.append(photo);
    TrimSheet sheet(trimListingInMemory(project), photo.id, std::nullopt);
    sheet.show();
    QLabel* notice = sheet.stage()->placeholderLabel();
    // The failure is reported some time after show(), so the test polls the label. If the wait
    // runs out, the message prints whatever text the label held last.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return notice->text() == QStringLiteral("This clip cannot be read."); }))
        << notice->text().toStdString();
    EXPECT_TRUE(notice->isVisible());
    // Visible text alone does not prove that a screen reader gets it. The checks below ask Qt's
    // accessibility tree for the label's role, name, parent and visibility.
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(notice);
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(described->role(), QAccessible::StaticText);
    EXPECT_EQ(described->text(QAccessible::Name), QStringLiteral("This clip cannot be read."));
    EXPECT_EQ(described->parent(), QAccessible::queryAccessibleInterface(sheet.stage())) << "a child of the clip preview";
    EXPECT_FALSE(described->state().invisible);
}

// Follows one visit from opening to undo on a 4-second clip. The numbers build on each other: the
// window starts as 0.5 to 3.5, typing In 1 makes it 1 to 3.5, and typing Out 3 makes it 1 to 3
// until Ctrl+Z restores 3.5. Moving or removing a step changes what later lines expect.
TEST(TrimSheetTest, keysDragsAndTypedReadoutsEditTheClipAndSaveWritesIt)
{
    TrimWindowBench bench;
    TrimWindows windows(bench.store, &bench.undo);
    QWidget* window = windows.open({bench.listing.id, bench.clip, std::nullopt});
    auto* host = window->findChild<TrimWindowHost*>();
    ASSERT_NE(host, nullptr);
    TrimSheet* sheet = host->sheet();
    // The duration is 0 until the clip has been measured, and the default window depends on it, so
    // nothing can be typed or compared before this.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return sheet->duration() > 0; }));
    TrimSheetModel& m = sheet->model();
    EXPECT_NEAR(m.duration, 4, 0.05);
    EXPECT_EQ(m.inPoint, 0.5) << "an untrimmed clip opens with half a second off each end";
    EXPECT_TRUE(StoreFixtures::waitUntil([&] { return !sheet->stage()->frame().isNull(); })) << "the stage shows a decoded frame";

    // Typed readouts: In 1, then Out 3 (a time that is not a number changes nothing).
    TrimReadout* in = sheet->readout(QStringLiteral("In"));
    QTest::mouseClick(in->button(), Qt::LeftButton);
    in->field()->setText(QStringLiteral("1"));
    QTest::keyClick(in->field(), Qt::Key_Return);
    EXPECT_EQ(m.inPoint, 1);
    EXPECT_TRUE(in->button()->text().startsWith(QStringLiteral("In 1")));
    // A save set off by the same Return could be waiting in the event queue, so the queue is run
    // before the window is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(windows.count(), 1) << "the Return that applies a typed time does not also save";
    // trimLength is optional and still empty here: the typed In changed the model, and the store
    // is not touched before Save.
    EXPECT_FALSE(bench.stored().clip.trimLength);
    TrimReadout* out = sheet->readout(QStringLiteral("Out"));
    QTest::mouseClick(out->button(), Qt::LeftButton);
    out->field()->setText(QStringLiteral("nan"));
    QTest::keyClick(out->field(), Qt::Key_Return);
    EXPECT_TRUE(std::isfinite(m.customLength));
    QTest::mouseClick(out->button(), Qt::LeftButton);
    // The unit suffix is accepted along with the number.
    out->field()->setText(QStringLiteral("3s"));
    QTest::keyClick(out->field(), Qt::Key_Return);
    // Out is typed as a time in the clip but kept as a length: with In at 1, an Out of 3 leaves a
    // customLength of 2.
    EXPECT_DOUBLE_EQ(m.windowEnd(), 3);

    // Keys reach the sheet: Ctrl+Z takes back the typed Out, B picks the blade, Escape leaves it.
    sheet->setFocus();
    QTest::keyClick(sheet, Qt::Key_Z, Qt::ControlModifier);
    // The sheet's own undo takes back only the last edit. In stays at 1 and the end returns to
    // 3.5, and the rejected "nan" left no step in between.
    EXPECT_DOUBLE_EQ(m.windowEnd(), 3.5);
    QTest::keyClick(sheet, Qt::Key_B);
    EXPECT_EQ(m.timelineTool, TrimSheetModel::Tool::blade);
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_EQ(m.timelineTool, TrimSheetModel::Tool::select);
    // The same key without Ctrl zooms the timeline, so the modifier has to be checked before the
    // letter is acted on.
    QTest::keyClick(sheet, Qt::Key_Z);
    EXPECT_DOUBLE_EQ(m.timelineZoom, 1.5);
    // Shift+comma types "<" here: it nudges ten frames back all the same.
    const double inBefore = m.inPoint;
    QTest::keyClick(sheet, Qt::Key_Less, Qt::ShiftModifier);
    // The nudge is counted in source frames, not in fixed seconds. At 30 frames a second, ten
    // frames would be a third of a second.
    EXPECT_NEAR(m.inPoint, inBefore - 10 / m.sourceFPS, 1e-9);
    QTest::keyClick(sheet, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(m.inPoint, inBefore);

    // Dragging the out handle right by a quarter of the timeline adds a second.
    TrimTimeline* timeline = sheet->timeline();
    const double before = m.windowEnd();
    // One pixel inside the window's right edge, at a height within the strip and above the ruler.
    const QPointF handle(timeline->windowRect().right() - 1, 30);
    // Fatal on purpose: if this point missed the handle, the drag below would move something else
    // and its result would mean nothing.
    ASSERT_EQ(timeline->hitAt(handle), TrimTimeline::Hit::outHandle);
    QTest::mousePress(timeline, Qt::LeftButton, {}, handle.toPoint());
    QTest::mouseMove(timeline, (handle + QPointF(timeline->width() / 4.0, 0)).toPoint());
    QTest::mouseRelease(timeline, Qt::LeftButton, {}, (handle + QPointF(timeline->width() / 4.0, 0)).toPoint());
    // The end stands at 3.5, so one more second would give 4.5, past the end of the clip; min
    // therefore picks 4.0. The tolerance covers rounding to whole pixels and the clip's measured
    // length.
    EXPECT_NEAR(m.windowEnd(), std::min(before + 1, 4.0), 0.05);

    // From here the store holds the edit. The sheet and m belong to a window that is about to
    // close, so after the wait below only the bench and the window count are used.
    sheet->button(QStringLiteral("Save"))->click();
    EXPECT_NEAR(bench.stored().clip.trimStart, m.inPoint, 1e-9);
    EXPECT_NEAR(*bench.stored().clip.trimLength, m.customLength, 1e-9);
    EXPECT_TRUE(StoreFixtures::waitUntil([&] { return windows.count() == 0; })) << "Save closes the window";

    // The visit is one step of the main window's history, which outlives the window.
    ASSERT_TRUE(bench.undo.canUndo());
    // One undo takes back the whole visit, however many edits the sheet's own history held: the
    // start goes back to 0 and the length to unset, as the clip was before opening.
    bench.undo.undo();
    EXPECT_EQ(bench.stored().clip.trimStart, 0);
    EXPECT_FALSE(bench.stored().clip.trimLength);
}

// A target is the listing, the clip and the format together. The same three bring back the open
// window, while a different format for the same clip opens another one beside it.
TEST(TrimSheetTest, oneWindowPerTargetAndAGoneListingShowsItsMessage)
{
    TrimWindowBench bench;
    TrimWindows windows(bench.store, &bench.undo);
    // The format travels as text in a target and is turned into a RenderFormat when the sheet is
    // made, which is why an unknown word is possible at all.
    const TrimWindowTarget editor{bench.listing.id, bench.clip, QStringLiteral("vertical9x16")};
    const TrimWindowTarget inventory{bench.listing.id, bench.clip, std::nullopt};
    QWidget* first = windows.open(editor);
    EXPECT_EQ(windows.open(editor), first);
    EXPECT_NE(windows.open(inventory), first);
    EXPECT_EQ(windows.count(), 2);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Trim Clip"));
    TrimSheet* vertical = first->findChild<TrimSheet*>();
    EXPECT_EQ(vertical->format(), RenderFormat::vertical9x16);
    EXPECT_GE(vertical->minimumWidth(), 880);

    // An unknown format opens the sheet without one.
    QWidget* unknown = windows.open({bench.listing.id, bench.clip, QStringLiteral("square")});
    EXPECT_EQ(unknown->findChild<TrimSheet*>()->format(), std::nullopt);

    // Emptying the store while windows are open makes the host show its message in place, without
    // closing the window.
    bench.store.setProjects({});
    auto* host = first->findChild<TrimWindowHost*>();
    EXPECT_TRUE(host->showsGoneMessage());
    // Nothing reads or writes a listing that went.
    vertical->model().inPoint = 1;
    // The test still uses the sheet's model here, so the host has to keep the sheet alive behind
    // the message. This commit must neither bring the listing back nor add an undo step.
    vertical->model().commit();
    first->close();
    EXPECT_TRUE(bench.store.projects().isEmpty());
    EXPECT_FALSE(bench.undo.canUndo());

    // A listing that was never in the store is treated like one that went: open still returns a
    // window, and it carries the message.
    QWidget* late = windows.open({QUuid::createUuid(), bench.clip, std::nullopt});
    EXPECT_TRUE(late->findChild<TrimWindowHost*>()->showsGoneMessage());
}

namespace {

// A sheet in a fixed state, drawn at its smallest size: a measured 8-second clip with a cut, a
// marker and a ramp-coloured filmstrip, whatever the machine's decoder would make of a file.
QImage posedSheet(std::optional<RenderFormat> format, bool tallClip = false)
{
    Project project = Project::make(QStringLiteral("Pose"), QStringLiteral("1 Pose Rd"));
    // The path leads to no file, so no decoded duration, poster or frame can arrive later and
    // replace the posed values.
    ProjectPhoto clip = ProjectPhoto::make(QStringLiteral("/nonexistent/pose.mp4"), MediaKind::video);
    project.photos.append(clip);
    TrimSheet sheet(trimListingInMemory(project), clip.id, format);
    sheet.resize(sheet.minimumSize());
    sheet.show();
    // Lets the failed load finish first. If its result came after the assignments below, it could
    // overwrite them.
    StoreFixtures::drain();
    QImage ramp(160, 90, QImage::Format_ARGB32);
    // The hue runs from 0 to 318 and the value from 120 to 209, both within what fromHsv accepts.
    // Each pixel differs from its neighbours, so a shifted or flipped picture shows in the
    // comparison.
    for (int x = 0; x < ramp.width(); ++x)
        for (int y = 0; y < ramp.height(); ++y)
            ramp.setPixelColor(x, y, QColor::fromHsv(x * 2, 160, 120 + y));
    TrimSheetModel& m = sheet.model();
    m.duration = 8;
    m.inPoint = 1.5;
    m.playheadTime = 2.5;
    m.customLength = 4;
    // Section starts are times in the clip, not offsets into the window. The window runs from 1.5
    // to 5.5, so the cut at 3.5 falls in its middle and the marker at 6 lies outside it.
    m.sections = {{1.5, 1}, {3.5, 2}};
    m.selectedSection = 1;
    m.markers = {6};
    m.filmstrip = QList<QImage>(10, ramp);
    // scaled() ignores the aspect ratio by default, so the tall poster is exactly 90 by 160.
    m.poster = tallClip ? ramp.scaled(90, 160) : ramp;
    // The cast matters: in whole numbers 90 / 160 would be 0 instead of 0.5625.
    m.posterAspect = double(m.poster.width()) / m.poster.height();
    m.hasPlayer = tallClip;
    m.previewMode = TrimSheetModel::PreviewMode::original;
    // Called after the fields are written directly, so whatever it refreshes sees the complete
    // pose.
    m.setMode(TrimSheetModel::LengthMode::custom());
    sheet.stage()->setFrame(tallClip ? ramp.scaled(360, 640) : ramp.scaled(640, 360));
    // Runs pending layout and paint work before the picture is taken.
    QCoreApplication::processEvents();
    return widgetShot(sheet, QColor(40, 40, 40));
}

// Builds the path of a reference picture from the fixtures folder; cleanPath folds the ".." away.
QString trimShotPath(const char* file)
{
    return QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/")) + QLatin1String(file));
}

}  // namespace

TEST(TrimSheetShotTest, theHorizontalAndVerticalSheetsLookAsTheyDid)
{
    EXPECT_TRUE(matchesScreenshot(posedSheet(std::nullopt), trimShotPath("TrimSheetHorizontal.png")));
    EXPECT_TRUE(matchesScreenshot(posedSheet(RenderFormat::vertical9x16), trimShotPath("TrimSheetVertical.png")));
}

TEST(TrimSheetShotTest, aVerticalSheetOfATallClipShowsItsTransportOverThePicture)
{
    // The format is the same as in the vertical picture above, so the differences come from the
    // tall clip and from hasPlayer being set with it.
    EXPECT_TRUE(matchesScreenshot(posedSheet(RenderFormat::vertical9x16, true), trimShotPath("TrimSheetVerticalNative.png")));
}

// Checks the timeline's geometry without a window or a clip. The timeline works on the sheet's
// model, so it is declared after the sheet and destroyed before it.
TEST(TrimSheetTest, theTimelineKeepsTheWindowVisibleAndItsHandlesApart)
{
    Project project = Project::make(QStringLiteral("Strip"), QStringLiteral("1 Strip Rd"));
    TrimSheet sheet(trimListingInMemory(project), QUuid::createUuid(), std::nullopt);
    TrimSheetModel& m = sheet.model();
    TrimTimeline timeline(m);
    // 600 pixels make the scale easy to follow: a 60-second clip gets 10 pixels a second, a
    // 600-second clip 1, and a 10-second clip 60.
    timeline.resize(600, 90);

    struct Case {
        const char* name;
        double duration, in, length;
        double x, w;
    };
    // x and w are pixels. In the third case 9.9 s would start at 594, but 24 pixels have to fit
    // before 600, so the window moves back to 576. In the last, 5 s starts at 300 and only 5 of
    // the 9 seconds remain, which gives 300 pixels.
    for (const Case& c : {
             Case{"in proportion", 60, 15, 3, 150, 30},
             Case{"a short window is drawn 24 wide", 600, 60, 1, 60, 24},
             Case{"never past the right edge", 10, 9.9, 3, 576, 24},
             Case{"a window longer than what is left is cut at the edge", 10, 5, 9, 300, 300},
         }) {
        SCOPED_TRACE(c.name);
        m.duration = c.duration;
        m.inPoint = c.in;
        m.customLength = c.length;
        m.mode = TrimSheetModel::LengthMode::custom();
        // The rectangle is worked out from the model on each call, so the direct writes above need
        // no event or refresh.
        EXPECT_DOUBLE_EQ(timeline.windowRect().x(), c.x);
        EXPECT_DOUBLE_EQ(timeline.windowRect().width(), c.w);
    }

    // Front to back: the playhead over a cut over a handle over the window.
    m.duration = 60;
    m.inPoint = 15;
    m.customLength = 30;
    // Only the second section's start is a cut that can be hit; the first one coincides with the
    // window's in edge.
    m.sections = {{15, 1}, {30, 2}};
    m.playheadTime = 50;
    using Hit = TrimTimeline::Hit;
    // At 10 pixels a second the playhead at 50 s is at x 500. The window covers 150 to 450, so the
    // playhead can be grabbed outside it.
    EXPECT_EQ(timeline.hitAt({500, 30}), Hit::playhead);
    EXPECT_EQ(timeline.hitAt({301, 30}), Hit::cut);
    // The in edge is at x 150, so this point is 10 pixels to its left and still takes the handle.
    EXPECT_EQ(timeline.hitAt({140, 30}), Hit::inHandle) << "the handle's area reaches past its edge";
    EXPECT_EQ(timeline.hitAt({449, 30}), Hit::outHandle);
    EXPECT_EQ(timeline.hitAt({220, 30}), Hit::window);
    EXPECT_EQ(timeline.hitAt({60, 30}), Hit::none);
    // The same x as the line above gives another answer lower down, because the ruler takes the
    // bottom of the 90-pixel height.
    EXPECT_EQ(timeline.hitAt({60, 80}), Hit::ruler);
    EXPECT_DOUBLE_EQ(timeline.secondsAt(300), 30);
}

// Unlike the timing edits, a deletion reaches the store at once, without Save, and is a history
// step of its own.
TEST(TrimSheetTest, deletingTheClipAsksInPlainTextAndIsAStepOfItsOwn)
{
    TrimWindowBench bench;
    TrimWindows windows(bench.store, &bench.undo);
    QWidget* window = windows.open({bench.listing.id, bench.clip, std::nullopt});
    TrimSheet* sheet = window->findChild<TrimSheet*>();
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return sheet->duration() > 0; }));
    sheet->button(QStringLiteral("Delete Clip"))->click();
    // The click returns while the box is still open, so the box must not run its own blocking
    // loop. It is found by its object name.
    auto* box = sheet->findChild<QMessageBox*>(QStringLiteral("trimDeleteConfirm"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Delete this clip from the listing?"));
    // With automatic detection, a name containing markup could be drawn as formatted text inside
    // the question.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_TRUE(box->text().endsWith(QStringLiteral("Add it back anytime with Ctrl+O.")));
    QAbstractButton* remove = nullptr;
    // The sheet has a "Delete Clip" button too, so the search is limited to the box's own buttons.
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == QStringLiteral("Delete Clip"))
            remove = b;
    }
    ASSERT_NE(remove, nullptr);
    remove->click();
    EXPECT_TRUE(bench.store.projects().first().photos.isEmpty());
    EXPECT_TRUE(StoreFixtures::waitUntil([&] { return windows.count() == 0; })) << "the last clip gone, the window closes";
    ASSERT_TRUE(bench.undo.canUndo());
    EXPECT_EQ(bench.undo.undoTitle(), QStringLiteral("Undo Delete Clip"));
    bench.undo.undo();
    EXPECT_EQ(bench.store.projects().first().photos.size(), 1);
    // The deletion was the only step, so closing the window must not have added an empty one for
    // the visit.
    EXPECT_FALSE(bench.undo.canUndo()) << "the visit itself changed nothing else";
}

TEST(TrimSheetTest, tabWalksEveryControlInReadingOrderWhileTheSheetsKeysKeepWorking)
{
    TrimWindowBench bench;
    TrimWindows windows(bench.store, &bench.undo);
    QWidget* window = windows.open({bench.listing.id, bench.clip, std::nullopt});
    TrimSheet* sheet = window->findChild<TrimWindowHost*>()->sheet();
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return sheet->duration() > 0; }));
    window->activateWindow();
    // QApplication::focusWidget() is null unless a window of the application is active, and the
    // key clicks below are sent to whatever it returns.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    sheet->setFocus();

    QList<QWidget*> walked;
    QStringList names;
    // The walk ends when Tab comes back to a control it has already visited. The limit of 200
    // stops a chain that never repeats.
    for (int press = 0; press < 200; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (walked.contains(now))
            break;
        walked.append(now);
        names.append(trimControlName(now));
    }
    for (QWidget* control : sheet->findChildren<QWidget*>()) {
        const bool operable = qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control)
                              || qobject_cast<QAbstractSlider*>(control);
        // Hidden and disabled controls are not expected in the walk. Scroll bars are
        // QAbstractSliders too, so they have to be left out by name.
        if (operable && control->isVisible() && control->isEnabled() && !qobject_cast<QScrollBar*>(control)) {
            EXPECT_TRUE(walked.contains(control)) << "Tab never reaches " << trimControlName(control).toStdString();
        }
    }
    // The tool column, the picture's rows, then the bottom bar, each from the top and the left.
    const QStringList order = {QStringLiteral("Auto"), QStringLiteral("1s"), QStringLiteral("2s"), QStringLiteral("9s"),
                               QStringLiteral("Custom"), QStringLiteral("Auto-pick best part"),
                               QStringLiteral("Play"), QStringLiteral("Edited"), QStringLiteral("Original"),
                               QStringLiteral("Duplicate Shot"), QStringLiteral("Grab Frame"), QStringLiteral("Select tool"),
                               QStringLiteral("Blade tool"), QStringLiteral("In"), QStringLiteral("Out"), QStringLiteral("Length"),
                               QStringLiteral("Cancel"), QStringLiteral("Reset Clip"), QStringLiteral("Trim Sheet Tips"),
                               QStringLiteral("Save")};
    // Each search starts where the last name was found, so a name that appears only earlier counts
    // as missing. Other controls may stand between the listed ones.
    qsizetype from = 0;
    for (const QString& name : order) {
        const qsizetype at = names.indexOf(name, from);
        EXPECT_GE(at, from) << name.toStdString() << " out of order in: " << names.join(QStringLiteral(" | ")).toStdString();
        // indexOf gives -1 for a missing name, and a negative start would count from the end of
        // the list. Keeping the larger value lets the remaining names still be checked.
        from = std::max(at, from);
    }

    // With a button focused, the arrows step and I sets the in point; Return and Space press it.
    TrimSheetModel& m = sheet->model();
    QPushButton* edited = sheet->button(QStringLiteral("Edited"));
    while (QApplication::focusWidget() != edited)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const double playhead = m.playheadTime;
    // Alt turns the arrow's step into a jump of 2 seconds, even though a button holds the focus.
    QTest::keyClick(edited, Qt::Key_Right, Qt::AltModifier);
    EXPECT_NEAR(m.playheadTime, playhead + 2, 0.05);
    QTest::keyClick(edited, Qt::Key_I);
    EXPECT_NEAR(m.inPoint, m.playheadTime, 1e-9);
    QTest::keyClick(edited, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), sheet->button(QStringLiteral("Original")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(m.previewMode, TrimSheetModel::PreviewMode::original);
    EXPECT_EQ(windows.count(), 1) << "Return on a button presses it rather than saving";
    // Shift+Tab goes back to Edited, so Space presses the other button and the mode changes back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(m.previewMode, TrimSheetModel::PreviewMode::edited);
}
