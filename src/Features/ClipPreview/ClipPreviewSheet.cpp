/*
 * Shows a small modal dialog that renders a film on a worker and plays it. Showing the sheet or
 * pressing the button copies a request from the listing, raises a generation number and starts the
 * task; the answer comes back to this object, which stores a path or an error and starts the
 * player. The flag, the path and the error text are the state behind what is shown, so code that
 * changes them must call refresh afterwards.
 */
#include "Features/ClipPreview/ClipPreviewSheet.h"

#include "Features/Shared/MediaBackend.h"

#include "Features/ClipPreview/ClipPreviewRequest.h"
#include "Features/Shared/PlayerView.h"
#include "Features/Shared/TextTone.h"
#include "Models/Listing/Project.h"
#include "Platform/Tasks.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kAreaWidth = 480;
constexpr int kAreaHeight = 270;

// Plain text keeps a file name or an error that contains something like <b> from being read as
// markup.
QLabel* plainLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

ClipPreviewSheet::ClipPreviewSheet(StoredListing listing, const QUuid& photoID, QWidget* parent)
    : QDialog(parent)
    , m_listing(std::move(listing))
    , m_photoID(photoID)
    , m_view(new PlayerView)
    , m_area(new QStackedWidget)
    , m_placeholder(plainLabel(QStringLiteral("No clip generated yet")))
    , m_file(plainLabel(QString()))
    , m_engine(plainLabel(QStringLiteral("Zivado Veziva (local)")))
    , m_status(plainLabel(QString()))
    , m_rerender(new QPushButton(QStringLiteral("Re-render")))
{
    setWindowTitle(QStringLiteral("Clip Preview"));
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    auto* title = plainLabel(QStringLiteral("Clip Preview"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    title->setFont(bold);
    column->addWidget(title, 0, Qt::AlignHCenter);
    TextTone::set(m_file, TextTone::of(m_file, TextTone::secondary));
    column->addWidget(m_file, 0, Qt::AlignHCenter);
    TextTone::set(m_engine, QColor(0x4A, 0x9E, 0xFF));
    column->addWidget(m_engine, 0, Qt::AlignHCenter);

    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    m_placeholder->setStyleSheet(QStringLiteral("QLabel { background: rgba(255,255,255,0.08); border-radius: 8px; }"));
    m_area->addWidget(m_placeholder);
    m_area->addWidget(m_view);
    m_area->setFixedSize(kAreaWidth, kAreaHeight);
    column->addWidget(m_area, 0, Qt::AlignHCenter);

    TextTone::set(m_status, QColor(Qt::red));
    m_status->setWordWrap(true);
    m_status->setMaximumWidth(kAreaWidth);
    column->addWidget(m_status, 0, Qt::AlignHCenter);

    auto* row = new QHBoxLayout;
    auto* close = new QPushButton(QStringLiteral("Close"));
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter would go to Close
    // while it has the focus. With this off, Enter belongs to the default button, Re-render.
    close->setAutoDefault(false);
    m_rerender->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_rerender, &QPushButton::clicked, this, &ClipPreviewSheet::renderLocalPreview);
    row->addWidget(close);
    row->addStretch();
    row->addWidget(m_rerender);
    auto* rowBox = new QWidget;
    rowBox->setLayout(row);
    rowBox->setFixedWidth(kAreaWidth);
    column->addWidget(rowBox, 0, Qt::AlignHCenter);
    refresh();
}

// The player is a child object, deleted by the base class only after this class's own members are
// gone. Stopping it here ends playback while the sheet is still whole.
ClipPreviewSheet::~ClipPreviewSheet()
{
    if (m_player)
        m_player->stop();
}

void ClipPreviewSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    renderLocalPreview();
}

void ClipPreviewSheet::renderLocalPreview()
{
    const Project* project = m_listing.get();
    const std::optional<ClipPreviewRequest> request = project ? ClipPreviewRequest::of(*project, m_photoID) : std::nullopt;
    // Without a listing, or when the still has left it, no task starts and the generation stays as
    // it is, so a render already under way can still deliver its result.
    if (!request) {
        refresh();
        return;
    }
    // The completion keeps its own copy of this number. If render 1 is still busy when render 2
    // starts, m_generation is 2 and the answer carrying 1 is dropped.
    const quint64 generation = ++m_generation;
    m_generating = true;
    m_error.clear();
    // With the path empty, refresh brings the placeholder back to the front while the new film is
    // made.
    m_film.clear();
    if (m_player) {
        m_player->stop();
        MediaBackend::setSource(*m_player, QUrl());
    }
    Tasks::shared().run(
        [request = *request](std::stop_token stop) { return request.render(stop); },
        this,
        [this, generation](std::expected<QString, RenderPipelineError> film) {
            // A newer render has started: its result alone is shown.
            if (generation != m_generation)
                return;
            m_generating = false;
            if (!film) {
                m_error = film.error().description();
                refresh();
                return;
            }
            m_film = *film;
            // Made at the first successful render and reused by later ones, so player() is null
            // until then.
            if (!m_player) {
                m_player = new QMediaPlayer(this);
                m_view->setPlayer(m_player);
            }
            MediaBackend::setSource(*m_player, QUrl::fromLocalFile(m_film),
                                    [this, generation](const MediaBackend::Answer& answer) {
                                        // This answer may come after a newer render has begun; the
                                        // second generation check keeps an old playback error out
                                        // of the new run.
                                        if (answer || generation != m_generation)
                                            return;
                                        m_error = answer.error();
                                        refresh();
                                    });
            MediaBackend::play(*m_player);
            refresh();
        });
    refresh();
}

// Derives the widgets from the current state and looks the still up afresh, so the file and engine
// labels disappear once it is no longer in the listing. It starts nothing and can be called as
// often as needed.
void ClipPreviewSheet::refresh()
{
    const Project* project = m_listing.get();
    const ProjectPhoto* item = project ? project->photo(m_photoID) : nullptr;
    m_file->setVisible(item != nullptr);
    m_engine->setVisible(item != nullptr);
    if (item)
        m_file->setText(QFileInfo(item->path).fileName());
    m_placeholder->setText(m_generating ? QStringLiteral("Rendering locally\u2026") : QStringLiteral("No clip generated yet"));
    // The cast gives the conditional a common type, since PlayerView and QLabel pointers do not
    // convert to each other.
    m_area->setCurrentWidget(!m_film.isEmpty() ? static_cast<QWidget*>(m_view) : m_placeholder);
    m_status->setText(m_error.isEmpty() ? QString() : QStringLiteral("\u26A0 ") + m_error);
    m_status->setVisible(!m_error.isEmpty());
    m_rerender->setEnabled(!m_generating);
}
