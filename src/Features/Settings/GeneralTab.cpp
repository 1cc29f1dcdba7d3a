/*
 * Builds the tab from seven titled sections and stores each setting as it is edited, with no save
 * step. The section methods create the controls and connect them to handlers that write; the
 * render methods go the other way and bring the controls in line with what is stored. showEvent()
 * reads folders, metadata, budget and spend again, while the compliance, disclaimer and opt-in
 * controls are read from the settings only when built. The budget lives in the ledger, whose
 * changed signal also redraws the spend line.
 */
#include "Features/Settings/GeneralTab.h"

#include "Features/Settings/BudgetField.h"
#include "Features/Settings/SettingsText.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/EditedText.h"
#include "Features/Shared/MoneyText.h"
#include "Platform/Defaults.h"
#include "Platform/FileRef.h"
#include "Platform/StandardFolders.h"
#include "Services/Composition/Cards/DisclaimerRenderer.h"
#include "Support/OutputSettings.h"
#include "Support/SpendLedger.h"
#include "Support/Telemetry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Key = MetadataStamper::Key;

// Names the values are stored under. With another kCompliance or kStatic, for example, a value
// already stored under the old name would no longer be found here.
const QString kCompliance = QStringLiteral("customComplianceNotes");
const QString kDisclaimer = QStringLiteral("disclaimerDefaultText");
const QString kProminence = QStringLiteral("disclosureProminence");
const QString kStatic = QStringLiteral("disclosureStatic");

// Hands back two things: the box, and through `column` the layout the caller adds its rows to. The
// footer waits in a property, because it belongs below rows that do not exist yet; finish() puts
// it there.
QGroupBox* section(const QString& header, const QString& footer, QVBoxLayout*& column)
{
    auto* box = new QGroupBox(header);
    column = new QVBoxLayout(box);
    box->setProperty("footer", footer);
    return box;
}

// Call it after the last row is added, since the caption goes in at the column's end at that
// moment.
void finish(QGroupBox* box, QVBoxLayout* column)
{
    column->addWidget(SettingsText::caption(box->property("footer").toString()));
}

// A multi-line plain text field showing between `fewest` and `most` lines as it grows.
QPlainTextEdit* growingField(const QString& name, int fewest, int most)
{
    auto* field = new QPlainTextEdit;
    field->setAccessibleName(name);
    // Tab moves on to the next control instead of typing a tab, so the keyboard can leave the
    // field.
    field->setTabChangesFocus(true);
    const int line = field->fontMetrics().lineSpacing();
    const int frame = 2 * field->frameWidth() + 8;
    // These limits hold until the first text change; from then on the handler below sets one fixed
    // height.
    field->setMinimumHeight(fewest * line + frame);
    field->setMaximumHeight(most * line + frame);
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [field, fewest, most, line, frame] {
        // A plain text document gives its height in lines, not pixels, so it can be clamped
        // directly. With 3 and 8 as limits, 5 lines give 5 * line + frame, and 20 lines stay at 8
        // and scroll.
        const int lines = std::clamp(int(field->document()->size().height()), fewest, most);
        field->setFixedHeight(lines * line + frame);
    });
    return field;
}

QLabel* pathLabel()
{
    auto* label = new QLabel;
    // Plain text, so that a folder name with markup characters shows as it is written.
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(40);
    // Ignored width keeps a long path from asking for more room than the fixed-width tab has.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    SettingsText::tone(label, false);
    return label;
}

// The label's text may be shortened, so the full path is kept in the tooltip and in the "path"
// property; read it from there, not from the text.
void showPath(QLabel* label, const QString& path)
{
    label->setToolTip(path);
    label->setProperty("path", path);
    // Cut in the middle, so both the start and the last folder stay readable. A label narrower
    // than 300 pixels, as it may be before layout, is treated as 300.
    label->setText(label->fontMetrics().elidedText(path, Qt::ElideMiddle, std::max(label->width(), 300)));
}

}  // namespace

GeneralTab::GeneralTab(SettingsContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    setObjectName(QStringLiteral("GeneralTab"));
    setFixedWidth(460);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    // A braced list is evaluated left to right, so the sections are built in the order they
    // appear. The layout makes each one a child of the tab, which then owns it.
    for (QWidget* part : {outputSection(), metadataSection(), librarySection(), complianceSection(),
                          disclaimerSection(), budgetSection(), diagnosticsSection()})
        layout->addWidget(part);
    layout->addStretch(1);
    connect(&m_context.ledger, &SpendLedger::changed, this, &GeneralTab::renderSpend);
    // The renders reach their widgets through members that the section methods set, so they can
    // run only after the loop above.
    renderFolders();
    renderMetadata();
    renderSpend();
    renderDisclaimer();
    renderDiagnostics();
}

// Shared by the output and archive sections. `path` and `useDefault` are references to the
// caller's members, set here so that renderFolders() can update both controls later.
QWidget* GeneralTab::folderSection(const FolderSection& folder, QLabel*& path, QPushButton*& useDefault)
{
    QVBoxLayout* column = nullptr;
    auto* box = section(folder.title, folder.explanation, column);
    auto* form = new QFormLayout;
    path = pathLabel();
    // Makes "output" into "Output folder" for screen readers. The noun must not be empty, as its
    // first character is read.
    path->setAccessibleName(folder.noun.at(0).toUpper() + folder.noun.mid(1) + QStringLiteral(" folder"));
    form->addRow(QStringLiteral("Folder"), path);
    column->addLayout(form);
    auto* row = new QHBoxLayout;
    auto* choose = new QPushButton(QStringLiteral("Choose…"));
    choose->setAccessibleName(QStringLiteral("Choose %1 folder").arg(folder.noun));
    // `choose` is a member function of the tab, so each section brings its own picker handler to
    // the same button code.
    connect(choose, &QPushButton::clicked, this, folder.choose);
    useDefault = new QPushButton(QStringLiteral("Use Videos Folder"));
    useDefault->setAccessibleName(QStringLiteral("Use Videos Folder for %1").arg(folder.defaultFor));
    // `reset` is copied into the handler because `folder` is a temporary of the calling section
    // and is gone when the button is clicked. Resetting changes the path and makes the button
    // needless, hence the render.
    connect(useDefault, &QPushButton::clicked, this, [this, reset = folder.reset] {
        reset();
        renderFolders();
    });
    row->addWidget(choose);
    row->addWidget(useDefault);
    row->addStretch(1);
    column->addLayout(row);
    finish(box, column);
    return box;
}

QWidget* GeneralTab::outputSection()
{
    // The values go in by position: title, explanation, noun, the name used in the default
    // button's label, picker and reset. The four texts share a type, so a swap would still
    // compile.
    return folderSection({QStringLiteral("Output Location"),
                          QStringLiteral("Where rendered videos and thumbnails are saved (in a subfolder per listing). "
                                         "Defaults to your Videos folder."),
                          QStringLiteral("output"), QStringLiteral("output"), &GeneralTab::chooseOutputFolder,
                          [] { OutputSettings::setCustomFolderRef(std::nullopt); }},
                         m_outputPath, m_outputDefault);
}

QWidget* GeneralTab::metadataSection()
{
    QVBoxLayout* column = nullptr;
    auto* box = section(QStringLiteral("Video Metadata"),
                        QStringLiteral("Embedded in every finished video — indexed by desktop search, shown in file "
                                       "properties and most players, and quiet provenance in your client’s asset "
                                       "library. All on by default; uncheck anything you’d rather leave out."),
                        column);
    // Both helpers take the key by value into their handlers, which outlive this method. They also
    // enter the control in a map by key, from which renderMetadata() fills it; nothing is filled
    // here.
    const auto addSwitch = [&](Key key, const QString& text) {
        auto* box = new QCheckBox(text);
        CheckedState::onChange(box, this,
                [this, key](bool on) { m_context.defaults.setBool(MetadataStamper::settingKey(key), on); });
        m_switches[key] = box;
        column->addWidget(box);
    };
    const auto addField = [&](Key key, const QString& label, const QString& placeholder) {
        // Each field gets a form of its own, so that it can stand between switches in the one
        // column.
        auto* form = new QFormLayout;
        auto* field = new QLineEdit;
        field->setPlaceholderText(placeholder);
        field->setAccessibleName(label);
        EditedText::onChange(field, this, [this, key](const QString& text) {
            m_context.defaults.setString(MetadataStamper::settingKey(key), text);
        });
        form->addRow(label, field);
        m_fields[key] = field;
        column->addLayout(form);
    };
    addSwitch(Key::title, QStringLiteral("Title (deliverable + address)"));
    addSwitch(Key::keywords, QStringLiteral("Keywords (address, city, deliverable)"));
    addSwitch(Key::author, QStringLiteral("Author (the listing's agent)"));
    addSwitch(Key::copyright, QStringLiteral("Copyright (team or brokerage)"));
    addField(Key::copyrightText, QStringLiteral("Custom copyright"), QStringLiteral("Automatic — team or brokerage"));
    addField(Key::extraKeywords, QStringLiteral("Extra keywords"), QStringLiteral("lakefront, new construction"));
    addSwitch(Key::software, QStringLiteral("“Made with Quintara” software tag"));
    finish(box, column);
    return box;
}

QWidget* GeneralTab::librarySection()
{
    // Here the two nouns differ: "archive" gives "Choose archive folder", "archives" gives "Use
    // Videos Folder for archives".
    return folderSection({QStringLiteral("Archive Location"),
                          QStringLiteral("Where “Archive & Close” saves a listing’s portable .quintara archive. Point it "
                                         "at an external drive or a synced folder. Defaults to your Videos folder."),
                          QStringLiteral("archive"), QStringLiteral("archives"), &GeneralTab::chooseLibraryFolder,
                          [] { LibrarySettings::setCustomFolderRef(std::nullopt); }},
                         m_libraryPath, m_libraryDefault);
}

QWidget* GeneralTab::complianceSection()
{
    QVBoxLayout* column = nullptr;
    auto* box = section(QStringLiteral("Compliance Rules"),
                        QStringLiteral("Your brokerage / MLS specifics for the Pre-flight AI review — e.g. required "
                                       "disclosures, license-number rules, phrases to avoid. One per line. Checked in "
                                       "addition to standard Fair Housing review."),
                        column);
    m_compliance = growingField(QStringLiteral("Custom compliance rules"), 3, 8);
    m_compliance->setPlaceholderText(QStringLiteral("Custom compliance rules"));
    // Filled before the handler is connected, so building the tab does not write the stored rules
    // back. After that, each change stores the whole text.
    m_compliance->setPlainText(m_context.defaults.stringValue(kCompliance).value_or(QString()));
    connect(m_compliance, &QPlainTextEdit::textChanged, this,
            [this] { m_context.defaults.setString(kCompliance, m_compliance->toPlainText()); });
    column->addWidget(m_compliance);
    finish(box, column);
    return box;
}

QWidget* GeneralTab::disclaimerSection()
{
    QVBoxLayout* column = nullptr;
    auto* box = section(
        QStringLiteral("AI Disclaimer"),
        QStringLiteral("By default Quintara discloses automatically — “AI-generated motion…” when a clip uses AI, "
                       "otherwise “Animated from supplied photographs….” Leave this blank to use that, or type your "
                       "own wording to override it everywhere. A branding profile's disclaimer overrides both. Shown "
                       "as a small caption on AI videos. Not legal advice — review against your MLS and state "
                       "advertising rules."),
        column);
    m_disclaimer = growingField(QStringLiteral("Disclosure wording"), 2, 5);
    m_disclaimer->setPlaceholderText(QStringLiteral("Automatic — discloses AI motion / animation per video"));
    // Only wording of the user's own is filled in; otherwise the field stays empty and its
    // placeholder shows. The fill has to come before the connect below, whose handler reaches
    // m_automatic through renderDisclaimer(), and that button is not made yet.
    if (DisclaimerRenderer::isDefaultCustomized(m_context.defaults))
        m_disclaimer->setPlainText(DisclaimerRenderer::configuredDefaultText(m_context.defaults));
    connect(m_disclaimer, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_disclaimer->toPlainText();
        // Text of spaces alone is stored as empty, the same as a blank field. Other text is stored
        // as typed, with its outer spaces.
        m_context.defaults.setString(kDisclaimer, text.trimmed().isEmpty() ? QString() : text);
        renderDisclaimer();
    });
    column->addWidget(m_disclaimer);

    m_automatic = new QPushButton(QStringLiteral("Use automatic wording"));
    connect(m_automatic, &QPushButton::clicked, this, [this] {
        // Clearing a filled field already runs the handler above, which stores the empty text and
        // disables this button; the line after it stores the same empty value.
        m_disclaimer->clear();
        m_context.defaults.setString(kDisclaimer, QString());
    });
    auto* row = new QHBoxLayout;
    row->addWidget(m_automatic);
    row->addStretch(1);
    column->addLayout(row);

    auto* form = new QFormLayout;
    m_prominence = new QComboBox;
    m_prominence->setAccessibleName(QStringLiteral("Badge prominence"));
    m_prominence->addItem(QStringLiteral("Standard — expands, then settles to the seal"), QStringLiteral("standard"));
    m_prominence->addItem(QStringLiteral("Prominent — stays open the whole video"), QStringLiteral("prominent"));
    // The indexes follow the order of the two addItem() calls above, so the items cannot be
    // reordered without changing this. Anything but prominent selects the first.
    m_prominence->setCurrentIndex(
        DisclaimerRenderer::configuredProminence(m_context.defaults) == DisclosureProminence::prominent ? 1 : 0);
    // activated comes only from a choice by the user, so setting the index in code stores nothing.
    // What is stored is the item's data, not its label, which can be reworded freely.
    connect(m_prominence, &QComboBox::activated, this,
            [this](int index) { m_context.defaults.setString(kProminence, m_prominence->itemData(index).toString()); });
    form->addRow(QStringLiteral("Badge prominence"), m_prominence);
    column->addLayout(form);

    m_static = new QCheckBox(QStringLiteral("Static badge (no animation)"));
    // Set before the handler is connected, so it writes nothing. With no stored value the badge is
    // animated.
    m_static->setChecked(m_context.defaults.boolValue(kStatic).value_or(false));
    CheckedState::onChange(m_static, this, [this](bool on) { m_context.defaults.setBool(kStatic, on); });
    column->addWidget(m_static);
    finish(box, column);
    return box;
}

// The amount field is left empty here and filled in showEvent(). The note starts hidden and is
// shown by budgetEdited(); the spend line's text and visibility belong to renderSpend().
QWidget* GeneralTab::budgetSection()
{
    QVBoxLayout* column = nullptr;
    auto* box = section(QStringLiteral("Monthly AI Budget"),
                        QStringLiteral("Optional. Quintara warns before a render once this month's estimated AI spend "
                                       "reaches the cap. Spend is estimated from render activity, not a provider "
                                       "invoice. Leave blank for no limit."),
                        column);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("$")));
    m_budget = new QLineEdit;
    m_budget->setPlaceholderText(QStringLiteral("No limit"));
    m_budget->setAccessibleName(QStringLiteral("Monthly AI budget in US dollars"));
    EditedText::onChange(m_budget, this, [this](const QString& text) { budgetEdited(text); });
    row->addWidget(m_budget, 1);
    column->addLayout(row);
    m_budgetNote = SettingsText::caption(QString());
    m_budgetNote->setObjectName(QStringLiteral("budgetNote"));
    SettingsText::tone(m_budgetNote, true);
    m_budgetNote->hide();
    column->addWidget(m_budgetNote);
    m_spend = new QLabel;
    m_spend->setTextFormat(Qt::PlainText);
    column->addWidget(m_spend);
    finish(box, column);
    return box;
}

QWidget* GeneralTab::diagnosticsSection()
{
    QVBoxLayout* column = nullptr;
    auto* box = section(QStringLiteral("Diagnostics"),
                        QStringLiteral("Off by default. When on, Quintara sends anonymous usage and crash-free counts "
                                       "(app launches, renders that succeed or fail) to help fix bugs. No personal "
                                       "data, API keys, file paths, addresses, photos, or listing content are ever "
                                       "sent — only a random, hashed install ID."),
                        column);
    m_telemetry = new QCheckBox(QStringLiteral("Share anonymous diagnostics"));
    // Without a stored choice the box is unchecked: sharing has to be switched on by the user.
    m_telemetry->setChecked(m_context.defaults.boolValue(Telemetry::kOptInKey).value_or(false));
    CheckedState::onChange(m_telemetry, this, [this](bool on) {
        m_context.defaults.setBool(Telemetry::kOptInKey, on);
        // The note below depends on this box, so it is worked out again at each change.
        renderDiagnostics();
    });
    column->addWidget(m_telemetry);
    m_telemetryNote = SettingsText::caption(QStringLiteral("No TelemetryDeck App ID set yet — nothing is sent."));
    column->addWidget(m_telemetryNote);
    finish(box, column);
    return box;
}

// Brings in what may have changed elsewhere while the tab was hidden, such as the budget or a
// folder.
void GeneralTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Filled without passing through the change handling, so showing never writes the budget.
    EditedText::show(m_budget, BudgetField::filled(m_context.ledger.monthlyBudget()));
    renderFolders();
    renderMetadata();
    renderSpend();
}

void GeneralTab::chooseOutputFolder()
{
    // The picker comes from the context and may be unset; the button then does nothing.
    if (!m_context.chooseFolder)
        return;
    const auto chosen = m_context.chooseFolder(this, QStringLiteral("Choose where Quintara saves rendered videos and thumbnails."));
    // No answer or an empty path leaves the present folder as it is; going back to the default is
    // the other button's job.
    if (!chosen || chosen->isEmpty())
        return;
    OutputSettings::setCustomFolderRef(FileRef::make(*chosen));
    renderFolders();
}

// The same steps as chooseOutputFolder(), with the archive folder's own setting.
void GeneralTab::chooseLibraryFolder()
{
    if (!m_context.chooseFolder)
        return;
    const auto chosen = m_context.chooseFolder(this, QStringLiteral("Choose where Quintara saves archived listings (.quintara files)."));
    if (!chosen || chosen->isEmpty())
        return;
    LibrarySettings::setCustomFolderRef(FileRef::make(*chosen));
    renderFolders();
}

// Runs at each edit: collects what was refused, puts the cleaned text back into the field, stores
// its amount and words the note. In a locale with decimal points, "50a" becomes "50", the ledger
// gets 50 and the note names "a"; typing on to "505" stores 505 and still names "a".
void GeneralTab::budgetEdited(const QString& text)
{
    const BudgetField field(m_context.locale);
    // What was refused stays said while the field holds text, so a keystroke taken after one
    // refused does not hide why the other went; emptying the field starts afresh.
    if (text.isEmpty())
        m_budgetLeftOut.clear();
    // Worked out from the raw text, before the field is overwritten below; after that the refused
    // characters are gone from it.
    const QString refusal = field.refusal(text, m_budgetLeftOut);
    for (const QChar c : field.leftOut(text))
        if (!m_budgetLeftOut.contains(c))
            m_budgetLeftOut.append(c);
    const QString kept = field.kept(text);
    // Shown without coming back here as a new edit. With decimal commas, "12,5" turns into "12.5"
    // in the field.
    EditedText::show(m_budget, kept);
    // Text that is no amount, such as "" or ".", gives none and so removes the cap; a half-typed
    // entry does not keep the earlier budget.
    m_context.ledger.setMonthlyBudget(BudgetField::amount(kept));
    renderSpend();
    if (!refusal.isEmpty()) {
        m_budgetNote->setText(refusal);
        m_budgetNote->show();
        // The note is also set as the field's description, so that screen readers get it along
        // with the field.
        m_budget->setAccessibleDescription(refusal);
    } else if (kept.isEmpty()) {
        m_budgetNote->hide();
        m_budget->setAccessibleDescription(QString());
    }
}

// Shows the folders in use, whether chosen or default. The reset buttons appear only while a
// custom folder is set, when there is something to reset.
void GeneralTab::renderFolders()
{
    showPath(m_outputPath, StandardFolders::shownPath(OutputSettings::baseURL()));
    m_outputDefault->setVisible(OutputSettings::isCustom());
    showPath(m_libraryPath, LibrarySettings::displayPath());
    m_libraryDefault->setVisible(LibrarySettings::isCustom());
}

void GeneralTab::renderMetadata()
{
    // Asks isOn() rather than the raw setting, so a switch shows the state the stamper reports.
    for (auto& [key, box] : m_switches)
        CheckedState::show(box, MetadataStamper::isOn(key));
    for (auto& [key, field] : m_fields)
        if (!field->hasFocus())
            EditedText::show(field, m_context.defaults.stringValue(MetadataStamper::settingKey(key)).value_or(QString()));
}

// Called when the ledger changes, after a budget edit and when the tab shows. Without a budget the
// line is hidden and the month's total is not asked for.
void GeneralTab::renderSpend()
{
    const auto budget = m_context.ledger.monthlyBudget();
    m_spend->setVisible(budget.has_value());
    if (!budget)
        return;
    const double total = m_context.ledger.monthTotal(m_context.clock->now());
    m_spend->setText(QStringLiteral("≈ ") + MoneyText::usd(total, m_context.locale) + QStringLiteral(" spent this month"));
    // The tone changes as soon as the cap is reached, not only beyond it: with a budget of 50, a
    // total of 49.99 leaves it off and 50 turns it on. A budget of 0 has it on from the start.
    SettingsText::tone(m_spend, *budget - total <= 0);
}

void GeneralTab::renderDisclaimer()
{
    // Uses the same trimmed test as the text handler, so the button is enabled just when wording
    // of the user's own is stored.
    m_automatic->setEnabled(!m_disclaimer->toPlainText().trimmed().isEmpty());
}

void GeneralTab::renderDiagnostics()
{
    // A missing App ID and an empty one count the same. The note shows only while sharing is on,
    // since with it off there is nothing to explain.
    const bool noAppID = m_context.defaults.stringValue(Telemetry::kAppIDKey).value_or(QString()).isEmpty();
    m_telemetryNote->setVisible(m_telemetry->isChecked() && noAppID);
}
