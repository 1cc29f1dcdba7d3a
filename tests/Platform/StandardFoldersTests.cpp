/*
 * Runs a table of paths through shownPath, where a tilde replaces the home folder only at the
 * start of a path.
 */
#include "Platform/StandardFolders.h"

#include <gtest/gtest.h>

TEST(StandardFoldersTest, onlyALeadingHomeFolderReadsAsTilde)
{
    // /home/alice starts with the letters of /home/al yet is another folder, so a plain prefix
    // match would fail. An empty home changes nothing.
    const struct {
        const char* path;
        const char* home;
        const char* shown;
    } cases[] = {
        {"/home/al/Videos/Quintara", "/home/al", "~/Videos/Quintara"},
        {"/home/al/Videos/Quintara", "/home/al/", "~/Videos/Quintara"},
        {"/home/al", "/home/al", "~"},
        {"/home/alice/Videos", "/home/al", "/home/alice/Videos"},
        {"/mnt/home/al/Videos", "/home/al", "/mnt/home/al/Videos"},
        {"/data/x/home/al", "/home/al", "/data/x/home/al"},
        {"/srv/out", "", "/srv/out"},
        {"/srv/out", "/", "/srv/out"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StandardFolders::shownPath(QString::fromUtf8(c.path), QString::fromUtf8(c.home)), QString::fromUtf8(c.shown))
            << c.path << " under " << c.home;
}
