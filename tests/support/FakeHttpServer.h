#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace httplib {
class Server;
}

// A web server on a free loopback port for one test: it records every request and answers
// each one as told. Over https it shows a freshly made self-signed certificate, which a client
// that verifies certificates must refuse.
class FakeHttpServer {
public:
    enum class Scheme { http, https };

    struct Request {
        QByteArray method;
        QByteArray path;                    // with the query, as sent
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;

        QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    };

    struct Reply {
        enum class Behaviour {
            answer,
            hang,  // holds the request without answering until the server goes
            drop,  // sends the status line and headers, then closes without the promised body
        };
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        Behaviour behaviour = Behaviour::answer;
        QList<std::pair<QByteArray, QByteArray>> headers = {};  // sent with an answer, e.g. "Location"

        static Reply hanging() { return {0, {}, {}, Behaviour::hang}; }
        static Reply dropping(int status = 200) { return {status, {}, {}, Behaviour::drop}; }
    };

    explicit FakeHttpServer(Scheme scheme = Scheme::http);
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    // "http://127.0.0.1:<port>", no trailing slash.
    QString baseUrl() const;
    int port() const { return m_port; }

    // How every later request is answered, unless its path has a reply of its own.
    void setReply(const Reply& reply);
    // How later requests for this path (without the query) are answered.
    void setReply(const QByteArray& path, const Reply& reply);
    // Answers later requests for this path with these replies in turn, the last one repeating.
    void setReplies(const QByteArray& path, const QList<Reply>& replies);
    // Asked first about every later request: a reply it gives is sent instead of the usual one,
    // and the usual replies are not used up. Called on the server's thread.
    using Gate = std::function<std::optional<Reply>(const Request&)>;
    void setGate(Gate gate);
    // Requests so far for this path, without the query.
    int count(const QByteArray& path) const;

    QList<Request> requests() const;
    // Waits until at least count requests have arrived; false when the timeout passes first.
    bool waitForRequests(int count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    struct State;

    Scheme m_scheme;
    std::shared_ptr<State> m_state;
    std::unique_ptr<httplib::Server> m_server;
    int m_port = -1;
    std::thread m_thread;
};
