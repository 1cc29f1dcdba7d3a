#pragma once

#include "Services/Geocoding/Geocoder.h"

#include <QJsonDocument>

#include <chrono>

class Defaults;

// The geocoder over an HTTP address-autocomplete service that answers GeoJSON (a feature
// collection whose features carry the address parts in their properties). The service's base
// address is a setting with no default: while it is unset, or outbound web actions are off,
// nothing is sent. Both are read at every call.
class AutocompleteGeocoder : public Geocoder {
public:
    static inline const QString baseKey = QStringLiteral("geocoder.autocompleteBase");
    static constexpr int resultLimit = 5;
    static constexpr std::chrono::milliseconds timeout{10'000};

    explicit AutocompleteGeocoder(const Defaults& defaults) : m_defaults(defaults) {}

    std::expected<QList<AddressSuggestion>, GeocodeError> complete(const QString& fragment,
                                                                  std::stop_token stop = {}) const override;

    // The suggestions of a reply, in its order; features without a street line are skipped.
    static std::expected<QList<AddressSuggestion>, GeocodeError> readReply(const QByteArray& body);

private:
    const Defaults& m_defaults;
};
