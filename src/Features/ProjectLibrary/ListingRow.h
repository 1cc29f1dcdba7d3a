#pragma once

#include "Features/ProjectLibrary/MediaSummary.h"

#include <QUuid>
#include <QWidget>

class ActivitySpinner;
class QLabel;
struct Project;

// One listing in the listings column: its media picture, its name over its media line, and a
// spinner at the trailing edge while its media are being copied or archived.
class ListingRow : public QWidget {
    Q_OBJECT
public:
    static inline const QString busyText = QStringLiteral("Copying to library…");

    explicit ListingRow(const Project& project, bool busy, QWidget* parent = nullptr);

    void present(const Project& project, bool busy);

    QUuid listingID() const { return m_id; }
    bool isBusy() const { return m_busy; }
    const MediaSummary& summary() const { return m_summary; }
    QString nameText() const;
    QString detailText() const;
    LibraryGlyph* glyph() const { return m_glyph; }
    ActivitySpinner* spinner() const { return m_spinner; }

private:
    QUuid m_id;
    bool m_busy = false;
    MediaSummary m_summary;
    LibraryGlyph* m_glyph;
    QLabel* m_name;
    QLabel* m_detail;
    ActivitySpinner* m_spinner;
};
