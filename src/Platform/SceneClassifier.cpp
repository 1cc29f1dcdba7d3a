/*
 * Hands out one shared classifier whose answer for each image is an empty list, not an error.
 */
#include "Platform/SceneClassifier.h"

const SceneClassifier& SceneClassifier::standard()
{
    static const NoSceneClassifier classifier;
    return classifier;
}

std::expected<QList<SceneObservation>, SceneClassifierError> NoSceneClassifier::classify(const QImage&) const
{
    return QList<SceneObservation>{};
}
