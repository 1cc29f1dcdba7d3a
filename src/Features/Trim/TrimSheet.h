#pragma once

#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Platform/Tasks.h"

#include <QUuid>
#include <QWidget>

#include <optional>

class QLabel;

// The edit bay of one video clip of a listing. It edits the listing it is given in place and
// needs no store, so a listing that lives only in memory can be trimmed too.
class TrimSheet : public QWidget {
    Q_OBJECT
public:
    struct Header {
        QString title;
        QString subtitle;
        bool operator==(const Header&) const = default;
    };

    // `project` is the caller's listing and must outlive the sheet. No format: the sheet
    // steps through every video clip of the listing.
    TrimSheet(Project* project, const QUuid& photoID, std::optional<RenderFormat> format, QWidget* parent = nullptr);
    ~TrimSheet() override;

    // A vertical sheet is any format but 16:9; it says whether the clip can be framed sideways.
    static bool isVertical(std::optional<RenderFormat> format);
    static Header header(std::optional<RenderFormat> format, bool sourceHasHorizontalSlack);

    Project& project() const { return *m_project; }
    QUuid currentID() const { return m_currentID; }
    std::optional<RenderFormat> format() const { return m_format; }
    // The source clip's length in seconds; 0 until it is known.
    double duration() const { return m_duration; }
    QString title() const;

signals:
    // The clip's length is known (0 when it could not be read).
    void loaded(double duration);

private:
    void load();

    Project* m_project;
    QUuid m_currentID;
    std::optional<RenderFormat> m_format;
    double m_duration = 0;
    TaskHandle m_loading;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_clip = nullptr;
};
