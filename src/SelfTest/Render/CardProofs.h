#pragma once

#include <QString>

// Title-card proofs for a person to look at, written into the private temporary base: one
// card's intro at three moments, a frame drawn off this thread and its outro in the colours and
// background given ("card-proof-….png"); a sheet with an intro card per animated background
// ("card-swatches.png"); and outro cards in every background mode and shape ("outro-tests").
// They compare nothing and answer 0. Calling thread.
namespace SelfTest {

int runCardProof(const QString& primary, const QString& accent, const QString& mode, const QString& background);
int renderCardSwatches();
int renderOutroCards();

}  // namespace SelfTest
