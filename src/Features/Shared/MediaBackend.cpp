#include "Features/Shared/MediaBackend.h"

#include "Platform/Media/MediaHardwareDecoding.h"
#include "Platform/Media/MediaReadProcess.h"
#include "Platform/Tasks.h"

#include <QFile>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <QtGlobal>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include <unistd.h>

namespace {

std::atomic<QtMessageHandler> gBeforeQuietProbe{nullptr};

// The debug lines Qt 6.4's FFmpeg backend prints each time it sets up a video decoder, as it
// looks for a hardware device: where the process knows none can be had, they say only that.
bool isHardwareProbeLine(const QString& text)
{
    static const QLatin1StringView beginnings[] = {
        QLatin1StringView("Checking HW acceleration for decoder"),
        QLatin1StringView("Checking HW context:"),
        QLatin1StringView("Could not create hw context:"),
        QLatin1StringView("No HW accelerators found"),
    };
    const QString line = text.trimmed();
    for (const QLatin1StringView beginning : beginnings)
        if (line.startsWith(beginning))
            return true;
    return false;
}

void dropHardwareProbeLines(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtDebugMsg && isHardwareProbeLine(text))
        return;
    if (const QtMessageHandler before = gBeforeQuietProbe.load())
        before(type, context, text);
}

void quietHardwareProbe()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!MediaHardwareDecoding::available())
            gBeforeQuietProbe.store(qInstallMessageHandler(&dropHardwareProbeLines));
    });
}

// Players' loads wait on no film's work, and a few run at once.
Tasks& playerLoaders()
{
    // Never torn down: a load still running when the process ends is not waited for.
    static Tasks* pool = new Tasks(2);
    return *pool;
}

// The load a player waits on and the file it reads: a child of the player, so both go with it.
class PlayerSource final : public QObject {
public:
    explicit PlayerSource(QMediaPlayer& player) : QObject(&player) { setObjectName(name()); }
    // A player that goes while its file is read stops the reading, which would hold a loader.
    ~PlayerSource() override { reading.cancel(); }
    static QString name() { return QStringLiteral("quintara-player-source"); }

    QMediaPlayer& player() const { return *static_cast<QMediaPlayer*>(parent()); }

    quint64 generation = 0;
    TaskHandle reading;
    QPointer<QFile> device;
    bool loading = false;
    // What the player's owner asked for while the load was under way.
    std::optional<QMediaPlayer::PlaybackState> wanted;
    std::optional<qint64> wantedPosition;
};

PlayerSource* existingPlayerSourceOf(const QMediaPlayer& player)
{
    return static_cast<PlayerSource*>(player.findChild<QObject*>(PlayerSource::name(), Qt::FindDirectChildrenOnly));
}

PlayerSource& playerSourceOf(QMediaPlayer& player)
{
    if (PlayerSource* held = existingPlayerSourceOf(player))
        return *held;
    return *new PlayerSource(player);
}

void setPlayerSource(PlayerSource& held, QFile* device, const QUrl& name)
{
    QMediaPlayer& player = held.player();
    if (device)
        quietHardwareProbe();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    if (device)
        player.setSourceDevice(device, name);
    else
        player.setSource(QUrl());
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    // The player has let go of the file it read before: it is closed once this call is over.
    if (QFile* before = held.device; before && before != device)
        before->deleteLater();
    held.device = device;
}

// Ends a load: the player's owner hears of it, and what it asked meanwhile is done.
void finishPlayerLoad(PlayerSource& held, const MediaBackend::Answer& answer, const MediaBackend::Loaded& loaded)
{
    held.loading = false;
    const auto wanted = std::exchange(held.wanted, std::nullopt);
    const auto position = std::exchange(held.wantedPosition, std::nullopt);
    QPointer<PlayerSource> alive(&held);
    const quint64 generation = held.generation;
    if (loaded)
        loaded(answer);
    // An owner that set another source as it heard of this one asked for that one instead.
    if (!alive || !answer || alive->generation != generation)
        return;
    QMediaPlayer& player = alive->player();
    if (position)
        player.setPosition(*position);
    if (wanted == QMediaPlayer::PlayingState)
        player.play();
    else if (wanted == QMediaPlayer::PausedState)
        player.pause();
}

}  // namespace

namespace MediaBackend {

void choose()
{
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

void setSource(QMediaPlayer& player, const QUrl& source, Loaded loaded)
{
    PlayerSource& held = playerSourceOf(player);
    const quint64 generation = ++held.generation;
    held.reading.cancel();
    held.loading = false;
    held.wanted.reset();
    held.wantedPosition.reset();
    setPlayerSource(held, nullptr, {});
    if (source.isEmpty())
        return;
    if (!source.isLocalFile()) {
        if (loaded)
            loaded(std::unexpected(QStringLiteral("it is not a file on this computer")));
        return;
    }
    held.loading = true;
    const QString path = source.toLocalFile();
    held.reading = playerLoaders().run(
        [path](std::stop_token stop) {
            return std::make_shared<std::expected<MediaReadProcess::AdmittedFile, MediaError>>(
                MediaReadProcess::openAdmitted(path, stop));
        },
        &held,
        [&held, generation, source, loaded = std::move(loaded)](
            const std::shared_ptr<std::expected<MediaReadProcess::AdmittedFile, MediaError>>& answer) {
            if (held.generation != generation)
                return;
            if (!*answer) {
                const MediaError& error = answer->error();
                finishPlayerLoad(held, std::unexpected(error.detail.isEmpty() ? error.description() : error.detail), loaded);
                return;
            }
            auto* device = new QFile(&held);
            const int fd = (*answer)->file.release();
            if (!device->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
                ::close(fd);
                delete device;
                finishPlayerLoad(held, std::unexpected(QStringLiteral("it could not be read")), loaded);
                return;
            }
            setPlayerSource(held, device, source);
            finishPlayerLoad(held, (*answer)->facts, loaded);
        });
}

void play(QMediaPlayer& player)
{
    if (PlayerSource* held = existingPlayerSourceOf(player); held && held->loading)
        held->wanted = QMediaPlayer::PlayingState;
    else
        player.play();
}

void pause(QMediaPlayer& player)
{
    if (PlayerSource* held = existingPlayerSourceOf(player); held && held->loading)
        held->wanted = QMediaPlayer::PausedState;
    else
        player.pause();
}

void stop(QMediaPlayer& player)
{
    if (PlayerSource* held = existingPlayerSourceOf(player)) {
        held->wanted.reset();
        held->wantedPosition.reset();
    }
    player.stop();
}

void setPosition(QMediaPlayer& player, qint64 milliseconds)
{
    if (PlayerSource* held = existingPlayerSourceOf(player); held && held->loading)
        held->wantedPosition = milliseconds;
    else
        player.setPosition(milliseconds);
}

bool isLoading(const QMediaPlayer& player)
{
    const PlayerSource* held = existingPlayerSourceOf(player);
    return held && held->loading;
}

}  // namespace MediaBackend
