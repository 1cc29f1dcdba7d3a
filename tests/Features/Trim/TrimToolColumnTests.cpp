/*
 * Tests the sheet's tool column at two levels. The edit tests run the model on the fakes from
 * TrimFakes, whose scheduler is moved on by hand, so debounced and late work happens exactly when
 * a test says so. The column tests build a real sheet through ToolSheet, operate its sliders,
 * buttons and menus, and read the model, the section headers or the saved defaults. When a test
 * writes a model field directly, it calls toolEdited afterwards so that the widgets catch up.
 */
#include "Features/Shared/NameInputSheet.h"
#include "Features/Shared/ToolSection.h"
#include "Features/Shared/ToolSectionHeader.h"
#include "Features/Trim/TrimDropperOverlay.h"
#include "Features/Trim/TrimLensPresets.h"
#include "Features/Trim/TrimSheet.h"
#include "Features/Trim/TrimToolColumn.h"
#include "TrimFakes.h"
#include "support/ScreenshotMatch.h"
#include "support/StoreFixtures.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"
#include "support/TempAppRoot.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

TEST(TrimToolEditsTest, rateChoicesJoinsAndExtendingFollowTheirRules)
{
    // pose sets the starting state and act makes the one edit under test; the last two fields are
    // the sections and the selection expected afterwards.
    struct Case {
        const char* name;
        std::function<void(TrimSheetModel&)> pose;
        std::function<void(TrimSheetModel&)> act;
        QList<SpeedSection> sections;
        int selected;
    };
    // An empty list is the one form for a clip that is not retimed, so an edit that leaves a
    // single 1× section clears the list. Setting 2× with no cuts makes one section starting at the
    // in point, here {1, 2}. A join removes the entry at the index, and the section before it
    // takes over its span: {0, 1}, {1, 0.5}, {2, 1} joined at 1 becomes {0, 1}, {2, 1}, with the
    // selection moved to 0.
    const QList<Case> cases = {
        {"2× on a clip without cuts covers the window", [](TrimSheetModel& m) { m.inPoint = 1; },
         [](TrimSheetModel& m) { m.setSelectedRate(2); }, {{1, 2}}, 0},
        {"then 1× empties the list", [](TrimSheetModel& m) { m.sections = {{1, 2}}; },
         [](TrimSheetModel& m) { m.setSelectedRate(1); }, {}, 0},
        {"1× without cuts does nothing", [](TrimSheetModel&) {}, [](TrimSheetModel& m) { m.setSelectedRate(1); }, {}, 0},
        {"rates are kept within 0.25 to 120", [](TrimSheetModel& m) { m.sections = {{0, 1}, {1, 1}}; m.selectedSection = 1; },
         [](TrimSheetModel& m) { m.setSelectedRate(500); }, {{0, 1}, {1, 120}}, 1},
        {"a selection outside the list changes nothing", [](TrimSheetModel& m) { m.sections = {{0, 2}}; m.selectedSection = 3; },
         [](TrimSheetModel& m) { m.setSelectedRate(4); }, {{0, 2}}, 3},
        {"join before the second of three keeps two", [](TrimSheetModel& m) { m.sections = {{0, 1}, {1, 0.5}, {2, 1}}; m.selectedSection = 1; },
         [](TrimSheetModel& m) { m.removeBlade(1); }, {{0, 1}, {2, 1}}, 0},
        {"join of two at 1× empties", [](TrimSheetModel& m) { m.sections = {{0, 1}, {1, 3}}; },
         [](TrimSheetModel& m) { m.removeBlade(1); }, {}, 0},
        {"join keeps the first rate", [](TrimSheetModel& m) { m.sections = {{0, 2}, {1, 3}}; },
         [](TrimSheetModel& m) { m.removeBlade(1); }, {{0, 2}}, 0},
        {"join at 0 does nothing", [](TrimSheetModel& m) { m.sections = {{0, 2}, {1, 3}}; m.selectedSection = 1; },
         [](TrimSheetModel& m) { m.removeBlade(0); }, {{0, 2}, {1, 3}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new bench, and the sections and selection are cleared again after
        // loading, so a pose has to set only what differs.
        TrimFakes::Bench bench;
        TrimSheetModel& m = bench.loaded();
        m.sections.clear();
        m.selectedSection = 0;
        c.pose(m);
        c.act(m);
        EXPECT_EQ(m.sections, c.sections);
        EXPECT_EQ(m.selectedSection, c.selected);
    }

    TrimFakes::Bench bench;
    TrimSheetModel& m = bench.loaded();
    // A retiming tool rebuilds the edited preview once its debounce has passed.
    m.setSelectedRate(3);
    // Right after the edit nothing has been built. elapse() lets the debounce pass and drain()
    // runs what it released, so no real time is spent waiting.
    EXPECT_TRUE(bench.player.builds.empty());
    bench.scheduler.elapse();
    bench.scheduler.drain();
    ASSERT_EQ(bench.player.builds.size(), 1u);
    EXPECT_FALSE(bench.player.builds.front().first.sections.isEmpty());
    bench.settle();
    m.setMode(TrimSheetModel::LengthMode::automatic());
    const double in = m.inPoint;
    // Looping needs a definite length, so Auto turns into a custom length of 3 s with the start
    // left alone.
    m.setExtendMode(ClipExtendMode::loop);
    EXPECT_EQ(m.mode, TrimSheetModel::LengthMode::custom());
    EXPECT_EQ(m.customLength, 3);
    EXPECT_EQ(m.inPoint, in);
    m.setExtendMode(ClipExtendMode::none);
    // Turning the extension off does not bring Auto back.
    EXPECT_EQ(m.mode, TrimSheetModel::LengthMode::custom());
    m.setMode(TrimSheetModel::LengthMode::fixed(2));
    m.setExtendMode(ClipExtendMode::pingPong);
    // A length that is already fixed is kept as it is.
    EXPECT_EQ(m.mode, TrimSheetModel::LengthMode::fixed(2));
}

namespace {

// One sheet over a project in memory, with helpers to reach its sections. The sheet is declared
// last so that it is destroyed first, while the project its callbacks read still exists.
struct ToolSheet {
    // The sheet is not handed these defaults, yet the tests find its saved sections and presets in
    // them, so this root has to exist before the sheet does.
    TempAppRoot root;
    Project project = Project::make(QStringLiteral("Tools"), QStringLiteral("1 Tools Rd"));
    QUuid clip;
    std::unique_ptr<TrimSheet> sheet;

    explicit ToolSheet(std::optional<RenderFormat> format = std::nullopt)
    {
        ProjectPhoto photo = ProjectPhoto::make(QStringLiteral("/nonexistent/tools.mp4"), MediaKind::video);
        clip = photo.id;
        project.photos.append(photo);
        open(format);
    }
    void open(std::optional<RenderFormat> format = std::nullopt)
    {
        // Destroys the old sheet before the new one is built; plain assignment would have both
        // alive for a moment. Pointers to the old sheet, its model or its sections are invalid
        // after this.
        sheet.reset();
        sheet = std::make_unique<TrimSheet>(
            TrimSheetModel::Listing{[this]() -> const Project* { return &project; },
                                    [this](const std::function<void(Project&)>& change) { change(project); }},
                                    clip, format);
        sheet->show();
        // The clip's file does not exist, so the failed load has to finish before the duration is
        // set, or it could overwrite it. Tests start from an 8-second clip with the in point at 1.
        StoreFixtures::drain();
        sheet->model().duration = 8;
        sheet->model().inPoint = 1;
    }
    ToolSection* section(const char* title) const { return sheet->tools()->section(QString::fromUtf8(title)); }
    // Returns the first control of type W in the section whose text or accessible name matches, or
    // simply the first one when no text is given. It opens the section beforehand, because a
    // closed one has no content to search. The pointer holds only while the section stays open.
    template <typename W>
    W* in(const char* title, const QString& text = {}) const
    {
        ToolSection* s = section(title);
        s->setExpanded(true);
        for (W* w : s->content()->findChildren<W*>()) {
            if (text.isEmpty() || w->property("text").toString() == text || w->accessibleName() == text)
                return w;
        }
        return nullptr;
    }
};

}  // namespace

TEST(TrimToolColumnTest, sevenSectionsOpenAsRememberedAndSummariseWhileClosed)
{
    ToolSheet bench;
    const QStringList titles = {"Length", "Speed", "Time", "Frame", "Lens", "Color", "Light"};
    for (const QString& t : titles) {
        ToolSection* s = bench.sheet->tools()->section(t);
        ASSERT_NE(s, nullptr) << t.toStdString();
        // With nothing stored, only Length and Speed start open.
        EXPECT_EQ(s->isExpanded(), t == u"Length" || t == u"Speed") << t.toStdString();
        EXPECT_EQ(s->defaultsKey(), "toolSection.trim." + t.toLower());
    }
    bench.section("Time")->setExpanded(true);
    // The state is saved at the moment of the toggle, so the sheet opened next already finds it.
    EXPECT_EQ(bench.root.defaults().boolValue(QStringLiteral("toolSection.trim.time")), true);
    bench.open();
    EXPECT_TRUE(bench.section("Time")->isExpanded());
    EXPECT_FALSE(bench.section("Frame")->isExpanded());
}

TEST(TrimToolColumnTest, theControlsEditTheSheetStateAndTheEditedPreviewFollows)
{
    ToolSheet bench;
    TrimSheetModel& m = bench.sheet->model();
    // Taken before the edits, so a changed fingerprint later shows that they reached the preview's
    // description.
    const QString before = m.previewSpec()->fingerprint();

    QComboBox* rates = bench.in<QComboBox>("Speed");
    ASSERT_NE(rates, nullptr);
    // Changing a combo box's index in code does not emit activated, which stands for a user's
    // choice. The test therefore emits it directly.
    rates->activated(rates->findText(QStringLiteral("2×")));
    EXPECT_EQ(m.sections, (QList<SpeedSection>{{1, 2}}));
    QComboBox* shutter = bench.in<QComboBox>("Speed", QStringLiteral("Fast-section shutter blur"));
    ASSERT_NE(shutter, nullptr);
    EXPECT_TRUE(shutter->isEnabled());
    shutter->activated(shutter->findText(QStringLiteral("Film — 180°")));
    // The shutter is stored as a fraction of a full turn: 180 of 360 degrees is 0.5.
    EXPECT_EQ(m.rampBlur, 0.5);

    bench.in<QCheckBox>("Time", QStringLiteral("Reverse"))->click();
    bench.in<QCheckBox>("Time", QStringLiteral("Freeze last frame"))->click();
    EXPECT_TRUE(m.reversed);
    EXPECT_TRUE(m.freezeOn);
    EXPECT_NE(m.previewSpec()->fingerprint(), before);

    bench.in<QPushButton>("Frame", QStringLiteral("Rotate"))->click();
    EXPECT_EQ(m.quarterTurns, 1);
    // After the turn the button shows the angle, so it is looked up by its new text.
    EXPECT_NE(bench.in<QPushButton>("Frame", QStringLiteral("90°")), nullptr);
    // A QSlider holds whole numbers only, so the column converts its positions: 5 here means a
    // punch of 1.25, and 300 on the exposure slider below means 0.75 stops.
    bench.in<QSlider>("Frame", QStringLiteral("Punch in"))->setValue(5);
    EXPECT_DOUBLE_EQ(m.punch, 1.25);

    bench.in<QSlider>("Light", QStringLiteral("Exposure (stops)"))->setValue(300);
    EXPECT_NEAR(m.light.exposureEV, 0.75, 1e-9);
    bench.section("Light")->setExpanded(false);
    bench.section("Time")->setExpanded(false);
    QCoreApplication::processEvents();
    // Closing a section drops its controls, so pointers from in() to this section must not be used
    // any more.
    EXPECT_EQ(bench.section("Time")->content(), nullptr);
    // A closed section's controls are gone; its header still tells and follows.
    ToolSectionHeader* time = bench.section("Time")->header();
    EXPECT_TRUE(time->showsDot());
    EXPECT_TRUE(time->summary().contains(QStringLiteral("Reversed · +2.0s freeze")));
    m.freezeOn = false;
    // Writing the field alone tells no widget; this call makes the header rebuild its summary.
    m.toolEdited();
    EXPECT_FALSE(time->summary().contains(QStringLiteral("freeze")));
    EXPECT_TRUE(bench.section("Light")->header()->summary().contains(QStringLiteral("+0.75 EV")));
}

TEST(TrimToolEditsTest, theEyedropperSamplesInsideItsFrameAndALateFrameForAnotherClipIsDropped)
{
    TrimFakes::Bench bench;
    TrimSheetModel& m = bench.loaded();
    m.playheadTime = 2;
    m.armDropper();
    // The frame is fetched in the background, so it is there only after the fakes have run.
    bench.settle();
    ASSERT_FALSE(m.dropperFrame.isNull());
    EXPECT_EQ(bench.analyser.frames.back(), 2);
    EXPECT_EQ(m.dropperFrame.width(), 1400);
    // Picks are fractions of the picture, from 0 to 1. An x of 1.2 is past the right edge, so
    // nothing is sampled.
    m.pickNeutral({1.2, 0.5});
    EXPECT_FALSE(m.dropperFrame.isNull()) << "a click beside the picture keeps the dropper open";
    m.pickNeutral({0.5, 0.5});
    EXPECT_TRUE(m.dropperFrame.isNull());
    ASSERT_TRUE(m.wbSample.has_value());
    // Components are fractions too: Qt::gray has a red of 160 out of 255, about 0.627.
    EXPECT_NEAR((*m.wbSample)[0], QColor(Qt::gray).redF(), 0.01);
    EXPECT_TRUE(m.currentWhiteBalance().has_value());

    m.armDropper();
    // The clip changes while the frame is still on its way. Accepting it would show the previous
    // clip's picture and sample its colours for the new one.
    m.setCurrentID(bench.project.photos[1].id);
    bench.settle();
    EXPECT_TRUE(m.dropperFrame.isNull());
}

TEST(TrimToolColumnTest, theEyedropperOverlayLooksAsItDidAndAClickOnThePictureSamples)
{
    ToolSheet bench;
    bench.sheet->resize(bench.sheet->minimumSize());
    TrimSheetModel& m = bench.sheet->model();
    QImage ramp(320, 180, QImage::Format_ARGB32);
    for (int x = 0; x < ramp.width(); ++x)
        for (int y = 0; y < ramp.height(); ++y)
            ramp.setPixelColor(x, y, QColor::fromHsv(x, 120, 100 + y / 2));
    m.dropperFrame = ramp;
    // Setting the frame by hand skips the fetch, so the sheet has to be told before it shows the
    // overlay.
    m.toolEdited(false);
    QCoreApplication::processEvents();
    TrimDropperOverlay* overlay = bench.sheet->dropper();
    ASSERT_TRUE(overlay->isVisible());
    EXPECT_TRUE(matchesScreenshot(widgetShot(*overlay, QColor(40, 40, 40)),
                                  QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/TrimDropperOverlay.png")))));
    const QRectF picture = overlay->pictureRect();
    // The overlay is larger than or equal to its picture, so the click is measured from the
    // picture's corner: a quarter across and 10 pixels down.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, picture.topLeft().toPoint() + QPoint(int(picture.width() / 4), 10));
    EXPECT_FALSE(overlay->isVisible());
    ASSERT_TRUE(m.wbSample.has_value());
    EXPECT_EQ(bench.section("Color")->header()->summary(), "6500K");
}

TEST(TrimToolColumnTest, theLengthButtonsSitInTwoRowsAndCustomShowsASliderOfItsLength)
{
    ToolSheet bench;
    TrimSheetModel& m = bench.sheet->model();
    QCoreApplication::processEvents();
    const auto button = [&](const char* title) { return bench.in<QPushButton>("Length", QString::fromUtf8(title)); };
    // Positions are mapped to the sheet, so buttons can be compared even if their parents differ.
    const auto row = [&](const char* title) { return button(title)->mapTo(bench.sheet.get(), QPoint()).y(); };
    for (const char* title : {"1s", "2s", "3s"})
        EXPECT_EQ(row(title), row("Auto")) << title;
    for (const char* title : {"5s", "6s", "9s", "Custom"})
        EXPECT_EQ(row(title), row("4s")) << title;
    EXPECT_GT(row("4s"), row("Auto"));
    EXPECT_LT(button("Auto")->mapTo(bench.sheet.get(), QPoint()).x(), button("3s")->mapTo(bench.sheet.get(), QPoint()).x());

    QSlider* slider = bench.in<QSlider>("Length", QStringLiteral("Custom length"));
    ASSERT_NE(slider, nullptr);
    // Finds the help line by the word "format", which both of its wordings contain.
    const auto help = [&] {
        for (QLabel* label : bench.section("Length")->content()->findChildren<QLabel*>()) {
            if (label->text().contains(QStringLiteral("format")))
                return label->text();
        }
        return QString();
    };
    const auto valueText = [&] {
        for (QLabel* label : slider->parentWidget()->findChildren<QLabel*>())
            return label->text();
        return QString();
    };
    // isVisibleTo asks about the slider relative to the sheet, whatever the state of the window
    // itself.
    EXPECT_FALSE(slider->isVisibleTo(bench.sheet.get()));
    EXPECT_EQ(help(), "Auto: each format trims from this start. Drag the window edges for a fixed length.");

    // From Auto, Custom starts at the 3 s that Auto shows.
    button("Custom")->click();
    EXPECT_EQ(m.mode, TrimSheetModel::LengthMode::custom());
    EXPECT_EQ(m.customLength, 3);
    EXPECT_TRUE(slider->isVisibleTo(bench.sheet.get()));
    EXPECT_EQ(slider->minimum(), 0);
    // Positions count half seconds from 1 s: (30 - 1) / 0.5 = 58, and the 3 s shown gives (3 - 1)
    // / 0.5 = 4.
    EXPECT_EQ(slider->maximum(), 58) << "1 … 30 s in half seconds on a clip shorter than 30 s";
    EXPECT_EQ(slider->value(), 4);
    EXPECT_EQ(valueText(), "3.0s");
    EXPECT_EQ(help(), "3.0s in every format. Drag the window or its edges.");

    slider->setValue(13);
    // 1 + 13 × 0.5 = 7.5.
    EXPECT_EQ(m.customLength, 7.5);
    EXPECT_EQ(valueText(), "7.5s");
    EXPECT_EQ(help(), "7.5s in every format. Drag the window or its edges.");
    slider->setValue(slider->maximum());
    EXPECT_EQ(m.customLength, 30);
    // 30 s cannot fit into the 8-second clip from any start, so the in point moves from 1 to 0
    // while the length stays as chosen.
    EXPECT_EQ(m.inPoint, 0) << "a length past the clip's end starts the window at 0";

    button("9s")->click();
    EXPECT_TRUE(button("9s")->isChecked());
    EXPECT_FALSE(button("Custom")->isChecked());
    EXPECT_FALSE(slider->isVisibleTo(bench.sheet.get()));
    EXPECT_EQ(help(), "9.0s in every format. Drag the window or its edges.");
    button("Custom")->click();
    // Custom continues from the fixed length that was in use, so 9 s puts the slider at (9 - 1) /
    // 0.5 = 16.
    EXPECT_EQ(m.customLength, 9);
    EXPECT_EQ(slider->value(), 16);

    // A clip longer than 30 s lets the custom length run to its end.
    m.duration = 45;
    m.toolEdited(false);
    // The limit is now the clip's 45 s: (45 - 1) / 0.5 = 88. Only the upper end moved, so the same
    // position still means 9 s.
    EXPECT_EQ(slider->maximum(), 88);
    EXPECT_EQ(slider->value(), 16);
}

TEST(TrimToolColumnTest, theCustomLengthSliderTellsAReaderSecondsAndTakesTheKeysOnAClick)
{
    ToolSheet bench;
    TrimSheetModel& m = bench.sheet->model();
    QCoreApplication::processEvents();
    bench.in<QPushButton>("Length", QStringLiteral("Custom"))->click();
    QSlider* slider = bench.in<QSlider>("Length", QStringLiteral("Custom length"));
    ASSERT_NE(slider, nullptr);
    slider->setValue(12);
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(slider);
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(described->role(), QAccessible::Slider);
    EXPECT_EQ(described->text(QAccessible::Name), QStringLiteral("Custom length"));
    QAccessibleValueInterface* value = described->valueInterface();
    ASSERT_NE(value, nullptr);
    // Position 12 is read out as 1 + 12 × 0.5 = 7 seconds; a plain slider would report 12 out of
    // 58.
    EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 7.0);
    EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), 30.0);
    EXPECT_DOUBLE_EQ(value->minimumStepSize().toDouble(), 0.5);
    // The number follows the locale, so the expected text is built with QLocale and not written
    // out with a fixed decimal point.
    EXPECT_EQ(described->text(QAccessible::Value), QLocale().toString(7.0, 'f', 1) + QStringLiteral(" seconds"));
    // A reader setting 4.2 s lands on the nearest half second.
    value->setCurrentValue(4.2);
    // 4.2 s falls at (4.2 - 1) / 0.5 = 6.4, which rounds to position 6, or 4.0 s.
    EXPECT_EQ(m.customLength, 4.0);

    bench.sheet->activateWindow();
    QTest::mouseClick(slider, Qt::LeftButton, {}, slider->rect().center());
    // Asks the sheet which of its children has the focus, which works even if the system did not
    // activate the window.
    EXPECT_EQ(bench.sheet->focusWidget(), slider);
}

TEST(TrimToolColumnTest, theLensPresetPromptSaysThePresetIsKeptAppWide)
{
    ToolSheet bench;
    TrimSheetModel& m = bench.sheet->model();
    m.lens.keystoneV = 0.5;
    m.toolEdited(false);
    QPushButton* presets = bench.in<QPushButton>("Lens", QStringLiteral("Presets"));
    ASSERT_NE(presets, nullptr);
    ASSERT_NE(presets->menu(), nullptr);
    // The menu's entries are filled in or updated on this signal. Emitting it does that without
    // opening a popup that would wait for input.
    emit presets->menu()->aboutToShow();
    QAction* save = nullptr;
    for (QAction* a : presets->menu()->actions()) {
        if (a->text() == QStringLiteral("Save Current as Preset…"))
            save = a;
    }
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
    save->trigger();
    // trigger() returns with the prompt open, so it can be found under the window and filled in.
    auto* sheet = bench.sheet->window()->findChild<NameInputSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), "Save Lens Preset");
    EXPECT_TRUE(sheet->messageLabel()->isVisible());
    EXPECT_EQ(sheet->messageLabel()->text(), "Saved app-wide — apply the same rig correction on any clip.");
    // The name has a no-break space in front and a plain one behind. Both have to be gone from the
    // stored name.
    sheet->field()->setText(QStringLiteral("\u00A0DJI 24mm "));
    sheet->save();
    // Read from the defaults and not from the project, which is what makes the preset available to
    // other clips.
    const auto stored = TrimLensPresets::read(bench.root.defaults());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.front().first, "DJI 24mm");
}
