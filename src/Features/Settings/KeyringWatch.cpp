/*
 * Brackets each exists, key and write call on a wrapped keyring with two posts to the main thread,
 * and turns those posts into one waiting flag. The first call out starts a sleep on a worker; if
 * it lasts its full length while that same stretch of calls goes on, the flag rises and any note
 * appears. The last call home cancels the sleep and lowers the flag. Count, round and flag are
 * touched only in the main-thread steps, so they need no lock.
 */
#include "Features/Settings/KeyringWatch.h"

#include "Features/Settings/SettingsText.h"
#include "Features/Shared/ActivitySpinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace {

// Forwards every call and tells the watch, on the main thread, when it starts and ends; the
// two posts keep their order, so the watch's count stays balanced.
class WatchedKeyring final : public KeyringAccess {
public:
    WatchedKeyring(std::shared_ptr<KeyringAccess> keys, std::function<void()> entered, std::function<void()> left)
        : m_keys(std::move(keys))
        , m_entered(std::move(entered))
        , m_left(std::move(left))
    {
    }

    template <class Call>
    auto around(Call call)
    {
        Tasks::postTo(nullptr, m_entered);
        // The result is held so that the second post goes out after the call has ended but before
        // the caller gets its answer.
        auto result = call();
        Tasks::postTo(nullptr, m_left);
        return result;
    }

    bool exists(Provider provider) override { return around([&] { return m_keys->exists(provider); }); }
    std::optional<QString> key(Provider provider) override { return around([&] { return m_keys->key(provider); }); }
    bool write(Provider provider, const QString& key) override
    {
        return around([&] { return m_keys->write(provider, key); });
    }
    std::optional<QString> unavailableReason() override { return m_keys->unavailableReason(); }

private:
    std::shared_ptr<KeyringAccess> m_keys;
    std::function<void()> m_entered;
    std::function<void()> m_left;
};

}  // namespace

KeyringWatch::KeyringWatch(Tasks& tasks, std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent)
    , m_tasks(tasks)
    , m_clock(std::move(clock))
{
}

KeyringWatch::~KeyringWatch()
{
    m_patience.cancel();
}

std::shared_ptr<KeyringAccess> KeyringWatch::watched(std::shared_ptr<KeyringAccess> keys)
{
    // The wrapper may outlive the watch. The guarded pointer turns null when the watch is
    // destroyed, and late posts then do nothing.
    QPointer<KeyringWatch> self(this);
    return std::make_shared<WatchedKeyring>(
        std::move(keys), [self] { if (self) self->entered(); }, [self] { if (self) self->left(); });
}

void KeyringWatch::entered()
{
    if (m_out++ > 0)
        return;
    // The round tells a late result from a current one: if call A ends and call B starts round 2,
    // a sleep left over from round 1 no longer matches and cannot raise the flag early.
    const unsigned round = ++m_round;
    m_patience = m_tasks.run([clock = m_clock](std::stop_token stop) { return clock->sleepFor(patience, stop); }, this,
                             [this, round](bool waitedOut) {
                                 if (waitedOut && round == m_round && m_out > 0)
                                     setWaiting(true);
                             });
}

void KeyringWatch::left()
{
    // With two calls out, the first return leaves 1 and stops here. The zero test keeps the count
    // from going negative.
    if (m_out == 0 || --m_out > 0)
        return;
    m_patience.cancel();
    setWaiting(false);
}

void KeyringWatch::setWaiting(bool waiting)
{
    if (m_waiting == waiting)
        return;
    m_waiting = waiting;
    emit waitingChanged(waiting);
}

QWidget* KeyringWatch::makeNote()
{
    auto* note = new QWidget;
    note->setObjectName(QStringLiteral("keyringWaiting"));
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* spinner = new ActivitySpinner;
    spinner->setAccessibleName(QStringLiteral("Waiting for the keyring"));
    row->addWidget(spinner, 0, Qt::AlignTop);
    auto* text = new QLabel(waitingText);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    SettingsText::tone(text, false);
    row->addWidget(text, 1);
    // The signal reports only changes, so a note made in the middle of a wait takes the present
    // state first.
    note->setVisible(m_waiting);
    connect(this, &KeyringWatch::waitingChanged, note, &QWidget::setVisible);
    return note;
}
