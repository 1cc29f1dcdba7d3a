#pragma once

#include <QUuid>

#include <concepts>
#include <optional>

// A still that may start an AI clip towards a partner. The editor's media items and the
// renderer's photo records both satisfy it, so pairs resolve by one rule in both places.
template <class T>
concept PairableStill = requires(const T& still) {
    { still.id } -> std::convertible_to<QUuid>;
    { still.pairedWithID } -> std::convertible_to<std::optional<QUuid>>;
};
