// Platform (the top folder): JSON, log, clock, tasks, fonts, defaults, file references, and what
// a file's first bytes say it is. Uses Platform/Files alone; Media, Svg, Stills, Xmp build on it.
#pragma once

#include "Platform/FileRef.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Access to a set of user locations for the length of one job. Access starts when the session
// is made and stops, once per start, when the last holder lets go of it; keep it alive until
// the job's last file operation has finished.
class AccessSession {
public:
    static std::shared_ptr<AccessSession> make(const QList<std::optional<FileRef>>& refs);
    static std::shared_ptr<AccessSession> make(const QList<FileRef>& refs);

    ~AccessSession();
    AccessSession(const AccessSession&) = delete;
    AccessSession& operator=(const AccessSession&) = delete;

    // The locations on which access started, in the order of the references given.
    const QList<QString>& tokens() const { return m_tokens; }

private:
    AccessSession() = default;
    QList<QString> m_tokens;
};
