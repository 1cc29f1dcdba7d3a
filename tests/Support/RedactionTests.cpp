/*
 * Checks that messages lose file names, paths and the telling parts of web addresses, while the
 * words around them stay readable. Redaction::redact is a plain text function, so the tests just
 * compare input and output.
 */
#include "Support/Redaction.h"

#include <gtest/gtest.h>

TEST(RedactionTest, replacesFileNamesPathsAndAddressDetails)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Runs of blanks shrink to one and a blank at the end goes, but tabs and line breaks stay. A
    // quoted path is replaced together with its quotes. A web address keeps its scheme and host
    // and loses user part, path and query, whereas a file address is treated as a path. A query is
    // also cut from a bare word.
    const Case cases[] = {
        {"clip for IMG_4821.jpg failed", "clip for [file] failed"},
        {"kitchen.jpeg", "[file]"},
        // A colon after the name, or one character after the dot, is not a file suffix.
        {"photo.jpg: broken room.3", "photo.jpg: broken room.3"},
        {"two  blanks   here ", "two blanks here"},
        {"tab\tand\nbreak stay", "tab\tand\nbreak stay"},
        {"Could not open /home/ann/x.mov: denied", "Could not open [path]: denied"},
        {"C:\\Users\\ann\\My Docs\\a.jpg failed", "[path] failed"},
        {"see ~/Movies", "see [path]"},
        {"~ann owns it", "[path] owns it"},
        {"missing \"/home/ann/Front Door Shots\" folder", "missing [path] folder"},
        {"GET https://user:pw@queue.example.run/models/x/requests/ab?token=xyz gave 500",
         "GET https://queue.example.run gave 500"},
        {"file:///home/ann/My Listings/a.png unreadable", "[path] unreadable"},
        {"job ab12?key=secret done ?x=1", "job ab12 done"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Redaction::redact(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(RedactionTest, pathWithBlanksLeavesNoneOfItsNames)
{
    // Blanks do not end the path here: it runs on to the file suffix, and only "failed: 500" is
    // left after it.
    const QString redacted =
        Redaction::redact(QStringLiteral("AI clip for /home/ann/My Listings/12 Oak St/photo 1.jpg failed: 500"));
    EXPECT_EQ(redacted, QStringLiteral("AI clip for [path] failed: 500"));
    for (const char* name : {"ann", "My", "Listings", "Oak", "photo"})
        EXPECT_FALSE(redacted.contains(QString::fromLatin1(name))) << name;
}

TEST(RedactionTest, cutsToTheMaximumAfterRedacting)
{
    const QString word = QStringLiteral("abcdefghi ");
    // With the name replaced and the last blank gone the text is 306 characters long, 7 + 300 − 1.
    // The repeat count has to keep it above the maximum, or nothing is cut.
    const QString redacted = Redaction::redact(QStringLiteral("x.jpg ") + word.repeated(30));
    EXPECT_EQ(redacted.size(), Redaction::maximumLength);
    EXPECT_TRUE(redacted.startsWith(QStringLiteral("[file] abcdefghi")));
}
