/*
 * Turns a state, a source and a name into a search page for the browser, and carries a licence
 * number back to the store. The agent is read twice: in the constructor to prefill the fields, and
 * again by id in done(), because the store can change while the dialog is open. The widgets
 * themselves hold the current choices, and source() and searchURL() read them on demand.
 */
#include "Features/Branding/Discovery/AgentLookupSheet.h"

#include "Platform/Defaults.h"
#include "Services/LanguageModel/AIControls.h"
#include "Store/ProjectStore.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AgentLookupSheet::AgentLookupSheet(ProjectStore& store, const QUuid& agentID, QWidget* parent)
    : QDialog(parent), m_store(store), m_agentID(agentID)
{
    setWindowTitle(QStringLiteral("Look Up Agent"));
    setWindowModality(Qt::WindowModal);
    const auto agent = m_store.agent(agentID);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;

    m_state = new QComboBox;
    m_state->setAccessibleName(QStringLiteral("State"));
    m_state->addItem(QStringLiteral("Any state"), QString());
    const auto& names = AgentLookup::stateNames();
    for (auto it = names.begin(); it != names.end(); ++it)
        m_state->addItem(it.key() + QStringLiteral(" \u2014 ") + it.value(), it.key());
    const QString remembered = Defaults::standard().stringValue(AgentLookup::stateKey).value_or(QString());
    // findData() gives -1 for a remembered code that is not in the list; max(0, -1) then selects
    // row 0, "Any state".
    m_state->setCurrentIndex(std::max(0, m_state->findData(remembered)));
    form->addRow(QStringLiteral("State"), m_state);

    auto* sourceRow = new QHBoxLayout;
    sourceRow->setSpacing(0);
    m_sources = new QButtonGroup(this);
    m_sources->setExclusive(true);
    for (AgentLookupSource source : enumAllCases<AgentLookupSource>()) {
        auto* button = new QPushButton(enumLabel(source));
        button->setCheckable(true);
        button->setAccessibleName(QStringLiteral("Source ") + enumLabel(source));
        m_sources->addButton(button, int(source));
        sourceRow->addWidget(button);
    }
    // One button has to start checked: source() casts checkedId(), which is -1 while none is. The
    // exclusive group then keeps exactly one checked.
    m_sources->button(int(AgentLookupSource::stateBoard))->setChecked(true);
    form->addRow(QStringLiteral("Source"), sourceRow);

    m_name = new QLineEdit(agent ? (agent->agentName.isEmpty() ? agent->name : agent->agentName) : QString());
    m_name->setPlaceholderText(QStringLiteral("Agent's name as licensed"));
    form->addRow(QStringLiteral("Name"), m_name);

    m_open = new QPushButton(QStringLiteral("Open"));
    // Without this, Open would take over as the default button whenever it has the focus, and
    // Enter would no longer mean Done.
    m_open->setAutoDefault(false);
    form->addRow(QString(), m_open);

    m_license = new QLineEdit(agent ? agent->licenseNumber.value_or(QString()) : QString());
    m_license->setPlaceholderText(QStringLiteral("as shown on the licence record"));
    form->addRow(QStringLiteral("License number"), m_license);
    layout->addLayout(form);

    m_webNote = new QLabel;
    m_webNote->setTextFormat(Qt::PlainText);
    m_webNote->setWordWrap(true);
    layout->addWidget(m_webNote);

    auto* buttons = new QDialogButtonBox;
    m_done = buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::AcceptRole);
    m_done->setDefault(true);
    layout->addWidget(buttons);

    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_open, &QPushButton::clicked, this, &AgentLookupSheet::openSearch);
    // Connected only after the box is filled and the remembered state selected. The first
    // addItem() moves the index from -1 to 0, which would otherwise overwrite the saved state
    // before it is read.
    connect(m_state, &QComboBox::currentIndexChanged, this, [this] {
        Defaults::standard().setString(AgentLookup::stateKey, m_state->currentData().toString());
    });
    connect(m_name, &QLineEdit::textChanged, this, &AgentLookupSheet::updateOpenButton);
    updateOpenButton();
}

AgentLookupSource AgentLookupSheet::source() const
{
    return AgentLookupSource(m_sources->checkedId());
}

QUrl AgentLookupSheet::searchURL() const
{
    return AgentLookup::searchURL(source(), m_name->text(), m_state->currentData().toString());
}

void AgentLookupSheet::updateOpenButton()
{
    // The setting is read at construction and after each edit of the name, so the button can lag
    // behind a change made elsewhere.
    const bool web = AIControls::webOutboundEnabled();
    m_open->setEnabled(web);
    m_webNote->setText(web ? QString()
                           : QStringLiteral("Opening web pages is off. Turn on \u201CAllow outbound web actions\u201D "
                                            "in Settings \u25B8 AI Controls to enable it."));
    m_webNote->setVisible(!web);
}

void AgentLookupSheet::openSearch()
{
    // Checked again at the moment of use, since the slot is public and the button's state may be
    // out of date.
    if (!AIControls::webOutboundEnabled())
        return;
    const QUrl url = searchURL();
    const QString scheme = url.scheme();
    // Restricts the desktop handler to web pages. An empty URL has no scheme, so it opens nothing.
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        QDesktopServices::openUrl(url);
}

void AgentLookupSheet::done(int result)
{
    // accept() and reject() both end here, so this one test decides whether the number is saved.
    if (result == QDialog::Accepted) {
        QList<AgentProfile> agents = m_store.agentProfiles();
        for (AgentProfile& agent : agents) {
            if (agent.id != m_agentID)
                continue;
            const QString typed = m_license->text();
            // A blank field is stored as no number rather than as an empty string. An agent
            // without a number whose field stays blank compares equal below, and the store is not
            // written.
            const std::optional<QString> number = typed.isEmpty() ? std::nullopt : std::optional<QString>(typed);
            if (agent.licenseNumber != number) {
                agent.licenseNumber = number;
                m_store.setAgentProfiles(std::move(agents));
            }
            // Must follow the write directly: the list being looped over has just been moved from.
            // If the agent was deleted meanwhile, no entry matches and the dialog simply closes.
            break;
        }
    }
    QDialog::done(result);
}
