/*
 * Runs the script generator against a fake language model, checking both what it sends and what it
 * makes of the reply. The generate tests set a canned reply, call through a connection to the
 * fake, then read the returned script or error and, where it matters, the recorded request. The
 * prompt tests need no connection, since systemPrompt, userText and partsClause build text from
 * their arguments alone. The last test covers the way back, where a narration written in parts is
 * cut up again at the separator the prompt asks for.
 */
#include "Services/LanguageModel/ClaudeScriptGenerator.h"
#include "support/FakeLanguageModel.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using Kind = ClaudeError::Kind;
using Request = ClaudeScriptGenerator::Request;

namespace {

// Holds two facts and two images, enough to get past the photo check. The image bytes are plain
// words, so these tests rely on nothing here decoding them.
Request withPhotos()
{
    Request request;
    request.inputs.address = QStringLiteral("12 Oak Lane");
    request.inputs.beds = QStringLiteral("3");
    request.images = {QByteArray("jpeg-1"), QByteArray("jpeg-2")};
    return request;
}

}  // namespace

TEST(ClaudeScriptGenerator, WritesTheScriptFromEveryTextBlockOfTheReply)
{
    FakeLanguageModel fake;
    // The reply comes in two text blocks, which must be joined with nothing between them. Only the
    // outer whitespace goes: the space after "pours" ends the first block and has to survive the
    // join.
    fake.setMessageReply(FakeLanguageModel::answer({"\n Sunlight pours ", "into every room.\n"}));
    const auto script = ClaudeScriptGenerator::generate(withPhotos(), fake.connection());
    ASSERT_TRUE(script) << script.error().description().toStdString();
    EXPECT_EQ(*script, "Sunlight pours into every room.");

    const QJsonObject body = fake.lastMessageBody();
    EXPECT_EQ(body.value("max_tokens").toInt(), 1024);
    // The script is wanted as plain text, so no output format may be requested.
    EXPECT_FALSE(body.contains("output_config"));
    const QJsonArray blocks = body.value("messages").toArray().at(0)["content"].toArray();
    // Two images come first and the text last, so the facts and the instruction sit at index 2.
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[2]["text"].toString(),
              "Listing facts: address: 12 Oak Lane; bedrooms: 3\n\nWrite the voiceover script now, describing what "
              "these photos show.");
}

TEST(ClaudeScriptGenerator, ChecksTheKeyThenThePhotosBeforeAnyTraffic)
{
    FakeLanguageModel fake;
    Request noPhotos = withPhotos();
    noPhotos.images.clear();
    // Each case breaks the rules from its check onward, so the kind that comes back shows which
    // check ran first. A blank key with no photos gives missingKey, not noPhotos. A key with a
    // line break inside is invalidKey, as it would otherwise start a new header line. Only with a
    // usable key is the lack of photos reported.
    const struct {
        QString key;
        Request request;
        Kind kind;
    } cases[] = {
        {"  \t", noPhotos, Kind::missingKey},
        {"sk-ant\nHost: elsewhere", noPhotos, Kind::invalidKey},
        {FakeLanguageModel::testKey, noPhotos, Kind::noPhotos},
    };
    for (const auto& c : cases) {
        const auto script = ClaudeScriptGenerator::generate(c.request, fake.connection(c.key));
        ASSERT_FALSE(script);
        EXPECT_EQ(script.error().kind, c.kind);
    }
    // The key is fetched through a callback that may return no value. That must count the same as
    // a blank key, even when photos are present.
    ClaudeConnection noKey = fake.connection();
    noKey.key = [] { return std::optional<QString>(); };
    EXPECT_EQ(ClaudeScriptGenerator::generate(withPhotos(), noKey).error().kind, Kind::missingKey);
    // Covers all four calls above: each refusal has to happen before a request goes out.
    EXPECT_EQ(fake.messageCount(), 0);
    EXPECT_EQ(ClaudeError::of(Kind::missingKey).description(), "Add an Anthropic API key in Settings to describe photos.");
    EXPECT_EQ(ClaudeError::of(Kind::noPhotos).description(),
              "This listing has no photos or video clips for Claude to look at.");
}

TEST(ClaudeScriptGenerator, AReplyWithoutTextIsEmpty)
{
    FakeLanguageModel fake;
    // Replies that arrive but hold no usable text: a block of another type, text that is only
    // whitespace, no content at all, content that is a string instead of a list, and a body that
    // is not an object. They must all end as the same error, not as an empty script or a parsing
    // failure.
    const FakeHttpServer::Reply replies[] = {
        FakeLanguageModel::answerBlocks({{{"type", "tool_use"}, {"id", "t1"}}}),
        FakeLanguageModel::answer({"  \n "}),
        {200, R"({"stop_reason":"end_turn"})"},
        {200, R"({"content":"just a string"})"},
        {200, "[]"},
    };
    for (const auto& reply : replies) {
        fake.setMessageReply(reply);
        const auto script = ClaudeScriptGenerator::generate(withPhotos(), fake.connection());
        ASSERT_FALSE(script) << reply.body.toStdString();
        EXPECT_EQ(script.error().kind, Kind::emptyResponse) << reply.body.toStdString();
        EXPECT_EQ(script.error().description(), "Claude returned an empty script.");
    }
}

TEST(ClaudeScriptGenerator, TheSystemPromptForOneScript)
{
    // Only the tone is set, so everything else in the prompt comes from the defaults. The missing
    // photos do not matter, because systemPrompt does not check for them.
    Request request;
    request.tone = ScriptTone::luxury;
    const QString prompt = ClaudeScriptGenerator::systemPrompt(request);
    EXPECT_TRUE(prompt.startsWith("You are a professional real estate copywriter scripting a listing-video "
                                  "voiceover.\nWrite a elegant, upscale, refined script of about 30 to 45 words (2 to "
                                  "3 sentences a narrator can read aloud).\nGround every detail"));
    EXPECT_TRUE(prompt.contains("Avoid phrases like \"family-friendly\", \"safe neighborhood\", \"perfect for\", or "
                                "any steering language."));
    EXPECT_TRUE(prompt.endsWith("no quotation marks, no labels."));
    // Clauses for options that were not set must leave no trace in the prompt.
    EXPECT_FALSE(prompt.contains("Spanish"));
    EXPECT_FALSE(prompt.contains("preferred voice"));
}

TEST(ClaudeScriptGenerator, TheUsersOwnWordsAddClausesInOrder)
{
    Request request;
    request.language = ScriptLanguage::spanish;
    // The surrounding whitespace shows the trimming: "\n  Dry wit. \n" has to appear as "Dry wit."
    // within its clause. The vibe has no full stop of its own and none is added, hence "Quiet
    // retreat Let it shape" below.
    request.styleGuidance = QStringLiteral("\n  Dry wit. \n");
    request.listingVibe = QStringLiteral(" Quiet retreat ");
    request.writerNotes = QStringLiteral("Mention the new roof.");
    const QString prompt = ClaudeScriptGenerator::systemPrompt(request);
    const qsizetype length = prompt.indexOf("read aloud).\n");
    const qsizetype spanish = prompt.indexOf("Write the ENTIRE script in natural, fluent Spanish");
    const qsizetype style = prompt.indexOf("(their own words): Dry wit. Honor it for tone");
    const qsizetype vibe = prompt.indexOf("not shown on screen): Quiet retreat Let it shape");
    const qsizetype notes = prompt.indexOf("facts to honor: Mention the new roof. Ground every detail");
    // indexOf gives -1 for text it cannot find. With length at 0 or more and each position above
    // the one before, this proves that all five are present as well as in order.
    EXPECT_TRUE(length >= 0 && length < spanish && spanish < style && style < vibe && vibe < notes)
        << prompt.toStdString();

    Request blank;
    // Whitespace alone counts as not set, so the prompt must equal that of a default request, with
    // no clause wrapped around an empty quotation.
    blank.styleGuidance = blank.listingVibe = blank.writerNotes = QStringLiteral(" \n\t ");
    EXPECT_EQ(ClaudeScriptGenerator::systemPrompt(blank), ClaudeScriptGenerator::systemPrompt(Request()));
    EXPECT_EQ(ClaudeScriptGenerator::userText(ScriptInputs()),
              "Listing facts: (no extra facts provided)\n\nWrite the voiceover script now, describing what these "
              "photos show.");
}

TEST(ClaudeScriptGenerator, ANarrationInPartsAsksForEachPartOnItsOwnLine)
{
    Request request;
    // Giving parts replaces the single length sentence with a clause that has a word budget for
    // each part. The numbering follows the order of the list.
    request.parts = {{VORole::opening, 12}, {VORole::close, 9}};
    const QString prompt = ClaudeScriptGenerator::systemPrompt(request);
    EXPECT_TRUE(prompt.contains("Write a warm, inviting, conversational narration.\nWrite the narration as 2 SEPARATE "
                                "parts"));
    EXPECT_TRUE(prompt.contains("(no \"as I said\" callbacks):\nPart 1 — The Opening: hook the viewer and welcome "
                                "them to the property; AT MOST 12 words — fewer is better. The video is exactly this "
                                "long; words past the budget get cut off mid-sentence.\nPart 2 — The Close: close with "
                                "a clear call to action — reach out, come see it, make it home; AT MOST 9 words"));
    // This separator is the contract with splitParts, which cuts the reply at ===. Changing one
    // without the other would leave the narration in one piece.
    EXPECT_TRUE(prompt.contains("separated by a line containing only ===. No part labels or numbering.\nGround"));

    // The wording stays plural for a single part. An empty list gives no clause, which lets a
    // one-script prompt keep its own length sentence.
    const QString one = ScriptPrompts::partsClause({{VORole::tour, 20}});
    EXPECT_TRUE(one.startsWith("Write the narration as 1 SEPARATE parts"));
    EXPECT_EQ(one.count("\nPart "), 1);
    EXPECT_TRUE(one.contains("\nPart 1 — The Tour: walk the standout features and living spaces; AT MOST 20 words"));
    EXPECT_EQ(ScriptPrompts::partsClause({}), QString());
}

TEST(ScriptPrompts, SplitsANarrationIntoItsParts)
{
    // The model may not keep to the format, so the split is lenient. The separator also works
    // within a line, and empty pieces are dropped. Too few pieces are returned as they are, so a
    // caller can get fewer than it expected. Surplus pieces are joined to the last part with line
    // breaks: four pieces for 3 parts give A, B and "C\nD", so no words are lost.
    const struct {
        QString text;
        int expected;
        QStringList parts;
    } cases[] = {
        {"A\n===\nB\n===\nC", 2, {"A", "B\nC"}},
        {"A === B", 2, {"A", "B"}},
        {"===\n===", 2, {}},
        {"A", 3, {"A"}},
        {" A \n===\n\n===\n B ", 3, {"A", "B"}},
        {"A===B===C===D", 3, {"A", "B", "C\nD"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptPrompts::splitParts(c.text, c.expected), c.parts) << c.text.toStdString();
}
