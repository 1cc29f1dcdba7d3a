#pragma once

#include "Services/Keychain/KeychainStore.h"

#include <QWidget>

// The one-line credit "Powered by" + the provider's mark + its name, placed beside an AI feature.
// Its natural size; reads no settings. Main thread.
class PoweredByBadge : public QWidget {
    Q_OBJECT
public:
    explicit PoweredByBadge(KeychainStore::Provider provider, QWidget* parent = nullptr);

    // "This feature is powered by Claude." and the like.
    static QString helpText(KeychainStore::Provider provider);
};
