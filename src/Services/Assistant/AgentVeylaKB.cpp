/*
 * Ranks the fixed help topics against typed text or a user's profile, by counting plain substring
 * matches. Scoring works on pointers into the table from topics(), and bestFirst turns the ranked
 * pointers into copies for the caller. search is the base for grounding, which formats its first
 * hits as text, while recommended builds its list from role, profile words and featured topics.
 * Nothing here keeps state between calls, and equal scores fall back to table order, so the same
 * input gives the same list.
 */
#include "Services/Assistant/AgentVeylaKB.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Points into the table from topics() instead of copying topics while scoring. That table lives as
// long as the program, so the pointer stays valid.
struct ScoredTopic {
    int score = 0;
    const HelpTopic* topic = nullptr;
};

QList<HelpTopic> bestFirst(QList<ScoredTopic> scored)
{
    // The sort has to be stable: equal scores must keep table order. Scores 1, 5, 5 for topics A,
    // B, C come out as B, C, A, never C before B.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const ScoredTopic& a, const ScoredTopic& b) { return a.score > b.score; });
    QList<HelpTopic> result;
    for (const ScoredTopic& entry : scored)
        result.append(*entry.topic);
    return result;
}

// Joins all searchable text of a topic into one lower-case string. The caller must lower its words
// too, as contains() is case-sensitive by default.
QString searchHaystack(const HelpTopic& topic)
{
    QStringList parts{topic.title, topic.category};
    parts += topic.keywords;
    parts += topic.body;
    return parts.join(QLatin1Char(' ')).toLower();
}

QList<HelpTopic> featuredForEveryone()
{
    QList<HelpTopic> result;
    // Topics tied to a role are left out even when featured; recommended adds those itself, for
    // the matching role only.
    for (const HelpTopic& topic : AgentVeylaKB::topics())
        if (topic.featured && !topic.role)
            result.append(topic);
    return result;
}

// The general topics whose titles or keywords share words of more than two letters with the text.
QList<HelpTopic> situationalMatch(const QString& text)
{
    QSet<QString> words;
    QString word;
    const QString lowered = text.toLower();
    // Runs one step past the end so that a word reaching the last character is stored as well.
    // Anything but a letter ends a word: "24hr MLS edits" gives "hr", "mls" and "edits", and "hr"
    // is dropped for having only two letters. The set makes a repeated word count once.
    for (qsizetype i = 0; i <= lowered.size(); ++i) {
        if (i < lowered.size() && lowered.at(i).isLetter()) {
            word.append(lowered.at(i));
            continue;
        }
        if (word.size() > 2)
            words.insert(word);
        word.clear();
    }
    if (words.isEmpty())
        return {};
    QList<ScoredTopic> scored;
    for (const HelpTopic& topic : AgentVeylaKB::topics()) {
        if (topic.role)
            continue;
        // The body is left out on purpose of this match's narrower scope: ordinary words from a
        // profile would hit many paragraphs. Matching is by substring, so "agent" also finds
        // "agents", but not the other way round.
        const QString haystack = (QStringList{topic.title} + topic.keywords).join(QLatin1Char(' ')).toLower();
        int score = 0;
        for (const QString& w : words)
            if (haystack.contains(w))
                ++score;
        if (score > 0)
            scored.append({score, &topic});
    }
    return bestFirst(scored);
}

bool isNamedRole(UserRole role)
{
    // Any other role value has no topics of its own, and recommended then starts with the words of
    // the profile.
    return role == UserRole::freelanceCreator || role == UserRole::brokerageMarketing || role == UserRole::soloAgent;
}

}  // namespace

// Covers the same fields that operator== compares, so equal topics hash alike, as Qt's hash
// containers require. A field added to HelpTopic belongs here too if it is to help tell topics
// apart. A topic without a role contributes -1.
size_t qHash(const HelpTopic& topic, size_t seed)
{
    return qHashMulti(seed, topic.id, topic.title, topic.category, topic.keywords, topic.body, topic.featured,
                      topic.role ? int(*topic.role) : -1);
}

namespace AgentVeylaKB {

QList<HelpTopic> search(const QString& query)
{
    // The whole trimmed query earns the title and keyword bonuses below, while its single words
    // earn one point each. Splitting is on spaces, and runs of spaces give no empty words, which
    // would otherwise match every topic.
    const QString q = query.toLower().trimmed();
    if (q.isEmpty())
        return featuredForEveryone();
    const QStringList words = q.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<ScoredTopic> scored;
    // All topics take part, including those for a role the user does not have.
    for (const HelpTopic& topic : topics()) {
        const QString haystack = searchHaystack(topic);
        int score = 0;
        for (const QString& word : words)
            if (haystack.contains(word))
                ++score;
        // Example for the query "voice": the voiceover topic gets 1 for the word, 4 because its
        // title contains it and 3 because it is a keyword, so 8. The profile topic has the keyword
        // but not the title, so it gets 4 and comes later.
        if (topic.title.toLower().contains(q))
            score += 4;
        if (std::any_of(topic.keywords.begin(), topic.keywords.end(),
                        [&q](const QString& keyword) { return keyword.toLower() == q; }))
            score += 3;
        if (score >= 1)
            scored.append({score, &topic});
    }
    return bestFirst(scored);
}

QString grounding(const QString& query, int limit)
{
    const QList<HelpTopic> hits = search(query);
    QStringList blocks;
    // A limit of zero or less gives an empty string. A blank query still gives text, because
    // search answers it with the featured topics.
    for (qsizetype i = 0; i < hits.size() && i < limit; ++i) {
        const HelpTopic& topic = hits.at(i);
        blocks.append(QStringLiteral("## ") + topic.title + QStringLiteral(" [") + topic.category +
                      QStringLiteral("]\n") + topic.body.join(QLatin1Char('\n')));
    }
    return blocks.join(QStringLiteral("\n\n"));
}

QList<HelpTopic> recommended(const UserProfile& profile)
{
    // Collects candidates in order of priority, duplicates included. The order of the three groups
    // matters, because the pass at the end keeps the first copy of each topic.
    QList<HelpTopic> ordered;
    // Comparing the optional role with a value is false for topics without one, so general topics
    // cannot enter through this group.
    if (isNamedRole(profile.role))
        for (const HelpTopic& topic : topics())
            if (topic.featured && topic.role == profile.role)
                ordered.append(topic);
    QStringList texts;
    for (const QString& text : {profile.roleOther.trimmed(), profile.about.trimmed()})
        if (!text.isEmpty())
            texts.append(text);
    // With "mostly drone photos" as the only profile text, "photos" matches the first-listing and
    // hero-pairs topics, so these two come first. The first-listing topic is also featured; its
    // second copy is dropped below and it keeps its earlier place. With no profile text there are
    // no words and this group is empty. The cut to three is made before duplicates are removed.
    ordered += situationalMatch(texts.join(QLatin1Char(' '))).mid(0, 3);
    ordered += featuredForEveryone();

    QList<HelpTopic> result;
    QSet<QString> seen;
    // Topics are told apart by id alone, so two table entries sharing an id would show up here as
    // one.
    for (const HelpTopic& topic : ordered) {
        if (seen.contains(topic.id))
            continue;
        seen.insert(topic.id);
        result.append(topic);
    }
    return result;
}

}  // namespace AgentVeylaKB
