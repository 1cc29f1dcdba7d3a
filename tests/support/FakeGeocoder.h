#pragma once

#include "Services/Geocoding/Geocoder.h"

#include <QHash>
#include <QStringList>

#include <mutex>

// A geocoder that answers from a script: each fragment gets the suggestions set for it (none by
// default), or a failure; every fragment asked is recorded. Safe from any worker.
class FakeGeocoder : public Geocoder {
public:
    void answer(const QString& fragment, QList<AddressSuggestion> suggestions)
    {
        std::lock_guard lock(m_mutex);
        m_answers.insert(fragment, std::move(suggestions));
    }
    void fail(const QString& fragment)
    {
        std::lock_guard lock(m_mutex);
        m_failing.append(fragment);
    }
    QStringList asked() const
    {
        std::lock_guard lock(m_mutex);
        return m_asked;
    }

    std::expected<QList<AddressSuggestion>, GeocodeError> complete(const QString& fragment,
                                                                  std::stop_token) const override
    {
        std::lock_guard lock(m_mutex);
        m_asked.append(fragment);
        if (m_failing.contains(fragment))
            return std::unexpected(GeocodeError{GeocodeError::Kind::transport});
        return m_answers.value(fragment);
    }

private:
    mutable std::mutex m_mutex;
    QHash<QString, QList<AddressSuggestion>> m_answers;
    QStringList m_failing;
    mutable QStringList m_asked;
};
