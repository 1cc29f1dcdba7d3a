#pragma once

#include <QList>
#include <QString>

// The libraries the program links and ships with, each with the version it reports at run time
// and the licence under which it is distributed. A library that has no call telling its version
// is known by the file it was loaded from.
namespace LibraryVersions {

struct Library {
    QString name;
    QString version;  // "unknown" when neither the library nor its file tell
    QString licence;
    bool operator==(const Library&) const = default;
};

// In the order the About box lists them.
QList<Library> linked();

}  // namespace LibraryVersions
