#pragma once

#include "Features/Shared/ProfileEntry.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// What the profile picker lists for a search: the rules of the picker without its widgets.
struct ProfileChoices {
    QList<ProfileEntry> profiles;  // in the caller's order
    std::optional<QUuid> selection;
    bool allowNone = false;
    QString noneLabel;
    QSet<QUuid> prioritizedIDs;  // empty: no grouping
    QString prioritizedLabel;
    QString otherLabel;
    bool canAdd = false;  // the caller offers a quick add
    QSet<QUuid> pinnedIDs;

    struct Row {
        enum class Kind { none, header, profile, add, noMatches };
        Kind kind = Kind::profile;
        QString label;
        std::optional<QUuid> id;  // a profile's id
        bool isOn = false;
        bool pinned = false;

        bool operator==(const Row&) const = default;
    };

    // The button's text: the chosen profile's name, else the none label.
    QString selectedName() const;
    bool selectionKnown() const;
    // The matches of the trimmed, lower-cased query in their names, by name.
    QList<ProfileEntry> filtered(const QString& query) const;
    // A typed name no profile has yet, ignoring letter case.
    bool canQuickAdd(const QString& query) const;
    // The list, top to bottom: the none row, favourites, the rest, then the add row or "No matches".
    QList<Row> rows(const QString& query) const;

    // What Return does: choose the first match by name, else add, else nothing.
    struct ReturnAction {
        enum class Kind { nothing, choose, add };
        Kind kind = Kind::nothing;
        std::optional<QUuid> id;
        bool operator==(const ReturnAction&) const = default;
    };
    ReturnAction onReturn(const QString& query) const;

    static QString trimmed(const QString& query) { return query.trimmed(); }
    static QString addLabel(const QString& query);
    static QString searchPlaceholder(const QString& title);
};
