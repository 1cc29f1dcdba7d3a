/*
 * Runs the store's file code against real files in a temporary folder, damages them in different
 * ways, and checks what is loaded, logged, told to the user and written back. The first tests call
 * StoreFile directly on bytes and paths. The fixture tests then open a whole ProjectStore, where
 * opening stands for a launch and saveNow for the save that follows it. Files have to be put in
 * place before the store is opened, because the checks treat opening as the moment they are read.
 * The last test kills a child process during its saves and reopens the folder it leaves behind.
 */
#include "Store/ProjectStore.h"
#include "Store/RecoveryNotice.h"
#include "Support/StoreFile.h"
#include "Platform/Log.h"
#include "Support/AppPaths.h"
#include "support/FakeClock.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

#include <gtest/gtest.h>

using namespace StoreFixtures;

namespace {

class StoreFilesTest : public ::testing::Test {
protected:
    // Every call is a new launch on the same folder, with the same defaults and clock, so what one
    // store wrote is what the next one finds.
    std::unique_ptr<ProjectStore> open()
    {
        return std::make_unique<ProjectStore>(ProjectStore::Setup{folder, &root.defaults(), clock});
    }
    QString file(const QString& name) const { return folder + u'/' + name; }
    // Takes a path relative to the temporary root, while file() builds on the application folder.
    // Both must name the same directory, or a test would write one file and read another.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        return root.writeFile(QStringLiteral(".local/share/Quintara/") + name, bytes);
    }
    // A folder standing where a file is expected makes both reading and writing fail with an error
    // other than "missing". Unlike changed permissions, this also works when the tests run as
    // root.
    void makeFolder(const QString& name) const { QDir().mkpath(file(name)); }

    // Must stay declared before folder: members are initialised in this order, and the application
    // folder has to be asked for once the temporary root is in place.
    TempAppRoot root;
    // Shared with the stores that open() creates, so a test can advance the time between two
    // launches.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    QString folder = AppPaths::applicationFolder();
    // The fake clock's start, 2025-01-01T00:00:00Z.
    QString keptName = QStringLiteral("projects-corrupt-1735689600.json");
};

// An object holding arrays nested to that depth, itself included.
QByteArray nested(int depth)
{
    // The object is one level and the arrays are the other depth - 1, so nested(3) gives
    // {"a":[[]]}. The depth must be at least 2, since 1 would leave the key without a value.
    return "{\"a\":" + QByteArray(depth - 1, '[') + QByteArray(depth - 1, ']') + "}";
}

UserProfile profileNamed(const QString& name)
{
    UserProfile profile;
    profile.fullName = name;
    return profile;
}

}  // namespace

TEST(StoreFileTest, aMissingFileIsToldApartFromOneThatCannotBeRead)
{
    TempAppRoot root;
    auto missing = StoreFile::read(root.filePath(QStringLiteral("nothing.json")));
    ASSERT_FALSE(missing.has_value());
    EXPECT_TRUE(StoreFile::isFileMissing(missing.error()));

    // A folder exists at the path but cannot be read as a file, so the error must not count as
    // missing. A caller that mixed up the two could start afresh over data that is still there.
    QDir().mkpath(root.filePath(QStringLiteral("folder.json")));
    auto unreadable = StoreFile::read(root.filePath(QStringLiteral("folder.json")));
    ASSERT_FALSE(unreadable.has_value());
    EXPECT_FALSE(StoreFile::isFileMissing(unreadable.error()));
    EXPECT_FALSE(unreadable.error().description().isEmpty());

    EXPECT_EQ(StoreFile::read(root.writeFile(QStringLiteral("a.json"), "[1]")), QByteArray("[1]"));
}

TEST(StoreFileTest, backupRotationCopiesTheLiveFileAndLeavesTheBackupWhenThereIsNone)
{
    TempAppRoot root;
    const QString live = root.filePath(QStringLiteral("a.json"));
    const QString backup = root.writeFile(QStringLiteral("a.json.bak"), "old");
    // There is no live file yet, so the rotation has nothing to copy and must not remove or empty
    // the older backup.
    StoreFile::rotateBackup(live, backup);
    EXPECT_EQ(readFile(backup), QByteArray("old"));

    root.writeFile(QStringLiteral("a.json"), "new");
    StoreFile::rotateBackup(live, backup);
    EXPECT_EQ(readFile(backup), QByteArray("new"));

    // A folder holds the target's name, so the write has to report failure through its result.
    QDir().mkpath(root.filePath(QStringLiteral("b.json")));
    EXPECT_FALSE(StoreFile::write(root.filePath(QStringLiteral("b.json")), "x").has_value());
}

TEST(StoreFileTest, recordsThatDoNotReadAreKeptAndGoBackToTheirPlacesWhileNonRecordsAreDropped)
{
    const Project a = listing(QStringLiteral("A")), b = listing(QStringLiteral("B"));
    // Differs from the first broken record by its name, so a swap of the two kept records would
    // show.
    QJsonObject otherBad = brokenRecord();
    otherBad.insert(QStringLiteral("name"), QStringLiteral("Lake House"));
    // Eight elements: two good records, two objects that do not decode, and four that are not
    // objects at all (7, null, "x" and [1]). Objects that do not decode are kept, the other four
    // are dropped, and total() counts them all: 2 + 2 + 4 = 8.
    const QJsonArray file{toJson(a), brokenRecord(), 7, QJsonValue(), toJson(b), QStringLiteral("x"), otherBad, QJsonArray{1}};
    auto decoded = StoreFile::decodeArray<Project>(bytes(file));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(ids(decoded->values), (QList<QUuid>{a.id, b.id}));
    // Places count in the list as written back, where the dropped elements are gone.
    EXPECT_EQ(decoded->kept, (QList<KeptElement>{{1, Json::serialize(brokenRecord(), false)}, {3, Json::serialize(otherBad, false)}}));
    EXPECT_EQ(decoded->dropped, 4);
    EXPECT_EQ(decoded->total(), 8);
    // A result that does not parse becomes an empty array here, so the comparison fails with a
    // readable difference instead of reading a value that is not there.
    const auto written = [&](const QJsonArray& array) {
        return Json::parse(StoreFile::encodeWithKept(array, decoded->kept)).value_or(QJsonDocument()).array();
    };
    // The places 1 and 3 refer to the finished list: the first kept record goes between 1 and 2,
    // and the second then lands at index 3, the end.
    EXPECT_EQ(written(QJsonArray{1, 2}), (QJsonArray{1, brokenRecord(), 2, otherBad}));

    // A shorter list takes the kept elements at its end.
    EXPECT_EQ(written(QJsonArray()), (QJsonArray{brokenRecord(), otherBad}));
    // Valid JSON that is not a list fails as a whole, just like text that does not parse. Reading
    // element by element needs a list to begin with.
    EXPECT_FALSE(StoreFile::decodeArray<Project>("{}").has_value());
    EXPECT_FALSE(StoreFile::decodeArray<Project>("[").has_value());
}

TEST(StoreFileTest, listingsReadElementByElementOnEveryCoreReadExactlyAsTheWholeParseDoes)
{
    // Quotes, brackets and a backslash inside the name: a search for the ends of elements must not
    // take them for structure.
    const QByteArray a = bytes(toJson(listing(QStringLiteral("A \"{[quoted]}\" \\ one"))));
    const QByteArray b = bytes(toJson(listing(QStringLiteral("B"))));
    // A text that ends in a backslash, so the quote after it closes the text.
    const QByteArray c = bytes(toJson(listing(QStringLiteral("C \\\\ \\"))));
    const QByteArray broken = bytes(brokenRecord());
    // A list of 100 elements in which indexes 3, 10, 17 and so on up to 94 are broken, 14 in all.
    // Results joined in the wrong order would give other places for the kept records.
    QByteArray many = "[";
    for (int i = 0; i < 100; ++i)
        many += (i ? "," : "") + (i % 7 == 3 ? broken : b);
    many += "]";
    // Good lists, odd but valid layouts and malformed texts together. No expected result is
    // written beside them, because the serial decoding of the same bytes is the measure for the
    // parallel one.
    const QList<QByteArray> files = {
        "[" + a + "," + b + "]",
        " \r\n\t[ " + a + " ,\n" + broken + "\t] \n",
        "[" + c + "," + a + "]",
        "[{\"a\": \"\\\\\"}, {\"b\": \"\\\"}\"}]",  // an escaped backslash, then an escaped quote
        many,
        "[]",
        "  [  ]  ",
        "[" + a + ",null," + b + "]",               // no record: the whole parse drops it
        "[" + a + "," + b + ",]",                   // a trailing comma
        "[" + a + "," + b + "] x",                  // something after the list
        "[" + a + " " + b + "]",                    // no comma
        "[" + a + "," + b,                          // unclosed
        "[" + a.left(a.size() - 1) + "]",           // an element cut short
        "[{\"id\": \"x\", \"name\": \"a\\\"]}\"} ]",  // brackets inside a text
        "[{\"a\": [1, 2}]]",                        // brackets that do not pair
        "\xEF\xBB\xBF[" + b + "]",                  // a byte-order mark
        "[{\"a\": \"\x01\"}]",                      // a control character inside a text
        "[" + nested(Json::kDeepestNesting - 1) + "]",  // as deep as a document may be
        "[" + nested(Json::kDeepestNesting) + "]",      // a level deeper
        "{}",
        "",
    };
    for (const QByteArray& file : files) {
        const auto serial = StoreFile::decodeArray<Project>(file, StoreFile::Decoding::serial);
        const auto parallel = StoreFile::decodeArray<Project>(file, StoreFile::Decoding::parallel);
        // Has to be an ASSERT, since the lines below read the value or the error of both results.
        // Only the first 80 bytes are printed, as some of these inputs are very long.
        ASSERT_EQ(parallel.has_value(), serial.has_value()) << file.left(80).constData();
        if (!serial) {
            // Even the wording of the error must agree, so that a log or notice does not depend on
            // which way the file was decoded.
            EXPECT_EQ(parallel.error().description(), serial.error().description()) << file.left(80).constData();
            continue;
        }
        EXPECT_EQ(parallel->values, serial->values) << file.left(80).constData();
        EXPECT_EQ(parallel->kept, serial->kept) << file.left(80).constData();
        EXPECT_EQ(parallel->dropped, serial->dropped) << file.left(80).constData();
    }
}

TEST(StoreFileTest, aListFileLoadsAsFarAsItCanWithItsBackupAndTheLogLines)
{
    const QJsonArray two = array(QList<TeamProfile>{TeamProfile::make(QStringLiteral("A")), TeamProfile::make(QStringLiteral("B"))});
    // Three elements with the bad one last. The next list has its null in the middle instead, so
    // two of three are recovered in both, but one element is kept and the other dropped.
    QJsonArray oneBad = two;
    oneBad.append(brokenRecord());
    QJsonArray oneNull = two;
    oneNull.insert(1, QJsonValue());
    // The two optionals differ in meaning: without live bytes a folder takes the file's place,
    // while without backup bytes there is simply no backup.
    struct Case {
        const char* name;
        std::optional<QByteArray> live;  // none: a folder stands in its place
        std::optional<QByteArray> backup;
        StoreLoadOutcome outcome;
        qsizetype count;  // -1: no list
        const char* log;
    };
    // Two rows show which outcome wins. A backup that is itself only partly readable still counts
    // as restoredFromBackup, with its two good records. An unreadable live file does not fall back
    // on its backup, though that one is whole, because the live data may be intact. The last log
    // text stops at the parenthesis, as the system's reason follows it.
    const QList<Case> cases = {
        {"complete", bytes(two), {}, StoreLoadOutcome::complete, 2, nullptr},
        {"partly read", bytes(oneBad), {}, StoreLoadOutcome::partial, 2,
         "Quintara: recovered 2/3 from teams.json element-wise; saving rewrites it, keeping 1 unreadable record in place."},
        {"an element that is no record", bytes(oneNull), {}, StoreLoadOutcome::partial, 2,
         "Quintara: recovered 2/3 from teams.json element-wise; saving rewrites it, dropping 1 non-record element."},
        {"damaged with a backup", "[{", bytes(oneBad), StoreLoadOutcome::restoredFromBackup, 2,
         "Quintara: recovered teams.json from backup after a corrupt load."},
        {"damaged with a damaged backup", "{}", "nope", StoreLoadOutcome::corrupt, -1,
         "Quintara: teams.json is corrupt with no usable backup — leaving it untouched."},
        {"unreadable", std::nullopt, bytes(two), StoreLoadOutcome::unreadable, -1, "Quintara: couldn't read teams.json ("},
    };
    for (const Case& c : cases) {
        // A fresh root for each row, so that no file or backup from the row before can decide the
        // outcome.
        TempAppRoot root;
        const QString path = root.filePath(QStringLiteral("teams.json"));
        if (c.live)
            root.writeFile(QStringLiteral("teams.json"), *c.live);
        else
            QDir().mkpath(path);
        if (c.backup)
            root.writeFile(QStringLiteral("teams.json.bak"), *c.backup);
        // Starts after the files are written and ends with the row, so it holds just the lines of
        // this load.
        Log::Capture log;
        auto load = StoreFile::loadArray<TeamProfile>(path);
        EXPECT_EQ(load.outcome, c.outcome) << c.name;
        // Tells a list that is empty from no list at all: a failed load must have no value, which
        // counts as -1 and not as 0.
        EXPECT_EQ(load.value ? load.value->size() : -1, c.count) << c.name;
        if (c.log)
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.log))) << c.name << "\n" << log.lines().join(u'\n').toStdString();
        else
            EXPECT_TRUE(log.lines().isEmpty()) << c.name;
    }

    // Neither file nor folder nor backup is there: that is a missing file, not a corrupt or
    // unreadable one.
    TempAppRoot root;
    EXPECT_EQ(StoreFile::loadArray<TeamProfile>(root.filePath(QStringLiteral("teams.json"))).outcome, StoreLoadOutcome::missing);
}

TEST_F(StoreFilesTest, partlyReadListingsAreKeptAsideAndTheirUnreadRecordsAreWrittenBack)
{
    // First and Third share the older date and Second has the newer one, so the expected order
    // proves both the sorting by date and that ties stay in file order.
    const QDateTime older(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC), newer(QDate(2025, 2, 1), QTime(9, 0), Qt::UTC);
    const Project first = listing(QStringLiteral("First"), older), second = listing(QStringLiteral("Second"), newer),
                  third = listing(QStringLiteral("Third"), older);
    QJsonObject otherBad = brokenRecord();
    otherBad.insert(QStringLiteral("name"), QStringLiteral("Lake House"));
    const QJsonArray onDisk{toJson(first), brokenRecord(), toJson(second), otherBad, toJson(third)};
    const QByteArray damaged = bytes(onDisk);
    write(QStringLiteral("projects.json"), damaged);
    // Not valid JSON on purpose. The backup is not needed for a partly read file, and its bytes
    // make it easy to see whether a save replaced it.
    write(QStringLiteral("projects.json.bak"), "last good");

    Log::Capture log;
    auto store = open();
    // Newest first; equal dates keep their order from the file.
    EXPECT_EQ(ids(store->projects()), (QList<QUuid>{second.id, first.id, third.id}));
    // The copy holds the file's bytes exactly as they were, broken records included, and is there
    // before any save.
    EXPECT_EQ(readFile(file(keptName)), damaged);
    EXPECT_EQ(store->dataRecoveryNotice(),
              QStringLiteral("Quintara loaded 3 of 5 listings; 2 couldn’t be read and the file was kept as “%1” so nothing "
                             "is overwritten. Please contact support before making changes.")
                  .arg(keptName));
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Quintara: recovered 3/5 from projects.json element-wise; saving rewrites it, keeping 2 unreadable records in place.")));
    // Three listings did load, but the list is known to be incomplete. Anything that deletes what
    // no listing refers to must therefore wait, as an unread record may still refer to it.
    EXPECT_FALSE(store->fileState(StoreFileKind::projects).trustworthy);
    EXPECT_FALSE(store->brandCleanupSafe());

    // The loaded listings go back in their sorted order, with the kept records at their old places
    // 1 and 3: Second, broken, First, the other broken one, Third.
    store->saveNow();
    const QJsonArray saved = readArray(file(QStringLiteral("projects.json")));
    ASSERT_EQ(saved.size(), 5);
    EXPECT_EQ(saved.at(1), QJsonValue(brokenRecord()));
    EXPECT_EQ(saved.at(3), QJsonValue(otherBad));
    // On this first save the live file was still the damaged one, so rotating it would have
    // replaced the last good backup with damage.
    EXPECT_EQ(readFile(file(QStringLiteral("projects.json.bak"))), QByteArray("last good"));

    // By now the live file is one the store wrote itself, so the second save may rotate it into
    // the backup.
    store->saveNow();
    EXPECT_EQ(readArray(file(QStringLiteral("projects.json.bak"))), saved);
}

TEST_F(StoreFilesTest, unreadListingsAreCopiedAsideOncePerContentAndNeverOverOtherDamage)
{
    const QByteArray damaged = bytes(QJsonArray{toJson(listing(QStringLiteral("A"))), brokenRecord()});
    QJsonObject otherBad = brokenRecord();
    otherBad.insert(QStringLiteral("name"), QStringLiteral("Lake House"));
    const QByteArray otherDamage = bytes(QJsonArray{toJson(listing(QStringLiteral("B"))), otherBad});
    auto copies = [&] {
        return QDir(folder).entryList({QStringLiteral("projects-corrupt-*.json")}, QDir::Files, QDir::Name);
    };
    // Puts the given bytes in place, launches once and returns the name of the copy that the
    // notice mentions, or an empty name if it mentions none of the copies on disk.
    auto keptAs = [&](const QByteArray& content) {
        write(QStringLiteral("projects.json"), content);
        Log::Capture log;
        auto store = open();
        EXPECT_TRUE(log.contains(QStringLiteral(
            "Quintara: recovered 1/2 from projects.json element-wise; saving rewrites it, keeping 1 unreadable record in place.")));
        // The name is looked for together with its quotation marks, so a copy whose name is only
        // part of another one cannot match by mistake.
        for (const QString& name : copies())
            if (store->dataRecoveryNotice()->contains(u'“' + name + u'”'))
                return name;
        return QString();
    };

    EXPECT_EQ(keptAs(damaged), keptName);
    // Other damage in the same second gets a copy of its own.
    const QString other = keptAs(otherDamage);
    EXPECT_NE(other, keptName);
    EXPECT_EQ(readFile(file(other)), otherDamage);
    EXPECT_EQ(readFile(file(keptName)), damaged);

    // The same damage at a later launch names the copy it already has.
    clock->advance(std::chrono::minutes(1));
    // A new copy made now would carry 1735689660, a minute after the first. Getting the old name
    // back shows that the copy was found by its content and not by the time.
    EXPECT_EQ(keptAs(damaged), keptName);
    EXPECT_EQ(keptAs(otherDamage), other);
    // Four launches with two different contents leave two copies, so relaunching on the same
    // damage does not fill the folder.
    EXPECT_EQ(copies().size(), 2);
}

TEST_F(StoreFilesTest, elementsThatAreNoRecordsAreDroppedOnceAndTheNextLaunchIsClean)
{
    // A null holds nothing that could be given back, so unlike a broken object it is dropped, and
    // the file is whole again after one save.
    const QJsonArray withNull{toJson(listing(QStringLiteral("A"))), QJsonValue()};
    struct Case {
        const char* name;
        QString file;  // the file that holds the element
        QMap<QString, QByteArray> files;
        // Whether the first launch shows a notice. Only the listings rows do; a dropped element
        // among the agents leaves the user undisturbed but still holds back the brand cleanup.
        bool noticed;
    };
    const QList<Case> cases = {
        {"listings", QStringLiteral("projects.json"), {{QStringLiteral("projects.json"), bytes(withNull)}}, true},
        {"listings restored from a backup", QStringLiteral("projects.json"),
         {{QStringLiteral("projects.json"), "[{"}, {QStringLiteral("projects.json.bak"), bytes(withNull)}}, true},
        {"agents", QStringLiteral("agents.json"),
         {{QStringLiteral("agents.json"), bytes(QJsonArray{toJson(AgentProfile::make(QStringLiteral("Ana"))), 5})}}, false},
    };
    for (const Case& c : cases) {
        // Each case gets a folder of its own, named after it, so the files of one do not load in
        // another.
        const QString at = root.filePath(QString::fromLatin1(c.name));
        QDir().mkpath(at);
        for (auto it = c.files.begin(); it != c.files.end(); ++it)
            root.writeFile(QString::fromLatin1(c.name) + u'/' + it.key(), it.value());
        // Does what open() does, but on the folder of this case instead of the fixture's.
        auto launch = [&] { return std::make_unique<ProjectStore>(ProjectStore::Setup{at, &root.defaults(), clock}); };
        auto first = launch();
        EXPECT_EQ(first->dataRecoveryNotice().has_value(), c.noticed) << c.name;
        EXPECT_FALSE(first->brandCleanupSafe()) << c.name;
        first->saveNow();
        // The first store has to be gone before the folder is listed and opened again, as it would
        // be after quitting.
        first.reset();
        const QStringList copies = QDir(at).entryList({QStringLiteral("projects-corrupt-*.json")});

        // Moves the clock on so that a second copy would get a name of its own and show up in the
        // comparison of the two lists.
        clock->advance(std::chrono::minutes(1));
        auto next = launch();
        // The message reads the notice only if the check fails, which is when there is one, so the
        // dereference is not reached on an empty optional.
        EXPECT_FALSE(next->dataRecoveryNotice().has_value()) << c.name << ": " << next->dataRecoveryNotice()->toStdString();
        EXPECT_TRUE(next->brandCleanupSafe()) << c.name;
        EXPECT_EQ(QDir(at).entryList({QStringLiteral("projects-corrupt-*.json")}), copies) << c.name;
        EXPECT_EQ(readArray(at + u'/' + c.file).size(), 1) << c.name;
    }
}

TEST_F(StoreFilesTest, damagedListingsAreRestoredFromTheirBackupAtOnce)
{
    const QByteArray backup = bytes(array(QList<Project>{listing(QStringLiteral("A"))}));
    // Cut off in the middle of a record, so the text does not parse and there are no single
    // elements to recover.
    write(QStringLiteral("projects.json"), "[{\"id\":");
    write(QStringLiteral("projects.json.bak"), backup);

    Log::Capture log;
    auto store = open();
    EXPECT_EQ(store->projects().size(), 1);
    EXPECT_EQ(store->dataRecoveryNotice(),
              QStringLiteral("Your listings file was damaged, so Quintara restored your most recent backup (1 listing). "
                             "The damaged file was kept as “%1”.")
                  .arg(keptName));
    EXPECT_TRUE(log.contains(QStringLiteral("Quintara: recovered 1 projects from backup after corrupt store.")));
    // The backup is already in place as the live file, although nothing has been saved yet. A
    // crash before the first save would otherwise leave the damaged file for the next launch.
    EXPECT_EQ(readFile(file(QStringLiteral("projects.json"))), backup);
    EXPECT_EQ(readFile(file(keptName)), QByteArray("[{\"id\":"));
    // A whole backup makes the list complete again, unlike a partly read file, which stays
    // untrusted.
    EXPECT_TRUE(store->fileState(StoreFileKind::projects).trustworthy);

    // One listing was restored above, so the plural is checked by calling the text's function
    // directly.
    EXPECT_EQ(RecoveryNotice::listingsRestoredFromBackup(2, keptName),
              QStringLiteral("Your listings file was damaged, so Quintara restored your most recent backup (2 listings). "
                             "The damaged file was kept as “%1”.")
                  .arg(keptName));
}

TEST_F(StoreFilesTest, damagedListingsWithoutABackupAreKeptAsideAndThenSavedOver)
{
    write(QStringLiteral("projects.json"), "not json");
    Log::Capture log;
    auto store = open();
    EXPECT_TRUE(store->projects().isEmpty());
    EXPECT_EQ(store->dataRecoveryNotice(),
              QStringLiteral("Your listings file couldn’t be read and no usable backup was found. The damaged file was "
                             "preserved as “%1”. Please contact support before making changes so it isn’t overwritten.")
                  .arg(keptName));
    EXPECT_TRUE(log.contains(QStringLiteral("Quintara: projects store corrupt and no usable backup.")));

    // Saving over the damaged file is allowed here because its bytes already lie in the copy.
    store->setProjects({listing(QStringLiteral("New"))});
    store->saveNow();
    EXPECT_EQ(readArray(file(QStringLiteral("projects.json"))).size(), 1);
    EXPECT_EQ(readFile(file(keptName)), QByteArray("not json"));
    // The unusable file must not become the backup either, so after this save there is still none.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("projects.json.bak"))));
}

TEST_F(StoreFilesTest, damagedListingsThatCannotBeKeptAsideAreNeverSavedOver)
{
    write(QStringLiteral("projects.json"), "not json");
    // A folder takes the name that the copy would get, so the damaged file cannot be set aside.
    makeFolder(keptName);
    auto store = open();
    EXPECT_EQ(store->dataRecoveryNotice(), RecoveryNotice::listingsWithoutBackup(std::nullopt));
    EXPECT_TRUE(store->dataRecoveryNotice()->contains(QStringLiteral("preserved as a copy.")));

    store->setProjects({listing(QStringLiteral("New"))});
    // With no copy made, projects.json holds the only remaining bytes of the user's listings, so
    // the save has to leave it alone.
    store->saveNow();
    EXPECT_EQ(readFile(file(QStringLiteral("projects.json"))), QByteArray("not json"));
}

TEST_F(StoreFilesTest, unreadableListingsAreLeftAloneForTheRunWhileTheOtherFilesSave)
{
    makeFolder(QStringLiteral("projects.json"));
    Log::Capture log;
    auto store = open();
    // Built from the error code instead of written out, since the system's wording can differ with
    // platform and language. Opening a folder as a file gives EISDIR.
    const QString reason = qt_error_string(EISDIR);
    EXPECT_EQ(store->dataRecoveryNotice(), RecoveryNotice::listingsUnreadable(reason));
    EXPECT_TRUE(store->dataRecoveryNotice()->startsWith(QStringLiteral("Your listings file couldn’t be opened (%1). ").arg(reason)));
    EXPECT_TRUE(log.contains(QStringLiteral("Quintara: projects store unreadable (not missing): ") + reason));

    store->setProjects({listing(QStringLiteral("A"))});
    store->setAgentProfiles({AgentProfile::make(QStringLiteral("Dana"))});
    // Saved twice, because the block must last for the whole run and not just for the first save.
    // Each attempt logs its own line, hence the count of 2.
    store->saveNow();
    store->saveNow();
    EXPECT_EQ(log.lines().count(QStringLiteral("Quintara: skipping projects save — the file was unreadable at launch.")), 2);
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("projects.json"))).isDir());
    // The skipped listings do not stop the rest of the save: the agents still reach the disk.
    EXPECT_EQ(readArray(file(QStringLiteral("agents.json"))).size(), 1);
}

TEST_F(StoreFilesTest, aPartlyReadProfileFileKeepsItsUnreadRecordsAndItsLastGoodBackup)
{
    const AgentProfile a = AgentProfile::make(QStringLiteral("Ana")), b = AgentProfile::make(QStringLiteral("Ben"));
    write(QStringLiteral("agents.json"), bytes(QJsonArray{toJson(a), brokenRecord(), toJson(b)}));
    write(QStringLiteral("agents.json.bak"), "last good");
    Log::Capture log;
    auto store = open();
    EXPECT_EQ(store->agentProfiles().size(), 2);
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Quintara: recovered 2/3 from agents.json element-wise; saving rewrites it, keeping 1 unreadable record in place.")));
    EXPECT_FALSE(store->brandCleanupSafe());
    // A partly read agents file is only logged, while the same damage in the listings also brings
    // a notice.
    EXPECT_FALSE(store->dataRecoveryNotice().has_value());

    // A changed name shows that the save writes the current agents around the kept record, which
    // stays at index 1, and does not just put the old file back.
    AgentProfile renamed = a;
    renamed.name = QStringLiteral("Ana Lee");
    store->setAgentProfiles({renamed, b});
    store->saveNow();
    const QJsonArray saved = readArray(file(QStringLiteral("agents.json")));
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(AgentProfile::fromJson(saved.at(0)), renamed);
    EXPECT_EQ(saved.at(1), QJsonValue(brokenRecord()));
    EXPECT_EQ(readFile(file(QStringLiteral("agents.json.bak"))), QByteArray("last good"));
}

// Qt's indented writer gives a value nested d deep about 4·d² bytes: a kept record is never
// handed to it, and a document deeper than a record can be does not read.
TEST_F(StoreFilesTest, aKeptRecordGoesBackAsItsOwnBytesAndTheFileNeverGrows)
{
    const BrokerageProfile good = BrokerageProfile::make(QStringLiteral("Alder & Brook"));
    // Its own layout, key order and number forms, and a theme of lists nested as deep as may be.
    QByteArray theme;
    // Forty lists, each kDeepestNesting - 3 levels deep. The file's list, the record and the
    // theme's own list add the other three, so the document is exactly as deep as it may be.
    for (int i = 0; i < 40; ++i)
        theme += (i ? ", " : "") + QByteArray(Json::kDeepestNesting - 3, '[') + QByteArray(Json::kDeepestNesting - 3, ']');
    // The id that is no id keeps this record from being read. The spaces, the escaped letter and
    // the number form are there to show whether it was parsed and written anew.
    const QByteArray unread = "{ \"name\" : \"Lake \\u00e9 House\",\n      \"id\": \"not an id\", \"ratio\": 1.50e0,\n"
                              "      \"theme\": [" + theme + "] }";
    const QByteArray onDisk = "[\n" + bytes(toJson(good)) + ",\n    " + unread + "\n]\n";
    write(QStringLiteral("brokerages.json"), onDisk);

    auto store = open();
    ASSERT_EQ(store->brokerageProfiles().size(), 1);
    store->saveNow();
    const QByteArray saved = readFile(file(QStringLiteral("brokerages.json")));
    // The records that read are pretty-printed with sorted keys; the kept one is its own bytes.
    QByteArray expected = Json::serialize(QJsonArray{toJson(store->brokerageProfiles().first()), QStringLiteral("kept")});
    // The string "kept" marks the place of the unread record in the pretty-printed list. Replacing
    // it with the compacted bytes gives the file expected on disk, indentation and commas
    // included.
    expected.replace("\"kept\"", Json::compacted(unread));
    EXPECT_EQ(saved, expected);
    EXPECT_LT(saved.size(), onDisk.size());
    // Parsing and writing the number again would have given 1.5, so the old form proves that the
    // bytes were carried over.
    EXPECT_TRUE(saved.contains("\"ratio\":1.50e0"));

    // Read and written again, nothing changes.
    store.reset();
    store = open();
    store->saveNow();
    EXPECT_EQ(readFile(file(QStringLiteral("brokerages.json"))), saved);

    // A level deeper, and the file does not read at all: it is left as it is.
    const QByteArray tooDeep = "[" + bytes(toJson(good)) + ", {\"theme\": " + QByteArray(Json::kDeepestNesting, '[')
        + QByteArray(Json::kDeepestNesting, ']') + "}]";
    write(QStringLiteral("brokerages.json"), tooDeep);
    // The saves above may have left a readable backup, and the load would restore from it instead
    // of refusing the file.
    QFile::remove(file(QStringLiteral("brokerages.json.bak")));
    // Without this, open() would build the new store while the old one still existed, as the right
    // side of an assignment is evaluated first.
    store.reset();
    store = open();
    EXPECT_TRUE(store->brokerageProfiles().isEmpty());
    store->saveNow();
    EXPECT_EQ(readFile(file(QStringLiteral("brokerages.json"))), tooDeep);
}

TEST_F(StoreFilesTest, aProfileRestoredFromItsBackupNeverOverwritesThatBackupWithTheDamagedFile)
{
    const QByteArray good = bytes(toJson(profileNamed(QStringLiteral("Ana"))));
    write(QStringLiteral("userProfile.json"), "{\"fullName\":");
    write(QStringLiteral("userProfile.json.bak"), good);
    auto store = open();
    EXPECT_EQ(store->userProfile().fullName, QStringLiteral("Ana"));
    // The backup was complete, so nothing is missing that the cleanup would have to spare.
    EXPECT_TRUE(store->brandCleanupSafe());

    // The launch had found the live file damaged, so this save must not rotate it: the backup
    // would then hold the half-written text.
    store->saveNow();
    EXPECT_EQ(readFile(file(QStringLiteral("userProfile.json.bak"))), good);
    EXPECT_EQ(UserProfile::fromJson(Json::parse(readFile(file(QStringLiteral("userProfile.json"))))->object()), store->userProfile());
}

TEST_F(StoreFilesTest, anUnusableProfileFileIsLeftUntouchedAndTheUserIsTold)
{
    write(QStringLiteral("teams.json"), "garbage");
    // With the backup unusable as well, there is nothing to load. Unlike the listings, which are
    // copied aside and may then be replaced, this file is locked against saving, and the notice
    // says so.
    write(QStringLiteral("teams.json.bak"), "garbage too");
    auto store = open();
    EXPECT_EQ(store->dataRecoveryNotice(),
              QStringLiteral("Your teams file “teams.json” couldn’t be read, so Quintara will not save over it and "
                             "changes made now to your teams will not persist. Please quit and relaunch; contact "
                             "support if this keeps happening."));
    store->setTeamProfiles({TeamProfile::make(QStringLiteral("Team"))});
    store->saveNow();
    EXPECT_EQ(readFile(file(QStringLiteral("teams.json"))), QByteArray("garbage"));
    EXPECT_EQ(readFile(file(QStringLiteral("teams.json.bak"))), QByteArray("garbage too"));
}

TEST_F(StoreFilesTest, aFailedListingsWriteStopsTheSaveAndAFailedProfileWriteDoesNot)
{
    auto store = open();
    store->setAgentProfiles({AgentProfile::make(QStringLiteral("Ana"))});
    // Gives both files a normal first version, so the failures below come from writing and not
    // from what the launch found.
    store->saveNow();
    const QByteArray agentsBefore = readFile(file(QStringLiteral("agents.json")));

    QFile::remove(file(QStringLiteral("projects.json")));
    // The folder appears only after the launch, so the store still believes it may write the
    // listings and the write itself fails.
    makeFolder(QStringLiteral("projects.json"));
    store->setAgentProfiles({AgentProfile::make(QStringLiteral("Ben"))});
    Log::Capture log;
    store->saveNow();
    EXPECT_TRUE(log.contains(QStringLiteral("Quintara: failed to save store: ")));
    // Ben was set but is not on disk: the failed listings write ended the save before the agents'
    // turn, so the files do not drift apart.
    EXPECT_EQ(readFile(file(QStringLiteral("agents.json"))), agentsBefore);

    QDir(file(QStringLiteral("projects.json"))).removeRecursively();
    QFile::remove(file(QStringLiteral("agents.json")));
    // Now the listings can be written and the agents cannot. That failure is logged, and the teams
    // are saved all the same.
    makeFolder(QStringLiteral("agents.json"));
    store->setTeamProfiles({TeamProfile::make(QStringLiteral("Team"))});
    store->saveNow();
    EXPECT_TRUE(log.contains(QStringLiteral("Quintara: failed to save agents.json: ")));
    EXPECT_EQ(readArray(file(QStringLiteral("teams.json"))).size(), 1);
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("projects.json"))));
}

TEST_F(StoreFilesTest, anEmptyBlueprintsFileGetsNoBuiltInBlueprint)
{
    // An empty list is a valid state that the user can have reached, so it must not be filled
    // again as a missing file might be.
    write(QStringLiteral("blueprints.json"), "[]");
    EXPECT_TRUE(open()->buildBlueprints().isEmpty());

    write(QStringLiteral("blueprints.json"), "[{");
    auto store = open();
    // Damage must not bring in a built-in blueprint either, and the file is closed to writing so
    // that the empty list does not replace it.
    EXPECT_TRUE(store->buildBlueprints().isEmpty());
    EXPECT_FALSE(store->fileState(StoreFileKind::blueprints).writable);
}

TEST_F(StoreFilesTest, theLegacyBrandingFileIsReadWholeOrNotAtAll)
{
    BrandingProfile legacy;
    legacy.name = QStringLiteral("Old");
    // A brokerage of its own keeps the launch from splitting the legacy profiles.
    write(QStringLiteral("brokerages.json"), bytes(QJsonArray{toJson(BrokerageProfile::make(QStringLiteral("Mine")))}));
    write(QStringLiteral("branding.json"), bytes(QJsonArray{toJson(legacy)}));
    EXPECT_EQ(open()->legacyBrandingProfiles(), QList<BrandingProfile>{legacy});

    // One broken record is enough to make the whole legacy file count as empty, where the other
    // lists would keep the good records.
    write(QStringLiteral("branding.json"), bytes(QJsonArray{toJson(legacy), brokenRecord()}));
    Log::Capture log;
    auto store = open();
    EXPECT_TRUE(store->legacyBrandingProfiles().isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
    // The store saves although it took nothing from this file, which must keep both of its
    // elements.
    store->saveNow();
    EXPECT_EQ(readArray(file(QStringLiteral("branding.json"))).size(), 2);
}

// ---- A save killed at any moment ----

namespace {
// The parent passes the folder through this environment variable. A normal run of the tests does
// not set it, and the writer then skips itself instead of looping for ever.
const char* const kWriterFolder = "QUINTARA_STORE_WRITER_FOLDER";
}

// The writer of the crash test below, run in a child process of its own.
TEST(StoreWriterChildTest, savesUntilKilled)
{
    const QString folder = qEnvironmentVariable(kWriterFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the writer of the crash test";
    auto defaults = Defaults::inMemory();
    ProjectStore store(ProjectStore::Setup{folder, defaults.get(), nullptr});
    // Few records with long texts: the time goes into writing, where a kill does harm.
    QList<Project> projects[2];
    QList<AgentProfile> agents[2];
    for (int set = 0; set < 2; ++set) {
        // The two sets differ in number and length: 20 listings with 40,000 letters against 27
        // with 49,000, about 0.8 and 1.3 million characters. Every round therefore changes the
        // files' size, and a file overwritten in place and cut short would mix both sets.
        for (int i = 0; i < 20 + set * 7; ++i) {
            Project project = listing(QStringLiteral("Listing %1.%2").arg(set).arg(i));
            project.tagline = QString(40'000 + set * 9'000, QChar(u'a' + set));
            projects[set].append(project);
            AgentProfile agent = AgentProfile::make(QStringLiteral("Agent %1.%2").arg(set).arg(i));
            agent.about = QString(20'000, QChar(u'x' + set));
            agents[set].append(agent);
        }
    }
    // Has no way out of its own; the parent's kill ends it.
    for (int round = 0;; ++round) {
        store.setProjects(projects[round % 2]);
        store.setAgentProfiles(agents[round % 2]);
        store.setUserProfile(profileNamed(QStringLiteral("Round %1").arg(round)));
        store.saveNow();
        // Reported only after a complete first save, so the parent can rely on every file having
        // existed once. The flush is needed because output to a pipe is buffered and the loop
        // never exits to empty it.
        if (round == 0) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        }
    }
}

TEST(StoreFileCrashTest, aSaveKilledAtAnyMomentLeavesEveryFileReadable)
{
    TempAppRoot root;
    // Shared by all eight rounds, so each later writer starts from whatever the kill before it
    // left.
    const QString folder = root.filePath(QStringLiteral("store"));
    for (int kill = 0; kill < 8; ++kill) {
        QProcess writer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kWriterFolder), folder);
        writer.setProcessEnvironment(environment);
        // Starts this same test program again, limited to the one test that acts as the writer.
        writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=StoreWriterChildTest.savesUntilKilled")});
        QByteArray output;
        // Ends when the word has arrived, or when no more output comes within 30 seconds or the
        // child has exited. The check below tells the two apart.
        while (!output.contains("ready") && writer.waitForReadyRead(30'000))
            output += writer.readAllStandardOutput();
        ASSERT_TRUE(output.contains("ready")) << output.toStdString();

        // From 0 to 199,999 microseconds, so that the kills fall at different points of the saves.
        // The trace prints the delay of a failing round.
        const int delayMicroseconds = int(QRandomGenerator::global()->bounded(200'000));
        SCOPED_TRACE(testing::Message() << "killed " << delayMicroseconds << " µs into the saves");
        QThread::usleep(delayMicroseconds);
        // On Linux this sends SIGKILL, which the child cannot catch, so no destructor or handler
        // gets to finish a write. Waiting for its end makes sure nothing still changes the folder.
        writer.kill();
        writer.waitForFinished();

        auto store = std::make_unique<ProjectStore>(ProjectStore::Setup{folder, &root.defaults(), std::make_shared<FakeClock>()});
        EXPECT_FALSE(store->dataRecoveryNotice().has_value()) << store->dataRecoveryNotice()->toStdString();
        EXPECT_TRUE(store->brandCleanupSafe());
        // The first save was complete before the kill, so empty listings would mean that data was
        // lost and not that none had been written.
        EXPECT_FALSE(store->projects().isEmpty());
        EXPECT_FALSE(store->userProfile().fullName.isEmpty());
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.json"), QStringLiteral("*.bak")}, QDir::Files)) {
            // The backups are parsed too: a live file that loads well would hide a torn backup
            // until the day it is needed.
            auto parsed = Json::parse(readFile(folder + u'/' + name));
            EXPECT_TRUE(parsed.has_value()) << name.toStdString();
        }
    }
}
