/*
 * Checks the CaptionsModel functions, which work directly on a Project value with no store or
 * widget. They list the rows of a cut, read and write captions, swap and clear them, accept drops
 * and apply a reply from the captioner. Captions are kept per family: the vertical formats share
 * one set of fields and horizontal has its own, so many tests write through one format and read
 * through another. Nearly all of them start from pairedListing and then narrow the cut or fill in
 * captions as needed.
 */
#include "Features/Captions/CaptionsModel.h"

#include "Models/Listing/Project.h"

#include <gtest/gtest.h>

using CaptionsModel::Row;

namespace {

// Four stills A, B, C, D in every cut, A paired with B for the AI walkthrough.
Project pairedListing(bool walkthrough)
{
    Project project = Project::make(QStringLiteral("Oak"), QStringLiteral("1 Oak St"));
    for (const char* name : {"a", "b", "c", "d"})
        project.photos.append(ProjectPhoto::make(QStringLiteral("/shoot/%1.jpg").arg(QLatin1String(name)), MediaKind::still));
    // Only the lead names its partner: A points to B, and B holds no link back.
    project.photos[0].pairedWithID = project.photos[1].id;
    for (ProjectPhoto& item : project.photos)
        item.clipEngine = MotionEngine::aiCinematic;
    project.walkthroughMode = walkthrough;
    // Every format's cut gets all four stills in listing order; tests that need a smaller cut set
    // it again afterwards.
    for (RenderFormat format : Project::allLaneFormats)
        project.setFilm(ProjectPhoto::ids(project.photos), format);
    return project;
}

TEST(CaptionsModel, aHeroPairIsListedOnceOnItsLeadOnlyInAWalkthroughCut)
{
    // A row holds the item's index in photos and whether it stands for a pair. B, at index 1, is
    // folded into A's row, so the indexes go 0, 2, 3 and are not renumbered.
    EXPECT_EQ(CaptionsModel::rows(pairedListing(true), RenderFormat::horizontal16x9),
              (QList<Row>{{0, true}, {2, false}, {3, false}}));
    EXPECT_EQ(CaptionsModel::rowsTitle(pairedListing(true), RenderFormat::horizontal16x9), QStringLiteral("Per clip"));
    EXPECT_EQ(CaptionsModel::rows(pairedListing(false), RenderFormat::horizontal16x9),
              (QList<Row>{{0, false}, {1, false}, {2, false}, {3, false}}));
    EXPECT_EQ(CaptionsModel::rowsTitle(pairedListing(false), RenderFormat::horizontal16x9), QStringLiteral("Per shot"));
    // The Ririv cut is never a walkthrough.
    EXPECT_EQ(CaptionsModel::rows(pairedListing(true), RenderFormat::ririv9x16).size(), 4);
    EXPECT_EQ(CaptionsModel::rowsTitle(pairedListing(true), RenderFormat::ririv9x16), QStringLiteral("Per shot"));
}

TEST(CaptionsModel, theEmptyListSaysWhetherTheListingHasMedia)
{
    Project empty = Project::make(QStringLiteral("Oak"), QString());
    EXPECT_EQ(CaptionsModel::emptyText(empty), QStringLiteral("Add media to caption it."));
    Project project = pairedListing(false);
    // The media stays and only the cut is emptied, so the text has to speak of the cut and not ask
    // for media.
    project.setFilm({}, RenderFormat::horizontal16x9);
    EXPECT_TRUE(CaptionsModel::rows(project, RenderFormat::horizontal16x9).isEmpty());
    EXPECT_TRUE(CaptionsModel::emptyText(project).startsWith(QStringLiteral("No shots in this cut")));
}

TEST(CaptionsModel, eachFormatWritesItsFamilyAndAnEmptyTextIsStoredAsNone)
{
    const struct {
        RenderFormat written;
        RenderFormat alsoShows;
        RenderFormat doesNotShow;
    } cases[] = {
        {RenderFormat::vertical9x16, RenderFormat::ririv9x16, RenderFormat::horizontal16x9},
        {RenderFormat::portrait4x5, RenderFormat::ping9x16, RenderFormat::horizontal16x9},
        {RenderFormat::horizontal16x9, RenderFormat::horizontal16x9, RenderFormat::vertical9x16},
    };
    for (const auto& c : cases) {
        Project project = pairedListing(false);
        const QUuid id = project.photos[2].id;
        // Spaces are stored as typed, with no trimming here; only a text of no length counts as
        // none, as the empty title further down shows.
        CaptionsModel::setTitle(project, id, c.written, QStringLiteral("   "));
        CaptionsModel::setSubtitle(project, id, c.written, QStringLiteral("Quartz island"));
        EXPECT_EQ(CaptionsModel::title(project.photos[2], c.alsoShows), QStringLiteral("   "));
        EXPECT_EQ(CaptionsModel::subtitle(project.photos[2], c.alsoShows), QStringLiteral("Quartz island"));
        // A format of the other family sees no title, which reads as an empty string.
        EXPECT_EQ(CaptionsModel::title(project.photos[2], c.doesNotShow), QString());
        CaptionsModel::setTitle(project, id, c.written, QString());
        // Vertical and portrait both land in the vertical field, so one field is checked for the
        // two of them.
        const auto& stored = c.written == RenderFormat::horizontal16x9 ? project.photos[2].horizontalOverlayText
                                                                        : project.photos[2].verticalOverlayText;
        EXPECT_EQ(stored, std::nullopt);
        // An id that names no item writes nothing.
        const Project before = project;
        CaptionsModel::setTitle(project, QUuid::createUuid(), c.written, QStringLiteral("x"));
        EXPECT_EQ(project, before);
    }
}

TEST(CaptionsModel, swappingExchangesTheFamilysCaptionsOnly)
{
    Project project = pairedListing(false);
    ProjectPhoto& a = project.photos[0];
    ProjectPhoto& c = project.photos[2];
    a.horizontalOverlayText = QStringLiteral("Kitchen");
    a.horizontalOverlaySubtitle = QStringLiteral("Quartz");
    a.verticalOverlayText = QStringLiteral("Reel kitchen");
    c.horizontalOverlayText = QStringLiteral("Pool");
    // The ids are copied so that the calls below do not lean on the references `a` and `c` once
    // `project` has been copied and changed.
    const QUuid aID = a.id, cID = c.id;
    Project same = project;
    // Swapping an item with itself, or with an id that names no item, must change nothing. With
    // the unknown id, half a swap would lose A's caption.
    CaptionsModel::swap(same, aID, aID, RenderFormat::horizontal16x9);
    CaptionsModel::swap(same, aID, QUuid::createUuid(), RenderFormat::horizontal16x9);
    EXPECT_EQ(same, project);

    CaptionsModel::swap(project, aID, cID, RenderFormat::horizontal16x9);
    EXPECT_EQ(project.photos[0].horizontalOverlayText, QStringLiteral("Pool"));
    // C had no subtitle, so A ends with none: a missing text is exchanged just like a present one,
    // and A's old subtitle does not stay behind under C's title.
    EXPECT_EQ(project.photos[0].horizontalOverlaySubtitle, std::nullopt);
    EXPECT_EQ(project.photos[2].horizontalOverlayText, QStringLiteral("Kitchen"));
    EXPECT_EQ(project.photos[2].horizontalOverlaySubtitle, QStringLiteral("Quartz"));
    EXPECT_EQ(project.photos[0].verticalOverlayText, QStringLiteral("Reel kitchen"));
    EXPECT_EQ(project.photos[2].verticalOverlayText, std::nullopt);
}

TEST(CaptionsModel, clearAllEmptiesTheFamilyOnTheCutsShotsOnlyAndCountsOnlyThem)
{
    Project project = pairedListing(true);
    project.photos[0].verticalOverlayText = QStringLiteral("Lead");
    project.photos[1].verticalOverlaySubtitle = QStringLiteral("Partner");
    project.photos[3].verticalOverlayText = QStringLiteral("Out of the cut");
    project.photos[1].horizontalOverlayText = QStringLiteral("Horizontal");
    // Narrows the vertical cut to A and B, which leaves D's vertical caption outside it.
    project.setFilm({project.photos[0].id, project.photos[1].id}, RenderFormat::vertical9x16);
    EXPECT_TRUE(CaptionsModel::hasAnyCaption(project, RenderFormat::vertical9x16));
    CaptionsModel::clearAll(project, RenderFormat::vertical9x16);
    // False although D still has a vertical title and B a horizontal one: the first is outside the
    // cut and the second belongs to the other family.
    EXPECT_FALSE(CaptionsModel::hasAnyCaption(project, RenderFormat::vertical9x16));
    EXPECT_EQ(project.photos[0].verticalOverlayText, std::nullopt);
    // The pair's second still has no row of its own but is a shot of the cut.
    EXPECT_EQ(project.photos[1].verticalOverlaySubtitle, std::nullopt);
    EXPECT_EQ(project.photos[3].verticalOverlayText, QStringLiteral("Out of the cut"));
    EXPECT_EQ(project.photos[1].horizontalOverlayText, QStringLiteral("Horizontal"));
    // The Ririv format shares the vertical captions, so the message speaks of the vertical cut.
    EXPECT_EQ(CaptionsModel::clearAllMessage(RenderFormat::ririv9x16),
              QStringLiteral("Titles and subtitles on every shot of the vertical cut. The other format keeps its captions."));
}

TEST(CaptionsModel, aDropCountsOnlyAsTheUuidOfAnItemOfThisListing)
{
    const Project project = pairedListing(false);
    const QUuid id = project.photos[1].id;
    const QString canonical = id.toString(QUuid::WithoutBraces).toUpper();
    // Upper and lower case both count, as long as the text is the bare 36-character form without
    // braces.
    EXPECT_EQ(CaptionsModel::droppedItem(project, canonical), id);
    EXPECT_EQ(CaptionsModel::droppedItem(project, canonical.toLower()), id);
    // QUuid itself can read the braced form that toString() gives, so turning it down takes a
    // stricter check on the text. The second entry is a well-formed id that no item of the listing
    // has, and the last has only a trailing space too many.
    for (const QString& text : {id.toString(), QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("kitchen"),
                                QString(), canonical + u' '})
        EXPECT_EQ(CaptionsModel::droppedItem(project, text), std::nullopt) << text.toStdString();
}

TEST(CaptionsModel, aReplyLandsTrimmedOnTheCutAsItIsNow)
{
    Project project = pairedListing(false);
    const QUuid a = project.photos[0].id, b = project.photos[1].id, c = project.photos[2].id, d = project.photos[3].id;
    project.photos[3].horizontalOverlayText = QStringLiteral("Kept");
    project.photos[2].horizontalOverlayText = QStringLiteral("Replaced");
    // D leaves the cut after its title was set, as when the user edits the cut while a reply is on
    // its way.
    project.setFilm({a, b, c}, RenderFormat::horizontal16x9);
    const QList<ClaudeCaptioner::Caption> reply{
        {a, QStringLiteral("  Chef's Kitchen \n"), QStringLiteral(" Quartz ")},
        {a, QStringLiteral("Second for A"), QString()},
        {c, QStringLiteral(" \t"), QString()},
        {d, QStringLiteral("Outside the cut"), QString()},
        {QUuid::createUuid(), QStringLiteral("Gone"), QString()},
    };
    // Two of the five entries land. The first for A is trimmed and wins over the second, and the
    // one for C is blank once trimmed, so it clears the title that was there. D is outside the cut
    // and the last id names no item, so both are passed over.
    EXPECT_EQ(CaptionsModel::applySuggestions(project, RenderFormat::horizontal16x9, reply), 2);
    EXPECT_EQ(project.photos[0].horizontalOverlayText, QStringLiteral("Chef's Kitchen"));
    EXPECT_EQ(project.photos[0].horizontalOverlaySubtitle, QStringLiteral("Quartz"));
    // B is in the cut but not in the reply, so it stays without a title.
    EXPECT_EQ(project.photos[1].horizontalOverlayText, std::nullopt);
    EXPECT_EQ(project.photos[2].horizontalOverlayText, std::nullopt);
    EXPECT_EQ(project.photos[3].horizontalOverlayText, QStringLiteral("Kept"));
    EXPECT_EQ(project.photos[0].verticalOverlayText, std::nullopt);

    // Only a count of one takes the singular; zero reads as a plural.
    for (const auto& [count, text] : {std::pair{0, "Wrote 0 captions onto this cut."}, std::pair{1, "Wrote 1 caption onto this cut."},
                                      std::pair{3, "Wrote 3 captions onto this cut."}})
        EXPECT_EQ(CaptionsModel::wroteStatus(count), QString::fromUtf8(text));
}

TEST(CaptionsModel, theLanguageFollowsTheFormatsVoiceOver)
{
    Project project = pairedListing(false);
    // Only the vertical voice-over is changed. The Ririv and portrait formats follow it, while
    // horizontal goes by its own setting and stays English.
    project.verticalVoiceover.language = QStringLiteral("spanish");
    EXPECT_EQ(CaptionsModel::language(project, RenderFormat::ririv9x16), ScriptLanguage::spanish);
    EXPECT_EQ(CaptionsModel::language(project, RenderFormat::portrait4x5), ScriptLanguage::spanish);
    EXPECT_EQ(CaptionsModel::language(project, RenderFormat::horizontal16x9), ScriptLanguage::english);
}

}  // namespace
