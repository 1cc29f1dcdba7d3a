/*
 * Builds the form for a listing's details and keeps it in step with the editor. Data runs in two
 * directions: a control's change is written through the editor into the listing, and the editor's
 * refreshed signal fills the controls from the listing again. The name and the vibe need extra
 * care, since a blank name must not be stored and filling the vibe box must not count as an edit.
 * The property lookup and the custom label only set a flag in the editor's state.
 */
#include "Features/Inspector/PropertyPanel.h"

#include "Features/Inspector/FormSection.h"
#include "Features/Shared/InspectorGlyph.h"
#include "Features/Inspector/ListingFactsEditor.h"
#include "Features/Inspector/PropertyRules.h"
#include "Features/Inspector/Style/StylePanels.h"
#include "Features/Shared/ListingEditor.h"
#include "Features/Shared/AddressField.h"
#include "Features/Shared/EditedText.h"
#include "Features/Shared/ListingName.h"
#include "Features/Shared/TextTone.h"
#include "Models/Listing/Project.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

void follow(QLineEdit* field, const QString& stored)
{
    EditedText::show(field, stored);
}

// Bounds on the height of the vibe box, in lines of text; longer text scrolls.
constexpr int leastVibeLines = 2;
constexpr int mostVibeLines = 5;

}  // namespace

PropertyPanel::PropertyPanel(ListingEditor& editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_address(new AddressField)
    , m_name(new QLineEdit)
    , m_nameRefusal(new QLabel)
    , m_lookUp(new QPushButton(QStringLiteral("Look Up Property\u2026")))
    , m_tagline(new QLineEdit)
    , m_vibe(new QPlainTextEdit)
{
    setObjectName(QStringLiteral("propertyPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 8);
    column->setSpacing(6);

    auto* info = new FormSection(QStringLiteral("Listing Info"), this);
    info->setFooter(PropertyRules::listingInfoFooter());
    m_address->setAccessibleName(QStringLiteral("Address"));
    info->addRow(QStringLiteral("Address"), m_address);
    EditedText::onChange(m_address, this,
                         [this](const QString& text) { m_editor.write([&](Project& p) { p.address = text; }); });
    connect(m_address, &AddressField::picked, this,
            [this](const QString& text) { m_editor.write([&](Project& p) { p.address = text; }); });
    m_name->setAccessibleName(QStringLiteral("Project Name"));
    info->addRow(QStringLiteral("Project Name"), m_name);
    info->addRow(buildNameRefusal());
    EditedText::onChange(m_name, this, [this](const QString& text) { writeName(text); });
    // Changes to the text go to writeName; endName runs when Return is pressed or the field loses
    // focus, and settles a name left blank.
    connect(m_name, &QLineEdit::editingFinished, this, &PropertyPanel::endName);
    m_facts = new ListingFactsEditor(ListingBinding::of(editor), *info);
    m_lookUp->setIcon(InspectorGlyph::icon(QStringLiteral("globe"), palette().color(QPalette::ButtonText)));
    // Only the shell's sheet reaches the web, and only once this is pressed.
    connect(m_lookUp, &QPushButton::clicked, this,
            [this] { m_editor.editState([](EditorState& state) { state.showPropertyLookup = true; }); });
    info->addRow(m_lookUp);
    column->addWidget(info);

    m_introSection = new FormSection(QStringLiteral("Intro Card options"), this);
    m_introSection->addRow(QStringLiteral("Label"), buildLabelButton());
    m_tagline->setAccessibleName(QStringLiteral("Tagline (optional)"));
    m_tagline->setPlaceholderText(QStringLiteral("e.g. Modern Lakefront Retreat"));
    m_introSection->addRow(QStringLiteral("Tagline (optional)"), m_tagline);
    EditedText::onChange(m_tagline, this,
                         [this](const QString& text) { m_editor.write([&](Project& p) { p.tagline = text; }); });
    m_introSection->addRow(StylePanels::introPreview(editor));
    column->addWidget(m_introSection);

    auto* vibe = new FormSection(QStringLiteral("Listing Vibe \u2014 AI steering"), this);
    vibe->setFooter(PropertyRules::vibeFooter());
    m_vibe->setAccessibleName(QStringLiteral("Vibe"));
    m_vibe->setPlaceholderText(QStringLiteral("e.g. Warm, rustic mountain retreat \u2014 calm and unhurried"));
    // Tab moves on to the next control instead of typing a tab into the text.
    m_vibe->setTabChangesFocus(true);
    m_vibe->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_vibe->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_vibe, &QPlainTextEdit::textChanged, this, &PropertyPanel::writeVibe);
    // The document's size also changes when a new width wraps the text differently, so the box is
    // fitted then as well as after typing.
    connect(m_vibe->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &PropertyPanel::fitVibe);
    vibe->addRow(QStringLiteral("Vibe"), m_vibe);
    column->addWidget(vibe);
    column->addStretch(1);

    connect(&editor, &ListingEditor::refreshed, this, &PropertyPanel::refresh);
    // Must come after all the controls are built, since refresh uses the facts editor, the label
    // button and the intro section without checking them. The box is then fitted once by hand, in
    // case filling it did not change the document's size.
    refresh();
    fitVibe();
}

QWidget* PropertyPanel::buildNameRefusal()
{
    // A row of its own, the form's whole width, right under the name.
    m_nameRefusal->setObjectName(QStringLiteral("nameRefusal"));
    // The reason is made from the listing's own name, so plain text keeps any markup in that name
    // from being rendered.
    m_nameRefusal->setTextFormat(Qt::PlainText);
    m_nameRefusal->setWordWrap(true);
    TextTone::set(m_nameRefusal, TextTone::of(this, TextTone::secondary));
    m_nameRefusal->hide();
    return m_nameRefusal;
}

// Clearing the field of a listing called "Oak House" shows the reason and leaves "Oak House"
// stored. Typing "E" next hides the reason and stores "E".
void PropertyPanel::writeName(const QString& text)
{
    // A blank name is never written: the listing keeps the one it had while the field is blank.
    if (ListingName::isBlank(text)) {
        const Project* project = m_editor.listing();
        showNameRefusal(ListingName::blankRefusal(project ? project->name : QString()));
        return;
    }
    showNameRefusal(QString());
    m_editor.write([&](Project& p) { p.name = text; });
}

void PropertyPanel::endName()
{
    const Project* project = m_editor.listing();
    if (!project || !ListingName::isBlank(m_name->text()))
        return;
    // The reason stays in view under the name that is kept.
    follow(m_name, project->name);
    // Set after the field is filled again, so that a change reported by the filling cannot leave
    // the reason hidden.
    showNameRefusal(ListingName::blankRefusal(project->name));
}

// An empty reason hides the row. The text is also the field's accessible description, so a screen
// reader can give it with the field itself.
void PropertyPanel::showNameRefusal(const QString& reason)
{
    m_nameRefusal->setText(reason);
    m_nameRefusal->setVisible(!reason.isEmpty());
    m_name->setAccessibleDescription(reason);
}

QWidget* PropertyPanel::buildLabelButton()
{
    m_label = new QPushButton;
    m_label->setAccessibleName(QStringLiteral("Label"));
    m_label->setFlat(true);
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_label->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 3px 2px; border: none; }"
                                          "QPushButton::menu-indicator { image: none; width: 0px; }"));
    m_labelMenu = new QMenu(m_label);
    // The menu's actions capture this by copy, because they run long after this function has
    // returned.
    const auto choose = [this](const QString& label) {
        m_editor.write([&](Project& p) { p.headlineLabel = label; });
    };
    // Choosing no label stores an empty string, not the menu entry's text.
    m_labelMenu->addAction(PropertyRules::noLabel, this, [choose] { choose(QString()); });
    m_labelMenu->addSeparator();
    for (const QString& label : PropertyRules::builtInLabels())
        m_labelMenu->addAction(label, this, [choose, label] { choose(label); });
    m_labelMenu->addSeparator();
    m_labelMenu->addAction(QStringLiteral("Custom\u2026"), this,
                           [this] { m_editor.editState([](EditorState& state) { state.showCustomLabelSheet = true; }); });
    m_label->setMenu(m_labelMenu);
    return m_label;
}

void PropertyPanel::refresh()
{
    const Project* project = m_editor.listing();
    // Without a listing the controls keep what they last showed.
    if (!project)
        return;
    // Filling the vibe box emits textChanged just as typing does; while this is set, writeVibe
    // ignores it.
    m_refreshing = true;
    follow(m_address, project->address);
    // A blank name being typed over stays in the field until its edit ends; the reason for it
    // belongs to the listing whose name was typed.
    const bool sameListing = project->id == m_shownListing;
    // The id is stored only after the comparison above. A change of listing clears the reason,
    // which was about the previous listing's name.
    m_shownListing = project->id;
    if (!sameListing)
        showNameRefusal(QString());
    // If the user has emptied the name and a refresh arrives while the cursor is still there, the
    // field stays empty so typing can go on. Another listing, a lost focus or any text in the
    // field lets the stored name in.
    if (!(sameListing && m_name->hasFocus() && ListingName::isBlank(m_name->text())))
        follow(m_name, project->name);
    m_facts->refresh();
    m_label->setText(PropertyRules::labelButtonText(project->headlineLabel));
    TextTone::set(m_label, TextTone::of(this, project->headlineLabel.isEmpty() ? TextTone::secondary : 1.0));
    // A push button draws its text in the ButtonText colour, so the tone's WindowText colour is
    // copied to it.
    QPalette tone = m_label->palette();
    tone.setColor(QPalette::ButtonText, tone.color(QPalette::WindowText));
    m_label->setPalette(tone);
    follow(m_tagline, project->tagline);
    const QString vibe = project->vibe.value_or(QString());
    // Setting the text moves the cursor to the start and clears the undo history, so a box that
    // already matches is left alone.
    if (m_vibe->toPlainText() != vibe)
        m_vibe->setPlainText(vibe);
    m_introSection->setFooter(PropertyRules::introCardFooter(m_editor.state().editingFormat));
    m_refreshing = false;
}

// What is stored may be no vibe at all; refresh shows that as an empty box.
void PropertyPanel::writeVibe()
{
    if (m_refreshing)
        return;
    const std::optional<QString> vibe = PropertyRules::storedVibe(m_vibe->toPlainText());
    m_editor.write([&](Project& p) { p.vibe = vibe; });
}

void PropertyPanel::fitVibe()
{
    const QFontMetrics metrics(m_vibe->font());
    // A plain text edit's document gives its height in lines, not pixels. One line still gets room
    // for two, and eight lines get room for five. With a line spacing of 16, a margin of 4 and a
    // frame of 1, three lines make 3 * 16 + 10 = 58 pixels.
    const int lines = std::clamp(int(m_vibe->document()->size().height()), leastVibeLines, mostVibeLines);
    const int frame = int(m_vibe->document()->documentMargin() * 2) + m_vibe->frameWidth() * 2;
    m_vibe->setFixedHeight(lines * metrics.lineSpacing() + frame);
}
