#pragma once

#include "Features/ProjectLibrary/MediaSummary.h"

#include <QString>
#include <QUuid>

struct Project;

// What one row of the listings column shows: the listing's media picture, its name over its
// media line, and a spinner at the trailing edge while its media are being copied or archived.
// A value, made on the main thread from the store; ListingRowDelegate paints it.
class ListingRow {
public:
    static inline const QString busyText = QStringLiteral("Copying to library…");

    ListingRow(const Project& project, bool busy);

    QUuid listingID() const { return m_id; }
    bool isBusy() const { return m_busy; }
    const MediaSummary& summary() const { return m_summary; }
    QString nameText() const { return m_name; }
    QString detailText() const { return m_busy ? busyText : m_summary.text; }
    // What the picture stands for, as its tooltip says.
    QString help() const { return m_summary.help; }
    // The row's name to a screen reader: what it shows.
    QString accessibleName() const { return m_name + QStringLiteral(", ") + detailText(); }

    bool operator==(const ListingRow&) const = default;

private:
    QUuid m_id;
    bool m_busy = false;
    MediaSummary m_summary;
    QString m_name;
};
