/*
 * Checks how a picture becomes at most one suggested tag. Observations from a classifier are
 * ranked by confidence, and the first one of at least 0.3 whose identifier contains a known
 * fragment supplies the zone, sub-code and room. A fake classifier answers with a fixed list and
 * records the size of each image it is handed, which also shows what was turned away before
 * reaching it. Other tests cover the fragment table itself, loading from files, and the standard
 * back end.
 */
#include "Support/VisionTagger.h"
#include "support/FakeSceneClassifier.h"
#include "support/MediaTagPrinting.h"
#include "support/NamedPipe.h"

#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A null sub or room leaves that field unset, which is different from setting it to an empty
// string.
MediaTag suggestion(const char* zone, const char* sub, const char* room, double confidence)
{
    MediaTag tag;
    tag.zone = QString::fromLatin1(zone);
    if (sub)
        tag.sub = QString::fromLatin1(sub);
    if (room)
        tag.room = QString::fromLatin1(room);
    tag.source = MediaTag::Source::vision;
    tag.confidence = confidence;
    return tag;
}

// The pixels do not matter, as the fake answers from its list, but the image must not be null: a
// null one gets no suggestion.
QImage anyImage()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image;
}

}  // namespace

TEST(VisionTaggerTest, theMostConfidentObservationThatMapsWins)
{
    struct Case {
        const char* name;
        QList<SceneObservation> observations;
        std::optional<MediaTag> tag;
    };
    // In "first that maps", outdoor ranks first at 0.9 but has no zone, so patio at 0.4 wins; at
    // 0.29 it falls below the limit and nothing is left, while exactly 0.3 passes. Equal
    // confidences need a stable sort, so barn stays ahead of kitchen. NaN has to be taken out
    // before ranking, since it compares false with every number and would upset the order.
    const Case cases[] = {
        {"best first", {{"kitchen", 0.82}, {"dining_room", 0.1}}, suggestion("K", nullptr, nullptr, 0.82)},
        {"sub-code", {{"dining_room", 0.5}}, suggestion("L", "LD", nullptr, 0.5)},
        {"first that maps", {{"outdoor", 0.9}, {"patio", 0.4}}, suggestion("O", nullptr, "patio", 0.4)},
        {"below the threshold", {{"outdoor", 0.9}, {"patio", 0.29}}, std::nullopt},
        {"at the threshold", {{"patio", 0.3}}, suggestion("O", nullptr, "patio", 0.3)},
        {"ranked, not in classifier order", {{"patio", 0.4}, {"kitchen", 0.6}}, suggestion("K", nullptr, nullptr, 0.6)},
        {"ties keep classifier order", {{"barn", 0.5}, {"kitchen", 0.5}}, suggestion("B", nullptr, nullptr, 0.5)},
        {"not a number is ignored", {{"kitchen", std::nan("")}, {"deck", 0.5}}, suggestion("O", nullptr, "deck", 0.5)},
        {"nothing maps", {{"outdoor", 0.9}, {"sky", 0.8}}, std::nullopt},
        {"no observations", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const FakeSceneClassifier classifier(c.observations);
        EXPECT_EQ(VisionTagger::suggest(anyImage(), classifier), c.tag) << c.name;
    }

    // The list holds an observation that would map, so the missing tag can only come from the
    // failure. The null image below is tried the same way.
    FakeSceneClassifier failing({{"kitchen", 0.9}});
    failing.failWith(QStringLiteral("model missing"));
    EXPECT_FALSE(VisionTagger::suggest(anyImage(), failing));
    EXPECT_FALSE(VisionTagger::suggest(QImage(), FakeSceneClassifier({{"kitchen", 0.9}})));
}

TEST(VisionTaggerTest, identifiersMapByTheFirstFragmentTheyContain)
{
    struct Case {
        const char* identifier;
        const char* zone;
        const char* sub;
        const char* room;
    };
    // Matching ignores letter case, and the room is a name from the table, not the identifier:
    // swimming_pool gives pool. kitchen_dining contains the fragments of two zones, and K wins
    // over L.
    for (const Case c : {Case{"Home_Office", "S", nullptr, "office"}, Case{"farmhouse", "E", nullptr, nullptr},
                         Case{"greenhouse", "E", nullptr, nullptr}, Case{"boat_dock", "W", nullptr, nullptr},
                         Case{"swimming_pool", "O", nullptr, "pool"}, Case{"backyard", "O", nullptr, "yard"},
                         Case{"kitchen_dining", "K", nullptr, nullptr}, Case{"DINING_ROOM", "L", "LD", nullptr}}) {
        const auto mapping = VisionTagger::zoneForIdentifier(QString::fromLatin1(c.identifier));
        // ASSERT, because the lines below dereference the mapping.
        ASSERT_TRUE(mapping) << c.identifier;
        EXPECT_EQ(mapping->zone, QString::fromLatin1(c.zone)) << c.identifier;
        EXPECT_EQ(mapping->sub, c.sub ? std::optional(QString::fromLatin1(c.sub)) : std::nullopt) << c.identifier;
        EXPECT_EQ(mapping->room, c.room ? std::optional(QString::fromLatin1(c.room)) : std::nullopt) << c.identifier;
    }
    EXPECT_FALSE(VisionTagger::zoneForIdentifier(QStringLiteral("sky")));

    // Every row can be reached: no fragment contains an earlier one.
    const QList<VisionTagger::Mapping>& rows = VisionTagger::mappings();
    // Adding or removing a row means changing this count too.
    EXPECT_EQ(rows.size(), 26);
    // The first matching row wins. If an earlier row had "yard" and a later one "backyard", every
    // identifier with the longer fragment would stop at the shorter, and the later row could never
    // apply.
    for (qsizetype later = 0; later < rows.size(); ++later)
        for (qsizetype earlier = 0; earlier < later; ++earlier)
            EXPECT_FALSE(rows[later].fragment.contains(rows[earlier].fragment))
                << rows[later].fragment.toStdString() << " is shadowed by " << rows[earlier].fragment.toStdString();
}

TEST(VisionTaggerTest, filesAreClassifiedDownsampledAndUpright)
{
    QTemporaryDir dir;
    const QString wide = dir.filePath(QStringLiteral("wide.jpg"));
    QImage image(1600, 800, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QImageWriter writer(wide);
    // For JPEG the writer stores the turn as orientation metadata and leaves the pixels at 1600 by
    // 800. Shown upright, the picture is 800 by 1600.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(image));

    FakeSceneClassifier classifier({{"yard", 0.7}});
    EXPECT_EQ(VisionTagger::suggest(wide, classifier), suggestion("O", nullptr, "yard", 0.7));
    ASSERT_EQ(classifier.seenSizes().size(), 1);
    const QSize seen = classifier.seenSizes().first();
    // Fitted into 512 on the long side, the upright picture would be 256 by 512; without the turn
    // it would be wider than high and fail the next check.
    EXPECT_LE(std::max(seen.width(), seen.height()), 512);
    EXPECT_GT(seen.height(), seen.width()) << "the stored orientation is applied";

    // Unreadable files never reach the classifier.
    const QString text = dir.filePath(QStringLiteral("notes.jpg"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no image here");
    // Closing flushes the text to disk before the tagger opens the file.
    file.close();
    EXPECT_FALSE(VisionTagger::suggest(text, classifier));
    EXPECT_FALSE(VisionTagger::suggest(dir.filePath(QStringLiteral("missing.jpg")), classifier));
    // Still the one call made for wide.jpg: neither the text file nor the missing one was passed
    // on.
    EXPECT_EQ(classifier.seenSizes().size(), 1);
}

// A pipe named like a photo in an imported folder once held a vision worker until something
// wrote to it.
TEST(VisionTaggerTest, aNamedPipeIsRefusedAtOnceAndNeverReachesTheClassifier)
{
    QTemporaryDir dir;
    const NamedPipe pipe(dir.filePath(QStringLiteral("x.jpg")));
    ASSERT_TRUE(pipe.made());
    FakeSceneClassifier classifier({{"kitchen", 0.9}});
    std::optional<MediaTag> suggested;
    // Opening a pipe for reading normally blocks until a writer opens the other end, and none does
    // here, so the call runs under a time limit.
    EXPECT_TRUE(pipe.returnsWithin(std::chrono::seconds(5), [&] { suggested = VisionTagger::suggest(pipe.path(), classifier); }));
    EXPECT_FALSE(suggested);
    EXPECT_TRUE(classifier.seenSizes().isEmpty());
}

TEST(SceneClassifierTest, theStandardBackEndObservesNothing)
{
    const auto observations = SceneClassifier::standard().classify(anyImage());
    // An empty list is a success with nothing seen, which is not the same as a classifier that
    // failed.
    ASSERT_TRUE(observations);
    EXPECT_TRUE(observations->isEmpty());
    EXPECT_FALSE(VisionTagger::suggest(anyImage()));
}
