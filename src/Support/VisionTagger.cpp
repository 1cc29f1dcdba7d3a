/*
 * Turns a still into a suggested tag: the image goes to the scene classifier, its observations are
 * ranked by confidence, and the best one that reaches the threshold and matches a row of a fixed
 * keyword table supplies the zone, sub and room. The path overload only loads the file at a
 * reduced size and hands it to the image overload, so both rank and match alike. A null image, a
 * file that does not load or a classifier without an answer ends in no suggestion.
 */
#include "Support/VisionTagger.h"

#include "Platform/Stills/ImageFile.h"

#include <algorithm>
#include <cmath>

namespace VisionTagger {

namespace {

// Scene classifiers look at a few hundred pixels; decoding more only costs time and memory.
constexpr int kClassifiedSide = 512;

Mapping row(const char* fragment, const char* zone, const char* sub = nullptr, const char* room = nullptr)
{
    return Mapping{QString::fromLatin1(fragment), QString::fromLatin1(zone),
                   sub ? std::optional<QString>(QString::fromLatin1(sub)) : std::nullopt,
                   room ? std::optional<QString>(QString::fromLatin1(room)) : std::nullopt};
}

}  // namespace

const QList<Mapping>& mappings()
{
    // Built once, on the first call, and handed out by reference after that.
    static const QList<Mapping> table = {
        row("kitchen", "K"),
        row("dining", "L", "LD"),
        row("living_room", "L"),
        row("bedroom", "S", nullptr, "bedroom"),
        row("bathroom", "S", nullptr, "bathroom"),
        row("home_office", "S", nullptr, "office"),
        row("office", "S", nullptr, "office"),
        row("laundry", "S", nullptr, "laundry"),
        row("garage", "S", nullptr, "garage"),
        row("fireplace", "F", nullptr, "fireplace"),
        row("swimming_pool", "O", nullptr, "pool"),
        row("pool", "O", nullptr, "pool"),
        row("patio", "O", nullptr, "patio"),
        row("porch", "O", nullptr, "patio"),
        row("deck", "O", nullptr, "deck"),
        row("garden", "O", nullptr, "garden"),
        row("backyard", "O", nullptr, "yard"),
        row("yard", "O", nullptr, "yard"),
        row("barn", "B"),
        row("stable", "B"),
        row("dock", "W"),
        row("lake", "W"),
        row("pond", "W"),
        row("waterfront", "W"),
        row("mansion", "E"),
        row("house", "E"),
    };
    return table;
}

std::optional<Mapping> zoneForIdentifier(const QString& identifier)
{
    const QString lowered = identifier.toLower();
    // Matches a fragment anywhere in the name, and the first row wins: "Lake_House" is lowered to
    // "lake_house" and takes the lake row, zone W, because that row stands above house.
    for (const Mapping& mapping : mappings())
        if (lowered.contains(mapping.fragment))
            return mapping;
    return std::nullopt;
}

std::optional<MediaTag> suggest(const QImage& image, const SceneClassifier& classifier)
{
    if (image.isNull())
        return std::nullopt;
    auto observations = classifier.classify(image);
    if (!observations)
        return std::nullopt;

    // A confidence that is not a number can be neither ranked nor trusted.
    QList<SceneObservation> ranked = std::move(*observations);
    // Has to come before the sort: NaN compares false with everything, which breaks the strict
    // weak ordering that std::stable_sort requires.
    ranked.removeIf([](const SceneObservation& o) { return std::isnan(o.confidence); });
    // Stable, so observations of equal confidence keep the classifier's order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const SceneObservation& a, const SceneObservation& b) { return a.confidence > b.confidence; });
    for (const SceneObservation& observation : ranked) {
        // The order is descending, so the first value below the threshold ends the search: an
        // unmapped scene at 0.6 followed by a kitchen at 0.25 gives none. A value equal to the
        // threshold still counts.
        if (observation.confidence < kConfidenceThreshold)
            return std::nullopt;
        // A scene without a row is passed over and the next best gets its turn.
        if (const auto mapping = zoneForIdentifier(observation.identifier)) {
            MediaTag tag;
            tag.zone = mapping->zone;
            tag.sub = mapping->sub;
            tag.room = mapping->room;
            tag.source = MediaTag::Source::vision;
            tag.confidence = observation.confidence;
            return tag;
        }
    }
    return std::nullopt;
}

std::optional<MediaTag> suggest(const QString& imagePath, const SceneClassifier& classifier)
{
    auto image = ImageFile::load(imagePath, kClassifiedSide);
    if (!image)
        return std::nullopt;
    return suggest(*image, classifier);
}

}  // namespace VisionTagger
