#pragma once

#include "Services/VideoGenerator/KlingVideoGenerator.h"
#include "support/FakeHttpServer.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <memory>

// The image-to-video queue and account hosts on one loopback server, speaking their wire format.
// By default every job completes at once and its clip downloads, and a job without a picture (the
// empty job of a key check) is refused with 422 as the queue refuses it; each step can be told
// to answer slowly, fail, rate-limit, run out of credits or never finish.
class FakeVideoQueue {
public:
    using Reply = FakeHttpServer::Reply;

    static inline const QByteArray statusPath = "/requests/job-1/status";
    static inline const QByteArray resultPath = "/requests/job-1";
    static inline const QByteArray clipPath = "/files/clip.mp4";
    static inline const QByteArray balancePath = "/v1/account/billing";

    explicit FakeVideoQueue(QByteArray clipBytes);

    KlingVideoGenerator::Hosts hosts() const;
    FakeHttpServer& server() { return m_server; }
    static QByteArray submitPath(KlingQuality quality);

    // Each step answers these replies in turn, the last one repeating. Told how to answer a
    // submission, the queue answers the empty job so too.
    void setSubmitReplies(const QList<Reply>& replies, KlingQuality quality = KlingQuality::standard);
    void setStatusReplies(const QList<Reply>& replies) { m_server.setReplies(statusPath, replies); }
    void setResultReplies(const QList<Reply>& replies) { m_server.setReplies(resultPath, replies); }
    void setClipReplies(const QList<Reply>& replies) { m_server.setReplies(clipPath, replies); }

    // The submission reply naming these two addresses.
    static Reply submitted(const QString& statusUrl, const QString& responseUrl);
    Reply submittedHere() const;
    static Reply status(const QString& state);
    static Reply result(const QString& clipUrl);
    static Reply error(int status, const QByteArray& body = {});
    static Reply balance(double dollars);
    QString url(const QByteArray& path) const;

    // The queue's answer to a job without a picture.
    static Reply emptyJobRefused();

private:
    FakeHttpServer m_server;
    std::shared_ptr<std::atomic<bool>> m_refusesEmptyJobs = std::make_shared<std::atomic<bool>>(true);
};
