#include "Platform/KeyRedaction.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(KeyRedactionTest, headersThatCarryKeysAndKeyLookingTokensGo)
{
    struct Case {
        const char* text;
        const char* redacted;
    };
    const Case cases[] = {
        {"Authorization: Key sk-live-4f9a8b7c6d5e", "key header: [key]"},
        {"authorization=Bearer abc.def.ghi rejected", "key header=[key] rejected"},
        {"PROXY-AUTHORIZATION: Basic dXNlcjpwYXNz", "key header: [key]"},
        {"{\"x-api-key\":\"my-own-key\",\"status\":422}", "{\"key header\":\"[key]\",\"status\":422}"},
        {"xi-api-key: 0123; retry", "key header: [key]; retry"},
        {"missing xi-api-key header", "missing key header header"},
        {"echo: sk-ant-api03-AbCdEfGhIjKl", "echo: [key]"},
        {"token 6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b:9f8e7d6c5b4a39281706f5e4d3c2b1a0 refused", "token [key] refused"},
        {"key 0123456789abcdef0123456789abcdef!", "key [key]!"},
        // What is not a key stays as it was.
        {"request 6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b failed", "request 6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b failed"},
        {"a-very-long-but-entirely-plain-english-phrase", "a-very-long-but-entirely-plain-english-phrase"},
        {"sk-short, task-list and authorizations", "sk-short, task-list and authorizations"},
        {"Unprocessable Entity (422): prompt too long \u00e9t\u00e9", "Unprocessable Entity (422): prompt too long \u00e9t\u00e9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyRedaction::redact(QString::fromUtf8(c.text)), QString::fromUtf8(c.redacted)) << c.text;
}

// A camera's or a phone's file names mix letters and digits at length: a render's failure names
// the clip as it is, while a key beside it, in a web address or in a signed token, still goes.
TEST(KeyRedactionTest, aFileNameOfLettersAndDigitsIsNoKey)
{
    struct Case {
        const char* text;
        const char* redacted;
    };
    const Case cases[] = {
        {"Could not open \u201c/home/ana/Clips/A1B2C3D4E5F6G7H8I9J0K1L2M3N4O5P6Q7R8S9T0.mov\u201d: it is damaged",
         "Could not open \u201c/home/ana/Clips/A1B2C3D4E5F6G7H8I9J0K1L2M3N4O5P6Q7R8S9T0.mov\u201d: it is damaged"},
        {"clip A1B2C3D4E5F6G7H8I9J0K1L2M3N4O5P6Q7R8S9T0.MOV failed", "clip A1B2C3D4E5F6G7H8I9J0K1L2M3N4O5P6Q7R8S9T0.MOV failed"},
        {"backup 0123456789abcdef0123456789abcdef0123.tar.gz kept", "backup 0123456789abcdef0123456789abcdef0123.tar.gz kept"},
        {"in /media/card/0123456789abcdef0123456789abcdef0123/clip.mp4",
         "in /media/card/0123456789abcdef0123456789abcdef0123/clip.mp4"},
        {"\u201cA1B2C3D4E5F6G7H8I9J0K1L2M3N4O5P6Q7R8S9T0\u201d has no good picture",
         "\u201cA1B2C3D4E5F6G7H8I9J0K1L2M3N4O5P6Q7R8S9T0\u201d has no good picture"},
        {"GET https://api.example.com/v1/0123456789abcdef0123456789abcdef/status refused",
         "GET https://api.example.com/v1/[key]/status refused"},
        {"https://example.com/models?key=AIzaSyA1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6Q refused",
         "https://example.com/models?key=[key] refused"},
        {"token eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9x.eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4ifQ refused",
         "token [key].[key] refused"},
        {"the key 0123456789abcdef0123456789abcdef. Try again", "the key [key]. Try again"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyRedaction::redact(QString::fromUtf8(c.text)), QString::fromUtf8(c.redacted)) << c.text;
}

TEST(KeyRedactionTest, theKnownKeyGoesWhereverItStandsTrimmed)
{
    EXPECT_EQ(KeyRedaction::redact(QStringLiteral("bad key abc123!"), QStringLiteral("  abc123\n")),
              QStringLiteral("bad key [key]!"));
    EXPECT_EQ(KeyRedaction::redact(QStringLiteral("nothing here"), QStringLiteral(" ")), QStringLiteral("nothing here"));
}

// The form the exception log uses: a caller's buffer, cut when it is too small, always ended.
TEST(KeyRedactionTest, theBufferFormCutsAndEndsItsText)
{
    const char* text = "x-api-key: secret and more";
    char out[64];
    const std::size_t written = KeyRedaction::redact(text, std::strlen(text), out, sizeof out);
    EXPECT_STREQ(out, "key header: [key] and more");
    EXPECT_EQ(written, std::strlen(out));
    char small[8];
    EXPECT_EQ(KeyRedaction::redact(text, std::strlen(text), small, sizeof small), 7u);
    EXPECT_STREQ(small, "key hea");
}
