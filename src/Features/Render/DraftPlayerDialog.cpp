/*
 * Builds a window-modal player for a finished draft film and ties the life of the draft folder to
 * the dialog. The view and the controls share one media player, owned by the dialog, and the film
 * is handed to it last, once both are attached. Closing runs the other way: playback stops, the
 * source is let go, then the folder is cleared.
 */
#include "Features/Render/DraftPlayerDialog.h"

#include "Features/Render/DraftPreview.h"
#include "Features/Shared/MediaBackend.h"
#include "Features/Shared/PlaybackControls.h"
#include "Features/Shared/PlayerView.h"

#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

DraftPlayerDialog::DraftPlayerDialog(const QString& filmPath, bool widescreen, QString draftFolder, QWidget* parent)
    : QDialog(parent)
{
    MediaBackend::choose();
    m_player = new QMediaPlayer(this);
    setWindowTitle(QStringLiteral("Draft preview — half resolution"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto* heading = new QLabel(QStringLiteral("Draft preview — half resolution"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);

    auto* view = new PlayerView(m_player, this);
    view->setFixedSize(widescreen ? QSize(960, 540) : QSize(360, 640));
    column->addWidget(view, 0, Qt::AlignHCenter);

    auto* controls = new PlaybackControls(QStringLiteral("Play or pause the draft"), QStringLiteral("Draft position"), this);
    controls->setPlayer(m_player);
    column->addWidget(controls);

    m_done = new QPushButton(QStringLiteral("Done"), this);
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(m_done, 0, Qt::AlignRight);

    // QDialog emits finished for accept and reject alike, so Done and Escape both end here. The
    // empty source comes before clearFolder(), so the film is no longer the player's source when
    // its file goes.
    connect(this, &QDialog::finished, this, [this, folder = std::move(draftFolder)] {
        m_player->stop();
        MediaBackend::setSource(*m_player, QUrl());
        DraftPreview::clearFolder(folder);
    });
    MediaBackend::setSource(*m_player, QUrl::fromLocalFile(filmPath));
}
