#include "Features/Inspector/ListingBinding.h"

#include "Features/ProjectEditor/ProjectEditorView.h"

ListingBinding ListingBinding::of(ProjectEditorView& editor)
{
    return {[&editor] { return editor.listing(); },
            [&editor](const std::function<void(Project&)>& change) { return editor.write(change); }};
}
