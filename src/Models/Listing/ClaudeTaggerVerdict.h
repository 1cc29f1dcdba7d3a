#pragma once

#include <QString>

#include <optional>

// The hosted language model's reading of one still: where in the house it was taken and whether
// it is one of the listing's strongest shots. The language-model client fills it in; the store
// turns it into the item's shot tag.
namespace ClaudeTagger {

struct Verdict {
    QString zone;
    std::optional<QString> sub;
    std::optional<QString> room;
    bool hero = false;

    bool operator==(const Verdict&) const = default;
};

}  // namespace ClaudeTagger
