/*
 * Plays a whole job through replies that link to each other: the submission names the status and
 * result addresses, and the result names the clip's, all on the same server. The constructor loads
 * a job that succeeds, and a gate looks at submissions to refuse those without a picture. Tests
 * replace single steps through the setters.
 */
#include "support/FakeVideoQueue.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

FakeHttpServer::Reply json(const QJsonObject& object)
{
    return {200, QJsonDocument(object).toJson(QJsonDocument::Compact)};
}

}  // namespace

FakeVideoQueue::FakeVideoQueue(QByteArray clipBytes)
{
    // Each quality has its own submission path, so each needs its own reply.
    for (KlingQuality quality : KlingQualities::all())
        m_server.setReply(submitPath(quality), submittedHere());
    m_server.setReply(statusPath, status("COMPLETED"));
    m_server.setReply(resultPath, result(url(clipPath)));
    m_server.setReply(clipPath, {200, std::move(clipBytes), "video/mp4"});
    m_server.setReply(balancePath, balance(12.5));
    QList<QByteArray> submits;
    for (KlingQuality quality : KlingQualities::all())
        submits.append(submitPath(quality));
    // The gate holds a copy of the path list and shares the flag, so it sees setSubmitReplies()
    // clear it later. An empty optional leaves the request to the replies set for its path.
    m_server.setGate([submits, refuses = m_refusesEmptyJobs](const FakeHttpServer::Request& request) -> std::optional<Reply> {
        if (!*refuses || request.method != "POST" || !submits.contains(request.path))
            return std::nullopt;
        // A body that is not a JSON object parses to an empty one, so it is refused as a job
        // without a picture.
        const QJsonObject job = QJsonDocument::fromJson(request.body).object();
        if (job.contains(QStringLiteral("start_image_url")))
            return std::nullopt;
        return emptyJobRefused();
    });
}

FakeVideoQueue::Reply FakeVideoQueue::emptyJobRefused()
{
    return {422, R"({"detail":[{"loc":["body","start_image_url"],"msg":"field required","type":"missing"}]})"};
}

KlingVideoGenerator::Hosts FakeVideoQueue::hosts() const
{
    // Both hosts are the same server; their requests differ only by path.
    return {QUrl(m_server.baseUrl()), QUrl(m_server.baseUrl())};
}

QByteArray FakeVideoQueue::submitPath(KlingQuality quality)
{
    return "/" + KlingQualities::endpoint(quality).toUtf8();
}

// Lifts the refusal of empty jobs for every quality, not just the one given, and nothing here
// turns it on again.
void FakeVideoQueue::setSubmitReplies(const QList<Reply>& replies, KlingQuality quality)
{
    *m_refusesEmptyJobs = false;
    m_server.setReplies(submitPath(quality), replies);
}

QString FakeVideoQueue::url(const QByteArray& path) const
{
    return m_server.baseUrl() + QString::fromUtf8(path);
}

FakeVideoQueue::Reply FakeVideoQueue::submitted(const QString& statusUrl, const QString& responseUrl)
{
    // The fixed id matches the "job-1" in statusPath and resultPath.
    return json({{"request_id", "job-1"}, {"status_url", statusUrl}, {"response_url", responseUrl}});
}

FakeVideoQueue::Reply FakeVideoQueue::submittedHere() const
{
    return submitted(url(statusPath), url(resultPath));
}

FakeVideoQueue::Reply FakeVideoQueue::status(const QString& state)
{
    return json({{"status", state}});
}

FakeVideoQueue::Reply FakeVideoQueue::result(const QString& clipUrl)
{
    return json({{"video", QJsonObject{{"url", clipUrl}, {"content_type", "video/mp4"}}}});
}

FakeVideoQueue::Reply FakeVideoQueue::error(int status, const QByteArray& body)
{
    // An empty body is replaced by a small JSON one, so the reply carries a body in either case.
    return {status, body.isEmpty() ? QByteArray(R"({"detail":"error"})") : body};
}

FakeVideoQueue::Reply FakeVideoQueue::balance(double dollars)
{
    return json({{"credits", QJsonObject{{"current_balance", dollars}}}});
}
