/*
 * Builds real folders, files and links from short specs, hands their addresses to DropSplit::of()
 * and compares how it sorted them. Every address has to end up as a folder, a loose file or part
 * of the ignored count, and both lists keep the order of the drop.
 */
#include "Features/ProjectLibrary/DropSplit.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// What a case drops: "dir:" a folder made here, "file:" a file made here, "link:" a link to the
// folder "house", "broken:" a link to nothing, "gone:" a path with nothing behind it, anything
// else an address taken as it is.
struct DropCase {
    // Also the last part of the test's name, so it may hold only letters, digits and underscores
    // and has to be unique.
    const char* title;
    QList<const char*> dropped;
    QStringList folders;
    QStringList looseFiles;
    int ignored;
};

class DropSplitTest : public ::testing::TestWithParam<DropCase> {
protected:
    QUrl make(const QString& spec)
    {
        const QString kind = spec.section(u':', 0, 0);
        // An unknown prefix such as "https", or an empty spec, goes through unchanged, so web
        // addresses need no prefix of their own.
        if (!QStringList{"dir", "file", "link", "broken", "gone"}.contains(kind))
            return QUrl(spec);
        // Everything after the first colon, so "dir:Porch/" keeps its slash in the address.
        const QString name = spec.section(u':', 1);
        const QString path = root.filePath(name);
        if (kind == u"dir")
            QDir().mkpath(path);
        else if (kind == u"file")
            root.writeFile(name, "x");
        else if (kind == u"link") {
            // The target has to exist, or the link would be a broken one.
            QDir().mkpath(root.filePath(QStringLiteral("house")));
            QFile::link(root.filePath(QStringLiteral("house")), path);
        } else if (kind == u"broken")
            QFile::link(root.filePath(QStringLiteral("nowhere")), path);
        return QUrl::fromLocalFile(path);
    }
    // Cleaned paths are expected, so "Porch/" must come back as "Porch".
    QStringList inRoot(const QStringList& names) const
    {
        QStringList paths;
        for (const QString& name : names)
            paths.append(QDir::cleanPath(root.filePath(name)));
        return paths;
    }

    TempAppRoot root;
};

TEST_P(DropSplitTest, sortsTheDropInItsOrder)
{
    const DropCase& drop = GetParam();
    QList<QUrl> urls;
    for (const char* spec : drop.dropped)
        urls.append(make(QString::fromUtf8(spec)));

    const DropSplit split = DropSplit::of(urls);

    EXPECT_EQ(split.folders, inRoot(drop.folders));
    EXPECT_EQ(split.looseFiles, inRoot(drop.looseFiles));
    EXPECT_EQ(split.ignored, drop.ignored);
    // Ignored addresses don't count: a drop of one broken link has ignored 1 and is still empty.
    EXPECT_EQ(split.isEmpty(), drop.folders.isEmpty() && drop.looseFiles.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DropSplitTest,
    ::testing::Values(
        DropCase{"nothing", {}, {}, {}, 0},
        DropCase{"oneFolder", {"dir:Kitchen"}, {"Kitchen"}, {}, 0},
        DropCase{"aTextFileIsALooseFile", {"file:notes.txt"}, {}, {"notes.txt"}, 0},
        DropCase{"mixedKeepsDropOrder",
                 {"file:b.jpg", "dir:Drone", "file:a.mov", "dir:Interiors"},
                 {"Drone", "Interiors"},
                 {"b.jpg", "a.mov"},
                 0},
        DropCase{"aFolderAddressWithItsSlash", {"dir:Porch/"}, {"Porch"}, {}, 0},
        DropCase{"aLinkToAFolderIsAFolder", {"link:shortcut"}, {"shortcut"}, {}, 0},
        DropCase{"aBrokenLinkNamesNothing", {"broken:dangling.jpg"}, {}, {}, 1},
        DropCase{"aPathWithNothingBehindIt", {"gone:moved.jpg", "file:kept.jpg"}, {}, {"kept.jpg"}, 1},
        DropCase{"webAndEmptyAddressesAreNoFiles", {"https://example.com/a.jpg", "", "dir:Yard"}, {"Yard"}, {}, 2}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.title); });

}  // namespace
