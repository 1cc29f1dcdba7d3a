/*
 * Shows one provider's instructions and takes its key through a check to the keyring. The
 * constructor lays out the page, then looks up the stored key on a worker and fills the field with
 * it. runValidation checks and stores the typed key on a worker, and its result comes back to the
 * page as status text. Both keyring paths use the watched wrapper installed at construction, and
 * render derives the controls' state from the members and the field's text, so it has to follow
 * each change to them.
 */
#include "Features/Settings/KeyStepPage.h"
#include "Features/Settings/KeyringWatch.h"

#include "Features/Settings/OnboardingText.h"
#include "Features/Settings/ProviderKeyCheck.h"
#include "Features/Settings/ProviderKeyText.h"
#include "Features/Settings/SettingsGlyph.h"
#include "Features/Settings/SettingsText.h"
#include "Features/Shared/ActivitySpinner.h"
#include "Features/Shared/SignalColors.h"
#include "Platform/Tasks.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

KeyStepPage::Step KeyStepPage::fal()
{
    const QString& site = SettingsText::falSite;
    // The values are positional and must keep the order of Step's members: provider, title,
    // subtitle, portal label, portal URL, steps, placeholder.
    return {Provider::fal,
            QStringLiteral("Connect ") + site + QStringLiteral(" (AI Cinematic video)"),
            site + QStringLiteral(" runs Kling, which turns your photos into a continuous cinematic camera move — "
                                  "billed per clip to your own account."),
            QStringLiteral("Open ") + site,
            QUrl(QStringLiteral("https://fal.ai/dashboard/keys")),
            {QStringLiteral("Create a free account at ") + site,
             QStringLiteral("Open \"Keys\" and create an API key"), QStringLiteral("Add billing so generations can run"),
             QStringLiteral("Paste the key below")},
            QStringLiteral("key_…")};
}

KeyStepPage::Step KeyStepPage::elevenLabs()
{
    const QString& site = SettingsText::elevenLabsSite;
    return {Provider::elevenLabs,
            QStringLiteral("Connect ElevenLabs (AI music) — optional"),
            QStringLiteral("Generate custom royalty-free background tracks (~$0.80 per minute of music). Skip this to "
                           "use your own MP3s — you can add a key any time in Settings."),
            QStringLiteral("Open ") + site,
            QUrl(QStringLiteral("https://elevenlabs.io/app/settings/api-keys")),
            {QStringLiteral("Create an account at ") + site,
             QStringLiteral("Choose a paid plan (commercial music license)"),
             QStringLiteral("Create an API key in Settings → API Keys"), QStringLiteral("Paste the key below")},
            QStringLiteral("sk_…")};
}

// The portal button reads its label from m_step, not from the parameter, which has already been
// moved from by then. The doubled ampersand in the other button's text shows as a single "&"
// instead of marking a shortcut.
KeyStepPage::KeyStepPage(Step step, SettingsContext context, QWidget* parent)
    : QWidget(parent)
    , m_step(std::move(step))
    , m_context(std::move(context))
    , m_field(new QLineEdit)
    , m_validate(new QPushButton(QStringLiteral("Validate && Save")))
    , m_portal(new QPushButton(m_step.portalLabel))
    , m_spinner(new ActivitySpinner)
    , m_statusIcon(new QLabel)
    , m_status(new QLabel)
{
    setObjectName(QStringLiteral("KeyStepPage"));
    m_watch = new KeyringWatch(m_context.tasks, m_context.clock, this);
    // Replaces the keyring with the watched one before anything captures it; the lookup below and
    // runValidation both copy this pointer, so a later swap would leave the lookup unwatched.
    m_context.keys = m_watch->watched(m_context.keys);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(12);

    auto* title = new QLabel(m_step.title);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    title->setFont(titleFont);
    column->addWidget(title);
    auto* subtitle = new QLabel(m_step.subtitle);
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setWordWrap(true);
    SettingsText::tone(subtitle, false);
    column->addWidget(subtitle);

    const QColor text = palette().color(QPalette::WindowText);
    for (int i = 0; i < m_step.steps.size(); ++i) {
        auto* row = new QHBoxLayout;
        auto* icon = new QLabel;
        // Glyphs count from 1, so the step at index 0 is drawn as 1.
        icon->setPixmap(SettingsGlyph::numbered(i + 1, 16, text));
        auto* label = new QLabel(m_step.steps[i]);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        row->addWidget(icon);
        row->addWidget(label, 1);
        column->addLayout(row);
    }

    auto* portalRow = new QHBoxLayout;
    // Keeps Enter in a surrounding dialog from pressing this button; the validate button is set
    // the same way.
    m_portal->setAutoDefault(false);
    connect(m_portal, &QPushButton::clicked, this, [this] { QDesktopServices::openUrl(m_step.portalURL); });
    portalRow->addWidget(m_portal);
    portalRow->addStretch(1);
    column->addLayout(portalRow);

    column->addSpacing(4);
    auto* keyRow = new QHBoxLayout;
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setPlaceholderText(m_step.placeholder);
    m_field->setAccessibleName(SettingsText::keyName(m_step.provider));
    // Each edit re-evaluates whether the validate button may be pressed, including when the stored
    // key is filled in.
    connect(m_field, &QLineEdit::textChanged, this, &KeyStepPage::render);
    m_validate->setAutoDefault(false);
    connect(m_validate, &QPushButton::clicked, this, &KeyStepPage::runValidation);
    m_spinner->setAccessibleName(QStringLiteral("Checking the key"));
    keyRow->addWidget(m_field, 1);
    keyRow->addWidget(m_validate);
    keyRow->addWidget(m_spinner);
    column->addLayout(keyRow);

    auto* statusRow = new QHBoxLayout;
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    statusRow->addWidget(m_statusIcon);
    statusRow->addWidget(m_status, 1);
    column->addLayout(statusRow);
    column->addWidget(m_watch->makeNote());
    column->addStretch(1);
    // Puts the new widgets into the idle state: spinner and status hidden, validate disabled while
    // the field is empty.
    render();

    // The key on file fills the field; a legacy key is carried over to the product's service here.
    m_context.tasks.run([keys = m_context.keys, provider = m_step.provider](std::stop_token) { return keys->key(provider); },
                        this, [this](std::optional<QString> key) {
                            // The lookup may finish after the user has begun typing, and typed
                            // text is then kept.
                            if (key && m_field->text().isEmpty())
                                m_field->setText(*key);
                            // Set even when no key was found, and only after the field is filled,
                            // so a listener to loaded() sees the final text.
                            m_loaded = true;
                            emit loaded();
                        });
}

void KeyStepPage::runValidation()
{
    // The slot is public and can be called without the button, so the button's conditions are
    // checked again: one validation at a time, and none for an empty field.
    if (m_validating || m_field->text().isEmpty())
        return;
    m_validating = true;
    // Drops the previous result so that it does not stand beside the spinner during the new check.
    m_statusText.reset();
    render();
    struct Outcome {
        QString text;
        bool isError = false;
    };
    // Built here from the settings and then copied into the worker, which therefore does not read
    // the defaults through the page.
    const ProviderKeyCheck check(ProviderKeyCheck::configured(m_context.defaults));
    // The worker captures copies and not `this`, because it may still be running once the page is
    // gone. The text is also fixed at this moment, so edits made during the check do not change
    // which key is tested and stored.
    m_context.tasks.run(
        [keys = m_context.keys, check, provider = m_step.provider, typed = m_field->text()](std::stop_token stop) {
            // A failed check returns here, before the store, so the key on file is left alone.
            const auto passed = check.check(provider, typed, stop);
            if (!passed)
                return Outcome{passed.error(), true};
            // The check receives the text as typed, while the keyring receives the cleaned form.
            const QString key = ProviderKeyText::cleaned(typed).value_or(QString());
            // A returned value is the reason the store failed. The result then counts as an error
            // although the provider accepted the key.
            if (auto refused = ProviderKeyCheck::store(*keys, provider, key))
                return Outcome{QStringLiteral("Key valid, but not saved: ") + *refused, true};
            return Outcome{OnboardingText::keySaved(*passed), false};
        },
        this,
        [this](Outcome outcome) {
            // Cleared before render(), which would otherwise keep the button disabled and the
            // spinner showing. validated() follows for failures too, so a listener has to look at
            // statusIsError() to tell them apart.
            m_validating = false;
            m_statusText = outcome.text;
            m_statusIsError = outcome.isError;
            render();
            emit validated();
        });
}

void KeyStepPage::render()
{
    m_validate->setEnabled(!m_validating && !m_field->text().isEmpty());
    m_spinner->setVisible(m_validating);
    m_status->setVisible(m_statusText.has_value());
    m_statusIcon->setVisible(m_statusText.has_value());
    // The labels are hidden at this point, so whatever text and icon they still hold does not
    // show.
    if (!m_statusText)
        return;
    const QColor color = m_statusIsError ? SignalColors::red() : SignalColors::green();
    m_status->setText(*m_statusText);
    // Works on a copy of the label's palette so that only the text colour changes; the icon is
    // drawn in the same colour.
    QPalette tinted = m_status->palette();
    tinted.setColor(QPalette::WindowText, color);
    m_status->setPalette(tinted);
    m_statusIcon->setPixmap(SettingsGlyph::symbol(
        m_statusIsError ? SettingsGlyph::Symbol::warning : SettingsGlyph::Symbol::checkCircle, 14, color));
}
