#include "Services/Library/TagDetector.h"

#include "Platform/AccessSession.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Tasks.h"
#include "Services/Library/ListingEdits.h"
#include "Store/ProjectStore.h"
#include "Support/ListingTagReader.h"
#include "Support/VisionTagger.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// A video is classified from one small frame near its start.
constexpr double kVisionFrameSeconds = 0.5;
constexpr double kVisionFrameTolerance = 0.3;
constexpr int kVisionFrameSide = 720;

using TagMap = QHash<QUuid, MediaTag>;

struct VisionScan {
    TagMap suggestions;
    bool fileFound = false;  // false when every file was missing, as on a drive not connected
};

// Sets the tags one pass found in a single change of the list, so views and the debounced save
// hear of the pass once, not once per item; nothing is stored when no item takes a tag. tagFor
// sees the items in order, as they stand now.
void applyTags(ProjectStore& store, const QUuid& projectID,
               const std::function<std::optional<MediaTag>(const ProjectPhoto&)>& tagFor)
{
    const Project* current = ListingEdits::find(store.projects(), projectID);
    if (!current)
        return;
    QList<ProjectPhoto> photos = current->photos;
    bool tagged = false;
    for (ProjectPhoto& photo : photos) {
        if (auto tag = tagFor(photo)) {
            photo.tag = std::move(*tag);
            tagged = true;
        }
    }
    if (tagged)
        ListingEdits::change(store, projectID, [&](Project& listing) { listing.photos = std::move(photos); });
}

// Whether a tag read from the file itself may take the current tag's place: a hand-set tag
// always stays, and a code in the file name never overrides the file's own metadata.
bool detectionReplaces(const std::optional<MediaTag>& current, const MediaTag& found)
{
    if (!current)
        return true;
    if (current->source == MediaTag::Source::manual)
        return false;
    if (current->source == MediaTag::Source::xmp && found.source != MediaTag::Source::xmp)
        return false;
    return *current != found;
}

std::optional<MediaTag> tagWrittenIn(const QString& path)
{
    if (auto tag = ListingTagReader::embeddedXMPTag(path))
        return tag;
    if (auto tag = ListingTagReader::sidecarTag(path))
        return tag;
    return ListingTagReader::filenameTag(QFileInfo(path).fileName());
}

// Runs on a worker over copies taken on the main thread; never touches the store.
TagMap scanWrittenTags(const QList<ProjectPhoto>& photos, const QList<FileRef>& folders, std::stop_token stop)
{
    const auto access = AccessSession::make(folders);
    TagMap found;
    for (const ProjectPhoto& photo : photos) {
        if (stop.stop_requested())
            return {};
        if (photo.tag && photo.tag->source == MediaTag::Source::manual)
            continue;
        const auto tag = tagWrittenIn(photo.path);
        if (tag && detectionReplaces(photo.tag, *tag))
            found.insert(photo.id, *tag);
    }
    return found;
}

std::optional<MediaTag> suggestFor(const ProjectPhoto& photo, const SceneClassifier& classifier)
{
    if (photo.kind != MediaKind::video)
        return VisionTagger::suggest(photo.path, classifier);
    MediaFrameRequest request;
    request.seconds = kVisionFrameSeconds;
    request.tolerance = kVisionFrameTolerance;
    request.maxSize = QSize(kVisionFrameSide, kVisionFrameSide);
    const auto frame = Media::grabFrame(photo.path, request);
    if (!frame)
        return std::nullopt;
    return VisionTagger::suggest(*frame, classifier);
}

VisionScan scanScenes(const QList<ProjectPhoto>& photos, const QList<FileRef>& folders,
                      const SceneClassifier& classifier, std::stop_token stop)
{
    const auto access = AccessSession::make(folders);
    VisionScan scan;
    for (const ProjectPhoto& photo : photos) {
        // A pass cut short must not stamp the listing as examined.
        if (stop.stop_requested())
            return {};
        if (QFileInfo::exists(photo.path))
            scan.fileFound = true;
        if (auto suggestion = suggestFor(photo, classifier))
            scan.suggestions.insert(photo.id, *suggestion);
    }
    return scan;
}

}  // namespace

TagDetector::TagDetector(ProjectStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
}

void TagDetector::setSceneClassifier(std::shared_ptr<const SceneClassifier> classifier)
{
    m_sceneClassifier = std::move(classifier);
}

void TagDetector::detectTags(const QUuid& projectID, bool thenVision)
{
    const Project* project = ListingEdits::find(m_store.projects(), projectID);
    if (!project)
        return;

    Tasks::shared().run(
        [photos = project->photos, folders = project->allFolderRefs()](std::stop_token stop) {
            return scanWrittenTags(photos, folders, stop);
        },
        this,
        [this, projectID, thenVision](TagMap found) {
            if (!found.isEmpty()) {
                applyTags(m_store, projectID, [&](const ProjectPhoto& photo) -> std::optional<MediaTag> {
                    const auto tag = found.constFind(photo.id);
                    // The tag is judged again as it stands now: the user may have set one by
                    // hand, or another scan may have read the file's metadata, while this one ran.
                    if (tag != found.cend() && detectionReplaces(photo.tag, *tag))
                        return *tag;
                    return std::nullopt;
                });
            }
            if (thenVision)
                runVisionPass(projectID);
        });
}

void TagDetector::runVisionPass(const QUuid& projectID)
{
    const Project* project = ListingEdits::find(m_store.projects(), projectID);
    if (!project)
        return;

    QList<ProjectPhoto> untagged;
    std::copy_if(project->photos.cbegin(), project->photos.cend(), std::back_inserter(untagged),
                 [](const ProjectPhoto& photo) { return !photo.tag; });
    if (untagged.isEmpty()) {
        stampVisionPass(projectID);
        return;
    }

    std::shared_ptr<const SceneClassifier> classifier = m_sceneClassifier;
    Tasks::shared().run(
        [untagged, folders = project->allFolderRefs(), classifier](std::stop_token stop) {
            return scanScenes(untagged, folders, classifier ? *classifier : SceneClassifier::standard(), stop);
        },
        this,
        [this, projectID](VisionScan scan) {
            applyTags(m_store, projectID, [&](const ProjectPhoto& photo) -> std::optional<MediaTag> {
                const auto suggestion = scan.suggestions.constFind(photo.id);
                // Only a tag still empty now is filled: one set meanwhile, by hand or from the
                // file, outranks a suggestion.
                if (suggestion != scan.suggestions.cend() && !photo.tag)
                    return *suggestion;
                return std::nullopt;
            });
            if (scan.fileFound)
                stampVisionPass(projectID);
        });
}

void TagDetector::stampVisionPass(const QUuid& projectID)
{
    ListingEdits::change(m_store, projectID, [now = m_store.clock()->now()](Project& p) { p.visionPassAt = now; });
}

void TagDetector::applyClaudeTags(const QUuid& projectID, const QHash<QUuid, ClaudeTagger::Verdict>& verdicts)
{
    if (verdicts.isEmpty())
        return;
    if (!ListingEdits::find(m_store.projects(), projectID))
        return;

    QHash<QString, qint64> counters;
    applyTags(m_store, projectID, [&](const ProjectPhoto& photo) -> std::optional<MediaTag> {
        const auto verdict = verdicts.constFind(photo.id);
        if (verdict == verdicts.cend())
            return std::nullopt;
        // Authored tags are never touched and take no number.
        if (photo.tag && photo.tag->source != MediaTag::Source::vision)
            return std::nullopt;
        const QString key = verdict->sub.value_or(verdict->zone);
        const qint64 index = counters.value(key) + 1;
        counters.insert(key, index);

        MediaTag tag;
        tag.zone = verdict->zone;
        tag.sub = verdict->sub;
        tag.room = verdict->room;
        tag.index = index;
        tag.source = MediaTag::Source::vision;
        tag.confidence = 1.0;
        return tag;
    });
    stampVisionPass(projectID);
}
