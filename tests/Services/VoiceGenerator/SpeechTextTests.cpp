/*
 * Checks how written listing text is turned into words a voice can read, by running tables of
 * input and expected output. spokenHouseNumber is tried on bare digits, while expandedForSpeech
 * decides from the neighbouring words whether a number, a street suffix or a state code is to be
 * expanded. Many rows are near misses that must come back unchanged.
 */
#include "Services/VoiceGenerator/SpeechText.h"

#include <gtest/gtest.h>

namespace speechTextTest {

TEST(SpeechText, HouseNumbersReadAsAddresses)
{
    // Three and four digits split before the last two, as in 1234, twelve and thirty-four. A zero
    // in the tens is read "oh", so 305 is three oh five, while round hundreds and thousands keep
    // their own words. Five digits are read one by one.
    const QList<std::pair<QString, QString>> cases = {
        {"7", "seven"},
        {"42", "forty-two"},
        {"70", "seventy"},
        {"13", "thirteen"},
        {"300", "three hundred"},
        {"305", "three oh five"},
        {"320", "three twenty"},
        {"1234", "twelve thirty-four"},
        {"1200", "twelve hundred"},
        {"1205", "twelve oh five"},
        {"2000", "two thousand"},
        {"1010", "ten ten"},
        {"10511", "one zero five one one"},
        {"", ""},
    };
    for (const auto& [digits, spoken] : cases)
        EXPECT_EQ(SpeechText::spokenHouseNumber(digits), spoken) << digits.toStdString();
}

TEST(SpeechText, ExpandsAddressesAndLeavesOtherTextAlone)
{
    // A number counts as a house number if a street suffix follows within three words: in "1234
    // Big Old Rd" the suffix is the third word, in "1234 Big Old Oak Rd" the fourth, so that
    // number stays in digits. Six digits or a leading # also rule it out.
    const QList<std::pair<QString, QString>> cases = {
        // house numbers
        {"Welcome to 1234 Maple Court.", "Welcome to twelve thirty-four Maple Court."},
        {"Find us at 1200 Oak Dr today", "Find us at twelve hundred Oak Drive today"},
        {"3 bedrooms and 2 baths", "3 bedrooms and 2 baths"},
        {"Offered at $1,250,000", "Offered at $1,250,000"},
        {"At 42, Elm Ave", "At forty-two, Elm Avenue"},
        {"1234 Big Old Rd", "twelve thirty-four Big Old Road"},
        {"1234 Big Old Oak Rd", "1234 Big Old Oak Road"},
        {"123456 Main St", "123456 Main Street"},
        {"#12 Main St", "#12 Main Street"},
        // saint or street
        {"Homes near St. Augustine", "Homes near Saint Augustine"},
        {"Homes near St.. Augustine", "Homes near Saint Augustine"},
        {"It sits on Main St.", "It sits on Main Street."},
        {"Main St. is quiet", "Main Street. is quiet"},
        {"Main St Augustine", "Main Street Augustine"},
        {"ST. Louis", "Saint Louis"},
        // suffixes in any case; a state code wins over a suffix only in capitals
        {"Unit 4, Apt 2, Pkwy", "Unit four, Apartment two, Parkway"},
        {"Hartford CT", "Hartford Connecticut"},
        {"Oak Ct", "Oak Court"},
        {"Oak ct;", "Oak Court;"},
        // states
        {"Austin, TX, is growing", "Austin, Texas, is growing"},
        {"Austin Tx", "Austin Tx"},
        {"Washington DC", "Washington DC"},
        // spaces survive; tabs and newlines stay inside their tokens
        {"  1234  Main St ", "  twelve thirty-four  Main Street "},
        {"Main\tSt", "Main\tSt"},
        {"", ""},
    };
    for (const auto& [written, spoken] : cases)
        EXPECT_EQ(SpeechText::expandedForSpeech(written), spoken) << written.toStdString();
}

TEST(SpeechText, AStateCodeInsideACapitalPhraseIsAWord)
{
    // Between capital words, OR, IN and ME stay words. A ZIP code after the code settles it as a
    // state, with or without a comma before it, and so does a neighbour that is not all capitals,
    // as in "Austin TX".
    const QList<std::pair<QString, QString>> cases = {
        {"NOW OR NEVER", "NOW OR NEVER"},
        {"SEE IT IN PERSON", "SEE IT IN PERSON"},
        {"CALL ME TODAY!", "CALL ME TODAY!"},
        {"AUSTIN, TX 78701", "AUSTIN, Texas 78701"},
        {"AUSTIN TX 78701-1234", "AUSTIN Texas 78701-1234"},
        {"Austin TX", "Austin Texas"},
        {"TX", "Texas"},
        {"Portland, OR  97201", "Portland, Oregon  97201"},
    };
    for (const auto& [written, spoken] : cases)
        EXPECT_EQ(SpeechText::expandedForSpeech(written), spoken) << written.toStdString();
}

}  // namespace speechTextTest
