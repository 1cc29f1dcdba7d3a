#pragma once

#include "Models/Listing/ClaudeTaggerVerdict.h"
#include "Platform/SceneClassifier.h"

#include <QHash>
#include <QObject>
#include <QUuid>

#include <memory>

class ProjectStore;

// Tags a listing's media: from what the files already carry, from the on-device vision pass,
// and from the language model's room verdicts. Lives on the main thread beside the store, and
// must not outlive it.
class TagDetector : public QObject {
    Q_OBJECT

public:
    explicit TagDetector(ProjectStore& store, QObject* parent = nullptr);

    // Reads the tags already written into a listing's media (embedded XMP, sidecar, file name) in
    // the background and applies those that change an item's tag; with thenVision, the on-device
    // vision pass follows. Returns at once.
    void detectTags(const QUuid& projectID, bool thenVision);
    // Tags the listing's untagged and machine-tagged items from the language model's room
    // verdicts, numbering them per sub-code (else per zone) in master order, and stamps the
    // listing's vision pass. An empty map changes nothing.
    void applyClaudeTags(const QUuid& projectID, const QHash<QUuid, ClaudeTagger::Verdict>& verdicts);
    // The classifier of later vision passes; the standard one until set.
    void setSceneClassifier(std::shared_ptr<const SceneClassifier> classifier);

private:
    void runVisionPass(const QUuid& projectID);
    // Marks the listing as examined by a vision pass, now.
    void stampVisionPass(const QUuid& projectID);

    ProjectStore& m_store;
    std::shared_ptr<const SceneClassifier> m_sceneClassifier;
};
