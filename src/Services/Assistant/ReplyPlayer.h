#pragma once

#include <QString>

// Plays one spoken reply from its file, read by reference. Playing another replaces what plays.
// Main thread.
class ReplyPlayer {
public:
    virtual ~ReplyPlayer() = default;

    virtual void play(const QString& path) = 0;
    virtual void stop() = 0;
};
