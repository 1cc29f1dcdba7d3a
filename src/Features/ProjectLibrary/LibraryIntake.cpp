#include "Features/ProjectLibrary/LibraryIntake.h"

LibraryIntake::LibraryIntake(ProjectStore& store, ListingLibrary& library, QWidget* window, QObject* parent)
    : QObject(parent), m_store(store), m_library(library), m_window(window) {}

void LibraryIntake::addDropped(const QList<QUrl>&) {}

void LibraryIntake::addDropped(const QList<QUrl>&, const QUuid&) {}

void LibraryIntake::newListing() {}

void LibraryIntake::finish(const QList<ImportReport>&) {}
