#pragma once

#include <QString>

// Why a check for updates ended without an offer. Every case leaves the installed application
// and any earlier download exactly as they were.
struct UpdateError {
    enum class Code {
        notConfigured,             // no feed address or no usable public key in the settings
        network,                   // the feed, its signature or the download could not be fetched
        feedSignatureInvalid,      // the feed's signature is missing, malformed or not the key's
        feedMalformed,             // a signed feed that does not say what to download
        downloadSignatureInvalid,  // the downloaded file is not the one the feed signed for
        saveFailed,                // the verified file could not be written
        cancelled,
    };

    Code code = Code::network;
    QString detail;

    bool isCancelled() const { return code == Code::cancelled; }
    QString description() const;
};
