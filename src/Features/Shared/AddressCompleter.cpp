/*
 * Turns a changing address fragment into a list of suggestions. A new fragment cancels the
 * previous ask and takes a number, a pool task queries the geocoder, and the callback stores the
 * answer through one setter that announces only real changes.
 */
#include "Features/Shared/AddressCompleter.h"

namespace {

std::shared_ptr<const Geocoder>& standardSlot()
{
    static std::shared_ptr<const Geocoder> geocoder;
    return geocoder;
}

}  // namespace

AddressCompleter::AddressCompleter(std::shared_ptr<const Geocoder> geocoder, QObject* parent)
    : QObject(parent)
    , m_geocoder(std::move(geocoder))
{
}

AddressCompleter::~AddressCompleter()
{
    m_pending.cancel();
}

std::shared_ptr<const Geocoder> AddressCompleter::standardGeocoder()
{
    return standardSlot();
}

void AddressCompleter::setStandardGeocoder(std::shared_ptr<const Geocoder> geocoder)
{
    standardSlot() = std::move(geocoder);
}

void AddressCompleter::update(const QString& query)
{
    const QString trimmed = query.trimmed();
    if (trimmed == m_lastQuery)
        return;
    m_lastQuery = trimmed;
    m_pending.cancel();
    // Counted before the blank check, so blanking the field also outdates an ask under way: if ask
    // 3 is running, the count becomes 4 and answer 3 is dropped.
    const quint64 asked = ++m_asked;
    if (trimmed.isEmpty()) {
        setResults({});
        return;
    }
    if (!m_geocoder)
        return;
    // The task holds its own share of the geocoder and its own copy of the text, so it reads no
    // member from the pool thread.
    m_pending = Tasks::shared().run(
        [geocoder = m_geocoder, trimmed](std::stop_token stop) { return geocoder->complete(trimmed, stop); }, this,
        [this, asked](std::expected<QList<AddressSuggestion>, GeocodeError> answer) {
            // An answer to an older fragment is no answer to what the field holds now.
            if (asked != m_asked)
                return;
            setResults(answer ? *answer : QList<AddressSuggestion>());
        });
}

void AddressCompleter::clearResults()
{
    setResults({});
}

void AddressCompleter::setResults(QList<AddressSuggestion> results)
{
    if (results == m_results)
        return;
    m_results = std::move(results);
    emit resultsChanged();
}
