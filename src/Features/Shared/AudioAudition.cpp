#include "Features/Shared/AudioAudition.h"

#include "Features/Shared/MediaBackend.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace {

class MediaPlayerSound final : public AudioAudition::Sound {
public:
    explicit MediaPlayerSound(const QString& path)
    {
        m_player.setAudioOutput(&m_output);
        // Read and admitted on a worker; the player only finds out later that a file holds no
        // sound, the headers tell as soon as they are read.
        MediaBackend::setSource(m_player, QUrl::fromLocalFile(path), [this](const MediaBackend::Answer& answer) {
            if ((!answer || !answer->hasAudio()) && failed)
                failed();
        });
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_player, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia && ended)
                ended();
            else if (s == QMediaPlayer::InvalidMedia && failed)
                failed();
        });
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player, [this] {
            if (failed)
                failed();
        });
    }

    void play() override
    {
        m_wanted = true;
        MediaBackend::play(m_player);
    }
    void stop() override
    {
        m_wanted = false;
        MediaBackend::stop(m_player);
    }
    // A sound still being read counts as playing when it was asked to: its button shows it.
    bool isPlaying() const override
    {
        return m_player.playbackState() == QMediaPlayer::PlayingState || (m_wanted && MediaBackend::isLoading(m_player));
    }

private:
    QAudioOutput m_output;
    QMediaPlayer m_player;
    bool m_wanted = false;
};

}  // namespace

AudioAudition& AudioAudition::shared()
{
    static AudioAudition* instance = new AudioAudition;
    return *instance;
}

AudioAudition::SoundFactory AudioAudition::mediaPlayerSounds()
{
    MediaBackend::choose();
    return [](const QString& path) -> std::unique_ptr<Sound> { return std::make_unique<MediaPlayerSound>(path); };
}

AudioAudition::AudioAudition(SoundFactory sounds, QObject* parent) : QObject(parent), m_sounds(std::move(sounds)) {}

AudioAudition::~AudioAudition() = default;

void AudioAudition::toggle(const QString& path)
{
    if (m_playingPath == path)
        stop();
    else
        play(path);
}

void AudioAudition::play(const QString& path)
{
    stop();
    m_sound = m_sounds(path);
    if (!m_sound)
        return;
    Sound* sound = m_sound.get();
    sound->ended = [this, path] {
        // The check holds the audition weakly through the timer's context.
        QTimer::singleShot(endGrace, this, [this, path] { endIfSilent(path); });
    };
    sound->failed = [this, sound] {
        if (m_sound.get() != sound)
            return;
        // Not from inside the sound's own signal: ending releases the sound.
        QTimer::singleShot(0, this, [this, sound] {
            if (m_sound.get() == sound)
                stop();
        });
    };
    m_playingPath = path;
    emit playingPathChanged();
    sound->play();
}

void AudioAudition::stop()
{
    if (m_sound) {
        m_sound->ended = nullptr;
        m_sound->failed = nullptr;
        m_sound->stop();
        m_sound.reset();
    }
    if (m_playingPath) {
        m_playingPath.reset();
        emit playingPathChanged();
    }
}

void AudioAudition::endIfSilent(const QString& path)
{
    // A later file, or this one started again and still playing, is left alone.
    if (m_playingPath == path && (!m_sound || !m_sound->isPlaying()))
        stop();
}
