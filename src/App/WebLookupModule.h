#pragma once

#include <QString>
#include <QStringList>

class LookupPage;
class QWidget;

// The lookup page on the web engine, from the module beside the program, loaded the first time a
// lookup opens and kept to the end. The engine is not linked into the program: it would set up a
// GL context as every process starts and hold its libraries and the GL driver through every film.
namespace WebLookupModule {

// The folders searched for the module: the program's own (a build) and the library folder of
// an installed program.
QStringList folders();
// The page, made as a child of `parent`; when the module cannot be loaded from `folders`, a page
// that says so, from which the sheet's Open in Browser still works.
LookupPage* page(QWidget* parent, const QStringList& folders = WebLookupModule::folders());

}  // namespace WebLookupModule
