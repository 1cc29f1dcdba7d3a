/*
 * Edits one brokerage record in a form and shows sample intro and outro cards beside it. A control
 * writes through m_record into the store, the store's change signal calls refresh(), and that
 * re-reads the form, picks the logo to decode and hands new specs to both cards; no draft is kept
 * in between. The logo arrives later from a worker and updates the cards alone. Fetching branding
 * from the website runs beside this: m_fetching marks it as under way, and its result ends in a
 * review or an alert.
 */
#include "Features/Branding/BrokerageProfileEditor.h"

#include "Features/Branding/BrandAssetField.h"
#include "Features/Branding/BrandCardTile.h"
#include "Features/Branding/BrandColorWell.h"
#include "Features/Branding/BrandEditorRules.h"
#include "Features/Branding/BrandEditorSplit.h"
#include "Features/Branding/BrandFileGuidelines.h"
#include "Features/Branding/BrandForm.h"
#include "Features/Branding/BrandPreviewImage.h"
#include "Features/Branding/PresetRow.h"
#include "Features/Shared/PlainAlert.h"
#include "Features/Shared/ProfilePicker.h"
#include "Models/Presets/SharePreset.h"
#include "Services/Composition/Cards/BrandedCards.h"
#include "Services/Composition/Cards/DisclaimerRenderer.h"
#include "Services/LanguageModel/AIControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace BrandEditorRules;

const QList<BrandFileType> kLogoTypes{BrandFileType::png, BrandFileType::jpeg};

// Cuts spaces and tabs from both ends and leaves other characters alone. For "  ab " start stops
// at 2 and end at 4, which gives "ab"; a text of blanks only lets start reach end and gives an
// empty string, as does a missing address.
QString trimmedSite(const BrokerageProfile& brokerage)
{
    const QString site = brokerage.websiteURL.value_or(QString());
    qsizetype start = 0;
    qsizetype end = site.size();
    while (start < end && (site[start] == u' ' || site[start] == u'\t'))
        ++start;
    while (end > start && (site[end - 1] == u' ' || site[end - 1] == u'\t'))
        --end;
    return site.mid(start, end - start);
}

}  // namespace

// The kit is moved into m_kit, so the tiles and the logo read m_kit and not the parameter, which
// has been emptied by then. This needs m_kit to be declared before them in the class.
BrokerageProfileEditor::BrokerageProfileEditor(ProjectStore& store, QUuid id, BrandEditorKit kit, QWidget* parent)
    : QWidget(parent)
    , m_record(store, id)
    , m_kit(std::move(kit))
    , m_form(new BrandForm(true))
    , m_intro(new BrandCardTile(QStringLiteral("Intro"), nullptr, m_kit.clock))
    , m_outro(new BrandCardTile(QStringLiteral("Outro"), nullptr, m_kit.clock))
    , m_logo(new BrandPreviewImage(m_kit.decodeImage, this))
{
    setObjectName(QStringLiteral("brokerageEditor"));
    // Has to come before the connections and the first refresh(), which runs what build()
    // registers in the form.
    build();

    auto* previews = new QWidget;
    previews->setMinimumWidth(360);
    auto* column = new QVBoxLayout(previews);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    for (auto [title, tile] : {std::pair{QStringLiteral("Intro"), m_intro}, std::pair{QStringLiteral("Outro"), m_outro}}) {
        // Caption and tile share a holder so that they sit 4 pixels apart while the two cards are
        // 16 apart.
        auto* holder = new QWidget;
        auto* stack = new QVBoxLayout(holder);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(4);
        auto* caption = new QLabel(title);
        caption->setForegroundRole(QPalette::PlaceholderText);
        stack->addWidget(caption);
        stack->addWidget(tile);
        column->addWidget(holder);
    }
    column->addStretch(1);

    // Gives the form and the previews their parent, and with it their owner; the form was made
    // without one.
    BrandEditorSplit::fill(*this, m_form, previews);

    // The form also shows data from outside its own record: national brands feed the franchise
    // picker and the inherited disclaimer, and presets feed the default preset row. The three
    // signals can share one list because they have the same signature.
    for (auto changed : {BrandCollection<BrokerageProfile>::changed, &ProjectStore::nationalBrandsChanged,
                         &ProjectStore::presetsChanged})
        connect(&store, changed, this, &BrokerageProfileEditor::refresh);
    // A newly decoded logo changes only the cards, so the form is not read again for it.
    connect(m_logo, &BrandPreviewImage::changed, this, &BrokerageProfileEditor::followPreviews);
    // Nothing has been announced yet, so this first call starts the logo decoding and gives the
    // cards their first specs.
    refresh();
}

BrokerageProfileEditor::~BrokerageProfileEditor() = default;

void BrokerageProfileEditor::build()
{
    // A copy holds just a reference to the store and the id, so the lambdas below can each carry
    // one and still see the current record. They outlive this function, so they must not capture
    // its locals by reference; the store and the settings are captured that way because they live
    // elsewhere.
    const BrandRecord<BrokerageProfile> record = m_record;
    auto edit = [record](std::function<void(BrokerageProfile&)> change) { record.write(change); };
    auto now = [record] { return record.current(); };
    BrandForm& form = *m_form;
    form.setTitleSource([now] { return now().name; });

    // Brokerage
    BrandForm::Section& brokerage = form.section(QStringLiteral("Brokerage"));
    form.line(brokerage, QStringLiteral("Brokerage name"), QStringLiteral("e.g. Hilltop Realty Group"),
              [now] { return now().brokerageName; },
              [edit](const QString& text) {
                  edit([&](BrokerageProfile& b) {
                      // Needs the old brokerage name to compare with, so it runs before the next
                      // line overwrites it. Both changes go into one write, and the store
                      // announces them once.
                      b.name = followedName(b.name, b.brokerageName, text, QStringLiteral("New Brokerage"));
                      b.brokerageName = text;
                  });
              });
    form.line(brokerage, QStringLiteral("License number"), QStringLiteral("optional \u2014 as shown in ads"),
              [now] { return now().licenseNumber.value_or(QString()); },
              [edit](const QString& text) { edit([&](BrokerageProfile& b) { b.licenseNumber = optionalText(text); }); });
    form.toggle(brokerage, QStringLiteral("Equal Housing Opportunity mark on outro"),
                [now] { return now().showsEqualHousing.value_or(true); },
                [edit](bool on) { edit([&](BrokerageProfile& b) { b.showsEqualHousing = on; }); });

    // National Brand
    ProjectStore& store = m_record.store();
    BrandForm::Section& national = form.section(
        QStringLiteral("National Brand"),
        QStringLiteral("Link a franchise office to its national brand to inherit voice, tagline, and the required "
                       "disclaimer."));
    form.picker(
        national, QStringLiteral("Franchise of"),
        [&store] {
            // The null value stands for no link and matches what the getter gives for an
            // independent brokerage.
            QList<BrandForm::Option> options{{QStringLiteral("Independent (none)"), QVariant()}};
            for (const NationalBrand& brand : store.nationalBrands())
                options.append({brand.name.isEmpty() ? brand.brandName : brand.name, QVariant(brand.id)});
            return options;
        },
        [now] { return now().nationalBrandID ? QVariant(*now().nationalBrandID) : QVariant(); },
        [edit](const QVariant& value) {
            edit([&](BrokerageProfile& b) {
                // Null has to be told apart first: toUuid() on it would give a null id, and the
                // record would hold a link to nothing instead of no link.
                b.nationalBrandID = value.isNull() ? std::nullopt : std::optional<QUuid>(value.toUuid());
            });
        });
    auto* inherits = new QLabel;
    inherits->setObjectName(QStringLiteral("inheritsDisclaimer"));
    inherits->setTextFormat(Qt::PlainText);
    inherits->setWordWrap(true);
    inherits->setForegroundRole(QPalette::PlaceholderText);
    // Looks the linked brand up on each refresh, so the line follows both a new choice in the
    // picker and an edit of the brand itself. With no link, or a brand without a required
    // disclaimer, it is hidden.
    form.row(national, QString(), inherits, [inherits, &store, now] {
        const std::optional<NationalBrand> brand = store.nationalBrand(now().nationalBrandID);
        const bool shown = brand && !brand->requiredDisclaimer.isEmpty();
        inherits->setText(shown ? QStringLiteral("Inherits disclaimer: ") + brand->requiredDisclaimer : QString());
        inherits->setVisible(shown);
    });

    // Website
    BrandForm::Section& website = form.section(QStringLiteral("Website"));
    // Kept as a reference by the lambdas below, so each refresh sees the settings as they are at
    // that moment.
    Defaults& settings = m_kit.settings();
    form.footerFollows(website, [&settings] {
        return AIControls::webOutboundEnabled(settings)
                   ? QStringLiteral("Pulls logo, colors, voice, phone, and socials as candidates you confirm. Only "
                                    "this URL is fetched \u2014 nothing is applied automatically.")
                   : QStringLiteral("Fetching from the web is off. Turn on \u201CAllow outbound web actions\u201D in "
                                    "Settings \u25B8 AI Controls to enable it.");
    });
    // The address is stored as typed; blanks around it are cut only when it is tested or fetched,
    // so typing a space does not disturb the field.
    QLineEdit* site = form.line(
        website, QStringLiteral("Website"), QString(), [now] { return now().websiteURL.value_or(QString()); },
        [edit](const QString& text) { edit([&](BrokerageProfile& b) { b.websiteURL = optionalText(text); }); });
    // A hint for on-screen keyboards and input methods; it does not check what is typed.
    site->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    m_fetch = new QPushButton;
    m_fetch->setObjectName(QStringLiteral("fetchBranding"));
    connect(m_fetch, &QPushButton::clicked, this, &BrokerageProfileEditor::fetchBranding);
    // The button has no state of its own: text, icon and enabling are worked out anew on each
    // refresh. Whoever changes m_fetching therefore has to refresh the form afterwards.
    form.row(website, QString(), m_fetch, [this, now, &settings] {
        m_fetch->setText(m_fetching ? QStringLiteral("Fetching\u2026") : QStringLiteral("Fetch branding from website"));
        m_fetch->setIcon(m_fetching ? QIcon::fromTheme(QStringLiteral("process-working"))
                                    : QIcon::fromTheme(QStringLiteral("go-down")));
        const bool available = bool(m_kit.fetchBranding);
        // Needs a fetcher in the kit, no fetch under way, web actions allowed and an address that
        // is not blank. An address of two spaces trims to nothing and leaves the button disabled.
        m_fetch->setEnabled(available && !m_fetching && AIControls::webOutboundEnabled(settings) &&
                            !trimmedSite(now()).isEmpty());
        m_fetch->setToolTip(available ? QString()
                                      : QStringLiteral("Brand discovery is not part of this build yet."));
    });

    // Logo
    BrandForm::Section& logo = form.section(
        QStringLiteral("Logo"),
        QStringLiteral("Upload a transparent-background logo. Add a version for DARK cards (a white wordmark, or an "
                       "already-dark-styled logo) and a SQUARE version for vertical/feed \u2014 the card auto-picks "
                       "the right one. See the guidance above."));
    // Ties a row's label to the way its file is read from and written to the record, so one loop
    // can build the main logo and its variants.
    struct LogoRow {
        QString label;
        std::function<std::optional<FileRef>(const BrokerageProfile&)> get;
        std::function<void(BrokerageProfile&, const std::optional<FileRef>&)> set;
    };
    const LogoRow logoRows[] = {
        {QStringLiteral("Logo"), [](const BrokerageProfile& b) { return b.logoRef; },
         [](BrokerageProfile& b, const std::optional<FileRef>& v) { setMainLogo(b.logoRef, b.logos, v); }},
        {QStringLiteral("Logo \u2014 for dark cards"),
         [](const BrokerageProfile& b) { return b.logos ? b.logos->reversed : std::nullopt; },
         [](BrokerageProfile& b, const std::optional<FileRef>& v) { setLogoVariant(b.logos, LogoVariant::reversed, v); }},
        {QStringLiteral("Logo \u2014 square (vertical)"),
         [](const BrokerageProfile& b) { return b.logos ? b.logos->square : std::nullopt; },
         [](BrokerageProfile& b, const std::optional<FileRef>& v) { setLogoVariant(b.logos, LogoVariant::square, v); }},
    };
    for (const LogoRow& row : logoRows) {
        auto* field = new BrandAssetField(row.label, QStringLiteral("Choose PNG\u2026"), kLogoTypes, m_kit);
        // The setter is copied into the lambda because logoRows is gone once build() returns,
        // while the field can change at any later time. The same holds for the getter below.
        field->onChange = [edit, set = row.set](const std::optional<FileRef>& value) {
            edit([&](BrokerageProfile& b) { set(b, value); });
        };
        // Runs at once and on each refresh, so the field shows the stored file and not merely the
        // one last chosen in it.
        form.row(logo, row.label, field, [field, now, get = row.get] { field->setRef(get(now())); });
    }
    form.extra(logo)->addWidget(new BrandFileGuidelines(BrandFileGuidelines::Kind::logo));

    // Card Style
    BrandForm::Section& style = form.section(
        QStringLiteral("Card Style"),
        QStringLiteral("The outro card uses a two-column layout (logo + agent) on 16:9 and two slides on 9:16. Trim "
                       "is the fine divider/underline accent."));
    // Shared by the rows that matter only on a brand background: both colours and the animation
    // appear and disappear together when the mode changes.
    auto isBrand = [now] { return now().theme.backgroundMode == CardBackgroundMode::brand; };
    form.picker(
        style, QStringLiteral("Card background"), [] { return BrandForm::optionsOf<CardBackgroundMode>(); },
        [now] { return QVariant(int(now().theme.backgroundMode)); },
        [edit](const QVariant& v) { edit([&](BrokerageProfile& b) { b.theme.backgroundMode = CardBackgroundMode(v.toInt()); }); });
    struct ColorRow {
        QString label;
        // A pointer to member names which colour of the theme a row edits, so the reading and the
        // writing lambda cannot drift apart.
        QString BrandingTheme::*field;
        bool brandOnly;
    };
    const ColorRow colorRows[] = {{QStringLiteral("Brand color"), &BrandingTheme::primaryColorHex, true},
                                  {QStringLiteral("Accent color"), &BrandingTheme::accentColorHex, true}};
    for (const ColorRow& row : colorRows) {
        auto* well = new BrandColorWell(row.label, m_kit);
        // The pointer to member is copied by value and applied to whichever theme is being read or
        // changed at that moment.
        well->onPick = [edit, field = row.field](const QString& hex) { edit([&](BrokerageProfile& b) { b.theme.*field = hex; }); };
        form.row(style, row.label, well, [well, now, field = row.field] { well->setHex(now().theme.*field); });
        form.visibleWhen(style, well, isBrand);
    }
    QComboBox* animation = form.picker(
        style, QStringLiteral("Background animation"), [] { return BrandForm::optionsOf<CardBackground>(); },
        [now] { return QVariant(int(now().theme.background)); },
        [edit](const QVariant& v) { edit([&](BrokerageProfile& b) { b.theme.background = CardBackground(v.toInt()); }); });
    // The picker's own widget is the one placed in the row, so its row is found without climbing.
    form.visibleWhen(style, animation, isBrand);
    QComboBox* font = form.picker(
        style, QStringLiteral("Font"),
        [] {
            QList<BrandForm::Option> options;
            for (const FontRow& row : fontRows())
                options.append({row.label, row.token ? QVariant(*row.token) : QVariant()});
            return options;
        },
        [now] { return now().theme.fontName ? QVariant(*now().theme.fontName) : QVariant(); },
        [edit](const QVariant& v) {
            edit([&](BrokerageProfile& b) {
                b.theme.fontName = v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
            });
        });
    // Draws each entry in its own typeface. The index fits because the options were made in the
    // order of fontRows(), and the fonts survive refreshes as long as that list stays the same.
    for (int i = 0; i < fontRows().size(); ++i)
        font->setItemData(i, BrandedCards::themeFont(fontRows()[i].token, 13, false, false), Qt::FontRole);
    // There is no separate flag for this: a trim colour that is not empty means the box is
    // checked. Turning it on changes the record, the store announces it, and the refresh that
    // follows brings up the colour row below.
    form.toggle(style, QStringLiteral("Custom trim color"), [now] { return !now().theme.trimColorHex.isEmpty(); },
                [edit](bool on) { edit([&](BrokerageProfile& b) { b.theme.trimColorHex = customTrim(b.theme, on); }); });
    auto* trim = new BrandColorWell(QStringLiteral("Trim color"), m_kit);
    trim->onPick = [edit](const QString& hex) { edit([&](BrokerageProfile& b) { b.theme.trimColorHex = hex; }); };
    form.row(style, QStringLiteral("Trim color"), trim, [trim, now] { trim->setHex(now().theme.trimColorHex); });
    // Tests the same condition as the toggle, so the well is not offered while no custom trim is
    // stored.
    form.visibleWhen(style, trim, [now] { return !now().theme.trimColorHex.isEmpty(); });

    // AI Disclaimer
    BrandForm::Section& disclaimer = form.section(
        QStringLiteral("AI Disclaimer"),
        QStringLiteral("Brokerage-mandated wording, shown as a small caption on every video. Leave blank to use the "
                       "app default. Not legal advice \u2014 review against your MLS and state rules."));
    // Starts two lines high and grows to four. The text is a plain string in the record, so
    // clearing the box stores an empty one and the placeholder shows again.
    QPlainTextEdit* wording = form.lines(
        disclaimer, QStringLiteral("AI disclaimer"), QString(), 2, 4, [now] { return now().disclaimerText; },
        [edit](const QString& text) { edit([&](BrokerageProfile& b) { b.disclaimerText = text; }); });
    // The placeholder shows the wording that applies while the box is blank. It comes from the
    // settings and not from the record, so it is read again on each refresh.
    form.follow([wording, &settings] { wording->setPlaceholderText(DisclaimerRenderer::configuredDefaultText(settings)); });

    // Defaults for New Listings
    BrandForm::Section& defaults = form.section(
        QStringLiteral("Defaults for New Listings"),
        QStringLiteral("Applied when you assign this brokerage to a listing. \u2018Require AI disclaimer\u2019 locks "
                       "the disclaimer on (compliance \u2014 agents can't turn it off). \u2018Also disclose non-AI "
                       "videos\u2019 adds an honest \u201CAnimated from supplied photographs\u201D note to Zivado "
                       "Veziva videos too, not just AI ones. The style preset pre-fills pacing, music, and voice."));
    form.toggle(defaults, QStringLiteral("Require AI disclaimer on every video"),
                [now] { return now().mandatesDisclaimer.value_or(false); },
                [edit](bool on) { edit([&](BrokerageProfile& b) { b.mandatesDisclaimer = on; }); });
    form.toggle(defaults, QStringLiteral("Also disclose non-AI (animated-photo) videos"),
                [now] { return now().disclosesAnimatedStills.value_or(false); },
                [edit](bool on) { edit([&](BrokerageProfile& b) { b.disclosesAnimatedStills = on; }); });
    // The preset is held by id, and none means that the brokerage sets no default.
    PresetRow::add(form, defaults, store, [now] { return now().defaultPresetID; },
                   [edit](std::optional<QUuid> id) { edit([&](BrokerageProfile& b) { b.defaultPresetID = id; }); });

    // Delivery Package
    BrandForm::Section& package = form.section(
        QStringLiteral("Delivery Package"),
        QStringLiteral("The export set pre-selected in the render sheet for this brokerage's listings. Leave all "
                       "unchecked to use the app default selection."));
    // One box for each share preset, all editing the same optional set of ids. Without a stored
    // package each box reads as unchecked.
    for (const SharePreset& target : SharePreset::all()) {
        // Copied so that the lambdas hold the id itself and not a reference into the list being
        // walked.
        const QString presetId = target.id;
        form.toggle(package, target.name,
                    [now, presetId] { return now().deliveryPackage && now().deliveryPackage->contains(presetId); },
                    [edit, presetId](bool on) {
                        // Works from the package in the record at the moment of the click, so
                        // checking a second box adds to the first one's choice and does not
                        // replace it.
                        edit([&](BrokerageProfile& b) { b.deliveryPackage = packageWith(b.deliveryPackage, presetId, on); });
                    });
    }

    // About / Brand Voice
    BrandForm::Section& about = form.section(
        QStringLiteral("About / Brand Voice"),
        QStringLiteral("A few sentences about the brokerage's brand and voice. Fed to the AI as context when it "
                       "writes scripts, captions, and headlines \u2014 so the copy sounds like you."));
    form.lines(about, QStringLiteral("Brand voice / about"), QString(), 3, 6,
               [now] { return now().about.value_or(QString()); },
               [edit](const QString& text) { edit([&](BrokerageProfile& b) { b.about = optionalText(text); }); });

    // Awards & Recognition
    BrandForm::Section& awards = form.section(QStringLiteral("Awards & Recognition"),
                                              QStringLiteral("Comma-separated. Used as a trust signal in the AI copy."));
    // The record holds a list while the box holds text, so each keystroke is parsed and stored as
    // a list again.
    form.lines(
        awards, QStringLiteral("Awards"), QStringLiteral("e.g. Top 1% Producer, Five Star Agent"), 1, 4,
        [now] { return commaListText(now().awards); },
        [edit](const QString& text) { edit([&](BrokerageProfile& b) { b.awards = commaListFrom(text); }); },
        [now](const QString& shown) { return commaListFrom(shown) == now().awards; });
}

// Runs after each announced change, so after nearly every keystroke. The form comes first, then
// the logo, then the cards, which are drawn with the logo held so far and once more when a newly
// decoded one arrives.
void BrokerageProfileEditor::refresh()
{
    m_form->refresh();
    const BrokerageProfile brokerage = m_record.current();
    // The background decides which logo version is wanted, so switching the theme between dark and
    // light can change the picture without any file being changed.
    const bool dark = brokerage.theme.isDarkBackground();
    const QList<FileRef> candidates = logoCandidates(brokerage.logoRef, brokerage.logos, dark);
    // The key stands for the candidates and the background together. Typing a name leaves it as it
    // was, so no decoding is started for that.
    m_logo->follow(candidates, logoKey(candidates, dark));
    followPreviews();
}

void BrokerageProfileEditor::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Settings are not among the signals connected above, so coming back to this window is the
    // moment to read them again: the web switch and the default disclaimer may have changed
    // elsewhere. The event is also sent when the window loses activation, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_form->refresh();
}

// Reads the record again, since it is called both by refresh() and by the logo's own signal. Until
// a first logo has been decoded the image is null, and the specs are made without a picture.
void BrokerageProfileEditor::followPreviews()
{
    const BrokerageProfile brokerage = m_record.current();
    m_intro->setSpec(introSpec(brokerage, m_logo->image()));
    m_outro->setSpec(outroSpec(brokerage, m_logo->image()));
}

// The listing on the card is a fixed sample; only the logo and the theme come from the arguments.
BrandedCards::Spec BrokerageProfileEditor::introSpec(const BrokerageProfile& brokerage, const QImage& logo)
{
    return BrandedCards::introSpec(QStringLiteral("Just Listed"), QStringLiteral("123 Sample Street"),
                                   QStringLiteral("Modern Lakefront Retreat"),
                                   QStringLiteral("4 BD  \u00B7  3 BA  \u00B7  2,480 SF"), QStringLiteral("$1,250,000"),
                                   logo, brokerage.theme, CardStyle::elegant);
}

BrandedCards::Spec BrokerageProfileEditor::outroSpec(const BrokerageProfile& brokerage, const QImage& logo)
{
    BrandedCards::AgentBlock agent;
    agent.name = QStringLiteral("Agent Name");
    agent.title = QStringLiteral("REALTOR\u00AE");
    // Goes through sampleBrokerage() with the name from the record, so the outro follows the name
    // as it is typed. The agent's own details are fixed samples.
    agent.brokerage = sampleBrokerage(brokerage.brokerageName);
    agent.contactItems = {{ContactKind::phone, QStringLiteral("(555) 555-0100")},
                          {ContactKind::email, QStringLiteral("agent@example.com")}};
    return BrandedCards::outroSpec({agent}, logo, brokerage.theme, CardStyle::elegant, QString(), QString(), QImage(),
                                   std::nullopt, CardEntrance::fade);
}

void BrokerageProfileEditor::fetchBranding()
{
    // The button's state dates from the last refresh, and web actions may have been switched off
    // since, so the conditions are tested again at the click.
    if (m_fetching || !m_kit.fetchBranding || !AIControls::webOutboundEnabled(m_kit.settings()))
        return;
    // Read from the store and not from the field; each edit has been written there already, so
    // both hold the same text.
    const QString site = trimmedSite(m_record.current());
    if (site.isEmpty())
        return;
    // Set before the fetcher is called. If the fetcher answered at once, fetched() would clear the
    // flag first, and setting it afterwards would leave the button stuck on "Fetching".
    m_fetching = true;
    m_form->refresh();
    // An editor closed meanwhile takes nothing, whatever the fetcher does with its receiver.
    QPointer<BrokerageProfileEditor> self(this);
    m_kit.fetchBranding(m_record.id(), site, this, [self](BrandingFetchOutcome outcome) {
        if (self)
            self->fetched(outcome);
    });
}

void BrokerageProfileEditor::fetched(const BrandingFetchOutcome& outcome)
{
    // Cleared before either outcome is handled, so the button is ready again while the review or
    // the alert is open.
    m_fetching = false;
    m_form->refresh();
    // A callable review means success, and the editor is handed over for it. Otherwise the
    // outcome's error text is shown.
    if (outcome.openReview) {
        outcome.openReview(this);
        return;
    }
    // Closes an alert left from an earlier attempt, so that repeated failures do not pile up.
    if (m_alert)
        m_alert->close();
    m_alert = PlainAlert::make(this, QStringLiteral("Couldn't fetch branding"), outcome.error);
    m_alert->setStandardButtons(QMessageBox::Ok);
    // open() returns at once, where exec() would hold this call in a nested event loop until the
    // alert is answered.
    m_alert->open();
}
