#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <expected>
#include <memory>

// What an image shows, as scene identifiers with confidences. No model ships with the
// application and none can be downloaded, so the standard back end recognises nothing; a
// back end with a model plugs in behind the same interface.

struct SceneObservation {
    QString identifier;       // such as "kitchen" or "swimming_pool"
    double confidence = 0.0;  // 0 to 1

    bool operator==(const SceneObservation&) const = default;
};

struct SceneClassifierError {
    QString reason;

    QString description() const { return QStringLiteral("The image could not be classified: %1").arg(reason); }
};

class SceneClassifier {
public:
    virtual ~SceneClassifier() = default;

    // Observations in the back end's own order. Blocks the calling thread; safe on any thread.
    virtual std::expected<QList<SceneObservation>, SceneClassifierError> classify(const QImage& image) const = 0;

    // The back end the application uses.
    static const SceneClassifier& standard();
};

// The standard back end: a classifier without a model, which observes nothing.
class NoSceneClassifier final : public SceneClassifier {
public:
    std::expected<QList<SceneObservation>, SceneClassifierError> classify(const QImage& image) const override;
};
