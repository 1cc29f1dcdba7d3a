#include "Platform/MediaReaderPictures.h"

#include "Platform/MediaReadProcess.h"

#include <algorithm>

MediaReaderPictures::MediaReaderPictures(QString path, QSize box, QSize stored, int bitDepth, int most)
    : m_path(std::move(path))
    , m_box(box)
{
    const qint64 picture = MediaPictureWire::pictureBytes(MediaPictureWire::fittedSize(stored, box), bitDepth);
    m_most = int(std::clamp<qint64>(MediaReadProcess::kMostRunBytes / std::max<qint64>(1, picture), 1,
                                    MediaReadProcess::kMostPicturesInARun));
    if (most > 0)
        m_most = std::min(m_most, most);
}

void MediaReaderPictures::seek(double seconds)
{
    m_waiting.clear();
    m_from = std::max(0.0, seconds);
    m_mode = MediaReadProcess::PicturesFrom::atOrBefore;
    m_ended = false;
}

std::expected<std::optional<MediaTimedFrame>, MediaError> MediaReaderPictures::next()
{
    if (m_waiting.empty() && !m_ended) {
        auto run = MediaReadProcess::pictures(m_path, m_from, m_mode, m_most, m_box, m_stop);
        if (!run)
            return std::unexpected(run.error());
        for (MediaPictureWire::Picture& picture : run->pictures)
            m_waiting.push_back(MediaTimedFrame{std::move(picture.frame), picture.seconds});
        // A run of none that is not the end would be asked again without end.
        m_ended = run->ended || run->pictures.empty();
        if (run->resume >= 0) {
            m_from = run->resume;
            m_mode = MediaReadProcess::PicturesFrom::keyPicture;
        } else if (!m_waiting.empty()) {
            m_from = m_waiting.back().seconds;
            m_mode = MediaReadProcess::PicturesFrom::after;
        }
    }
    if (m_waiting.empty())
        return std::optional<MediaTimedFrame>();
    MediaTimedFrame picture = std::move(m_waiting.front());
    m_waiting.pop_front();
    return std::optional<MediaTimedFrame>(std::move(picture));
}
