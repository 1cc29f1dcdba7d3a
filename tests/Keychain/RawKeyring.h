#pragma once

#include "Services/Keychain/KeychainStore.h"

#include <qt6keychain/keychain.h>

#include <gtest/gtest.h>

// The keyring tests' own access to the private session's items.
namespace RawKeyring {

inline const QString kAccount = KeychainStore::account(KeychainStore::Provider::fal);

// Raw access to either service, past the store's trimming and checks, to seed and inspect items.
struct RawItem {
    QKeychain::Error error;
    QByteArray data;
};

// Raw jobs, like the store's, run on the keyring thread.
inline RawItem rawRead(const char* service, const QString& account = kAccount)
{
    RawItem item;
    KeychainStore::runOnKeyringThread([&] {
        QKeychain::ReadPasswordJob job(QString::fromLatin1(service));
        job.setKey(account);
        KeychainStore::runToEnd(job);
        item = {job.error(), job.binaryData()};
    });
    return item;
}

inline void rawWrite(const char* service, const QByteArray& data, const QString& account = kAccount)
{
    QKeychain::Error error = QKeychain::OtherError;
    QString message;
    KeychainStore::runOnKeyringThread([&] {
        QKeychain::WritePasswordJob job(QString::fromLatin1(service));
        job.setKey(account);
        job.setBinaryData(data);
        KeychainStore::runToEnd(job);
        error = job.error();
        message = job.errorString();
    });
    ASSERT_EQ(error, QKeychain::NoError) << message.toStdString();
}

inline void rawDelete(const char* service, const QString& account)
{
    KeychainStore::runOnKeyringThread([&] {
        QKeychain::DeletePasswordJob job(QString::fromLatin1(service));
        job.setKey(account);
        KeychainStore::runToEnd(job);
    });
}

}  // namespace RawKeyring
