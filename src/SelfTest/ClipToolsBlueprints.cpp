/*
 * Checks the path from a tagged set of media to a finished film. A blueprint picks and orders the
 * items, the store decides which blueprint applies, captions are filled in from the tags, and a
 * recorder logs what was proposed and rendered. The data is built from small tagged items whose
 * names carry zone and number, so k2 is zone K, index 2. The captioned listing and the decoded
 * older blueprint feed the recorder checks, so those run last.
 */
#include "SelfTest/ClipToolsSections.h"

#include "Models/Branding/AgentProfile.h"
#include "Models/Listing/Project.h"
#include "Models/Presets/BuildBlueprint.h"
#include "Platform/Defaults.h"
#include "SelfTest/MigrationCoding.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "Store/ProjectStore.h"
#include "Support/StyleMemory.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

namespace SelfTest::ClipTools {

namespace {

const QString kRungOneThrew = QStringLiteral("rung-1 harness threw: ");

// Without a zone the item gets no tag at all, which is what makes it untagged for the blueprint.
// Confidence is 1.0 in either case, so only the source tells a vision tag from a manual one.
ProjectPhoto taggedItem(const char* path, const char* zone = nullptr, std::optional<qint64> index = std::nullopt,
                        bool vision = false)
{
    ProjectPhoto item = ProjectPhoto::make(QString::fromLatin1(path));
    if (zone) {
        MediaTag tag;
        tag.zone = QString::fromLatin1(zone);
        tag.index = index;
        tag.source = vision ? MediaTag::Source::vision : MediaTag::Source::manual;
        tag.confidence = 1.0;
        item.tag = tag;
    }
    return item;
}

// The fields not set here keep the defaults of the type. The scope is a starting value that the
// assembly checks overwrite for every row.
BuildBlueprint blueprintNamed(const char* name, bool isDefault)
{
    BuildBlueprint blueprint;
    blueprint.name = QString::fromLatin1(name);
    blueprint.scope = BuildBlueprint::Scope::allVideos;
    blueprint.isDefault = isDefault;
    return blueprint;
}

// A null sub or room leaves that field unset instead of storing an empty text, so captionText()
// has to fall back to the next word it knows.
MediaTag captionTag(const char* zone, const char* sub, qint64 index, const char* room)
{
    MediaTag tag;
    tag.zone = QString::fromLatin1(zone);
    if (sub)
        tag.sub = QString::fromLatin1(sub);
    tag.index = index;
    if (room)
        tag.room = QString::fromLatin1(room);
    return tag;
}

QList<QUuid> cinemaFilmIDs(const Project& listing)
{
    return ProjectPhoto::ids(listing.media(RenderFormat::horizontal16x9));
}

// The blueprint text as versions before the finishing fields wrote it.
QByteArray olderBlueprintText()
{
    // captionsFromTags, narration and trimPolicy are absent on purpose, so the decoder has to
    // supply them. The line breaks between members are plain JSON whitespace.
    return QStringLiteral("{\"id\":\"%1\",\"name\":\"Old\",\"homeStyle\":\"\",\"scope\":\"videosFirst\",\n\n"
                          "\"perZoneCap\":2,\"totalCap\":0,\"isDefault\":true}")
        .arg(QUuid::createUuid().toString(QUuid::WithoutBraces))
        .toUtf8();
}

// The recorder's checks once the folder's name is known; the caller removes the folder after a
// pass only, so a failed check leaves the log for a look.
int styleMemoryChecks(const Project& finish, const BuildBlueprint& old, const QString& folder, const QUuid& fk,
                      const QUuid& fpb, const QUuid& fv)
{
    const QList<QUuid> order{fk, fpb, fv};
    // With the last argument false nothing may be written. The caller hands over a folder name
    // that has not been created, so the folder existing afterwards would betray a write even if no
    // event can be read.
    StyleMemory::recordProposal(finish, RenderFormat::horizontal16x9, &old, folder, false);
    if (!StyleMemory::events(finish.id, folder).isEmpty() || QFileInfo::exists(folder))
        return fail(QStringLiteral("Style Memory OFF must record nothing (opt-in is real)"));

    // The proposal is recorded before the render, and the events are expected back in that order.
    StyleMemory::recordProposal(finish, RenderFormat::horizontal16x9, &old, folder, true);
    StyleMemory::markRender(finish, folder, true);
    const QList<StyleMemoryEvent> events = StyleMemory::events(finish.id, folder);
    const QString laneKey = enumStored(RenderFormat::horizontal16x9);
    // The size is tested first, so the indexing after it stays within the list. The lane key is
    // also compared with its literal spelling, because it is the stored form under which the
    // render's order is looked up.
    if (events.size() != 2 || events[0].kind != StyleMemoryEvent::Kind::proposal || events[0].order != order ||
        events[0].blueprintName != QStringLiteral("Old") || events[1].kind != StyleMemoryEvent::Kind::render ||
        laneKey != QStringLiteral("horizontal16x9") || !events[1].laneOrders ||
        !events[1].laneOrders->contains(laneKey) || events[1].laneOrders->value(laneKey) != order)
        return fail(QStringLiteral("Style Memory ON must append proposal + render digests that read back"));

    const QList<StyleClipDigest>& clips = events[0].clips;
    // Answers the end of the list for an id with no digest, so each use has to compare with cend()
    // before reading through it.
    const auto digest = [&clips](const QUuid& id) { return std::ranges::find(clips, id, &StyleClipDigest::id); };
    // fpb has to be there and carry a caption. fv was tagged by vision, so it may be left out or
    // listed without a zone, but a zone on it would pass a suggestion off as confirmed.
    if (digest(fpb) == clips.cend() || !digest(fpb)->hasCaption || (digest(fv) != clips.cend() && digest(fv)->zone))
        return fail(QStringLiteral("digests carry caption presence and CONFIRMED zones only"));
    return 0;
}

}  // namespace

// The items are listed out of order on purpose, so a correct film cannot come from simply keeping
// the input order.
int blueprints()
{
    const ProjectPhoto k2 = taggedItem("/tmp/k2.mp4", "K", 2);
    const ProjectPhoto sug = taggedItem("/tmp/sug.jpg", "L", 1, true);
    const ProjectPhoto x1 = taggedItem("/tmp/x1.mp4", "X", 1);
    const ProjectPhoto k1 = taggedItem("/tmp/k1.jpg", "K", 1);
    const ProjectPhoto un = taggedItem("/tmp/un.mp4");
    const ProjectPhoto e1 = taggedItem("/tmp/e1.mp4", "E", 1);
    const QList<ProjectPhoto> items{k2, sug, x1, k1, un, e1};

    BuildBlueprint pin = blueprintNamed("Pin", false);
    using Scope = BuildBlueprint::Scope;
    // allVideos drops the stills sug and k1. videosFirst takes the zones in the order E, L, K, X,
    // then untagged, and puts the video k2 before the still k1 although k1 has the lower index.
    // taggedOnly goes by index alone, so k1 comes before k2, and un falls out.
    const struct {
        Scope scope;
        // Zero means no cap. With 1, zone K keeps k2 and loses k1, because the cap counts after
        // the sorting within the zone; un stays, since the untagged items count as a zone.
        qint64 perZoneCap;
        // Zero means no cap here too. With 2, the film e1, sug, k2, k1, x1, un is cut to e1, sug.
        qint64 totalCap;
        QList<QUuid> expected;
        const char* message;
    } rows[] = {
        {Scope::allVideos, 0, 0, {e1.id, k2.id, x1.id, un.id}, "blueprint allVideos: SOP zone order, untagged last"},
        {Scope::videosFirst, 0, 0, {e1.id, sug.id, k2.id, k1.id, x1.id, un.id},
         "videosFirst: SOP zones incl. vision (E, L, K…); video before still within a zone"},
        {Scope::taggedOnly, 0, 0, {e1.id, sug.id, k1.id, k2.id, x1.id},
         "taggedOnly drops untagged only — vision tags are choices and count"},
        {Scope::videosFirst, 1, 0, {e1.id, sug.id, k2.id, x1.id, un.id},
         "perZoneCap keeps the first N per zone (untagged is one zone)"},
        {Scope::videosFirst, 0, 2, {e1.id, sug.id}, "totalCap truncates the assembled film"},
    };
    // One blueprint serves every row; all three fields are set on each pass, so nothing carries
    // over from the row before.
    for (const auto& row : rows) {
        pin.scope = row.scope;
        pin.perZoneCap = row.perZoneCap;
        pin.totalCap = row.totalCap;
        if (pin.assemble(items) != row.expected)
            return fail(QString::fromUtf8(row.message));
    }

    Project bp = Project::make(QStringLiteral("BP"), QString());
    bp.photos = {e1, k2};
    bp.seedCutsFromPhotos();
    // The list holds a repeat of k2 and an id of no photo. What remains is k2, e1: the first
    // mention counts, and the order is the caller's, not that of the photos.
    bp.setFilm({k2.id, QUuid::createUuid(), k2.id, e1.id}, RenderFormat::horizontal16x9);
    if (cinemaFilmIDs(bp) != QList<QUuid>{k2.id, e1.id})
        return fail(QStringLiteral("setFilm must drop strangers and duplicate mentions"));

    // The store reads and writes nothing, so its folder is never made; it only has to be none
    // of the user's.
    const QString storeFolder = QDir(QDir::tempPath()).filePath(QStringLiteral("ClipToolsStore-") +
                                                                QUuid::createUuid().toString(QUuid::WithoutBraces));
    // Declared before the store, so it is destroyed after it.
    const std::shared_ptr<Defaults> defaults = Defaults::inMemory();
    ProjectStore store(ProjectStore::SelfTestEmpty{}, *defaults, storeFolder);
    const BuildBlueprint standard = blueprintNamed("Default", true);
    const BuildBlueprint agents = blueprintNamed("Agent's", false);
    store.setBuildBlueprints({standard, agents});
    AgentProfile agent = AgentProfile::make(QStringLiteral("A"));
    agent.agentName = QStringLiteral("A");
    // The profile points to its blueprint by id, and that blueprint is not marked as default, so
    // the store can arrive at it only through the agent.
    agent.buildBlueprintID = agents.id;
    store.setAgentProfiles({agent});
    Project r = Project::make(QStringLiteral("R"), QString());
    // The listing names no agent yet, so the blueprint marked as default has to answer.
    const std::optional<BuildBlueprint> withoutAgent = store.blueprint(r);
    if (!withoutAgent || withoutAgent->id != standard.id)
        return fail(QStringLiteral("the store default must resolve when no agent overrides"));
    r.agentProfileID = agent.id;
    const std::optional<BuildBlueprint> withAgent = store.blueprint(r);
    if (!withAgent || withAgent->id != agents.id)
        return fail(QStringLiteral("the agent's blueprint must beat the store default"));

    const BuildBlueprint starter = BuildBlueprint::starter();
    if (!starter.isDefault || starter.scope != Scope::videosFirst || starter.perZoneCap != 2 || starter.totalCap != 0 ||
        starter.name.isEmpty())
        return fail(QStringLiteral("starter blueprint: default · videosFirst · 2 per zone · no total cap"));

    print(QStringLiteral("OK: blueprints — SOP assembly, caps, confirmed-tags law, setFilm hygiene, agent override, "
                         "starter shape"));
    return 0;
}

int rungOne()
{
    // The four cases go down the order of preference. A room text wins and is capitalized, then
    // the sub code PB gives "Primary Bath", then zone K gives "Kitchen". Zone S yields no value at
    // all, which differs from an empty caption.
    if (captionTag("P", "PB", 1, "primary bathroom").captionText() != QStringLiteral("Primary Bathroom") ||
        captionTag("P", "PB", 1, nullptr).captionText() != QStringLiteral("Primary Bath") ||
        captionTag("K", nullptr, 2, nullptr).captionText() != QStringLiteral("Kitchen") ||
        captionTag("S", nullptr, 1, nullptr).captionText())
        return fail(QStringLiteral("caption words: room > sub > zone display; generic zones say nothing"));

    const ProjectPhoto fk = taggedItem("/tmp/fk.jpg", "K", 2);
    ProjectPhoto fpb = ProjectPhoto::make(QStringLiteral("/tmp/fpb.jpg"));
    fpb.tag = captionTag("P", "PB", 1, "primary bathroom");
    fpb.horizontalOverlayText = QStringLiteral("CHEF'S DREAM");
    const ProjectPhoto fv = taggedItem("/tmp/fv.jpg", "L", 1, true);
    const ProjectPhoto fout = taggedItem("/tmp/fout.jpg");
    Project finish = Project::make(QStringLiteral("Finish"), QString());
    finish.photos = {fk, fpb, fv, fout};
    finish.seedCutsFromPhotos();
    // fout stays out of the film and has no tag either, so its caption is expected to remain
    // unset.
    finish.setFilm({fk.id, fpb.id, fv.id}, RenderFormat::horizontal16x9);
    // Two captions are filled, those of fk and fv. fpb is in the film too, but it already has a
    // text, which must be neither replaced nor counted.
    const int filled = finish.applyTagCaptions(RenderFormat::horizontal16x9);
    QList<std::optional<QString>> captions;
    // The captions are written to the listing's photos, so they are read from there; fk, fpb and
    // fv are separate copies made earlier.
    for (const ProjectPhoto& item : finish.photos)
        captions.append(item.horizontalOverlayText);
    const QList<std::optional<QString>> expectedCaptions{QStringLiteral("Kitchen"), QStringLiteral("CHEF'S DREAM"),
                                                         QStringLiteral("Living"), std::nullopt};
    if (filled != 2 || captions != expectedCaptions)
        return fail(QStringLiteral("finishing fills empty captions on film members — vision prefills, user text sacred "
                                   "(filled %1)")
                        .arg(filled));

    const auto old = Migration::decodeText<BuildBlueprint>(olderBlueprintText());
    if (!old)
        return fail(kRungOneThrew + old.error());
    // The first three values are absent from the text and show the defaults; the cap of 2 and the
    // default mark are in it and show that the rest was read.
    if (!old->captionsFromTags || old->narration || old->trimPolicy != BuildBlueprint::TrimPolicy::openWide ||
        old->perZoneCap != 2 || !old->isDefault)
        return fail(QStringLiteral("pre-finishing blueprint JSON must decode with finishing defaults"));
    // Both finishing fields get the opposite of their defaults. A field lost on the way would come
    // back as true or openWide and be noticed.
    BuildBlueprint rt = blueprintNamed("RT", false);
    rt.captionsFromTags = false;
    rt.trimPolicy = BuildBlueprint::TrimPolicy::smartWindow;
    const auto copy = Migration::roundTrip(rt);
    if (!copy)
        return fail(kRungOneThrew + copy.error());
    if (copy->captionsFromTags || copy->trimPolicy != BuildBlueprint::TrimPolicy::smartWindow)
        return fail(QStringLiteral("finishing fields must round-trip through blueprint JSON"));

    // The recorder makes the folder on its first write; the private base keeps it this user's.
    const QString base = privateBase();
    if (base.isEmpty())
        return fail(kRungOneThrew + QStringLiteral("no private scratch folder could be made"));
    // A new UUID gives a name not used before, which the recorder check needs, as it takes an
    // existing folder as proof of a write.
    const QString name = QStringLiteral("StyleMemoryTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString folder = QDir(base).filePath(name);
    // The listing is passed on with the film and captions set above, and the decoded blueprint
    // supplies the name "Old" that the events are expected to carry.
    if (const int status = styleMemoryChecks(finish, *old, folder, fk.id, fpb.id, fv.id))
        return status;
    removePrivateFolder(folder);
    print(QStringLiteral("OK: Build & Preview rung 1 — caption words, fill-empty finishing, decode tolerance, SM-1 "
                         "recorder"));
    return 0;
}

}  // namespace SelfTest::ClipTools
