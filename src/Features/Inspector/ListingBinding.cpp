/*
 * Wraps an editor in two closures that hold it by reference, so the editor must outlive each copy
 * of the binding.
 */
#include "Features/Inspector/ListingBinding.h"

#include "Features/Shared/ListingEditor.h"

ListingBinding ListingBinding::of(ListingEditor& editor)
{
    return {[&editor] { return editor.listing(); },
            [&editor](const std::function<void(Project&)>& change) { return editor.write(change); }};
}
