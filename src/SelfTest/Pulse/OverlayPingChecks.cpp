/*
 * Checks four separate rules: how dated clips are grouped into listings by the silences between
 * them, which three texts a ping film shows, how its opening question is worded from price and
 * city, and how one lane's media order relates to the master order. The values are built by hand
 * and kept in memory; the factory check adds in-memory defaults and an empty project store made
 * for tests. Grouping works on positions, while the lane order is compared by id.
 */
#include "SelfTest/Pulse/OverlaySections.h"

#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Cards/TextSpans.h"
#include "Services/Composition/RenderJobFactory.h"
#include "Store/ProjectStore.h"
#include "Support/CardIngest.h"

#include <QDir>
#include <QTimeZone>

namespace SelfTest::Overlay {

namespace {

using Range = CardIngest::Range;

QList<QDateTime> datesAfter(const QList<qint64>& offsets)
{
    // A fixed start in UTC keeps the dates independent of the clock and time zone of the machine;
    // the offsets are seconds from it.
    const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());
    QList<QDateTime> dates;
    for (const qint64 offset : offsets)
        dates.append(t0.addSecs(offset));
    return dates;
}

RenderJob pingBeatsJob()
{
    RenderJob job;
    job.address = QStringLiteral("45 Cedar Row");
    job.eyebrow = QStringLiteral("Just Listed");
    job.clipDuration = 1.0;
    job.transitionDuration = 0;
    job.transitionStyle = TransitionStyle::cut;
    // With cards of no length and the equal-housing mark off, the three ping texts are what the
    // expected count of three spans stands for.
    job.cardDuration = 0;
    job.showsEqualHousing = false;
    job.pingTexts = QList<QString>{QStringLiteral("What does $499K get you in Boerne?"), QStringLiteral("45 Cedar Row"),
                                   QStringLiteral("Call or text")};
    job.theme.primaryColorHex = QStringLiteral("#14253D");
    job.theme.accentColorHex = QStringLiteral("#C9A227");
    job.theme.fontName = QStringLiteral("AvenirNext-Medium");
    job.theme.background = CardBackground::softGlow;
    job.outputFolder = QDir::tempPath();
    return job;
}

QList<QUuid> idsOf(const QList<ProjectPhoto>& items)
{
    QList<QUuid> ids;
    for (const ProjectPhoto& item : items)
        ids.append(item.id);
    return ids;
}

}  // namespace

int cardIngest()
{
    // The gaps are 240, 300, 4260, 240 and 360 seconds. Only the third, 71 minutes, is longer than
    // 45 minutes, so the cut falls between the third and fourth clips.
    const QList<QDateTime> card = datesAfter({0, 240, 540, 4800, 5040, 5400});
    // Upper bounds are exclusive: {0, 3} holds clips 0, 1 and 2, and the next group starts at 3,
    // so neighbours share a bound but no clip.
    const QList<Range> halves{{0, 3}, {3, 6}};
    if (!check(CardIngest::split(card) == halves, QStringLiteral("card ingest: auto splits at the 45-minute silence, nowhere else")))
        return 1;
    if (!check(CardIngest::split(card, 2) == halves, QStringLiteral("card ingest: 2 listings cut at the single largest gap")))
        return 1;
    if (!check(CardIngest::split(card, 1) == QList<Range>{{0, 6}}, QStringLiteral("card ingest: 1 listing keeps the whole card together")))
        return 1;
    // Only the number of groups and the clips they cover are checked, not where the cuts fall. The
    // lengths of the three ranges have to add up to the six clips.
    const QList<Range> thirds = CardIngest::split(card, 3);
    qsizetype covered = 0;
    for (const Range& range : thirds)
        covered += range.upperBound - range.lowerBound;
    if (!check(thirds.size() == 3 && covered == 6, QStringLiteral("card ingest: 3 listings partition every clip, none dropped")))
        return 1;
    // A group needs at least one clip, so asking for three listings from two clips gives two
    // ranges and no empty third one.
    if (!check(CardIngest::split(datesAfter({0, 60}), 3) == QList<Range>{{0, 1}, {1, 2}},
               QStringLiteral("card ingest: more listings than clips degrades to one clip each")))
        return 1;
    if (!check(CardIngest::split({}, 2).isEmpty(), QStringLiteral("card ingest: an empty card yields no groups")))
        return 1;
    return 0;
}

int pingBeatsAndFactory()
{
    const qsizetype spans = TextSpans::writerTextSpans(pingBeatsJob(), QSizeF(540, 960), 0, {}, 9.0).size();
    if (!check(spans == 3, QStringLiteral("ping beats survive span assembly — three texts, three spans (%1)").arg(spans)))
        return 1;

    Project listing = Project::make(QStringLiteral("Ping Factory"), QString());
    listing.address = QStringLiteral("2210 Quarry Bend, San Antonio, TX");
    listing.price = QStringLiteral("$230,000");
    listing.headlineLabel = QStringLiteral("Just Listed");
    listing.photos = {ProjectPhoto::make(QStringLiteral("/tmp/a.jpg")), ProjectPhoto::make(QStringLiteral("/tmp/b.jpg"))};
    listing.seedCutsFromPhotos();
    // Keeps the user's own settings out of the result. Declared before the store that is given a
    // reference to it, so it is destroyed after the store.
    const std::shared_ptr<Defaults> defaults = Defaults::inMemory();
    const QString base = privateBase();
    if (base.isEmpty())
        return fail(QStringLiteral("could not make the private scratch folder"));
    // Reads and writes no file: the folder is never used.
    const ProjectStore store(ProjectStore::SelfTestEmpty{}, *defaults, QDir(base).filePath(QStringLiteral("factory-store")));
    RenderJobFactory::Request request;
    request.variant = RenderVariant::branded;
    // Music is asked for on purpose: the ping job still has to come back without a musicPath,
    // which shows that the request alone does not bring music into this lane.
    request.includeMusic = true;
    request.format = RenderFormat::ping9x16;
    const RenderJob ping = RenderJobFactory::make(listing, store, request);
    const QString resolved = QStringLiteral("the REAL factory resolves three ping beats for the ping lane");
    // Tested on its own first, because the count below reaches into the optional; both failures
    // share one message.
    if (!ping.pingTexts)
        return fail(resolved);
    if (!check(ping.pingTexts->size() == 3, resolved))
        return 1;
    // The price $230,000 is shortened to $230K, and the city is the part of the address between
    // its first and second commas.
    const QString first = ping.pingTexts->value(0);
    if (!check(first == QStringLiteral("What does $230K get you in San Antonio?"),
               QStringLiteral("the factory's opening beat is the hook (got: %1)").arg(first)))
        return 1;
    if (!check(!ping.musicPath, QStringLiteral("the factory ping stays silent by default")))
        return 1;
    if (!check(!ping.voiceoverPath && !ping.voiceWords && ping.voSections.isEmpty(),
               QStringLiteral("the factory ping is stripped of narration entirely — no VO can leak in from Reel")))
        return 1;
    // Only the format changes, so the missing beats can be put down to the lane and not to the
    // listing or the other settings.
    request.format = RenderFormat::horizontal16x9;
    if (!check(!RenderJobFactory::make(listing, store, request).pingTexts, QStringLiteral("cinema jobs carry no ping beats")))
        return 1;
    return 0;
}

int pingHook()
{
    using P = Project;
    const auto compact = [](const char* price) { return P::compactPrice(QString::fromUtf8(price)); };
    // An empty optional does not equal any text, so a price that was refused fails this comparison
    // instead of matching an empty string.
    const auto is = [](const std::optional<QString>& got, const char* want) { return got == QString::fromUtf8(want); };
    // From a million up, the result keeps the decimals it needs and no trailing zero: 1.25M but
    // 1.2M. Below that it counts in thousands. Text without a price and empty text both give none.
    if (!check(is(compact("$1,250,000"), "$1.25M") && is(compact("$1,200,000"), "$1.2M") && is(compact("$499,000"), "$499K") &&
                   !compact("Call for price") && !compact(""),
               QStringLiteral("ping hook: price compacts to $499K / $1.25M and refuses non-prices")))
        return 1;
    // The number has to end at the decimal point: with its cents run in, $230,000.00 would read as
    // 23,000,000. A range stops at its first price. $5,000 lies below the accepted bounds and
    // $900,000,000 above them, and both give none.
    if (!check(is(compact("$450,000 - $475,000"), "$450K") && is(compact("$230,000.00"), "$230K") && !compact("$5,000") &&
                   !compact("$900,000,000"),
               QStringLiteral("ping hook: a range takes its FIRST price, cents terminate the group, out-of-bounds stand down")))
        return 1;
    // Without a comma there is no second component, and the answer is none instead of the street
    // line.
    if (!check(P::cityFromAddress(QStringLiteral("45 Cedar Row, Boerne, TX 78006")) == QStringLiteral("Boerne") &&
                   !P::cityFromAddress(QStringLiteral("45 Cedar Row")),
               QStringLiteral("ping hook: city reads from the address's second component only")))
        return 1;
    Project hook = Project::make(QStringLiteral("hook"), QString());
    hook.address = QStringLiteral("45 Cedar Row, Boerne, TX 78006");
    hook.price = QStringLiteral("$499,000");
    hook.headlineLabel = QStringLiteral("Just Listed");
    if (!check(hook.pingOpenAuto() == QStringLiteral("What does $499K get you in Boerne?"),
               QStringLiteral("ping hook: opening AUTO asks the question when price + city exist")))
        return 1;
    // The opening question already shows the price, so the middle beat is the bare address and the
    // price is not said twice.
    if (!check(hook.pingMidAuto() == hook.address, QStringLiteral("ping hook: middle AUTO drops the price the hook already spent")))
        return 1;
    // The city is still there; the question needs both parts, so losing the price alone is enough
    // to make the opening fall back to the headline label.
    hook.price.clear();
    if (!check(hook.pingOpenAuto() == QStringLiteral("Just Listed") && hook.pingMidAuto() == hook.address,
               QStringLiteral("ping hook: no price → status label opens, middle keeps address")))
        return 1;
    return 0;
}

int cinemaLaneOrder()
{
    Project order = Project::make(QStringLiteral("order"), QString());
    order.photos = {ProjectPhoto::make(QStringLiteral("/tmp/1.jpg")), ProjectPhoto::make(QStringLiteral("/tmp/2.jpg")),
                    ProjectPhoto::make(QStringLiteral("/tmp/3.jpg"))};
    order.seedCutsFromPhotos();
    // The ids are noted in master order before any lane is rearranged, so each later comparison is
    // against this first sequence.
    const QUuid p1 = order.photos[0].id;
    const QUuid p2 = order.photos[1].id;
    const QUuid p3 = order.photos[2].id;
    constexpr RenderFormat cinema = RenderFormat::horizontal16x9;
    if (!check(!order.hasDetachedOrder(cinema) && idsOf(order.orderedMedia(cinema)) == QList<QUuid>{p1, p2, p3},
               QStringLiteral("fresh project: Cinema order rides the master array")))
        return 1;
    order.setMediaOrder({p3, p1, p2}, cinema);
    if (!check(order.hasDetachedOrder(cinema) && idsOf(order.orderedMedia(cinema)) == QList<QUuid>{p3, p1, p2},
               QStringLiteral("a Cinema drag detaches its order — orderedMedia reports the dragged sequence")))
        return 1;
    // This lane was given no order of its own, so it still has to follow the master array, which
    // the Cinema drag must leave unchanged.
    if (!check(idsOf(order.orderedMedia(RenderFormat::ririv9x16)) == QList<QUuid>{p1, p2, p3},
               QStringLiteral("other lanes keep inheriting master after Cinema detaches")))
        return 1;
    // Detached means that the lane's order differs from the master, not that an order was once
    // set. Putting the items back as p1, p2, p3 therefore attaches the lane again.
    order.setMediaOrder({p1, p2, p3}, cinema);
    if (!check(!order.hasDetachedOrder(cinema), QStringLiteral("an order matching master reads as attached again (detachedness is measured)")))
        return 1;
    return 0;
}

}  // namespace SelfTest::Overlay
