/*
 * Produces one clip through the provider's queue: submit a job, poll its status address, read the
 * clip's address from the result, then download and probe the bytes. generate drives these stages
 * in that order while holding a process-wide slot, and each stage hands back either its value or a
 * VideoGeneratorError. Job requests go through send, which checks the host and attaches the key,
 * while download fetches the clip without the key. validateKey and fetchBalance are static and
 * work outside any job, with the key and hosts passed in.
 */
#include "Services/VideoGenerator/KlingVideoGenerator.h"

#include "Platform/Defaults.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Media/MediaProbe.h"
#include "Services/VideoGenerator/APIErrorHelp.h"
#include "Services/VideoGenerator/GenerationSlots.h"
#include "Services/VideoGenerator/KlingPrompts.h"
#include "Services/VideoGenerator/ProviderWire.h"
#include "Services/VideoGenerator/WithRetry.h"
#include "Support/RenderLog.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

using Kind = VideoGeneratorError::Kind;

using ProviderWire::isPermitted;
using ProviderWire::withoutKey;

namespace {

// The timeouts limit single requests, while jobDeadline limits the polling of one job. With a
// pause of 3 s before each poll, 720 s leaves room for at most 240 polls.
constexpr std::chrono::milliseconds queueTimeout{120'000};
constexpr std::chrono::milliseconds accountTimeout{20'000};
constexpr std::chrono::milliseconds clipTimeout{300'000};
constexpr std::chrono::milliseconds pollInterval{3'000};
constexpr std::chrono::seconds jobDeadline{720};
constexpr int klingAttempts = 3;

VideoGeneratorError failure(Kind kind, QString message = {}, int status = 0)
{
    VideoGeneratorError error = VideoGeneratorError::of(kind);
    error.statusCode = status;
    error.message = std::move(message);
    return error;
}

// The header that carries the key: trimmed, and refused before any traffic (never sent, never
// retried) when a line break or other control character sits inside it.
std::expected<QByteArray, VideoGeneratorError> keyHeaderValue(const QString& key)
{
    // Every path that sends the key builds its header here, so a key that cannot be sent ends as
    // invalidAPIKey before a connection is made.
    const auto sendable = ProviderWire::headerKey(key);
    if (!sendable)
        return std::unexpected(failure(Kind::invalidAPIKey));
    return "Key " + *sendable;
}

QUrl underBase(const QUrl& base, const QString& path, const QString& query = {})
{
    // setPath replaces the whole path, so a path in the configured base is dropped and only its
    // scheme, host and port carry over. The slash is added here, so callers pass paths without a
    // leading one.
    QUrl url = base;
    url.setPath(QLatin1Char('/') + path);
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

QString dataAddress(const QByteArray& jpeg)
{
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg.toBase64());
}

// A clip is let through only when it opens as video with a length.
bool isPlayableVideo(const QByteArray& bytes, std::stop_token stop)
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/quintara-clip-XXXXXX.mp4"));
    // The probe opens the file by name, so buffered bytes must be flushed first or it would see a
    // truncated clip. A failed write also counts as not playable. The temporary file is deleted
    // when this function returns.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    const auto info = Media::probe(file.fileName(), std::move(stop));
    return info && info->hasVideo() && info->durationSeconds > 0;
}

}  // namespace

KlingVideoGenerator::Hosts KlingVideoGenerator::configuredHosts(const Defaults& defaults)
{
    // Stored addresses are taken as they are; the permission check comes later, at the point where
    // each host is about to be used.
    return Hosts{
        QUrl(defaults.stringValue(queueBaseKey).value_or(QStringLiteral("https://queue.fal.run"))),
        QUrl(defaults.stringValue(accountBaseKey).value_or(QStringLiteral("https://rest.alpha.fal.ai"))),
    };
}

KlingVideoGenerator::KlingVideoGenerator(QString apiKey, KlingQuality quality, QString providerID, Hosts hosts,
                                         std::shared_ptr<Clock> clock, qint64 maxClipBytes)
    : m_apiKey(std::move(apiKey))
    , m_quality(quality)
    , m_providerID(std::move(providerID))
    , m_hosts(std::move(hosts))
    , m_clock(std::move(clock))
    , m_maxClipBytes(maxClipBytes)
{
}

std::expected<QByteArray, VideoGeneratorError> KlingVideoGenerator::generate(const ClipRequest& request,
                                                                             std::stop_token stop) const
{
    // Every failure once a job has been accepted says so: its caller books what the provider bills.
    const auto afterSubmission = [](VideoGeneratorError error) {
        error.submitted = true;
        return std::unexpected(std::move(error));
    };
    // The slot is taken before any traffic and held until generate returns, so polling and
    // downloading count against the cap as well as the submission.
    auto slot = GenerationSlots::shared().acquire(stop);
    if (!slot)
        return std::unexpected(failure(Kind::cancelled));
    Job job;
    // This loop submits at most twice. A first generationFailed falls through to another round
    // with resubmitted set; a second one returns. Other failures of the wait, a timeout among
    // them, return at once without starting another job.
    for (bool resubmitted = false;; resubmitted = true) {
        auto submitted = withRetry(*m_clock, klingAttempts, 0, stop, [&] { return submit(request, stop); });
        if (!submitted)
            return std::unexpected(submitted.error());
        job = *submitted;
        // The clock starts after the job is accepted, so the recorded wait covers the provider's
        // queue and rendering but not the upload. A resubmitted job starts its own measurement,
        // and a failed wait is not recorded.
        const Clock::TimePoint started = m_clock->monotonic();
        auto waited = waitUntilComplete(job.status, stop);
        if (waited) {
            const double waitedSeconds = std::chrono::duration<double>(m_clock->monotonic() - started).count();
            RenderLog::recordGeneration(waitedSeconds, request.duration, *m_clock);
            break;
        }
        if (waited.error().kind != Kind::generationFailed || resubmitted)
            return afterSubmission(waited.error());
    }
    auto clip = withRetry(*m_clock, klingAttempts, 0, stop, [&] { return fetchVideoURL(job.response, stop); });
    if (!clip)
        return afterSubmission(clip.error());
    // Retries here fetch the same finished clip again and never submit a new job.
    auto bytes = withRetry(*m_clock, klingAttempts, 0, stop, [&] { return download(*clip, stop); });
    if (!bytes)
        return afterSubmission(bytes.error());
    return bytes;
}

QByteArray KlingVideoGenerator::jobBody(const ClipRequest& request) const
{
    // The duration goes out as a JSON string, so 5 seconds is sent as "5", and the images travel
    // inside the body as base64 data addresses.
    QJsonObject body{
        {"start_image_url", dataAddress(request.imageJPEGData)},
        {"prompt", request.prompt.isEmpty() ? KlingPrompts::defaultPairPrompt() : request.prompt},
        {"negative_prompt", KlingPrompts::negativePrompt()},
        {"duration", QString::number(request.duration)},
        {"cfg_scale", 0.85},
        {"generate_audio", false},
    };
    // Without an end frame the field is left out altogether, not sent empty.
    if (request.endImageJPEGData)
        body.insert("end_image_url", dataAddress(*request.endImageJPEGData));
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

std::expected<KlingVideoGenerator::Job, VideoGeneratorError> KlingVideoGenerator::submit(const ClipRequest& request,
                                                                                          std::stop_token stop) const
{
    auto reply = send(underBase(m_hosts.queue, KlingQualities::endpoint(m_quality)), "POST", jobBody(request), stop);
    if (!reply) {
        const VideoGeneratorError& error = reply.error();
        // Only requestFailed carries the status and reply text that the credit test needs. A 403
        // saying "exhausted balance" becomes outOfCredits here, while 429 and 401 already have
        // their own kinds from send and pass through unchanged.
        if (error.kind == Kind::requestFailed && APIErrorHelp::indicatesNoCredits(error.statusCode, error.message))
            return std::unexpected(failure(Kind::outOfCredits));
        return std::unexpected(error);
    }
    const auto object = ProviderWire::jsonObject(*reply);
    if (!object)
        return std::unexpected(failure(Kind::badResponse, QStringLiteral("submission reply is not JSON")));
    const QJsonValue status = object->value("status_url");
    const QJsonValue response = object->value("response_url");
    if (!status.isString() || !response.isString())
        return std::unexpected(failure(Kind::badResponse, QStringLiteral("missing status_url/response_url")));
    // Both addresses come from the reply and will later be requested with the key attached, so
    // each must point to the configured queue host before the job is accepted.
    const auto statusUrl = onQueueHost(status.toString());
    if (!statusUrl)
        return std::unexpected(failure(Kind::badResponse, QStringLiteral("bad status_url")));
    const auto responseUrl = onQueueHost(response.toString());
    if (!responseUrl)
        return std::unexpected(failure(Kind::badResponse, QStringLiteral("bad response_url")));
    return Job{*statusUrl, *responseUrl};
}

std::expected<void, VideoGeneratorError> KlingVideoGenerator::waitUntilComplete(const QUrl& status,
                                                                                std::stop_token stop) const
{
    const Clock::TimePoint deadline = m_clock->monotonic() + jobDeadline;
    // The deadline is checked only between rounds, so a poll that begins just before it may still
    // finish and report completion afterwards.
    while (m_clock->monotonic() < deadline) {
        // Sleeping comes first, so the first poll is made one interval after submission and every
        // continue below also passes through a pause. An interrupted sleep is reported as a
        // cancellation.
        if (!m_clock->sleepFor(pollInterval, stop))
            return std::unexpected(failure(Kind::cancelled));
        auto reply = withRetry(*m_clock, klingAttempts, 0, stop, [&] { return send(status, "GET", {}, stop); });
        if (!reply) {
            const VideoGeneratorError& error = reply.error();
            // These errors would not be cured by waiting: a stop, a refused key, or a status below
            // 500 such as 404. Anything else, such as a 503 or a rate limit, keeps the job alive,
            // since it may still be running at the provider.
            if (error.kind == Kind::cancelled || error.kind == Kind::invalidAPIKey
                || (error.kind == Kind::requestFailed && error.statusCode < 500))
                return std::unexpected(error);
            continue;
        }
        const auto object = ProviderWire::jsonObject(*reply);
        // An unreadable status reply is treated as "not finished yet", not as a failed job.
        if (!object || !object->value("status").isString())
            continue;
        const QString state = object->value("status").toString();
        if (state == QLatin1String("COMPLETED"))
            return {};
        // Any state other than these and COMPLETED means keep waiting. generationFailed is the one
        // kind that makes generate submit again.
        if (state == QLatin1String("ERROR") || state == QLatin1String("FAILED"))
            return std::unexpected(failure(Kind::generationFailed, QStringLiteral("fal reported ") + state));
    }
    return std::unexpected(failure(Kind::timedOut));
}

std::expected<QUrl, VideoGeneratorError> KlingVideoGenerator::fetchVideoURL(const QUrl& response,
                                                                             std::stop_token stop) const
{
    auto reply = withRetry(*m_clock, klingAttempts, 0, stop, [&] { return send(response, "GET", {}, stop); });
    if (!reply)
        return std::unexpected(reply.error());
    const auto object = ProviderWire::jsonObject(*reply);
    if (!object)
        return std::unexpected(failure(Kind::badResponse, QStringLiteral("result reply is not JSON")));
    // A missing "video" object turns into an empty one and its "url" into an undefined value, so a
    // malformed result reaches the check below without a special case.
    const QJsonValue url = object->value("video").toObject().value("url");
    const QUrl clip(url.toString(), QUrl::StrictMode);
    if (!url.isString() || !clip.isValid() || clip.scheme().isEmpty())
        return std::unexpected(failure(Kind::badResponse, QStringLiteral("missing video.url in result")));
    // The clip may be on a different host from the queue, so only isPermitted applies here and not
    // onQueueHost.
    if (!isPermitted(clip))
        return std::unexpected(failure(Kind::badResponse, QStringLiteral("clip address is not https")));
    return clip;
}

std::expected<QByteArray, VideoGeneratorError> KlingVideoGenerator::download(const QUrl& clip,
                                                                             std::stop_token stop) const
{
    // No Authorization header is set: the address comes from the provider's reply and may lead to
    // another host, which must not receive the key.
    HttpRequest request;
    request.url = clip;
    request.timeout = clipTimeout;
    request.maxBodyBytes = m_maxClipBytes;
    const auto reply = HttpClient().send(request, stop);
    if (!reply) {
        // An oversized body is reported as a bad response, separately from the network failures
        // that fromHttp translates.
        if (reply.error().kind == HttpError::Kind::tooLarge)
            return std::unexpected(failure(Kind::badResponse, QStringLiteral("clip larger than allowed")));
        return std::unexpected(VideoGeneratorError::fromHttp(reply.error()));
    }
    // Only 200 counts, so a partial 206 reply is refused before its bytes are probed.
    if (reply->status != 200)
        return std::unexpected(failure(Kind::requestFailed, QStringLiteral("clip download failed"), reply->status));
    if (!isPlayableVideo(reply->body, stop))
        return std::unexpected(failure(Kind::badResponse, QStringLiteral("downloaded clip is not playable video")));
    return reply->body;
}

std::expected<QByteArray, VideoGeneratorError> KlingVideoGenerator::send(const QUrl& url, const QByteArray& method,
                                                                         const std::optional<QByteArray>& body,
                                                                         std::stop_token stop) const
{
    // This runs before the key is read, so the key cannot go to another host. The configured base
    // is checked too, because matching an address against it proves nothing if the base itself is
    // not permitted.
    if (!isPermitted(m_hosts.queue) || !onQueueHost(url.toString()))
        return std::unexpected(failure(Kind::badResponse, QStringLiteral("address is not the queue host")));
    const auto authorization = keyHeaderValue(m_apiKey);
    if (!authorization)
        return std::unexpected(authorization.error());
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.timeout = queueTimeout;
    request.headers.append({QByteArray("Authorization"), *authorization});
    if (body) {
        request.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
        request.body = *body;
    }
    const auto reply = HttpClient().send(request, stop);
    if (!reply)
        return std::unexpected(VideoGeneratorError::fromHttp(reply.error()));
    if (reply->status >= 200 && reply->status <= 299)
        return reply->body;
    if (reply->status == 429)
        return std::unexpected(failure(Kind::rateLimited));
    // Only 401 is taken as a bad key. A 403 goes on as requestFailed with its text, which lets
    // submit recognize an empty account.
    if (reply->status == 401)
        return std::unexpected(failure(Kind::invalidAPIKey));
    // The reply text ends up in an error message that may be shown, so the key is taken out of it
    // first.
    return std::unexpected(failure(Kind::requestFailed, withoutKey(QString::fromUtf8(reply->body), m_apiKey),
                                   reply->status));
}

std::optional<QUrl> KlingVideoGenerator::onQueueHost(const QString& text) const
{
    const QUrl url(text, QUrl::StrictMode);
    // A missing port counts as 443 on both sides, so an address with ":443" matches a base without
    // a port. The host is compared without regard to case, and an address with a user name or
    // password in it is refused.
    if (!url.isValid() || !isPermitted(url) || url.scheme() != m_hosts.queue.scheme()
        || url.host().compare(m_hosts.queue.host(), Qt::CaseInsensitive) != 0
        || url.port(443) != m_hosts.queue.port(443) || !url.userInfo().isEmpty())
        return std::nullopt;
    return url;
}

std::expected<bool, VideoGeneratorError> KlingVideoGenerator::validateKey(const QString& key, const Hosts& hosts,
                                                                          std::stop_token stop)
{
    if (!isPermitted(hosts.queue))
        return std::unexpected(failure(Kind::badResponse, QStringLiteral("address is not the queue host")));
    const auto authorization = keyHeaderValue(key);
    if (!authorization)
        return std::unexpected(authorization.error());
    HttpRequest request;
    request.method = "POST";
    request.url = underBase(hosts.queue, KlingQualities::endpoint(KlingQuality::standard));
    request.timeout = accountTimeout;
    request.headers = {{"Authorization", *authorization}, {"Content-Type", "application/json"}};
    // The empty object lacks everything a job needs, so the request tests the key without
    // describing a clip to make.
    request.body = "{}";
    const auto reply = HttpClient().send(request, stop);
    if (!reply)
        return std::unexpected(VideoGeneratorError::fromHttp(reply.error()));
    // Unlike send, this also reads 403 as a rejected key, since there is no job here whose credit
    // state could explain it.
    if (reply->status == 401 || reply->status == 403)
        return std::unexpected(failure(Kind::invalidAPIKey));
    // A 422 is a complaint about the empty body, not about the key, so it counts as success.
    if (reply->status == 422 || (reply->status >= 200 && reply->status <= 299))
        return true;
    return std::unexpected(failure(Kind::requestFailed, withoutKey(QString::fromUtf8(reply->body), key), reply->status));
}

namespace {

std::expected<HttpResponse, VideoGeneratorError> billingReply(const QString& key, const QUrl& account,
                                                              std::stop_token stop)
{
    const auto authorization = keyHeaderValue(key);
    if (!authorization)
        return std::unexpected(authorization.error());
    HttpRequest request;
    // The resulting address ends in "/v1/account/billing?expand=credits"; the balance is looked up
    // in the "credits" object of that reply.
    request.url = underBase(account, QStringLiteral("v1/account/billing"), QStringLiteral("expand=credits"));
    request.timeout = accountTimeout;
    request.headers = {{"Authorization", *authorization}};
    auto reply = HttpClient().send(request, stop);
    if (!reply)
        return std::unexpected(VideoGeneratorError::fromHttp(reply.error()));
    return std::move(*reply);
}

std::optional<double> balanceIn(const QByteArray& body)
{
    const auto object = ProviderWire::jsonObject(body);
    const QJsonValue balance = object ? object->value("credits").toObject().value("current_balance") : QJsonValue();
    // A balance that is missing or sent as a string gives none, while a numeric 0 is returned as
    // 0, so callers can tell "unknown" from "empty".
    if (!balance.isDouble())
        return std::nullopt;
    return balance.toDouble();
}

}  // namespace

std::expected<std::optional<double>, VideoGeneratorError> KlingVideoGenerator::fetchBalance(const QString& key,
                                                                                            const Hosts& hosts,
                                                                                            std::stop_token stop)
{
    // An account host that is not permitted gives an unknown balance, not an error, and the key is
    // not sent. A status other than 200 is treated the same way, 401 included. Errors are left for
    // an unusable key or a failed request.
    if (!isPermitted(hosts.account))
        return std::optional<double>();
    const auto reply = billingReply(key, hosts.account, stop);
    if (!reply)
        return std::unexpected(reply.error());
    if (reply->status != 200)
        return std::optional<double>();
    return balanceIn(reply->body);
}

