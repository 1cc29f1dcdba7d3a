/*
 * Drives a covers tab as a user would and compares what it shows with what the listing stores and
 * what lands on disk. The fixture seeds a listing, optional heroes go into its thumbnail config,
 * and only then is the tab built on the opened editor. Previews and renders finish later, so the
 * tests poll or wait on signals, while a fake clock decides when the preview delay ends. Two tests
 * at the end need no listing: one reads the import filter, the other measures how the cover sheet
 * scales its picture.
 */
#include "Features/Covers/CoverInspectorPicture.h"
#include "Features/Covers/CoverInspectorSheet.h"
#include "Features/Covers/CoversTab.h"
#include "Features/Inspector/InspectorPanelFixture.h"
#include "Services/Covers/CoverRules.h"
#include "Support/AppPaths.h"

#include "support/FakeClock.h"
#include "support/MediaFixtures.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace CoversTabTestsCases {

// Adds a fake clock, a task pool and the tab to the base fixture, whose root, store, host, editor
// and listing the tests use directly. Tests that need heroes call withHeroes() before make(), so
// the tab finds them when it is built.
class CoversTabTest : public InspectorPanelFixture {
protected:
    CoversTabTest()
    {
        clock = std::make_shared<FakeClock>();
        // A price that is not blank makes the automatic look resolve to the price banner, which
        // the default-state test expects.
        listing.price = QStringLiteral("$1,250,000");
        listing.wantsHorizontalThumbnail = true;
        listing.wantsVerticalThumbnail = true;
        store.setProjects({listing});
    }
    ~CoversTabTest() override
    {
        // The tab goes first so that it starts no further work, then running tasks are waited out.
        // The base fixture's members are destroyed only after this body, so tasks still find them
        // alive.
        tab.reset();
        tasks.waitForAll();
    }

    CoversTab& make()
    {
        // Must come before the next line, which dereferences the editor. Calling make() again
        // replaces the earlier tab.
        open();
        tab = std::make_unique<CoversTab>(*editor, clock, tasks);
        tab->resize(360, 900);
        tab->show();
        return *tab;
    }

    QString photo(const QString& name, QColor color = Qt::red)
    {
        // Passes one colour for both colour arguments, so tests can tell heroes apart by hue in
        // the drawn covers.
        return MediaFixtures::writeJpeg(root.filePath(name), QSize(800, 500), 0, color, color);
    }

    void withHeroes(const QStringList& paths)
    {
        host.open(listing.id);
        host.write(listing.id, [&](Project& project) {
            // Starts from a fresh config and replaces the stored one whole, so a pattern or
            // headline has to be set after this call, not before.
            ThumbnailConfig config;
            for (const QString& path : paths) {
                ThumbnailHero hero;
                hero.source = ThumbnailHero::Still{path};
                config.heroes.append(hero);
            }
            project.thumbnailConfig = config;
        });
    }

    // Whether a chip shows a prepared picture rather than the placeholder.
    static bool chipShowsPicture(const QWidget* chip)
    {
        // findChildren searches all descendants, so a picture nested deeper inside the chip counts
        // too.
        for (const QLabel* label : chip->findChildren<QLabel*>())
            if (!label->pixmap().isNull())
                return true;
        return false;
    }

    std::shared_ptr<FakeClock> clock;
    Tasks tasks{2};
    std::unique_ptr<CoversTab> tab;
};

TEST_F(CoversTabTest, TheThumbnailTabShowsTheCoversTab)
{
    open();
    // Picks the inspector tab through the editor state, the way the panel is switched, rather than
    // by building a CoversTab by hand.
    editor->editState([](EditorState& state) { state.inspectorTab = InspectorTab::thumbnail; });
    editor->show();
    EXPECT_NE(panel<CoversTab>(), nullptr);
}

TEST_F(CoversTabTest, ListingWithoutSettingsStartsOnDefaultsAndTheFirstEditCreatesThem)
{
    CoversTab& view = make();
    EXPECT_TRUE(view.agentSwitch()->isChecked());
    EXPECT_EQ(view.lookPicker()->currentIndex(), 0);
    EXPECT_EQ(view.lookPicker()->itemText(0), QStringLiteral("Auto — Price Banner"));
    EXPECT_EQ(view.headlineField()->placeholderText(), QStringLiteral("Just Listed"));
    EXPECT_TRUE(view.heroHint()->isVisible());
    EXPECT_FALSE(view.renderButton()->isEnabled());
    EXPECT_FALSE(view.testSetButton()->isEnabled());
    EXPECT_TRUE(view.noPreviewText()->isVisible());

    view.headlineField()->setFocus();
    QTest::keyClicks(view.headlineField(), QStringLiteral("Perfect for families"));
    // One typed headline has to create the whole config. The fields not touched keep what the tab
    // was showing: the agent photo on, and no pattern because the look is still Auto.
    ASSERT_TRUE(stored().thumbnailConfig.has_value());
    EXPECT_EQ(stored().thumbnailConfig->headline, QStringLiteral("Perfect for families"));
    EXPECT_TRUE(stored().thumbnailConfig->showAgentPhoto);
    EXPECT_FALSE(stored().thumbnailConfig->pattern.has_value());
    EXPECT_TRUE(view.headlineWarning()->isVisible());
    EXPECT_TRUE(view.headlineWarning()->text().contains(QStringLiteral("“families”")));

    // Qt emits activated for a user's choice, not for setCurrentIndex(), so the test emits it
    // itself to stand in for a pick from the list.
    view.lookPicker()->activated(view.lookPicker()->findData(QStringLiteral("minimal")));
    EXPECT_EQ(stored().thumbnailConfig->pattern, QStringLiteral("minimal"));
    view.lookPicker()->activated(0);
    EXPECT_EQ(stored().thumbnailConfig->pattern, std::nullopt) << "Auto stores no pattern, never the word";
}

TEST_F(CoversTabTest, TheAutoRowNamesThePatternTheCoversOfThePriceGet)
{
    CoversTab& view = make();
    // Expected rows alternate between the two looks, so from the second case on the wait below can
    // end only once the row has really changed. Blank and tab characters count as no price, just
    // like a null string.
    const struct {
        QString price;
        CoverPattern drawn;
        const char* row;
    } cases[] = {
        {QStringLiteral("$1"), CoverPattern::priceBanner, "Auto — Price Banner"},
        {QStringLiteral(" \t"), CoverPattern::detailPunch, "Auto — Detail Punch"},
        // A line break is a price to a cover run, so the row says so too.
        {QStringLiteral("\n"), CoverPattern::priceBanner, "Auto — Price Banner"},
        {QString(), CoverPattern::detailPunch, "Auto — Detail Punch"},
    };
    for (const auto& c : cases) {
        host.write(listing.id, [&](Project& project) { project.price = c.price; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return view.lookPicker()->itemText(0) == QString::fromUtf8(c.row); }, 5000))
            << c.price.toStdString() << ": " << view.lookPicker()->itemText(0).toStdString();
        // Asks the shared rule directly with no chosen pattern, so the text in the row and the
        // look a cover would get cannot drift apart.
        EXPECT_EQ(CoverRules::resolve(std::nullopt, c.price), c.drawn) << c.price.toStdString();
    }
}

TEST_F(CoversTabTest, FormatSwitchesWriteTheListingAndTheDefaultAndHideTheRest)
{
    CoversTab& view = make();
    // The fixture has both formats on, so these two clicks switch both off.
    clickBox(view.formatSwitch(RenderFormat::horizontal16x9));
    clickBox(view.formatSwitch(RenderFormat::vertical9x16));
    EXPECT_EQ(stored().wantsHorizontalThumbnail, false);
    EXPECT_EQ(stored().wantsVerticalThumbnail, false);
    // The click also writes the app-wide default, not just this listing.
    EXPECT_EQ(root.defaults().boolValue(ThumbnailDefaults::kVerticalKey), false);
    EXPECT_TRUE(view.noCoversText()->isVisible());
    EXPECT_FALSE(view.settingsBody()->isVisible());
    // One format is enough to bring the settings back; the wide one stays off.
    clickBox(view.formatSwitch(RenderFormat::vertical9x16));
    EXPECT_FALSE(view.noCoversText()->isVisible());
    EXPECT_TRUE(view.settingsBody()->isVisible());
}

TEST_F(CoversTabTest, HeroesLoadIntoChipsAndPreviewsFollowEditsAfterTheDelay)
{
    withHeroes({photo("a.jpg", Qt::red), photo("b.jpg", Qt::blue)});
    CoversTab& view = make();
    QSignalSpy previews(&view, &CoversTab::previewsChanged);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.previews().isEmpty(); }, 10000));
    EXPECT_EQ(view.heroChips().size(), 2);
    ASSERT_EQ(view.previews().size(), 2);
    // The wide cover comes first and the tall one second, whatever order they were switched on.
    // Index 1 further down therefore means the 9:16 cover.
    EXPECT_EQ(view.previews().at(0).first, RenderFormat::horizontal16x9);
    EXPECT_EQ(view.previews().at(0).second.size(), QSize(1280, 720));
    EXPECT_EQ(view.previews().at(1).second.size(), QSize(1080, 1920));
    EXPECT_FALSE(view.noPreviewText()->isVisible());
    EXPECT_TRUE(view.renderButton()->isEnabled());

    // Debounced: each keystroke drops the wait before it; nothing is drawn until the clock moves.
    const int before = static_cast<int>(previews.count());
    QTest::keyClicks(view.headlineField(), QStringLiteral("Hi"));
    // Two keys were typed but only one wait may be left: the second key has to cancel the first
    // one's wait, not add to it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->sleepers() == 1; }, 5000));
    // Real time passes here while the fake clock stands still, which gives a redraw that ignores
    // the delay a chance to show up.
    QTest::qWait(50);
    EXPECT_EQ(previews.count(), before);
    clock->advance(CoversTab::previewDelay);
    // Exactly one more signal: both keystrokes share a single redraw.
    ASSERT_TRUE(QTest::qWaitFor([&] { return previews.count() == before + 1; }, 10000));
    // The redrawn previews replace the earlier ones whole: one caption and one feed row each.
    for (const QString caption : {QStringLiteral("9:16 · Shorts / Reels"), QStringLiteral("16:9 · YouTube"),
                                  QStringLiteral("how it reads in the feed")}) {
        // Searches the whole tab, so labels left over from the previous set of previews would
        // raise the count above one.
        const QList<QLabel*> labels = view.findChildren<QLabel*>();
        EXPECT_EQ(std::ranges::count_if(labels, [&](const QLabel* label) { return label->text() == caption; }), 1)
            << caption.toStdString();
    }

    // Takes an index and an offset: moving index 1 by -1 turns a, b into b, a. The removal below
    // then drops b and leaves a.
    view.moveHero(1, -1);
    EXPECT_EQ(std::get<ThumbnailHero::Still>(stored().thumbnailConfig->heroes.first().source).path,
              root.filePath("b.jpg"));
    view.removeHero(0);
    EXPECT_EQ(stored().thumbnailConfig->heroes.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.heroChips().size() == 1; }, 5000));

    auto* sheet = qobject_cast<CoverInspectorSheet*>(view.inspectPreview(1));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("9:16 cover"));
    sheet->doneButton()->click();

    // By keyboard too: a preview takes the focus and opens on Return, Enter or Space.
    const auto shown = [&] {
        QList<CoverInspectorSheet*> open;
        // A closed sheet may remain a child of the window for a while, so only visible ones count
        // as open.
        for (CoverInspectorSheet* each : view.window()->findChildren<CoverInspectorSheet*>())
            if (each->isVisible())
                open.append(each);
        return open;
    };
    ASSERT_TRUE(shown().isEmpty());
    QWidget* tile = view.previewTiles().at(1);
    EXPECT_EQ(tile->focusPolicy(), Qt::StrongFocus);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        QTest::keyClick(tile, key);
        const QList<CoverInspectorSheet*> opened = shown();
        ASSERT_EQ(opened.size(), 1) << key;
        EXPECT_EQ(opened.first()->titleLabel()->text(), QStringLiteral("9:16 cover"));
        // Closed before the next key, or the next round would find two sheets open.
        opened.first()->doneButton()->click();
    }
}

TEST_F(CoversTabTest, HeroPicturesArePreparedOnceSoReorderingAndRemovingLoadNothing)
{
    withHeroes({photo("a.jpg", Qt::red), photo("b.jpg", Qt::blue), photo("c.jpg", Qt::green)});
    CoversTab& view = make();
    const auto allShown = [&](qsizetype count) {
        return view.heroChips().size() == count && std::ranges::all_of(view.heroChips(), &chipShowsPicture);
    };
    // Every picture has to be prepared before the files are deleted below; otherwise a late first
    // load would fail for the wrong reason.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.previews().size() == 2 && allShown(3); }, 10000));

    // Gone from disk: a hero prepared again now would lose its picture.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        ASSERT_TRUE(QFile::remove(root.filePath(QString::fromLatin1(name))));
    // Created after the first load, so it counts only the three edits that follow.
    QSignalSpy loaded(&view, &CoversTab::heroesLoaded);
    // Traced by name: a, b, c becomes a, c, b, then c, a, b, and removing index 1 leaves c, b. The
    // green photo ends up first.
    view.moveHero(2, -1);
    view.moveHero(1, -1);
    view.removeHero(1);
    ASSERT_EQ(stored().thumbnailConfig->heroes.size(), 2);
    // No event loop runs between the edits and this check, so the three signals must have been
    // sent from within the calls themselves.
    EXPECT_EQ(loaded.count(), 3) << "each change ends its loading at once, with nothing to load";
    EXPECT_TRUE(allShown(2));

    // The wide cover now shows the moved hero, from its kept picture.
    const auto wideTop = [&] {
        // Samples a point at the horizontal centre, one eighth down a 1280 × 720 cover. Black
        // stands for previews that are not there yet; it fails the green test because 0 is not
        // greater than 0.
        return view.previews().size() == 2 ? view.previews().at(0).second.pixelColor(640, 90) : QColor(Qt::black);
    };
    // Polled because the old preview, with the red photo on top, stays until the redraw is done.
    // Doubling the other channels leaves room for shading and JPEG loss.
    EXPECT_TRUE(QTest::qWaitFor([&] { return wideTop().green() > 2 * std::max(wideTop().red(), wideTop().blue()); }, 10000))
        << wideTop().name().toStdString();
}

TEST_F(CoversTabTest, ThePreviewDrawsTheAgentPhotoAsTheWrittenCoverDoes)
{
    // A portrait photo in three bands: drawn uncropped its disc shows the top band, framed as a
    // headshot it shows the middle.
    QImage portrait(400, 1000, QImage::Format_RGB32);
    QPainter bands(&portrait);
    // The bands add up to the full height, 333 + 334 + 333 = 1000, and their colours lie far
    // apart, so a different crop changes many pixels by a lot.
    bands.fillRect(0, 0, 400, 333, Qt::yellow);
    bands.fillRect(0, 333, 400, 334, Qt::darkMagenta);
    bands.fillRect(0, 667, 400, 333, Qt::cyan);
    bands.end();
    const QString agentPath = root.filePath(QStringLiteral("agent.png"));
    ASSERT_TRUE(portrait.save(agentPath, "PNG"));
    AgentProfile agent = AgentProfile::make(QStringLiteral("Dana Reyes"));
    agent.agentPhotoRef = FileRef{agentPath, std::nullopt, std::nullopt};
    store.setAgentProfiles({agent});
    // Has to precede the write below, which sets the pattern through the optional config that this
    // call creates.
    withHeroes({photo("a.jpg", QColor(40, 90, 60))});
    host.write(listing.id, [&](Project& project) {
        project.agentProfileID = agent.id;
        // Leaves the wide cover alone, so the first preview and the first written file are the
        // same format.
        project.wantsVerticalThumbnail = false;
        project.thumbnailConfig->pattern = QStringLiteral("classic");
    });

    CoversTab& view = make();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.previews().size() == 1; }, 10000));
    // Kept before rendering starts, so a later redraw of the tab cannot change what is compared.
    const QImage preview = view.previews().first().second;
    QSignalSpy finished(&view, &CoversTab::renderFinished);
    view.renderNow(false);
    ASSERT_TRUE(finished.wait(20000));
    ASSERT_FALSE(view.renderedFiles().isEmpty()) << view.statusLine()->text().toStdString();
    const QImage written(view.renderedFiles().first());
    ASSERT_EQ(written.size(), preview.size());

    // The heroes are read at other sizes for the two, so only a picture that differs somewhere
    // by far counts.
    qsizetype far = 0;
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x) {
            const QColor a = written.pixelColor(x, y), b = preview.pixelColor(x, y);
            // Takes the largest difference of the three channels. Yellow against dark magenta
            // differs by 255 in green and counts, while slight scaling noise stays below 96.
            if (std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())}) > 96)
                ++far;
        }
    // For a 1280 × 720 cover the limit is 921600 / 1000 = 921 pixels, so scattered edge pixels
    // pass but a disc showing another band does not.
    EXPECT_LT(far, written.width() * written.height() / 1000) << far << " pixels differ from the written cover";
}

TEST_F(CoversTabTest, ImportAddsAnOutsideHeroUntilThreeAreSet)
{
    withHeroes({photo("a.jpg"), photo("b.jpg")});
    CoversTab& view = make();
    const QString outside = photo("outside.jpg", Qt::green);
    // Rejected without a message to wait for: the stored list is compared straight after the call.
    view.importPhoto(root.filePath("notes.txt"));
    EXPECT_EQ(stored().thumbnailConfig->heroes.size(), 2) << "a file that is no picture adds nothing";
    view.importPhoto(outside);
    ASSERT_EQ(stored().thumbnailConfig->heroes.size(), 3);
    // An imported file is stored as External, unlike the Still heroes that withHeroes() writes.
    EXPECT_TRUE(std::holds_alternative<ThumbnailHero::External>(stored().thumbnailConfig->heroes.last().source));
    EXPECT_TRUE(view.fullNote()->isVisible());
    view.importPhoto(outside);
    EXPECT_EQ(stored().thumbnailConfig->heroes.size(), 3);
}

TEST_F(CoversTabTest, RenderNowWritesTheCoversOnceAtATime)
{
    withHeroes({photo("a.jpg")});
    CoversTab& view = make();
    QSignalSpy finished(&view, &CoversTab::renderFinished);
    view.renderButton()->click();
    // Checked with no event loop in between: the click itself has to mark the run as started and
    // lock both buttons, or a second click could slip in.
    EXPECT_TRUE(view.isRendering());
    EXPECT_FALSE(view.renderButton()->isEnabled());
    EXPECT_FALSE(view.testSetButton()->isEnabled());
    view.renderNow(true);  // refused while the first run is under way
    ASSERT_TRUE(finished.wait(20000));
    // Lets a second run's signal arrive, had the refused call been queued instead of dropped.
    QTest::qWait(50);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(view.isRendering());
    EXPECT_EQ(view.statusLine()->text(), QStringLiteral("Rendered 4 covers."));
    EXPECT_FALSE(view.statusIsError());
    ASSERT_EQ(view.renderedFiles().size(), 4);
    const QString folder = AppPaths::outputFolder(stored().address);
    EXPECT_EQ(view.renderedFiles().first(), folder + QStringLiteral("/Thumbnail-16x9.png"));
    for (const QString& file : view.renderedFiles())
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Thumbnail-16x9-A.png")));
    // isVisibleTo() asks whether the button would show when the tab does, so it does not depend on
    // the window being on screen.
    EXPECT_TRUE(view.revealButton()->isVisibleTo(&view));
    EXPECT_EQ(view.revealButton()->text(), QStringLiteral("Reveal in File Manager"));

    // A second tab on the same listing may not start one while this one runs.
    view.renderNow(true);
    CoversTab other(*editor, clock, tasks);
    // The second tab started nothing itself, so it has to learn of the run from state beyond its
    // own.
    EXPECT_FALSE(other.renderButton()->isEnabled());
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(view.renderedFiles().size(), 8);
}

TEST_F(CoversTabTest, LooksAsItsReferencesWithoutAndWithThreeHeroes)
{
    // Reads the tab member at each call, so the same lambda serves both the first tab and the one
    // that replaces it. Pending events are handled first so that layout and painting are up to
    // date.
    const auto shot = [&](const char* reference) {
        QCoreApplication::processEvents();
        return matchesScreenshot(widgetShot(*tab, QColor(236, 236, 236)),
                                 QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/")) +
                                                 QString::fromLatin1(reference)),
                                 64);
    };
    make();
    EXPECT_TRUE(shot("CoversTabNoHero.png"));
    // The first tab goes before the listing is rewritten, so it does not react to heroes meant for
    // its successor.
    tab.reset();
    withHeroes({photo("a.jpg", Qt::red), photo("b.jpg", Qt::blue), photo("c.jpg", Qt::green)});
    CoversTab& view = make();
    // Both previews must be in place, or the picture would catch the tab half filled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.previews().size() == 2; }, 10000));
    EXPECT_TRUE(shot("CoversTabThreeHeroes.png"));
}

TEST(CoversTabImportTest, TheImportDialogOffersEveryStillTheProgramReads)
{
    const QString filter = CoversTab::importNameFilter();
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Images ("))) << filter.toStdString();
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(format);
        // The prefix also covers the compressed variant, svgz.
        if (format.startsWith("svg"))
            EXPECT_FALSE(filter.contains(pattern)) << "a drawing is no photo";
        else
            EXPECT_TRUE(filter.contains(pattern)) << pattern.toStdString();
    }
    // Checked apart from the loop, because Qt lists these formats only where a plugin for them is
    // installed.
    for (const char* heif : {"*.heic", "*.heif"})
        EXPECT_TRUE(filter.contains(QString::fromLatin1(heif)));
}

TEST(CoverInspectorSheetTest, ThePictureGrowsWithTheSheetAtItsFormatsProportionsNoNarrowerThanTheSheet)
{
    struct Case {
        RenderFormat format;
        double aspect;
    };
    for (const Case& c : {Case{RenderFormat::horizontal16x9, 16.0 / 9.0}, Case{RenderFormat::vertical9x16, 9.0 / 16.0}}) {
        SCOPED_TRACE(int(c.format));
        // Square, so a picture fitted by its own proportions would leave bands the format's do not.
        QImage square(100, 100, QImage::Format_RGB32);
        square.fill(Qt::red);
        CoverInspectorSheet sheet(c.format, square);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        // Asks for less than the sheet allows; Qt raises the width to the widget's minimum.
        sheet.resize(600, 900);
        EXPECT_EQ(sheet.width(), CoverInspectorSheet::minimumSheetWidth);

        QList<QRectF> shown;
        // The first size lets the width limit a wide cover, the second the height. At 1100, 1064 ×
        // 9 / 16 gives 598.5, below 740; at 1700, 1664 would give 936, so the height stops at 740
        // and the width at about 1316.
        for (const QSize size : {QSize(1100, 900), QSize(1700, 1000)}) {
            sheet.resize(size);
            QApplication::processEvents();
            const QRectF area = sheet.picture()->pictureRect();
            shown.append(area);
            EXPECT_NEAR(area.width() / area.height(), c.aspect, 0.01);
            EXPECT_LE(area.height(), 740.5);

            // The black background shows through wherever the picture does not paint, which is
            // what the two pixel checks rely on.
            const QImage shot = widgetShot(*sheet.picture(), Qt::black);
            // Two pixels in from the left at half height, clear of the rounded corners. A square
            // kept square in a wide area would leave this point black.
            const QPoint edgeMiddle(int(area.left()) + 2, int(area.center().y()));
            EXPECT_EQ(shot.pixelColor(edgeMiddle).red(), 255) << "stretched to the edge, not letterboxed";
            EXPECT_LT(shot.pixelColor(area.topLeft().toPoint() + QPoint(1, 1)).red(), 128) << "the corner is rounded off";
        }
        if (c.format == RenderFormat::horizontal16x9) {
            EXPECT_NEAR(shown[0].width(), 1100 - 36, 1) << "the sheet's width less its margins";
            EXPECT_NEAR(shown[1].height(), 740, 0.5) << "wider until the height limit";
            EXPECT_GT(shown[1].width(), shown[0].width() + 200);
        } else {
            // A tall cover is bound by height at both sizes: 740 × 9 / 16 is about 416 wide, which
            // fits easily in either sheet.
            EXPECT_NEAR(shown[0].height(), 740, 0.5);
            EXPECT_NEAR(shown[1].height(), 740, 0.5);
        }
    }
}

}  // namespace CoversTabTestsCases
