#include "Platform/Xmp.h"
#include "support/BoxFixtures.h"
#include "support/StillFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace StillFixtures;

namespace {

const XmpNamespace kProbe{QStringLiteral("http://ns.quintara.test/probe/1.0/"), QStringLiteral("probe")};

XmpProperty text(const char* path, const char* value)
{
    return XmpProperty{QString::fromUtf8(path), {QString::fromUtf8(value)}, false};
}

XmpProperty bag(const char* path, QStringList values)
{
    return XmpProperty{QString::fromUtf8(path), std::move(values), true};
}

std::optional<XmpProperty> property(const std::expected<QList<XmpProperty>, ImageError>& properties, const char* path)
{
    if (properties)
        for (const XmpProperty& p : *properties)
            if (p.path == QLatin1StringView(path))
                return p;
    return std::nullopt;
}

XmpUpdate probeUpdate(QList<XmpProperty> properties)
{
    return XmpUpdate{{kProbe}, {kProbe.prefix}, std::move(properties)};
}

}  // namespace

class XmpStillTest : public ::testing::TestWithParam<const char*> {};

TEST_P(XmpStillTest, writeCopyMergesIntoTheMetadataAndKeepsTheImageDataByteForByte)
{
    QTemporaryDir dir;
    const bool jpeg = QByteArray(GetParam()) == "JPG";
    const QString source = dir.filePath(jpeg ? QStringLiteral("a.jpg") : QStringLiteral("a.png"));
    const QString earlier = dir.filePath(QStringLiteral("earlier"));
    const QString tagged = dir.filePath(QStringLiteral("tagged"));
    ASSERT_TRUE(writeStill(source, GetParam()));
    const QByteArray original = readAll(source);

    // Metadata of another tool and a probe property that a later write replaces.
    ASSERT_TRUE(Xmp::writeCopy(source, earlier,
                               XmpUpdate{{kProbe}, {}, {text("photoshop:City", "Austin"), text("probe:old", "stale")}})
                    .has_value());
    ASSERT_TRUE(Xmp::writeCopy(earlier, tagged,
                               probeUpdate({text("probe:zone", "K"), bag("dc:subject", {"zone:K", "code:K_02V"})}))
                    .has_value());

    EXPECT_EQ(readAll(source), original);
    const QByteArray written = readAll(tagged);
    if (jpeg)
        EXPECT_EQ(jpegScanData(written), jpegScanData(original));
    else
        EXPECT_EQ(pngImageData(written), pngImageData(original));
    EXPECT_FALSE((jpeg ? jpegScanData(written) : pngImageData(written)).isEmpty());

    const auto read = Xmp::readImage(tagged);
    ASSERT_TRUE(read);
    EXPECT_EQ(property(read, "photoshop:City"), text("photoshop:City", "Austin"));
    EXPECT_EQ(property(read, "probe:zone"), text("probe:zone", "K"));
    EXPECT_EQ(property(read, "dc:subject"), bag("dc:subject", {"zone:K", "code:K_02V"}));
    EXPECT_FALSE(property(read, "probe:old")) << "cleared prefixes drop older properties";
    EXPECT_EQ(Xmp::imageMimeType(tagged), jpeg ? QStringLiteral("image/jpeg") : QStringLiteral("image/png"));
}

INSTANTIATE_TEST_SUITE_P(Formats, XmpStillTest, ::testing::Values("JPG", "PNG"));

TEST(XmpTest, failedWritesLeaveTheDestinationAsItWas)
{
    QTemporaryDir dir;
    const QString notImage = dir.filePath(QStringLiteral("notes.jpg"));
    const QString destination = dir.filePath(QStringLiteral("out.jpg"));
    {
        QFile f(notImage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just some words");
    }
    {
        QFile f(destination);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous");
    }
    const XmpUpdate update = probeUpdate({text("probe:zone", "K")});
    const auto garbage = Xmp::writeCopy(notImage, destination, update);
    ASSERT_FALSE(garbage.has_value());
    EXPECT_EQ(garbage.error().path, notImage) << "named by the source, not by the staging copy";
    EXPECT_FALSE(garbage.error().detail.isEmpty()) << "the library's own message";
    const auto missing = Xmp::writeCopy(dir.filePath(QStringLiteral("missing.jpg")), destination, update);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().code, ImageError::Code::openFailed);
    EXPECT_EQ(readAll(destination), QByteArray("previous"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no staging file left behind";

    for (const auto& failure : {Xmp::readImage(notImage).error(), Xmp::imageMimeType(notImage).error()}) {
        EXPECT_EQ(failure.path, notImage);
        EXPECT_FALSE(failure.detail.isEmpty()) << "the library's own message";
    }
    const QString plain = dir.filePath(QStringLiteral("plain.png"));
    ASSERT_TRUE(writeStill(plain, "PNG"));
    const auto untagged = Xmp::readImage(plain);
    ASSERT_TRUE(untagged.has_value()) << "a still without XMP is no failure";
    EXPECT_TRUE(untagged->isEmpty());
}

TEST(XmpTest, parsesPacketsWithinBounds)
{
    const QByteArray packet = BoxFixtures::xmpPacket("http://ns.quintara.test/probe/1.0/", "probe", "zone", "K");
    EXPECT_EQ(property(Xmp::parsePacket(packet), "probe:zone"), text("probe:zone", "K"));
    EXPECT_EQ(property(Xmp::parsePacket(packet + QByteArray(64, '\0')), "probe:zone"), text("probe:zone", "K"));

    EXPECT_EQ(Xmp::parsePacket("<x:xmpmeta><unclosed").error().code, ImageError::Code::decodeFailed);
    EXPECT_FALSE(Xmp::parsePacket({}).has_value());
    QByteArray huge = packet;
    huge.append(QByteArray(Xmp::kMaxPacketBytes, ' '));
    EXPECT_EQ(Xmp::parsePacket(huge).error().code, ImageError::Code::tooLarge);
}
