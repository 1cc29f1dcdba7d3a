#include "Services/Library/ListingLibrary.h"

#include "Store/ProjectStore.h"

ListingLibrary::ListingLibrary(ProjectStore& store, QObject* parent)
    : QObject(parent)
    , m_tags(store)
    , m_copier(store)
    , m_cleaner(store)
    , m_importer(store, m_copier, m_tags)
    , m_operations(store, m_copier, m_cleaner)
{
    // A profile delete may leave an asset that no record names.
    connect(&store, &ProjectStore::brandReferencesDropped, this, [this] { m_cleaner.cleanUp(); });
}

void ListingLibrary::launch()
{
    m_cleaner.cleanUp();
    m_copier.resumeIncompleteCopies();
}
