/*
 * Follows an export of a listing's stills from plan to result. StillsExporter::plan picks the
 * stills and names the copies, exportTo asks before replacing files and starts the copying, copy
 * writes one file after another and can be stopped between them, and exportMessage words the
 * result. The fixture gives each test its own folders, and it records the questions and the
 * revealed folders instead of showing them. Copying ends after exportTo has returned, so tests
 * drain the event loop before they read the finished signal.
 */
#include "Features/ProjectEditor/StillsExporter.h"
#include "Models/Listing/Project.h"
#include "support/MediaFixtures.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QAbstractButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The file need not exist: planning only looks at the path and kind, and tests that copy pass a
// real path.
ProjectPhoto stillItem(const QString& path, MediaKind kind = MediaKind::still)
{
    ProjectPhoto photo;
    photo.id = QUuid::createUuid();
    photo.path = path;
    photo.kind = kind;
    return photo;
}

// The index is what makes a tag counted; without one the tag names a zone but no number within it.
MediaTag madeTag(const QString& zone, MediaTag::Source source, std::optional<int> index = std::nullopt)
{
    MediaTag made;
    made.zone = zone;
    made.index = index;
    made.source = source;
    made.confidence = 1.0;
    return made;
}

QStringList copyNames(const QList<StillsExporter::Copy>& copies)
{
    QStringList out;
    for (const auto& copy : copies)
        out.append(copy.name);
    return out;
}

TEST(StillsExporterPlan, namesStillsAfterTheListingInMasterOrder)
{
    ProjectPhoto aiStill = stillItem(QStringLiteral("/m/frame.png"));
    aiStill.aiProvenance = QStringLiteral("kling");
    // The video is left out and uses up no number, so the still after it becomes 02. The AI still
    // is numbered like the others, "HEIC" keeps its capitals, and a path without an extension gets
    // "jpg".
    const QList<ProjectPhoto> photos = {stillItem(QStringLiteral("/m/a.jpg")),
                                        stillItem(QStringLiteral("/m/walk.mov"), MediaKind::video), aiStill,
                                        stillItem(QStringLiteral("/m/b.HEIC")), stillItem(QStringLiteral("/m/noext"))};
    // The listing's name becomes part of a file name, so it must not hold a path. "../x" turns
    // into "-x", ".." into "--", and a name of spaces into "Photo".
    const struct {
        const char* title;
        QString listingName;
        QStringList expected;
    } cases[] = {
        {"plain name", QStringLiteral("12 Elm St"),
         {QStringLiteral("12 Elm St — 01.jpg"), QStringLiteral("12 Elm St — 02.png"), QStringLiteral("12 Elm St — 03.HEIC"),
          QStringLiteral("12 Elm St — 04.jpg")}},
        {"an empty name", QStringLiteral("  "),
         {QStringLiteral("Photo — 01.jpg"), QStringLiteral("Photo — 02.png"), QStringLiteral("Photo — 03.HEIC"),
          QStringLiteral("Photo — 04.jpg")}},
        {"a name that would climb out", QStringLiteral("../x"),
         {QStringLiteral("-x — 01.jpg"), QStringLiteral("-x — 02.png"), QStringLiteral("-x — 03.HEIC"),
          QStringLiteral("-x — 04.jpg")}},
        {"only dots", QStringLiteral(".."),
         {QStringLiteral("-- — 01.jpg"), QStringLiteral("-- — 02.png"), QStringLiteral("-- — 03.HEIC"),
          QStringLiteral("-- — 04.jpg")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(copyNames(StillsExporter::plan(photos, c.listingName)), c.expected) << c.title;
}

TEST(StillsExporterPlan, anyCountedTagSwitchesTheWholeExportToDeliveryNames)
{
    ProjectPhoto kitchen = stillItem(QStringLiteral("/m/k.jpg"));
    kitchen.tag = madeTag(QStringLiteral("K"), MediaTag::Source::manual, 1);
    ProjectPhoto guessed = stillItem(QStringLiteral("/m/g.jpg"));
    guessed.tag = madeTag(QStringLiteral("L"), MediaTag::Source::vision);
    // One tag with an index is enough to change the names of all copies. The leading number is the
    // position among the stills, so the kitchen still in second place becomes 002_K_01, while the
    // other two get a number and the listing name only.
    const QList<StillsExporter::Copy> copies =
        StillsExporter::plan({guessed, kitchen, stillItem(QStringLiteral("/m/x.jpg"))}, QStringLiteral("Elm"));
    EXPECT_EQ(copyNames(copies), (QStringList{QStringLiteral("001_Elm.jpg"), QStringLiteral("002_K_01_Elm.jpg"),
                                          QStringLiteral("003_Elm.jpg")}));
    EXPECT_EQ(copies[0].tag, std::nullopt) << "a guess of the on-device classifier is not stamped";
    EXPECT_EQ(copies[1].tag, kitchen.tag);

    EXPECT_EQ(copyNames(StillsExporter::plan({guessed}, QStringLiteral("Elm"))), QStringList{QStringLiteral("Elm — 01.jpg")})
        << "guessed tags alone keep the plain names";
}

class StillsExporterTest : public ::testing::Test {
protected:
    StillsExporterTest()
    {
        // The target folder is created up front, because the tests also put files in it before
        // exporting.
        QDir().mkpath(out);
        exporter.setRevealer([this](const QString& folder) { revealed.append(folder); });
        // Records how many files would be replaced and answers at once, so no dialog holds up the
        // test.
        exporter.setReplaceQuestion([this](QWidget*, int count, const QString&) {
            asked.append(count);
            return replaceAnswer;
        });
    }

    QString still(const QString& name) { return MediaFixtures::writeJpeg(root.filePath(QStringLiteral("src/") + name), {8, 6}); }
    // Hidden files are listed as well, so a temporary file with a leading dot would show up as an
    // extra name.
    QStringList exported() const { return QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // The order of declaration matters: the output path is built from the root, the exporter from
    // the window, and the spy from the exporter.
    TempAppRoot root;
    QString out = root.filePath(QStringLiteral("out"));
    QWidget window;
    StillsExporter exporter{&window};
    QSignalSpy finished{&exporter, &StillsExporter::finished};
    QStringList revealed;
    QList<int> asked;
    bool replaceAnswer = true;
};

TEST_F(StillsExporterTest, copiesEveryReadableStillTellsTheRestAndRevealsTheFolder)
{
    // The middle file is never written, so it fails when it is read and not when the export is
    // planned.
    const QList<ProjectPhoto> photos = {stillItem(still(QStringLiteral("a.jpg"))),
                                        stillItem(root.filePath(QStringLiteral("gone.jpg"))),
                                        stillItem(still(QStringLiteral("b.jpg")))};
    exporter.exportTo(photos, QStringLiteral("Elm"), out);
    StoreFixtures::drain();
    ASSERT_FALSE(finished.isEmpty());
    EXPECT_EQ(finished[0][0].toString(), QStringLiteral("Exported 2 photos to “out” · 1 couldn’t be read"));
    EXPECT_EQ(exported(), (QStringList{QStringLiteral("Elm — 01.jpg"), QStringLiteral("Elm — 03.jpg")}))
        << "a failed still keeps its number; no temporary is left";
    EXPECT_EQ(revealed, QStringList{out});
    EXPECT_TRUE(asked.isEmpty()) << "nothing to replace, nothing asked";
}

TEST_F(StillsExporterTest, nothingCopiedStillTellsButRevealsNothing)
{
    // A video is filtered out during planning. It is not a failure, so the message has no part
    // about unreadable files.
    exporter.exportTo({stillItem(root.filePath(QStringLiteral("video.mov")), MediaKind::video)}, QStringLiteral("Elm"), out);
    StoreFixtures::drain();
    ASSERT_FALSE(finished.isEmpty());
    EXPECT_EQ(finished[0][0].toString(), QStringLiteral("Exported 0 photos to “out”"));
    EXPECT_TRUE(revealed.isEmpty());
}

TEST_F(StillsExporterTest, replacingAsksOnceNamingHowManyAndADeclineWritesNothing)
{
    const QList<ProjectPhoto> photos = {stillItem(still(QStringLiteral("a.jpg"))), stillItem(still(QStringLiteral("b.jpg"))),
                                        stillItem(still(QStringLiteral("c.jpg")))};
    // Two of the three planned names are taken, 01 and 03, so one question with the count 2 is
    // expected, not a question for each file.
    root.writeFile(QStringLiteral("out/Elm — 01.jpg"), "old");
    root.writeFile(QStringLiteral("out/Elm — 03.jpg"), "old");
    replaceAnswer = false;
    exporter.exportTo(photos, QStringLiteral("Elm"), out);
    // The answer is read without draining: the question is asked inside exportTo, before any
    // copying starts.
    EXPECT_EQ(asked, QList<int>{2});
    EXPECT_EQ(exporter.progress(), nullptr);
    EXPECT_EQ(exported().size(), 2) << "declined: nothing written";
    EXPECT_EQ(StoreFixtures::readFile(QDir(out).filePath(QStringLiteral("Elm — 01.jpg"))), QByteArray("old"));

    replaceAnswer = true;
    exporter.exportTo(photos, QStringLiteral("Elm"), out);
    StoreFixtures::drain();
    ASSERT_FALSE(finished.isEmpty());
    // The earlier refusal is not remembered, so the second export asks again with the same count.
    EXPECT_EQ(asked, (QList<int>{2, 2}));
    EXPECT_EQ(finished[0][0].toString(), QStringLiteral("Exported 3 photos to “out”"));
    EXPECT_NE(StoreFixtures::readFile(QDir(out).filePath(QStringLiteral("Elm — 01.jpg"))), QByteArray("old"));
}

TEST_F(StillsExporterTest, theReplaceQuestionOnScreenGivesTheAnswerClicked)
{
    // This exporter keeps its own question, so the test covers the real message box.
    StillsExporter asking(&window);  // with the question the user sees
    asking.setRevealer([](const QString&) {});
    QSignalSpy told(&asking, &StillsExporter::finished);
    const QList<ProjectPhoto> photos = {stillItem(still(QStringLiteral("a.jpg")))};
    root.writeFile(QStringLiteral("out/Elm — 01.jpg"), "old");
    for (const QString& answer : {QStringLiteral("Cancel"), QStringLiteral("Replace")}) {
        QString question;
        // The message box blocks exportTo until it is answered. The click is queued beforehand and
        // runs in the box's own event loop; queued after the call, it would never get its turn.
        QTimer::singleShot(0, &window, [&] {
            QMessageBox* box = window.findChild<QMessageBox*>();
            ASSERT_NE(box, nullptr);
            question = box->windowTitle();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == answer)
                    button->click();
        });
        asking.exportTo(photos, QStringLiteral("Elm"), out);
        // The title can be checked at once, because exportTo returns only after the box was
        // answered. Cancel leaves the old file in place, so the second round has one file to
        // replace again.
        EXPECT_EQ(question, QStringLiteral("Replace 1 file?"));
        StoreFixtures::drain();
    }
    ASSERT_EQ(told.size(), 1) << "Cancel exports nothing; Replace exports";
    EXPECT_EQ(told[0][0].toString(), QStringLiteral("Exported 1 photo to “out”"));
    EXPECT_NE(StoreFixtures::readFile(QDir(out).filePath(QStringLiteral("Elm — 01.jpg"))), QByteArray("old"));
}

TEST_F(StillsExporterTest, aListingNamedToClimbOutStaysInTheChosenFolder)
{
    exporter.exportTo({stillItem(still(QStringLiteral("a.jpg")))}, QStringLiteral("../x"), out);
    StoreFixtures::drain();
    ASSERT_FALSE(finished.isEmpty());
    EXPECT_EQ(exported(), QStringList{QStringLiteral("-x — 01.jpg")});
    // The output folder lies directly in the root, so a name used unchanged as "../x" would have
    // put its file here.
    EXPECT_EQ(QDir(root.path()).entryList({QStringLiteral("x*")}), QStringList());
}

TEST_F(StillsExporterTest, stillsCapturedFromAIClipsGoOutWithTheDisclosureNote)
{
    ProjectPhoto captured = stillItem(still(QStringLiteral("frame.jpg")));
    captured.aiProvenance = QStringLiteral("kling");
    exporter.exportTo({stillItem(still(QStringLiteral("a.jpg"))), captured}, QStringLiteral("Elm"), out);
    StoreFixtures::drain();
    ASSERT_FALSE(finished.isEmpty());
    EXPECT_EQ(finished[0][0].toString(), QStringLiteral("Exported 2 photos to “out”"));
    // The note is an extra file beside the copies. It appears in the folder but not in the
    // message's count of 2 photos.
    EXPECT_EQ(exported(), (QStringList{QStringLiteral("AI Disclosure.txt"), QStringLiteral("Elm — 01.jpg"),
                                       QStringLiteral("Elm — 02.jpg")}));
}

TEST_F(StillsExporterTest, aStoppedCopyEndsBeforeTheNextFileAndTellsNothing)
{
    const QList<StillsExporter::Copy> copies =
        StillsExporter::plan({stillItem(still(QStringLiteral("a.jpg"))), stillItem(still(QStringLiteral("b.jpg")))},
                             QStringLiteral("Elm"));
    std::stop_source stop;
    int seen = 0;
    // Calls the copying step directly, without the event loop. The stop is requested from the
    // progress callback after the first file, so b.jpg is never started; the outcome holds 1
    // copied, 0 failed, and true for stopped.
    const StillsExporter::Outcome outcome = StillsExporter::copy(copies, QStringLiteral("Elm"), out, stop.get_token(), [&](int done, int total) {
        seen = done;
        EXPECT_EQ(total, 2);
        stop.request_stop();
    });
    EXPECT_EQ(outcome, (StillsExporter::Outcome{1, 0, true}));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(exported(), QStringList{QStringLiteral("Elm — 01.jpg")});
}

TEST(StillsExporterText, theResultTextCountsPhotosAndFailures)
{
    // Only the folder's last part is named, not the whole path. Failures and a note that couldn't
    // be written are added after a middle dot, and only when they occurred.
    EXPECT_EQ(StillsExporter::exportMessage(1, 0, QStringLiteral("/x/Deliveries")),
              QStringLiteral("Exported 1 photo to “Deliveries”"));
    EXPECT_EQ(StillsExporter::exportMessage(4, 1, QStringLiteral("/x/Out")),
              QStringLiteral("Exported 4 photos to “Out” · 1 couldn’t be read"));
    EXPECT_EQ(StillsExporter::exportMessage(1, 0, QStringLiteral("/x/Out"), true),
              QStringLiteral("Exported 1 photo to “Out” · “AI Disclosure.txt” couldn’t be written"));
}

}  // namespace
