#pragma once

#include <QHash>
#include <QList>
#include <QString>

// A voice offered in the voice menus: the provider's voice id and the label shown.
struct VoiceOption {
    QString id;
    QString name;

    bool operator==(const VoiceOption&) const = default;

    // The service's public premade voices, in menu order.
    static const QList<VoiceOption>& presets();
};

inline size_t qHash(const VoiceOption& option, size_t seed = 0)
{
    return qHashMulti(seed, option.id, option.name);
}
