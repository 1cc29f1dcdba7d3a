#include "Features/Trim/TrimSheet.h"

#include "Platform/MediaProbe.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace {

struct ClipFacts {
    double seconds = 0;
    bool horizontalSlack = true;
};

// Wider than 9:16: a vertical crop can travel across it.
ClipFacts probeClip(const QString& path)
{
    const auto info = Media::probe(path);
    if (!info)
        return {};
    ClipFacts facts{info->durationSeconds, true};
    if (const auto size = info->displaySize(); size && size->height() > 0)
        facts.horizontalSlack = double(size->width()) / size->height() > 9.0 / 16.0 + 0.01;
    return facts;
}

}  // namespace

TrimSheet::TrimSheet(Project* project, const QUuid& photoID, std::optional<RenderFormat> format, QWidget* parent)
    : QWidget(parent)
    , m_project(project)
    , m_currentID(photoID)
    , m_format(format)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_title = new QLabel(this);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);

    m_subtitle = new QLabel(this);
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setWordWrap(true);
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);

    m_clip = new QLabel(QStringLiteral("Loading clip…"), this);
    m_clip->setAlignment(Qt::AlignCenter);
    m_clip->setMinimumHeight(300);

    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
    layout->addWidget(m_clip, 1);

    const bool vertical = isVertical(format);
    setMinimumSize(vertical ? 880 : 1180, 620);
    const Header shown = header(format, true);
    m_title->setText(shown.title);
    m_subtitle->setText(shown.subtitle);
    load();
}

TrimSheet::~TrimSheet()
{
    m_loading.cancel();
}

bool TrimSheet::isVertical(std::optional<RenderFormat> format)
{
    return format && *format != RenderFormat::horizontal16x9;
}

TrimSheet::Header TrimSheet::header(std::optional<RenderFormat> format, bool sourceHasHorizontalSlack)
{
    if (!isVertical(format))
        return {QStringLiteral("Trim Clip"),
                QStringLiteral("Choose the part of this clip to use. Auto-pick finds the steadiest, sharpest stretch.")};
    if (sourceHasHorizontalSlack)
        return {QStringLiteral("Trim & Frame (9:16)"),
                QStringLiteral("The preview is the vertical crop exactly as it will render. Drag the video to frame it.")};
    return {QStringLiteral("Trim Clip (9:16)"),
            QStringLiteral("This clip is vertical-native — it fills the 9:16 frame. Just pick the part to use.")};
}

QString TrimSheet::title() const
{
    return m_title->text();
}

void TrimSheet::load()
{
    const auto photo = std::find_if(m_project->photos.cbegin(), m_project->photos.cend(),
                                    [this](const ProjectPhoto& p) { return p.id == m_currentID; });
    if (photo == m_project->photos.cend()) {
        m_clip->setText(QStringLiteral("This clip is no longer in the listing."));
        emit loaded(0);
        return;
    }
    const QString path = photo->path;
    m_loading = Tasks::shared().run([path](std::stop_token) { return probeClip(path); }, this, [this, path](ClipFacts facts) {
        m_duration = facts.seconds;
        const Header shown = header(m_format, facts.horizontalSlack);
        m_title->setText(shown.title);
        m_subtitle->setText(shown.subtitle);
        m_clip->setText(facts.seconds > 0
                            ? QStringLiteral("%1 · %2 s").arg(QFileInfo(path).fileName()).arg(facts.seconds, 0, 'f', 1)
                            : QStringLiteral("This clip cannot be read."));
        emit loaded(facts.seconds);
    });
}
