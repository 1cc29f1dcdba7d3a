/*
 * Builds the Clip Factory's inspector column once and from then on shows, hides and refills its
 * widgets; only the tally's widgets are deleted and made again. refresh() reads the listing and
 * the editor's state and hands them to the lane rows, the Prepare section and the queue line. User
 * input goes the other way: lane choices and lengths are written through the ListingEditor, while
 * running, cancelling, counting and dismissing are left to that editor's PrepareAll. The shared
 * ClipRenderQueues is a second source, updating the queue line and asking for a recount.
 */
#include "Features/ProjectEditor/FactoryPanel.h"

#include "Features/ProjectEditor/EditorActions.h"
#include "Features/ProjectEditor/EditorSheets.h"
#include "Features/ProjectEditor/PrepareAll.h"
#include "Features/ProjectEditor/PrepareTallyRules.h"
#include "Features/ProjectEditor/ProjectEditorView.h"
#include "Features/Shared/ActivitySpinner.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/EditorGlyph.h"
#include "Features/Shared/ListingEditor.h"
#include "Models/Listing/EngineMemory.h"
#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "Services/Composition/ClipQueue/ClipRenderQueue.h"
#include "Services/Composition/ClipRenderQueues.h"
#include "Store/ProjectStore.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Plain text keeps a message with angle brackets from being read as markup. The size follows the
// label's own font: 12 points become 10.2.
QLabel* factoryCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    label->setFont(small);
    return label;
}

QLabel* factoryHeader(const QString& text, QWidget* parent)
{
    auto* header = new QLabel(text, parent);
    QFont bold = header->font();
    bold.setWeight(QFont::DemiBold);
    header->setFont(bold);
    return header;
}

const QColor factoryGreen(0x34, 0xC7, 0x59);

// The last run's summary: a flat button, so a click anywhere on it and a screen reader can
// dismiss it, whose text wraps to the panel's width instead of widening the panel.
class PrepareResultLine : public QPushButton {
public:
    // The label lets the mouse through, so hover, press and release go to the button under it. The
    // height-for-width policy makes the layout ask heightForWidth() for the panel's current width,
    // so a summary that wraps to more lines gets more height.
    explicit PrepareResultLine(QWidget* parent)
        : QPushButton(parent)
        , m_label(factoryCaption(QString(), this))
    {
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_label->setStyleSheet(QStringLiteral("color: %1;").arg(factoryGreen.name()));
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(m_label);
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // The text is set twice: the button's copy is not drawn but gives a screen reader its name,
    // while the label draws the wrapped one. New text may need another number of lines, so the
    // layout is told to measure again.
    void setLine(const QString& text)
    {
        setText(text);
        m_label->setText(text);
        updateGeometry();
    }
    // The 200 pixels are only a width to start from, with the height the text needs when wrapped
    // to it. The minimum is one line high and 40 pixels wide, so a long summary cannot force the
    // panel wider.
    QSize sizeHint() const override { return {200, heightForWidth(200)}; }
    QSize minimumSizeHint() const override { return {40, m_label->fontMetrics().height()}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return m_label->heightForWidth(width); }

protected:
    // Draws nothing, so neither a button frame nor a second, unwrapped copy of the text shows
    // behind the label.
    void paintEvent(QPaintEvent*) override {}

private:
    QLabel* m_label;
};
const QString setupMissing = QStringLiteral("The clip setup sheet is not available yet.");

}  // namespace

FactoryPanel::FactoryPanel(ListingEditor& editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("factoryPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    addPrepareSection(column);
    column->addWidget(factoryHeader(QStringLiteral("AI Clip Factory"), this));
    column->addWidget(factoryCaption(
        QStringLiteral("Tag the stills in the grid \u2014 pair hero shots (P), give the rest a move (1\u20138) \u2014 then "
                       "set up, price, and render the clips per cut. The edit tabs only ever see finished footage."),
        this));
    addLane(RenderFormat::horizontal16x9, QStringLiteral("Cinema"));
    addLane(RenderFormat::vertical9x16, QStringLiteral("Reel"));
    m_queue = factoryCaption(QString(), this);
    m_queue->setObjectName(QStringLiteral("queueStatus"));
    m_queue->setStyleSheet(QStringLiteral("color: #E08A1E;"));
    column->addWidget(m_queue);
    column->addWidget(factoryCaption(
        QStringLiteral("Clips are generated once with your fal key, cached forever, and re-render free. A lane on "
                       "Zivado Veziva needs no factory work \u2014 its stills animate on-device at render time."),
        this));
    column->addStretch(1);
    connect(&editor, &ListingEditor::refreshed, this, &FactoryPanel::refresh);
    // Clips render in the background without touching the listing, so the line follows the queues.
    connect(&ClipRenderQueues::shared(), &ClipRenderQueues::changed, this, [this] {
        refreshQueueLine();
        recountIfShown();
    });
    // Fills the panel for a listing that is already there, and must come after the widgets it
    // fills. The panel is not visible yet, so this call starts no recount; showEvent() does that
    // later.
    refresh();
}

// Creates the widgets for the idle, running, counting and finished phases together.
// refreshPrepare() then picks the ones to show and uses them without null checks, so all of them
// have to be made here.
void FactoryPanel::addPrepareSection(QVBoxLayout* column)
{
    column->addWidget(factoryHeader(QStringLiteral("Prepare"), this));
    PrepareAll& prepareAll = PrepareAll::of(m_editor);

    m_prepareBox = new QWidget(this);
    auto* lines = new QVBoxLayout(m_prepareBox);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    m_prepare = new QPushButton(m_prepareBox);
    m_prepare->setObjectName(QStringLiteral("prepareAllButton"));
    m_prepare->setIcon(EditorGlyph::icon(QStringLiteral("wand.and.stars"), palette().buttonText().color()));
    m_prepare->setDefault(true);
    connect(m_prepare, &QPushButton::clicked, this, [this] { PrepareAll::of(m_editor).askToRun(); });
    lines->addWidget(m_prepare);

    // While a run goes: the bake count once the first still is done, and the way to stop it.
    m_runRow = new QWidget(m_prepareBox);
    auto* run = new QHBoxLayout(m_runRow);
    run->setContentsMargins(0, 0, 0, 0);
    run->setSpacing(8);
    m_bakeBar = new QProgressBar(m_runRow);
    m_bakeBar->setFixedWidth(90);
    m_bakeBar->setTextVisible(false);
    m_bakeBar->setAccessibleName(QStringLiteral("Baking progress"));
    m_runSpinner = new ActivitySpinner(m_runRow);
    m_runText = factoryCaption(QString(), m_runRow);
    m_runText->setWordWrap(false);
    auto* stop = new QPushButton(QStringLiteral("Cancel"), m_runRow);
    stop->setAccessibleName(QStringLiteral("Cancel Prepare All"));
    connect(stop, &QPushButton::clicked, &prepareAll, &PrepareAll::cancel);
    run->addWidget(m_bakeBar);
    run->addWidget(m_runSpinner);
    run->addWidget(m_runText, 1);
    run->addWidget(stop);
    lines->addWidget(m_runRow);

    m_countingRow = new QWidget(m_prepareBox);
    auto* counting = new QHBoxLayout(m_countingRow);
    counting->setContentsMargins(0, 0, 0, 0);
    counting->setSpacing(6);
    counting->addWidget(new ActivitySpinner(m_countingRow));
    QLabel* countingText = factoryCaption(QStringLiteral("Counting the cut\u2026"), m_countingRow);
    countingText->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 110);"));
    counting->addWidget(countingText, 1);
    lines->addWidget(m_countingRow);

    // Starts empty; showTally() fills it and casts its layout back to QVBoxLayout, so the layout
    // made here has to stay of that type.
    m_tallyBox = new QWidget(m_prepareBox);
    auto* rows = new QVBoxLayout(m_tallyBox);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(3);
    lines->addWidget(m_tallyBox);
    column->addWidget(m_prepareBox);

    m_footage = factoryCaption(QStringLiteral("Everything's footage \u2014 the cuts are ready. Right-click any clip "
                                              "\u25B8 Back to Still to undo a swap."),
                               this);
    m_footage->setObjectName(QStringLiteral("allFootageNote"));
    column->addWidget(m_footage);

    m_result = new PrepareResultLine(this);
    m_result->setObjectName(QStringLiteral("prepareResult"));
    connect(m_result, &QPushButton::clicked, &prepareAll, &PrepareAll::dismissResult);
    column->addWidget(m_result);
    column->addWidget(factoryCaption(
        QStringLiteral("One click: Studio shots bake locally (free), rendered AI clips come in from cache, and the "
                       "source stills move to the shelf \u2014 the cuts become editable footage. Nothing is ever "
                       "generated or billed here; Back to Still reverses any swap."),
        this));
}

// Either the Prepare box or the footage note shows, not both. The summary sits outside the box, so
// it can still be read when the last still has become footage and the box is hidden.
void FactoryPanel::refreshPrepare(const Project& listing, const EditorState& state)
{
    const bool hasStills = PrepareTallyRules::hasFactoryStills(listing);
    m_prepareBox->setVisible(hasStills);
    m_footage->setVisible(!hasStills);
    const bool running = state.conformRunning;
    m_prepare->setVisible(!running);
    m_prepare->setText(PrepareTallyRules::buttonLabel(state.prepareTally));
    m_prepare->setEnabled(PrepareTallyRules::buttonEnabled(state.prepareTally, running));
    m_runRow->setVisible(running);
    if (running) {
        // A run without bake progress is bringing clips in, which has no count to show, so the
        // spinner takes the bar's place.
        const bool baking = state.prepProgress.has_value();
        m_bakeBar->setVisible(baking);
        m_runSpinner->setVisible(!baking);
        if (baking) {
            // A range of 0 to 0 would turn QProgressBar into its busy animation, so a total of 0
            // is shown as 0 to 1. With 3 of 12 stills done, the bar stands at a quarter.
            m_bakeBar->setRange(0, std::max(state.prepProgress->total, 1));
            m_bakeBar->setValue(state.prepProgress->done);
        }
        m_runText->setText(baking ? PrepareTallyRules::progressText(*state.prepProgress)
                                  : QStringLiteral("Bringing clips in\u2026"));
    }
    // The counting row shows only when there is no tally to look at. While one is held, its
    // figures stay up even if a count is loading.
    m_countingRow->setVisible(!state.prepareTally && state.tallyLoading);
    showTally(state.prepareTally);
    m_result->setVisible(state.conformResult.has_value());
    // The cast holds because addPrepareSection() creates m_result as a PrepareResultLine. That
    // class has no Q_OBJECT, so qobject_cast cannot be used for it.
    static_cast<PrepareResultLine*>(m_result)->setLine(
        state.conformResult ? *state.conformResult + QStringLiteral(" \u2014 click to dismiss") : QString());
}

void FactoryPanel::showTally(const std::optional<PrepareTally>& tally)
{
    m_tallyBox->setVisible(tally.has_value());
    // Done before the comparison below, since the clip setup sheet can become available while the
    // tally stays the same. The pointer is null when the rows shown have no such button.
    if (m_fabricateWaiting) {
        m_fabricateWaiting->setEnabled(clipSetupAvailable());
        m_fabricateWaiting->setToolTip(m_fabricateWaiting->isEnabled() ? QString() : setupMissing);
    }
    // An equal tally keeps its widgets, so a refresh that changes no figure neither rebuilds the
    // rows nor takes the focus from the button.
    if (tally == m_shownTally)
        return;
    m_shownTally = tally;
    // The Fabricate button is in m_tallyRows too and goes with the rows, so its pointer must be
    // cleared or the next call would touch a deleted widget. Deleting a widget also takes it out
    // of the layout.
    qDeleteAll(m_tallyRows);
    m_tallyRows.clear();
    m_fabricateWaiting = nullptr;
    if (!tally)
        return;
    for (const PrepareTallyRules::Row& row : PrepareTallyRules::rows(*tally)) {
        auto* line = new QWidget(m_tallyBox);
        auto* parts = new QHBoxLayout(line);
        parts->setContentsMargins(0, 0, 0, 0);
        QLabel* label = factoryCaption(row.label, line);
        label->setWordWrap(false);
        label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 150);"));
        auto* value = new QLabel(row.value, line);
        value->setTextFormat(Qt::PlainText);
        QFont medium = value->font();
        medium.setPointSizeF(medium.pointSizeF() * 0.78);
        medium.setWeight(QFont::Medium);
        value->setFont(medium);
        value->setStyleSheet(QStringLiteral("color: %1;").arg(row.colour.name()));
        value->setAccessibleName(row.label + QStringLiteral(": ") + row.value);
        parts->addWidget(label);
        parts->addStretch(1);
        parts->addWidget(value);
        m_tallyBox->layout()->addWidget(line);
        // A child created under a parent that is already visible starts out hidden, so the row is
        // shown explicitly.
        line->show();
        m_tallyRows.append(line);
    }
    if (tally->aiWaiting >= 1) {
        auto* fabricate = new QPushButton(EditorGlyph::icon(QStringLiteral("sparkles"), palette().buttonText().color()),
                                          PrepareTallyRules::fabricateWaiting(*tally), m_tallyBox);
        fabricate->setObjectName(QStringLiteral("fabricateWaiting"));
        QFont small = fabricate->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        fabricate->setFont(small);
        fabricate->setEnabled(clipSetupAvailable());
        fabricate->setToolTip(fabricate->isEnabled() ? QString() : setupMissing);
        connect(fabricate, &QPushButton::clicked, this, [this] { PrepareAll::of(m_editor).fabricateWaiting(); });
        // QLayout::addWidget() takes no alignment, hence the cast. Aligned left, the button keeps
        // its own width instead of filling the box.
        static_cast<QVBoxLayout*>(m_tallyBox->layout())->addWidget(fabricate, 0, Qt::AlignLeft);
        fabricate->show();
        m_tallyRows.append(fabricate);
        m_fabricateWaiting = fabricate;
    }
}

// True only when the editor is a ProjectEditorView that has its actions and whose sheets have a
// clipSetup opener. The answer is not stored, so an opener set later is picked up at the next
// refresh.
bool FactoryPanel::clipSetupAvailable() const
{
    const auto* view = qobject_cast<const ProjectEditorView*>(&m_editor);
    return view && view->actions() && view->actions()->sheets()->openers().clipSetup;
}

// A hidden panel asks for no count. What changed meanwhile is caught up by showEvent(), which Qt
// delivers when the widget already counts as visible.
void FactoryPanel::recountIfShown()
{
    if (isVisible())
        PrepareAll::of(m_editor).recount();
}

void FactoryPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    recountIfShown();
}

// Builds one lane's row and keeps its widgets in m_rows for refresh(). The lane goes to the end of
// the panel's column, so the order of calls is the order on screen.
void FactoryPanel::addLane(RenderFormat format, const QString& label)
{
    auto* lane = new QWidget(this);
    auto* lines = new QVBoxLayout(lane);
    lines->setContentsMargins(0, 2, 0, 2);
    lines->setSpacing(6);
    auto* top = new QHBoxLayout;
    auto* name = new QLabel(label, lane);
    QFont semibold = name->font();
    semibold.setWeight(QFont::DemiBold);
    name->setFont(semibold);
    top->addWidget(name);
    top->addStretch(1);
    // A QButtonGroup is exclusive by default, so checking one engine unchecks the other. A switch
    // therefore changes both buttons, and the handlers below act only on the one turned on.
    auto* group = new QButtonGroup(lane);
    auto* studio = new QPushButton(QStringLiteral("Zivado Veziva"), lane);
    auto* ai = new QPushButton(QStringLiteral("AI Cinematic"), lane);
    for (QPushButton* button : {studio, ai}) {
        button->setCheckable(true);
        button->setAccessibleName(label + QStringLiteral(" engine: ") + button->text());
        group->addButton(button);
        top->addWidget(button);
    }
    lines->addLayout(top);

    auto* pairRow = new QWidget(lane);
    auto* pair = new QHBoxLayout(pairRow);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->addWidget(new QLabel(QStringLiteral("Hero-pair length"), pairRow));
    pair->addStretch(1);
    auto* seconds = new QSpinBox(pairRow);
    seconds->setRange(3, 15);
    seconds->setSuffix(QStringLiteral("s"));
    seconds->setAccessibleName(label + QStringLiteral(" hero-pair length"));
    pair->addWidget(seconds);
    lines->addWidget(pairRow);

    auto* fabricate = new QPushButton(fabricateTitle(label), lane);
    connect(fabricate, &QPushButton::clicked, this, [this, format] {
        // The format and the flag are set in one edit, so the clip studio is not asked for while
        // the state still names another lane's format.
        m_editor.editState([format](EditorState& state) {
            state.editingFormat = format;
            state.showClipStudio = true;
        });
    });
    auto* caption = factoryCaption(QString(), lane);
    lines->addWidget(fabricate);
    lines->addWidget(caption);
    layout()->addWidget(lane);

    // The handlers capture copies of the row, not references: m_rows may move its elements when
    // the next lane is appended, while the widget pointers in a copy stay valid.
    const LaneRow row{format, label, studio, ai, pairRow, seconds, fabricate, caption};
    m_rows.append(row);
    CheckedState::onChange(studio, this, [this, row](bool on) {
        if (on)
            choose(row, MotionEngine::studioMotion);
    });
    CheckedState::onChange(ai, this, [this, row](bool on) {
        if (on)
            choose(row, MotionEngine::aiCinematic);
    });
    connect(seconds, &QSpinBox::valueChanged, this, [this, format](int value) {
        if (m_filling)
            return;
        // The style is read, changed in one field and stored whole, so the lane's other style
        // settings are kept.
        m_editor.write([&](Project& project) {
            FormatStyle style = project.style(format);
            style.pairSeconds = value;
            project.setStyle(style, format);
        });
    });
}

MotionEngine FactoryPanel::engineOf(const Project& listing, RenderFormat lane)
{
    return listing.walkthrough(lane) ? MotionEngine::aiCinematic : MotionEngine::studioMotion;
}

QString FactoryPanel::fabricateTitle(const QString& label)
{
    return QStringLiteral("Fabricate \u2014 ") + label + QStringLiteral("\u2026");
}

QString FactoryPanel::idleCaption(MotionEngine engine)
{
    return engine == MotionEngine::aiCinematic ? QStringLiteral("No AI shots in this cut yet")
                                               : QStringLiteral("Zivado Veziva \u2014 renders live at composite time, free");
}

// A missing queue gives no line, just like an idle one. Three clips in flight with the credits
// used up begin "3 clips waiting"; one clip and no pause gives "Rendering 1 clip in the
// background".
std::optional<QString> FactoryPanel::queueLine(const ClipRenderQueue* queue)
{
    if (!queue)
        return std::nullopt;
    const int n = queue->inFlightCount();
    if (n < 1)
        return std::nullopt;
    const QString clips = QStringLiteral("%1 clip%2").arg(n).arg(n == 1 ? "" : "s");
    switch (queue->pause()) {
    case ClipRenderQueue::Pause::outOfCredits:
        return clips + QStringLiteral(" waiting \u2014 fal is out of credits. Top up, then resume in Fabricate Clips.");
    case ClipRenderQueue::Pause::budget: return clips + QStringLiteral(" waiting \u2014 ") + ClipRenderQueue::budgetText;
    case ClipRenderQueue::Pause::none: break;
    }
    return QStringLiteral("Rendering ") + clips + QStringLiteral(" in the background\u2026");
}

// Cinema and Reel have separate flags, so changing one leaves the other's engine alone. Any format
// but horizontal16x9 sets the vertical flag, which fits the two lanes the constructor adds.
void FactoryPanel::choose(const LaneRow& row, MotionEngine engine)
{
    const bool ai = engine == MotionEngine::aiCinematic;
    m_editor.write([&](Project& project) {
        if (row.format == RenderFormat::horizontal16x9)
            project.walkthroughMode = ai;
        else
            project.verticalWalkthrough = ai;
    });
    EngineMemory::remember(engine, row.format, m_editor.store().defaults());
    refresh();
}

void FactoryPanel::refresh()
{
    const Project* listing = m_editor.listing();
    if (!listing)
        return;
    // setValue() emits valueChanged when the number differs, and the handler from addLane() would
    // write it into the listing. The flag stops that for the whole loop.
    m_filling = true;
    for (const LaneRow& row : m_rows) {
        const MotionEngine engine = engineOf(*listing, row.format);
        CheckedState::show(row.studio, engine == MotionEngine::studioMotion);
        CheckedState::show(row.ai, engine == MotionEngine::aiCinematic);
        row.pairRow->setVisible(engine == MotionEngine::aiCinematic);
        // Fractions are cut off, not rounded, and the box then clamps to its range: 7.9 shows as
        // 7, and 2 shows as 3. The listing keeps its own value until the user changes the box.
        row.pairSeconds->setValue(int(std::trunc(listing->style(row.format).pairSeconds)));
        // The chosen engine and the presence of AI shots are separate questions: a lane set to AI
        // Cinematic but without AI shots gets the caption, not the Fabricate button.
        const bool usesAI = listing->factoryUsesAI(row.format);
        row.fabricate->setVisible(usesAI);
        row.caption->setVisible(!usesAI);
        row.caption->setText(idleCaption(engine));
        // Without the clip setup sheet in this editor, the button would open nothing.
        row.fabricate->setEnabled(clipSetupAvailable());
        row.fabricate->setToolTip(row.fabricate->isEnabled() ? QString() : setupMissing);
    }
    m_filling = false;
    refreshPrepare(*listing, m_editor.state());
    refreshQueueLine();
    recountIfShown();
}

// Kept apart from refresh() so that a change in the queues can update this line without refilling
// the lanes.
void FactoryPanel::refreshQueueLine()
{
    const Project* listing = m_editor.listing();
    if (!listing)
        return;
    const std::optional<QString> line = queueLine(ClipRenderQueues::shared().existing(listing->id));
    m_queue->setVisible(line.has_value());
    m_queue->setText(line.value_or(QString()));
}
