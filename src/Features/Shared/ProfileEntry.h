#pragma once

#include "Models/Common/NamedProfile.h"

#include <QList>
#include <QString>
#include <QUuid>

// What the profile picker keeps of an agent, a brokerage or a style preset: its id and the
// name it is listed, searched and sorted by.
struct ProfileEntry {
    QUuid id;
    QString name;

    bool operator==(const ProfileEntry&) const = default;

    template <NamedProfile Profile>
    static ProfileEntry of(const Profile& profile)
    {
        return {profile.id, profile.name};
    }
    template <NamedProfile Profile>
    static QList<ProfileEntry> list(const QList<Profile>& profiles)
    {
        QList<ProfileEntry> out;
        out.reserve(profiles.size());
        for (const Profile& profile : profiles)
            out.append(of(profile));
        return out;
    }
};
