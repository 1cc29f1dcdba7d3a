#pragma once

#include <QList>
#include <QString>

#include <expected>
#include <stop_token>

// One address completion as a list shows it: the street line and the place below it.
struct AddressSuggestion {
    QString title;
    QString subtitle;  // may be empty

    bool operator==(const AddressSuggestion&) const = default;
};

// Why no completions came. None of these is shown to the user: a list just stays empty.
struct GeocodeError {
    enum class Kind {
        notConfigured,  // no service address is set: nothing was sent
        outboundOff,    // outbound web actions are off: nothing was sent
        transport,
        http,
        unreadableReply,
        cancelled,
    };
    Kind kind = Kind::transport;
    int status = 0;  // http

    QString description() const;
};

// Completes a typed address fragment into whole addresses. Blocking: call it on a worker, whose
// stop token ends the call. Implementations are safe to call from any worker.
class Geocoder {
public:
    virtual ~Geocoder() = default;
    virtual std::expected<QList<AddressSuggestion>, GeocodeError> complete(const QString& fragment,
                                                                          std::stop_token stop = {}) const = 0;
};
