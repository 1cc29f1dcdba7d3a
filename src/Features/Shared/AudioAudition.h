#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Lets the user listen to one audio file at a time, such as a voice take or a music track, from
// a play button beside it. Every button shares one instance and shows itself as playing while
// playingPath() is its file, so starting another file turns the first button off. Main thread
// only.
class AudioAudition : public QObject {
    Q_OBJECT
public:
    // One opened sound. The audition sets the callbacks before it plays the sound.
    class Sound {
    public:
        virtual ~Sound() = default;
        virtual void play() = 0;
        virtual void stop() = 0;
        virtual bool isPlaying() const = 0;

        std::function<void()> ended;   // the sound played to its end
        std::function<void()> failed;  // the sound turned out unplayable after it started
    };
    // Opens a file as a sound by reference, or answers null when the file holds no sound. A
    // sound that learns only later that its file holds none, or is refused, says it failed.
    using SoundFactory = std::function<std::unique_ptr<Sound>(const QString& path)>;

    // How long after a sound's end its button still shows it playing.
    static constexpr std::chrono::milliseconds endGrace{150};

    static AudioAudition& shared();
    // Sounds played through Qt Multimedia on the default audio output, their files read and
    // admitted off the main thread.
    static SoundFactory mediaPlayerSounds();

    explicit AudioAudition(SoundFactory sounds = mediaPlayerSounds(), QObject* parent = nullptr);
    ~AudioAudition() override;

    std::optional<QString> playingPath() const { return m_playingPath; }

public slots:
    // Stops the file when it is the one playing, else plays it.
    void toggle(const QString& path);
    // Plays the file from its start, stopping whatever plays; a file that holds no sound leaves
    // the audition idle.
    void play(const QString& path);

signals:
    void playingPathChanged();

private:
    void stop();
    void endIfSilent(const QString& path);

    SoundFactory m_sounds;
    std::unique_ptr<Sound> m_sound;
    std::optional<QString> m_playingPath;
};
