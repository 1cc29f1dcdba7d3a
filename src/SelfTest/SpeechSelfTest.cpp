/*
 * Compares spoken forms of house numbers and addresses with fixed tables, then looks for set
 * phrases in the script writer's system prompt, then decodes voice-over settings from JSON text.
 * Everything runs in sequence in one function that returns 1 at the first mismatch, so later
 * tables are not reached after a failure.
 */
#include "SelfTest/SpeechSelfTest.h"

#include "Models/Listing/VoiceoverConfig.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/LanguageModel/ClaudeScriptGenerator.h"
#include "Services/VoiceGenerator/SpeechText.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

namespace SelfTest {

namespace {

// One sentence to expand, the exact text expected, and the name printed for the case. For a
// sentence that must stay untouched, the first two are equal.
struct SpeechCase {
    QString input;
    QString want;
    QString label;
};

// The comparison shows what came out, so a passing line can be read as well as a failing one.
bool sameSpeech(const QString& got, const QString& want, const QString& label)
{
    // The quotes make a stray blank at either end of the text visible.
    const auto shown = [](const QString& text) { return u'"' + text + u'"'; };
    if (got == want) {
        print(QStringLiteral("OK: ") + label + QString::fromUtf8(" → ") + shown(got));
        return true;
    }
    // The status from fail() is dropped on purpose of type: it is 1, which as a bool would read as
    // success.
    fail(label + QStringLiteral(": got ") + shown(got) + QStringLiteral(", want ") + shown(want));
    return false;
}

// Answers none for broken text, for JSON that is not an object and for members the setting
// refuses, so callers test for a value before reading the language.
std::optional<VoiceoverConfig> decodedConfig(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    auto config = VoiceoverConfig::fromJson(document.object());
    if (!config)
        return std::nullopt;
    return std::move(*config);
}

// The tone is the same in each request, so the prompts compared below differ by guidance and
// language only.
ClaudeScriptGenerator::Request scriptRequest(QString styleGuidance, ScriptLanguage language)
{
    ClaudeScriptGenerator::Request request;
    request.tone = ScriptTone::warm;
    request.styleGuidance = std::move(styleGuidance);
    request.language = language;
    return request;
}

}  // namespace

int runSpeech()
{
    // The table covers each way of reading. Up to 99 it is a plain number; three digits split
    // after the first, so 320 is "three twenty"; four digits split into pairs, so 1234 is 12 and
    // 34. A zero before the last digit is said as "oh", round hundreds and thousands keep their
    // word, and the five-digit number is read digit by digit.
    const QList<std::pair<QString, QString>> houseNumbers{
        {"7", "seven"},
        {"42", "forty-two"},
        {"300", "three hundred"},
        {"305", "three oh five"},
        {"320", "three twenty"},
        {"1234", "twelve thirty-four"},
        {"1200", "twelve hundred"},
        {"1205", "twelve oh five"},
        {"2000", "two thousand"},
        {"10511", "one zero five one one"},
    };
    for (const auto& [digits, spoken] : houseNumbers)
        if (!sameSpeech(SpeechText::spokenHouseNumber(digits), spoken, digits))
            return 1;

    // A street suffix after the number is what sets the expansion off: 1234 before "Maple Court"
    // is spelled out, while the 3 before "bedrooms" stays a digit. "Dr" is also written out as
    // "Drive".
    const QList<SpeechCase> scripts{
        {"Welcome to 1234 Maple Court.", "Welcome to twelve thirty-four Maple Court.", "address w/ spelled suffix"},
        {"1200 Maple Dr", "twelve hundred Maple Drive", "address w/ abbreviated suffix"},
        {"3 bedrooms and 2 baths", "3 bedrooms and 2 baths", "counts untouched (no suffix)"},
        {"Offered at $1,250,000", "Offered at $1,250,000", "price untouched"},
    };
    for (const SpeechCase& script : scripts)
        if (!sameSpeech(SpeechText::expandedForSpeech(script.input), script.want, script.label))
            return 1;

    const QString spanish =
        ClaudeScriptGenerator::systemPrompt(scriptRequest(QStringLiteral("keep it folksy"), ScriptLanguage::spanish));
    // The phrases are matched exactly, capitals included, so rewording the prompt means changing
    // this table with it.
    const QList<std::pair<QString, QString>> spanishFacts{
        {"fluent Spanish", "Spanish prompt carries the language clause"},
        {"Fair Housing", "Spanish prompt keeps the Fair Housing rules"},
        {"apply in every language", "Fair Housing is declared language-universal"},
        {"keep it folksy", "creator voice survives alongside the language clause"},
    };
    for (const auto& [phrase, fact] : spanishFacts)
        if (!check(spanish.contains(phrase), fact))
            return 1;
    // The guidance is left empty, so it cannot bring in the word being searched for.
    const QString english = ClaudeScriptGenerator::systemPrompt(scriptRequest(QString(), ScriptLanguage::english));
    if (!check(!english.contains(QStringLiteral("Spanish")), QStringLiteral("English prompt has no language clause")))
        return 1;

    // The language key is absent and trackPath is an explicit null; the decoder has to accept
    // both.
    const auto legacy = decodedConfig(QByteArrayLiteral(R"({"script":"Hi","voiceID":"v1","tone":"warm","trackPath":null})"));
    if (!check(legacy && legacy->language == QStringLiteral("english"),
               QStringLiteral("legacy VoiceoverConfig (no language key) decodes to English")))
        return 1;
    VoiceoverConfig config;
    // Spanish is the telling value: were the key not written, the setting would come back as
    // English.
    config.language = QStringLiteral("spanish");
    const auto roundTrip = decodedConfig(QJsonDocument(toJson(config)).toJson(QJsonDocument::Compact));
    if (!check(roundTrip && roundTrip->language == QStringLiteral("spanish"),
               QStringLiteral("Spanish language round-trips")))
        return 1;

    print(QStringLiteral("Speech self-test passed."));
    return 0;
}

}  // namespace SelfTest
