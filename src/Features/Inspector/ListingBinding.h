#pragma once

#include <functional>

class ListingEditor;
struct Project;

// A view's two-way binding to one listing: reading gives the listing as it stands (null once it
// is gone); writing changes it in place and reports whether it could (false once it is gone).
struct ListingBinding {
    std::function<const Project*()> get;
    std::function<bool(const std::function<void(Project&)>&)> set;

    // The editor's own binding: reads its host's listing and writes through its write road.
    static ListingBinding of(ListingEditor& editor);
};
