#pragma once

#include "Services/Library/BrandAssetCleaner.h"
#include "Services/Library/LibraryCopier.h"
#include "Services/Library/ListingImporter.h"
#include "Services/Library/ListingOperations.h"
#include "Services/Library/TagDetector.h"

#include <QObject>

class ProjectStore;

// The library services of one store, wired to each other and to the store's announcements.
// Made right after the store and gone before it.
class ListingLibrary : public QObject {
    Q_OBJECT

public:
    explicit ListingLibrary(ProjectStore& store, QObject* parent = nullptr);

    // The launch steps that follow the store's own, in this order: brand-asset cleanup, then
    // the library copies a quit cut short. Only for the launch store: the self-test store
    // never runs them.
    void launch();

    TagDetector& tags() { return m_tags; }
    LibraryCopier& copier() { return m_copier; }
    BrandAssetCleaner& cleaner() { return m_cleaner; }
    ListingImporter& importer() { return m_importer; }
    ListingOperations& operations() { return m_operations; }

private:
    TagDetector m_tags;
    LibraryCopier m_copier;
    BrandAssetCleaner m_cleaner;
    ListingImporter m_importer;
    ListingOperations m_operations;
};
