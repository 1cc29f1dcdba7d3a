/*
 * Follows film metadata from its sources to the finished file. The first tests build the item list
 * from a job, the stored switches and a fake clock, and compare it entry by entry. The fixture
 * tests then stamp real clips in a folder of their own and read the tags back through Media::probe
 * and, if installed, ffprobe. The failure tests compare bytes and folder listings, because stamp
 * reports nothing to its caller here: a film it cannot stamp has to stay unchanged, with no extra
 * file beside it.
 */
#include "Services/Composition/Disclosure/MetadataStamper.h"

#include "Platform/Media/MediaProbe.h"
#include "Services/Composition/Job/RenderJob.h"
#include "support/FakeClock.h"
#include "support/FilmProbe.h"
#include "support/MediaFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <functional>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace MetadataStamper {
// GoogleTest finds this printer by argument-dependent lookup, so it has to sit in the namespace of
// Item. Failed list comparisons then show field=value pairs.
void PrintTo(const Item& item, std::ostream* out)
{
    *out << enumStored(item.field).toStdString() << "=" << item.value.toStdString();
}
}  // namespace MetadataStamper

using MetadataStamper::Field;
using MetadataStamper::Item;
using MetadataStamper::Key;

namespace {

// Keeps the values to single letters so that each can be traced into the expected items. The
// address holds commas because its parts become separate keywords.
RenderJob brandedJob()
{
    RenderJob job;
    job.address = QStringLiteral("A, B, C");
    job.deliverableName = QStringLiteral("N");
    RenderJob::AgentCard agent;
    agent.name = QStringLiteral("P");
    agent.brokerage = QStringLiteral("R");
    job.agents = {agent};
    return job;
}

// Gives an empty array when the file cannot be opened, so a film that vanished compares unequal to
// the bytes read earlier.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(MetadataStamperTest, itemsFollowTheJobAndTheSwitches)
{
    TempAppRoot root;
    Defaults& settings = root.defaults();
    const FakeClock clock(QDateTime(QDate(2027, 1, 1), QTime(12, 0), Qt::UTC));
    // The title joins the deliverable name and the address with a dash, while the keywords list
    // the address parts first and the name last. The rows below reuse these entries by index, so
    // their order matters.
    const QList<Item> standard = {
        {Field::title, QStringLiteral("N – A, B, C")},
        {Field::comment, QStringLiteral("Keywords: A, B, C, N")},
        {Field::artist, QStringLiteral("P")},
        {Field::copyright, QStringLiteral("© 2027 R")},
        {Field::encodedBy, QStringLiteral("Quintara")},
    };
    // Each row starts from the same job and empty settings, then applies one change. For the extra
    // keywords, " pool ,  , \tview,," is split at the commas, trimmed, and stripped of blank
    // pieces, which leaves pool and view after the job's own keywords. An address part of spaces
    // is kept, unlike a blank extra keyword.
    const struct {
        const char* name;
        std::function<void(RenderJob&, Defaults&)> change;
        QList<Item> items;
    } cases[] = {
        {"nothing stored", [](RenderJob&, Defaults&) {}, standard},
        {"extra keywords with blanks",
         [](RenderJob&, Defaults& d) { d.setString(QStringLiteral("meta.extraKeywords"), QStringLiteral(" pool ,  , \tview,,")); },
         {standard[0], {Field::comment, QStringLiteral("Keywords: A, B, C, N, pool, view")}, standard[2], standard[3], standard[4]}},
        {"a custom copyright line",
         [](RenderJob&, Defaults& d) { d.setString(QStringLiteral("meta.copyrightText"), QStringLiteral("  \tMine 2020 ")); },
         {standard[0], standard[1], standard[2], {Field::copyright, QStringLiteral("Mine 2020")}, standard[4]}},
        {"unbranded", [](RenderJob& j, Defaults&) { j.variant = RenderVariant::unbranded; }, {standard[0], standard[1], standard[4]}},
        {"title switched off", [](RenderJob&, Defaults& d) { d.setBool(QStringLiteral("meta.title"), false); },
         {standard[1], standard[2], standard[3], standard[4]}},
        {"a switch stored as on", [](RenderJob&, Defaults& d) { d.setBool(QStringLiteral("meta.software"), true); }, standard},
        {"no address and no name",
         [](RenderJob& j, Defaults&) {
             // With both gone there is nothing to build a title from and that item disappears. The
             // comment item stays, reduced to its bare label without a trailing space.
             j.address.clear();
             j.deliverableName.clear();
         },
         {{Field::comment, QStringLiteral("Keywords:")}, standard[2], standard[3], standard[4]}},
        {"no agent cards", [](RenderJob& j, Defaults&) { j.agents.clear(); }, {standard[0], standard[1], standard[4]}},
        {"a brokerage-less agent", [](RenderJob& j, Defaults&) { j.agents[0].brokerage.clear(); },
         {standard[0], standard[1], standard[2], standard[4]}},
        {"an agent of blanks", [](RenderJob& j, Defaults&) { j.agents[0].name = QStringLiteral(" \t "); },
         {standard[0], standard[1], standard[3], standard[4]}},
        {"an address part of spaces stays a keyword", [](RenderJob& j, Defaults&) { j.address = QStringLiteral("A,   , C"); },
         {{Field::title, QStringLiteral("N – A,   , C")}, {Field::comment, QStringLiteral("Keywords: A,   , C, N")}, standard[2],
          standard[3], standard[4]}},
        {"every switch off",
         [](RenderJob&, Defaults& d) {
             // These five names cover the five standard items, so switching them all off leaves an
             // empty list.
             for (const char* key : {"title", "keywords", "author", "copyright", "software"})
                 d.setBool(QStringLiteral("meta.") + QLatin1String(key), false);
         },
         {}},
    };
    for (const auto& c : cases) {
        // The settings outlive a single case, so whatever the previous row stored has to go first
        // or it would change this row's items.
        for (const QString& key : settings.keys())
            settings.remove(key);
        RenderJob job = brandedJob();
        c.change(job, settings);
        // List equality also compares positions, so items in another order fail.
        EXPECT_EQ(MetadataStamper::items(job, clock), c.items) << c.name;
    }
}

// A switch with nothing stored is on, and the text "no" does not turn it off. Only a stored
// boolean false does.
TEST(MetadataStamperTest, aSwitchIsOffOnlyWhenAFalseIsStored)
{
    TempAppRoot root;
    EXPECT_TRUE(MetadataStamper::isOn(Key::author));
    root.defaults().setString(QStringLiteral("meta.author"), QStringLiteral("no"));
    EXPECT_TRUE(MetadataStamper::isOn(Key::author));
    root.defaults().setBool(QStringLiteral("meta.author"), false);
    EXPECT_FALSE(MetadataStamper::isOn(Key::author));
    EXPECT_EQ(MetadataStamper::settingKey(Key::extraKeywords), QStringLiteral("meta.extraKeywords"));
}

class MetadataStampTest : public MediaFixtures::ClipFolderTest {
protected:
    const QList<Item> m_items = {
        {Field::title, QStringLiteral("Tour – 12 Elm St, Springfield")},
        {Field::comment, QStringLiteral("Keywords: 12 Elm St, Springfield, Tour")},
        {Field::artist, QStringLiteral("Pat Lee")},
        {Field::copyright, QStringLiteral("© 2027 Harbor & Co")},
        {Field::encodedBy, QStringLiteral("Quintara")},
    };
    // Keyed by the tag names found in the finished file, which differ from the field names in one
    // place: the encodedBy item is read back as encoder.
    const QMap<QString, QString> m_expected = {
        {QStringLiteral("title"), QStringLiteral("Tour – 12 Elm St, Springfield")},
        {QStringLiteral("comment"), QStringLiteral("Keywords: 12 Elm St, Springfield, Tour")},
        {QStringLiteral("artist"), QStringLiteral("Pat Lee")},
        {QStringLiteral("copyright"), QStringLiteral("© 2027 Harbor & Co")},
        {QStringLiteral("encoder"), QStringLiteral("Quintara")},
    };
};

TEST_F(MetadataStampTest, stampedTagsReadBackAndThePicturesAndSoundStay)
{
    MediaFixtures::ClipOptions options;
    options.seconds = 1;
    // The clip starts with a title of its own, so the test also shows that stamping replaces an
    // existing tag.
    options.metadata = {{QStringLiteral("title"), QStringLiteral("old title")}};
    const QString film = clip(QStringLiteral("Tour.mp4"), options);
    // Has to be read before stamping, because the stamped film takes the same path and the old
    // facts could not be recovered.
    const FilmProbe::Facts before = FilmProbe::read(film);

    MetadataStamper::stamp(film, m_items);

    EXPECT_EQ(files(), QStringList{QStringLiteral("Tour.mp4")});  // no temporary left
    const auto info = Media::probe(film);
    ASSERT_TRUE(info);
    // A missing key yields an empty string from value(), so a lost tag shows up as a mismatch.
    for (auto it = m_expected.begin(); it != m_expected.end(); ++it)
        EXPECT_EQ(info->metadata.value(it.key()), it.value()) << it.key().toStdString();
    // Brand codes in this container are four characters long and padded with spaces, hence the
    // trim.
    EXPECT_EQ(info->metadata.value(QStringLiteral("major_brand")).trimmed(), QStringLiteral("M4V"));
    const FilmProbe::Facts after = FilmProbe::read(film);
    EXPECT_EQ(after.frames, before.frames);
    EXPECT_EQ(after.size, before.size);
    EXPECT_TRUE(after.hasAudio);
    EXPECT_EQ(after.audioCodec, before.audioCodec);
    EXPECT_TRUE(after.indexFirst);
    EXPECT_NEAR(after.duration, before.duration, 0.05);

    // A standard tool reads the same tags.
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    // Skipping returns from the test, so this part has to remain last. The checks above have
    // already run by then.
    if (ffprobe.isEmpty())
        GTEST_SKIP() << "ffprobe is not installed";
    QProcess probe;
    // This output format prints each tag on its own line as TAG:name=value, without section
    // wrappers, which is the form searched for below.
    probe.start(ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_format"), QStringLiteral("-of"),
                          QStringLiteral("default=noprint_wrappers=1"), film});
    ASSERT_TRUE(probe.waitForFinished(20000));
    const QString printed = QString::fromUtf8(probe.readAllStandardOutput());
    for (auto it = m_expected.begin(); it != m_expected.end(); ++it)
        EXPECT_TRUE(printed.contains(QStringLiteral("TAG:%1=%2").arg(it.key(), it.value())))
            << it.key().toStdString() << "\n" << printed.toStdString();
}

TEST_F(MetadataStampTest, withoutTheSoftwareItemNoToolIsNamed)
{
    const QString film = clip(QStringLiteral("Tour.mp4"));
    MetadataStamper::stamp(film, {m_items[0]});
    const auto info = Media::probe(film);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->metadata.value(QStringLiteral("title")), m_items[0].value);
    // Asks for the key itself, since value() would give the same empty string for a missing tag
    // and an empty one.
    EXPECT_FALSE(info->metadata.contains(QStringLiteral("encoder")));
}

// Four calls that must change nothing: a file that is no film, an empty item list, a stop
// requested beforehand, and a path with no file.
TEST_F(MetadataStampTest, aFileThatCannotBeStampedStaysAsItWasWithNoTemporaryLeft)
{
    const QString text = path(QStringLiteral("Notes.mp4"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a film at all\n");
    // Closing flushes the text to disk, so stamp meets the complete file.
    file.close();
    const QString film = clip(QStringLiteral("Tour.mp4"));
    const QByteArray filmBytes = bytesOf(film);

    MetadataStamper::stamp(text, m_items);
    MetadataStamper::stamp(film, {});  // nothing to stamp
    std::stop_source stopped;
    // The stop is requested before the call, so the token is already stopped when stamp receives
    // it.
    stopped.request_stop();
    MetadataStamper::stamp(film, m_items, stopped.get_token());
    MetadataStamper::stamp(path(QStringLiteral("Missing.mp4")), m_items);

    EXPECT_EQ(bytesOf(text), QByteArray("not a film at all\n"));
    EXPECT_EQ(bytesOf(film), filmBytes);
    // Also shows that stamping the missing path created no file. The parentheses keep the macro
    // from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(files(), (QStringList{QStringLiteral("Notes.mp4"), QStringLiteral("Tour.mp4")}));
}

// Covers a bare line feed, a carriage return with line feed, several scripts, and an emoji that
// takes two UTF-16 units and four UTF-8 bytes. Each text must come back exactly.
TEST_F(MetadataStampTest, lineBreaksAndTextBeyondASCIISurviveTheStamp)
{
    const QString film = clip(QStringLiteral("Tour.mp4"));
    const QList<Item> items = {
        {Field::title, QStringLiteral("Villa “Sœur” – 12 Rue de l’Église\nSecond line")},
        {Field::comment, QStringLiteral("Keywords: 東京, Zürich, Ελλάδα, café\r\n🏠")},
        {Field::copyright, QStringLiteral("© 2027 Ångström & Søn")},
    };
    MetadataStamper::stamp(film, items);
    const auto info = Media::probe(film);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->metadata.value(QStringLiteral("title")), items[0].value);
    EXPECT_EQ(info->metadata.value(QStringLiteral("comment")), items[1].value);
    EXPECT_EQ(info->metadata.value(QStringLiteral("copyright")), items[2].value);
}

// A folder that refuses the temporary, and a disk that fills up halfway through the copy: the
// film stays byte for byte as it was and nothing else is left beside it.
TEST_F(MetadataStampTest, aFolderThatCannotTakeTheCopyLeavesTheFilmWhole)
{
    const QString film = clip(QStringLiteral("Tour.mp4"));
    const QByteArray filmBytes = bytesOf(film);

    // The superuser may write whatever the permission bits say, so this half proves nothing when
    // run as root.
    if (::geteuid() != 0) {
        const auto writable = QFile::permissions(m_dir.path());
        // Read and execute let the owner list the folder and open the film, but create no entry in
        // it.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        MetadataStamper::stamp(film, m_items);
        // Restored before the checks, because the second half needs a folder that accepts the copy
        // again.
        QFile::setPermissions(m_dir.path(), writable);
        EXPECT_EQ(bytesOf(film), filmBytes);
        EXPECT_EQ(files(), QStringList{QStringLiteral("Tour.mp4")});
    }

    // Writing past the limit fails as on a full disk (and binds the superuser too).
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit full = before;
    // Half the film's size lets the copy begin and then fail partway: a film of 10,000 bytes gets
    // a limit of 5,000. Lowering only the soft limit means it can be raised again without
    // privileges.
    full.rlim_cur = rlim_t(filmBytes.size() / 2);
    // Crossing the limit raises SIGXFSZ, whose default action ends the process. Ignored, it turns
    // into an ordinary write error that stamp can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    MetadataStamper::stamp(film, m_items);
    ::setrlimit(RLIMIT_FSIZE, &before);
    // The handler goes back after the limit, so no write meets the lowered limit with the default
    // action in force. The checks follow once both are restored.
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(bytesOf(film), filmBytes);
    EXPECT_EQ(files(), QStringList{QStringLiteral("Tour.mp4")});
}
