#include "support/FakeHttpServer.h"

#include <httplib.h>

#include <openssl/evp.h>
#include <openssl/x509.h>

struct FakeHttpServer::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    QList<Request> requests;
    Reply reply;
    QMap<QByteArray, Reply> replies;  // by path
    QMap<QByteArray, QList<Reply>> turns;  // by path, taken in order, the last one kept
    QMap<QByteArray, int> counts;     // by path
    Gate gate;
    bool closing = false;

    void handle(const httplib::Request& in, httplib::Response& out)
    {
        Request request{QByteArray::fromStdString(in.method), QByteArray::fromStdString(in.target), {},
                        QByteArray::fromStdString(in.body)};
        for (const auto& [name, value] : in.headers)
            request.headers.insert(QByteArray::fromStdString(name).toLower(), QByteArray::fromStdString(value));

        const QByteArray path = QByteArray::fromStdString(in.path);
        std::unique_lock lock(mutex);
        requests.append(request);
        ++counts[path];
        changed.notify_all();
        QList<Reply>& queue = turns[path];
        const std::optional<Reply> refused = gate ? gate(request) : std::nullopt;
        const Reply now = refused ? *refused
            : queue.isEmpty()     ? replies.value(path, reply)
                                  : (queue.size() > 1 ? queue.takeFirst() : queue.first());
        switch (now.behaviour) {
        case Reply::Behaviour::answer:
            out.status = now.status;
            for (const auto& [name, value] : now.headers)
                out.set_header(name.toStdString(), value.toStdString());
            out.set_content(now.body.toStdString(), now.contentType.toStdString());
            break;
        case Reply::Behaviour::hang:
            changed.wait(lock, [this] { return closing; });
            out.status = 503;
            break;
        case Reply::Behaviour::drop:
            out.status = now.status;
            out.set_content_provider(size_t(now.body.size() + 100), now.contentType.toStdString(),
                                     [](size_t, size_t, httplib::DataSink&) { return false; });
            break;
        }
    }
};

namespace {

// A certificate for 127.0.0.1 that nobody vouches for, valid for the next hour.
std::unique_ptr<httplib::Server> selfSignedServer()
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    auto server = std::make_unique<httplib::SSLServer>(certificate, key);  // holds its own references
    X509_free(certificate);
    EVP_PKEY_free(key);
    return server;
}

}  // namespace

FakeHttpServer::FakeHttpServer(Scheme scheme)
    : m_scheme(scheme)
    , m_state(std::make_shared<State>())
    , m_server(scheme == Scheme::https ? selfSignedServer() : std::make_unique<httplib::Server>())
{
    const auto handler = [state = m_state](const httplib::Request& in, httplib::Response& out) { state->handle(in, out); };
    const std::string any = ".*";
    m_server->Get(any, handler).Post(any, handler).Put(any, handler).Patch(any, handler).Delete(any, handler);
    m_server->set_keep_alive_timeout(1);
    // The socket listens from here on, so a request made before the thread below runs waits.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([server = m_server.get()] { server->listen_after_bind(); });
    // A stop before the accept loop has begun would go unseen and leave the thread running.
    while (m_port > 0 && !m_server->is_running())
        std::this_thread::yield();
}

FakeHttpServer::~FakeHttpServer()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->closing = true;
    }
    m_state->changed.notify_all();
    m_server->stop();
    m_thread.join();
}

QString FakeHttpServer::baseUrl() const
{
    const QString scheme = m_scheme == Scheme::https ? QStringLiteral("https") : QStringLiteral("http");
    return QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(m_port);
}

void FakeHttpServer::setReply(const Reply& reply)
{
    std::lock_guard lock(m_state->mutex);
    m_state->reply = reply;
}

void FakeHttpServer::setReply(const QByteArray& path, const Reply& reply)
{
    std::lock_guard lock(m_state->mutex);
    m_state->replies.insert(path, reply);
    m_state->turns.remove(path);  // replies given in turn earlier would otherwise still answer first
}

void FakeHttpServer::setReplies(const QByteArray& path, const QList<Reply>& replies)
{
    std::lock_guard lock(m_state->mutex);
    m_state->turns.insert(path, replies);
}

void FakeHttpServer::setGate(Gate gate)
{
    std::lock_guard lock(m_state->mutex);
    m_state->gate = std::move(gate);
}

int FakeHttpServer::count(const QByteArray& path) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->counts.value(path);
}

QList<FakeHttpServer::Request> FakeHttpServer::requests() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->requests;
}

bool FakeHttpServer::waitForRequests(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_state->mutex);
    return m_state->changed.wait_for(lock, timeout, [&] { return m_state->requests.size() >= count; });
}
