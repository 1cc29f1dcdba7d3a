#pragma once

#include <QUrl>

#include <optional>

// When the lookup page loads: only when the address it is to show differs from the one it last
// asked for, so redrawing the sheet on every typed fact never reloads the page (nor throws away
// where the user has browsed to inside it).
class LookupLoadRule {
public:
    // Whether `url` must be loaded now; when so, it becomes the last one asked for.
    bool shouldLoad(const QUrl& url)
    {
        if (m_lastLoaded && *m_lastLoaded == url)
            return false;
        m_lastLoaded = url;
        return true;
    }
    const std::optional<QUrl>& lastLoaded() const { return m_lastLoaded; }

private:
    std::optional<QUrl> m_lastLoaded;
};
