/*
 * Keeps a layer's animations in the order added, one per key, and lets the latest that yields a
 * value decide a property.
 */
#include "Services/Composition/Layers/LayerAnimations.h"

void LayerAnimations::add(const LayerAnimation& animation)
{
    // Removing and appending, rather than replacing in place, moves a re-added key to the end,
    // where it takes precedence.
    m_list.removeIf([&](const LayerAnimation& existing) { return existing.key == animation.key; });
    m_list.append(animation);
}

double LayerAnimations::value(LayerKeyPath keyPath, double seconds, double modelValue) const
{
    for (auto it = m_list.crbegin(); it != m_list.crend(); ++it) {
        if (it->keyPath != keyPath)
            continue;
        if (const std::optional<double> value = it->valueAt(seconds))
            return *value;
    }
    return modelValue;
}

// The pointer reaches into m_list, so it must not be used after a later add().
const LayerAnimation* LayerAnimations::find(const QString& key) const
{
    for (const LayerAnimation& animation : m_list)
        if (animation.key == key)
            return &animation;
    return nullptr;
}
