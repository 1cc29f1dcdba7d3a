#pragma once

#include "Platform/RecentTable.h"

#include <QByteArray>
#include <QtGlobal>

#include <mutex>
#include <optional>

// What reading and drawing each SVG document has cost the drawing program while the program
// runs, by the document's digest. A logo is drawn for every card, preview and size, so each
// document has one budget of processor time for all its runs, past which it is refused as too
// costly; and one stopped by a limit is refused at once when asked again as large or larger.
// Only what the input itself caused is remembered: a kill by the wall deadline (a loaded
// machine) or a crash is not a stop by a limit, though the processor time it took is spent.
// The documents run most recently are kept, a bounded number (and so bytes: each weighs the
// same). Any thread.
class SvgDrawCosts {
public:
    SvgDrawCosts(double budgetSeconds, int runSeconds, qsizetype rememberedDocuments = 256);

    // The processor seconds one more run on the document may take, drawing `pixels` (none for
    // a read); nothing when it is refused without a run.
    std::optional<int> allowance(const QByteArray& digest, qint64 pixels) const;

    // What one run took, and whether a limit stopped it.
    void record(const QByteArray& digest, qint64 pixels, double processorSeconds, bool stoppedByLimit);

private:
    struct Document {
        double spentSeconds = 0;
        std::optional<qint64> stoppedAtPixels;  // the fewest a limit stopped it at
    };

    const double m_budgetSeconds;
    const int m_runSeconds;
    std::mutex m_recording;  // one record's reading and writing of its document at a time
    RecentTable<QByteArray, Document> m_documents;
};
