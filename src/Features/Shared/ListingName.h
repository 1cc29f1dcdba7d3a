#pragma once

#include <QString>

// What makes a listing's name, wherever one is typed: a name is what is left once every space
// (the no-break and typographic ones a paste brings too), line break and invisible mark (a
// zero-width space, a byte-order mark) is taken from both ends. A name with nothing left is
// blank, and a listing is never given one.
namespace ListingName {

QString trimmed(const QString& text);
bool isBlank(const QString& text);

// Why a blank name was not kept, for the place it was typed; `kept` is the name that stays.
QString blankRefusal(const QString& kept);

}  // namespace ListingName
