#pragma once

#include "Services/Assistant/ReplyPlayer.h"

#include <memory>

class QAudioOutput;
class QMediaPlayer;

// Spoken replies through Qt Multimedia, from the file by reference. The player is made at the
// first reply, so a conversation that never speaks opens no audio device. Main thread.
class MediaReplyPlayer final : public ReplyPlayer {
public:
    MediaReplyPlayer();
    ~MediaReplyPlayer() override;

    void play(const QString& path) override;
    void stop() override;

private:
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};
