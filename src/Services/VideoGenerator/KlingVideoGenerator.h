#pragma once

#include "Platform/Clock.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Services/VideoGenerator/VideoGenerator.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <expected>
#include <memory>
#include <optional>
#include <stop_token>

class Defaults;

// The paid image-to-video back end: submits one job to the provider's queue, polls it, fetches
// the result and downloads the clip. Blocking; run it on a worker, whose stop token ends every
// wait and request. The user's key goes only to the configured queue and account hosts, and
// never into an error text.
class KlingVideoGenerator final : public VideoGenerator {
public:
    struct Hosts {
        QUrl queue;    // scheme and host only
        QUrl account;  // scheme and host only
    };
    static inline const QString queueBaseKey = QStringLiteral("provider.fal.queueBase");
    static inline const QString accountBaseKey = QStringLiteral("provider.fal.accountBase");
    // The hosts from settings, falling back to the provider's own.
    static Hosts configuredHosts(const Defaults& defaults);

    // A finished clip larger than this is refused rather than held in memory.
    static constexpr qint64 defaultMaxClipBytes = 400LL * 1024 * 1024;

    KlingVideoGenerator(QString apiKey, KlingQuality quality, QString providerID, Hosts hosts,
                        std::shared_ptr<Clock> clock = Clock::system(), qint64 maxClipBytes = defaultMaxClipBytes);

    std::unique_ptr<VideoGenerator> clone() const override { return std::make_unique<KlingVideoGenerator>(*this); }
    QString providerID() const override { return m_providerID; }
    QString modelVersion() const override { return KlingQualities::modelVersion(m_quality); }
    KlingQuality quality() const { return m_quality; }

    // The MPEG-4 bytes of the finished clip, already probed as playable video. Waits first for one
    // of the process's generation slots (GenerationSlots), held until the clip is in.
    std::expected<QByteArray, VideoGeneratorError> generate(const ClipRequest& request,
                                                            std::stop_token stop = {}) const override;

    // True when the provider accepts the key; a rejected key is invalidAPIKey, never false.
    static std::expected<bool, VideoGeneratorError> validateKey(const QString& key, const Hosts& hosts,
                                                                std::stop_token stop = {});
    // The account's balance in US dollars, or none when the answer does not say; only a failure
    // to reach the host is an error.
    static std::expected<std::optional<double>, VideoGeneratorError> fetchBalance(const QString& key, const Hosts& hosts,
                                                                                  std::stop_token stop = {});

    // The JSON body of a job, as sent.
    QByteArray jobBody(const ClipRequest& request) const;

private:
    struct Job {
        QUrl status;
        QUrl response;
    };

    std::expected<Job, VideoGeneratorError> submit(const ClipRequest& request, std::stop_token stop) const;
    std::expected<void, VideoGeneratorError> waitUntilComplete(const QUrl& status, std::stop_token stop) const;
    std::expected<QUrl, VideoGeneratorError> fetchVideoURL(const QUrl& response, std::stop_token stop) const;
    std::expected<QByteArray, VideoGeneratorError> download(const QUrl& clip, std::stop_token stop) const;
    std::expected<QByteArray, VideoGeneratorError> send(const QUrl& url, const QByteArray& method,
                                                        const std::optional<QByteArray>& body,
                                                        std::stop_token stop) const;
    // A provider address is followed only when it lies on the configured queue host.
    std::optional<QUrl> onQueueHost(const QString& text) const;

    QString m_apiKey;
    KlingQuality m_quality;
    QString m_providerID;
    Hosts m_hosts;
    std::shared_ptr<Clock> m_clock;
    qint64 m_maxClipBytes;
};
