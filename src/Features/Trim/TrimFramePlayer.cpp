#include "Features/Trim/TrimFramePlayer.h"

#include "Features/Trim/TrimServices.h"
#include "Platform/FrameBudget.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaProbe.h"
#include "Services/Composition/TrimPreview/ReverseBakeCache.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

// Every frame is asked for inside this box, so a clip decoded in the media reader (one whose
// decoder would hold more than the program's bound, as 8K does) is handed back at this size.
constexpr int stageFramePixels = 960;

// Two files at most are read at once: the source and its reversed copy, which ping-pong
// alternates between.
constexpr int kOpenReaders = 2;

}  // namespace

// The open reader of the file on show; only one decode uses it at a time, and a task still
// running when the player goes keeps it alive.
struct TrimFramePlayer::Decoder {
    std::mutex lock;
    std::vector<std::pair<QString, std::unique_ptr<MediaFrameReader>>> readers;  // most recent first

    // The stop of the task that asks ends its open or read; a reader kept from an earlier task
    // answers to this one's.
    std::optional<std::pair<QImage, double>> decode(const QString& file, const MediaFrameRequest& request,
                                                    std::stop_token stop)
    {
        const std::lock_guard hold(lock);
        const auto found = std::ranges::find(readers, file, &decltype(readers)::value_type::first);
        if (found == readers.end()) {
            auto opened = MediaFrameReader::open(
                file, 1, stop,
                MediaDecodingPlace{QSize(stageFramePixels, stageFramePixels), FrameBudget::kMostDecoderBytesHere});
            if (!opened)
                return std::nullopt;
            readers.insert(readers.begin(), {file, std::move(*opened)});
            if (readers.size() > size_t(kOpenReaders))
                readers.resize(kOpenReaders);
        } else {
            std::rotate(readers.begin(), found, found + 1);
        }
        MediaFrameReader& reader = *readers.front().second;
        reader.watchStop(std::move(stop));
        auto image = reader.frame(request);
        if (!image)
            return std::nullopt;
        return std::pair{*image, reader.pickedSeconds()};
    }
};

TrimFramePlayer::TrimFramePlayer(QObject* parent, ReverseBakeCache* cache)
    : QObject(parent)
    , m_cache(cache)
    , m_timer(new QTimer(this))
    , m_decoder(std::make_shared<Decoder>())
{
    m_timer->setInterval(1000 / ticksPerSecond);
    connect(m_timer, &QTimer::timeout, this, &TrimFramePlayer::advance);
}

TrimFramePlayer::~TrimFramePlayer()
{
    m_probe.cancel();
    m_decode.cancel();
    m_lookTask.cancel();
    m_build.cancel();
}

void TrimFramePlayer::showSource(const QString& path)
{
    const bool sameFile = path == m_path;
    m_path = TrimClipPath::decodable(path) ? path : QString();
    m_edited.reset();
    ++m_itemNumber;
    if (!sameFile) {
        m_sourceDuration = 0;
        const int number = ++m_sourceNumber;
        const QString file = m_path;
        m_probe = Tasks::shared().run(
            [file](std::stop_token stop) {
                if (file.isEmpty())
                    return 0.0;
                const auto info = Media::probe(file, stop);
                return info ? info->durationSeconds : 0.0;
            },
            this, [this, number](double seconds) {
                if (number == m_sourceNumber)
                    m_sourceDuration = seconds;
            });
    }
    requestFrame();
}

void TrimFramePlayer::prepareEdited(const TrimPreview::Spec& spec, std::function<void(bool)> done)
{
    // A build still running for an older edit is stopped; it reports nothing.
    m_build.cancel();
    const int number = ++m_buildNumber;
    if (!TrimClipPath::decodable(spec.path)) {
        m_buildError = TrimPreviewComposition::PreviewError{}.description();
        QTimer::singleShot(0, this, [done = std::move(done)] { done(false); });
        return;
    }
    ReverseBakeCache* cache = m_cache ? m_cache : &ReverseBakeCache::shared();
    m_build = Tasks::shared().run(
        [spec, cache](std::stop_token stop) { return TrimPreviewComposition::make(spec, *cache, stop); },
        this, [this, number, done = std::move(done)](std::expected<Item, TrimPreviewComposition::PreviewError> built) {
            if (!built && built.error().kind == TrimPreviewComposition::PreviewError::Kind::cancelled)
                return;
            if (!built) {
                if (number == m_buildNumber)
                    m_buildError = built.error().description();
                done(false);
                return;
            }
            // Each answer hands over its own item, so whatever it shows is what it built.
            m_prepared = std::make_shared<const Item>(std::move(*built));
            if (number == m_buildNumber)
                m_buildError.clear();
            done(true);
        });
}

void TrimFramePlayer::showPrepared()
{
    if (!m_prepared)
        return;
    m_edited = m_prepared;
    m_path = m_prepared->sourcePath;
    ++m_itemNumber;
    requestFrame();
}

void TrimFramePlayer::seek(double seconds, std::function<void()> done)
{
    m_time = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    requestFrame();
    if (done) {
        if (m_path.isEmpty())
            QTimer::singleShot(0, this, std::move(done));
        else
            m_seekWaiters.append({m_requested, std::move(done)});
    }
}

void TrimFramePlayer::setLookHook(LookHook hook)
{
    m_look = hook ? std::make_shared<const LookHook>(std::move(hook)) : nullptr;
    ++m_lookNumber;
    requestFrame();
}

void TrimFramePlayer::finishSeeks(int upTo)
{
    QList<std::function<void()>> due;
    m_seekWaiters.removeIf([&](auto& w) {
        if (w.first > upTo)
            return false;
        due.append(std::move(w.second));
        return true;
    });
    for (auto& done : due)
        done();
}

void TrimFramePlayer::play(double rate)
{
    m_rate = std::isfinite(rate) ? std::clamp(rate, -maxRate, maxRate) : 0;
    if (rate != 0)
        m_timer->start();
    else
        m_timer->stop();
}

void TrimFramePlayer::pause()
{
    play(0);
}

double TrimFramePlayer::itemDuration() const
{
    return m_edited ? m_edited->durationSeconds() : m_sourceDuration;
}

void TrimFramePlayer::advance()
{
    const double end = itemDuration();
    m_time += m_rate / ticksPerSecond;
    if (m_time <= 0 || (end > 0 && m_time >= end)) {
        m_time = std::clamp(m_time, 0.0, std::max(end, 0.0));
        pause();
    }
    requestFrame();
    emit ticked(m_time);
}

void TrimFramePlayer::requestFrame()
{
    ++m_requested;
    if (m_path.isEmpty()) {
        finishSeeks(m_requested);
        return;
    }
    if (m_decoding) {
        m_wantsFrame = true;
        return;
    }
    m_decoding = true;
    m_wantsFrame = false;
    MediaFrameRequest request;
    request.maxSize = QSize(stageFramePixels, stageFramePixels);
    QString path = m_path;
    request.seconds = m_time;
    if (m_edited) {
        const std::optional<Item::Picked> picked = m_edited->at(m_time);
        if (picked) {
            path = picked->path;
            request.seconds = picked->seconds;
            // The copy runs backwards: the frame on show there is the one begun at or before its
            // time, as forward play shows the one begun at or before the source time.
            request.notAfter = picked->reversed;
        }
    }
    const int number = m_requested;
    const int itemNumber = m_itemNumber;
    m_decode = Tasks::shared().run(
        [decoder = m_decoder, path, request, item = m_edited, number, itemNumber](std::stop_token stop) {
            StagedFrame decoded{number, itemNumber, {}, 0};
            if (auto frame = decoder->decode(path, request, std::move(stop))) {
                decoded.image = frame->first;
                decoded.seconds = item ? item->sourceSeconds(path, frame->second) : frame->second;
            }
            return decoded;
        },
        this, [this](StagedFrame decoded) {
            m_decoding = false;
            if (decoded.itemNumber == m_itemNumber) {
                // A frame still waiting for the look is behind this one: it would only be shown
                // to be replaced at once.
                m_awaitingLook = std::move(decoded);
            }
            // The next frame decodes while the look of this one runs.
            if (m_wantsFrame)
                requestFrame();
            runLookStage();
        });
}

void TrimFramePlayer::runLookStage()
{
    if (m_looking || !m_awaitingLook)
        return;
    StagedFrame staged = std::move(*m_awaitingLook);
    m_awaitingLook.reset();
    const int lookNumber = m_lookNumber;
    if (!m_look || !*m_look || staged.image.isNull()) {
        deliver(std::move(staged), lookNumber);
        return;
    }
    m_looking = true;
    m_lookTask = Tasks::shared().run(
        [look = m_look, staged = std::move(staged)](std::stop_token) mutable {
            staged.image = (*look)(staged.image, staged.seconds);
            return staged;
        },
        this, [this, lookNumber](StagedFrame looked) {
            m_looking = false;
            deliver(std::move(looked), lookNumber);
            runLookStage();
        });
}

void TrimFramePlayer::deliver(StagedFrame staged, int lookNumber)
{
    // Frames of an item since replaced, or made with a look since replaced, are not shown: the
    // frame asked for with the new one is on its way.
    if (staged.itemNumber != m_itemNumber || lookNumber != m_lookNumber || staged.number < m_delivered)
        return;
    m_delivered = staged.number;
    if (!staged.image.isNull()) {
        m_frame = std::move(staged.image);
        m_shownSource = staged.seconds;
        emit frameChanged(m_frame);
    }
    finishSeeks(staged.number);
}
