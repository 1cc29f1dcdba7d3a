// The detail pane of the clip setup sheet: the current unit's preview box with its badges, its
// 9:16 framing, its settings and the action row. Rebuilt from the sheet's state whenever that
// changes; it keeps nothing of its own.
#include "Features/ClipSetup/ClipSetupSheet.h"

#include "Features/ClipSetup/ClipElapsedText.h"
#include "Features/ClipSetup/ClipFramingStrip.h"
#include "Features/ClipSetup/ClipSetupText.h"
#include "Features/ClipSetup/ClipThumb.h"
#include "Features/Shared/ActivitySpinner.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/GuideSheet.h"
#include "Features/Shared/PlayerView.h"
#include "Features/Shared/ReframePreviewPlayer.h"
#include "Features/Shared/SheetFonts.h"
#include "Features/Shared/SignalColors.h"
#include "Features/Shared/TextTone.h"
#include "Models/Listing/CameraMovePreset.h"
#include "Models/Listing/Project.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

QPushButton* detailButton(const QString& text, QWidget* parent)
{
    // An "&" in a title is shown as written, never taken as a mnemonic.
    auto* button = new QPushButton(QString(text).replace(u'&', QStringLiteral("&&")), parent);
    // In a dialog, push buttons are auto-default, and Return presses the focused one. Turned off
    // so that Return does not trigger whichever button was used last.
    button->setAutoDefault(false);
    return button;
}

// "Label  value" on one line of the settings form.
QWidget* labelledValue(const QString& label, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(clipSetupText(label, SheetFonts::Style::body, 1, row));
    layout->addStretch(1);
    auto* shown = clipSetupText(value, SheetFonts::Style::body, TextTone::secondary, row);
    // The same name in each row, so the value label can be found from its row.
    shown->setObjectName(QStringLiteral("value"));
    layout->addWidget(shown);
    return row;
}

// The interactive twin of labelledValue(). Adding the control to the layout makes the row its
// parent, so it is deleted together with the row.
QWidget* labelledControl(const QString& label, QWidget* control, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(clipSetupText(label, SheetFonts::Style::body, 1, row));
    layout->addStretch(1);
    layout->addWidget(control);
    return row;
}

// The style a studio preset stores on the shot; every format shares it.
MotionStyle presetStyle(CameraMovePreset preset)
{
    // There is no default case, so a compiler can warn when a preset is added without a style. The
    // return after the switch covers a value outside the enumeration.
    switch (preset) {
    case CameraMovePreset::staticHold:
        return MotionStyle::staticAmbient;
    case CameraMovePreset::pushIn:
        return MotionStyle::pushIn;
    case CameraMovePreset::pullBack:
        return MotionStyle::pullBack;
    case CameraMovePreset::panRight:
        return MotionStyle::panRight;
    case CameraMovePreset::panLeft:
        return MotionStyle::panLeft;
    case CameraMovePreset::rise:
        return MotionStyle::tiltUp;
    case CameraMovePreset::drop:
        return MotionStyle::tiltDown;
    case CameraMovePreset::establishSettle:
        return MotionStyle::auto_;
    }
    return MotionStyle::auto_;
}

// These words are short because the submenu's title already names the family. Tilt and crane both
// give "Up" and "Down", so a word is ambiguous when shown outside its group.
QString moveWord(BRollMove move)
{
    switch (move) {
    case BRollMove::orbitLeft:
        return QStringLiteral("Left");
    case BRollMove::orbitRight:
        return QStringLiteral("Right");
    case BRollMove::tiltUp:
    case BRollMove::craneUp:
        return QStringLiteral("Up");
    case BRollMove::tiltDown:
    case BRollMove::craneDown:
        return QStringLiteral("Down");
    default:
        return enumLabel(move);
    }
}

// Serves two places in the move menu: as a submenu's title, and as the entry itself when a group
// holds a single move.
QString groupTitle(BRollMoveGroup group)
{
    switch (group) {
    case BRollMoveGroup::push:
        return QStringLiteral("Push in");
    case BRollMoveGroup::pull:
        return QStringLiteral("Pull back");
    default:
        return enumLabel(group);
    }
}

void clearLayout(QLayout* layout)
{
    // Index 0 each time, since taking an item shifts the rest down. The loop ends when the layout
    // is empty, and the layout itself stays usable.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // Out of the pane at once, deleted later: the button whose click led here may still
            // be inside its signal.
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            // Widgets in a nested layout belong to the surrounding widget, not to that layout.
            // Deleting the layout alone would leave them on screen, so it is emptied first.
            clearLayout(inner);
        }
        // For a nested layout the item is the layout itself. For a widget it is just the wrapper,
        // so the widget lives on until its deferred deletion.
        delete item;
    }
}

}  // namespace

// Call this before clearLayout(), which would otherwise delete the player views along with the
// pane. Giving them the sheet as parent also takes them out of the layout that held them. They
// stay hidden until previewContent() places them again.
void ClipSetupSheet::detachPlayers()
{
    // The players' views live on; only what is around them is made again.
    if (m_playerView) {
        m_playerView->hide();
        m_playerView->setParent(this);
    }
    if (m_reframePlayer) {
        m_reframePlayer->hide();
        m_reframePlayer->setParent(this);
    }
}

void ClipSetupSheet::fillDetail()
{
    detachPlayers();
    clearLayout(m_detailLayout);
    // These point to widgets that were just scheduled for deletion. Cleared here, they also make
    // refreshPreview() return at once if the pane stays empty.
    m_previewBox = nullptr;
    m_actionHolder = nullptr;
    m_renderClock = nullptr;
    m_clockTimer.stop();
    // While the units are being built, or when none is current, the pane is left empty with the
    // clock stopped.
    const auto unit = m_model.currentUnit();
    if (m_model.building() || !unit)
        return;

    auto* title = clipSetupText(unit->label, SheetFonts::Style::headline, 1, m_detail);
    title->setObjectName(QStringLiteral("detailTitle"));
    m_detailLayout->addWidget(title, 0, Qt::AlignHCenter);

    auto* scroll = new QScrollArea(m_detail);
    scroll->setAccessibleName(QStringLiteral("Settings of ") + unit->label);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 4);
    stack->setSpacing(14);

    m_previewBox = new QWidget(content);
    m_previewBox->setObjectName(QStringLiteral("previewBox"));
    // The box keeps a fixed height, so swapping a thumbnail for a player does not move the
    // settings below it.
    m_previewBox->setFixedHeight(m_model.format() == RenderFormat::horizontal16x9 ? 230 : 260);
    // A plain child widget does not paint its window colour unless this is set. The fill is the
    // text colour at 8% opacity, so it follows a light or dark palette.
    m_previewBox->setAutoFillBackground(true);
    QPalette box = m_previewBox->palette();
    QColor fill = box.color(QPalette::WindowText);
    fill.setAlphaF(0.08f);
    box.setColor(QPalette::Window, fill);
    m_previewBox->setPalette(box);
    auto* boxLayout = new QStackedLayout(m_previewBox);
    // Shows the layers together, which lets a badge lie over the thumbnail. The default mode would
    // show one layer at a time.
    boxLayout->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(m_previewBox);

    // A null result means the unit has nothing to frame, and no gap is left for it. The settings
    // form below works the same way.
    if (QWidget* crop = cropControl(*unit))
        stack->addWidget(crop);
    if (QWidget* form = paramControls(*unit))
        stack->addWidget(form);
    stack->addStretch(1);
    scroll->setWidget(content);
    m_detailLayout->addWidget(scroll, 1);
    // Placed under the scroll area instead of inside it, so the buttons stay in view however long
    // the settings are.
    m_actionHolder = new QWidget(m_detail);
    auto* holder = new QVBoxLayout(m_actionHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    m_detailLayout->addWidget(m_actionHolder);
    // Comes last because it fills the two holders made above and returns without doing anything if
    // either is missing.
    refreshPreview();
}

// Remakes just the preview and the action row. The settings form is untouched, so a status change
// does not disturb its scroll position or a length being typed.
void ClipSetupSheet::refreshPreview()
{
    const auto unit = m_model.currentUnit();
    if (!m_previewBox || !m_actionHolder || !unit)
        return;
    // Needed again here, because on a refresh without fillDetail() a player may still sit in the
    // box that is about to be cleared.
    detachPlayers();
    clearLayout(m_previewBox->layout());
    clearLayout(m_actionHolder->layout());
    m_renderClock = nullptr;
    m_clockTimer.stop();
    // A unit that is not AI counts as pending, without a lookup by its cache key.
    const Status state = ClipSetup::isAI(*unit) ? status(unit->cacheKey) : Status::pending;
    previewContent(*unit, state);
    m_actionHolder->layout()->addWidget(actionRow(*unit, state));
    // previewContent() sets the clock label just for a running render with a known start, so in
    // other states the timer stays stopped.
    if (m_renderClock)
        m_clockTimer.start();
}

// Picks one of two pictures of the unit: its player if there is one, which ends the method at
// once, or a dimmed still with a badge telling what is being waited for. Expects the box to be
// empty, as refreshPreview() leaves it.
void ClipSetupSheet::previewContent(const ClipUnit& unit, Status state)
{
    // The cast is unchecked and relies on fillDetail() having given the box a stacked layout.
    auto* layout = static_cast<QStackedLayout*>(m_previewBox->layout());
    const Project* project = listing();
    const std::optional<FileRef> folder = project ? project->folderRef : std::nullopt;
    const auto dimmed = [&] {
        auto* thumb = new ClipThumb(unit.thumbnailPath, folder, QSize(), 8, m_previewBox);
        thumb->setOpacity(0.5);
        return thumb;
    };
    // One view is made on first use and then shared by the studio and AI players, with its media
    // player swapped each time. The show() is needed because detachPlayers() hid the view.
    const auto player = [&](QMediaPlayer* media) {
        if (!m_playerView)
            m_playerView = new PlayerView(nullptr, this);
        m_playerView->setPlayer(media);
        m_playerView->setParent(m_previewBox);
        layout->addWidget(m_playerView);
        m_playerView->show();
    };
    QWidget* overlay = nullptr;
    if (std::holds_alternative<ClipUnit::Studio>(unit.kind)) {
        if (m_studioPlayer) {
            player(m_studioPlayer);
            return;
        }
        layout->addWidget(dimmed());
        if (m_studioRendering)
            overlay = badge(QStringLiteral("Previewing…"), true, false);
    } else if (std::holds_alternative<ClipUnit::Reframe>(unit.kind)) {
        if (m_reframePlayer) {
            m_reframePlayer->setParent(m_previewBox);
            layout->addWidget(m_reframePlayer);
            m_reframePlayer->show();
            return;
        }
        layout->addWidget(dimmed());
        overlay = badge(QStringLiteral("Framing…"), true, false);
    } else {
        // A ready clip whose player does not exist yet falls through to the still. It gets no
        // badge, since the switch below has no case for ready.
        if (state == Status::ready && m_aiPlayer) {
            player(m_aiPlayer);
            return;
        }
        const auto partner = ClipSetupLanes::partnerPath(unit);
        // A pair shows both of its frames; a missing or empty partner path falls back to the
        // single still.
        if (partner && !partner->isEmpty())
            layout->addWidget(pairFrames(unit));
        else
            layout->addWidget(dimmed());
        switch (state) {
        case Status::queued:
            overlay = badge(QStringLiteral("Queued"), true, false);
            break;
        case Status::rendering: {
            // Without a queue or a known start the badge keeps its plain "Rendering…" text, with
            // no running time.
            const auto start = m_services.queue ? m_services.queue->startDate(unit.cacheKey) : std::nullopt;
            overlay = badge(QStringLiteral("Rendering…"), true, false);
            if (start) {
                m_renderClock = overlay->findChild<QLabel*>(QStringLiteral("badgeText"));
                // The start is kept on the label itself, so it disappears with the label and
                // cannot be applied to another unit's clock.
                m_renderClock->setProperty("startMs", start->toMSecsSinceEpoch());
                QFont mono = m_renderClock->font();
                // Digits of equal width keep the centred badge from shifting as the seconds
                // change. The style hint finds a substitute where no family has this name.
                mono.setFamily(QStringLiteral("monospace"));
                mono.setStyleHint(QFont::Monospace);
                m_renderClock->setFont(mono);
                // Writes the time at once, so the badge does not wait for the timer's first tick.
                tickRenderClock();
            }
            break;
        }
        case Status::failed:
            overlay = badge(QStringLiteral("Render failed — try again"), false, true);
            break;
        default:
            break;
        }
    }
    if (overlay) {
        layout->addWidget(overlay);
        overlay->raise();
    }
}

// Makes an overlay with a small dark plate in its centre. The holder fills the preview box while
// the plate shrinks to its contents. Spinner and warning mark are independent flags, though the
// callers here set one of them at a time.
QWidget* ClipSetupSheet::badge(const QString& text, bool spinner, bool failed)
{
    auto* holder = new QWidget(m_previewBox);
    // Lets clicks pass through the overlay to whatever lies beneath it.
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    holder->setObjectName(QStringLiteral("badge"));
    auto* centre = new QGridLayout(holder);
    auto* plate = new QFrame(holder);
    plate->setObjectName(QStringLiteral("badgePlate"));
    // The ID selector confines the style to the plate; without it, the background would also be
    // applied to the labels inside.
    plate->setStyleSheet(QStringLiteral("#badgePlate { background: rgba(0,0,0,115); border-radius: 8px; }"));
    auto* column = new QVBoxLayout(plate);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(failed ? 6 : 8);
    if (spinner)
        column->addWidget(new ActivitySpinner(plate), 0, Qt::AlignHCenter);
    if (failed) {
        auto* mark = clipSetupText(QStringLiteral("⚠"), SheetFonts::Style::title3, 1, plate);
        TextTone::set(mark, SignalColors::red());
        column->addWidget(mark, 0, Qt::AlignHCenter);
    }
    auto* label = clipSetupText(text, SheetFonts::Style::caption, TextTone::secondary, plate);
    // previewContent() finds the label by this name to turn it into the render clock, so the two
    // must change together.
    label->setObjectName(QStringLiteral("badgeText"));
    column->addWidget(label, 0, Qt::AlignHCenter);
    centre->addWidget(plate, 0, 0, Qt::AlignCenter);
    return holder;
}

void ClipSetupSheet::tickRenderClock()
{
    if (!m_renderClock)
        return;
    const qint64 start = m_renderClock->property("startMs").toLongLong();
    // Measured from the start each time rather than by counting ticks, so a late or missed tick
    // causes no drift. A start 65400 ms ago gives 65.4 seconds, shown as "1:05".
    const double seconds = double(m_services.clock->now().toMSecsSinceEpoch() - start) / 1000.0;
    m_renderClock->setText(QStringLiteral("Rendering… ") + clipElapsedText(seconds));
}

// Shows the pair's two stills side by side with an arrow between them, each in a column with its
// letter below. Both columns have the same stretch, so the stills share the width equally.
QWidget* ClipSetupSheet::pairFrames(const ClipUnit& unit)
{
    const Project* project = listing();
    const std::optional<FileRef> folder = project ? project->folderRef : std::nullopt;
    auto* row = new QWidget(m_previewBox);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    const auto frame = [&](const QString& path, const QString& caption) {
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        auto* thumb = new ClipThumb(path, folder, QSize(), 6, row);
        thumb->setOpacity(0.85);
        thumb->setMinimumSize(120, 80);
        column->addWidget(thumb, 1);
        column->addWidget(clipSetupText(caption, SheetFonts::Style::caption2, TextTone::secondary, row), 0, Qt::AlignHCenter);
        layout->addLayout(column, 1);
    };
    frame(unit.thumbnailPath, QStringLiteral("A"));
    layout->addWidget(clipSetupText(QStringLiteral("→"), SheetFonts::Style::body, TextTone::secondary, row));
    // The caller has already checked that the partner path is there; the empty fallback just
    // satisfies the optional.
    frame(ClipSetupLanes::partnerPath(unit).value_or(QString()), QStringLiteral("B"));
    return row;
}

// Chooses the framing control for the open format. A 16:9 sheet has none, a reframe gets the
// two-window pan, and other units get one crop strip for each target. The result has no parent
// yet; fillDetail() gives it one by adding it to the layout.
QWidget* ClipSetupSheet::cropControl(const ClipUnit& unit)
{
    const Project* project = listing();
    if (!project || m_model.format() == RenderFormat::horizontal16x9)
        return nullptr;
    if (std::holds_alternative<ClipUnit::Reframe>(unit.kind)) {
        // The unit's photo may no longer be in the listing, and then there is nothing to frame.
        const auto index = ClipSetup::photoIndex(project->photos, unit);
        return index ? panControl(*index) : nullptr;
    }
    if (const auto* studio = std::get_if<ClipUnit::Studio>(&unit.kind); studio && studio->isVideo)
        return nullptr;  // a video is framed in the trim window
    const QList<ClipSetupLanes::CropTarget> targets = ClipSetupLanes::cropTargets(project->photos, unit);
    return targets.isEmpty() ? nullptr : cropStrips(targets);
}

QWidget* ClipSetupSheet::panControl(int photoIndex)
{
    const Project* project = listing();
    const ProjectPhoto& shot = project->photos.at(photoIndex);
    // The end centre alone decides between the modes: absent means a fixed crop, present means a
    // pan, even if both centres are equal.
    const bool isStatic = !shot.clip.verticalCropEndX.has_value();
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(clipSetupText(QStringLiteral("9:16 pan — drag A (start) & B (end)"), SheetFonts::Style::caption,
                                  TextTone::secondary, box));
    head->addStretch(1);
    auto* autoButton = detailButton(QStringLiteral("Auto"), box);
    // The handler keeps the index and looks the listing up again on each click, since a reference
    // taken now could be stale by then. The range check covers a listing that has become shorter.
    connect(autoButton, &QPushButton::clicked, this, [this, photoIndex] {
        const Project* p = listing();
        if (!p || photoIndex >= p->photos.size())
            return;
        const auto [a, b] = ClipSetupLanes::autoPan(p->photos.at(photoIndex).bRollMove);
        editShot(photoIndex, [a, b](ProjectPhoto& photo) {
            photo.clip.verticalCropCenterX = a;
            photo.clip.verticalCropEndX = b;
        });
    });
    head->addWidget(autoButton);
    auto* staticButton = detailButton(QStringLiteral("Static"), box);
    staticButton->setEnabled(!isStatic);
    // Removes the end and leaves the start, so the crop stays where A was.
    connect(staticButton, &QPushButton::clicked, this,
            [this, photoIndex] { editShot(photoIndex, [](ProjectPhoto& photo) { photo.clip.verticalCropEndX.reset(); }); });
    head->addWidget(staticButton);
    layout->addLayout(head);
    auto* strip = new ClipFramingStrip(ClipFramingStrip::Mode::pan, shot.path, project->folderRef, box);
    const double a = shot.clip.verticalCropCenterX.value_or(0.5);
    // Without an end, B is placed on A. A static crop at 0.3 gives 0.3 and 0.3, so both windows
    // lie on top of each other.
    strip->setCentres(a, shot.clip.verticalCropEndX.value_or(a));
    connect(strip, &ClipFramingStrip::committed, this, [this, photoIndex](int window, double centre) {
        editShot(photoIndex, [window, centre](ProjectPhoto& photo) {
            // Dragging B on a static crop stores an end for the first time, which is what turns
            // the crop into a pan.
            if (window == 0)
                photo.clip.verticalCropCenterX = centre;
            else
                photo.clip.verticalCropEndX = centre;
        });
    });
    layout->addWidget(strip);
    layout->addWidget(clipSetupText(isStatic ? QStringLiteral("Static crop from the 16:9 clip — drag B to add a moving pan.")
                                          : QStringLiteral("Panning A → B across the 16:9 clip."),
                                    SheetFonts::Style::caption2, TextTone::tertiary, box));
    layout->addWidget(clipSetupText(QStringLiteral("Reused clips are cropped from 16:9, so slightly softer than a native vertical."),
                                    SheetFonts::Style::caption2, TextTone::tertiary, box));
    return box;
}

QWidget* ClipSetupSheet::cropStrips(const QList<ClipSetupLanes::CropTarget>& targets)
{
    const Project* project = listing();
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // A pair has two stills to frame, so the wording changes and each strip gets its label. With a
    // single target the labels would add nothing.
    const bool several = targets.size() >= 2;
    layout->addWidget(clipSetupText(several ? QStringLiteral("9:16 crop — frame EACH shot of the pair (keep shared content in both)")
                                         : QStringLiteral("9:16 crop — drag to frame"),
                                    SheetFonts::Style::caption, TextTone::secondary, box));
    for (const ClipSetupLanes::CropTarget& target : targets) {
        const ProjectPhoto& still = project->photos.at(target.index);
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        if (several)
            head->addWidget(clipSetupText(target.label, SheetFonts::Style::caption2, TextTone::secondary, box));
        head->addStretch(1);
        auto* centre = detailButton(QStringLiteral("Center"), box);
        // There is nothing to centre when the crop is unset or already at 0.5.
        centre->setEnabled(still.clip.verticalCropCenterX.value_or(0.5) != 0.5);
        // Copied out because the handlers outlive both the loop and the target list.
        const int index = target.index;
        connect(centre, &QPushButton::clicked, this,
                [this, index] { editShot(index, [](ProjectPhoto& photo) { photo.clip.verticalCropCenterX = 0.5; }); });
        head->addWidget(centre);
        auto* advanced = detailButton(QStringLiteral("Advanced…"), box);
        advanced->setEnabled(bool(m_services.moveEditor));
        // The ID is captured by value here, where the other handlers take the index, so the editor
        // opens the same photo even if the order has changed.
        connect(advanced, &QPushButton::clicked, this, [this, id = still.id] { openMoveEditor(id); });
        head->addWidget(advanced);
        layout->addLayout(head);
        auto* strip = new ClipFramingStrip(ClipFramingStrip::Mode::crop, target.path, project->folderRef, box);
        strip->setObjectName(QStringLiteral("cropStrip") + target.label);
        // Replaces the strip's general name, so a screen reader can tell the pair's two strips
        // apart.
        if (several)
            strip->setAccessibleName(QStringLiteral("9:16 crop ") + target.label);
        strip->setCentres(still.clip.verticalCropCenterX.value_or(0.5));
        connect(strip, &ClipFramingStrip::committed, this, [this, index](int, double value) {
            editShot(index, [value](ProjectPhoto& photo) { photo.clip.verticalCropCenterX = value; });
        });
        layout->addWidget(strip);
    }
    return box;
}

// Offers the two engines as a pair of toggles. Which one appears pressed is the caller's choice,
// made from the kind of unit on show, and is not read from the shot's stored engine.
QWidget* ClipSetupSheet::engineRow(int photoIndex, bool aiShown)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(clipSetupText(QStringLiteral("Engine"), SheetFonts::Style::body, 1, row));
    layout->addStretch(1);
    // An exclusive pair: a press on the engine already shown changes nothing.
    auto* group = new QButtonGroup(row);
    group->setExclusive(true);
    const auto choice = [&](const QString& text, MotionEngine engine, bool shown) {
        auto* button = detailButton(text, row);
        button->setCheckable(true);
        button->setChecked(shown);
        group->addButton(button);
        CheckedState::onChange(button, this, [this, photoIndex, engine](bool on) {
            // A switch changes both buttons; acting on the one that turned on writes the shot
            // once.
            if (on)
                editShot(photoIndex, [engine](ProjectPhoto& photo) { photo.clipEngine = engine; });
        });
        layout->addWidget(button);
    };
    choice(QStringLiteral("Zivado Veziva — free"), MotionEngine::studioMotion, !aiShown);
    choice(QStringLiteral("AI Cinematic — Kling"), MotionEngine::aiCinematic, aiShown);
    return row;
}

// Builds the settings form for the current unit, or returns null when its photo is not in the
// listing. Studio units are handed to studioParams(). AI units and reframes continue below, where
// the rows depend on whether the unit is a pair, a reframe or a single B-roll shot.
QWidget* ClipSetupSheet::paramControls(const ClipUnit& unit)
{
    const Project* project = listing();
    if (!project)
        return nullptr;
    const auto found = ClipSetup::photoIndex(project->photos, unit);
    if (!found)
        return nullptr;
    const int index = *found;
    const ProjectPhoto& shot = project->photos.at(index);
    auto* form = new QFrame;
    form->setObjectName(QStringLiteral("shotForm"));
    form->setFrameShape(QFrame::StyledPanel);
    auto* rows = new QVBoxLayout(form);
    rows->setContentsMargins(12, 8, 12, 8);
    rows->setSpacing(8);
    if (std::holds_alternative<ClipUnit::Studio>(unit.kind))
    {
        // The return value can be ignored, since the rows are added to this form's own layout.
        studioParams(unit, index, rows);
        return form;
    }

    const auto partner = ClipSetupLanes::partnerPath(unit);
    const bool hasSecond = partner && !partner->isEmpty();
    const bool isReframe = std::holds_alternative<ClipUnit::Reframe>(unit.kind);
    // Reuse makes sense just outside 16:9. A unit already being reframed keeps the box, so that
    // the choice can be undone.
    const bool showReuse = m_model.format() != RenderFormat::horizontal16x9 && (unit.reframeEligible || isReframe);
    // The last unit has no next shot to pair with: of four units, indexes 0 to 2 show the box and
    // 3 does not. An existing pair shows it regardless, so that it can be dissolved.
    const bool showPair = hasSecond || m_model.selected() < m_model.units().size() - 1;

    auto* report = detailButton(QStringLiteral("Report this prompt…"), form);
    // The unit is captured by copy, so the report describes the unit this form was built for.
    connect(report, &QPushButton::clicked, this, [this, unit] { reportPrompt(unit); });
    rows->addWidget(report, 0, Qt::AlignLeft);

    if (showReuse) {
        auto* reuse = new QCheckBox(QStringLiteral("Reuse horizontal clip — free (default)"), form);
        // An unset choice shows what the planner did: ticked for a reframe, unticked otherwise.
        // The tick is set before the handler is attached, so filling the form writes nothing.
        reuse->setChecked(shot.reframeFromHorizontal.value_or(isReframe));
        CheckedState::onChange(reuse, this,
                               [this, index](bool on) { editShot(index, [on](ProjectPhoto& photo) { photo.reframeFromHorizontal = on; }); });
        rows->addWidget(reuse);
    }
    if (showPair && !isReframe) {
        auto* pairRow = new QHBoxLayout;
        auto* pair = new QCheckBox(QStringLiteral("Hero pair with next shot"), form);
        pair->setChecked(shot.pairedWithID.has_value());
        CheckedState::onChange(pair, this, [this, index, id = shot.id](bool on) {
            const Project* p = listing();
            // Unticking, or finding no partner, gives an empty ID, and writing that clears the
            // pairing. The guide opens only when a pair was really made.
            const std::optional<QUuid> partnerID = on && p ? p->nextFactoryPairPartnerID(id) : std::nullopt;
            editShot(index, [partnerID](ProjectPhoto& photo) { photo.pairedWithID = partnerID; });
            if (on && partnerID && HeroPairGuide::shouldAutoShow())
                showGuide(true);
        });
        pairRow->addWidget(pair);
        pairRow->addStretch(1);
        auto* help = detailButton(QStringLiteral("?"), form);
        help->setFlat(true);
        help->setAccessibleName(QStringLiteral("Choosing Hero Pairs"));
        connect(help, &QPushButton::clicked, this, [this] { showGuide(true); });
        pairRow->addWidget(help);
        rows->addLayout(pairRow);
    }
    // The engine can be changed for a single B-roll shot alone; a pair or a reframe gets no such
    // row.
    if (!hasSecond && !isReframe)
        rows->addWidget(engineRow(index, true));

    if (isReframe) {
        rows->addWidget(labelledValue(QStringLiteral("Source"), QStringLiteral("Reused 16:9 · pan in crop above"), form));
    } else if (hasSecond) {
        rows->addWidget(labelledValue(QStringLiteral("Move"), QStringLiteral("Hero pair — A→B interpolation"), form));
    } else {
        auto* moveButton = detailButton(enumLabel(shot.bRollMove), form);
        moveButton->setObjectName(QStringLiteral("moveMenu"));
        auto* menu = new QMenu(moveButton);
        menu->addAction(QStringLiteral("Which Move Where?…"), this, [this] { showGuide(false); });
        menu->addSeparator();
        // The shared handler for the menu's moves: it stores the move first, then may open the
        // guide.
        const auto pick = [this, index](BRollMove move) {
            editShot(index, [move](ProjectPhoto& photo) { photo.bRollMove = move; });
            if (BRollMoveGuide::shouldAutoShow())
                showGuide(false);
        };
        for (const BRollMoveGroup group : enumAllCases<BRollMoveGroup>()) {
            const QList<BRollMove> members = BRollMoves::moves(group);
            QMenu* target = menu;
            // A group with a single move goes straight into the main menu under the group's title.
            // Larger groups open a submenu, where moveWord() is clear enough.
            if (members.size() > 1)
                target = menu->addMenu(groupTitle(group));
            for (const BRollMove move : members) {
                QAction* action = target->addAction(members.size() > 1 ? moveWord(move) : groupTitle(group),
                                                    this, [pick, move] { pick(move); });
                action->setCheckable(true);
                action->setChecked(move == shot.bRollMove);
            }
        }
        moveButton->setMenu(menu);
        rows->addWidget(labelledControl(QStringLiteral("Move"), moveButton, form));
    }
    auto* length = new QSpinBox(form);
    length->setRange(3, 15);
    length->setSuffix(QStringLiteral("s"));
    // The fraction is cut off and the range then applies, so 4.8 shows as 4 and 2 as 3. This
    // happens before the connection is made, so the adjusted number is not written back until the
    // user changes it.
    length->setValue(int(shot.clipSeconds.value_or(unit.onScreenSeconds)));
    length->setAccessibleName(QStringLiteral("Length"));
    length->setKeyboardTracking(false);  // a typed length is written once
    connect(length, &QSpinBox::valueChanged, this,
            [this, index](int seconds) { editShot(index, [seconds](ProjectPhoto& photo) { photo.clipSeconds = seconds; }); });
    rows->addWidget(labelledControl(QStringLiteral("Length"), length, form));
    return form;
}

// Fills the rows of a studio unit's form and returns that form. A video gets read-only lines,
// because its length comes from its own tools; a still gets the engine choice, camera move and
// length. The caller must have checked that the listing exists and the index is valid.
QWidget* ClipSetupSheet::studioParams(const ClipUnit& unit, int photoIndex, QVBoxLayout* rows)
{
    const ProjectPhoto& shot = listing()->photos.at(photoIndex);
    QWidget* form = rows->parentWidget();
    const auto* studio = std::get_if<ClipUnit::Studio>(&unit.kind);
    if (studio && studio->isVideo) {
        if (const auto summary = ClipSetupLanes::videoToolsSummary(shot)) {
            rows->addWidget(labelledValue(QStringLiteral("Clip"), QStringLiteral("Video · ") + *summary, form));
            // Extending takes precedence: a clip that is both extended and time-remapped shows the
            // extended length alone.
            if (shot.clip.extendMode != ClipExtendMode::none) {
                rows->addWidget(labelledValue(QStringLiteral("On screen"),
                                              QString::asprintf("%.1fs (filled by extend)",
                                                                shot.clipSeconds.value_or(unit.onScreenSeconds)),
                                              form));
            } else if (shot.isTimeRemapped()) {
                // With a trim, the shown time is worked out from the trimmed length. Without one,
                // the unit's own on-screen time is used.
                const double shown = shot.clip.trimLength ? shot.onScreenSeconds(*shot.clip.trimLength) : unit.onScreenSeconds;
                rows->addWidget(labelledValue(QStringLiteral("On screen"), QString::asprintf("%.1fs (set by tools)", shown), form));
            }
        } else {
            rows->addWidget(labelledValue(QStringLiteral("Clip"), QStringLiteral("Video — plays its own footage"), form));
        }
        rows->addWidget(clipSetupText(QStringLiteral("Trim & clip tools: right-click ▸ Trim."), SheetFonts::Style::caption2,
                                      TextTone::secondary, form));
        return form;
    }
    if (laneHasClipEngine(m_model.format()))
        rows->addWidget(engineRow(photoIndex, false));
    auto* moveButton = detailButton(enumLabel(shot.motionStyle), form);
    moveButton->setObjectName(QStringLiteral("cameraMoveMenu"));
    auto* menu = new QMenu(moveButton);
    for (const CameraMovePreset preset : enumAllCases<CameraMovePreset>()) {
        // The handler reads the crop centre and energy when clicked, so a crop dragged after the
        // menu was built still counts.
        QAction* action = menu->addAction(enumLabel(preset), this, [this, preset, photoIndex] {
            const Project* p = listing();
            if (!p || photoIndex >= p->photos.size())
                return;
            const RenderFormat format = m_model.format();
            const MotionEnergy energy = p->style(format).motionEnergy;
            // The crop centre serves as the subject's position, and an unset one counts as the
            // middle, 0.5.
            const CameraMove move = CameraMovePresets::move(
                preset, p->photos.at(photoIndex).clip.verticalCropCenterX.value_or(0.5), energy);
            editShot(photoIndex, [preset, move, format](ProjectPhoto& photo) {
                // The open format's move alone is replaced, so the other format keeps its own. The
                // style set below is shared by both.
                if (format == RenderFormat::horizontal16x9)
                    photo.horizontalMove = move;
                else
                    photo.verticalMove = move;
                photo.motionStyle = presetStyle(preset);
            });
        });
        action->setCheckable(true);
        // The tick is found from the shared style, not from the stored move, so it can show a
        // preset that was picked in the other format.
        action->setChecked(presetStyle(preset) == shot.motionStyle);
    }
    moveButton->setMenu(menu);
    rows->addWidget(labelledControl(QStringLiteral("Camera move"), moveButton, form));
    auto* length = new QSpinBox(form);
    // A still may be as short as one second here, whereas the AI form starts at three.
    length->setRange(1, 15);
    length->setSuffix(QStringLiteral("s"));
    length->setValue(int(shot.clipSeconds.value_or(unit.onScreenSeconds)));
    length->setAccessibleName(QStringLiteral("Length"));
    length->setKeyboardTracking(false);  // a typed length is written once
    connect(length, &QSpinBox::valueChanged, this, [this, photoIndex](int seconds) {
        editShot(photoIndex, [seconds](ProjectPhoto& photo) { photo.clipSeconds = seconds; });
    });
    rows->addWidget(labelledControl(QStringLiteral("Length"), length, form));
    return form;
}

// Builds the buttons and key hint for the unit's state. "Previous" is always there, followed by
// one main button whose label changes, with "Re-roll" added for a finished AI clip. Each main
// button leads to the same slot, primaryAction(), so the label does not decide what happens.
QWidget* ClipSetupSheet::actionRow(const ClipUnit& unit, Status state)
{
    auto* box = new QWidget(m_actionHolder);
    box->setObjectName(QStringLiteral("actionRow"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* previous = detailButton(QStringLiteral("Previous"), box);
    // Steps count from 0, so the first unit has nothing before it.
    previous->setEnabled(m_model.selected() > 0);
    connect(previous, &QPushButton::clicked, this, &ClipSetupSheet::stepBack);
    buttons->addWidget(previous);
    const auto primary = [&](const QString& text, bool enabled) {
        auto* button = detailButton(text, box);
        // Marks the main button for whoever needs to find it or style it; the bold font is set
        // directly below.
        button->setProperty("primary", true);
        button->setDefault(false);
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
        button->setEnabled(enabled);
        connect(button, &QPushButton::clicked, this, &ClipSetupSheet::primaryAction);
        buttons->addWidget(button);
    };
    // A reframe acts as a studio shot here: "Next" only, so a vertical sheet never queues,
    // fails or re-rolls the horizontal clip it reuses.
    const bool studioLike = !ClipSetup::isAI(unit);
    if (studioLike) {
        // Disabled on the last unit: with four units, index 3 has no next one.
        primary(QStringLiteral("Next"), m_model.selected() < m_model.units().size() - 1);
    } else if (state == Status::ready) {
        auto* reroll = detailButton(QStringLiteral("Re-roll"), box);
        // Rolling again needs a key, while approving the finished clip below does not.
        reroll->setEnabled(!keyMissing());
        connect(reroll, &QPushButton::clicked, this, &ClipSetupSheet::rerollCurrent);
        buttons->addWidget(reroll);
        primary(QStringLiteral("Approve & Next"), true);
    } else if (state == Status::failed) {
        primary(QStringLiteral("Retry & Next"), !keyMissing());
    } else {
        // Blocked during a render, so the same clip is not asked for twice from here. A queued
        // clip keeps the button enabled.
        primary(QStringLiteral("Fabricate & Next"), !keyMissing() && state != Status::rendering);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Studio units and reframes have nothing to approve or re-roll, so their hint leaves those
    // keys out.
    auto* hint = clipSetupText(studioLike ? QStringLiteral("⏎ next  ·  ← → step  ·  space play/pause")
                                       : QStringLiteral("⏎ approve  ·  R re-roll  ·  ← → step  ·  space play/pause"),
                               SheetFonts::Style::caption2, TextTone::tertiary, box);
    hint->setObjectName(QStringLiteral("keyHint"));
    layout->addWidget(hint, 0, Qt::AlignHCenter);
    return box;
}
