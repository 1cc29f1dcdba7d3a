/*
 * Shows one section per provider, where a key is typed, saved or tested, and works the keyring
 * from background tasks. Each section pairs its widgets with a state object: events change the
 * state, then render copies it to the widgets. Showing the tab starts a lookup of which keys
 * exist, and save and test start tasks of their own. Each task raises the pending count when it
 * starts, and its completion handler updates the state, renders and calls finished, which lowers
 * the count and emits the update signal.
 */
#include "Features/Settings/ApiKeysTab.h"
#include "Features/Settings/KeyringWatch.h"

#include "Features/Settings/ProviderKeyCheck.h"
#include "Features/Settings/ProviderKeyText.h"
#include "Features/Settings/SettingsText.h"
#include "Features/Shared/ActivitySpinner.h"
#include "Features/Shared/EditedText.h"
#include "Platform/Defaults.h"
#include "Platform/Tasks.h"
#include "Services/VideoGenerator/KlingQualities.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Provider = KeychainStore::Provider;

QString qualityLabel(KlingQuality quality)
{
    switch (quality) {
    case KlingQuality::standard: return QStringLiteral("Standard · 720p");
    case KlingQuality::pro: return QStringLiteral("Pro · 1080p");
    case KlingQuality::ultra4K: return QStringLiteral("Ultra · 4K");
    }
    return {};
}

// The texts under a provider's controls, one label for each entry. The fal entries speak of the
// quality tier "above", which holds because makeSection puts the quality picker before the
// captions.
QStringList captions(Provider provider)
{
    switch (provider) {
    case Provider::elevenLabs:
        return {QStringLiteral("Optional — powers generated background music (~$0.80 per minute). Without a key, use "
                               "your own MP3s.")};
    case Provider::anthropic:
        return {QStringLiteral("Optional — lets “Describe Photos” write voiceover narration from your actual listing "
                               "photos. Get a key at ")
                + SettingsText::anthropicConsole + QStringLiteral("; a typical listing costs a few cents to ~$0.25.")};
    case Provider::fal:
        return {QStringLiteral("Applies to newly generated AI Cinematic clips. Quality is part of each clip's cache "
                               "identity: switching re-generates clips at the new tier's cost, and switching back "
                               "reuses everything already rendered. Ultra 4K runs ~5× Standard — best saved for a "
                               "hero clip."),
                QStringLiteral("Powers the cinematic walkthrough — Kling interpolates a camera move between "
                               "consecutive photos. Get a key at ")
                    + SettingsText::falSite + QStringLiteral("; the rate follows the quality tier above.")};
    }
    return {};
}

}  // namespace

QString ApiKeysTab::header(Provider provider)
{
    switch (provider) {
    case Provider::elevenLabs: return QStringLiteral("ElevenLabs (AI music)");
    case Provider::anthropic: return QStringLiteral("Anthropic / Claude (photo-aware scripts)");
    case Provider::fal: return SettingsText::falSite + QStringLiteral(" (Kling 3.0 walkthrough)");
    }
    return {};
}

ApiKeysTab::ApiKeysTab(SettingsContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    setObjectName(QStringLiteral("ApiKeysTab"));
    setFixedWidth(460);
    m_watch = new KeyringWatch(m_context.tasks, m_context.clock, this);
    // Replaces the store in the tab's own copy of the context. The tasks started later copy this
    // pointer, so lookups, saves and tests all go through the watched store.
    m_context.keys = m_watch->watched(m_context.keys);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->addWidget(m_watch->makeNote());
    for (Provider provider : KeychainStore::kProviders)
        layout->addWidget(makeSection(provider));
    layout->addStretch(1);
    // Rendered only once all sections exist. This shows the initial state; what the keyring holds
    // is asked for when the tab is shown.
    for (Provider provider : KeychainStore::kProviders)
        render(provider);
}

// Fills the provider's entry in m_sections, which the handlers find again by provider. Since
// int(provider) is the index, provider values must stay within the bounds of that array.
QWidget* ApiKeysTab::makeSection(Provider provider)
{
    Section& section = m_sections[int(provider)];
    auto* box = new QGroupBox(header(provider));
    auto* column = new QVBoxLayout(box);

    section.field = new QLineEdit;
    section.field->setEchoMode(QLineEdit::Password);
    section.field->setAccessibleName(SettingsText::keyName(provider));
    // Typing changes the state first and then renders, so the buttons follow what the new text
    // allows.
    EditedText::onChange(section.field, this, [this, provider](const QString& text) {
        m_sections[int(provider)].state.typed = text;
        render(provider);
    });
    column->addWidget(section.field);

    auto* row = new QHBoxLayout;
    section.save = new QPushButton(QStringLiteral("Save"));
    // Inside a dialog a push button would otherwise take the Enter key, so pressing Enter in the
    // field could save or test by accident.
    section.save->setAutoDefault(false);
    section.save->setAccessibleName(QStringLiteral("Save ") + SettingsText::keyName(provider));
    connect(section.save, &QPushButton::clicked, this, [this, provider] { save(provider); });
    section.test = new QPushButton(QStringLiteral("Test Key"));
    section.test->setAutoDefault(false);
    section.test->setAccessibleName(QStringLiteral("Test ") + SettingsText::keyName(provider));
    connect(section.test, &QPushButton::clicked, this, [this, provider] { test(provider); });
    section.spinner = new ActivitySpinner;
    section.spinner->setAccessibleName(QStringLiteral("Testing the key"));
    row->addWidget(section.save);
    row->addWidget(section.test);
    row->addWidget(section.spinner);
    row->addStretch(1);
    column->addLayout(row);

    section.status = new QLabel;
    section.status->setTextFormat(Qt::PlainText);
    section.status->setWordWrap(true);
    column->addWidget(section.status);

    if (provider == Provider::fal)
        column->addWidget(makeQuality());
    for (const QString& text : captions(provider))
        column->addWidget(SettingsText::caption(text));
    return box;
}

// Offers each quality with its cost and carries the raw settings value as the item's data, so the
// wording can change without touching what is stored. With nothing stored, "standard" is
// preselected.
QWidget* ApiKeysTab::makeQuality()
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Clip quality"));
    m_quality = new QComboBox;
    m_quality->setAccessibleName(QStringLiteral("Clip quality"));
    label->setBuddy(m_quality);
    for (KlingQuality quality : KlingQualities::all())
        m_quality->addItem(qualityLabel(quality) + QStringLiteral(" — ") + KlingQualities::costLabel(quality),
                           KlingQualities::rawValue(quality));
    const QString stored = m_context.defaults.stringValue(QString::fromLatin1(KlingQualities::settingsKey))
                               .value_or(QStringLiteral("standard"));
    m_quality->setCurrentIndex(m_quality->findData(stored));
    // The activated signal comes only from a choice by the user, so the preselection above is not
    // written back as if it had been chosen.
    connect(m_quality, &QComboBox::activated, this, [this](int index) {
        m_context.defaults.setString(QString::fromLatin1(KlingQualities::settingsKey),
                                     m_quality->itemData(index).toString());
    });
    row->addWidget(label);
    row->addWidget(m_quality, 1);
    return holder;
}

// Looks the keys up again each time the tab is shown, so a key changed elsewhere in the meantime
// is noticed.
void ApiKeysTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

// Asks the keyring on a worker and brings the answer back as one value. The worker captures the
// store and not the tab, so widgets and section states are touched only in the completion handler.
void ApiKeysTab::refresh()
{
    struct Found {
        std::optional<QString> unavailable;
        std::array<bool, 3> exists{};
    };
    ++m_pending;
    m_context.tasks.run(
        [keys = m_context.keys](std::stop_token) {
            Found found;
            found.unavailable = keys->unavailableReason();
            // An unavailable keyring is not asked for single keys: each flag stays false and the
            // reason goes to the states beside it.
            if (!found.unavailable)
                for (Provider provider : KeychainStore::kProviders)
                    found.exists[int(provider)] = keys->exists(provider);
            return found;
        },
        this,
        [this](Found found) {
            for (Provider provider : KeychainStore::kProviders) {
                m_sections[int(provider)].state.shown(found.exists[int(provider)], found.unavailable);
                render(provider);
            }
            finished();
        });
}

// Cleans the typed text first and starts a task only if that succeeds. The canSave check repeats
// what the button's enabled state shows, so the rule also holds for a call that does not come from
// a click.
void ApiKeysTab::save(Provider provider)
{
    KeyFieldState& state = m_sections[int(provider)].state;
    if (!state.canSave())
        return;
    const auto cleaned = ProviderKeyText::cleaned(state.typed);
    if (!cleaned) {
        state.saveEnded(false, cleaned.error());
        render(provider);
        // Emitted directly and not through finished, since no task was started and the pending
        // count was not raised.
        emit updated();
        return;
    }
    ++m_pending;
    m_context.tasks.run(
        [keys = m_context.keys, provider, key = *cleaned](std::stop_token) {
            return ProviderKeyCheck::store(*keys, provider, key);
        },
        this,
        [this, provider, removed = cleaned->isEmpty()](std::optional<QString> failure) {
            m_sections[int(provider)].state.saveEnded(removed, failure);
            render(provider);
            finished();
        });
}

// Checks the typed key, or the stored one when the field is empty, and stores it if the check
// passes. A failed check leaves before the store call, so a rejected key is not written.
void ApiKeysTab::test(Provider provider)
{
    KeyFieldState& state = m_sections[int(provider)].state;
    if (!state.canTest())
        return;
    state.testStarted();
    // Rendered before the task starts, so the state of a running test shows while the worker is
    // busy.
    render(provider);
    ++m_pending;
    struct Outcome {
        std::optional<QString> failure;     // the test failed: why
        std::optional<QString> notStored;   // the test passed, the keyring refused the key
    };
    // Configured here from the settings and copied into the task, so the worker does not read the
    // settings itself.
    const ProviderKeyCheck check(ProviderKeyCheck::configured(m_context.defaults));
    m_context.tasks.run(
        [keys = m_context.keys, check, provider, typed = state.typed](std::stop_token stop) {
            // The typed text, else the stored key (a legacy key is carried over on the way).
            QString key = typed;
            if (key.isEmpty())
                key = keys->key(provider).value_or(QString());
            const auto passed = check.check(provider, key, stop);
            if (!passed)
                return Outcome{passed.error(), std::nullopt};
            // A key that passes is stored at once, without a press of Save. If the keyring then
            // refuses it, failure is empty and notStored holds the reason, so the handler calls
            // testPassed with that reason and not testFailed.
            return Outcome{std::nullopt, ProviderKeyCheck::store(*keys, provider, ProviderKeyText::cleaned(key).value())};
        },
        this,
        [this, provider](Outcome outcome) {
            KeyFieldState& ended = m_sections[int(provider)].state;
            if (outcome.failure)
                ended.testFailed(*outcome.failure);
            else
                ended.testPassed(outcome.notStored);
            render(provider);
            finished();
        });
}

// Derives what may be typed or pressed, the spinner and the status line from the state alone. Call
// it after each change of a section's state, or the widgets go on showing the old one.
void ApiKeysTab::render(Provider provider)
{
    const Section& section = m_sections[int(provider)];
    const KeyFieldState& state = section.state;
    section.field->setPlaceholderText(state.placeholder());
    section.field->setEnabled(state.canType());
    section.save->setEnabled(state.canSave());
    section.test->setEnabled(state.canTest());
    section.spinner->setVisible(state.testing);
    // Without a status the label is hidden, so it leaves no empty line between the buttons and the
    // captions.
    section.status->setVisible(state.status.has_value());
    section.status->setText(state.status.value_or(QString()));
    SettingsText::tone(section.status, state.statusIsError);
}

// Must run exactly once for each rise of the pending count, after the state has been updated, so
// that listeners to the signal find the new state and the lowered count.
void ApiKeysTab::finished()
{
    --m_pending;
    emit updated();
}
