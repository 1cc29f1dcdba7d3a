/*
 * Rewrites house numbers, street abbreviations and state codes in a script as the words to be
 * spoken. expandedForSpeech splits the text at spaces and runs two passes, numbers first and then
 * single tokens through expandToken. Tokens are replaced in place and never added or removed, so
 * positions and spacing hold through both passes. The word tables are built once and only read
 * afterwards.
 */
#include "Services/VoiceGenerator/SpeechText.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <array>
#include <optional>

namespace SpeechText {

namespace {

// `suffixes` is keyed in lower case and `states` in capitals, so a lookup folds case for the first
// and not for the second. `spelledSuffixes` holds the full words in lower case, which lets
// "Street" mark an address as well as "St" does.
struct Tables {
    QHash<QString, QString> suffixes;
    QSet<QString> spelledSuffixes;
    QHash<QString, QString> states;
};

const Tables& tables()
{
    static const Tables built = [] {
        Tables t;
        t.suffixes = {
            {"st", "Street"},  {"dr", "Drive"},    {"ave", "Avenue"},    {"av", "Avenue"},     {"blvd", "Boulevard"},
            {"rd", "Road"},    {"ln", "Lane"},     {"ct", "Court"},      {"cir", "Circle"},    {"pl", "Place"},
            {"ter", "Terrace"}, {"trl", "Trail"},  {"hwy", "Highway"},   {"pkwy", "Parkway"},  {"sq", "Square"},
            {"pt", "Point"},   {"cv", "Cove"},     {"xing", "Crossing"}, {"trce", "Trace"},    {"ste", "Suite"},
            {"apt", "Apartment"},
        };
        for (const QString& word : std::as_const(t.suffixes))
            t.spelledSuffixes.insert(word.toLower());
        t.states = {
            {"AL", "Alabama"},       {"AK", "Alaska"},        {"AZ", "Arizona"},       {"AR", "Arkansas"},
            {"CA", "California"},    {"CO", "Colorado"},      {"CT", "Connecticut"},   {"DE", "Delaware"},
            {"FL", "Florida"},       {"GA", "Georgia"},       {"HI", "Hawaii"},        {"ID", "Idaho"},
            {"IL", "Illinois"},      {"IN", "Indiana"},       {"IA", "Iowa"},          {"KS", "Kansas"},
            {"KY", "Kentucky"},      {"LA", "Louisiana"},     {"ME", "Maine"},         {"MD", "Maryland"},
            {"MA", "Massachusetts"}, {"MI", "Michigan"},      {"MN", "Minnesota"},     {"MS", "Mississippi"},
            {"MO", "Missouri"},      {"MT", "Montana"},       {"NE", "Nebraska"},      {"NV", "Nevada"},
            {"NH", "New Hampshire"}, {"NJ", "New Jersey"},    {"NM", "New Mexico"},    {"NY", "New York"},
            {"NC", "North Carolina"}, {"ND", "North Dakota"}, {"OH", "Ohio"},          {"OK", "Oklahoma"},
            {"OR", "Oregon"},        {"PA", "Pennsylvania"},  {"RI", "Rhode Island"},  {"SC", "South Carolina"},
            {"SD", "South Dakota"},  {"TN", "Tennessee"},     {"TX", "Texas"},         {"UT", "Utah"},
            {"VT", "Vermont"},       {"VA", "Virginia"},      {"WA", "Washington"},    {"WV", "West Virginia"},
            {"WI", "Wisconsin"},     {"WY", "Wyoming"},
        };
        return t;
    }();
    return built;
}

const std::array<const char*, 10> ones = {"zero", "one", "two",   "three", "four",
                                          "five", "six", "seven", "eight", "nine"};
const std::array<const char*, 10> teens = {"ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                           "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
// Indexed by the tens digit. twoDigit deals with numbers below 20 first, so entries 0 and 1 are
// not reached.
const std::array<const char*, 10> tens = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty",
                                          "ninety"};

bool isPunctuation(QChar c)
{
    return c == u'.' || c == u',' || c == u';' || c == u':';
}

// The token without its trailing punctuation, and that punctuation in the order it stood.
std::pair<QString, QString> splitTrailing(const QString& token)
{
    qsizetype end = token.size();
    while (end > 0 && isPunctuation(token[end - 1]))
        --end;
    return {token.left(end), token.mid(end)};
}

QString trimmedOfPunctuation(const QString& token)
{
    qsizetype start = 0;
    qsizetype end = token.size();
    while (start < end && isPunctuation(token[start]))
        ++start;
    while (end > start && isPunctuation(token[end - 1]))
        --end;
    return token.mid(start, end - start);
}

struct Number {
    QString digits;
    QString trailing;
};

std::optional<Number> splitNumber(const QString& token)
{
    auto [core, trailing] = splitTrailing(token);
    if (core.isEmpty())
        return std::nullopt;
    // Only ASCII digits count: "1204," splits into "1204" and ",", while "12B" and "3.5" are no
    // numbers.
    for (const QChar c : core)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return Number{core, trailing};
}

bool suffixAhead(const QStringList& tokens, qsizetype from, qsizetype within)
{
    const Tables& t = tables();
    // Empty tokens from double spaces use up the window too. With a window of 3, the suffix in
    // "1204 Oak Hill Dr" is found, but one four tokens on is not.
    for (qsizetype i = from; i < tokens.size() && i < from + within; ++i) {
        const QString word = trimmedOfPunctuation(tokens[i].toLower());
        if (t.suffixes.contains(word) || t.spelledSuffixes.contains(word))
            return true;
    }
    return false;
}

// Needs n from 0 to 99. 42 gives "forty-two" and 40 plain "forty"; 0 gives "zero", which is why
// longer numbers have a zero remainder handled before they call this.
QString twoDigit(int n)
{
    if (n < 10)
        return QString::fromLatin1(ones[n]);
    if (n < 20)
        return QString::fromLatin1(teens[n - 10]);
    QString word = QString::fromLatin1(tens[n / 10]);
    if (n % 10 != 0)
        word += QLatin1Char('-') + QString::fromLatin1(ones[n % 10]);
    return word;
}

// A word written in capitals alone, two letters or more: the kind of word a shouted phrase is
// made of ("NOW", "NEVER"), which a two-letter code beside it belongs to.
bool isCapitalWord(const QString& token)
{
    int letters = 0;
    for (const QChar c : token) {
        // Marks and digits don't count, so "NOW!" passes; "A" has one letter and fails.
        if (!c.isLetter())
            continue;
        if (!c.isUpper())
            return false;
        ++letters;
    }
    return letters >= 2;
}

bool isZipCode(const QString& token)
{
    // Trailing marks are dropped, so "78701," still counts; the long form, such as "78701-1234",
    // has 10 characters.
    const QString core = splitTrailing(token).first;
    const auto allDigits = [](QStringView text) {
        for (const QChar c : text)
            if (c < u'0' || c > u'9')
                return false;
        return !text.isEmpty();
    };
    if (core.size() == 5)
        return allDigits(core);
    return core.size() == 10 && core[5] == u'-' && allDigits(QStringView(core).left(5))
        && allDigits(QStringView(core).mid(6));
}

// The nearest token before or after i that is not empty (runs of spaces leave empty tokens).
std::optional<QString> neighbour(const QStringList& tokens, qsizetype i, int step)
{
    for (qsizetype j = i + step; j >= 0 && j < tokens.size(); j += step)
        if (!tokens[j].isEmpty())
            return tokens[j];
    return std::nullopt;
}

// A state code is read as the state unless it sits inside a phrase written in capitals, where
// "OR", "IN" or "ME" are words. An address still shows itself: a code after a comma ("AUSTIN,
// TX") or before a ZIP code is the state whatever the case around it.
bool readsAsState(const QStringList& tokens, qsizetype i)
{
    const auto before = neighbour(tokens, i, -1);
    const auto after = neighbour(tokens, i, +1);
    if ((before && before->endsWith(QLatin1Char(','))) || (after && isZipCode(*after)))
        return true;
    // In "Austin TX today" neither neighbour is in capitals, so TX is the state; in "NOW OR NEVER"
    // both are, and OR stays a word. A code standing alone reads as the state.
    return !(before && isCapitalWord(*before)) && !(after && isCapitalWord(*after));
}

QString expandToken(const QStringList& tokens, qsizetype i)
{
    const QString& token = tokens[i];
    auto [core, trailing] = splitTrailing(token);
    if (core.isEmpty())
        return token;
    // Handled before the tables because "st" has two readings. A period and a capital after it
    // turn "St. Mary" into "Saint Mary", without the period; "Oak St." at the end of the text
    // becomes "Oak Street.", which keeps it.
    if (core.compare(QLatin1String("st"), Qt::CaseInsensitive) == 0) {
        const bool saint = trailing.contains(QLatin1Char('.')) && i + 1 < tokens.size() && !tokens[i + 1].isEmpty()
            && tokens[i + 1][0].isUpper();
        if (saint)
            return QStringLiteral("Saint") + QString(trailing).remove(QLatin1Char('.'));
        return QStringLiteral("Street") + trailing;
    }
    const Tables& t = tables();
    // Comes before the suffix lookup because "CT" is in both tables: in capitals it is
    // Connecticut, or stays as written inside a capital phrase, while "Ct" falls through to
    // "Court".
    if (core.size() == 2 && core == core.toUpper() && t.states.contains(core))
        return readsAsState(tokens, i) ? t.states.value(core) + trailing : token;
    const auto suffix = t.suffixes.constFind(core.toLower());
    if (suffix != t.suffixes.constEnd())
        return *suffix + trailing;
    return token;
}

}  // namespace

// Reads up to four digits by hundreds and pairs, the way addresses are spoken, and longer numbers
// digit by digit. Characters that are not digits are skipped, and a text without digits gives an
// empty result.
QString spokenHouseNumber(const QString& digits)
{
    QList<int> d;
    for (const QChar c : digits) {
        const int value = c.digitValue();
        if (value >= 0 && value <= 9)
            d.append(value);
    }
    const auto one = [&](int digit) { return QString::fromLatin1(ones[digit]); };
    switch (d.size()) {
    case 1:
        return one(d[0]);
    case 2:
        return twoDigit(d[0] * 10 + d[1]);
    case 3: {
        // 500 is "five hundred", 512 "five twelve" and 507 "five oh seven"; the test for zero
        // comes first, or 500 would end in "oh zero".
        const int rest = d[1] * 10 + d[2];
        if (rest == 0)
            return one(d[0]) + QStringLiteral(" hundred");
        if (d[1] != 0)
            return one(d[0]) + QLatin1Char(' ') + twoDigit(rest);
        return one(d[0]) + QStringLiteral(" oh ") + one(d[2]);
    }
    case 4: {
        if (d[1] == 0 && d[2] == 0 && d[3] == 0)
            return one(d[0]) + QStringLiteral(" thousand");
        // 2000 was taken above, or it would read "twenty hundred". 1200 gives "twelve hundred",
        // 1234 "twelve thirty-four" and 1204 "twelve oh four".
        const int high = d[0] * 10 + d[1];
        const int low = d[2] * 10 + d[3];
        if (low == 0)
            return twoDigit(high) + QStringLiteral(" hundred");
        if (d[2] != 0)
            return twoDigit(high) + QLatin1Char(' ') + twoDigit(low);
        return twoDigit(high) + QStringLiteral(" oh ") + one(d[3]);
    }
    // 10234 becomes "one zero two three four", with "zero" where the shorter forms say "oh".
    default: {
        QStringList words;
        for (int digit : d)
            words.append(one(digit));
        return words.join(QLatin1Char(' '));
    }
    }
}

QString expandedForSpeech(const QString& text)
{
    QStringList tokens = text.split(QLatin1Char(' '));
    // This pass looks only ahead, at tokens it has not changed yet. A number with no street suffix
    // among the next three tokens, or with more than five digits, stays as written.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const auto number = splitNumber(tokens[i]);
        if (number && number->digits.size() <= 5 && suffixAhead(tokens, i + 1, 3))
            tokens[i] = spokenHouseNumber(number->digits) + number->trailing;
    }
    // Each token looks at its neighbours as they were before this pass.
    const QStringList numbered = tokens;
    for (qsizetype i = 0; i < tokens.size(); ++i)
        tokens[i] = expandToken(numbered, i);
    return tokens.join(QLatin1Char(' '));
}

}  // namespace SpeechText
