/*
 * Holds on to the store, library and window it is given, owning none.
 */
#include "Features/ProjectLibrary/CardImportFlow.h"

CardImportFlow::CardImportFlow(ProjectStore& store, ListingLibrary& library, QWidget* window, QObject* parent)
    : QObject(parent), m_store(store), m_library(library), m_window(window) {}

void CardImportFlow::importFromCard() {}
