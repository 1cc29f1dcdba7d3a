/*
 * Builds a form whose rows are tied to one national brand record through pairs of closures: one
 * reads the current record, the other writes a single field back. The editor keeps no draft of its
 * own, so what the rows show comes from the store and what the user enters goes straight to it.
 * The constructor sets up the rows, section by section, and then connects the store's change
 * signal to refresh, which has the form update itself.
 */
#include "Features/Branding/NationalBrandEditor.h"

#include "Features/Branding/BrandAssetField.h"
#include "Features/Branding/BrandEditorRules.h"
#include "Features/Branding/BrandForm.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QVBoxLayout>

NationalBrandEditor::NationalBrandEditor(ProjectStore& store, QUuid id, BrandEditorKit kit, QWidget* parent)
    : QWidget(parent)
    , m_record(store, id)
    , m_kit(std::move(kit))
    , m_form(new BrandForm(true))
{
    using namespace BrandEditorRules;
    setObjectName(QStringLiteral("nationalBrandEditor"));
    // The closures hold this local copy of the record handle rather than the editor, so they do
    // not depend on its this pointer.
    const BrandRecord<NationalBrand> record = m_record;
    // The setters below pass lambdas that capture the typed text by reference, so they rely on
    // write running the change before it returns.
    auto edit = [record](std::function<void(NationalBrand&)> change) { record.write(change); };
    auto now = [record] { return record.current(); };
    BrandForm& form = *m_form;
    form.setTitleSource([now] { return now().name.isEmpty() ? QStringLiteral("National Brand") : now().name; });

    // A text field of the record, stored exactly as typed.
    auto text = [&form, edit, now](BrandForm::Section& section, const QString& label, const QString& prompt,
                                   QString NationalBrand::*field) {
        // The member pointer selects the field for both reading and writing, so a row cannot show
        // one field and store into another. It is captured by value because the closures outlive
        // this helper call.
        return form.line(section, label, prompt, [now, field] { return now().*field; },
                         [edit, field](const QString& typed) { edit([&](NationalBrand& b) { b.*field = typed; }); });
    };
    // Works like the text helper, one level deeper: the member pointer is applied to the record's
    // voice.
    auto voiceText = [&form, edit, now](BrandForm::Section& section, const QString& label, QString BrandVoice::*field) {
        form.line(section, label, QString(), [now, field] { return now().voice.*field; },
                  [edit, field](const QString& typed) { edit([&](NationalBrand& b) { b.voice.*field = typed; }); });
    };
    // A list that is always present: no items left is the empty list.
    auto voiceList = [&form, edit, now](BrandForm::Section& section, const QString& label,
                                        QList<QString> BrandVoice::*field) {
        form.line(
            section, label, QString(), [now, field] { return commaListText(now().voice.*field); },
            [edit, field](const QString& typed) {
                // Text that commaListFrom turns into no value is stored as an empty list, because
                // these fields are not optional.
                edit([&](NationalBrand& b) { b.voice.*field = commaListFrom(typed).value_or(QList<QString>{}); });
            },
            [now, field](const QString& shown) {
                // Compares parsed lists instead of strings, so the shown text counts as matching
                // the record whenever both stand for the same items, even if it is not spelled as
                // commaListText would write it.
                return commaListFrom(shown).value_or(QList<QString>{}) == now().voice.*field;
            });
    };

    BrandForm::Section& brand = form.section(
        QStringLiteral("Brand"),
        QStringLiteral("Inherited by every brokerage that points at this brand. The brokerage's own values override "
                       "per field; this fills the rest."));
    form.line(brand, QStringLiteral("Brand name"), QStringLiteral("e.g. Coldwell Banker"), [now] { return now().brandName; },
              [edit](const QString& typed) {
                  edit([&](NationalBrand& b) {
                      // The name has to be worked out before brandName is overwritten, because
                      // followedName is given both the previous and the newly typed brand name. In
                      // the other order the two would be identical and the change could not be
                      // detected.
                      b.name = followedName(b.name, b.brandName, typed, QString());
                      b.brandName = typed;
                  });
              });
    text(brand, QStringLiteral("Short name"), QString(), &NationalBrand::shortName);
    text(brand, QStringLiteral("Parent company"), QString(), &NationalBrand::parentCompany);
    text(brand, QStringLiteral("Founded"), QString(), &NationalBrand::founded);
    text(brand, QStringLiteral("Brand type (luxury / volume / boutique)"), QString(), &NationalBrand::brandType);

    BrandForm::Section& voice = form.section(
        QStringLiteral("Brand Voice"),
        QStringLiteral("Feeds the AI script, captions, and headline so generated copy matches the brand's voice."));
    form.lines(voice, QStringLiteral("Voice / tone"), QString(), 2, 5, [now] { return now().voice.summary; },
               [edit](const QString& typed) { edit([&](NationalBrand& b) { b.voice.summary = typed; }); });
    voiceText(voice, QStringLiteral("Tagline"), &BrandVoice::tagline);
    voiceText(voice, QStringLiteral("Positioning"), &BrandVoice::positioning);
    voiceText(voice, QStringLiteral("Target market"), &BrandVoice::targetMarket);
    voiceList(voice, QStringLiteral("Key phrases (comma-separated)"), &BrandVoice::keyPhrases);
    voiceList(voice, QStringLiteral("Tone attributes (comma-separated)"), &BrandVoice::toneAttributes);

    BrandForm::Section& compliance = form.section(
        QStringLiteral("Compliance"),
        QStringLiteral("e.g. \u201CEach Office Is Independently Owned and Operated.\u201D Pre-fills the brokerage's "
                       "disclaimer."));
    // The disclaimer can run over several lines, so it uses a multi-line row with its own closures
    // instead of the single-line text helper.
    form.lines(compliance, QStringLiteral("Required affiliation disclaimer"), QString(), 1, 3,
               [now] { return now().requiredDisclaimer; },
               [edit](const QString& typed) { edit([&](NationalBrand& b) { b.requiredDisclaimer = typed; }); });
    form.toggle(compliance, QStringLiteral("Requires Equal Housing logo"), [now] { return now().equalHousing; },
                [edit](bool on) { edit([&](NationalBrand& b) { b.equalHousing = on; }); });

    BrandForm::Section& reference = form.section(
        QStringLiteral("Brand Reference"),
        QStringLiteral("Colors and font NAMES are reference only. Fonts are licensed \u2014 we never bundle them."));
    // Both colour rows differ only in their label and theme field. The setter does no checking, so
    // a half-typed value such as "#12" is stored as it stands.
    for (auto [label, field] : {std::pair{QStringLiteral("Primary color"), &BrandingTheme::primaryColorHex},
                                std::pair{QStringLiteral("Accent color"), &BrandingTheme::accentColorHex}}) {
        QLineEdit* hex = form.line(reference, label, QStringLiteral("#RRGGBB"), [now, field] { return now().theme.*field; },
                                   [edit, field](const QString& typed) { edit([&](NationalBrand& b) { b.theme.*field = typed; }); });
        // Fixed-width digits keep hex values aligned and equally wide.
        hex->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        hex->parentWidget()->setFixedWidth(110);  // the branded field's panel
    }
    text(reference, QStringLiteral("Display font (name)"), QString(), &NationalBrand::displayFontName);
    text(reference, QStringLiteral("Body font (name)"), QString(), &NationalBrand::bodyFontName);

    BrandForm::Section& logos = form.section(
        QStringLiteral("Logo"),
        QStringLiteral("Upload your franchise's authorized logo \u2014 it cascades to every brokerage under this brand "
                       "(a brokerage's own logo still overrides). Licensed art: your copy, never bundled with the app."));
    // Each pass makes one upload field for one slot of the logo set; the slot pointer is captured
    // by value, so each callback keeps its own.
    for (auto [label, slot] : {std::pair{QStringLiteral("Logo (landscape)"), &LogoSet::landscape},
                               std::pair{QStringLiteral("Logo (square)"), &LogoSet::square}}) {
        auto* field = new BrandAssetField(label, QStringLiteral("Upload Logo\u2026"),
                                          {BrandFileType::png, BrandFileType::jpeg, BrandFileType::heic}, m_kit);
        field->onChange = [edit, slot](const std::optional<FileRef>& value) {
            edit([&](NationalBrand& b) {
                // Starts from the stored set so that the other slot survives: with a landscape
                // logo already present, choosing a square one saves both. Removing a logo empties
                // just its slot, and the set itself stays present even when both slots are empty.
                LogoSet set = b.logos.value_or(LogoSet{});
                set.*slot = value;
                b.logos = set;
            });
        };
        form.row(logos, label, field, [field, now, slot] {
            const std::optional<LogoSet> set = now().logos;
            // A record without a logo set shows the same empty field as a set whose slot is empty.
            field->setRef(set ? (*set).*slot : std::nullopt);
        });
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The form was created without a parent; adding it to the layout makes this widget its parent,
    // which then deletes it.
    layout->addWidget(m_form);
    // Connected last, once the rows exist. The refresh covers the whole form, not just the row
    // whose value changed.
    connect(&store, BrandCollection<NationalBrand>::changed, this, &NationalBrandEditor::refresh);
}

void NationalBrandEditor::refresh() { m_form->refresh(); }
