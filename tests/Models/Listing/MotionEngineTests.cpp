/*
 * Contrasts two engine enums that read stored text in opposite ways: MotionEngine accepts only its
 * exact words, while AnimationEngine turns any string into kenBurns. Both reject values that are
 * not strings.
 */
#include "Models/Listing/AnimationEngine.h"
#include "Models/Listing/MotionEngine.h"
#include "Models/Listing/PairableStill.h"

#include "Platform/Json.h"

#include <gtest/gtest.h>

namespace {

struct PairableProbe {
    QUuid id;
    std::optional<QUuid> pairedWithID;
};
struct Unpairable {
    QUuid id;
};
// Checked while compiling: the concept accepts a plain struct with an id and an optional partner
// id, and refuses one without the partner.
static_assert(PairableStill<PairableProbe>);
static_assert(!PairableStill<Unpairable>);

}  // namespace

TEST(MotionEngineTest, readsOnlyItsOwnCases)
{
    EXPECT_EQ(enumAllCases<MotionEngine>(), (QList<MotionEngine>{MotionEngine::studioMotion, MotionEngine::aiCinematic}));
    for (MotionEngine engine : enumAllCases<MotionEngine>())
        EXPECT_EQ(Json::read<MotionEngine>(Json::write(engine)), engine);
    EXPECT_EQ(Json::write(MotionEngine::aiCinematic), QJsonValue(QStringLiteral("aiCinematic")));
    // "kenBurns" belongs to the other enum and must not be read here, nor may a word in different
    // case.
    for (const char* text : {"kenBurns", "AICinematic", "studio", ""})
        EXPECT_FALSE(Json::read<MotionEngine>(QJsonValue(QString::fromLatin1(text))).has_value()) << text;
    EXPECT_FALSE(Json::read<MotionEngine>(QJsonValue(1)).has_value());
}

TEST(AnimationEngineTest, anyTextReadsAsKenBurns)
{
    // Unknown and empty texts must still load, so old words never make a read fail.
    for (const char* text : {"kenBurns", "legacyAIEngine", "KenBurns", ""})
        EXPECT_EQ(Json::read<AnimationEngine>(QJsonValue(QString::fromLatin1(text))), AnimationEngine::kenBurns) << text;
    EXPECT_EQ(Json::write(AnimationEngine::kenBurns), QJsonValue(QStringLiteral("kenBurns")));
    EXPECT_FALSE(Json::read<AnimationEngine>(QJsonValue(0)).has_value());
    EXPECT_FALSE(Json::read<AnimationEngine>(QJsonValue(QJsonValue::Null)).has_value());
}
