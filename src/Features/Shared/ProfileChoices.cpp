/*
 * Works out what the profile picker shows and does for a given query, from plain data and with no
 * widget in sight. Every answer is computed afresh from the public fields, so nothing is cached
 * and a caller may change a field between calls. The list and the Return key both start from the
 * same filtered, name-sorted matches and the same quick-add test. A blank query matches every
 * profile but never offers an add.
 */
#include "Features/Shared/ProfileChoices.h"

#include <QCollator>

#include <algorithm>

QString ProfileChoices::selectedName() const
{
    if (selection)
        for (const ProfileEntry& profile : profiles)
            if (profile.id == *selection)
                return profile.name;
    // Reached with no choice, and also when the chosen id belongs to none of the profiles, for
    // example after that profile was removed.
    return noneLabel;
}

bool ProfileChoices::selectionKnown() const
{
    return selection && std::ranges::any_of(profiles, [&](const ProfileEntry& p) { return p.id == *selection; });
}

QList<ProfileEntry> ProfileChoices::filtered(const QString& query) const
{
    const QString q = trimmed(query).toLower();
    QList<ProfileEntry> out;
    for (const ProfileEntry& profile : profiles)
        if (q.isEmpty() || profile.name.toLower().contains(q))
            out.append(profile);
    // Names differing only in case compare equal, and the stable sort then leaves them in the
    // caller's order.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::ranges::stable_sort(out, [&](const ProfileEntry& a, const ProfileEntry& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return out;
}

bool ProfileChoices::canQuickAdd(const QString& query) const
{
    const QString q = trimmed(query);
    if (!canAdd || q.isEmpty())
        return false;
    // Compares whole names, while the filter looks for a part: typing "Ann" beside a profile
    // "Anna" lists Anna and still offers the add row.
    return std::ranges::none_of(profiles, [&](const ProfileEntry& profile) {
        return profile.name.compare(q, Qt::CaseInsensitive) == 0;
    });
}

QList<ProfileChoices::Row> ProfileChoices::rows(const QString& query) const
{
    QList<Row> out;
    if (allowNone)
        out.append({Row::Kind::none, noneLabel, std::nullopt, !selection, false});
    const QList<ProfileEntry> matches = filtered(query);
    const auto profileRow = [&](const ProfileEntry& profile) {
        return Row{Row::Kind::profile, profile.name, profile.id, selection == profile.id,
                   pinnedIDs.contains(profile.id)};
    };
    const auto section = [&](const QString& header, const QList<ProfileEntry>& members, bool headed) {
        // An empty group leaves no header behind.
        if (members.isEmpty())
            return;
        if (headed)
            out.append({Row::Kind::header, header, std::nullopt, false, false});
        for (const ProfileEntry& profile : members)
            out.append(profileRow(profile));
    };
    QList<ProfileEntry> favourites;
    QList<ProfileEntry> prioritized;
    QList<ProfileEntry> others;
    // Pins are tested first, so a profile that is both pinned and prioritized appears once, among
    // the favourites.
    for (const ProfileEntry& profile : matches) {
        if (pinnedIDs.contains(profile.id))
            favourites.append(profile);
        else if (prioritizedIDs.contains(profile.id))
            prioritized.append(profile);
        else
            others.append(profile);
    }
    section(QStringLiteral("Favorites"), favourites, true);
    if (prioritizedIDs.isEmpty()) {
        section(QString(), others, false);
    } else {
        section(prioritizedLabel, prioritized, true);
        section(otherLabel, others, true);
    }
    if (canQuickAdd(query))
        out.append({Row::Kind::add, addLabel(query), std::nullopt, false, false});
    else if (matches.isEmpty())
        out.append({Row::Kind::noMatches, QStringLiteral("No matches"), std::nullopt, false, false});
    return out;
}

ProfileChoices::ReturnAction ProfileChoices::onReturn(const QString& query) const
{
    const QList<ProfileEntry> matches = filtered(query);
    // First by name, not first on screen: with Zoe pinned above Adam and a blank query, Return
    // chooses Adam.
    if (!matches.isEmpty())
        return {ReturnAction::Kind::choose, matches.first().id};
    if (canQuickAdd(query))
        return {ReturnAction::Kind::add, std::nullopt};
    return {};
}

QString ProfileChoices::addLabel(const QString& query)
{
    return QStringLiteral("Add \u201C") + trimmed(query) + QStringLiteral("\u201D");
}

QString ProfileChoices::searchPlaceholder(const QString& title)
{
    return QStringLiteral("Search or add ") + title.toLower() + QStringLiteral("\u2026");
}
