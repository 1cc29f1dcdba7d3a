/*
 * Pins how shots are picked from a set of verdicts and how verdicts are turned into stored tags.
 * The picking rules are checked first on plain lists; then a store holding one listing is given
 * verdicts and its items are read back, and finally that listing goes through JSON. Small builders
 * make the verdicts and tags. Success prints a single closing line, and a failure prints the
 * broken fact and answers 1.
 */
#include "SelfTest/VisionWriterPins.h"

#include "Platform/Defaults.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/LanguageModel/ClaudeTagger.h"
#include "Services/Library/TagDetector.h"
#include "Store/ProjectStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace SelfTest {

namespace {

// The members are filled by position, so this line has to follow the order in which Verdict
// declares them. The second one is left empty in every verdict made here.
ClaudeTagger::Verdict verdict(const char* zone, bool hero, std::optional<QString> room = std::nullopt)
{
    return ClaudeTagger::Verdict{QString::fromLatin1(zone), std::nullopt, std::move(room), hero};
}

// Index and confidence are fixed, so the tags made here differ only in zone, room and source.
MediaTag tag(const char* zone, std::optional<QString> room, MediaTag::Source source)
{
    MediaTag tag;
    tag.zone = QString::fromLatin1(zone);
    tag.index = 1;
    tag.room = std::move(room);
    tag.source = source;
    tag.confidence = 1.0;
    return tag;
}

// An empty index, source or room means "do not compare", so this cannot be used to demand that a
// tag has no room. An item without a tag never matches.
bool isTagged(const ProjectPhoto& item, const char* zone, std::optional<qint64> index,
              std::optional<MediaTag::Source> source = std::nullopt, std::optional<QString> room = std::nullopt)
{
    return item.tag && item.tag->zone == QString::fromLatin1(zone) && (!index || item.tag->index == index)
           && (!source || item.tag->source == *source) && (!room || item.tag->room == room);
}

// The smart-pick conditions; the failed fact, or none.
std::optional<QString> smartPickFailure()
{
    const ProjectPhoto x = ProjectPhoto::make(QStringLiteral("/tmp/x.jpg"));
    const ProjectPhoto k = ProjectPhoto::make(QStringLiteral("/tmp/k.jpg"));
    const ProjectPhoto e = ProjectPhoto::make(QStringLiteral("/tmp/e.jpg"));
    const ProjectPhoto l = ProjectPhoto::make(QStringLiteral("/tmp/l.jpg"));
    const ProjectPhoto v = ProjectPhoto::make(QStringLiteral("/tmp/v.mp4"));
    // The list order differs from both expected results, so a pick that merely kept the list order
    // would fail.
    const QList<ProjectPhoto> photos{x, k, v, e, l};
    ClaudeTagger::Verdicts verdicts{{x.id, verdict("X", true)}, {k.id, verdict("K", true)},
                                    {e.id, verdict("E", true)}, {l.id, verdict("L", false)},
                                    {v.id, verdict("E", true)}};
    // Six are wanted, but only three stills are marked as heroes. The still that is no hero
    // therefore joins them, giving four; the video stays out although its verdict says hero.
    if (ClaudeTagger::smartPickOrder(photos, verdicts, 6) != QList<QUuid>{e.id, l.id, k.id, x.id})
        return QStringLiteral("smart pick: thin hero set falls back to all classified stills, SOP order");
    // With three wanted, the three hero stills are enough and the fourth still is left out.
    if (ClaudeTagger::smartPickOrder(photos, verdicts, 3) != QList<QUuid>{e.id, k.id, x.id})
        return QStringLiteral("smart pick: heroes only, SOP zone order, video never enters");
    // This shot led both results above, so with a limit of one it would be the pick if a missing
    // verdict did not rule it out.
    verdicts.remove(e.id);
    if (ClaudeTagger::smartPickOrder(photos, verdicts, 1).contains(e.id))
        return QStringLiteral("smart pick: an unclassified shot is never picked");
    return std::nullopt;
}

}  // namespace

int runVisionT2Pins()
{
    if (const auto failure = smartPickFailure())
        return fail(*failure);

    // The store reads and writes nothing; its folder only has to be one of its own.
    const QTemporaryDir scratch;
    // The store is built on the defaults and the scratch folder. Both are declared before it and
    // so are destroyed after it.
    const std::shared_ptr<Defaults> defaults = Defaults::inMemory();
    ProjectStore store(ProjectStore::SelfTestEmpty{}, *defaults, scratch.path());
    Project listing = Project::make(QStringLiteral("T2"), QString());
    ProjectPhoto m = ProjectPhoto::make(QStringLiteral("/tmp/m.jpg"));
    // The three items cover the three starting states: tagged by hand, tagged by an earlier vision
    // pass, and untagged.
    m.tag = tag("K", QStringLiteral("chef's kitchen"), MediaTag::Source::manual);
    ProjectPhoto t1 = ProjectPhoto::make(QStringLiteral("/tmp/t1.jpg"));
    t1.tag = tag("S", std::nullopt, MediaTag::Source::vision);
    const ProjectPhoto b = ProjectPhoto::make(QStringLiteral("/tmp/b.jpg"));
    listing.photos = {m, t1, b};
    store.setProjects({listing});

    // The verdict for the first item disagrees with its manual tag and must be ignored. The second
    // moves from zone S to K and gains a room, and the third gets its first tag.
    TagDetector(store).applyClaudeTags(listing.id, {{m.id, verdict("L", false)},
                                                    {t1.id, verdict("K", false, QStringLiteral("Kitchen"))},
                                                    {b.id, verdict("K", false)}});
    const Project& tagged = store.projects().first();
    if (!isTagged(tagged.photos[0], "K", std::nullopt, MediaTag::Source::manual))
        return fail(QStringLiteral("applyClaudeTags: an authored tag is never touched"));
    // The expected numbers are 1 and 2 in list order, although the manual tag ahead of them is in
    // zone K with index 1. It does not push the count on.
    if (!isTagged(tagged.photos[1], "K", 1, MediaTag::Source::vision, QStringLiteral("Kitchen"))
        || !isTagged(tagged.photos[2], "K", 2))
        return fail(QStringLiteral("applyClaudeTags: vision upgraded, indices count per zone in master order"));
    if (!tagged.visionPassAt)
        return fail(QStringLiteral("applyClaudeTags marks the vision pass"));

    // The listing goes through text and back. A refused decode is reported with its own
    // description before the marker is looked at, so the two failures can be told apart.
    const QByteArray encoded = QJsonDocument(toJson(tagged)).toJson();
    const auto decoded = Project::fromJson(QJsonDocument::fromJson(encoded).object());
    if (!decoded)
        return fail(QStringLiteral("vision marker round-trip threw: ") + decoded.error().description());
    if (!decoded->visionPassAt)
        return fail(QStringLiteral("visionPassAt must survive the encode/decode round-trip"));

    print(QStringLiteral("OK: Vision Writer T2 \u2014 smart-pick order + authored-tag protection pinned"));
    return 0;
}

}  // namespace SelfTest
