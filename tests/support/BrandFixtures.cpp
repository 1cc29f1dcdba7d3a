/*
 * Supplies the branding tests with file references, parsed JSON objects and sorted key lists.
 */
#include "support/BrandFixtures.h"

#include <gtest/gtest.h>

namespace BrandFixtures {

FileRef ref(const QString& path)
{
    return FileRef{path, std::nullopt, std::nullopt};
}

QJsonObject object(const char* json)
{
    auto document = Json::parse(QByteArray(json));
    // EXPECT doesn't stop the test, so a parse failure still needs the empty object returned
    // below.
    EXPECT_TRUE(document && document->isObject()) << json;
    return document ? document->object() : QJsonObject();
}

QStringList keys(const QJsonObject& object)
{
    QStringList out = object.keys();
    out.sort();
    return out;
}

}  // namespace BrandFixtures
