/*
 * Checks how stills that point at each other are resolved into pairs. Chains are written as short
 * text, turned into stills with ids made from letters, resolved, and turned back into text for
 * comparison. The resolution holds a map from each starting still to its partner and a set of the
 * consumed partners.
 */
#include "Models/Listing/PairMath.h"
#include "Models/Listing/ProjectPhoto.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Still {
    QUuid id;
    std::optional<QUuid> pairedWithID;
};

// Writes the letter's code as two hex digits at the end of the id, so 'A' gives an id ending in 41
// and the same letter always gives the same id.
QUuid idOf(QChar letter)
{
    return QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-0000000000%1").arg(letter.unicode(), 2, 16, QChar('0')));
}

// Reverses idOf by trying A to Z. A foreign id becomes '?', so it shows up in the compared text.
QChar letterOf(const QUuid& id)
{
    for (char c = 'A'; c <= 'Z'; ++c)
        if (idOf(QChar::fromLatin1(c)) == id)
            return QChar::fromLatin1(c);
    return QChar('?');
}

// "A>B B C": A points at B; B and C point nowhere.
std::vector<Still> stills(const char* chain)
{
    std::vector<Still> out;
    for (const QString& token : QString::fromLatin1(chain).split(' ', Qt::SkipEmptyParts)) {
        Still still{idOf(token[0]), std::nullopt};
        if (token.size() == 3)
            still.pairedWithID = idOf(token[2]);
        out.push_back(still);
    }
    return out;
}

QString pairsText(const PairMath::Resolution& r)
{
    QStringList out;
    for (auto it = r.pairs.begin(); it != r.pairs.end(); ++it)
        out << QString(letterOf(it.key())) + '>' + letterOf(it.value());
    // QHash has no fixed order, so the text must be sorted before it can be compared.
    std::ranges::sort(out);
    return out.join(' ');
}

QString consumedText(const PairMath::Resolution& r)
{
    QStringList out;
    for (const QUuid& id : r.consumed)
        out << QString(letterOf(id));
    std::ranges::sort(out);
    return out.join(' ');
}

struct Chain {
    const char* name;
    const char* list;
    const char* pairs;
    const char* consumed;
};

// Stills are taken in list order, and a pair needs a partner that is in the list, is not the still
// itself, and is neither consumed nor already starting a pair. In "A>B B>C C", A takes B, so B
// cannot start and C stays alone. In "B>C A>B C", B starts first and A is left without a partner.
const Chain chains[] = {
    {"empty list", "", "", ""},
    {"plain pointer to the next", "A>B B C", "A>B", "B"},
    {"partner standing before its first still", "B A>B C", "A>B", "B"},
    {"pointer at itself", "A>A B", "", ""},
    {"pointer outside the list", "A>X B C", "", ""},
    {"consumed still never starts a pair", "A>B B>C C", "A>B", "B"},
    {"two stills pointing at one partner", "A>B C>B B", "A>B", "B"},
    {"partner already starts a pair", "B>C A>B C", "B>C", "C"},
    {"mutual pointers", "A>B B>A", "A>B", "B"},
    {"reaching across a still", "A>C B C", "A>C", "C"},
    {"two independent pairs", "A>B B C>D D", "A>B C>D", "B D"},
    {"one id twice keeps its first pair", "A>B A>C B C", "A>B", "B"},
};

}  // namespace

TEST(PairMathTest, resolvesChainsByIdsInListOrder)
{
    for (const Chain& chain : chains) {
        const auto result = PairMath::resolve(stills(chain.list));
        EXPECT_EQ(pairsText(result), QString::fromLatin1(chain.pairs)) << chain.name;
        EXPECT_EQ(consumedText(result), QString::fromLatin1(chain.consumed)) << chain.name;
    }
}

TEST(PairMathTest, mediaItemsResolveByTheSameRule)
{
    ProjectPhoto a = ProjectPhoto::make(QStringLiteral("/a.jpg"));
    ProjectPhoto b = ProjectPhoto::make(QStringLiteral("/b.jpg"));
    a.pairedWithID = b.id;
    // b stands before a here, so the pair must come from the ids and not from the positions.
    const auto result = PairMath::resolve(QList<ProjectPhoto>{b, a});
    EXPECT_EQ(result.pairs, (QHash<QUuid, QUuid>{{a.id, b.id}}));
    EXPECT_EQ(result.consumed, QSet<QUuid>{b.id});
}
