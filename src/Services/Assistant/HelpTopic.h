#pragma once

#include "Models/Branding/UserProfile.h"

#include <QString>
#include <QStringList>

#include <optional>

// One built-in help topic of the assistant. `id` is its identity in lists; `role` set makes it a
// getting-started topic for that kind of user, none a topic for everyone. Plain value, any thread.
struct HelpTopic {
    QString id;
    QString title;
    QString category;
    QStringList keywords;  // lower case
    QStringList body;      // paragraphs in reading order
    bool featured = false; // may be offered without a query
    std::optional<UserRole> role;

    bool operator==(const HelpTopic&) const = default;
};

size_t qHash(const HelpTopic& topic, size_t seed = 0);
