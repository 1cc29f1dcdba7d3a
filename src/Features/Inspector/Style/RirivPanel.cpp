/*
 * Builds the tab's five sections once, then keeps them in step with the listing. Controls write
 * through the editor, and refresh copies the listing and the editor's state back into the widgets:
 * at construction, on the editor's refreshed signal and after a shot count is chosen. Two parts
 * work differently: the style cards are rebuilt only when a key describing them changes, and the
 * Open & Close texts are created by a callback, so their labels may not exist yet when a refresh
 * runs.
 */
#include "Features/Inspector/Style/RirivPanel.h"

#include "Features/Shell/Holidays.h"
#include "Features/Inspector/FormSection.h"
#include "Features/Inspector/Style/InspectorActions.h"
#include "Features/Inspector/Style/PingReadout.h"
#include "Features/Inspector/Style/RirivCardRows.h"
#include "Features/Inspector/Style/RirivCards.h"
#include "Features/Inspector/Style/RirivStyleCard.h"
#include "Features/Inspector/Style/StyleControls.h"
#include "Features/Inspector/Style/StyleTexts.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/EditedText.h"
#include "Features/Shared/GridTab.h"
#include "Features/Shared/ListingEditor.h"
#include "Features/Shared/TextTone.h"
#include "Features/Shared/ToolSection.h"
#include "Services/LanguageModel/AIControls.h"
#include "Support/RirivStylePacks.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kOpenCloseKey = QStringLiteral("toolSection.inspector.ririvOpenClose");

QLabel* iconLabel(QWidget* parent, const QString& glyph)
{
    auto* icon = new QLabel(glyph, parent);
    TextTone::set(icon, TextTone::of(icon, TextTone::secondary));
    return icon;
}

// The glyph is pinned to the top so that it stays beside the first line when the text wraps; the
// text takes the remaining width.
QWidget* labelled(QWidget* parent, const QString& glyph, QLabel* text)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(iconLabel(holder, glyph), 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return holder;
}

}  // namespace

RirivPanel::RirivPanel(ListingEditor& editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
{
    setAccessibleName(QStringLiteral("Ririv style"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The section pointers are null until these methods have run, so they must come before the
    // loop that adds the sections to the column.
    buildStyle();
    buildCut();
    buildOpenClose();
    buildPing();
    buildBeats();
    for (QWidget* section : QList<QWidget*>{m_style, m_cut, m_openClose, m_ping, m_beats})
        column->addWidget(section);
    column->addStretch(1);
    connect(&editor, &ListingEditor::refreshed, this, &RirivPanel::refresh);
    // The signal reports later changes only, so the first fill is done by hand, after all widgets
    // exist.
    refresh();
}

RirivPanel::~RirivPanel() = default;

void RirivPanel::buildStyle()
{
    m_style = new FormSection(QStringLiteral("Style \u2014 pick the montage's energy"), this);
    m_style->setFooter(QStringLiteral(
        "A beat-synced montage of this tab's cut \u2014 rendered locally, free (no AI clips, no voiceover). Every "
        "photo flashes by as a wide plus a punch-in on the room's feature, cuts landing on the music's grid. Curate "
        "the shots in the grid, pick a track in **Music**, shape the text slams in **Hits**."));
    auto* cards = new QWidget(this);
    // Passing the widget to the constructor installs the layout on it, so cards added later become
    // that widget's children.
    m_cards = new RirivCardRows(cards);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(8);
    m_style->addRow(cards);
    m_tagline = StyleControls::caption(this);
    m_style->addRow(m_tagline);
    m_estimate = StyleControls::secondaryValue(this);
    m_style->addRow(QStringLiteral("Estimated length"), m_estimate);
}

void RirivPanel::buildCut()
{
    m_cut = new FormSection(QStringLiteral("The Cut \u2014 let Claude pick"), this);
    m_cut->setFooter(QStringLiteral(
        "One vision pass over the listing: the strongest shots stay, ordered the way the home should read (exterior "
        "\u2192 entry \u2192 living \u2192 suite \u2192 outdoors \u2192 close). Benched shots return anytime with "
        "\u23CE; every pick stays editable."));
    m_smartPick = new QPushButton;
    m_cut->addRow(m_smartPick);
    connect(m_smartPick, &QPushButton::clicked, this, [this] {
        // The action is looked up at the click, not when the panel is built, so one supplied later
        // still works. The test is needed because calling an empty std::function throws.
        if (InspectorActions::shared().smartPickRiriv)
            InspectorActions::shared().smartPickRiriv(m_editor);
    });
    m_smartPickNote = StyleControls::caption(this);
    m_cut->addRow(m_smartPickNote);
}

void RirivPanel::buildOpenClose()
{
    // The two labels are made inside this callback, so they stay null until the section asks for
    // its content. They are QPointers, which also turn null again if that content is destroyed.
    m_openClose = new FormToolSection(QStringLiteral("Open & Close"), kOpenCloseKey, false, [this] {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(12, 2, 12, 6);
        m_openText = StyleControls::caption(content);
        m_stingText = StyleControls::caption(content);
        column->addWidget(labelled(content, QStringLiteral("\u26A1"), m_openText));
        column->addWidget(labelled(content, QStringLiteral("\u2726"), m_stingText));
        auto* note = StyleControls::caption(content, QStringLiteral("Set by the chosen style. Style packs install as "
                                                                    "data \u2014 new looks appear in this picker "
                                                                    "without an app update."));
        TextTone::set(note, palette().color(QPalette::WindowText));
        column->addWidget(note);
        // The new labels are still blank. The queued call fills them from the event loop, after
        // this callback has returned and the section has received its content.
        QMetaObject::invokeMethod(this, &RirivPanel::refreshOpenClose, Qt::QueuedConnection);
        return content;
    });
    // Brings the texts up to date when the section is opened or closed.
    connect(m_openClose, &ToolSection::expandedChanged, this, &RirivPanel::refreshOpenClose);
}

void RirivPanel::buildPing()
{
    m_ping = new FormSection(QStringLiteral("The Ping"), this);
    auto* segments = new QWidget(this);
    auto* row = new QHBoxLayout(segments);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_six = new QPushButton(QStringLiteral("Six"), segments);
    m_nine = new QPushButton(QStringLiteral("Nine"), segments);
    // The count is captured by value, so each button keeps its own number after the loop ends.
    for (auto [button, count] : {std::pair{m_six, 6}, std::pair{m_nine, 9}}) {
        button->setCheckable(true);
        row->addWidget(button);
        // The button's new state is ignored: its count is written either way, and refresh then
        // sets both buttons from the stored number. The listing, not the widgets, decides which
        // one is lit.
        CheckedState::onChange(button, this, [this, count](bool) {
            m_editor.write([count](Project& project) { PingReadout::setShots(project, count); });
            refresh();
        });
    }
    m_ping->addRow(QStringLiteral("Shots"), segments);
    m_shotsWhy = StyleControls::caption(this, QStringLiteral("Switch on a Ping deliverable to choose its shot count."));
    m_ping->addRow(m_shotsWhy);
    m_explanation = StyleControls::caption(this);
    m_ping->addRow(m_explanation);
    m_quality = new QLabel(this);
    m_quality->setTextFormat(Qt::PlainText);
    m_ping->addRow(QStringLiteral("Quality"), m_quality);
    m_renderPing = new QPushButton(QStringLiteral("Render Ping"));
    m_ping->addRow(m_renderPing);
    connect(m_renderPing, &QPushButton::clicked, this,
            [this] { m_editor.startRenderFlow(RenderFormatLane::ping); });
}

void RirivPanel::buildBeats()
{
    m_beats = new FormSection(QStringLiteral("Three beats"), this);
    // The pointer to member tells the shared helper which project text a field edits, so the three
    // fields differ only in title and target.
    auto field = [this](const QString& title, QString Project::*text) {
        auto* edit = new QLineEdit;
        edit->setAccessibleName(title);
        m_beats->addRow(title, edit);
        // The member pointer is captured by value because the callback outlives the helper's call.
        // The inner lambda refers to the typed text by reference, so it is valid only while this
        // callback runs.
        EditedText::onChange(edit, this, [this, text](const QString& typed) {
            m_editor.write([&](Project& project) { project.*text = typed; });
        });
        return edit;
    };
    m_opening = field(QStringLiteral("Opening"), &Project::pingTextOpen);
    m_middle = field(QStringLiteral("Middle"), &Project::pingTextMid);
    m_close = field(QStringLiteral("Close (call to action)"), &Project::pingTextClose);
    // This hint is fixed and set once; the hints of the other two fields depend on the listing and
    // are renewed in refresh.
    m_close->setPlaceholderText(QStringLiteral("Call or text \u2014 filled from the agent's number"));
    m_beats->addRow(StyleControls::caption(
        this, QStringLiteral("Hit-style text over the run: a hook, the essentials, and the call to action. Leave a "
                             "field empty to use what's shown \u2014 it fills from the listing automatically.")));
}

void RirivPanel::refresh()
{
    const Project* project = m_editor.listing();
    // Without a listing the widgets keep what they last showed. refreshCards relies on this test,
    // as it uses the listing without one of its own.
    if (!project)
        return;
    const EditorState& state = m_editor.state();
    const RirivStyle chosen = RirivStylePacks::resolve(project->ririvStyleID);

    refreshCards();
    m_tagline->setText(chosen.tagline);
    m_estimate->setText(StyleTexts::estimatedLength(*project, RenderFormat::ririv9x16));

    m_smartPick->setText(state.smartPicking ? QStringLiteral("Viewing the shots\u2026") : RirivCards::smartPickTitle());
    // The button is off while a pick is running and also when the AI controls have this feature
    // turned off.
    m_smartPick->setEnabled(!state.smartPicking && AIControls::isEnabled(AIControls::Feature::rooms));
    m_smartPickNote->setText(state.smartPickNote.value_or(QString()));
    // The row is hidden along with its text, so that no blank line stays in the section when there
    // is no note.
    m_cut->form()->setRowVisible(m_smartPickNote, state.smartPickNote.has_value());

    m_openClose->setSummary(RirivCards::openCloseSummary(chosen));
    m_openClose->setActive(false);
    refreshOpenClose();

    const bool hasPing = PingReadout::deliverable(*project).has_value();
    // Without a Ping deliverable this is 6, so Six appears lit but disabled and the row below
    // explains why. A stored count other than 6 or 9 lights neither button, while the explanation
    // still names the real number.
    const int shots = PingReadout::shots(*project);
    CheckedState::show(m_six, shots == 6);
    CheckedState::show(m_nine, shots == 9);
    m_six->setEnabled(hasPing);
    m_nine->setEnabled(hasPing);
    m_ping->form()->setRowVisible(m_shotsWhy, !hasPing);
    m_explanation->setText(PingReadout::explanation(shots));
    const PingReadout::Quality quality = PingReadout::quality(*project);
    m_quality->setText(quality.text);
    // Both cases set a colour, so the orange goes away once the quality recovers.
    TextTone::set(m_quality, quality.soft ? QColor(255, 149, 0) : TextTone::of(this, TextTone::secondary));
    // Rendering depends on the listing having photos, not on a Ping deliverable; without one the
    // quality line describes the standard Ping.
    m_renderPing->setEnabled(!project->photos.isEmpty());

    EditedText::show(m_opening, project->pingTextOpen);
    EditedText::show(m_middle, project->pingTextMid);
    EditedText::show(m_close, project->pingTextClose);
    m_opening->setPlaceholderText(project->pingOpenAuto());
    m_middle->setPlaceholderText(project->pingMidAuto());
}

// Rebuilds the style cards when something in their key has changed, and otherwise leaves the
// existing widgets alone. The listing must be present.
void RirivPanel::refreshCards()
{
    const Project* project = m_editor.listing();
    const RirivStyle chosen = RirivStylePacks::resolve(project->ririvStyleID);
    // The filter gets the resolved style's id, not the raw one in the listing, so the card that is
    // kept is the one marked as selected below.
    const QList<RirivStyle> cards =
        RirivCards::offered(RirivStylePacks::installed(), chosen.id, RirivCards::cutHasVideo(*project));
    QStringList ids;
    for (const RirivStyle& style : cards)
        ids.append(style.id + QStringLiteral("/") + style.name);
    const GridTab tab = m_editor.state().gridTab;
    // With styles a and b named One and Two and a chosen, the key is "a/One,b/Two|a|" followed by
    // the stored form of the grid tab. Order, names, selection and tab thus each cause a rebuild.
    const QString key = ids.join(QStringLiteral(",")) + QStringLiteral("|") + chosen.id + QStringLiteral("|")
        + enumStored(tab);
    // refresh also runs for edits that don't concern the cards, such as typing in a text field;
    // this return spares them the rebuild.
    if (key == m_cardsKey)
        return;
    m_cardsKey = key;
    // Taking an item out of the layout does not remove its widget, which would stay on screen as a
    // child of the holder. The widget goes first because the item is needed to reach it.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The colours are the same for all cards, so they are worked out once before the loop.
    const std::optional<HolidayTheme> holiday = Holidays::current();
    const QColor fill = GridTabs::contextColor(tab, holiday);
    const QColor accent = Holidays::currentAccent();
    for (const RirivStyle& style : cards) {
        auto* card = new RirivStyleCard(style, style.id == chosen.id, fill, accent);
        m_cards->addWidget(card);
        connect(card, &QAbstractButton::clicked, this, [this, id = style.id] {
            m_editor.write([&](Project& project) { project.ririvStyleID = id; });
        });
    }
}

void RirivPanel::refreshOpenClose()
{
    const Project* project = m_editor.listing();
    // This method also runs from the section's signal and from the queued call, outside refresh,
    // so it tests the listing itself. Testing one label covers both, since the callback creates
    // them together.
    if (!project || !m_openText)
        return;
    const RirivStyle chosen = RirivStylePacks::resolve(project->ririvStyleID);
    StyleControls::setCaption(m_openText, RirivCards::openText(chosen), true);
    StyleControls::setCaption(m_stingText, RirivCards::stingText(chosen), true);
}
