/*
 * Starts access on each given location and ties the matching stops to the session's destructor.
 */
#include "Platform/AccessSession.h"

#include "Platform/SecurityScope.h"

std::shared_ptr<AccessSession> AccessSession::make(const QList<std::optional<FileRef>>& refs)
{
    // std::make_shared cannot reach the private constructor, hence the plain new.
    std::shared_ptr<AccessSession> session(new AccessSession());
    for (const auto& ref : refs) {
        if (!ref)
            continue;
        const QString location = ref->url();
        // Only successful starts are recorded, so the destructor never stops an access that did
        // not start.
        if (SecurityScope::startAccess(location))
            session->m_tokens.append(location);
    }
    return session;
}

std::shared_ptr<AccessSession> AccessSession::make(const QList<FileRef>& refs)
{
    QList<std::optional<FileRef>> optionals;
    optionals.reserve(refs.size());
    for (const FileRef& ref : refs)
        optionals.append(ref);
    return make(optionals);
}

AccessSession::~AccessSession()
{
    for (const QString& location : m_tokens)
        SecurityScope::stopAccess(location);
}
