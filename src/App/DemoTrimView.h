#pragma once

#include "Models/Listing/Project.h"
#include "Platform/Tasks.h"

#include <QWidget>

#include <optional>

class QStackedLayout;
class TrimSheet;

// The trim demonstration: "Preparing sample clip…" while an 8-second clip is generated, then
// the trim sheet of that clip in a listing named "Ramp Demo" that lives only here.
class DemoTrimView : public QWidget {
    Q_OBJECT
public:
    explicit DemoTrimView(QWidget* parent = nullptr);
    ~DemoTrimView() override;

    // The demonstration listing; none until the clip is ready.
    const std::optional<Project>& project() const { return m_project; }
    // The sheet on show; null while preparing.
    TrimSheet* sheet() const { return m_sheet; }

    // Makes the clip and the listing once; runs each time the view comes on screen, so a
    // clip that could not be made is tried again then.
    void prepare();

signals:
    void prepared();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void present(Project project);

    std::optional<Project> m_project;
    TaskHandle m_preparing;
    bool m_isPreparing = false;
    QStackedLayout* m_pages = nullptr;
    TrimSheet* m_sheet = nullptr;
};
