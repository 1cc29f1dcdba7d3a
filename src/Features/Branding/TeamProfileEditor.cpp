/*
 * Builds a form bound to one team record: rows read through one closure and write single fields
 * back through another, with no draft in between. The brokerage picker also draws on the store's
 * brokerage list, so the editor listens to changes in both collections. Either signal leads to
 * refresh, which has the form update itself.
 */
#include "Features/Branding/TeamProfileEditor.h"

#include "Features/Branding/BrandAssetField.h"
#include "Features/Branding/BrandColorWell.h"
#include "Features/Branding/BrandEditorRules.h"
#include "Features/Branding/BrandForm.h"

#include <QLabel>
#include <QVBoxLayout>

TeamProfileEditor::TeamProfileEditor(ProjectStore& store, QUuid id, BrandEditorKit kit, QWidget* parent)
    : QWidget(parent)
    , m_record(store, id)
    , m_kit(std::move(kit))
    , m_form(new BrandForm(false))
{
    using namespace BrandEditorRules;
    setObjectName(QStringLiteral("teamEditor"));
    // Copied into the closures so that they do not depend on the editor's this pointer.
    const BrandRecord<TeamProfile> record = m_record;
    // Setters pass lambdas that borrow their argument by reference, so write has to run the change
    // before it returns.
    auto edit = [record](std::function<void(TeamProfile&)> change) { record.write(change); };
    auto now = [record] { return record.current(); };
    BrandForm& form = *m_form;
    form.setTitleSource([now] { return now().name.isEmpty() ? QStringLiteral("Team") : now().name; });

    BrandForm::Section& team = form.section(QStringLiteral("Team"));
    // Our own fixed text with one bold phrase; no record text goes into it.
    team.footer->setTextFormat(Qt::RichText);
    team.footer->setText(QStringLiteral(
        "The brokerage is the license holder this team operates under. Cards lead with the team's brand, and the "
        "outro carries a <b>Brokered by</b> line \u2014 most states' advertising rules (including TREC's) require the "
        "brokerage name to appear alongside a team name."));
    // The section was created with a title only, so its footer is filled and shown by hand.
    team.footer->setVisible(true);
    form.line(team, QStringLiteral("Display name"), QString(), [now] { return now().name; },
              [edit](const QString& text) { edit([&](TeamProfile& t) { t.name = text; }); });
    form.line(team, QStringLiteral("Team name (as branded)"), QString(), [now] { return now().teamName; },
              [edit](const QString& text) { edit([&](TeamProfile& t) { t.teamName = text; }); });
    form.picker(
        team, QStringLiteral("Brokerage"),
        [&store] {
            // The options are built when the form asks for them, not once here, so the list can
            // follow the store. An invalid QVariant stands for "None yet".
            QList<BrandForm::Option> options;
            for (const Choice& choice : brokerageChoices(store.brokerageProfiles(), QStringLiteral("None yet")))
                options.append({choice.label, choice.id ? QVariant(*choice.id) : QVariant()});
            return options;
        },
        [now] { return now().brokerageProfileID ? QVariant(*now().brokerageProfileID) : QVariant(); },
        [edit](const QVariant& v) {
            edit([&](TeamProfile& t) {
                // The reverse of the reader above: a null value becomes no brokerage, and anything
                // else is converted back to its id.
                t.brokerageProfileID = v.isNull() ? std::nullopt : std::optional<QUuid>(v.toUuid());
            });
        });

    BrandForm::Section& brand = form.section(
        QStringLiteral("Brand"),
        QStringLiteral("Where a team is set, its logo and colors lead the intro/outro cards. Leave the logo empty to "
                       "fall back to the brokerage's."));
    // Accepts only PNG and JPEG files, a narrower choice than the national brand's logo fields,
    // which also take HEIC.
    auto* logo = new BrandAssetField(QStringLiteral("Team logo"), QStringLiteral("Choose PNG\u2026"),
                                     {BrandFileType::png, BrandFileType::jpeg}, m_kit);
    logo->onChange = [edit](const std::optional<FileRef>& value) { edit([&](TeamProfile& t) { t.logoRef = value; }); };
    form.row(brand, QStringLiteral("Team logo"), logo, [logo, now] { logo->setRef(now().logoRef); });
    for (auto [label, field] : {std::pair{QStringLiteral("Brand color"), &BrandingTheme::primaryColorHex},
                                std::pair{QStringLiteral("Accent color"), &BrandingTheme::accentColorHex}}) {
        auto* well = new BrandColorWell(label, m_kit);
        // The theme field pointer is captured by value, so each colour well keeps writing to its
        // own field after the loop moves on.
        well->onPick = [edit, field](const QString& hex) { edit([&](TeamProfile& t) { t.theme.*field = hex; }); };
        form.row(brand, label, well, [well, now, field] { well->setHex(now().theme.*field); });
    }

    BrandForm::Section& voice = form.section(
        QStringLiteral("Voice"),
        QStringLiteral("A few sentences about how this team sounds \u2014 fed to the AI script and caption writers."));
    form.lines(voice, QStringLiteral("About the team's brand & voice"), QString(), 2, 5,
               [now] { return now().about.value_or(QString()); },
               [edit](const QString& text) { edit([&](TeamProfile& t) { t.about = optionalText(text); }); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);
    // Brokerage changes matter because the picker shows brokerage labels; without the second
    // signal, a renamed brokerage would keep its old label here. Both signals must have the same
    // pointer type for this list to compile.
    for (auto changed : {BrandCollection<TeamProfile>::changed, &ProjectStore::brokerageProfilesChanged})
        connect(&store, changed, this, &TeamProfileEditor::refresh);
}

void TeamProfileEditor::refresh() { m_form->refresh(); }
