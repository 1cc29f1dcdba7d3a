#pragma once

#include "Services/Composition/Layers/LayerAnimation.h"

#include <QList>

// The animations of one layer, in the order they were added. Where several drive one property,
// the latest added that has begun wins, running or filling forwards.
class LayerAnimations {
public:
    // Adds `animation` last; an earlier one with the same key is removed first.
    void add(const LayerAnimation& animation);

    // The value of `keyPath` at `seconds`: the winning animation's, else `modelValue`.
    double value(LayerKeyPath keyPath, double seconds, double modelValue) const;

    const QList<LayerAnimation>& list() const { return m_list; }
    // The animation under `key`, or null.
    const LayerAnimation* find(const QString& key) const;

    bool operator==(const LayerAnimations&) const = default;

private:
    QList<LayerAnimation> m_list;
};
