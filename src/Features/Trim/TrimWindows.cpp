/*
 * Keeps a list of targets paired with guarded pointers to their top-level frames. open() reuses a
 * live frame or builds a host, wraps it in a frame and records it. Closing a frame first finishes
 * the host's sheet, then lets Qt delete the frame, which clears its pointer and leaves a dead
 * entry that lookups skip.
 */
#include "Features/Trim/TrimWindows.h"

#include "Features/Shell/UndoManager.h"
#include "Features/Trim/TrimWindowHost.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace {

// A top-level window around the host that ends the sheet's visit as it closes.
class TrimWindowFrame : public QWidget {
public:
    TrimWindowFrame(TrimWindowHost* host)
        : m_host(host)
    {
        setWindowTitle(QStringLiteral("Trim Clip"));
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The host arrives without a parent; from here the frame owns and deletes it.
        host->setParent(this);
        layout->addWidget(host);
        QObject::connect(host, &TrimWindowHost::closeRequested, this, &QWidget::close);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        m_host->finish();
        event->accept();
    }

private:
    TrimWindowHost* m_host;
};

}  // namespace

TrimWindows::TrimWindows(ProjectStore& store, UndoManager* undo, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_undo(undo)
{
}

TrimWindows::~TrimWindows()
{
    // The frames have no parent to delete them. Entries already closed hold null, which delete
    // ignores.
    for (auto& [target, window] : m_windows)
        delete window.data();
}

QWidget* TrimWindows::window(const TrimWindowTarget& target) const
{
    for (const auto& [t, w] : m_windows) {
        if (t == target && w)
            return w;
    }
    return nullptr;
}

int TrimWindows::count() const
{
    return int(std::count_if(m_windows.begin(), m_windows.end(), [](const auto& entry) { return !entry.second.isNull(); }));
}

QWidget* TrimWindows::open(const TrimWindowTarget& target)
{
    if (QWidget* existing = window(target)) {
        existing->show();
        existing->raise();
        existing->activateWindow();
        return existing;
    }
    // Drops the entries of closed windows, so the list does not grow with each reopening.
    std::erase_if(m_windows, [](const auto& entry) { return entry.second.isNull(); });
    auto* frame = new TrimWindowFrame(new TrimWindowHost(target, m_store, m_undo));
    m_windows.emplace_back(target, frame);
    frame->show();
    return frame;
}
