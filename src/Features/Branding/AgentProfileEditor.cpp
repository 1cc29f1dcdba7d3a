/*
 * Edits one agent's profile in the store, with an outro card beside the form that follows the
 * stored data. build() gives the form rows that read the profile through one closure and write it
 * through another, so there is no separate save step. Four store signals lead to refresh(), which
 * refills the form, points the photo and logo images at the current files and redraws the card.
 * When either image reports a change, only followPreview() runs; it reads the profile again and
 * hands the card a new spec from outroSpec().
 */
#include "Features/Branding/AgentProfileEditor.h"

#include "Features/Branding/BrandAssetField.h"
#include "Features/Branding/BrandCardTile.h"
#include "Features/Branding/BrandEditorRules.h"
#include "Features/Branding/BrandEditorSplit.h"
#include "Features/Branding/BrandFileGuidelines.h"
#include "Features/Branding/BrandForm.h"
#include "Features/Branding/BrandPreviewImage.h"
#include "Features/Branding/PresetRow.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/EditedText.h"
#include "Features/Shared/ProfilePicker.h"
#include "Services/Profiles/ProfileEditor.h"
#include "Support/ImageLoader.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace BrandEditorRules;

// Fallback decoder for the agent photo, used when the kit brings none. A relative path, a folder
// or a file that no longer exists gives nullopt before the loader is asked.
std::optional<QImage> decodeHeadshot(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isFile())
        return std::nullopt;
    return ImageLoader::loadImage(path, 400);
}

}  // namespace

// The initialisers of m_outro, m_photo and m_logo read m_kit, not the parameter, which has been
// moved from by then. m_kit therefore has to be declared ahead of those three in the class, since
// members are initialised in declaration order.
AgentProfileEditor::AgentProfileEditor(ProjectStore& store, QUuid id, BrandEditorKit kit, QWidget* parent)
    : QWidget(parent)
    , m_record(store, id)
    , m_kit(std::move(kit))
    , m_form(new BrandForm(true))
    , m_outro(new BrandCardTile(QStringLiteral("Outro"), nullptr, m_kit.clock))
    , m_outroTitle(new QLabel)
    , m_photo(new BrandPreviewImage(m_kit.decodeImage ? m_kit.decodeImage : BrandEditorKit::ImageDecoder(decodeHeadshot),
                                    this))
    , m_logo(new BrandPreviewImage(m_kit.decodeImage, this))
{
    setObjectName(QStringLiteral("agentEditor"));
    // An agent made before contacts existed gains an empty set as its editor first shows.
    if (const auto agent = m_record.read(); agent && !agent->contacts)
        m_record.write([](AgentProfile& a) { a.contacts = AgentContacts{}; });
    build();

    auto* previews = new QWidget;
    previews->setMinimumWidth(360);
    auto* column = new QVBoxLayout(previews);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(4);
    // Keeps a title with characters such as < or & from being taken for rich text.
    m_outroTitle->setTextFormat(Qt::PlainText);
    m_outroTitle->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(m_outroTitle);
    column->addWidget(m_outro);
    column->addStretch(1);

    BrandEditorSplit::fill(*this, m_form, previews);

    // Connected only now, so the contacts write at the top cannot call refresh() on a half-built
    // editor. Brokerages feed both the picker and the card; teams and presets feed their own rows.
    for (auto changed : {BrandCollection<AgentProfile>::changed, &ProjectStore::brokerageProfilesChanged,
                         &ProjectStore::teamProfilesChanged, &ProjectStore::presetsChanged})
        connect(&store, changed, this, &AgentProfileEditor::refresh);
    // A changed image needs only a new card, so the form is not refilled and the followed files
    // stay as they are.
    connect(m_photo, &BrandPreviewImage::changed, this, &AgentProfileEditor::followPreview);
    connect(m_logo, &BrandPreviewImage::changed, this, &AgentProfileEditor::followPreview);
    // Nothing above sets the outro title's text or the card's spec, so this first call does.
    refresh();
}

AgentProfileEditor::~AgentProfileEditor() = default;

void AgentProfileEditor::build()
{
    // The closures below hold their own copy of the record, so reading or writing a field does not
    // go through the editor object.
    const BrandRecord<AgentProfile> record = m_record;
    // Each writer passes a function that changes only its own field of the profile, leaving the
    // others as stored.
    auto edit = [record](std::function<void(AgentProfile&)> change) { record.write(change); };
    // Reads the record anew at each call, so a row shows what is stored at that moment and not
    // what was there when the form was built.
    auto now = [record] { return record.current(); };
    ProjectStore& store = m_record.store();
    BrandForm& form = *m_form;
    form.setTitleSource([now] { return now().name; });

    // One contact: its text and whether the outro card shows it.
    auto contactRow = [&form, edit, now](BrandForm::Section& section, const QString& label, const QString& prompt,
                                         ContactField AgentContacts::*field) {
        // One body serves the website and the four social rows: `field` is a pointer to member
        // that picks which contact of the set this row reads and writes.
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* value = new QLineEdit;
        value->setPlaceholderText(prompt);
        // The row's label goes with the holder, so the text field and the tick box need accessible
        // names of their own.
        value->setAccessibleName(label);
        auto* shown = new QCheckBox;
        shown->setAccessibleName(QStringLiteral("Show %1 on the outro card").arg(label));
        row->addWidget(value, 1);
        row->addWidget(shown);
        EditedText::onChange(value, value, [edit, field](const QString& text) {
            edit([&](AgentProfile& a) {
                // The set is optional, so it is copied out, changed in one member and put back
                // whole. With no set stored, typing a handle creates one in which the other
                // contacts have their default values.
                AgentContacts contacts = a.contacts.value_or(AgentContacts{});
                (contacts.*field).value = text;
                a.contacts = contacts;
            });
        });
        CheckedState::onChange(shown, shown, [edit, field](bool on) {
            edit([&](AgentProfile& a) {
                // Same copy and put back as for the text, so ticking the box leaves the typed
                // value alone.
                AgentContacts contacts = a.contacts.value_or(AgentContacts{});
                (contacts.*field).showOnCard = on;
                a.contacts = contacts;
            });
        });
        // The widgets, reader and field are captured by value, because the form calls this after
        // contactRow has returned and its locals are gone.
        form.row(section, label, holder, [value, shown, now, field] {
            // Copied into a local, as both now() and the value_or result are temporaries that end
            // with this statement.
            const ContactField stored = now().contacts.value_or(AgentContacts{}).*field;
            EditedText::show(value, stored.value);
            CheckedState::show(shown, stored.showOnCard);
        });
    };

    // Agent
    BrandForm::Section& agent = form.section(QStringLiteral("Agent"));
    form.line(agent, QStringLiteral("Agent name"), QStringLiteral("e.g. Jordan Avery"), [now] { return now().agentName; },
              [edit](const QString& text) {
                  edit([&](AgentProfile& a) {
                      // followedName needs the old agentName as well as the new text, so the
                      // profile's name must be worked out before the next line overwrites
                      // agentName.
                      a.name = followedName(a.name, a.agentName, text, QStringLiteral("New Agent"));
                      a.agentName = text;
                  });
              });
    form.line(agent, QStringLiteral("Title"), QStringLiteral("e.g. REALTOR\u00AE"), [now] { return now().agentTitle; },
              [edit](const QString& text) { edit([&](AgentProfile& a) { a.agentTitle = text; }); });
    // An absent licence number shows as an empty field, and optionalText turns the typed text back
    // into an optional.
    form.line(agent, QStringLiteral("License number"), QStringLiteral("optional \u2014 as shown in ads"),
              [now] { return now().licenseNumber.value_or(QString()); },
              [edit](const QString& text) { edit([&](AgentProfile& a) { a.licenseNumber = optionalText(text); }); });
    form.picker(
        agent, QStringLiteral("Team / Personal Brand"),
        [&store] {
            // Built by a function rather than passed as a fixed list, so it reflects the store's
            // teams whenever the form asks. A choice without an id, such as "None", becomes a null
            // QVariant.
            QList<BrandForm::Option> options;
            for (const Choice& choice : teamChoices(store.teamProfiles(), QStringLiteral("None")))
                options.append({choice.label, choice.id ? QVariant(*choice.id) : QVariant()});
            return options;
        },
        [now] { return now().teamProfileID ? QVariant(*now().teamProfileID) : QVariant(); },
        [edit](const QVariant& v) {
            // The reverse of the options above: a null QVariant clears the team, and anything else
            // is read as its id.
            edit([&](AgentProfile& a) { a.teamProfileID = v.isNull() ? std::nullopt : std::optional<QUuid>(v.toUuid()); });
        });
    form.line(agent, QStringLiteral("Phone"), QString(), [now] { return now().phone; },
              [edit](const QString& text) { edit([&](AgentProfile& a) { a.phone = text; }); });
    form.line(agent, QStringLiteral("Primary email"), QString(), [now] { return now().email; },
              [edit](const QString& text) { edit([&](AgentProfile& a) { a.email = text; }); });
    contactRow(agent, QStringLiteral("Website"), QString(), &AgentContacts::primaryWebsite);
    m_lookup = new QPushButton(QIcon::fromTheme(QStringLiteral("contact-new")), QStringLiteral("Look Up Agent\u2026"));
    m_lookup->setObjectName(QStringLiteral("lookUpAgent"));
    // The lookup callback is optional. Without it the button stays visible but disabled, with a
    // tooltip giving the reason. build() runs once, from the constructor, so this state is settled
    // here.
    m_lookup->setEnabled(bool(m_kit.openAgentLookup));
    if (!m_kit.openAgentLookup)
        m_lookup->setToolTip(QStringLiteral("Brand discovery is not part of this build yet."));
    connect(m_lookup, &QPushButton::clicked, this, [this] {
        if (m_kit.openAgentLookup)
            m_kit.openAgentLookup(this, m_record.id());
    });
    form.row(agent, QString(), m_lookup);

    // Credentials
    BrandForm::Section& credentials = form.section(
        QStringLiteral("Credentials"),
        QStringLiteral("Comma-separated. Designations show after the title on cards (e.g. \u201CREALTOR\u00AE \u00B7 "
                       "CRS, ABR\u201D); both also inform the AI copy."));
    // The last function tells whether the text on screen already parses to the stored list. It
    // compares lists, not strings, so text that yields the same list counts as a match however it
    // is written. Languages work the same way.
    form.line(
        credentials, QStringLiteral("Designations"), QStringLiteral("e.g. ABR, CRS, GRI"),
        [now] { return commaListText(now().designations); },
        [edit](const QString& text) { edit([&](AgentProfile& a) { a.designations = commaListFrom(text); }); },
        [now](const QString& shown) { return commaListFrom(shown) == now().designations; });
    form.line(
        credentials, QStringLiteral("Languages"), QStringLiteral("e.g. English, Spanish"),
        [now] { return commaListText(now().languages); },
        [edit](const QString& text) { edit([&](AgentProfile& a) { a.languages = commaListFrom(text); }); },
        [now](const QString& shown) { return commaListFrom(shown) == now().languages; });

    // Headshot
    BrandForm::Section& headshot = form.section(QStringLiteral("Headshot"));
    auto* photo = new BrandAssetField(QStringLiteral("Agent Photo"), QStringLiteral("Choose Photo\u2026"),
                                      {BrandFileType::png, BrandFileType::jpeg, BrandFileType::heic}, m_kit);
    // An empty value is stored as it comes, which clears the photo; the resulting refresh() then
    // follows an empty list.
    photo->onChange = [edit](const std::optional<FileRef>& value) { edit([&](AgentProfile& a) { a.agentPhotoRef = value; }); };
    form.row(headshot, QStringLiteral("Agent Photo"), photo, [photo, now] { photo->setRef(now().agentPhotoRef); });
    form.extra(headshot)->addWidget(new BrandFileGuidelines(BrandFileGuidelines::Kind::headshot));

    // Brokerage
    BrandForm::Section& brokerage = form.section(
        QStringLiteral("Brokerage"),
        QStringLiteral("The brokerage this agent works under. Assigning this agent to a listing auto-fills the "
                       "listing's brokerage brand (logo, colors, disclaimer) \u2014 still overridable per listing."));
    auto* brokeragePicker = new ProfilePicker(QStringLiteral("Brokerage"));
    // No id means "None" and clears the agent's brokerage.
    brokeragePicker->onChoose = [edit](std::optional<QUuid> id) { edit([&](AgentProfile& a) { a.brokerageProfileID = id; }); };
    // Creates the brokerage and returns its id to the picker. It does not itself assign that
    // brokerage to the agent; the assignment is written by onChoose.
    brokeragePicker->onAdd = [&store](const QString& name) -> std::optional<QUuid> { return quickAddBrokerage(store, name); };
    form.row(brokerage, QStringLiteral("Brokerage"), brokeragePicker, [brokeragePicker, &store, now] {
        // The choices are put together in full on each refresh, so added, renamed or removed
        // brokerages show without separate handling.
        ProfileChoices choices;
        choices.profiles = ProfileEntry::list(store.brokerageProfiles());
        choices.selection = now().brokerageProfileID;
        choices.allowNone = true;
        choices.noneLabel = QStringLiteral("None");
        choices.canAdd = true;
        brokeragePicker->setChoices(choices);
    });

    // Defaults for New Listings
    BrandForm::Section& defaults = form.section(
        QStringLiteral("Defaults for New Listings"),
        QStringLiteral("Applied when you assign this agent to a listing. Overrides the brokerage's preset (so an "
                       "agent can keep their own look, music, and voice)."));
    // The agent keeps only the preset's id, or nothing when no preset is chosen.
    PresetRow::add(form, defaults, store, [now] { return now().defaultPresetID; },
                   [edit](std::optional<QUuid> id) { edit([&](AgentProfile& a) { a.defaultPresetID = id; }); });

    // About / Voice
    BrandForm::Section& about = form.section(
        QStringLiteral("About / Voice"),
        QStringLiteral("A few sentences about this agent \u2014 personality, niche, what they're going for. Fed to the "
                       "AI as context when it writes scripts, captions, and headlines."));
    form.lines(about, QStringLiteral("About this agent"), QString(), 3, 6, [now] { return now().about.value_or(QString()); },
               [edit](const QString& text) { edit([&](AgentProfile& a) { a.about = optionalText(text); }); });

    // Social
    BrandForm::Section& social = form.section(QStringLiteral("Social"),
                                              QStringLiteral("Tick the box to show a profile on the outro card."));
    // In these rows the text and the tick are stored independently, so a handle can be kept
    // without being marked for the card.
    contactRow(social, QStringLiteral("Facebook"), QStringLiteral("facebook.com/\u2026 or @handle"), &AgentContacts::facebook);
    contactRow(social, QStringLiteral("Instagram"), QStringLiteral("@handle"), &AgentContacts::instagram);
    contactRow(social, QStringLiteral("LinkedIn"), QStringLiteral("linkedin.com/in/\u2026"), &AgentContacts::linkedin);
    contactRow(social, QStringLiteral("X (Twitter)"), QStringLiteral("@handle"), &AgentContacts::x);
}

// Adds a blank brokerage first, because its id is what the naming write is addressed to. The name
// is stored exactly as passed in.
QUuid AgentProfileEditor::quickAddBrokerage(ProjectStore& store, const QString& name)
{
    const BrokerageProfile blank = ProfileEditor(store).addBlankBrokerage();
    BrandRecord<BrokerageProfile>(store, blank.id).write([&](BrokerageProfile& b) {
        // Both names are filled: outroSpec() prints brokerageName, so setting the profile's name
        // alone would not put the new name on the card.
        b.name = name;
        b.brokerageName = name;
    });
    return blank.id;
}

// Runs after every store change this editor listens to, including those its own rows cause.
void AgentProfileEditor::refresh()
{
    m_form->refresh();
    const AgentProfile agent = m_record.current();
    // follow() takes a list of files, so the single optional photo becomes a list of one or none.
    const QList<FileRef> photo = agent.agentPhotoRef ? QList<FileRef>{*agent.agentPhotoRef} : QList<FileRef>{};
    m_photo->follow(photo, logoKey(photo, false));
    const std::optional<BrokerageProfile> brokerage = m_record.store().brokerage(agent.brokerageProfileID);
    // The logo on an agent's card comes from the assigned brokerage, not from the agent.
    const QList<FileRef> logos = agentLogoCandidates(brokerage);
    // The key also takes in whether the brokerage's background is dark. With no brokerage the &&
    // stops at false, before the theme is touched.
    m_logo->follow(logos, logoKey(logos, brokerage && brokerage->theme.isDarkBackground()));
    // Called directly as well, because an edit to the title or a contact changes the card without
    // changing either image.
    followPreview();
}

void AgentProfileEditor::followPreview()
{
    // Read again instead of passed in, since the image signals call this without going through
    // refresh().
    const AgentProfile agent = m_record.current();
    const std::optional<BrokerageProfile> brokerage = m_record.store().brokerage(agent.brokerageProfileID);
    m_outroTitle->setText(agentOutroTitle(brokerage));
    m_outro->setSpec(outroSpec(agent, brokerage, m_photo->image(), m_logo->image()));
}

// Builds the card from its arguments alone, filling gaps with sample text so that a new profile
// still shows a complete layout.
BrandedCards::Spec AgentProfileEditor::outroSpec(const AgentProfile& agent,
                                                 const std::optional<BrokerageProfile>& brokerage, const QImage& photo,
                                                 const QImage& logo)
{
    // Without a brokerage the card takes the default theme, which also supplies the accent colour
    // below.
    const BrandingTheme theme = brokerage ? brokerage->theme : BrandingTheme{};
    QList<CardContact> contacts = agent.cardContactItems();
    // An agent with no contact to show gets one sample phone entry. It goes into the preview only
    // and is not written to the profile.
    if (contacts.isEmpty())
        contacts = {{ContactKind::phone, QStringLiteral("(555) 555-0100")}};
    BrandedCards::AgentBlock block;
    block.name = agent.agentName.isEmpty() ? QStringLiteral("Agent Name") : agent.agentName;
    block.title = agentTitleLine(agent.agentTitle, agent.designations);
    // The sample word appears only when no brokerage is assigned; an assigned one shows its own
    // brokerageName.
    block.brokerage = brokerage ? brokerage->brokerageName : QStringLiteral("Brokerage");
    block.contactItems = contacts;
    block.accentHex = theme.accentColorHex;
    block.photo = photo;
    // The card can take several agent blocks; this preview passes a list of one.
    return BrandedCards::outroSpec({block}, logo, theme, CardStyle::elegant, QString(), QString(), QImage(), std::nullopt,
                                   CardEntrance::fade);
}
