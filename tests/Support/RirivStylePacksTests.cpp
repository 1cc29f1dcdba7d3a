#include "Models/Presets/RirivStyles.h"
#include "Support/AppPaths.h"
#include "Support/RirivStylePacks.h"
#include "support/RirivFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using RirivFixtures::idsOf;
using RirivFixtures::kSlateIds;

using Mode = RirivMotion::Mode;
using enum RirivModifier;

// A pack folder below a temporary home; packs are built from a style so they stay valid JSON
// unless a test means otherwise.
class PackFolder {
public:
    QString path() const { return m_root.filePath(QStringLiteral("packs")); }

    void write(const QString& fileName, const QByteArray& bytes) const
    {
        m_root.writeFile(QStringLiteral("packs/") + fileName, bytes);
    }
    void write(const QString& fileName, const QJsonObject& object) const
    {
        write(fileName, Json::serialize(object));
    }
    void write(const QString& fileName, RirivStyle style, const QString& id, const QString& name) const
    {
        style.id = id;
        style.name = name;
        write(fileName, toJson(style));
    }

private:
    TempAppRoot m_root;
};

TEST(RirivStylePacksTest, missingOrEmptyFolderInstallsTheSlate)
{
    PackFolder packs;
    EXPECT_EQ(idsOf(RirivStylePacks::installed(packs.path())), kSlateIds);
    QDir().mkpath(packs.path());
    EXPECT_EQ(RirivStylePacks::installed(packs.path()), RirivStyles::builtIn());
    packs.write(QStringLiteral("plain.json"), QJsonObject{{"id", "plain"}, {"name", "Plain"}});
    EXPECT_EQ(idsOf(RirivStylePacks::installed(packs.path() + QStringLiteral("/plain.json"))), kSlateIds);
}

TEST(RirivStylePacksTest, goodPacksFollowTheSlateAndNeverShadowAnId)
{
    PackFolder packs;
    packs.write(QStringLiteral("neon.json"), RirivStyle::builtInPunch(), QStringLiteral("neon"), QStringLiteral("Neon"));
    packs.write(QStringLiteral("ririv-impostor.json"), RirivStyle::builtInEstate(), QStringLiteral("ririv"),
                QStringLiteral("Impostor"));
    packs.write(QStringLiteral("b-twin.json"), RirivStyle::builtInEstate(), QStringLiteral("twin"), QStringLiteral("Second"));
    packs.write(QStringLiteral("a-twin.json"), RirivStyles::builtIn()[4], QStringLiteral("twin"), QStringLiteral("First"));
    packs.write(QStringLiteral("LOUD.JSON"), QJsonObject{{"id", "loud"}, {"name", "Loud"}});
    packs.write(QStringLiteral("notes.txt"), QJsonObject{{"id", "notes"}, {"name", "Notes"}});
    packs.write(QStringLiteral("json"), QJsonObject{{"id", "bare-name"}, {"name", "No extension"}});
    QDir().mkpath(packs.path() + QStringLiteral("/folder.json"));

    const QList<RirivStyle> installed = RirivStylePacks::installed(packs.path());
    // Path order: "LOUD.JSON" < "a-twin.json" < "b-twin.json" < "neon.json" < "ririv-impostor.json".
    EXPECT_EQ(idsOf(installed), kSlateIds + QStringList({"loud", "twin", "neon"}));
    EXPECT_EQ(installed[7].name, QStringLiteral("First"));

    RirivStyle neon = RirivStyle::builtInPunch();
    neon.id = QStringLiteral("neon");
    neon.name = QStringLiteral("Neon");
    EXPECT_EQ(installed.last(), neon);
    EXPECT_EQ(RirivStylePacks::resolve(QStringLiteral("neon"), packs.path()), neon);
    EXPECT_EQ(RirivStylePacks::resolve(QStringLiteral("ririv"), packs.path()).name, QStringLiteral("Ririv"));

    // A pack takes effect, and stops, at the next lookup.
    QFile::remove(packs.path() + QStringLiteral("/neon.json"));
    EXPECT_EQ(RirivStylePacks::resolve(QStringLiteral("neon"), packs.path()), RirivStyle::builtInRiriv());
}

TEST(RirivStylePacksTest, badPacksAreSkippedAndTheRestLoad)
{
    PackFolder packs;
    packs.write(QStringLiteral("1-good.json"), QJsonObject{{"id", "good"}, {"name", "Good"}});
    packs.write(QStringLiteral("2-syntax.json"), QByteArray(R"({"id":"syntax","name":)"));
    packs.write(QStringLiteral("3-array.json"), QByteArray(R"([{"id":"array","name":"A"}])"));
    packs.write(QStringLiteral("4-transition.json"), QJsonObject{{"id", "t"}, {"name", "T"}, {"transition", "wipe"}});
    packs.write(QStringLiteral("5-hits.json"), QJsonObject{{"id", "h"}, {"name", "H"}, {"maxHits", 2.5}});
    packs.write(QStringLiteral("6-motion.json"),
                QJsonObject{{"id", "m"}, {"name", "M"}, {"motion", QJsonObject{{"mode", "push"}, {"travelPct", 1},
                                                                               {"alternate", true}, {"punchPct", 0}}}});
    packs.write(QStringLiteral("7-modifiers.json"),
                QJsonObject{{"id", "mods"}, {"name", "Mods"}, {"modifiers", QJsonArray{"preHook", "confetti"}}});
    packs.write(QStringLiteral("8-empty.json"), QByteArray());
    packs.write(QStringLiteral("9-good.json"), QJsonObject{{"id", "later"}, {"name", "Later"}});

    const QList<RirivStyle> installed = RirivStylePacks::installed(packs.path());
    EXPECT_EQ(idsOf(installed), kSlateIds + QStringList({"good", "mods", "later"}));
    EXPECT_EQ(installed[7].modifiers, QList<RirivModifier>{brandOutro});
    EXPECT_EQ(RirivStylePacks::resolve(QStringLiteral("t"), packs.path()), RirivStyle::builtInRiriv());
}

TEST(RirivStylePacksTest, resolutionMapsRetiredIdsAndNeverFails)
{
    PackFolder packs;
    packs.write(QStringLiteral("glide.json"), RirivStyle::builtInPunch(), QStringLiteral("glide"), QStringLiteral("Glide"));
    ASSERT_EQ(RirivStylePacks::installed(packs.path()).last().name, QStringLiteral("Glide"));

    const struct {
        std::optional<QString> id;
        const char* expected;
    } rows[] = {
        {std::nullopt, "ririv"},
        {QStringLiteral("no-such-style"), "ririv"},
        {QStringLiteral("Estate"), "ririv"},
        {QString(), "ririv"},
        {QStringLiteral("strobe"), "ririv"},
        {QStringLiteral("surge"), "ririv"},
        {QStringLiteral("glide"), "estate"},
        {QStringLiteral("ping"), "teaser"},
        {QStringLiteral("drift"), "drift"},
        {QStringLiteral("rush"), "rush"},
    };
    for (const auto& row : rows) {
        const RirivStyle resolved = RirivStylePacks::resolve(row.id, packs.path());
        const QString expected = QString::fromLatin1(row.expected);
        EXPECT_EQ(resolved.id, expected) << row.id.value_or(QStringLiteral("<none>")).toStdString();
        EXPECT_EQ(resolved, RirivStyles::builtIn()[kSlateIds.indexOf(expected)]);
    }
    EXPECT_EQ(RirivStyles::legacyAliases().size(), 4);
}

TEST(RirivStylePacksTest, defaultFolderIsInsideTheApplicationFolder)
{
    TempAppRoot root;
    EXPECT_EQ(RirivStylePacks::stylesFolder(), AppPaths::applicationFolder() + QStringLiteral("/RirivStyles"));
    EXPECT_FALSE(QFileInfo::exists(RirivStylePacks::stylesFolder()));

    RirivStyle pack = RirivStyle::builtInRush();
    pack.id = QStringLiteral("velocity");
    pack.name = QStringLiteral("Velocity");
    QDir().mkpath(RirivStylePacks::stylesFolder());
    QFile file(RirivStylePacks::stylesFolder() + QStringLiteral("/velocity.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Json::serialize(toJson(pack)));
    file.close();

    EXPECT_EQ(RirivStylePacks::resolve(QStringLiteral("velocity")), pack);
    EXPECT_EQ(RirivStylePacks::installed().size(), 7);
}

TEST(RirivStylePacksTest, absurdPacksLoadWithinBoundsOrAreSkipped)
{
    PackFolder packs;
    QJsonArray longPattern;
    for (int i = 0; i < 20000; ++i)
        longPattern.append(i % 2 ? -5 : 1e12);
    QJsonArray manyModifiers;
    for (int i = 0; i < 5000; ++i)
        manyModifiers.append("preHook");
    packs.write(QStringLiteral("absurd.json"),
                QJsonObject{{"id", "absurd"},
                            {"name", "Absurd"},
                            {"maxFramesPerPhoto", 1e15},
                            {"holdPattern", longPattern},
                            {"rampHoldBeats", -1e15},
                            {"stingBeats", 9e15},
                            {"maxHits", 1e15},
                            {"hitExtraBeats", 1e12},
                            {"transitionSeconds", 1e308},
                            {"introSeconds", -1e308},
                            {"modifiers", manyModifiers},
                            {"motion", QJsonObject{{"mode", "punch"}, {"travelPct", 4}, {"alternate", false},
                                                   {"punchPct", 12}, {"punchReleaseFrames", 1e15}}},
                            {"rush", QJsonObject{{"slowRate", 0}, {"fastRate", 1e300}}}});
    packs.write(QStringLiteral("huge.json"),
                QByteArray(R"({"id":"huge","name":"Huge","tagline":")") + QByteArray(1024 * 1024, 'x') + "\"}");

    const RirivStyle absurd = RirivStylePacks::resolve(QStringLiteral("absurd"), packs.path());
    ASSERT_EQ(absurd.id, QStringLiteral("absurd"));
    EXPECT_EQ(absurd.maxFramesPerPhoto, 16);
    ASSERT_EQ(absurd.holdPattern.size(), 64);
    EXPECT_EQ(absurd.holdPattern[0], 64);
    EXPECT_EQ(absurd.holdPattern[1], 0);
    EXPECT_EQ(absurd.rampHoldBeats, 0);
    EXPECT_EQ(absurd.stingBeats, 64);
    EXPECT_EQ(absurd.maxHits, 64);
    EXPECT_EQ(absurd.hitExtraBeats, 64);
    EXPECT_EQ(absurd.transitionSeconds, 10.0);
    EXPECT_EQ(absurd.introSeconds, 0.0);
    EXPECT_EQ(absurd.modifiers.size(), 16);
    EXPECT_EQ(absurd.motion, (RirivMotion{Mode::punch, 4, false, 12, 300}));
    EXPECT_EQ(absurd.rush, (RushTiming{0.1, 16}));

    EXPECT_EQ(idsOf(RirivStylePacks::installed(packs.path())), kSlateIds + QStringList{"absurd"});
}

TEST(RirivStylePacksTest, onlyRegularFilesAreRead)
{
    PackFolder packs;
    packs.write(QStringLiteral("real.json"), QJsonObject{{"id", "real"}, {"name", "Real"}});
    // A pipe would block a reader for ever; a link to a device would never end.
    ASSERT_EQ(mkfifo(QFile::encodeName(packs.path() + QStringLiteral("/pipe.json")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), packs.path() + QStringLiteral("/zero.json")));
    EXPECT_EQ(idsOf(RirivStylePacks::installed(packs.path())), kSlateIds + QStringList{"real"});
}

}  // namespace
