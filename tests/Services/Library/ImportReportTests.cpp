/*
 * Fixes the wording shown after an import. describe() makes the summary from the counts,
 * passedOver() turns files the scan skipped into refusals, and withRefusals() puts the refusals
 * under the summary after a blank line. No more than eight files are named, and a closing line
 * counts the others.
 */
#include "Services/Library/ImportReport.h"

#include <gtest/gtest.h>

using Skipped = QMap<QString, int>;

TEST(ImportReportTextTest, describesWhatWasAddedAndWhatWasSkipped)
{
    struct Case {
        int added;
        Skipped skipped;
        std::optional<QString> text;
    };
    // Items added with nothing skipped need no message, but adding none is still reported.
    // Extensions get a dot while "unreadable" stays bare. The kinds follow the key order of QMap,
    // so "pdf" comes before "unreadable" although it is listed second, and 4 + 1 gives "Skipped
    // 5".
    const Case cases[] = {
        {3, {}, std::nullopt},
        {0, {}, QStringLiteral("Added 0 items.")},
        {1, {{QStringLiteral("txt"), 2}, {QStringLiteral("unreadable"), 1}}, QStringLiteral("Added 1 item. Skipped 3: 2 .txt, 1 unreadable.")},
        {12, {{QStringLiteral("unreadable"), 1}, {QStringLiteral("pdf"), 4}}, QStringLiteral("Added 12 items. Skipped 5: 4 .pdf, 1 unreadable.")},
        {0, {{QStringLiteral("txt"), 1000}}, QStringLiteral("Added 0 items. Skipped 1000: 1000 .txt.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportReport::describe(c.added, c.skipped), c.text) << c.added;
}

TEST(ImportReportTextTest, refusedFilesFollowTheSummaryByNameWithTheirReason)
{
    const QString summary = QStringLiteral("Added 2 items. Skipped 1: 1 unreadable.");
    // Ten refusals are two over the limit, so eight are named and the tail says "2 more files".
    QList<ImportRefusal> many;
    for (int i = 1; i <= 10; ++i)
        many.append({QStringLiteral("clip%1.mp4").arg(i), QStringLiteral("it holds no video")});
    struct Case {
        QList<ImportRefusal> refused;
        QStringList lines;
    };
    // A reason is fitted into the sentence: "Invalid data found. " loses its final stop, its blank
    // and its capital, while "HEIF" keeps its capitals.
    const Case cases[] = {
        {{}, {summary}},
        {{{QStringLiteral("clip3.mp4"), QStringLiteral("moov atom not found")}, {QStringLiteral("a.jpg"), QStringLiteral("Invalid data found. ")}, {QStringLiteral("b.heic"), QStringLiteral("HEIF reader refused it")}},
         {summary, QString(), QStringLiteral("clip3.mp4 cannot be read: moov atom not found."),
          QStringLiteral("a.jpg cannot be read: invalid data found."), QStringLiteral("b.heic cannot be read: HEIF reader refused it.")}},
        {many, [&] {
             QStringList lines{summary, QString()};
             for (int i = 1; i <= 8; ++i)
                 lines.append(QStringLiteral("clip%1.mp4 cannot be read: it holds no video.").arg(i));
             lines.append(QStringLiteral("2 more files cannot be read."));
             return lines;
         }()},
    };
    // Splitting at line breaks turns the blank line into an empty string. Without refusals there
    // is no blank line, just the summary.
    for (const Case& c : cases)
        EXPECT_EQ(ImportReport::withRefusals(summary, c.refused).split(u'\n'), c.lines) << c.refused.size();
}

TEST(ImportReportTextTest, filesTheScanPassedOverAreNamedWithWhyAndCountedInTheTail)
{
    const QList<ImageLoader::PassedOver> passed{{QStringLiteral("/shoot/voice.m4a"), QStringLiteral("m4a")},
                                                {QStringLiteral("/shoot/empty.jpg"), ImageLoader::kUnreadable}};
    const QList<ImportRefusal> named = ImportReport::passedOver(passed);
    const QString summary = QStringLiteral("Added 1 item. Skipped 2: 1 .m4a, 1 unreadable.");
    EXPECT_EQ(ImportReport::withRefusals(summary, named).split(u'\n'),
              (QStringList{summary, QString(), QStringLiteral("voice.m4a is left out: a .m4a file is neither a photo nor a clip."),
                           QStringLiteral("empty.jpg cannot be read: it is empty.")}));

    // These eight fill all the named places, which pushes the entries of `named` into the tail.
    QList<ImportRefusal> many;
    for (int i = 1; i <= 8; ++i)
        many.append({QStringLiteral("clip%1.mp4").arg(i), QStringLiteral("it holds no video")});
    // The tail holds one file left out and one unreadable, so it takes the wider wording. With
    // mid(1) only the unreadable one remains, and the tail turns singular and says "cannot be
    // read".
    EXPECT_EQ(ImportReport::withRefusals(summary, many + named).split(u'\n').last(), QStringLiteral("2 more files are left out."));
    EXPECT_EQ(ImportReport::withRefusals(summary, many + named.mid(1)).split(u'\n').last(),
              QStringLiteral("1 more file cannot be read."));
}
