#pragma once

#include <QString>
#include <QStringList>

// Where one card's import stands. Moves only forward: curating, copying, verifying, then safe or
// trouble. A sheet closed early stays where it was and is never called safe.
struct CardStage {
    enum class Kind { curate, copying, verifying, safe, trouble };

    Kind kind = Kind::curate;
    int verified = 0;         // safe: how many card files matched their copies
    QStringList failures;     // trouble: the card file names that did not, in group then card order

    static CardStage copying() { return {Kind::copying, 0, {}}; }
    static CardStage verifying() { return {Kind::verifying, 0, {}}; }
    // Safe only when nothing failed; the count is of files compared.
    static CardStage outcome(int compared, const QStringList& failures);

    // The header's line after curating: "… SAFE TO FORMAT the card." and the like.
    QString headline() const;

    bool operator==(const CardStage&) const = default;
};
