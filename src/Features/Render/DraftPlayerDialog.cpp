#include "Features/Render/DraftPlayerDialog.h"

#include "Features/Render/DraftPreview.h"
#include "Features/Shared/MediaBackend.h"
#include "Features/Shared/PlayerView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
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

    auto* controls = new QHBoxLayout;
    auto* play = new QPushButton(this);
    play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    play->setAccessibleName(QStringLiteral("Play or pause the draft"));
    play->setFlat(true);
    auto* position = new QSlider(Qt::Horizontal, this);
    position->setAccessibleName(QStringLiteral("Draft position"));
    controls->addWidget(play);
    controls->addWidget(position, 1);
    column->addLayout(controls);
    connect(play, &QPushButton::clicked, m_player, [this] {
        if (m_player->playbackState() == QMediaPlayer::PlayingState)
            m_player->pause();
        else
            m_player->play();
    });
    connect(m_player, &QMediaPlayer::playbackStateChanged, play, [this, play](QMediaPlayer::PlaybackState state) {
        play->setIcon(style()->standardIcon(state == QMediaPlayer::PlayingState ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    });
    connect(m_player, &QMediaPlayer::durationChanged, position, [position](qint64 ms) { position->setRange(0, int(ms)); });
    connect(m_player, &QMediaPlayer::positionChanged, position, [position](qint64 ms) {
        if (!position->isSliderDown())
            position->setValue(int(ms));
    });
    connect(position, &QSlider::sliderMoved, m_player, [this](int ms) { m_player->setPosition(ms); });

    m_done = new QPushButton(QStringLiteral("Done"), this);
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(m_done, 0, Qt::AlignRight);

    connect(this, &QDialog::finished, this, [this, folder = std::move(draftFolder)] {
        m_player->stop();
        MediaBackend::setSource(*m_player, QUrl());
        DraftPreview::clearFolder(folder);
    });
    MediaBackend::setSource(*m_player, QUrl::fromLocalFile(filmPath));
}
