/*
 * Finds the start of the best window in a clip by showing the model timed frames from it.
 * bestInPoint first rules out the cases with nothing to choose, answering 0 without a request,
 * then samples frames, sends them with their timestamps and clamps the answered start. sample
 * pairs each picture with its own time, and latestStart supplies the upper bound both for the
 * prompt and for the final clamp, so the two agree. Failures of the key or the call and a stop
 * come back as errors, unlike the cases that answer 0.
 */
#include "Services/LanguageModel/ClaudeClipTrimmer.h"

#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Services/LanguageModel/ClaudeAnswer.h"
#include "Services/LanguageModel/ClaudeImages.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// One sampled picture with the time that was asked for, in seconds from the clip's start.
struct Frame {
    double seconds = 0;
    QByteArray jpeg;
};

// Frames evenly from the first instant to the last, in order; frames that cannot be read or
// encoded are left out, so each kept time stays with its own picture.
QList<Frame> sample(const QString& path, double duration, int count, std::stop_token stop)
{
    // Needs a count of at least two, because the step divides by count - 1; bestInPoint raises the
    // count to fewestSamples before calling.
    QList<Frame> frames;
    for (int i = 0; i < count && !stop.stop_requested(); ++i) {
        // A 10 second clip with five samples gives 0, 2.5, 5, 7.5 and 10.
        const double seconds = duration * i / (count - 1);
        if (auto jpeg = ClaudeImages::frameJPEG(path, seconds, ClaudeClipTrimmer::framePixels,
                                                ClaudeClipTrimmer::frameTolerance))
            frames.append({seconds, *jpeg});
    }
    return frames;
}

// The latest start at which the window still fits: a 12 second clip and a 4 second window give 8.
// The floor of 0 keeps the range valid for a window longer than the clip.
double latestStart(double duration, double length)
{
    return std::max(duration - length, 0.0);
}

}  // namespace

namespace ClaudeClipTrimmer {

std::expected<double, ClaudeError> bestInPoint(const QString& path, double length, int sampleCount,
                                               const ClaudeConnection& connection, std::stop_token stop)
{
    const auto key = ClaudeAnswer::key(connection);
    if (!key)
        return std::unexpected(key.error());
    // A negative or unknown length would put the window past the clip's end.
    if (!std::isfinite(length) || length < 0)
        return 0.0;
    const double duration = ClipAnalyzer::duration(path);
    // Written as a negated comparison so that a NaN duration also ends here; duration <= length +
    // margin would let it through.
    if (!(duration > length + margin))
        return 0.0;
    const int count = std::max(std::min(sampleCount, connection.maxImagesPerRequest), fewestSamples);
    const QList<Frame> frames = sample(path, duration, count, stop);
    // A stop also ends sampling early, so it is tested before the frame count; otherwise a
    // cancelled call could pass for a clip with too few readable frames.
    if (stop.stop_requested())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::cancelled));
    if (frames.size() < fewestSamples)
        return 0.0;

    ClaudeRequest request;
    request.maxTokens = maxTokens;
    request.timeout = timeout;
    // Uses the number of frames actually read, which can be lower than the count asked for.
    request.system = systemPrompt(length, frames.size(), duration);
    QList<double> timestamps;
    // Pictures and timestamps are filled in the same loop, so "frame 2" in the text is the third
    // picture sent.
    for (const Frame& frame : frames) {
        request.images.append(frame.jpeg);
        timestamps.append(frame.seconds);
    }
    request.text = userText(timestamps);
    request.schema = schema();
    const auto answer = ClaudeAnswer::ask(request, *key, connection, stop);
    if (!answer)
        return std::unexpected(answer.error());
    const QJsonValue start = answer->value("startSeconds");
    // A whole number such as 3 passes as well, since Qt's JSON has a single number type. Anything
    // else is an error and not a start of 0, which would look like a real choice.
    if (!start.isDouble())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::emptyResponse));
    // The prompt states the range but cannot enforce it: with a latest start of 8, an answer of
    // 9.5 becomes 8.
    return std::clamp(start.toDouble(), 0.0, latestStart(duration, length));
}

// The length is worded to one decimal and the latest start to two, so the model may see slightly
// rounded limits; bestInPoint clamps with the exact values.
QString systemPrompt(double length, qsizetype frames, double duration)
{
    const QString seconds = QString::number(length, 'f', 1);
    return QStringLiteral("You are choosing the best ") + seconds
        + QStringLiteral("-second segment of a real-estate listing video clip. You'll see ") + QString::number(frames)
        + QStringLiteral(" frames sampled across the clip, each labeled with its timestamp in seconds. Choose the START "
                         "time (in seconds) so the ")
        + seconds
        + QStringLiteral(
              "-second window that follows carries ONE smooth, deliberate, continuous camera move — consistent speed, "
              "consistent direction — that is well-composed and well-exposed and best shows the space.\n"
              "The camera should be MOVING through the window: do NOT pick the pre-roll stillness at the head of the "
              "clip, the start-of-recording stutter right after the move begins, or any stretch with a direction "
              "reversal. Real clips usually settle into their best motion a beat or two after recording starts — "
              "prefer the middle of the move.\n"
              "AVOID windows with people walking through, motion blur, whip-pans, cuts/transitions, or poor lighting "
              "(too dark or blown out). Prefer a smooth, clean reveal of the room or exterior.\n"
              "The start MUST be between 0 and ")
        + QString::number(latestStart(duration, length), 'f', 2) + QStringLiteral(" seconds.");
}

QString userText(const QList<double>& timestamps)
{
    // Labels count from 0, giving text such as "frame 0: 0.00s, frame 1: 2.50s".
    QStringList labels;
    for (qsizetype k = 0; k < timestamps.size(); ++k)
        labels.append(QStringLiteral("frame %1: %2s").arg(k).arg(timestamps.at(k), 0, 'f', 2));
    return QStringLiteral("Frame timestamps: ") + labels.join(QStringLiteral(", "))
        + QStringLiteral(". Return the best start time in seconds.");
}

QJsonObject schema()
{
    return ClaudeAnswer::closedObject({{"startSeconds", ClaudeAnswer::typed("number")}});
}

}  // namespace ClaudeClipTrimmer
