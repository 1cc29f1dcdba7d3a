/*
 * Builds the tool sections of a trim sheet and keeps their controls in step with one
 * TrimSheetModel. Control handlers write to the model, and refresh() carries state back: it sets
 * the section headers, then runs the sync functions that the make methods registered through
 * follow(). Handlers do not update labels themselves, so a change shows only once refresh() runs.
 * Syncs set sliders and menus with their signals blocked, or showing a value could count as an
 * edit. Sections are matched by position, so the tables in the constructor, section() and
 * refresh() must keep one order.
 */
#include "Features/Trim/TrimToolColumn.h"

#include "Features/Shared/CheckedState.h"
#include "Features/Shared/DoubleClickReset.h"
#include "Features/Shared/FaintDivider.h"
#include "Features/Shared/ToolSection.h"
#include "Features/Shared/AccessibleValue.h"
#include "Features/Shared/NameInputSheet.h"
#include "Features/Trim/TrimLensPresets.h"
#include "Features/Trim/TrimSheetModel.h"
#include "Platform/Defaults.h"
#include "Features/Trim/TrimToolSummary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

namespace Summary = TrimToolSummary;

// Reached by Tab, not taken by a click, so that the sheet keeps its keys after a click.
QPushButton* toolButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// The column is narrow: a menu is as wide as the column gives it, not as its longest item.
QComboBox* toolMenu(QWidget* parent)
{
    auto* menu = new QComboBox(parent);
    menu->setFocusPolicy(Qt::TabFocus);
    // This policy sizes the menu from the minimum contents length set next, so both calls are
    // needed: with the default policy the longest item would widen the column again.
    menu->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    menu->setMinimumContentsLength(4);
    return menu;
}

// Small, dimmed, wrapping text for hints. The size is taken from the label's own font, so 10 pt
// becomes 8.5 pt. The plain text format keeps characters in a note from being read as markup.
QLabel* toolNote(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    label->setFont(small);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// Installs the shared layout on a section's content widget, which then owns it. The content itself
// is created by the make methods without a parent, so their caller has to take it over.
QVBoxLayout* toolContent(QWidget* content)
{
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(6);
    return layout;
}

// One slider of a look record: its label, its accessible name, its range and the field it edits.
template <class Look>
struct LookRow {
    const char* title;
    const char* accessible;
    double lo, hi;
    // A pointer to member lets one pair of get and set functions serve any field of the record.
    double Look::*field;
    // Selects how lookValueText prints the value, since the range alone does not tell percent from
    // degrees.
    Summary::LookValue kind;
};

}  // namespace

// Creates the sections in table order, with a divider before each one but the first, then
// refreshes once so that the headers are filled from the start. The model is held by reference and
// has to outlive the column.
TrimToolColumn::TrimToolColumn(TrimSheetModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 6, 0);
    layout->setSpacing(8);
    struct Entry {
        const char* title;
        const char* key;
        bool open;
        // The section is handed a function that builds its content, not the content itself, so the
        // controls need not exist before the section asks for them.
        QWidget* (TrimToolColumn::*make)();
    };
    const Entry entries[] = {
        {"Length", "toolSection.trim.length", true, &TrimToolColumn::makeLength},
        {"Speed", "toolSection.trim.speed", true, &TrimToolColumn::makeSpeed},
        {"Time", "toolSection.trim.time", false, &TrimToolColumn::makeTime},
        {"Frame", "toolSection.trim.frame", false, &TrimToolColumn::makeFrame},
        {"Lens", "toolSection.trim.lens", false, &TrimToolColumn::makeLens},
        {"Color", "toolSection.trim.color", false, &TrimToolColumn::makeColor},
        {"Light", "toolSection.trim.light", false, &TrimToolColumn::makeLight},
    };
    for (const Entry& e : entries) {
        if (!m_sections.isEmpty())
            layout->addWidget(faintDivider(this));
        // The member pointer is copied into the lambda, because the table and e are gone once the
        // constructor returns.
        auto* section = new ToolSection(QString::fromUtf8(e.title), QString::fromUtf8(e.key), e.open,
                                        [this, make = e.make] { return (this->*make)(); }, this);
        m_sections.append(section);
        layout->addWidget(section);
        // Opening or closing a section runs refresh(), which also drops the syncs of content that
        // has been deleted. The section is already in the list by then, so its own header is
        // covered too.
        connect(section, &ToolSection::expandedChanged, this, [this] { refresh(); });
    }
    layout->addStretch(1);
    refresh();
}

// Finds a section by its English title, matched exactly: "Speed" is index 1 and gives the second
// section, while "speed" gives null. A title changed in the constructor's table has to be changed
// here too.
ToolSection* TrimToolColumn::section(const QString& title) const
{
    const QStringList titles = {QStringLiteral("Length"), QStringLiteral("Speed"), QStringLiteral("Time"), QStringLiteral("Frame"),
                                QStringLiteral("Lens"), QStringLiteral("Color"), QStringLiteral("Light")};
    const qsizetype i = titles.indexOf(title);
    return i < 0 ? nullptr : m_sections.value(i);
}

void TrimToolColumn::refresh()
{
    const TrimSheetModel& m = m_model;
    // Position is the link to m_sections: the pair at index 2 goes to Time. For Lens, Color and
    // Light the marker comes from whether the model yields a record at all, not from the margins
    // used for the summary text.
    const std::pair<QString, bool> shown[] = {
        {Summary::length(m), Summary::lengthActive(m)},
        {Summary::speed(m), Summary::speedActive(m)},
        {Summary::time(m), Summary::timeActive(m)},
        {Summary::frame(m), Summary::frameActive(m)},
        {Summary::lens(m), m.currentLens().has_value()},
        {Summary::color(m), m.currentWhiteBalance().has_value()},
        {Summary::light(m), m.currentLight().has_value()},
    };
    // The bound is the list's size, not the table's, so a call while the column is still being
    // filled touches just the sections added so far.
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        m_sections[i]->setSummary(shown[i].first);
        m_sections[i]->setActive(shown[i].second);
    }
    // Deleted content leaves a null QPointer behind. Dropping those entries here keeps the list
    // from growing each time a section is built anew.
    m_follows.removeIf([](const auto& f) { return f.first.isNull(); });
    // Walking a copy keeps the loop valid if a sync causes follow() to append. The pointers in the
    // copy still turn null when their content is deleted, so the check inside the loop catches
    // content that an earlier sync removed.
    const auto follows = m_follows;
    for (const auto& [content, sync] : follows) {
        if (content)
            sync();
    }
}

// Registers a sync under the widget whose children it touches and runs it once straight away, so
// new controls start with the model's values. The sync holds raw pointers to those children. The
// QPointer to content is what stops it from being called after they are gone, so content has to be
// their ancestor.
void TrimToolColumn::follow(QWidget* content, std::function<void()> sync)
{
    m_follows.append({content, sync});
    sync();
}

// QSlider counts in whole numbers, so the row maps position v to lo + v * step, and back by
// rounding. For Warmth, 3500 to 9500 in steps of 10 gives positions 0 to 600, and the neutral 6500
// sits at 300. The step has to be above zero and should divide the range evenly, or the last
// position may miss hi.
void TrimToolColumn::addSliderRow(QWidget* content, QBoxLayout* into, const QString& title, const QString& accessible,
                                  double lo, double hi, double step, std::optional<double> neutral, std::function<double()> get,
                                  std::function<void(double)> set, std::function<QString(double)> text)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* label = new QLabel(title, content);
    // Fixed widths on both sides line the sliders up from row to row, even where the title is
    // empty, as with the freeze length.
    label->setFixedWidth(70);
    auto* slider = new QSlider(Qt::Horizontal, content);
    slider->setAccessibleName(accessible);
    slider->setFocusPolicy(Qt::TabFocus);
    // Rounded, not cut off: a quotient of decimal fractions can land a hair below the whole
    // number, and truncation would then lose the last step.
    const int steps = static_cast<int>(std::lround((hi - lo) / step));
    slider->setRange(0, steps);
    auto* value = new QLabel(content);
    value->setFixedWidth(44);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(label);
    row->addWidget(slider, 1);
    row->addWidget(value);
    into->addLayout(row);
    // The clamp takes off floating-point overshoot at the top end, so set never gets a value
    // beyond hi. Using content as the context object ends the connection when the content is
    // deleted.
    connect(slider, &QSlider::valueChanged, content, [=](int v) { set(std::clamp(lo + v * step, lo, hi)); });
    // The reset works on positions, not values, so the neutral value is converted first: 1 on the
    // Punch in row is position 0. A row without a neutral value gets no reset.
    if (neutral)
        DoubleClickReset::install(slider, static_cast<int>(std::lround((*neutral - lo) / step)));
    follow(content, [=] {
        const double now = get();
        // The label shows the model's exact value while the slider takes the nearest position:
        // 5234 on the Warmth row gives 173.4, so position 173, yet the label reads 5234K. With the
        // signal let through, the slider would write 5230 back to the model.
        const QSignalBlocker quiet(slider);
        slider->setValue(static_cast<int>(std::lround((std::clamp(now, lo, hi) - lo) / step)));
        value->setText(text(now));
    });
}

// A set of choice buttons, a slider shown in custom mode only, and a help line that depends on the
// mode. Each button is paired with its mode, which serves both to set the model on a press and to
// find the checked button on a sync.
QWidget* TrimToolColumn::makeLength()
{
    using Mode = TrimSheetModel::LengthMode;
    auto* content = new QWidget;
    QVBoxLayout* layout = toolContent(content);
    QHBoxLayout* rows[2] = {new QHBoxLayout, new QHBoxLayout};
    QList<std::pair<QPushButton*, Mode>> buttons;
    // Captures locals by reference, so it may run only while this method does. The handler inside
    // outlives the method and therefore copies mode.
    auto add = [&](const QString& title, Mode mode) {
        QPushButton* b = toolButton(title, content);
        b->setCheckable(true);
        b->setMinimumWidth(title == u"Auto" || title == u"Custom" ? 38 : 22);
        CheckedState::onChange(b, content, [this, mode](bool) {
            // Pressing Custom passes the window's present length, not the last custom one, so the
            // slider goes on from what is on screen.
            if (mode.kind == Mode::Kind::custom)
                m_model.setCustomLength(m_model.windowLength());
            else
                m_model.setMode(mode);
        });
        // Auto and the three shortest on the first row, the longer ones and Custom on the second.
        rows[buttons.size() < 4 ? 0 : 1]->addWidget(b);
        // Appended after the row is chosen, since the count so far decides the row: buttons 0 to 3
        // go up, the rest down.
        buttons.append({b, mode});
    };
    add(QStringLiteral("Auto"), Mode::automatic());
    for (const double v : TrimSheetModel::presetLengths)
        add(QStringLiteral("%1s").arg(v), Mode::fixed(v));
    add(QStringLiteral("Custom"), Mode::custom());
    for (QHBoxLayout* row : rows) {
        row->setSpacing(4);
        row->addStretch(1);
        layout->addLayout(row);
    }

    // The custom length reaches past a short clip (the window then ends at the clip's end), and
    // as far as a long one goes once it is read: the range follows the clip's duration.
    constexpr double shortest = 1;
    constexpr double step = 0.5;
    auto* customRow = new QWidget(content);
    auto* customLayout = new QHBoxLayout(customRow);
    customLayout->setContentsMargins(0, 0, 0, 0);
    customLayout->setSpacing(6);
    auto* slider = new QSlider(Qt::Horizontal, customRow);
    slider->setAccessibleName(QStringLiteral("Custom length"));
    // A click takes the keyboard too, so the arrows go on from where the pointer set it.
    slider->setFocusPolicy(Qt::StrongFocus);
    AccessibleValue::tellInSteps(slider, {shortest, step, 1, QStringLiteral("seconds")});
    auto* value = new QLabel(customRow);
    value->setFixedWidth(44);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    customLayout->addWidget(slider, 1);
    customLayout->addWidget(value);
    layout->addWidget(customRow);
    // Position 0 is 1 second and each step adds half a second, so position 18 sets 10 seconds.
    connect(slider, &QSlider::valueChanged, content, [this](int v) { m_model.setCustomLength(shortest + v * step); });
    QLabel* help = toolNote(QString(), content);
    layout->addWidget(help);

    follow(content, [=, this] {
        const TrimSheetModel& m = m_model;
        // Auto and the presets compare the whole mode, but Custom compares the kind alone: its
        // length is kept in customLength and changes with the slider.
        for (const auto& [b, mode] : buttons)
            CheckedState::show(b, mode.kind == Mode::Kind::custom ? m.mode.kind == mode.kind : m.mode == mode);
        const bool custom = m.mode.kind == Mode::Kind::custom;
        customRow->setVisible(custom);
        // A clip of 30 seconds or less gets 1 to 30, that is positions 0 to 58, and a 90 second
        // clip gets positions 0 to 178. A duration of 0 falls under the same floor, so the range
        // is never empty.
        const double longest = std::max(m.duration, 30.0);
        {
            // The blocker has to cover setRange as well: shrinking the range can move the slider,
            // and that move would be sent on as a new custom length.
            const QSignalBlocker quiet(slider);
            slider->setRange(0, static_cast<int>(std::lround((longest - shortest) / step)));
            slider->setValue(static_cast<int>(std::lround((std::clamp(m.customLength, shortest, longest) - shortest) / step)));
        }
        const auto seconds = [](double v) { return QLocale().toString(v, 'f', 1) + u's'; };
        value->setText(seconds(m.customLength));
        help->setText(m.mode.kind == Mode::Kind::automatic
                          ? QStringLiteral("Auto: each format trims from this start. Drag the window edges for a fixed length.")
                          : seconds(m.windowLength()) + QStringLiteral(" in every format. Drag the window or its edges."));
    });
    return content;
}

// Cutting, joining and rates for the speed sections, plus the shutter blur. What is shown depends
// on the number of sections: below two there is nothing to join or count, and the rate menu speaks
// for the clip as a whole.
QWidget* TrimToolColumn::makeSpeed()
{
    auto* content = new QWidget;
    QVBoxLayout* layout = toolContent(content);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    QPushButton* blade = toolButton(QStringLiteral("Blade"), content);
    blade->setCheckable(true);
    QPushButton* join = toolButton(QStringLiteral("Join"), content);
    QLabel* count = toolNote(QString(), content);
    count->setWordWrap(false);
    QPushButton* slowMo = toolButton(QStringLiteral("½× Slow-mo"), content);
    row->addWidget(blade);
    row->addWidget(join);
    row->addWidget(count);
    row->addWidget(slowMo);
    row->addStretch(1);
    layout->addLayout(row);

    auto* rateRow = new QHBoxLayout;
    auto* rateTitle = new QLabel(content);
    auto* rates = toolMenu(content);
    // Each item carries its rate as data, so the handler and the sync work with the number and not
    // with the label.
    for (const double r : TrimSheetModel::ratePresets)
        rates->addItem(Summary::rateLabel(r), r);
    rateRow->addWidget(rateTitle);
    rateRow->addWidget(rates, 1);
    layout->addLayout(rateRow);

    auto* shutterRow = new QWidget(content);
    auto* shutterLayout = new QHBoxLayout(shutterRow);
    shutterLayout->setContentsMargins(0, 0, 0, 0);
    auto* shutterTitle = new QLabel(QStringLiteral("Shutter"), shutterRow);
    shutterTitle->setFixedWidth(74);
    auto* shutter = toolMenu(shutterRow);
    shutter->setAccessibleName(QStringLiteral("Fast-section shutter blur"));
    // Items are added in the order of shutterChoices(), which lets the sync use the index from
    // shutterChoice() directly.
    for (const Summary::ShutterChoice& c : Summary::shutterChoices())
        shutter->addItem(c.title, c.amount);
    shutterLayout->addWidget(shutterTitle);
    shutterLayout->addWidget(shutter, 1);
    layout->addWidget(shutterRow);
    QLabel* blurNote = toolNote(QStringLiteral("True motion blur: fast sections average the real frames each moment spans, like an open shutter — 180° is the film look. The live preview shows a streak stand-in; the render does the real accumulation."), content);
    layout->addWidget(blurNote);
    QLabel* help = toolNote(QString(), content);
    layout->addWidget(help);
    QLabel* fpsNote = toolNote(QString(), content);
    layout->addWidget(fpsNote);

    // The model's tool decides the new state and the button's own flag is ignored, so a press
    // toggles correctly even if the tool was changed elsewhere.
    CheckedState::onChange(blade, content, [this](bool) {
        m_model.setTool(m_model.timelineTool == TrimSheetModel::Tool::blade ? TrimSheetModel::Tool::select : TrimSheetModel::Tool::blade);
        m_model.toolEdited(false);
    });
    // The index is held to at least 1: with the first section selected (0), or a negative
    // selection, removeBlade gets 1.
    connect(join, &QPushButton::clicked, content, [this] { m_model.removeBlade(std::max(m_model.selectedSection, 1)); });
    connect(slowMo, &QPushButton::clicked, content, [this] { m_model.setSelectedRate(0.5); });
    // activated fires on the user's choice only, also when the same item is picked again, so
    // setting the index in the sync does not come back here.
    connect(rates, &QComboBox::activated, content, [this, rates](int i) { m_model.setSelectedRate(rates->itemData(i).toDouble()); });
    connect(shutter, &QComboBox::activated, content, [this, shutter](int i) {
        m_model.rampBlur = shutter->itemData(i).toDouble();
        m_model.toolEdited(false);
    });
    follow(content, [=, this] {
        const TrimSheetModel& m = m_model;
        // Cutting and the slow-motion button need a clip with a duration and no extend mode. The
        // rate menu further down asks for the latter only.
        const bool canCut = m.extendMode == ClipExtendMode::none && m.duration > 0;
        const qsizetype n = m.sections.size();
        CheckedState::show(blade, m.timelineTool == TrimSheetModel::Tool::blade);
        blade->setEnabled(canCut);
        join->setVisible(n >= 2);
        count->setVisible(n >= 2);
        count->setText(QStringLiteral("%1 sections").arg(n));
        // From 48 fps up, half speed still has at least 24 source frames for each second shown.
        // frameRateNote uses the same limit, so the button and the note agree.
        slowMo->setVisible(m.sourceFPS >= 48);
        slowMo->setEnabled(canCut);
        // Sections count from 1 on screen and from 0 in the model: with three sections, index 1
        // reads "Section 2", and -1 is held to "Section 1".
        rateTitle->setText(n < 2 ? QStringLiteral("Speed")
                                 : QStringLiteral("Section %1").arg(std::min<qsizetype>(std::max(m.selectedSection, 0), n - 1) + 1));
        rates->setEnabled(m.extendMode == ClipExtendMode::none);
        {
            const QSignalBlocker quiet(rates);
            // findData needs an equal value, so the current rate is first mapped to a preset. For
            // a rate between two presets the menu shows the closest one while the model keeps its
            // own.
            rates->setCurrentIndex(rates->findData(Summary::nearestRatePreset(Summary::currentRate(m))));
        }
        shutterRow->setVisible(m.sectionsActive());
        blurNote->setVisible(m.sectionsActive());
        // The blur concerns fast sections, so the menu is enabled only if some rate is above 1.
        // The margin of 0.001 keeps rounding noise from counting.
        shutter->setEnabled(std::ranges::any_of(m.sections, [](const SpeedSection& s) { return s.rate > 1.001; }));
        {
            const QSignalBlocker quiet(shutter);
            shutter->setCurrentIndex(Summary::shutterChoice(m.rampBlur));
        }
        help->setText(n < 2 ? QStringLiteral("Blade (B) turns the pointer into a cutter — click the clip where you want each cut (two cuts = fast-in / middle / fast-out), then give each section its own speed. The ramps between are smoothed automatically.")
                            : QStringLiteral("Click a section to select it (highlighted white), then set its speed above. Blade (B) adds cuts; drag a mark to move one, Join removes it."));
        // frameRateNote sets this flag and returns an empty text when there is nothing to say,
        // which hides the label. The note turns green when the source has enough frames for real
        // slow motion.
        bool real = false;
        const QString note = Summary::frameRateNote(m, &real);
        fpsNote->setVisible(!note.isEmpty());
        fpsNote->setText(note);
        fpsNote->setStyleSheet(real ? QStringLiteral("color: #34c759;") : QString());
    });
    return content;
}

// Extending and the plain edits exclude each other on screen: with Loop or Ping-pong the panel
// with the playing time is shown, otherwise the one with Reverse and Freeze. The sync only hides a
// panel and leaves its values in the model alone.
QWidget* TrimToolColumn::makeTime()
{
    auto* content = new QWidget;
    QVBoxLayout* layout = toolContent(content);
    auto* extendRow = new QHBoxLayout;
    extendRow->addWidget(new QLabel(QStringLiteral("Extend"), content));
    auto* extend = toolMenu(content);
    // The enum is stored as an int in the item data. The handler casts it back, and the findData
    // call in the sync has to use the same cast to find a match.
    extend->addItem(QStringLiteral("Off"), static_cast<int>(ClipExtendMode::none));
    extend->addItem(QStringLiteral("Loop"), static_cast<int>(ClipExtendMode::loop));
    extend->addItem(QStringLiteral("Ping-pong"), static_cast<int>(ClipExtendMode::pingPong));
    extendRow->addWidget(extend, 1);
    layout->addLayout(extendRow);
    connect(extend, &QComboBox::activated, content, [this, extend](int i) {
        m_model.setExtendMode(static_cast<ClipExtendMode>(extend->itemData(i).toInt()));
    });

    auto* extended = new QWidget(content);
    auto* extendedLayout = new QVBoxLayout(extended);
    extendedLayout->setContentsMargins(0, 0, 0, 0);
    // The row's sync is registered under the panel that holds it, a child of content, so it ends
    // together with that panel.
    addSliderRow(extended, extendedLayout, QStringLiteral("Plays for"), QStringLiteral("Plays for"), 1, 30, 0.5, std::nullopt,
                 [this] { return m_model.playsFor; },
                 [this](double v) { m_model.playsFor = v; m_model.toolEdited(); },
                 [](double v) { return QLocale().toString(v, 'f', 1) + u's'; });
    QLabel* passes = toolNote(QString(), extended);
    extendedLayout->addWidget(passes);
    layout->addWidget(extended);

    auto* plain = new QWidget(content);
    auto* plainLayout = new QVBoxLayout(plain);
    plainLayout->setContentsMargins(0, 0, 0, 0);
    auto* reverse = new QCheckBox(QStringLiteral("Reverse"), plain);
    auto* freeze = new QCheckBox(QStringLiteral("Freeze last frame"), plain);
    for (QCheckBox* box : {reverse, freeze}) {
        box->setFocusPolicy(Qt::TabFocus);
        plainLayout->addWidget(box);
    }
    CheckedState::onChange(reverse, plain, [this](bool on) { m_model.reversed = on; m_model.toolEdited(); });
    CheckedState::onChange(freeze, plain, [this](bool on) { m_model.freezeOn = on; m_model.toolEdited(); });
    auto* freezeRow = new QWidget(plain);
    auto* freezeLayout = new QVBoxLayout(freezeRow);
    freezeLayout->setContentsMargins(0, 0, 0, 0);
    addSliderRow(freezeRow, freezeLayout, QString(), QStringLiteral("Freeze length"), 0.5, 5, 0.5, std::nullopt,
                 [this] { return m_model.freezeSeconds; },
                 [this](double v) { m_model.freezeSeconds = v; m_model.toolEdited(); },
                 [](double v) { return u'+' + QLocale().toString(v, 'f', 1) + u's'; });
    plainLayout->addWidget(freezeRow);
    layout->addWidget(plain);

    follow(content, [=, this] {
        const TrimSheetModel& m = m_model;
        {
            const QSignalBlocker quiet(extend);
            extend->setCurrentIndex(extend->findData(static_cast<int>(m.extendMode)));
        }
        const bool isExtended = m.extendMode != ClipExtendMode::none;
        extended->setVisible(isExtended);
        plain->setVisible(!isExtended);
        bool warning = false;
        // The warning is set when the playing time is not clearly longer than one pass, and the
        // text then turns orange.
        passes->setText(Summary::passesLine(m, &warning));
        passes->setStyleSheet(warning ? QStringLiteral("color: #ff9500;") : QString());
        CheckedState::show(reverse, m.reversed);
        CheckedState::show(freeze, m.freezeOn);
        freezeRow->setVisible(m.freezeOn);
    });
    return content;
}

// Rotation, mirroring and the punch-in. Rotation needs no reset of its own, as the fourth press
// brings the clip back to 0.
QWidget* TrimToolColumn::makeFrame()
{
    auto* content = new QWidget;
    QVBoxLayout* layout = toolContent(content);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    QPushButton* rotate = toolButton(QStringLiteral("Rotate"), content);
    QPushButton* flip = toolButton(QStringLiteral("Flip"), content);
    flip->setCheckable(true);
    row->addWidget(rotate);
    row->addWidget(flip);
    row->addStretch(1);
    layout->addLayout(row);
    connect(rotate, &QPushButton::clicked, content, [this] {
        // Keeps the count within 0 to 3, so a press at 270° (3) goes to 0 and not to 360°.
        m_model.quarterTurns = (m_model.quarterTurns + 1) % 4;
        m_model.toolEdited(false);
    });
    CheckedState::onChange(flip, content, [this](bool on) {
        m_model.mirrored = on;
        m_model.toolEdited(false);
    });
    auto* punchRow = new QWidget(content);
    auto* punchLayout = new QVBoxLayout(punchRow);
    punchLayout->setContentsMargins(0, 0, 0, 0);
    // 1 to 1.5 in steps of 0.05 gives positions 0 to 10. A double-click returns to 1, which is
    // position 0 and reads "Off".
    addSliderRow(punchRow, punchLayout, QStringLiteral("Punch in"), QStringLiteral("Punch in"), 1, 1.5, 0.05, 1,
                 [this] { return m_model.punch; }, [this](double v) { m_model.setPunch(v); },
                 [](double v) { return Summary::punchText(v); });
    QLabel* hint = toolNote(QStringLiteral("Drag the preview to position the punched window."), punchRow);
    punchLayout->addWidget(hint);
    layout->addWidget(punchRow);
    follow(content, [=, this] {
        const TrimSheetModel& m = m_model;
        rotate->setText(m.quarterTurns == 0 ? QStringLiteral("Rotate") : QStringLiteral("%1°").arg(m.quarterTurns * 90));
        CheckedState::show(flip, m.mirrored);
        // The punch-in is offered with no format chosen or with 16:9. The optional is tested
        // before it is read, since reading an empty one is undefined.
        punchRow->setVisible(!m.format || *m.format == RenderFormat::horizontal16x9);
        hint->setVisible(m.punch > 1.001);
    });
    return content;
}

// The step is 1/400 of the range, so 0 sits at position 200 for -1 to 1 and at position 0 for 0 to
// 1. The neutral value is 0 for each row, so a row's range has to contain it. Being defined in
// this source file, the template can be used only by methods here.
template <class Look, class Row>
void TrimToolColumn::addLookRows(QWidget* content, QBoxLayout* into, Look& look, std::span<const Row> rows)
{
    for (const Row& r : rows) {
        // Field and kind are copied, as the rows are a local table of the caller. The record is
        // captured by reference and has to live as long as the content does.
        addSliderRow(content, into, QString::fromUtf8(r.title), QString::fromUtf8(r.accessible), r.lo, r.hi, (r.hi - r.lo) / 400, 0,
                     [&look, f = r.field] { return look.*f; },
                     [this, &look, f = r.field](double v) { look.*f = v; m_model.toolEdited(false); },
                     [k = r.kind](double v) { return Summary::lookValueText(k, v); });
    }
}

// Slider rows for the lens record, a menu of stored presets, and a reset that is visible while the
// model reports a current lens.
QWidget* TrimToolColumn::makeLens()
{
    auto* content = new QWidget;
    QVBoxLayout* layout = toolContent(content);
    using V = Summary::LookValue;
    // Level is in degrees and moves by 10 / 400 = 0.025 a step, while the rows from -1 to 1 move
    // by 0.005.
    const LookRow<ClipLens> rows[] = {
        {"Vertical", "Vertical keystone", -1, 1, &ClipLens::keystoneV, V::keystone},
        {"Horizontal", "Horizontal keystone", -1, 1, &ClipLens::keystoneH, V::keystone},
        {"Level", "Horizon level (degrees)", -5, 5, &ClipLens::levelDegrees, V::level},
        {"Distortion", "Barrel distortion", -1, 1, &ClipLens::barrel, V::keystone},
        {"De-vignette", "Vignette removal", 0, 1, &ClipLens::vignetteRemoval, V::vignette},
    };
    // The sliders keep a reference to m_model.lens. Presets and the reset assign into that same
    // object, so the reference stays good.
    addLookRows(content, layout, m_model.lens, std::span<const LookRow<ClipLens>>(rows));
    auto* presetsRow = new QHBoxLayout;
    QPushButton* presets = toolButton(QStringLiteral("Presets"), content);
    auto* menu = new QMenu(presets);
    presets->setMenu(menu);
    // The menu is rebuilt each time it opens, so presets saved or deleted since then show up, and
    // Save is enabled by the lens as it is now.
    connect(menu, &QMenu::aboutToShow, content, [this, menu, content] {
        menu->clear();
        const auto stored = TrimLensPresets::read(Defaults::standard());
        for (const auto& [name, lens] : stored) {
            // Names are the user's own: shown as they are, never as markup or mnemonics.
            QAction* apply = menu->addAction(QString(name).replace(u'&', QStringLiteral("&&")));
            // The lens is copied into the action, because the list read above ends with this
            // handler, before an item can be chosen.
            connect(apply, &QAction::triggered, content, [this, lens] { m_model.lens = lens; m_model.toolEdited(false); });
        }
        if (!stored.isEmpty())
            menu->addSeparator();
        QAction* save = menu->addAction(QStringLiteral("Save Current as Preset…"));
        save->setEnabled(m_model.currentLens().has_value());
        connect(save, &QAction::triggered, content, [this, content] {
            // The callback reads currentLens() when it is called, not when the sheet opens.
            auto* sheet = new NameInputSheet(QStringLiteral("Save Lens Preset"), QStringLiteral("Name (e.g. DJI 24mm interior)"),
                                             QString(), [this](const QString& name) {
                                                 TrimLensPresets::save(Defaults::standard(), name, m_model.currentLens());
                                             }, content->window());
            sheet->setMessage(QStringLiteral("Saved app-wide — apply the same rig correction on any clip."));
            // open() returns at once, so the sheet lives on the heap and has to delete itself on
            // closing.
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            sheet->open();
        });
        if (!stored.isEmpty()) {
            QMenu* remove = menu->addMenu(QStringLiteral("Delete Preset"));
            for (const auto& entry : stored) {
                // Ampersands are doubled for display only: "A&B" is shown from "A&&B", while the
                // handler removes the plain stored name.
                const QString name = entry.first;
                QAction* gone = remove->addAction(QString(name).replace(u'&', QStringLiteral("&&")));
                connect(gone, &QAction::triggered, content, [name] { TrimLensPresets::remove(Defaults::standard(), name); });
            }
        }
    });
    QPushButton* reset = toolButton(QStringLiteral("Reset Lens"), content);
    presetsRow->addWidget(presets);
    presetsRow->addStretch(1);
    presetsRow->addWidget(reset);
    layout->addLayout(presetsRow);
    connect(reset, &QPushButton::clicked, content, [this] { m_model.lens = ClipLens{}; m_model.toolEdited(false); });
    follow(content, [=, this] { reset->setVisible(m_model.currentLens().has_value()); });
    return content;
}

// White balance by a dropper and two sliders. The check mark tells that a sample is stored, while
// Reset is visible when the model reports a current white balance.
QWidget* TrimToolColumn::makeColor()
{
    auto* content = new QWidget;
    QVBoxLayout* layout = toolContent(content);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    QPushButton* dropper = toolButton(QStringLiteral("White Balance"), content);
    connect(dropper, &QPushButton::clicked, content, [this] { m_model.armDropper(); });
    row->addWidget(dropper);
    QLabel* sampled = new QLabel(QStringLiteral("✓"), content);
    sampled->setStyleSheet(QStringLiteral("color: #34c759;"));
    QPushButton* reset = toolButton(QStringLiteral("Reset"), content);
    row->addWidget(sampled);
    row->addStretch(1);
    row->addWidget(reset);
    layout->addLayout(row);
    connect(reset, &QPushButton::clicked, content, [this] {
        // The sample and the two values are cleared together: a sample left behind would keep the
        // check mark beside neutral sliders.
        m_model.wbSample.reset();
        // These are the neutral values that the rows below use for their double-click, and
        // warmthText shows 6500 as a dash, so the places have to change together.
        m_model.wbTemp = 6500;
        m_model.wbTint = 0;
        m_model.toolEdited(false);
    });
    addSliderRow(content, layout, QStringLiteral("Warmth"), QStringLiteral("Color temperature"), 3500, 9500, 10, 6500,
                 [this] { return m_model.wbTemp; }, [this](double v) { m_model.wbTemp = v; m_model.toolEdited(false); },
                 [](double v) { return Summary::warmthText(v); });
    // Half steps over -100 to 100 give positions 0 to 400, with 0 at position 200.
    addSliderRow(content, layout, QStringLiteral("Tint"), QStringLiteral("Tint (green to magenta)"), -100, 100, 0.5, 0,
                 [this] { return m_model.wbTint; }, [this](double v) { m_model.wbTint = v; m_model.toolEdited(false); },
                 [](double v) { return Summary::tintText(v); });
    follow(content, [=, this] {
        dropper->setEnabled(m_model.duration > 0);
        sampled->setVisible(m_model.wbSample.has_value());
        reset->setVisible(m_model.currentWhiteBalance().has_value());
    });
    return content;
}

// Built like the lens section but without presets. The reset assigns a fresh record in place, so
// the rows' reference to m_model.light stays valid.
QWidget* TrimToolColumn::makeLight()
{
    auto* content = new QWidget;
    QVBoxLayout* layout = toolContent(content);
    using V = Summary::LookValue;
    // Shadows and Highlights start at 0 and cannot go negative, the others go both ways. Exposure
    // moves by 3 / 400 = 0.0075 stops a step.
    const LookRow<ClipLight> rows[] = {
        {"Exposure", "Exposure (stops)", -1.5, 1.5, &ClipLight::exposureEV, V::exposure},
        {"Shadows", "Lift shadows", 0, 1, &ClipLight::shadows, V::lift},
        {"Highlights", "Recover highlights", 0, 1, &ClipLight::highlights, V::lift},
        {"Contrast", "Contrast", -1, 1, &ClipLight::contrast, V::signedPercent},
        {"Vibrance", "Vibrance", -1, 1, &ClipLight::vibrance, V::signedPercent},
    };
    addLookRows(content, layout, m_model.light, std::span<const LookRow<ClipLight>>(rows));
    QPushButton* reset = toolButton(QStringLiteral("Reset Light"), content);
    // The alignment keeps the button at its own width, where the vertical layout would otherwise
    // stretch it across the column.
    layout->addWidget(reset, 0, Qt::AlignLeft);
    connect(reset, &QPushButton::clicked, content, [this] { m_model.light = ClipLight{}; m_model.toolEdited(false); });
    follow(content, [=, this] { reset->setVisible(m_model.currentLight().has_value()); });
    return content;
}
