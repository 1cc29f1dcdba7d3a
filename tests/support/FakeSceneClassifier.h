#pragma once

#include "Platform/SceneClassifier.h"

#include <QList>
#include <QSize>

#include <mutex>

// Answers every image with the observations it was given (or fails when told to), and keeps
// the sizes of the images it was shown.
class FakeSceneClassifier final : public SceneClassifier {
public:
    explicit FakeSceneClassifier(QList<SceneObservation> observations = {}) : m_observations(std::move(observations)) {}

    void failWith(const QString& reason) { m_failure = reason; }
    QList<QSize> seenSizes() const
    {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

    std::expected<QList<SceneObservation>, SceneClassifierError> classify(const QImage& image) const override
    {
        std::lock_guard lock(m_mutex);
        m_seen.append(image.size());
        if (!m_failure.isEmpty())
            return std::unexpected(SceneClassifierError{m_failure});
        return m_observations;
    }

private:
    QList<SceneObservation> m_observations;
    QString m_failure;
    mutable std::mutex m_mutex;
    mutable QList<QSize> m_seen;
};
