/*
 * Shows a trim sheet over a generated clip. Each showing calls prepare, which writes the clip in a
 * task; the task's handler builds a one-video listing and passes it to present, which stores it
 * and puts the sheet in place of the waiting page. m_project being set means the work is done, and
 * m_isPreparing that it is under way, so repeated showings start no second task.
 */
#include "App/DemoTrimView.h"

#include "App/TrimDemo.h"
#include "Features/Trim/TrimSheet.h"
#include "Platform/Log.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr double kSampleSeconds = 8;

}  // namespace

DemoTrimView::DemoTrimView(QWidget* parent)
    : QWidget(parent)
{
    auto* preparing = new QWidget(this);
    preparing->setFixedSize(640, 700);
    auto* column = new QVBoxLayout(preparing);
    column->addStretch();
    auto* spinner = new QProgressBar(preparing);
    // A range of 0 to 0 makes Qt draw a moving busy bar instead of progress.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setAccessibleName(QStringLiteral("Preparing sample clip"));
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    column->addWidget(new QLabel(QStringLiteral("Preparing sample clip…"), preparing), 0, Qt::AlignHCenter);
    column->addStretch();

    m_pages = new QStackedLayout(this);
    m_pages->addWidget(preparing);
}

DemoTrimView::~DemoTrimView()
{
    // The task's handler uses this, so an unfinished task is cancelled before the view goes.
    m_preparing.cancel();
}

void DemoTrimView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    prepare();
}

void DemoTrimView::prepare()
{
    if (m_project || m_isPreparing)
        return;
    m_isPreparing = true;
    m_preparing = Tasks::shared().run(
        [](std::stop_token stop) -> std::expected<QString, QString> {
            const QString path = TrimDemo::sampleClipPath();
            if (path.isEmpty())
                return std::unexpected(QStringLiteral("the private temporary folder cannot be made"));
            if (auto written = TrimDemo::writeSampleClip(path, kSampleSeconds, stop); !written)
                return std::unexpected(written.error().description());
            return path;
        },
        this,
        [this](std::expected<QString, QString> clip) {
            // Cleared on failure too; otherwise prepare would turn away every later try.
            m_isPreparing = false;
            // Without a clip the view keeps preparing; the next showing tries again.
            if (!clip) {
                Log::warning(QStringLiteral("Quintara: the trim demonstration has no clip: %1").arg(clip.error()));
                return;
            }
            Project project = Project::make(QStringLiteral("Ramp Demo"), QStringLiteral("Ramp Demo"));
            project.photos = {ProjectPhoto::make(*clip, MediaKind::video)};
            project.seedCutsFromPhotos();
            present(std::move(project));
        });
}

void DemoTrimView::present(Project project)
{
    // Stored first, because the sheet's read function answers with a pointer into m_project and
    // the sheet is built on its first photo, which must exist.
    m_project = std::move(project);
    TrimSheetModel::Listing listing;
    // Held weakly: a grab still being written may use it after this view is gone.
    QPointer<DemoTrimView> self = this;
    listing.read = [self]() -> const Project* { return self && self->m_project ? &*self->m_project : nullptr; };
    listing.write = [self](const std::function<void(Project&)>& change) {
        if (self && self->m_project)
            change(*self->m_project);
    };
    m_sheet = new TrimSheet(std::move(listing), m_project->photos.first().id, std::nullopt, {}, this);
    m_pages->addWidget(m_sheet);
    // Adding a page leaves the waiting page current, so the switch is explicit.
    m_pages->setCurrentWidget(m_sheet);
    emit prepared();
}
