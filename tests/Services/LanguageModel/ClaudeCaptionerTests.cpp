/*
 * Checks the captioner from the choice of shots to the finished captions, with a fake language
 * model in place of the real service. suggest picks shots from one format's film, sends the
 * readable ones as images, and matches the indices in the reply back to photo ids. The tests look
 * at both ends: the body that the fake received and the captions or typed error that came back. A
 * last test reads the system prompt alone, without any request.
 */
#include "Services/LanguageModel/ClaudeCaptioner.h"
#include "Services/LanguageModel/ScriptInputs.h"
#include "support/FakeLanguageModel.h"
#include "support/MediaFixtures.h"

#include "ClaudeClientFixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using Caption = ClaudeCaptioner::Caption;
using Kind = ClaudeError::Kind;

namespace {

// listing stores its film under this format and suggest asks for the same one. The two have to
// agree, or the shots under test would not be the ones in the film.
constexpr RenderFormat captionedFormat = RenderFormat::horizontal16x9;

class ClaudeCaptionerTest : public MediaFixtures::ClipFolderTest {
protected:
    // A listing of `count` small stills, all in the captioned lane's film in stored order; those
    // named in `broken` are files that are no picture.
    Project listing(int count, const QList<int>& broken = {}, const QString& prefix = QStringLiteral("shot"))
    {
        Project project = Project::make(QStringLiteral("Oak"), QStringLiteral("12 Oak Lane"));
        project.beds = QStringLiteral("3");
        for (int i = 0; i < count; ++i) {
            const QString file = path(QStringLiteral("%1-%2.jpg").arg(prefix).arg(i));
            // Opening for writing creates an empty file, and the temporary QFile closes it at
            // once. The shot therefore exists and is part of the film but cannot be read as a
            // picture.
            if (broken.contains(i))
                QFile(file).open(QIODevice::WriteOnly);
            else
                MediaFixtures::writeJpeg(file, QSize(40, 30));
            project.photos.append(ProjectPhoto::make(file, MediaKind::still));
        }
        project.setFilm(ids(project.photos), captionedFormat);
        return project;
    }

    std::expected<QList<Caption>, ClaudeError> suggest(const Project& project, const ClaudeConnection& connection,
                                                       int max = 24, std::stop_token stop = {})
    {
        return ClaudeCaptioner::suggest(project, captionedFormat, max, QString(), ScriptLanguage::english, connection, stop);
    }

    // Answers a caption for each of the first `count` indices, titled by its index.
    void answerIndices(int count)
    {
        // A count above the number of images sent is useful: indices out of range are dropped, so
        // the captions that remain name exactly the shots that went out, in order. A count of 0
        // gives a valid answer with no captions.
        QJsonArray captions;
        for (int i = 0; i < count; ++i)
            captions.append(QJsonObject{{"index", i}, {"title", QString::number(i)}, {"subtitle", ""}});
        answerJson(QJsonObject{{"captions", captions}});
    }

    void answerJson(const QJsonObject& answer)
    {
        // The JSON travels as the text of the model's message, so the captioner has to parse it
        // out of that text.
        fake.setMessageReply(FakeLanguageModel::answer({QJsonDocument(answer).toJson(QJsonDocument::Compact)}));
    }

    static QList<QUuid> ids(const QList<Caption>& captions)
    {
        QList<QUuid> found;
        for (const Caption& caption : captions)
            found.append(caption.photoID);
        return found;
    }

    static QList<QUuid> ids(const QList<ProjectPhoto>& photos)
    {
        QList<QUuid> found;
        for (const ProjectPhoto& photo : photos)
            found.append(photo.id);
        return found;
    }

    FakeLanguageModel fake;
};

}  // namespace

TEST_F(ClaudeCaptionerTest, SendsTheFormatsShotsThatCouldBeReadAndCountsOnlyThose)
{
    // Shot 1 is unreadable, so shots 0, 2, 3 and 4 are sent and numbered 0 to 3. Index 1 in the
    // reply then means photos[2]. Counting the skipped shot would put the caption on the wrong
    // photo.
    const Project project = listing(5, {1});
    answerJson(QJsonObject{{"captions", QJsonArray{QJsonObject{{"index", 1}, {"title", "Chef's Kitchen"},
                                                               {"subtitle", "Quartz waterfall island"}}}}});
    const auto captions = suggest(project, fake.connection());
    ASSERT_TRUE(captions) << captions.error().description().toStdString();
    EXPECT_EQ(*captions, (QList<Caption>{{project.photos[2].id, "Chef's Kitchen", "Quartz waterfall island"}}));

    const QJsonObject body = fake.lastMessageBody();
    EXPECT_EQ(body.value("max_tokens").toInt(), 1024);
    EXPECT_EQ(body.value("output_config")["format"]["schema"].toObject(), ClaudeCaptioner::schema());
    const QJsonObject schema = ClaudeCaptioner::schema();
    const QJsonObject item = schema["properties"]["captions"]["items"].toObject();
    EXPECT_EQ(item.value("required").toArray(), (QJsonArray{"index", "title", "subtitle"}));
    EXPECT_EQ(item.value("additionalProperties"), QJsonValue(false));
    EXPECT_EQ(item["properties"]["index"]["type"].toString(), "integer");
    EXPECT_EQ(fake.imageCounts(), QList<int>{4});
    const QJsonArray blocks = body.value("messages")[0]["content"].toArray();
    // The text must use the count after unreadable shots are left out, since the model answers
    // with indices from this range: 5 in the film, 4 sent, 0 to 3 named.
    EXPECT_EQ(blocks.last()["text"].toString(),
              "There are 4 photos, indexed 0 to 3 in order. Listing facts: "
                  + ScriptInputs::fromProject(project).factList()
                  + ". Return captions only for the photos that deserve one.");
    const QString system = body.value("system").toString();
    EXPECT_TRUE(system.startsWith("You write concise lower-third captions for a real estate listing video.\n"));
    EXPECT_TRUE(system.contains("\"index\" is the 0-based index of the photo in the order provided.\n"));
    EXPECT_TRUE(system.endsWith("These rules apply in every language."));
}

TEST_F(ClaudeCaptionerTest, StillsGoAtMost1024PixelsLongAndAClipsFrameMayBeHalfASecondOff)
{
    Project project = Project::make(QStringLiteral("Oak"), QStringLiteral("12 Oak Lane"));
    project.photos.append(ProjectPhoto::make(MediaFixtures::writeJpeg(path("wide.jpg"), QSize(2048, 1024))));
    MediaFixtures::ClipOptions options;
    options.audioSampleRate = 0;
    ProjectPhoto late = ProjectPhoto::make(clip("late.mp4", options), MediaKind::video);
    // The gap of 0.4 s is within the half second allowed, so the clip still gives its nearest
    // frame instead of being left out.
    late.clip.trimStart = 0.6;  // looked at 1.3 s, 0.4 s past the clip's last frame
    project.photos.append(late);
    project.setFilm(ids(project.photos), captionedFormat);
    // No captions is a proper answer here; only the images that were sent matter to this test.
    answerIndices(0);
    ASSERT_TRUE(suggest(project, fake.connection()));
    // The wide still is halved from 2048 by 1024, while the small frame goes out at 64 by 48:
    // pictures are reduced to the limit but not enlarged to it.
    EXPECT_EQ(sentImageSizes(fake.lastMessageBody()), (QList<QSize>{{1024, 512}, {64, 48}}));
}

TEST_F(ClaudeCaptionerTest, ASampleOfTheLanesFilmNeverLargerThanOneRequestMayCarry)
{
    Project project = listing(5);
    const QList<ProjectPhoto>& p = project.photos;
    // The film has its own order and leaves out photo 1, so taking the project's photos in stored
    // order would fail each row.
    project.setFilm({p[4].id, p[0].id, p[2].id, p[3].id}, captionedFormat);
    const struct {
        int max;
        // The smaller of max and cap sets the number of shots. They are spread over the film
        // instead of cut from its front: two of four are positions 0 and 2, three of four are 0, 1
        // and 2, which fits i x 4 / count rounded down.
        int cap;
        QList<QUuid> sent;
    } cases[] = {
        {24, 100, {p[4].id, p[0].id, p[2].id, p[3].id}},
        {2, 100, {p[4].id, p[2].id}},
        {24, 3, {p[4].id, p[0].id, p[2].id}},
    };
    // Five captions are more than any row sends, so the surplus indices fall away and the returned
    // ids show which shots were picked.
    answerIndices(5);
    for (const auto& c : cases) {
        ClaudeConnection connection = fake.connection();
        connection.maxImagesPerRequest = c.cap;
        const auto captions = suggest(project, connection, c.max);
        ASSERT_TRUE(captions) << c.max << " " << c.cap << " " << captions.error().description().toStdString();
        EXPECT_EQ(ids(*captions), c.sent) << c.max << " " << c.cap;
    }
    // One entry per request, in the order of the rows. It confirms from the sent images what the
    // captions suggested.
    EXPECT_EQ(fake.imageCounts(), (QList<int>{4, 2, 3}));
}

TEST_F(ClaudeCaptionerTest, RepliesBecomeCaptionsOfTheShotsTheyName)
{
    const Project project = listing(3);
    const QUuid a = project.photos[0].id, b = project.photos[1].id, c = project.photos[2].id;
    // A single bad caption is dropped and the others are kept, but a reply of the wrong shape is
    // refused whole. An index is cut down to a whole number, so 2.9 names shot 2; with three shots
    // -1 and 3 are out of range, and "1" as text is no index. Titles and subtitles are trimmed, a
    // blank title drops the caption, and a bad subtitle only becomes empty. The same shot may be
    // named twice.
    const struct {
        const char* name;
        QByteArray answer;
        // An empty list and no list are different outcomes: the first is success with nothing
        // worth a caption, the second an error.
        std::optional<QList<Caption>> captions;  // none: emptyResponse
    } cases[] = {
        {"fraction and blanks",
         R"({"captions":[{"index":2.9,"title":" Primary Suite\n","subtitle":" Walk-in closet "}]})",
         QList<Caption>{{c, "Primary Suite", "Walk-in closet"}}},
        {"bad index",
         R"({"captions":[{"index":-1,"title":"A","subtitle":""},{"index":3,"title":"B","subtitle":""},
             {"index":"1","title":"C","subtitle":""},{"title":"D","subtitle":""},{"index":0,"title":"E","subtitle":""}]})",
         QList<Caption>{{a, "E", ""}}},
        {"bad title",
         R"({"captions":[{"index":0,"title":"  ","subtitle":"x"},{"index":1,"subtitle":"x"},{"index":2,"title":5}]})",
         QList<Caption>{}},
        {"subtitle missing or not text",
         R"({"captions":[{"index":1,"title":"Den"},{"index":1,"title":"Den","subtitle":7}]})",
         QList<Caption>{{b, "Den", ""}, {b, "Den", ""}}},
        {"no captions", R"({"titles":[]})", std::nullopt},
        {"captions not a list", R"({"captions":{"index":0}})", std::nullopt},
        {"an element not an object", R"({"captions":[{"index":0,"title":"A","subtitle":""},"B"]})", std::nullopt},
        {"text not an object", R"([{"index":0,"title":"A"}])", std::nullopt},
        {"text not json", "Here are your captions: Kitchen", std::nullopt},
    };
    for (const auto& row : cases) {
        fake.setMessageReply(FakeLanguageModel::answer({QString::fromUtf8(row.answer)}));
        const auto captions = suggest(project, fake.connection());
        if (row.captions) {
            ASSERT_TRUE(captions) << row.name << ": " << captions.error().description().toStdString();
            EXPECT_EQ(*captions, *row.captions) << row.name;
        } else {
            ASSERT_FALSE(captions) << row.name;
            EXPECT_EQ(captions.error().kind, Kind::emptyResponse) << row.name;
        }
    }
    // A reply made of blocks other than text has nothing to parse and counts as empty too.
    fake.setMessageReply(FakeLanguageModel::answerBlocks({{{"type", "tool_use"}, {"id", "t"}}}));
    EXPECT_EQ(suggest(project, fake.connection()).error().kind, Kind::emptyResponse);
}

TEST_F(ClaudeCaptionerTest, TheKeyThenTheShotsAreCheckedBeforeAnyTraffic)
{
    // The first row has two faults at once, a blank key and no media, and must report the key;
    // this fixes the order of the checks. A key of spaces and tabs counts as missing. Asking for 0
    // shots gives the same error as a film with none that can be read.
    const struct {
        const char* name;
        Project project;
        QString key;
        int max;
        Kind kind;
    } cases[] = {
        {"blank key, no media", Project::make("Empty", ""), " \t", 24, Kind::missingKey},
        {"no media", Project::make("Empty", ""), FakeLanguageModel::testKey, 24, Kind::noPhotos},
        {"nothing readable", listing(2, {0, 1}, "broken"), FakeLanguageModel::testKey, 24, Kind::noPhotos},
        {"no shots asked for", listing(2), FakeLanguageModel::testKey, 0, Kind::noPhotos},
    };
    for (const auto& c : cases) {
        const auto captions = suggest(c.project, fake.connection(c.key), c.max);
        ASSERT_FALSE(captions) << c.name;
        EXPECT_EQ(captions.error().kind, c.kind) << c.name;
    }
    // Checked once after the loop, so it holds for all rows together: none of these failures may
    // cost a request.
    EXPECT_EQ(fake.messageCount(), 0);
}

TEST_F(ClaudeCaptionerTest, TheFramesFailuresPassThrough)
{
    // Both shots are readable, so the captioner gets past its own checks and each failure seen
    // comes from the request itself.
    const Project project = listing(2);
    expectFrameFailures(fake, [&](const ClaudeConnection& connection, std::stop_token stop) {
        return suggest(project, connection, 24, stop);
    });
}

TEST(ClaudeCaptioner, TheCreatorsWordsAndTheLanguageAddClausesBeforeTheFairHousingLine)
{
    const QString plain = ClaudeCaptioner::systemPrompt(QString(), QString(), ScriptLanguage::english);
    // Text made only of blanks must add no clause at all, leaving the prompt identical to the one
    // without it.
    EXPECT_EQ(ClaudeCaptioner::systemPrompt(" \n\t", "\n ", ScriptLanguage::english), plain);
    EXPECT_TRUE(plain.contains("Do NOT caption every photo. Skip generic, transition, or duplicate shots."));
    EXPECT_TRUE(plain.contains("\nFair Housing: describe the property, never who would live there;"));
    EXPECT_FALSE(plain.contains("Spanish"));

    const QString prompt =
        ClaudeCaptioner::systemPrompt("\n Dry wit. \n", " Quiet retreat ", ScriptLanguage::spanish);
    // indexOf answers -1 for text that is not found, and the chained comparison further down
    // catches that as well as a wrong order: a missing style fails spanish < style, a missing vibe
    // fails style < vibe.
    const qsizetype spanish = prompt.indexOf(
        "Write every title and subtitle in natural, idiomatic Spanish (neutral Latin American) — short and native, "
        "never word-for-word translations (e.g. \"Cocina de Chef\", \"Suite Principal\", \"Oasis en el Patio\"). ");
    // The creator's words were passed with blanks and line breaks around them; the match shows
    // that they are trimmed before they go into the sentence.
    const qsizetype style = prompt.indexOf(
        "(their own words): Dry wit. It never overrides the Fair Housing rule below. ");
    // The match runs on into "Fair Housing:", so nothing may stand between the vibe clause and
    // that rule. Both clauses with free text say that they do not override it, and it has to
    // follow them.
    const qsizetype vibe = prompt.indexOf(
        "This specific listing's vibe (its mood/positioning, never shown on screen): Quiet retreat Use it to color "
        "word choice; it never overrides the Fair Housing rule below. Fair Housing:");
    EXPECT_TRUE(spanish > 0 && spanish < style && style < vibe) << prompt.toStdString();
    EXPECT_TRUE(prompt.endsWith("These rules apply in every language."));
}
