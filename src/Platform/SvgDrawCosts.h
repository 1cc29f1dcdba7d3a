#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <deque>
#include <mutex>
#include <optional>

// What reading and drawing each SVG document has cost the drawing program while the program
// runs, by the document's digest. A logo is drawn for every card, preview and size, so each
// document has one budget of processor time for all its runs, past which it is refused as too
// costly; and one stopped by a limit is refused at once when asked again as large or larger.
// Only what the input itself caused is remembered: a kill by the wall deadline (a loaded
// machine) or a crash is not a stop by a limit, though the processor time it took is spent.
// The most recent documents are kept, a bounded number. Any thread.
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
        QByteArray digest;
        double spentSeconds = 0;
        std::optional<qint64> stoppedAtPixels;  // the fewest a limit stopped it at
    };
    const Document* find(const QByteArray& digest) const;

    const double m_budgetSeconds;
    const int m_runSeconds;
    const qsizetype m_remembered;
    mutable std::mutex m_turn;
    std::deque<Document> m_documents;  // the most recently run last
};
