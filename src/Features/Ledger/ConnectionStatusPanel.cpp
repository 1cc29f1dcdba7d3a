/*
 * Shows the state of three provider connections and runs the key checks behind it. Slow keyring
 * and network work goes to `Tasks` workers, whose completions update `m_connections`, call
 * `render` and emit `updated`. A test is a chain: `testAll` opens a round, `runTestStep` checks
 * one provider and starts the next from its completion, and `finishTest` closes it and may start a
 * queued one. While a key read is out, two timers decide when to show a waiting note and when to
 * abandon the round; the round number lets late answers be recognised and dropped.
 */
#include "Features/Ledger/ConnectionStatusPanel.h"

#include "Services/Keychain/KeyWrites.h"

#include "Features/Ledger/FilledShape.h"
#include "Features/Ledger/FoldHeader.h"
#include "Features/Ledger/LedgerText.h"
#include "Features/Ledger/ProviderKeys.h"
#include "Features/Ledger/ProviderRow.h"
#include "Features/Shared/SignalColors.h"
#include "Features/Shared/MoneyText.h"
#include "Features/Shared/ActivitySpinner.h"
#include "Features/Shared/TextTone.h"
#include "Platform/Defaults.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Support/SpendLedger.h"

#include <QEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Provider = KeychainStore::Provider;

// The enum value is the index into `m_connections`, `m_rows` and the workers' result arrays, so
// the values must stay within 0 to 2. `runTestStep` also uses one index for both `kProviders` and
// `m_connections`, so the order of `kProviders` must match the enum.
int indexOf(Provider provider)
{
    return int(provider);
}

SpendProvider spendProvider(Provider provider)
{
    switch (provider) {
    case Provider::elevenLabs: return SpendProvider::elevenLabs;
    case Provider::anthropic: return SpendProvider::anthropic;
    case Provider::fal: return SpendProvider::fal;
    }
    return SpendProvider::fal;
}

QToolButton* miniButton(const QString& text)
{
    auto* button = new QToolButton;
    button->setText(text);
    button->setAutoRaise(true);
    QFont font = button->font();
    font.setPixelSize(LedgerText::caption2);
    button->setFont(font);
    return button;
}

// Forwards every call and tells the panel, on the main thread, when one goes out to the keyring
// and when it comes back; the posts keep their order.
class KeyringWaits final : public ProviderKeys {
public:
    KeyringWaits(std::shared_ptr<ProviderKeys> keys, std::function<void()> entered, std::function<void()> left)
        : m_keys(std::move(keys))
        , m_entered(std::move(entered))
        , m_left(std::move(left))
    {
    }

    bool exists(Provider provider) override
    {
        // Posted before the call, because the call itself may block this worker while the keyring
        // prompts. The matching post after it lowers the panel's count of outstanding reads again.
        Tasks::postTo(nullptr, m_entered);
        const bool found = m_keys->exists(provider);
        Tasks::postTo(nullptr, m_left);
        return found;
    }
    std::optional<QString> key(Provider provider) override
    {
        Tasks::postTo(nullptr, m_entered);
        std::optional<QString> key = m_keys->key(provider);
        Tasks::postTo(nullptr, m_left);
        return key;
    }
    // The switch is forwarded without posts, so using it never counts as waiting for the keyring.
    bool isEnabled(Provider provider) const override { return m_keys->isEnabled(provider); }
    void setEnabled(Provider provider, bool on) override { m_keys->setEnabled(provider, on); }

private:

    std::shared_ptr<ProviderKeys> m_keys;
    std::function<void()> m_entered;
    std::function<void()> m_left;
};

QColor bannerFill()
{
    QColor fill = SignalColors::orange();
    fill.setAlphaF(0.12f);
    return fill;
}

}  // namespace

ConnectionStatusPanel::ConnectionStatusPanel(SpendLedger& ledger, Defaults& defaults,
                                             std::shared_ptr<ProviderKeys> keys, ProviderChecks checks,
                                             std::shared_ptr<Clock> clock, QWidget* parent)
    : QWidget(parent)
    , m_ledger(ledger)
    , m_defaults(defaults)
    , m_keys(std::move(keys))
    , m_checks(std::move(checks))
    , m_clock(std::move(clock))
    , m_expanded(defaults.boolValue(expandedKey).value_or(true))
    , m_header(new FoldHeader(QStringLiteral("Connections")))
    , m_spinner(new ActivitySpinner)
    , m_test(miniButton(QStringLiteral("Test")))
    , m_keysButton(miniButton(QStringLiteral("Keys\u2026")))
    , m_rowArea(new QWidget)
    , m_banner(new FilledShape(bannerFill(), 6))
    , m_reauthorize(new QPushButton(QStringLiteral("Re-authorize")))
    , m_reauthSpinner(new ActivitySpinner)
    , m_keyringNote(LedgerText::label(QString(), LedgerText::tiny, TextTone::secondary))
{
    setObjectName(QStringLiteral("ConnectionStatusPanel"));
    // Only the switches are read here. Whether keys exist is asked later on a worker, since that
    // query may block.
    for (Provider provider : KeychainStore::kProviders) {
        m_connections[indexOf(provider)].provider = provider;
        m_connections[indexOf(provider)].on = m_keys->isEnabled(provider);
    }

    m_spinner->setAccessibleName(QStringLiteral("Testing keys"));
    m_header->addTrailing(m_spinner);
    m_header->addTrailing(m_test);
    m_header->addTrailing(m_keysButton);
    connect(m_header, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });
    connect(m_test, &QToolButton::clicked, this, &ConnectionStatusPanel::testAll);
    connect(m_keysButton, &QToolButton::clicked, this, &ConnectionStatusPanel::settingsRequested);

    auto* rows = new QVBoxLayout(m_rowArea);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    for (Provider provider : KeychainStore::kProviders) {
        auto* row = new ProviderRow(provider, ProviderConnection::billingURL(provider, defaults));
        m_rows[indexOf(provider)] = row;
        rows->addWidget(row);
        connect(row, &ProviderRow::switched, this, [this, provider](bool on) { setEnabledFor(provider, on); });
    }

    auto* bannerLayout = new QVBoxLayout(m_banner);
    bannerLayout->setContentsMargins(8, 8, 8, 8);
    bannerLayout->setSpacing(4);
    auto* bannerTitle = LedgerText::label(QStringLiteral("Keys saved but can\u2019t be read"), LedgerText::caption2, 1,
                                          QFont::Bold);
    TextTone::set(bannerTitle, SignalColors::orange());
    auto* bannerText = LedgerText::label(
        QStringLiteral("Your keyring is locked or won\u2019t hand out your saved keys. Click Re-authorize, then unlock "
                       "the keyring when it asks."),
        LedgerText::tiny, TextTone::secondary);
    bannerText->setWordWrap(true);
    auto* reenter = miniButton(QStringLiteral("Or re-enter keys\u2026"));
    connect(reenter, &QToolButton::clicked, this, &ConnectionStatusPanel::settingsRequested);
    connect(m_reauthorize, &QPushButton::clicked, this, &ConnectionStatusPanel::reauthorize);
    m_reauthSpinner->setAccessibleName(QStringLiteral("Re-authorizing"));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_reauthorize);
    buttons->addWidget(m_reauthSpinner);
    buttons->addWidget(reenter);
    buttons->addStretch(1);
    bannerLayout->addWidget(bannerTitle);
    bannerLayout->addWidget(bannerText);
    bannerLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    layout->addWidget(m_header);
    // Under the header, so that it shows while the panel is folded too.
    m_keyringNote->setObjectName(QStringLiteral("keyringNote"));
    m_keyringNote->setWordWrap(true);
    m_keyringNote->setTextFormat(Qt::PlainText);
    layout->addWidget(m_keyringNote);
    layout->addWidget(m_rowArea);
    layout->addWidget(m_banner);

    connect(&m_ledger, &SpendLedger::changed, this, &ConnectionStatusPanel::render);
    // A key saved or cleared anywhere (Settings, onboarding) shows here at once; a new key has
    // passed no check yet.
    connect(&KeyWrites::instance(), &KeyWrites::written, this, [this](const QString& account) {
        // Only a passed check is taken back; other statuses are left to the refresh below.
        for (ProviderConnection& c : m_connections)
            if (KeychainStore::account(c.provider) == account && c.status == KeyStatus::ok)
                c.status = KeyStatus::untested;
        // The handler is given just the account, not whether its key was saved or cleared, so the
        // keyring is asked again.
        refresh();
    });
    render();
}

ConnectionStatusPanel::~ConnectionStatusPanel()
{
    // Stops the current check and both waits along with the panel.
    m_running.cancel();
    m_keyringPatience.cancel();
    m_keyringDeadline.cancel();
}

const ProviderConnection& ConnectionStatusPanel::connection(Provider provider) const
{
    return m_connections[indexOf(provider)];
}

ProviderConnection& ConnectionStatusPanel::state(Provider provider)
{
    return m_connections[indexOf(provider)];
}

ProviderRow* ConnectionStatusPanel::row(Provider provider) const
{
    return m_rows[indexOf(provider)];
}

bool ConnectionStatusPanel::needsReauth() const
{
    return std::ranges::any_of(m_connections, [](const auto& c) { return c.status == KeyStatus::unreadable; });
}

bool ConnectionStatusPanel::knownGood() const
{
    return m_defaults.boolValue(knownGoodKey).value_or(false);
}

void ConnectionStatusPanel::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_defaults.setBool(expandedKey, expanded);
    render();
    // Opening the panel starts a test only if a check has passed before; folding it never does. A
    // running test is left alone rather than queueing another.
    if (expanded && knownGood() && !m_testing)
        testAll();
}

void ConnectionStatusPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They start no new refresh or test.
    if (event->spontaneous())
        return;
    // The test waits for the refresh, so its answers land on statuses already brought up to date.
    // `m_testing` is looked at only then, because the user may have clicked Test in the meantime.
    refreshThen([this] {
        if (knownGood() && !m_testing)
            testAll();
    });
}

void ConnectionStatusPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The monthly amount is formatted with the widget's locale, so it has to be written anew.
    if (event->type() == QEvent::LocaleChange)
        render();
}

void ConnectionStatusPanel::refresh()
{
    refreshThen({});
}

void ConnectionStatusPanel::refreshThen(std::function<void()> then)
{
    // The worker holds its own shared pointer and not the panel, so the key store stays alive even
    // if the panel goes first.
    auto keys = m_keys;
    Tasks::shared().run(
        [keys](std::stop_token) {
            // The worker fills only this local array; the panel's state is changed in the
            // completion below.
            std::array<bool, 3> exists{};
            for (Provider provider : KeychainStore::kProviders)
                exists[indexOf(provider)] = keys->exists(provider);
            return exists;
        },
        this,
        [this, then = std::move(then)](std::array<bool, 3> exists) {
            // The switch is read here rather than on the worker, so a change made during the query
            // is not overwritten by an older value.
            for (Provider provider : KeychainStore::kProviders)
                state(provider).refresh(exists[indexOf(provider)], m_keys->isEnabled(provider));
            render();
            emit updated();
            if (then)
                then();
        });
}

void ConnectionStatusPanel::testAll()
{
    // One test at a time: two would send each key twice and apply their answers out of order.
    if (m_testing) {
        // A flag, not a counter: however many requests arrive during a test, one more test
        // follows.
        m_testQueued = true;
        return;
    }
    m_testing = true;
    // Callbacks carry the round they were made for, so raising the number turns those of earlier
    // rounds into no-ops. The count restarts at zero because returns from an old round no longer
    // lower it.
    ++m_testRound;
    m_keyringOut = 0;
    m_testNote.clear();
    render();
    runTestStep(0);
}

void ConnectionStatusPanel::runTestStep(int index)
{
    // Skips switched-off providers: with the second one off, step 1 goes straight to index 2. With
    // all of them off the test finishes at once.
    while (index < int(KeychainStore::kProviders.size()) && !m_connections[index].on)
        ++index;
    if (index >= int(KeychainStore::kProviders.size())) {
        finishTest();
        return;
    }
    const Provider provider = KeychainStore::kProviders[index];
    const unsigned round = m_testRound;
    // The wrapper posts its callbacks without a context object, so they must check for themselves
    // that the panel still exists.
    QPointer<ConnectionStatusPanel> self(this);
    auto keys = std::make_shared<KeyringWaits>(
        m_keys, [self, round] { if (self) self->keyringEntered(round); },
        [self, round] { if (self) self->keyringLeft(round); });
    m_running = Tasks::shared().run(
        [keys, checks = m_checks, provider](std::stop_token stop) { return checks.run(provider, *keys, stop); }, this,
        [this, provider, index, round](KeyCheck check) {
            // `giveUpOnKeyring` has already finished an abandoned round. Going on from here would
            // start a second chain of steps beside a newer test.
            if (round != m_testRound)
                return;
            // A provider switched off while its check ran keeps what it had.
            if (state(provider).on)
                state(provider).apply(check);
            render();
            emit updated();
            runTestStep(index + 1);
        });
}

void ConnectionStatusPanel::finishTest()
{
    // One passing provider is enough, including one that passed in an earlier test. Nothing in
    // this class sets the flag back to false.
    if (std::ranges::any_of(m_connections, [](const auto& c) { return c.status == KeyStatus::ok; }))
        m_defaults.setBool(knownGoodKey, true);
    // Must be cleared before the queued test starts, or `testAll` would merely queue itself again.
    m_testing = false;
    render();
    emit updated();
    if (m_testQueued) {
        m_testQueued = false;
        testAll();
    }
}

void ConnectionStatusPanel::keyringEntered(unsigned round)
{
    // The round is compared first, so a stale call doesn't touch the count. Only the step from 0
    // to 1 starts the timers; further overlapping reads are just counted.
    if (round != m_testRound || m_keyringOut++ > 0)
        return;
    const auto wait = [this, round](Clock::Duration duration, std::function<void()> then) {
        return Tasks::shared().run(
            [clock = m_clock, duration](std::stop_token stop) { return clock->sleepFor(duration, stop); }, this,
            [this, round, then = std::move(then)](bool waitedOut) {
                // The count is checked again because the read may have come back after the wait
                // ended but before this completion ran.
                if (waitedOut && round == m_testRound && m_keyringOut > 0)
                    then();
            });
    };
    // Both waits start with the same read: the note appears after 1 second, and the test is
    // abandoned after 60. The limit applies to a stretch of waiting, not to the whole test, so
    // three separate reads of 40 seconds each don't reach it.
    m_keyringPatience = wait(keyringPatience, [this] {
        m_keyringWaiting = true;
        render();
    });
    m_keyringDeadline = wait(keyringDeadline, [this] { giveUpOnKeyring(); });
}

void ConnectionStatusPanel::keyringLeft(unsigned round)
{
    // Ignores stale rounds and keeps the count from going below zero. Going from 2 to 1 leaves the
    // timers running; going from 1 to 0 cancels them.
    if (round != m_testRound || m_keyringOut == 0 || --m_keyringOut > 0)
        return;
    m_keyringPatience.cancel();
    m_keyringDeadline.cancel();
    if (m_keyringWaiting) {
        m_keyringWaiting = false;
        render();
    }
}

void ConnectionStatusPanel::giveUpOnKeyring()
{
    // The read stays blocked on the keyring's own thread until its prompt is answered; its
    // answer belongs to a round that is over by then. A queued test would only wait again.
    ++m_testRound;
    // The blocked read's return belongs to the old round and won't lower the count, so it is reset
    // by hand.
    m_keyringOut = 0;
    m_running.cancel();
    m_keyringPatience.cancel();
    m_keyringWaiting = false;
    m_testQueued = false;
    // Set before `finishTest`, whose render puts it on screen. It stays until the next `testAll`
    // clears it.
    m_testNote = keyringGaveUpText;
    finishTest();
}

void ConnectionStatusPanel::reauthorize()
{
    if (m_reauthorizing)
        return;
    m_reauthorizing = true;
    render();
    // Uses the plain key store and not `KeyringWaits`, so neither the waiting note nor the
    // one-minute limit applies while the user unlocks the keyring.
    auto keys = m_keys;
    Tasks::shared().run(
        [keys](std::stop_token) {
            std::array<std::pair<bool, bool>, 3> found{};
            // Reading is what lets the keyring ask the user to unlock it.
            for (Provider provider : KeychainStore::kProviders) {
                const std::optional<QString> key = keys->key(provider);
                // Holds whether a key exists and whether a usable one was read. A key of only
                // blanks gives false for the second. Existence is asked after the read, when the
                // user may already have unlocked the keyring.
                found[indexOf(provider)] = {keys->exists(provider), key && !key->trimmed().isEmpty()};
            }
            return found;
        },
        this,
        [this](std::array<std::pair<bool, bool>, 3> found) {
            for (Provider provider : KeychainStore::kProviders)
                state(provider).reauthorized(found[indexOf(provider)].first, found[indexOf(provider)].second);
            m_reauthorizing = false;
            render();
            emit updated();
            // While any provider is still unreadable no test starts, and the banner stays up for
            // another try.
            if (!needsReauth())
                testAll();
        });
}

void ConnectionStatusPanel::setEnabledFor(Provider provider, bool on)
{
    // Changes the panel's copy as well as the stored setting, since a running test consults the
    // copy before each step and before applying a result. Switching a provider on doesn't start a
    // check.
    state(provider).on = on;
    m_keys->setEnabled(provider, on);
    render();
}

double ConnectionStatusPanel::dollarsPerClip() const
{
    // Looked up on each call, so a changed quality setting takes effect at the next render.
    return KlingQualities::dollarsPerFiveSecondClip(KlingQualities::current(m_defaults));
}

// Sets the widgets from the current fields and changes none of those fields, so it can be called
// after any change of state, however often.
void ConnectionStatusPanel::render()
{
    m_header->setExpanded(m_expanded);
    QList<QColor> dots;
    for (const ProviderConnection& c : m_connections)
        dots.append(c.summaryDotColor());
    m_header->setSummaryDots(dots, QStringLiteral("Provider status summary"));
    m_spinner->setVisible(m_testing);
    m_test->setVisible(!m_testing);
    m_rowArea->setVisible(m_expanded);

    const QDateTime now = m_clock->now();
    for (const ProviderConnection& c : m_connections) {
        QString month;
        // Only this provider gets a monthly figure, and only while it has a key, is on and has
        // spent something; otherwise the text stays empty.
        if (c.provider == Provider::anthropic && c.status != KeyStatus::missing && !c.isOff()) {
            const double total = m_ledger.monthTotal(spendProvider(c.provider), now);
            if (total > 0)
                month = QStringLiteral("\u2248 %1 this month").arg(MoneyText::usd(total, locale()));
        }
        row(c.provider)->display(c, c.gauge(dollarsPerClip()), month);
    }

    // A current wait takes precedence over the message left by a test that gave up.
    const QString keyringNote = m_keyringWaiting ? keyringWaitingText : m_testNote;
    m_keyringNote->setText(keyringNote);
    m_keyringNote->setAccessibleName(keyringNote);
    m_keyringNote->setVisible(!keyringNote.isEmpty());
    // Orange is kept for the message of an abandoned test; the waiting note uses the secondary
    // tone.
    TextTone::set(m_keyringNote, m_testNote.isEmpty() || m_keyringWaiting ? TextTone::of(m_keyringNote, TextTone::secondary)
                                                                         : SignalColors::orange());

    // Depends on the key statuses alone, and the banner lies outside `m_rowArea`, so it shows even
    // when the panel is folded.
    m_banner->setVisible(needsReauth());
    m_reauthorize->setEnabled(!m_reauthorizing);
    m_reauthorize->setVisible(!m_reauthorizing);
    m_reauthSpinner->setVisible(m_reauthorizing);
}
