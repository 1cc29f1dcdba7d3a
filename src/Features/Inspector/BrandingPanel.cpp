/*
 * Builds the inspector's branding tab as a QWidget and keeps it in step with a listing held by the
 * editor and profiles held by the store. User edits go out through callbacks that write to the
 * project or the editor state, while changes come back through signals that all lead to refresh(),
 * which reads everything afresh. The remembered agent id, m_watchedAgent, lets the panel tell its
 * own agent change from one made elsewhere. The latter gets the brokerage and defaults applied in
 * a later pass of the event loop. Compliance rows are matched to bodies by position, so the row
 * layout and m_shownBodies have to change together.
 */
#include "Features/Inspector/BrandingPanel.h"

#include "Features/Shell/UndoManager.h"
#include "Features/Inspector/BrandingRules.h"
#include "Features/Inspector/FormSection.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/ProfilePicker.h"
#include "Features/Inspector/Style/StylePanels.h"
#include "Features/Shared/ListingEditor.h"
#include "Features/Shared/ListingSnapshotUndo.h"
#include "Features/Shared/TextTone.h"
#include "Models/Listing/Project.h"
#include "Services/Branding/BrandResolver.h"
#include "Services/Branding/BrandingDefaults.h"
#include "Services/Profiles/ProfileEditor.h"
#include "Store/ProjectStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Makes a small wrapped label without a parent, so the caller has to put it in a layout or row
// that takes ownership. The tone argument is only the widget the secondary text tone is looked up
// from; it does not become the parent. Plain text format keeps characters such as "<" in the text
// from being read as markup.
QLabel* captionLabel(const QString& text, QWidget* tone)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    TextTone::set(label, TextTone::of(tone, TextTone::secondary));
    return label;
}

// Both agent pickers are filled through here, so they get the same "None" entry and pin marks and
// differ only in the agents and selection passed in. An empty selection stands for no agent.
ProfileChoices agentChoices(const QList<AgentProfile>& agents, const std::optional<QUuid>& selection,
                            const QSet<QUuid>& pinned)
{
    ProfileChoices choices;
    choices.profiles = ProfileEntry::list(agents);
    choices.selection = selection;
    choices.allowNone = true;
    choices.noneLabel = QStringLiteral("None");
    choices.pinnedIDs = pinned;
    return choices;
}

}  // namespace

// Members are initialised in the order the header declares them, not the order written here.
// m_disclose must therefore stay declared before m_discloseRow, which copies its pointer, and
// m_bodies before m_bodyRows, which installs itself as that widget's layout.
BrandingPanel::BrandingPanel(ListingEditor& editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_agent(new ProfilePicker(QStringLiteral("Agent")))
    , m_coAgent(new ProfilePicker(QStringLiteral("Co-marketing agent")))
    , m_brokerage(new QLabel)
    , m_disclaimer(new QCheckBox(QStringLiteral("Show AI disclaimer")))
    , m_disclose(new QCheckBox(QStringLiteral("Disclose this video even without AI")))
    , m_discloseRow(m_disclose)
    , m_compliance(new FormSection(QStringLiteral("Compliance & MLS")))
    , m_noBodies(captionLabel(QString(), this))
    , m_bodies(new QWidget)
    , m_bodyRows(new QVBoxLayout(m_bodies))
    , m_format(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("brandingPanel"));
    ProjectStore& store = editor.store();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 8);
    column->setSpacing(6);

    auto* branding = new FormSection(QStringLiteral("Branding"), this);
    branding->setFooter(BrandingRules::brandingFooter());
    for (ProfilePicker* picker : {m_agent, m_coAgent}) {
        picker->onAdd = [this](const QString& name) { return quickAddAgent(name); };
        picker->onTogglePin = [&store](const QUuid& id) { ProfileEditor(store).togglePinned(id); };
    }
    // The two pickers part ways here: the listing agent goes through changeAgent() because
    // brokerage and defaults come with it, while the co-marketing agent is a write of one field.
    m_agent->onChoose = [this](std::optional<QUuid> id) { changeAgent(id); };
    m_coAgent->onChoose = [this](std::optional<QUuid> id) {
        m_editor.write([&](Project& p) { p.coAgentProfileID = id; });
    };
    branding->addRow(QStringLiteral("Agent"), m_agent);
    branding->addRow(QStringLiteral("Co-marketing agent"), m_coAgent);
    m_brokerage->setTextFormat(Qt::PlainText);
    m_brokerage->setAccessibleName(QStringLiteral("Brokerage"));
    m_brokerage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TextTone::set(m_brokerage, TextTone::of(this, TextTone::secondary));
    branding->addRow(QStringLiteral("Brokerage"), m_brokerage);
    CheckedState::onChange(m_disclaimer, this, [this](bool on) {
        m_editor.write([on](Project& p) { p.showDisclaimer = on; });
    });
    branding->addRow(m_disclaimer);
    CheckedState::onChange(m_disclose, this, [this](bool on) {
        m_editor.write([on](Project& p) { p.discloseAnimatedStills = on; });
    });
    branding->addRow(m_disclose);
    column->addWidget(branding);

    m_compliance->setFooter(BrandingRules::complianceFooter());
    // captionLabel() made this label plain text, so the format is switched before it receives
    // converted markdown, which would otherwise show its tags literally.
    m_noBodies->setTextFormat(Qt::RichText);
    m_noBodies->setText(FormSection::inlineMarkdown(BrandingRules::noComplianceBodies()));
    m_compliance->addRow(m_noBodies);
    m_bodyRows->setContentsMargins(0, 0, 0, 0);
    m_bodyRows->setSpacing(6);
    m_compliance->addRow(m_bodies);
    column->addWidget(m_compliance);

    auto* outro = new FormSection(QStringLiteral("Outro Preview"), this);
    outro->setFooter(BrandingRules::outroFooter());
    auto* segments = new QWidget;
    segments->setAccessibleName(QStringLiteral("Format"));
    auto* segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    // Each button's group id is the integer value of its RenderFormat. The choice handler below
    // casts the id back, and formatSegment() and refresh() look buttons up by it, so a new segment
    // needs its format as id too.
    for (const auto& [text, format] : {std::pair{QStringLiteral("16:9"), RenderFormat::horizontal16x9},
                                       std::pair{QStringLiteral("9:16"), RenderFormat::vertical9x16}}) {
        auto* segment = new QPushButton(text);
        segment->setCheckable(true);
        m_format->addButton(segment, int(format));
        segmentRow->addWidget(segment, 1);
    }
    m_format->setExclusive(true);
    CheckedState::onChoice(m_format, this, [this](int id) {
        const auto format = RenderFormat(id);
        // Choosing the format already being edited causes no state change.
        if (m_editor.state().editingFormat != format)
            m_editor.editState([format](EditorState& state) { state.editingFormat = format; });
    });
    outro->addRow(segments);
    outro->addRow(StylePanels::outroPreview(editor));
    column->addWidget(outro);
    column->addStretch(1);

    // Taken before the first refresh(), so the agent a listing already has does not count as a
    // change. Without it, merely opening the panel on a listing with an agent would make
    // followAgent() apply that agent's defaults over the listing's own values.
    if (const Project* project = editor.listing())
        m_watchedAgent = project->agentProfileID;
    connect(&editor, &ListingEditor::refreshed, this, &BrandingPanel::refresh);
    for (auto change : {&ProjectStore::agentProfilesChanged, &ProjectStore::brokerageProfilesChanged,
                        &ProjectStore::teamProfilesChanged, &ProjectStore::complianceBodiesChanged,
                        &ProjectStore::pinnedProfileIDsChanged})
        connect(&store, change, this, &BrandingPanel::refresh);
    refresh();
}

// Works on a copy: the blank agent is named, swapped into a copied list at the entry with the same
// id, and the whole list is handed back to the store. The returned id lets the picker refer to the
// new agent; nothing here assigns it to the listing.
std::optional<QUuid> BrandingPanel::quickAddAgent(const QString& name)
{
    ProjectStore& store = m_editor.store();
    AgentProfile agent = ProfileEditor(store).addBlankAgent();
    agent.name = name;
    agent.agentName = name;
    QList<AgentProfile> agents = store.agentProfiles();
    if (const auto at = std::ranges::find(agents, agent.id, &AgentProfile::id); at != agents.end())
        *at = agent;
    store.setAgentProfiles(std::move(agents));
    return agent.id;
}

// Shared by changeAgent() and followAgent(), and expects to run inside an editor write, since it
// edits the project directly. Both ids are set first because the brokerage is then resolved from
// this same project; resolving earlier would work from the previous agent's ids. With no agent,
// the brokerage id is cleared as well.
void BrandingPanel::applyAgent(Project& project, const std::optional<QUuid>& agentID) const
{
    const ProjectStore& store = m_editor.store();
    project.agentProfileID = agentID;
    const std::optional<AgentProfile> agent = store.agent(agentID);
    project.brokerageProfileID = agent ? agent->brokerageProfileID : std::nullopt;
    BrandingDefaults::apply(project, BrandResolver(store).resolvedBrokerage(project), agent, store.presets());
}

void BrandingPanel::changeAgent(const std::optional<QUuid>& agentID)
{
    if (!m_editor.listing())
        return;
    // The agent, the brokerage it brings and its saved defaults land in one write, so one undo
    // step puts all of them back.
    m_watchedAgent = agentID;
    // m_watchedAgent already holds the new id at this point, so a refresh caused by this write
    // finds no difference in followAgent() and does not apply the defaults a second time.
    ListingSnapshotUndo::write(m_editor, QStringLiteral("Change Agent"),
                               [&](Project& project) { applyAgent(project, agentID); });
}

// Walks the layout rather than the child widgets, which gives the switches in row order, the order
// of m_shownBodies. Rows already taken out of the layout but still awaiting deletion are left out.
QList<QCheckBox*> BrandingPanel::complianceSwitches() const
{
    QList<QCheckBox*> out;
    for (int i = 0; i < m_bodyRows->count(); ++i)
        if (QWidget* row = m_bodyRows->itemAt(i)->widget())
            if (auto* toggle = row->findChild<QCheckBox*>())
                out.append(toggle);
    return out;
}

QPushButton* BrandingPanel::formatSegment(bool horizontal) const
{
    return qobject_cast<QPushButton*>(
        m_format->button(int(horizontal ? RenderFormat::horizontal16x9 : RenderFormat::vertical9x16)));
}

// Safe to call repeatedly, as it derives what it shows from the current listing and store. With no
// listing it returns early and leaves the controls as they were.
void BrandingPanel::refresh()
{
    const Project* project = m_editor.listing();
    if (!project)
        return;
    followAgent(*project);
    const ProjectStore& store = m_editor.store();
    const QList<AgentProfile>& agents = store.agentProfiles();
    m_agent->setChoices(agentChoices(agents, project->agentProfileID, store.pinnedProfileIDs()));
    // The candidates depend on the chosen listing agent, so this list is worked out again whenever
    // that agent may have changed.
    m_coAgent->setChoices(agentChoices(BrandingRules::coAgentCandidates(agents, project->agentProfileID),
                                       project->coAgentProfileID, store.pinnedProfileIDs()));

    const std::optional<BrokerageProfile> resolved = BrandResolver(store).resolvedBrokerage(*project);
    m_brokerage->setText(BrandingRules::brokerageRowText(resolved, project->agentProfileID.has_value()));
    // A mandate overrides what is shown, not the stored choice. For example, with showDisclaimer
    // false and a mandating brokerage the box is ticked and disabled; if the brokerage stops
    // mandating and the stored value is still false, it is unticked and enabled again.
    const bool mandated = BrandingRules::disclaimerMandated(resolved);
    CheckedState::show(m_disclaimer, mandated || project->showDisclaimer);
    m_disclaimer->setEnabled(!mandated);
    m_discloseRow->setVisible(BrandingRules::discloseOffered(mandated, project->showDisclaimer));
    CheckedState::show(m_disclose, BrandingRules::discloseShownOn(project->discloseAnimatedStills, resolved));

    // Has to come before the switches are collected, so that rows and m_shownBodies describe the
    // same bodies when they are paired by index below.
    rebuildCompliance();
    const QList<QCheckBox*> switches = complianceSwitches();
    for (qsizetype i = 0; i < switches.size() && i < m_shownBodies.size(); ++i)
        CheckedState::show(switches[i], project->complianceBodyIDs.contains(m_shownBodies[i]));

    // QButtonGroup::button() returns null for an id it does not hold, so outroSegment() is relied
    // on to turn any editing format into one of the two added in the constructor.
    CheckedState::show(m_format->button(int(BrandingRules::outroSegment(m_editor.state().editingFormat))), true);
}

// Compares the listing's agent with the last one seen. The new id is recorded before the undo
// check, so an agent restored by undo is also remembered and is not mistaken for an outside change
// at the next refresh.
void BrandingPanel::followAgent(const Project& project)
{
    if (project.agentProfileID == m_watchedAgent)
        return;
    m_watchedAgent = project.agentProfileID;
    // An undo or redo put back a whole listing, defaults included: applying them again would
    // overwrite what it restored.
    if (const UndoManager* undo = m_editor.undoManager(); undo && (undo->isUndoing() || undo->isRedoing()))
        return;
    // Changed elsewhere (an agent deleted, say): its brokerage and defaults follow, once the
    // change that brought it has finished.
    QTimer::singleShot(0, this, [this, agentID = project.agentProfileID] {
        // The listing may have closed or changed agent since the timer was set. If the agent went
        // from A to B and then to C before this ran, the call queued for B finds C and does
        // nothing. Passing the panel as the timer's context also drops the call if the panel is
        // destroyed first.
        const Project* now = m_editor.listing();
        if (now && now->agentProfileID == agentID)
            m_editor.write([&](Project& p) { applyAgent(p, agentID); });
    });
}

// Works in two stages: rows are recreated only if the id list differs, then the texts of every row
// are updated. Keeping rows across ordinary refreshes means a switch is not replaced while it is
// being used.
void BrandingPanel::rebuildCompliance()
{
    const QList<ComplianceBody>& bodies = m_editor.store().complianceBodies();
    m_noBodies->setVisible(bodies.isEmpty());
    m_bodies->setVisible(!bodies.isEmpty());
    // List comparison is sensitive to order, so going from [A, B] to [B, A] rebuilds the rows just
    // as adding or removing a body does, while renaming A does not.
    QList<QUuid> ids;
    for (const ComplianceBody& body : bodies)
        ids.append(body.id);
    // Rows are made again only when the bodies changed; a name or place may have, so they follow.
    if (ids != m_shownBodies) {
        // takeAt() hands over the layout item but not its widget, so each is disposed of
        // separately. The row lives on until the event loop deletes it, which is why it is hidden
        // at once; deferring also avoids destroying a switch whose own signal is still being
        // handled.
        while (QLayoutItem* item = m_bodyRows->takeAt(0)) {
            if (QWidget* row = item->widget()) {
                row->hide();
                row->deleteLater();
            }
            delete item;
        }
        m_shownBodies = ids;
        for (const ComplianceBody& body : bodies) {
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            auto* text = new QVBoxLayout;
            text->setSpacing(1);
            auto* name = new QLabel;
            // This object name and "bodyDetail" are the keys the update loop below uses to find
            // the labels again, so they must match there.
            name->setObjectName(QStringLiteral("bodyName"));
            name->setTextFormat(Qt::PlainText);
            text->addWidget(name);
            QLabel* detail = captionLabel(QString(), this);
            detail->setObjectName(QStringLiteral("bodyDetail"));
            text->addWidget(detail);
            line->addLayout(text, 1);
            auto* toggle = new QCheckBox;
            // Copied so that the handler, which lives as long as the switch, does not hold a
            // reference into the store's list.
            const QUuid id = body.id;
            CheckedState::onChange(toggle, this, [this, id](bool on) {
                m_editor.write([&](Project& p) { BrandingRules::setAttached(p.complianceBodyIDs, id, on); });
            });
            line->addWidget(toggle, 0, Qt::AlignVCenter);
            m_bodyRows->addWidget(row);
        }
    }
    // By now the layout holds exactly one row widget per body in the same order, whether just
    // built or kept, so itemAt() and the lookups inside each row can be used without null checks.
    // Anything else added to m_bodyRows would break this.
    for (qsizetype i = 0; i < bodies.size(); ++i) {
        QWidget* row = m_bodyRows->itemAt(int(i))->widget();
        const QString detail = BrandingRules::complianceDetail(bodies[i]);
        row->findChild<QLabel*>(QStringLiteral("bodyName"))->setText(bodies[i].displayName());
        auto* detailLabel = row->findChild<QLabel*>(QStringLiteral("bodyDetail"));
        detailLabel->setText(detail);
        // An empty detail is hidden so that it takes up no line under the name.
        detailLabel->setVisible(!detail.isEmpty());
        // The checkbox has no text of its own, so assistive technology needs the body's name set
        // on it.
        row->findChild<QCheckBox*>()->setAccessibleName(bodies[i].displayName());
    }
}
