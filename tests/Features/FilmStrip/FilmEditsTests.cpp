/*
 * Drives film edits on small projects whose items are single letters, so that a film's order reads
 * as a short string such as BCAD. Each test builds a lane, applies edits to its project in place,
 * and reads the film back through media() rather than from the cut list. Films come in two forms
 * here: one with a cut list that names its shots in order, and one without, which shows the
 * library's items in master order less the excluded ones.
 */
#include "Features/FilmStrip/FilmEdits.h"
#include "Features/FilmStrip/FilmMarkers.h"

#include <gtest/gtest.h>

namespace {

constexpr RenderFormat editFormat = RenderFormat::horizontal16x9;

// Items named by letters: upper case a clip, lower case a still; the Cinema cut holds `cut`.
struct EditLane {
    Project project = Project::make(QStringLiteral("EditLane"), QString());
    QHash<QChar, QUuid> ids;

    // Items enter the library in the order of `items` and the cut in the order of `cut`, so the
    // two can differ. A letter in `cut` has to occur in `items` too, since ids[letter] would
    // otherwise add a null id under it. Without a cut list the optional is emptied, which is not
    // the same as an empty list.
    EditLane(const QString& items, const QString& cut, bool withCutList = true)
    {
        for (const QChar letter : items) {
            ProjectPhoto item = ProjectPhoto::make(QStringLiteral("/m/%1").arg(letter),
                                                   letter.isUpper() ? MediaKind::video : MediaKind::still);
            ids.insert(letter, item.id);
            project.photos.append(item);
        }
        project.horizontalCut = QList<QUuid>();
        for (const QChar letter : cut)
            project.horizontalCut->append(ids[letter]);
        if (!withCutList)
            project.horizontalCut.reset();
    }
    QString film() const
    {
        QString text;
        for (const ProjectPhoto& item : project.media(editFormat))
            text += ids.key(item.id);
        return text;
    }
};

}  // namespace

// The dragged shot ends at the index its target had before the move. A onto C goes from 0 to 2 and
// lands behind C; D onto B goes from 3 to 1 and lands in front of B.
TEST(FilmReorder, aDraggedShotTakesTheEnteredShotsPlace)
{
    const struct {
        QChar dragged;
        QChar target;
        const char* expected;
    } cases[] = {
        {u'A', u'C', "BCAD"}, {u'D', u'B', "ADBC"}, {u'B', u'B', "ABCD"}, {u'A', u'B', "BACD"},
    };
    for (const auto& c : cases) {
        EditLane lane(QStringLiteral("ABCDE"), QStringLiteral("ABCD"));
        FilmEdits::performReorder(lane.project, editFormat, lane.ids[c.dragged], lane.ids[c.target]);
        EXPECT_EQ(lane.film(), QString::fromLatin1(c.expected)) << c.dragged.toLatin1() << " onto " << c.target.toLatin1();
    }

    EditLane lane(QStringLiteral("ABCDE"), QStringLiteral("ABCD"));
    FilmEdits::performReorder(lane.project, editFormat, lane.ids[u'A'], lane.ids[u'B']);
    FilmEdits::performReorder(lane.project, editFormat, lane.ids[u'A'], lane.ids[u'C']);
    EXPECT_EQ(lane.film(), QStringLiteral("BCAD")) << "a drag over B then C";
}

TEST(FilmReorder, markersMoveThemselvesAndNothingLandsOnAMarkerOrAStranger)
{
    EditLane lane(QStringLiteral("ABCDE"), QStringLiteral("ABCD"));
    lane.project.horizontalStyle.introAfterShot = 0;
    const Project before = lane.project;
    for (const QUuid& marker : {FilmMarkers::introMarkerID(), FilmMarkers::voMarkerID(),
                                FilmMarkers::voSectionMarkerIDs()[0]})
        EXPECT_FALSE(FilmEdits::performReorder(lane.project, editFormat, lane.ids[u'A'], marker));
    EXPECT_FALSE(FilmEdits::performReorder(lane.project, editFormat, lane.ids[u'E'], lane.ids[u'A'])) << "E is not in the film";
    EXPECT_FALSE(FilmEdits::performReorder(lane.project, editFormat, QUuid::createUuid(), lane.ids[u'A']));
    EXPECT_EQ(lane.project, before);

    // B is shot 1 and the intro stands at boundary 0, in front of it, so the intro goes behind B:
    // 1 + 1 = 2.
    EXPECT_TRUE(FilmEdits::performReorder(lane.project, editFormat, FilmMarkers::introMarkerID(), lane.ids[u'B']));
    EXPECT_EQ(lane.project.horizontalStyle.introAfterShot, 2);
    EXPECT_EQ(lane.film(), QStringLiteral("ABCD")) << "a marker drag never reorders shots";
}

TEST(FilmMembership, removingAShotTakesItOutOfTheCutOrExcludesItOnce)
{
    EditLane cut(QStringLiteral("ABC"), QStringLiteral("ABC"));
    EXPECT_TRUE(FilmEdits::removeFromFilm(cut.project, editFormat, cut.ids[u'B']));
    EXPECT_EQ(cut.film(), QStringLiteral("AC"));
    EXPECT_FALSE(FilmEdits::removeFromFilm(cut.project, editFormat, cut.ids[u'B']));

    // Without a cut list there is nothing to delete from, so the removal is recorded in the
    // excluded list; the second call finds the id there and must not add it twice.
    EditLane free(QStringLiteral("ABC"), QString(), false);
    ASSERT_EQ(free.film(), QStringLiteral("ABC"));
    EXPECT_TRUE(FilmEdits::removeFromFilm(free.project, editFormat, free.ids[u'B']));
    EXPECT_FALSE(FilmEdits::removeFromFilm(free.project, editFormat, free.ids[u'B']));
    EXPECT_EQ(free.project.horizontalExcluded, QList<QUuid>{free.ids[u'B']});
}

TEST(FilmMembership, addAllVideosAppendsMissingClipsInMasterOrderAndLeavesStillsAlone)
{
    EditLane cut(QStringLiteral("AbCDe"), QStringLiteral("D"));
    EXPECT_TRUE(FilmEdits::addAllVideos(cut.project, editFormat));
    // D keeps its place and A and C follow in library order; the stills b and e stay out.
    EXPECT_EQ(cut.film(), QStringLiteral("DAC"));
    EXPECT_FALSE(FilmEdits::addAllVideos(cut.project, editFormat));

    EditLane free(QStringLiteral("ABC"), QString(), false);
    free.project.horizontalExcluded = {free.ids[u'B']};
    EXPECT_TRUE(FilmEdits::addAllVideos(free.project, editFormat));
    EXPECT_EQ(free.film(), QStringLiteral("ABC")) << "an excluded clip returns to its place";
    EXPECT_FALSE(free.project.horizontalCut) << "no cut list is made";
}
