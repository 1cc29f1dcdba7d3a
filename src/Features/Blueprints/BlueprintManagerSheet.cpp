/*
 * A fixed-size dialog that edits the store's build blueprints: a list at the left, a form for the
 * selected one, a picker per agent profile and a switch kept in the defaults. An edit changes a
 * copy of the store's list, which is then set back whole; the store's change signals run the
 * refresh methods, which bring the widgets in line with it. The selection is held as an id, so it
 * survives a rebuild of the list. While widgets are filled from the store, m_refreshing is raised,
 * and the handlers that would write or select again then do nothing.
 */
#include "Features/Blueprints/BlueprintManagerSheet.h"

#include "Features/Blueprints/BlueprintText.h"
#include "Features/Blueprints/CapStepper.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/EditedText.h"
#include "Features/Shared/FitWidth.h"
#include "Features/Shared/SheetFonts.h"
#include "Features/Shared/TextTone.h"
#include "Features/Shell/AppStyle.h"
#include "Platform/Defaults.h"
#include "Platform/EnumTable.h"
#include "Services/Profiles/ProfileEditor.h"
#include "Store/ProjectStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The roles carry the blueprint's id and its default mark on the list item, so a row can be traced
// back to its blueprint without relying on its position or name.
constexpr int listWidth = 190;
constexpr int idRole = Qt::UserRole + 1;
constexpr int defaultRole = Qt::UserRole + 2;

QLabel* blueprintLabel(const QString& text, QWidget* parent = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* secondaryCaption(const QString& text, QWidget* parent)
{
    QLabel* label = blueprintLabel(text, parent);
    SheetFonts::apply(label, SheetFonts::Style::caption);
    TextTone::set(label, TextTone::of(parent, TextTone::secondary));
    label->setWordWrap(true);
    return label;
}

QFrame* divider(QWidget* parent, bool vertical = false)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.12);"));
    return line;
}

QLabel* sectionHeader(const QString& text, QWidget* parent)
{
    QLabel* label = blueprintLabel(text, parent);
    SheetFonts::apply(label, SheetFonts::Style::headline);
    return label;
}

// A row of the list: the name on one line, and the badge for the default blueprint.
QWidget* blueprintRow(const BuildBlueprint& blueprint, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 2, 6, 2);
    QLabel* name = blueprintLabel(BlueprintText::name(blueprint.name), row);
    // An explicit minimum replaces the label's own, which is as wide as the text. A long name is
    // then cut at the row's width and the badge keeps its place.
    name->setMinimumWidth(1);
    layout->addWidget(name, 1);
    if (blueprint.isDefault) {
        QLabel* badge = blueprintLabel(QStringLiteral("DEFAULT"), row);
        QFont font = badge->font();
        font.setPixelSize(8);
        font.setBold(true);
        badge->setFont(font);
        badge->setContentsMargins(4, 1, 4, 1);
        QColor tint = AppStyle::accent();
        tint.setAlphaF(0.3f);
        // HexArgb writes the alpha into the colour; the plain name would drop it and paint the
        // badge in full accent.
        badge->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 6px; }").arg(tint.name(QColor::HexArgb)));
        layout->addWidget(badge, 0, Qt::AlignVCenter);
    }
    return row;
}

}  // namespace

BlueprintManagerSheet::BlueprintManagerSheet(ProjectStore& store, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
{
    setWindowTitle(QStringLiteral("Build Blueprints"));
    setAccessibleName(QStringLiteral("Build Blueprints"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(640, 520);

    QLabel* title = blueprintLabel(QStringLiteral("Build Blueprints"), this);
    SheetFonts::apply(title, SheetFonts::Style::title3, QFont::DemiBold);
    title->setContentsMargins(20, 16, 20, 2);
    QLabel* caption = secondaryCaption(
        QStringLiteral("A blueprint pre-builds a film from the library \u2014 tags become the edit. Applying one writes "
                       "the strip; every shot stays editable."),
        this);
    caption->setContentsMargins(20, 0, 20, 10);

    m_list = new QListWidget(this);
    m_list->setAccessibleName(QStringLiteral("Blueprints"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    // Row -1 comes from clearing the list or the current row. Moves made by select and refreshList
    // are ignored through the flag, so select runs here for the user's own choice.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_refreshing || row < 0)
            return;
        select(m_list->item(row)->data(idRole).toUuid());
    });
    m_plus = new QToolButton(this);
    m_plus->setText(QStringLiteral("+"));
    m_plus->setAutoRaise(true);
    m_plus->setAccessibleName(QStringLiteral("Add blueprint"));
    connect(m_plus, &QToolButton::clicked, this, &BlueprintManagerSheet::addBlueprint);
    m_minus = new QToolButton(this);
    m_minus->setText(QStringLiteral("\u2212"));
    m_minus->setAutoRaise(true);
    m_minus->setAccessibleName(QStringLiteral("Remove blueprint"));
    connect(m_minus, &QToolButton::clicked, this, &BlueprintManagerSheet::removeSelected);
    auto* listButtons = new QHBoxLayout;
    listButtons->setContentsMargins(6, 6, 6, 6);
    listButtons->setSpacing(10);
    listButtons->addWidget(m_plus);
    listButtons->addWidget(m_minus);
    listButtons->addStretch(1);
    auto* listColumn = new QWidget(this);
    listColumn->setFixedWidth(listWidth);
    auto* listLayout = new QVBoxLayout(listColumn);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    listLayout->addWidget(m_list, 1);
    listLayout->addWidget(divider(listColumn));
    listLayout->addLayout(listButtons);

    m_editorArea = new QStackedWidget(this);
    m_placeholder = blueprintLabel(QString());
    m_placeholder->setAlignment(Qt::AlignCenter);
    TextTone::set(m_placeholder, TextTone::of(this, TextTone::secondary));
    // The placeholder is page 0 and the scrolling form page 1; refreshEditor switches to the form
    // by that index.
    m_editorArea->addWidget(m_placeholder);
    // The form scrolls inside what the agent defaults leave of the fixed sheet.
    auto* editorScroll = new QScrollArea;
    editorScroll->setWidget(makeEditor());
    editorScroll->setFrameShape(QFrame::NoFrame);
    FitWidth::hold(editorScroll);
    m_editorArea->addWidget(editorScroll);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(listColumn);
    middle->addWidget(divider(this, true));
    middle->addWidget(m_editorArea, 1);

    m_agentDivider = divider(this);
    m_agentForm = new QScrollArea(this);
    m_agentForm->setWidgetResizable(true);
    m_agentForm->setFrameShape(QFrame::NoFrame);
    m_agentForm->setAccessibleName(QStringLiteral("Agent defaults"));

    m_styleMemory = new QCheckBox(QStringLiteral("Style Memory"), this);
    // Off until a value has been stored. The switch belongs to the defaults, not to a blueprint,
    // and is read once here.
    m_styleMemory->setChecked(m_store.defaults().boolValue(styleMemoryKey).value_or(false));
    CheckedState::onChange(m_styleMemory, this,
            [this](bool on) { m_store.defaults().setBool(styleMemoryKey, on); });
    auto* memoryRow = new QHBoxLayout;
    memoryRow->setContentsMargins(16, 8, 16, 8);
    memoryRow->setSpacing(10);
    memoryRow->addWidget(m_styleMemory, 0, Qt::AlignVCenter);
    memoryRow->addWidget(secondaryCaption(
                             QStringLiteral("Learn my edits: record what Build proposed vs. what I rendered \u2014 stored "
                                            "only on this computer, powering the future \u201CYour Style\u201D blueprint."),
                             this),
                         1, Qt::AlignVCenter);

    m_done = new QPushButton(QStringLiteral("Done"), this);
    m_done->setDefault(true);
    QPalette tinted = m_done->palette();
    tinted.setColor(QPalette::Button, AppStyle::accent());
    tinted.setColor(QPalette::ButtonText, Qt::black);
    m_done->setPalette(tinted);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    auto* doneRow = new QHBoxLayout;
    doneRow->setContentsMargins(12, 12, 12, 12);
    doneRow->addStretch(1);
    doneRow->addWidget(m_done);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(caption);
    layout->addWidget(divider(this));
    layout->addLayout(middle, 1);
    layout->addWidget(m_agentDivider);
    layout->addWidget(m_agentForm);
    layout->addWidget(divider(this));
    layout->addLayout(memoryRow);
    layout->addWidget(divider(this));
    layout->addLayout(doneRow);

    // Connected before the first refresh; from here on a change made elsewhere in the program
    // shows up in the open sheet too. A change to the agents rebuilds their pickers alone.
    connect(&m_store, &ProjectStore::buildBlueprintsChanged, this, &BlueprintManagerSheet::refresh);
    connect(&m_store, &ProjectStore::agentProfilesChanged, this, &BlueprintManagerSheet::refreshAgents);
    refresh();
}

QWidget* BlueprintManagerSheet::makeEditor()
{
    auto* editor = new QWidget;
    m_name = new QLineEdit(editor);
    m_name->setAccessibleName(QStringLiteral("Name"));
    EditedText::onChange(m_name, this, [this](const QString& text) {
        edit([&](BuildBlueprint& blueprint) { blueprint.name = text; });
    });
    m_homeStyle = new QLineEdit(editor);
    m_homeStyle->setPlaceholderText(QStringLiteral("Luxury \u00B7 Ranch \u00B7 Land (optional)"));
    m_homeStyle->setAccessibleName(QStringLiteral("Home style"));
    EditedText::onChange(m_homeStyle, this, [this](const QString& text) {
        edit([&](BuildBlueprint& blueprint) { blueprint.homeStyle = text; });
    });
    m_storeDefault = new QCheckBox(QStringLiteral("Store default"), editor);
    CheckedState::onChange(m_storeDefault, this, [this](bool on) {
        if (m_refreshing || !selectedBlueprint())
            return;
        // edit reaches one blueprint alone, while choosing a default concerns the marks of the
        // others too; unticking passes no id.
        ProfileEditor(m_store).setDefaultBlueprint(on ? m_selected : std::nullopt);
    });

    m_scope = new QComboBox(editor);
    m_scope->setAccessibleName(QStringLiteral("Media"));
    for (const BuildBlueprint::Scope scope :
         {BuildBlueprint::Scope::allVideos, BuildBlueprint::Scope::videosFirst, BuildBlueprint::Scope::taggedOnly})
        m_scope->addItem(enumLabel(scope), int(scope));
    // activated is sent for the user's choice alone, so the index set by refreshEditor does not
    // come back as an edit.
    connect(m_scope, &QComboBox::activated, this, [this](int index) {
        const auto scope = BuildBlueprint::Scope(m_scope->itemData(index).toInt());
        edit([scope](BuildBlueprint& blueprint) { blueprint.scope = scope; });
    });
    m_perZone = new CapStepper(9, &BlueprintText::perZoneCap, editor);
    m_perZone->setAccessibleName(QStringLiteral("Per-zone cap"));
    // Unlike activated, valueChanged is also sent when refreshEditor sets the value, so the flag
    // has to stop it. Without that, opening a blueprint whose stored cap lies outside the
    // stepper's range would overwrite it with the clamped number.
    connect(m_perZone, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_refreshing)
            edit([value](BuildBlueprint& blueprint) { blueprint.perZoneCap = value; });
    });
    m_filmLength = new CapStepper(99, &BlueprintText::filmLength, editor);
    m_filmLength->setAccessibleName(QStringLiteral("Film length"));
    connect(m_filmLength, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_refreshing)
            edit([value](BuildBlueprint& blueprint) { blueprint.totalCap = value; });
    });
    m_captions = new QCheckBox(QStringLiteral("Captions from tags"), editor);
    CheckedState::onChange(m_captions, this, [this](bool on) {
        if (!m_refreshing)
            edit([on](BuildBlueprint& blueprint) { blueprint.captionsFromTags = on; });
    });

    auto* form = new QVBoxLayout(editor);
    form->setContentsMargins(16, 12, 16, 12);
    form->setSpacing(6);
    form->addWidget(sectionHeader(QStringLiteral("Blueprint"), editor));
    auto* first = new QFormLayout;
    first->addRow(blueprintLabel(QStringLiteral("Name"), editor), m_name);
    first->addRow(blueprintLabel(QStringLiteral("Home style"), editor), m_homeStyle);
    first->addRow(m_storeDefault);
    form->addLayout(first);
    form->addWidget(sectionHeader(QStringLiteral("What goes in"), editor));
    auto* second = new QFormLayout;
    second->addRow(blueprintLabel(QStringLiteral("Media"), editor), m_scope);
    second->addRow(blueprintLabel(QStringLiteral("Per-zone cap"), editor), m_perZone);
    second->addRow(blueprintLabel(QStringLiteral("Film length"), editor), m_filmLength);
    form->addLayout(second);
    form->addWidget(sectionHeader(QStringLiteral("Finishing (Build & Preview)"), editor));
    form->addWidget(m_captions);
    form->addWidget(secondaryCaption(
        QStringLiteral("Build & Preview fills EMPTY caption pills from confirmed tags (\u201CKitchen\u201D, \u201CPrimary "
                       "Bath\u201D) and opens untouched clips wide (0.5s off each end), then plays a Preview Draft. "
                       "Captions you typed are never touched. Narration and smarter trim picks arrive on later rungs."),
        editor));
    form->addWidget(secondaryCaption(
        QStringLiteral("The order is the SOP shooting order \u2014 confirmed tags only (a vision suggestion is never the "
                       "record). Untagged media gathers at the end, or is dropped by \u201CTagged media only\u201D."),
        editor));
    form->addStretch(1);
    return editor;
}

void BlueprintManagerSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first blueprint is chosen on opening unless one is already selected. Spontaneous show
    // events, such as the window coming back from being minimised, come from the window system and
    // leave the selection alone.
    if (!event->spontaneous() && !m_selected && !m_store.buildBlueprints().isEmpty())
        select(m_store.buildBlueprints().first().id);
}

// Makes the id the selection and brings the list's current row, the minus button and the form in
// line with it. No id leaves no row current, disables the button and shows the placeholder.
void BlueprintManagerSheet::select(const std::optional<QUuid>& id)
{
    // The list is not rebuilt here: a click selects from inside the list's own signal.
    m_selected = id;
    m_refreshing = true;
    // Cleared first, so an id that matches no row leaves none marked.
    m_list->setCurrentRow(-1);
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->data(idRole).toUuid() == id)
            m_list->setCurrentRow(row);
    // Lowered before refreshEditor runs, because the flag is a plain bool that refreshEditor
    // raises and lowers itself; it does not nest.
    m_refreshing = false;
    m_minus->setEnabled(m_selected.has_value());
    refreshEditor();
}

// Returns a copy, looked up afresh, so the caller sees the store's present state. An id whose
// blueprint has gone gives no value, and refreshEditor then shows the placeholder.
std::optional<BuildBlueprint> BlueprintManagerSheet::selectedBlueprint() const
{
    if (!m_selected)
        return std::nullopt;
    for (const BuildBlueprint& blueprint : m_store.buildBlueprints())
        if (blueprint.id == *m_selected)
            return blueprint;
    return std::nullopt;
}

void BlueprintManagerSheet::addBlueprint()
{
    BuildBlueprint blueprint;
    blueprint.id = QUuid::createUuid();
    blueprint.name = QStringLiteral("New Blueprint");
    blueprint.scope = BuildBlueprint::Scope::allVideos;
    blueprint.perZoneCap = blueprint.totalCap = 0;
    blueprint.captionsFromTags = true;
    blueprint.narration = false;
    blueprint.trimPolicy = BuildBlueprint::TrimPolicy::openWide;
    QList<BuildBlueprint> blueprints = m_store.buildBlueprints();
    // Tested before the append: the first blueprint in an empty store becomes the default, later
    // ones do not.
    blueprint.isDefault = blueprints.isEmpty();
    blueprints.append(blueprint);
    // Selected before the write, so a refresh set off by the store's signal already finds the new
    // row and opens it in the form.
    m_selected = blueprint.id;
    m_store.setBuildBlueprints(std::move(blueprints));
    refresh();
}

void BlueprintManagerSheet::removeSelected()
{
    if (!m_selected)
        return;
    // Copied out because m_selected moves on to another blueprint before the id is last used.
    const QUuid removed = *m_selected;
    QList<BuildBlueprint> blueprints = m_store.buildBlueprints();
    blueprints.removeIf([&](const BuildBlueprint& blueprint) { return blueprint.id == removed; });
    // The first remaining blueprint takes over the selection, or nothing when the list is now
    // empty. This too comes before the write, so that a refresh in between does not look for the
    // removed id.
    m_selected = blueprints.isEmpty() ? std::nullopt : std::optional<QUuid>(blueprints.first().id);
    m_store.setBuildBlueprints(std::move(blueprints));
    // Agents that pointed to the removed blueprint fall back to the store default. The store's
    // list is read again on each pass and replaced whole for each match, so the loop goes by
    // index; an iterator would refer to the list from before the write. An agent without a choice
    // never equals the id and is skipped.
    for (qsizetype i = 0; i < m_store.agentProfiles().size(); ++i) {
        if (m_store.agentProfiles()[i].buildBlueprintID != removed)
            continue;
        QList<AgentProfile> agents = m_store.agentProfiles();
        agents[i].buildBlueprintID.reset();
        m_store.setAgentProfiles(std::move(agents));
    }
    refresh();
}

// The way by which the form's fields reach the store, apart from the default mark. It does nothing
// while the widgets are being filled, without a selection, or when the selected id is no longer in
// the store.
void BlueprintManagerSheet::edit(const std::function<void(BuildBlueprint&)>& change)
{
    if (m_refreshing || !m_selected)
        return;
    QList<BuildBlueprint> blueprints = m_store.buildBlueprints();
    for (BuildBlueprint& blueprint : blueprints) {
        if (blueprint.id != *m_selected)
            continue;
        change(blueprint);
        m_store.setBuildBlueprints(std::move(blueprints));
        // Has to leave here: the list being looped over was just moved into the store.
        return;
    }
}

// Sets or clears one agent's blueprint, where no id stands for the store default; an unknown agent
// leaves the store unwritten.
void BlueprintManagerSheet::chooseForAgent(const QUuid& agentID, const std::optional<QUuid>& blueprintID)
{
    QList<AgentProfile> agents = m_store.agentProfiles();
    for (AgentProfile& agent : agents) {
        if (agent.id != agentID)
            continue;
        agent.buildBlueprintID = blueprintID;
        m_store.setAgentProfiles(std::move(agents));
        return;
    }
}

void BlueprintManagerSheet::refresh()
{
    refreshList();
    refreshEditor();
    refreshAgents();
}

void BlueprintManagerSheet::refreshList()
{
    // Clearing the list and marking the current item can both send currentRowChanged; the flag
    // keeps them from calling select in the middle of the rebuild.
    m_refreshing = true;
    m_list->clear();
    for (const BuildBlueprint& blueprint : m_store.buildBlueprints()) {
        auto* item = new QListWidgetItem(m_list);
        item->setData(idRole, blueprint.id);
        item->setData(defaultRole, blueprint.isDefault);
        const QString name = BlueprintText::name(blueprint.name);
        // The item has no text of its own, as the name sits in a label on top of it, so this is
        // what a screen reader gets, for example "Ranch, default".
        item->setData(Qt::AccessibleTextRole, blueprint.isDefault ? name + QStringLiteral(", default") : name);
        item->setSizeHint(QSize(listWidth, 26));
        m_list->setItemWidget(item, blueprintRow(blueprint, m_list));
        if (m_selected == blueprint.id)
            m_list->setCurrentItem(item);
    }
    m_minus->setEnabled(m_selected.has_value());
    m_refreshing = false;
}

void BlueprintManagerSheet::refreshEditor()
{
    const std::optional<BuildBlueprint> blueprint = selectedBlueprint();
    if (!blueprint) {
        m_placeholder->setText(m_store.buildBlueprints().isEmpty()
                                   ? QStringLiteral("No blueprints yet \u2014 \uFF0B creates the first.")
                                   : QStringLiteral("Pick a blueprint to edit it."));
        m_editorArea->setCurrentWidget(m_placeholder);
        return;
    }
    m_refreshing = true;
    // Only what differs is set, so a field being typed in keeps its cursor.
    EditedText::show(m_name, blueprint->name);
    EditedText::show(m_homeStyle, blueprint->homeStyle);
    CheckedState::show(m_storeDefault, blueprint->isDefault);
    m_scope->setCurrentIndex(m_scope->findData(int(blueprint->scope)));
    // A stored cap outside the stepper's range is clamped for display alone: 120 as film length
    // shows 99, and the blueprint keeps 120 until the user changes the stepper.
    m_perZone->setValue(int(std::clamp<qint64>(blueprint->perZoneCap, 0, 9)));
    m_filmLength->setValue(int(std::clamp<qint64>(blueprint->totalCap, 0, 99)));
    CheckedState::show(m_captions, blueprint->captionsFromTags);
    m_refreshing = false;
    m_editorArea->setCurrentIndex(1);
}

void BlueprintManagerSheet::refreshAgents()
{
    const QList<AgentProfile>& agents = m_store.agentProfiles();
    const QList<BuildBlueprint>& blueprints = m_store.buildBlueprints();
    // Without agents or without blueprints there is nothing to pair, so the section and its
    // divider are hidden.
    const bool shown = !agents.isEmpty() && !blueprints.isEmpty();
    m_agentDivider->setVisible(shown);
    m_agentForm->setVisible(shown);
    // A picker may be the one whose choice changed the agents: it goes once its signal is done.
    if (QWidget* old = m_agentForm->takeWidget())
        old->deleteLater();
    m_agentRows = nullptr;
    if (!shown)
        return;
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->addWidget(sectionHeader(QStringLiteral("Agent defaults"), body));
    m_agentRows = new QFormLayout;
    layout->addLayout(m_agentRows);
    layout->addStretch(1);
    for (const AgentProfile& agent : agents) {
        auto* picker = new QComboBox(body);
        const QString label = BlueprintText::agent(agent);
        picker->setAccessibleName(label);
        // The invalid QVariant marks this entry, and the handler below turns it back into no id.
        picker->addItem(QStringLiteral("Store default"), QVariant());
        for (const BuildBlueprint& blueprint : blueprints)
            picker->addItem(BlueprintText::name(blueprint.name), blueprint.id);
        const int current = agent.buildBlueprintID ? picker->findData(*agent.buildBlueprintID) : 0;
        // findData gives -1 for an id that no longer has a blueprint, and the lower bound turns
        // that into entry 0, the store default.
        picker->setCurrentIndex(std::max(current, 0));
        // The agent's id is captured by value, since the choice may replace the list that the
        // loop's reference points into.
        connect(picker, &QComboBox::activated, this, [this, picker, id = agent.id](int index) {
            const QVariant chosen = picker->itemData(index);
            chooseForAgent(id, chosen.isValid() ? std::optional<QUuid>(chosen.toUuid()) : std::nullopt);
        });
        m_agentRows->addRow(blueprintLabel(label, body), picker);
    }
    m_agentForm->setWidget(body);
    // Set by the number of agents; the editor area above takes what is left of the sheet.
    m_agentForm->setFixedHeight(BlueprintText::agentFormHeight(agents.size()));
}

// Empty while the section is hidden, as refreshAgents then leaves the scroll area without a
// widget.
QList<QComboBox*> BlueprintManagerSheet::agentPickers() const
{
    if (!m_agentForm->widget())
        return {};
    return m_agentForm->widget()->findChildren<QComboBox*>();
}

QString BlueprintManagerSheet::rowName(int row) const
{
    // The name label is created before the badge, so it is the first label found.
    const QWidget* widget = m_list->itemWidget(m_list->item(row));
    return widget ? widget->findChild<QLabel*>()->text() : QString();
}

bool BlueprintManagerSheet::rowIsDefault(int row) const
{
    return m_list->item(row)->data(defaultRole).toBool();
}
