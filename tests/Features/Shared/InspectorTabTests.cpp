/*
 * Pins the inspector tabs' texts and panel names, and the rule that decides when a tab carries a
 * dot for settings the user has made. The rule runs from a table: each row takes a new Project,
 * applies its change and asks configured about one tab in one format. The format matters because
 * style, music, voice and captions depend on the lane being edited, and a lane may use what was
 * set for another.
 */
#include "Features/Shared/InspectorTab.h"
#include "Models/Listing/Project.h"

#include <gtest/gtest.h>

#include <functional>

TEST(InspectorTabTest, eachTabHasItsTextsAndSymbol)
{
    struct Case {
        InspectorTab tab;
        QString stored;
        QString label;
        QString symbol;
    };
    const Case cases[] = {
        {InspectorTab::listing, "listing", "Property", "house"},
        {InspectorTab::branding, "branding", "Branding", "paintpalette"},
        {InspectorTab::thumbnail, "thumbnail", "Thumbnail", "photo"},
        {InspectorTab::factory, "factory", "Factory", "film.stack"},
        {InspectorTab::style, "style", "Style", "wand.and.stars"},
        {InspectorTab::music, "music", "Music", "music.note"},
        {InspectorTab::voiceover, "voiceover", "Voice", "mic"},
        {InspectorTab::captions, "captions", "Captions", "captions.bubble"},
        {InspectorTab::hits, "hits", "Hits", "bolt"},
    };
    ASSERT_EQ(enumAllCases<InspectorTab>().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        // Rows stand in the enum's order, and the size check above keeps this index within its
        // list.
        EXPECT_EQ(enumAllCases<InspectorTab>()[&c - cases], c.tab);
        EXPECT_EQ(enumStored(c.tab), c.stored);
        EXPECT_EQ(enumFromStored<InspectorTab>(c.stored), c.tab);
        EXPECT_EQ(enumLabel(c.tab), c.label);
        EXPECT_EQ(InspectorTabs::symbol(c.tab), c.symbol);
    }
}

TEST(InspectorTabTest, theDotShowsWhenThePanelHoldsTheUsersSettings)
{
    using I = InspectorTab;
    using F = RenderFormat;
    struct Case {
        const char* what;
        // A std::function and not a plain function pointer, because the title rows capture the
        // still helper.
        std::function<void(Project&)> change;
        I tab;
        F format;
        bool configured;
    };
    // Adds one photo at the end, so photos.last() is valid right after it. Calling it twice gives
    // two photos to set apart.
    const auto still = [](Project& p) { p.photos.append(ProjectPhoto::make(QStringLiteral("/m/a.jpg"), MediaKind::still)); };
    // Property ignores the format and counts text as it stands, so a lone space lights the dot;
    // half baths don't. Style compares the lane's style with its default, so putting the default
    // back clears the dot, and Ririv's dot ignores the Ping style. Music on Reel also counts the
    // 16:9 track, but Cinema doesn't count Ririv's. The vertical voice serves both Reel and Ririv,
    // and either a script or a track path is enough. Thumbnail, factory and hits stay without a
    // dot even when the project has changed.
    const Case cases[] = {
        {"a new listing's property", [](Project&) {}, I::listing, F::horizontal16x9, false},
        {"beds", [](Project& p) { p.beds = "3"; }, I::listing, F::horizontal16x9, true},
        {"a lone space in the tagline", [](Project& p) { p.tagline = " "; }, I::listing, F::horizontal16x9, true},
        {"price", [](Project& p) { p.price = "$450,000"; }, I::listing, F::ririv9x16, true},
        {"half baths are not asked", [](Project& p) { p.halfBaths = "1"; }, I::listing, F::horizontal16x9, false},
        {"no brand", [](Project&) {}, I::branding, F::horizontal16x9, false},
        {"an agent", [](Project& p) { p.agentProfileID = QUuid::createUuid(); }, I::branding, F::horizontal16x9, true},
        {"a brokerage", [](Project& p) { p.brokerageProfileID = QUuid::createUuid(); }, I::branding, F::horizontal16x9, true},
        {"thumbnail never", [](Project& p) { p.beds = "3"; }, I::thumbnail, F::horizontal16x9, false},
        {"factory never", [](Project& p) { p.beds = "3"; }, I::factory, F::horizontal16x9, false},
        {"hits never", [](Project& p) { p.ririvHits = QStringList{"x"}; }, I::hits, F::ririv9x16, false},
        {"a 16:9 style change on Cinema", [](Project& p) { p.horizontalStyle.clipDuration += 1; }, I::style, F::horizontal16x9, true},
        {"a 16:9 style change on Reel", [](Project& p) { p.horizontalStyle.clipDuration += 1; }, I::style, F::vertical9x16, false},
        {"a 9:16 style change on Reel", [](Project& p) { p.verticalStyle.clipDuration += 1; }, I::style, F::vertical9x16, true},
        {"a Ping style change on Ririv", [](Project& p) { p.pingStyle.clipDuration += 1; }, I::style, F::ririv9x16, false},
        {"a style set back to its default",
         [](Project& p) { p.setStyle(FormatStyle::defaultFor(F::horizontal16x9), F::horizontal16x9); }, I::style,
         F::horizontal16x9, false},
        {"a 16:9 track heard on Reel", [](Project& p) { p.horizontalMusicTrackPath = "/m/song.m4a"; }, I::music,
         F::vertical9x16, true},
        {"a Ririv track on Cinema", [](Project& p) { p.ririvMusicTrackPath = "/m/song.m4a"; }, I::music, F::horizontal16x9,
         false},
        {"a 9:16 script on Reel", [](Project& p) { p.verticalVoiceover.script = "Welcome"; }, I::voiceover, F::vertical9x16,
         true},
        {"a 9:16 script on Cinema", [](Project& p) { p.verticalVoiceover.script = "Welcome"; }, I::voiceover,
         F::horizontal16x9, false},
        {"an empty track path", [](Project& p) { p.horizontalVoiceover.trackPath = QString(); }, I::voiceover,
         F::horizontal16x9, false},
        {"a 16:9 track", [](Project& p) { p.horizontalVoiceover.trackPath = "/m/vo.m4a"; }, I::voiceover, F::horizontal16x9,
         true},
        {"a Ririv voice is the vertical one", [](Project& p) { p.verticalVoiceover.script = "Hi"; }, I::voiceover,
         F::ririv9x16, true},
        {"no titles", still, I::captions, F::horizontal16x9, false},
        {"a 16:9 title outside every cut",
         [&](Project& p) {
             still(p);
             // The photo is in the list but was put in no cut, so the dot has to come from the
             // photos themselves.
             p.photos.last().horizontalOverlayText = "Kitchen";
         },
         I::captions, F::horizontal16x9, true},
        {"a 16:9 title on Reel",
         [&](Project& p) {
             still(p);
             // The same title as in the row before, asked for in 9:16: the horizontal text must
             // not light Reel's dot.
             p.photos.last().horizontalOverlayText = "Kitchen";
         },
         I::captions, F::vertical9x16, false},
        {"an empty vertical title then a filled one",
         [&](Project& p) {
             still(p);
             // The first photo's title holds nothing, so the search must pass over it and go on to
             // the second photo.
             p.photos.last().verticalOverlayText = QString();
             still(p);
             p.photos.last().verticalOverlayText = "Bath";
         },
         I::captions, F::vertical9x16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project project = Project::make(QStringLiteral("Dots"), QString());
        c.change(project);
        // The answer is worked out from the project as it is now, with no record of what the user
        // touched; that is why a value set back to its default reads as not configured.
        EXPECT_EQ(InspectorTabs::configured(c.tab, project, c.format), c.configured);
    }
}

TEST(InspectorTabTest, aConfiguredTabIsAnnouncedSo)
{
    // The suffix tells a screen reader what the dot shows. The name is built on the label and not
    // the stored name, so voiceover is announced as Voice.
    EXPECT_EQ(InspectorTabs::accessibleName(InspectorTab::style, true), QStringLiteral("Style, configured"));
    EXPECT_EQ(InspectorTabs::accessibleName(InspectorTab::style, false), QStringLiteral("Style"));
    EXPECT_EQ(InspectorTabs::accessibleName(InspectorTab::voiceover, true), QStringLiteral("Voice, configured"));
}

TEST(InspectorTabTest, theStyleTabOfRirivRoutesToTheRirivAndPingPanel)
{
    struct Case {
        InspectorTab tab;
        RenderFormat format;
        QString panel;
    };
    // Of these rows only style changes its panel with the format, and only for Ririv. Hits and
    // listing are asked with ririv9x16 as well, so a rule that looked at the format alone would
    // fail.
    const Case cases[] = {
        {InspectorTab::style, RenderFormat::ririv9x16, "Ririv and Ping style panel"},
        {InspectorTab::style, RenderFormat::vertical9x16, "Style panel"},
        {InspectorTab::style, RenderFormat::horizontal16x9, "Style panel"},
        {InspectorTab::hits, RenderFormat::ririv9x16, "Beat hits panel"},
        {InspectorTab::listing, RenderFormat::ririv9x16, "Property panel"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InspectorTabs::panelName(c.tab, c.format), c.panel) << c.panel.toStdString();
}
