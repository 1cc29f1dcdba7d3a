/*
 * Maps letters to ids and back by keeping the letter in the last byte of one fixed id. The ids are
 * therefore the same in every run, and the letters() overloads can turn a lane's state into a word
 * to compare.
 */
#include "support/LaneFixtures.h"

#include <algorithm>

namespace LaneFixtures {

namespace {

const QUuid base(0x6F1C2A3E, 0x0000, 0x4000, 0x80, 0x00, 0, 0, 0, 0, 0, 0);

char letterOf(const QUuid& id)
{
    QUuid stripped = id;
    // With the letter cleared, the rest must equal the base, which is how a foreign id is told
    // apart.
    stripped.data4[7] = 0;
    const uchar last = id.data4[7];
    return stripped == base && last >= 'a' && last <= 'z' ? char(last) : '?';
}

}  // namespace

QUuid id(char letter)
{
    QUuid made = base;
    made.data4[7] = uchar(letter);
    return made;
}

QList<QUuid> ids(const char* letters)
{
    QList<QUuid> made;
    for (const char* c = letters; *c; ++c)
        made.append(id(*c));
    return made;
}

Project listing(const char* kinds)
{
    Project project;
    project.horizontalCut.reset();
    project.verticalCut.reset();
    project.ririvCut.reset();
    char letter = 'a';
    // Any letter but 'v' makes a still: "svs" gives a.jpg, b.mov and c.jpg.
    for (const char* kind = kinds; *kind; ++kind, ++letter) {
        const bool video = *kind == 'v';
        ProjectPhoto item = ProjectPhoto::make(QString(QChar(letter)) + (video ? QStringLiteral(".mov") : QStringLiteral(".jpg")),
                                               video ? MediaKind::video : MediaKind::still);
        // Replaces the item's id so that id('a') finds the first item.
        item.id = id(letter);
        project.photos.append(item);
    }
    return project;
}

std::string letters(const QList<QUuid>& ids)
{
    std::string word;
    for (const QUuid& each : ids)
        word += letterOf(each);
    return word;
}

std::string letters(const QList<ProjectPhoto>& items)
{
    std::string word;
    for (const ProjectPhoto& item : items)
        word += letterOf(item.id);
    return word;
}

std::string letters(const std::optional<QList<QUuid>>& ids)
{
    return ids ? letters(*ids) : std::string("-");
}

std::string sortedLetters(const QSet<QUuid>& ids)
{
    // A set has no fixed order, so the letters are sorted to give a stable word.
    std::string word = letters(QList<QUuid>(ids.begin(), ids.end()));
    std::sort(word.begin(), word.end());
    return word;
}

}  // namespace LaneFixtures
