#pragma once

#include <QString>

#include <optional>

// The clip-tools self-test: the on-screen arithmetic of trimmed clips, the stored form of every
// clip tool of a media item, the typed-time reader, the listing model's lane rules for
// duplicates, inserts and per-lane cut lists, the import folder walk, which films admit stills,
// the 4K gate, build blueprints and caption finishing, the style-memory recorder, the AI clip
// quality tiers, the fabrication pool, the one-time moves of older listings to cut lists and to
// pair pointers, the tag carriers and the tag write side, copy verification, and real renders of
// a synthesized clip with each clip tool. No generator is asked for a clip and nothing spends
// money. Listings and the store live in memory; fixtures and renders lie in private scratch
// folders that a passed run removes, and the one still written among the imported media is
// removed again. None of the user's data is read. Main thread; the renders run on the worker
// pool while it waits.
namespace SelfTest {

// The typed-time reader lives with the trim sheet; the command line hands it in.
struct ClipToolsInputs {
    std::optional<double> (*parseTime)(const QString& text) = nullptr;
};

// One "OK: " line per passed section, in order; answers 0 when every section passed, else 1
// after the one "FAILED: " line of the first failed check, and no section runs after it.
int runClipTools(const ClipToolsInputs& inputs);

}  // namespace SelfTest
