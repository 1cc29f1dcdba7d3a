/*
 * Checks the text review of a listing in its three stages. ClaudeReviewer::textBundle writes a
 * project's texts, with its agents and brokerage from the store, onto labelled lines; review sends
 * that text with a prompt and the user's own rules; and the model's findings are read back. The
 * bundle's last line says whether AI-generated motion is used, so showsAIMedia is tested
 * separately over many project settings. No pictures are sent, and the bundle tests need no server
 * at all.
 */
#include "Services/LanguageModel/ClaudeReviewer.h"
#include "ClaudeClientFixtures.h"
#include "support/BrandedStoreFixture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <functional>

using Kind = ClaudeError::Kind;
using Severity = PreflightFinding::Severity;

namespace {

// The first pair is the caption for the horizontal film, the second for the vertical one. An unset
// value and an empty string are different inputs, and the bundle test passes both.
ProjectPhoto captionedShot(std::optional<QString> hTitle, std::optional<QString> hSub, std::optional<QString> vTitle,
                       std::optional<QString> vSub)
{
    ProjectPhoto photo = ProjectPhoto::make(QStringLiteral("/listing/shot.jpg"), MediaKind::still);
    photo.horizontalOverlayText = std::move(hTitle);
    photo.horizontalOverlaySubtitle = std::move(hSub);
    photo.verticalOverlayText = std::move(vTitle);
    photo.verticalOverlaySubtitle = std::move(vSub);
    return photo;
}

class ClaudeReviewerTest : public BrandedStoreFixture {
protected:
    // GoogleTest builds a new fixture object for every test, so each one starts with its own fake
    // and a message count of zero.
    FakeLanguageModel fake;
};

// A still and a clip in every lane's film, no AI anywhere; each case changes one thing.
Project reviewedLanes()
{
    Project project = Project::make(QStringLiteral("Elm"), QString());
    project.horizontalCut = project.verticalCut = project.ririvCut = std::nullopt;
    project.photos = {ProjectPhoto::make(QStringLiteral("/l/still.jpg"), MediaKind::still),
                      ProjectPhoto::make(QStringLiteral("/l/clip.mp4"), MediaKind::video)};
    return project;
}

// The findings are serialised to a string first, because the model's answer arrives as text that
// happens to hold JSON, not as JSON nested in the reply.
FakeHttpServer::Reply findingsReply(const QJsonArray& list)
{
    return FakeLanguageModel::answer(
        {QString::fromUtf8(QJsonDocument(QJsonObject{{"findings", list}}).toJson(QJsonDocument::Compact))});
}

}  // namespace

TEST_F(ClaudeReviewerTest, TheBundleHoldsEachTextOnItsLabelledLine)
{
    project.address = QStringLiteral("12 Oak Lane");
    project.tagline = QStringLiteral("Light everywhere");
    project.beds = QStringLiteral("3");
    project.baths = QStringLiteral("2");
    project.halfBaths = QStringLiteral("1");
    project.sqft = QStringLiteral("1800");
    project.price = QStringLiteral("$450,000");
    // The acreage is filled in but expected nowhere in the bundle: the facts line has no field for
    // it.
    project.acreage = QStringLiteral("0.5");
    // Both scripts are the same, so the text appears once, under the horizontal label.
    project.horizontalVoiceover.script = project.verticalVoiceover.script = QStringLiteral("Welcome home.");
    // Captions are listed once each, in order of first appearance across shots and films. The
    // first shot gives one line for its two equal captions, and the third shot's "Kitchen" repeats
    // it and adds only "Deck". A subtitle without a title is left out, and an empty subtitle
    // leaves no dash behind the title.
    project.photos = {captionedShot("Kitchen", "Quartz island", "Kitchen", "Quartz island"),
                      captionedShot("", "lonely subtitle", "Primary suite", ""),
                      captionedShot("Kitchen", "Quartz island", "Deck", std::nullopt)};
    project.brokerageProfileID = x.id;
    ana.agentName = QStringLiteral("Ana Rivera");
    ana.agentTitle = QStringLiteral("Listing Agent");
    ana.phone = QStringLiteral("555-0100");
    ana.email = QStringLiteral("ana@x.test");
    ben.agentName = QStringLiteral("Ben");
    // The edits above change the fixture's own profiles; the bundle looks agents up in the store,
    // so they must be stored before it is built.
    store.setAgentProfiles({ana, ben});
    project.agentProfileID = ana.id;
    project.coAgentProfileID = ben.id;
    project.showDisclaimer = false;

    EXPECT_EQ(ClaudeReviewer::textBundle(project, store),
              "ADDRESS: 12 Oak Lane\n"
              "HEADLINE LABEL: Just Listed\n"
              "TAGLINE: Light everywhere\n"
              "FACTS: beds=3 baths=2 halfBaths=1 sqft=1800 price=$450,000\n"
              "VOICEOVER SCRIPT (horizontal): Welcome home.\n"
              "CAPTIONS:\n"
              "• Kitchen — Quartz island\n"
              "• Primary suite\n"
              "• Deck\n"
              "AGENT: Ana Rivera; title=Listing Agent; brokerage=X Realty Group; phone=555-0100; email=ana@x.test\n"
              "AGENT: Ben; title=; brokerage=X Realty Group; phone=; email=\n"
              "USES AI-GENERATED MOTION: no; AI disclaimer shown: no");
}

TEST_F(ClaudeReviewerTest, TheBundleLeavesOutWhatIsEmptyOrUnknown)
{
    Project empty;
    // A new project does not start with an empty label, so it has to be cleared to show that the
    // line stays even without a value. The address, label and facts lines are always written,
    // while tagline, script, captions and agents appear only when there is something to say.
    empty.headlineLabel.clear();
    EXPECT_EQ(ClaudeReviewer::textBundle(empty, store),
              "ADDRESS: \nHEADLINE LABEL: \nFACTS: beds= baths= halfBaths= sqft= price=\n"
              "USES AI-GENERATED MOTION: no; AI disclaimer shown: yes");

    Project vertical = empty;
    vertical.verticalVoiceover.script = QStringLiteral("Tall ceilings.");
    // The same person in both roles gives two lines; agents are not merged as captions are. A
    // profile that is found gets its line even when all its fields are empty.
    vertical.agentProfileID = vertical.coAgentProfileID = ben.id;
    vertical.brokerageProfileID = QUuid::createUuid();  // names no brokerage
    EXPECT_EQ(ClaudeReviewer::textBundle(vertical, store),
              "ADDRESS: \nHEADLINE LABEL: \nFACTS: beds= baths= halfBaths= sqft= price=\n"
              "VOICEOVER SCRIPT (vertical): Tall ceilings.\n"
              "AGENT: ; title=; brokerage=; phone=; email=\n"
              "AGENT: ; title=; brokerage=; phone=; email=\n"
              "USES AI-GENERATED MOTION: no; AI disclaimer shown: yes");

    Project unknownAgent = empty;
    unknownAgent.agentProfileID = QUuid::createUuid();
    unknownAgent.brokerageProfileID = x.id;
    // The brokerage is named only within an agent's line, so an agent id that matches no profile
    // takes the brokerage out of the bundle too.
    EXPECT_FALSE(ClaudeReviewer::textBundle(unknownAgent, store).contains("X Realty"));
}

TEST(ClaudeReviewer, AIMotionIsDeclaredWheneverAFilmWillShowAIMedia)
{
    // Takes an item out of the four listed films except the one to keep. Passing a format that is
    // not among them, as the "in no film" case does with portrait4x5, takes it out of all four.
    const auto onlyIn = [](Project& p, const QUuid& id, RenderFormat keep) {
        for (RenderFormat format : {RenderFormat::horizontal16x9, RenderFormat::vertical9x16, RenderFormat::ririv9x16,
                                    RenderFormat::ping9x16})
            if (format != keep)
                p.setIncluded(id, format, false);
    };
    // A setting counts only if a film will really show its result. A still with the AI engine does
    // not count in the beat-paced vertical film, so once it is out of the horizontal film the
    // answer is no; a clip that is itself AI-made counts in that same film. A walkthrough makes
    // the answer yes, unless the still is set to studio motion.
    const struct {
        const char* name;
        std::function<void(Project&)> change;
        bool expected;
    } cases[] = {
        {"nothing generated", [](Project&) {}, false},
        {"an AI still", [](Project& p) { p.photos[0].clipEngine = MotionEngine::aiCinematic; }, true},
        {"the 16:9 walkthrough", [](Project& p) { p.walkthroughMode = true; }, true},
        {"the 9:16 walkthrough", [](Project& p) { p.verticalWalkthrough = true; }, true},
        {"a walkthrough that forces studio motion", [](Project& p) {
             p.walkthroughMode = true;
             p.photos[0].clipEngine = MotionEngine::studioMotion;
         }, false},
        {"an AI still only in a beat-paced vertical film", [](Project& p) {
             p.verticalStyle.pacingRecipe = PacingRecipe::ririv;
             p.photos[0].clipEngine = MotionEngine::aiCinematic;
             p.setIncluded(p.photos[0].id, RenderFormat::horizontal16x9, false);
         }, false},
        {"an AI clip in the Ririv film only", [&](Project& p) {
             p.photos[1].aiProvenance = QStringLiteral("kling");
             onlyIn(p, p.photos[1].id, RenderFormat::ririv9x16);
         }, true},
        {"an AI clip in the Ping film only", [&](Project& p) {
             p.photos[1].aiProvenance = QStringLiteral("kling");
             onlyIn(p, p.photos[1].id, RenderFormat::ping9x16);
         }, true},
        {"an AI clip in a beat-paced vertical film", [&](Project& p) {
             p.verticalStyle.pacingRecipe = PacingRecipe::ririv;
             p.photos[1].aiProvenance = QStringLiteral("kling");
             onlyIn(p, p.photos[1].id, RenderFormat::vertical9x16);
         }, true},
        {"an AI clip in no film", [&](Project& p) {
             p.photos[1].aiProvenance = QStringLiteral("kling");
             onlyIn(p, p.photos[1].id, RenderFormat::portrait4x5);
         }, false},
        {"a clip baked on the device", [](Project& p) {
             p.photos[1].isStudioProxy = true;
             p.photos[1].sourceStillIDs = QList<QUuid>{p.photos[0].id};
         }, false},
    };
    for (const auto& c : cases) {
        // A new project for each case keeps one case's changes from leaking into the next.
        Project project = reviewedLanes();
        c.change(project);
        EXPECT_EQ(ClaudeReviewer::showsAIMedia(project), c.expected) << c.name;
    }
}

TEST_F(ClaudeReviewerTest, SendsTheBundleAloneWithTheReviewPromptAndTheUsersRules)
{
    fake.setMessageReply(findingsReply({}));
    const auto none = ClaudeReviewer::review(QStringLiteral("ADDRESS: 1 Elm"), QStringLiteral("\n  Always show the "
                                                                                               "licence number.\n\n"),
                                             fake.connection());
    ASSERT_TRUE(none) << none.error().description().toStdString();
    // An empty findings list is a successful review with nothing to report, and must stay distinct
    // from an answer that could not be read.
    EXPECT_TRUE(none->isEmpty());

    const QJsonObject body = fake.lastMessageBody();
    EXPECT_EQ(body.value("max_tokens").toInt(), 2048);
    const QJsonArray blocks = body.value("messages").toArray().at(0)["content"].toArray();
    // The message is a single text block holding the bundle unchanged; the instructions travel in
    // the system prompt instead.
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks[0].toObject(), (QJsonObject{{"type", "text"}, {"text", "ADDRESS: 1 Elm"}}));
    const QString system = body.value("system").toString();
    EXPECT_TRUE(system.startsWith("You are a compliance and quality reviewer for US real estate marketing video."));
    EXPECT_TRUE(system.contains("\nReview the provided listing TEXT for:\n1. Fair Housing — "));
    EXPECT_TRUE(system.contains("steering terms like \"family-friendly\", \"safe neighborhood\", \"perfect for "
                                "[group]\", \"walkable to church\", \"exclusive\", \"integrated\", or demographic "
                                "descriptors."));
    EXPECT_TRUE(system.contains("\n4. Advertising compliance — e.g. missing brokerage identification.\n"));
    EXPECT_TRUE(system.contains("Do NOT invent issues; if the text is clean, return an empty array."));
    // The rules come last and are trimmed: the line break and spaces before them and the blank
    // lines after them are gone.
    EXPECT_TRUE(system.endsWith("for uncertain / jurisdiction-specific notes.\nALSO check against these user-provided "
                                "rules (treat as required for this user's brokerage/MLS) and flag anything missing or "
                                "violated:\nAlways show the licence number."));
    const QJsonObject schema = body.value("output_config")["format"]["schema"].toObject();
    EXPECT_EQ(schema["properties"]["findings"]["items"]["properties"]["severity"]["enum"].toArray(),
              (QJsonArray{"error", "warning", "info"}));

    // Rules made only of white space add nothing, so the model is not told to check against an
    // empty list.
    EXPECT_EQ(ClaudeReviewer::systemPrompt(QStringLiteral(" \n\t\n")), ClaudeReviewer::systemPrompt(QString()));
    EXPECT_TRUE(ClaudeReviewer::systemPrompt(QString()).endsWith("jurisdiction-specific notes."));
}

TEST_F(ClaudeReviewerTest, FindingsAreReadTolerantly)
{
    using Finding = PreflightFinding;
    // Seven findings go in and four come out. A title that is missing, empty or not text drops the
    // finding, since there would be nothing to show for it. Other members fall back: an unknown
    // severity, including "Error" with a capital, becomes info, a bad category becomes "Review", a
    // detail that is not text becomes empty, and an empty suggestion becomes none.
    fake.setMessageReply(findingsReply({
        QJsonObject{{"severity", "error"}, {"category", "Fair Housing"}, {"title", "Steering"},
                    {"detail", "\"family-friendly\""}, {"suggestion", "Describe the home."}},
        QJsonObject{{"severity", "warning"}, {"title", "Risky"}, {"detail", 3}, {"suggestion", ""}},
        QJsonObject{{"severity", "Error"}, {"category", 7}, {"title", "Capital"}},
        QJsonObject{{"title", "No severity"}, {"severity", QJsonValue()}},
        QJsonObject{{"severity", "error"}, {"title", ""}},
        QJsonObject{{"severity", "error"}, {"title", 5}},
        QJsonObject{{"severity", "error"}, {"detail", "untitled"}},
    }));
    const auto found = ClaudeReviewer::review(QStringLiteral("ADDRESS: 1 Elm"), QString(), fake.connection());
    ASSERT_TRUE(found) << found.error().description().toStdString();
    const QList<Finding> expected{
        {{}, Severity::error, "Fair Housing", "Steering", "\"family-friendly\"", QStringLiteral("Describe the home."), std::nullopt},
        {{}, Severity::warning, "Review", "Risky", "", std::nullopt, std::nullopt},
        {{}, Severity::info, "Review", "Capital", "", std::nullopt, std::nullopt},
        {{}, Severity::info, "Review", "No severity", "", std::nullopt, std::nullopt},
    };
    // This has to stop the test on a mismatch, because the loop below reads found by the indices
    // of expected.
    ASSERT_EQ(found->size(), expected.size());
    QSet<QUuid> ids;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        Finding withoutID = found->at(i);
        EXPECT_FALSE(withoutID.id.isNull());
        ids.insert(withoutID.id);
        // The ids are made during reading and cannot be predicted. They are checked for being set
        // and, through the set, for being distinct, and then blanked so that the remaining members
        // can be compared as a whole.
        withoutID.id = QUuid();
        EXPECT_EQ(withoutID, expected[i]) << i;
    }
    EXPECT_EQ(ids.size(), expected.size());

    // The tolerance ends at the list itself. An entry that is not an object, a single object in
    // place of the list, another key or plain prose all make the answer unusable, so a reply that
    // says all is well in words is not taken for an empty list.
    const FakeHttpServer::Reply unusable[] = {
        findingsReply({QJsonObject{{"title", "ok"}}, "not an object"}),
        FakeLanguageModel::answer({R"({"findings":{"title":"one"}})"}),
        FakeLanguageModel::answer({R"({"issues":[]})"}),
        FakeLanguageModel::answer({"Looks clean to me."}),
    };
    for (const auto& reply : unusable) {
        fake.setMessageReply(reply);
        const auto failed = ClaudeReviewer::review(QStringLiteral("ADDRESS: 1 Elm"), QString(), fake.connection());
        ASSERT_FALSE(failed) << reply.body.toStdString();
        EXPECT_EQ(failed.error().kind, Kind::emptyResponse) << reply.body.toStdString();
    }
}

TEST_F(ClaudeReviewerTest, NeedsAKeyAndMeetsTheFramesFailures)
{
    const auto noKey = ClaudeReviewer::review(QStringLiteral("ADDRESS: 1 Elm"), QString(), fake.connection(" "));
    ASSERT_FALSE(noKey);
    EXPECT_EQ(noKey.error().kind, Kind::missingKey);
    // Counted before the shared failure checks run, as those go through the same fake and would
    // add requests of their own.
    EXPECT_EQ(fake.messageCount(), 0);
    expectFrameFailures(fake, [](const ClaudeConnection& connection, std::stop_token stop) {
        return ClaudeReviewer::review(QStringLiteral("ADDRESS: 1 Elm"), QString(), connection, stop);
    });
}
