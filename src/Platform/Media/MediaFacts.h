#pragma once

// Internal to the media layer and the reader program: what an opened input holds, and the reply
// in which the reader program hands that back.

#include "Platform/Media/MediaProbe.h"
#include "Platform/Files/OpenedFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

struct AVFormatContext;

namespace MediaFacts {

// The streams, duration and container tags of an opened input; the creation time is left to
// the caller, which reads it from the tags.
MediaInfo of(const AVFormatContext* input);

// Why an opened input may not be admitted, or none: what it holds is decoded by this program's
// own decoders and stays within what the clips and sound files of cameras, phones and recorders
// hold (MediaFFmpeg's bounds), in picture size, sound form, samples a second and sample size.
// Reads only what the open has read already: the streams and their indexes.
std::optional<QString> refusal(AVFormatContext* input);

// What the reader program answers: the file it read, as it found it, and what it holds.
struct Reply {
    FileIdentity identity;
    MediaInfo facts;
};

QByteArray write(const Reply& reply);
// None unless `bytes` is a whole reply of the expected form, every value of its type.
std::optional<Reply> read(QByteArrayView bytes);

// One stream's facts, as the program hands the reader program those of a clip it admitted.
QByteArray writeStream(const MediaStreamInfo& stream);
std::optional<MediaStreamInfo> readStream(QByteArrayView bytes);

// The reason the reader gives for refusing a file, and how it is read back: plain text of at
// most kMostReasonCharacters, none when it is anything else.
inline constexpr int kMostReasonCharacters = 500;
QByteArray writeRefusal(const QString& reason);
std::optional<QString> readRefusal(QByteArrayView bytes);

}  // namespace MediaFacts
