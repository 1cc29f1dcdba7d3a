#pragma once

#include "Platform/Tasks.h"
#include "Services/Geocoding/Geocoder.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

// Hands typed address fragments to the geocoder and keeps its latest answer. A fragment that
// trims to the last one sends nothing; a blank one stops the pending ask and empties the list;
// a failed ask empties it too. Only the answer to the last fragment is taken. Main thread; the
// geocoder runs on the shared pool.
class AddressCompleter : public QObject {
    Q_OBJECT
public:
    // Without a geocoder nothing is ever asked.
    explicit AddressCompleter(std::shared_ptr<const Geocoder> geocoder, QObject* parent = nullptr);
    ~AddressCompleter() override;

    // The geocoder the application's address fields use; none until the application sets one.
    static std::shared_ptr<const Geocoder> standardGeocoder();
    static void setStandardGeocoder(std::shared_ptr<const Geocoder> geocoder);

    void update(const QString& query);
    const QList<AddressSuggestion>& results() const { return m_results; }
    void clearResults();
    const QString& lastQuery() const { return m_lastQuery; }

signals:
    void resultsChanged();

private:
    void setResults(QList<AddressSuggestion> results);

    std::shared_ptr<const Geocoder> m_geocoder;
    QList<AddressSuggestion> m_results;
    QString m_lastQuery;
    TaskHandle m_pending;
    quint64 m_asked = 0;
};
