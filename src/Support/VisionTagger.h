#pragma once

#include "Models/Listing/MediaTag.h"
#include "Platform/SceneClassifier.h"

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// Suggests a shot tag for a still from what the scene classifier sees in it: the most confident
// scene that maps to a zone wins. Suggestions carry the source vision, no shot index and the
// observation's confidence; they never leave the application. Stateless; blocks while the
// classifier runs.
namespace VisionTagger {

struct Mapping {
    QString fragment;  // found anywhere in the lower-cased identifier
    QString zone;
    std::optional<QString> sub;
    std::optional<QString> room;

    bool operator==(const Mapping&) const = default;
};

// Observations below this confidence are never used.
inline constexpr double kConfidenceThreshold = 0.3;

// Consulted in order; longer fragments stand before the shorter ones they contain.
const QList<Mapping>& mappings();

// The first row whose fragment occurs in the identifier, ignoring letter case.
std::optional<Mapping> zoneForIdentifier(const QString& identifier);

// The image file is decoded downsampled and upright before it is classified; an unreadable
// file gives none.
std::optional<MediaTag> suggest(const QString& imagePath, const SceneClassifier& classifier = SceneClassifier::standard());
std::optional<MediaTag> suggest(const QImage& image, const SceneClassifier& classifier = SceneClassifier::standard());

}  // namespace VisionTagger
