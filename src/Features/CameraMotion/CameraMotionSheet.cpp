/*
 * Builds a dialog around one CameraMoveEditorModel. The editing controls write to the model and
 * then call refresh, which sets the controls from the model again, so the model holds the truth
 * and the widgets only show it. Changing to another still goes through load, which reads the move
 * at once and fetches the picture on a worker. Two guards keep this in order: m_refreshing stops
 * slider changes made by refresh from counting as user input, and m_loadGeneration drops a picture
 * that arrives after a newer load has begun.
 */
#include "Features/CameraMotion/CameraMotionSheet.h"

#include "Features/CameraMotion/CameraMotionStage.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/DoubleClickReset.h"
#include "Models/Listing/Project.h"
#include "Platform/AccessSession.h"
#include "Platform/Tasks.h"
#include "Support/ImageLoader.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int kZoomSteps = 1000;  // the zoom slider runs 1…2 in thousandths
constexpr int kPreviewSteps = 1000;
constexpr int kStillPixels = 1200;

QPushButton* segment(QButtonGroup& group, QHBoxLayout& row, const QString& text, int id)
{
    auto* button = new QPushButton(text);
    button->setCheckable(true);
    group.addButton(button, id);
    row.addWidget(button);
    return button;
}

// Makes a row of checkable buttons of which one at a time can be checked. The group comes back
// through the reference because later code finds buttons by id through it. The group belongs to
// the owner, while the returned box has no parent until the caller adds it to a layout.
QWidget* segmented(QButtonGroup*& group, QObject* owner, const QList<std::pair<QString, int>>& items, int width)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    group = new QButtonGroup(owner);
    group->setExclusive(true);
    for (const auto& [text, id] : items)
        segment(*group, *row, text, id);
    box->setFixedWidth(width);
    return box;
}

QLabel* secondary(const QString& text)
{
    auto* label = new QLabel(text);
    // Shows the text as it stands; a label would otherwise guess whether it holds markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

}  // namespace

CameraMotionSheet::CameraMotionSheet(StoredListing listing, const QUuid& photoID, QWidget* parent)
    : QDialog(parent), m_model(listing, photoID), m_listing(listing)
{
    setWindowTitle(QStringLiteral("Camera Motion"));
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    column->setAlignment(Qt::AlignHCenter);

    auto* title = new QLabel(QStringLiteral("Camera Motion"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    title->setFont(bold);
    column->addWidget(title, 0, Qt::AlignHCenter);

    column->addWidget(segmented(m_formats, this,
                                {{QStringLiteral("Horizontal 16:9"), int(RenderFormat::horizontal16x9)},
                                 {QStringLiteral("Vertical 9:16"), int(RenderFormat::vertical9x16)}},
                                360),
                      0, Qt::AlignHCenter);
    column->addWidget(segmented(m_modes, this,
                                {{QStringLiteral("Edit"), int(CameraMoveEditorModel::Mode::edit)},
                                 {QStringLiteral("Preview"), int(CameraMoveEditorModel::Mode::preview)}},
                                240),
                      0, Qt::AlignHCenter);

    auto* moveRow = new QWidget;
    auto* moveLayout = new QHBoxLayout(moveRow);
    moveLayout->setContentsMargins(0, 0, 0, 0);
    auto* moveLabel = new QLabel(QStringLiteral("Move"));
    m_movePicker = new QComboBox;
    m_movePicker->setAccessibleName(QStringLiteral("Move"));
    moveLabel->setBuddy(m_movePicker);
    // The value -1 stands for no preset: refresh looks this row up when nothing matches, and the
    // handler below turns it back into nullopt.
    m_movePicker->addItem(QStringLiteral("Custom"), -1);
    // Each row carries the preset's enum value as its data, so the order of the rows need not
    // follow the values.
    for (const auto& entry : EnumTraits<CameraMovePreset>::entries)
        m_movePicker->addItem(QString::fromUtf8(entry.label), int(entry.value));
    moveLayout->addWidget(moveLabel);
    moveLayout->addWidget(m_movePicker, 1);
    moveRow->setFixedWidth(360);
    column->addWidget(moveRow, 0, Qt::AlignHCenter);
    m_previewHint = secondary(QStringLiteral("Scrub or play to preview the move. Switch to Edit to adjust."));
    column->addWidget(m_previewHint, 0, Qt::AlignHCenter);

    // The stage is given the sheet's own model, and a callback through which it can bring the
    // other controls up to date.
    m_stage = new CameraMotionStage(m_model, [this] { refresh(); });
    column->addWidget(m_stage, 0, Qt::AlignHCenter);
    m_editControls = buildEditControls();
    m_previewControls = buildPreviewControls();
    column->addWidget(m_editControls, 0, Qt::AlignHCenter);
    column->addWidget(m_previewControls, 0, Qt::AlignHCenter);
    column->addWidget(buildBottomBar(), 0, Qt::AlignHCenter);

    // The animation keeps its default linear curve, so the preview position runs evenly from 0 to
    // 1; no easing is applied to it here.
    m_play = new QVariantAnimation(this);
    m_play->setStartValue(0.0);
    m_play->setEndValue(1.0);
    m_play->setDuration(2200);
    // Here refresh moves the preview slider on each tick. Its handler would stop the animation,
    // were it not held off by m_refreshing.
    connect(m_play, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_model.setPreviewT(value.toDouble());
        refresh();
    });

    CheckedState::onChoice(m_formats, this, [this](int id) {
        m_model.setEditFormat(RenderFormat(id));
        refresh();
    });
    CheckedState::onChoice(m_modes, this, [this](int id) {
        m_model.setMode(CameraMoveEditorModel::Mode(id));
        refresh();
    });
    // The activated signal comes only from the user's choice, so setting the current row in
    // refresh does not lead back here.
    connect(m_movePicker, &QComboBox::activated, this, [this](int row) {
        const int value = m_movePicker->itemData(row).toInt();
        m_model.choosePreset(value < 0 ? std::nullopt : std::optional(CameraMovePreset(value)));
        refresh();
    });
    // Comes last because load ends in refresh, which uses the controls, button groups and stage
    // made above.
    load();
}

CameraMotionSheet::~CameraMotionSheet() = default;

QWidget* CameraMotionSheet::buildEditControls()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(segmented(m_windows, this, {{QStringLiteral("Start window"), 0}, {QStringLiteral("End window"), 1}}, 360),
                      0, Qt::AlignHCenter);
    // Id 1 is the end window and 0 the start window, the same mapping that refresh uses to check
    // the right button.
    CheckedState::onChoice(m_windows, this, [this](int id) {
        m_model.setEditingEnd(id == 1);
        refresh();
    });

    auto* zoomRow = new QHBoxLayout;
    auto* zoomLabel = new QLabel(QStringLiteral("Zoom"));
    zoomLabel->setFixedWidth(44);
    m_zoom = new QSlider(Qt::Horizontal);
    m_zoom->setRange(0, kZoomSteps);
    m_zoom->setAccessibleName(QStringLiteral("Zoom level"));
    m_zoomReadout = new QLabel;
    m_zoomReadout->setFixedWidth(44);
    zoomRow->addWidget(zoomLabel);
    zoomRow->addWidget(m_zoom, 1);
    zoomRow->addWidget(m_zoomReadout);
    column->addLayout(zoomRow);
    connect(m_zoom, &QSlider::valueChanged, this, [this](int value) {
        // Without this check, showing a zoom would also change it: 1.2344 puts the slider at 234,
        // which would be written back as 1.234.
        if (m_refreshing)
            return;
        // Slider position 250 becomes a zoom of 1.25.
        m_model.setZoom(1.0 + double(value) / kZoomSteps);
        refresh();
    });
    // Position 0 is the slider's low end, a zoom of 1.
    DoubleClickReset::install(m_zoom, 0);

    auto* easingRow = new QHBoxLayout;
    easingRow->addWidget(new QLabel(QStringLiteral("Easing")));
    easingRow->addWidget(segmented(m_easings, this,
                                   {{QStringLiteral("Smooth"), int(MoveEasing::smooth)},
                                    {QStringLiteral("Settle && hold"), int(MoveEasing::settle)},
                                    {QStringLiteral("Linear"), int(MoveEasing::linear)}},
                                   300));
    // Must follow segmented, which makes the group exclusive. An exclusive group cannot be left
    // with nothing checked once a button has been checked.
    m_easings->setExclusive(false);  // a pop move shows no choice
    column->addLayout(easingRow);
    // Not exclusive, so the one checked can be unchecked by the user: choosing it again checks it
    // again, as a click on it always did.
    for (QAbstractButton* button : m_easings->buttons())
        CheckedState::onChange(button, this, [this, id = m_easings->id(button)](bool) {
            m_model.setEasing(MoveEasing(id));
            refresh();
        });

    auto* help = secondary(QStringLiteral("Drag the highlighted window to position it; set the End window to a different "
                                          "spot to create a move. Zoom in to pan vertically (rise/drop)."));
    help->setFixedWidth(560);
    column->addWidget(help);
    box->setFixedWidth(560);
    return box;
}

QWidget* CameraMotionSheet::buildPreviewControls()
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* play = new QPushButton(QStringLiteral("Play"));
    connect(play, &QPushButton::clicked, this, &CameraMotionSheet::playPreview);
    m_preview = new QSlider(Qt::Horizontal);
    m_preview->setRange(0, kPreviewSteps);
    m_preview->setAccessibleName(QStringLiteral("Preview position"));
    m_previewReadout = new QLabel;
    m_previewReadout->setFixedWidth(40);
    row->addWidget(play);
    row->addWidget(m_preview, 1);
    row->addWidget(m_previewReadout);
    connect(m_preview, &QSlider::valueChanged, this, [this](int value) {
        if (m_refreshing)
            return;
        // Scrubbing by hand ends a running play, whose next tick would otherwise pull the slider
        // away again.
        m_play->stop();
        m_model.setPreviewT(double(value) / kPreviewSteps);
        refresh();
    });
    box->setFixedWidth(560);
    return box;
}

// Makes the buttons for every case up front; refresh decides which of the save buttons and
// Previous are visible for the current still. The first three shown from the left side of the row
// and the position text keep their places through the stretches.
QWidget* CameraMotionSheet::buildBottomBar()
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_useAutomatic = new QPushButton(QStringLiteral("Use Automatic"));
    connect(m_useAutomatic, &QPushButton::clicked, this, [this] {
        m_model.useAutomatic();
        refresh();
    });
    m_position = new QLabel;
    m_previous = new QPushButton(QStringLiteral("Previous"));
    // The doubled ampersand shows as one; a single one would mark a shortcut key.
    m_saveClose = new QPushButton(QStringLiteral("Save && Close"));
    m_saveNext = new QPushButton(QStringLiteral("Save && Next"));
    m_save = new QPushButton(QStringLiteral("Save"));
    // An auto-default button in a dialog takes over Enter while it has the focus. With that off,
    // the default button is the one refresh picks.
    for (QPushButton* button : {cancel, m_useAutomatic, m_previous, m_saveClose, m_saveNext, m_save})
        button->setAutoDefault(false);
    connect(m_previous, &QPushButton::clicked, this, [this] { saveAndStep(-1); });
    connect(m_saveNext, &QPushButton::clicked, this, [this] { saveAndStep(+1); });
    connect(m_saveClose, &QPushButton::clicked, this, &CameraMotionSheet::saveAndClose);
    connect(m_save, &QPushButton::clicked, this, &CameraMotionSheet::saveAndClose);
    auto* back = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Left), this);
    // The shortcut belongs to the dialog and fires even when the button is hidden, so it has to
    // check for itself that there is an earlier still.
    connect(back, &QShortcut::activated, this, [this] {
        if (m_previous->isVisible())
            saveAndStep(-1);
    });
    row->addWidget(cancel);
    row->addWidget(m_useAutomatic);
    row->addStretch();
    row->addWidget(m_position);
    row->addStretch();
    row->addWidget(m_previous);
    row->addWidget(m_saveClose);
    row->addWidget(m_saveNext);
    row->addWidget(m_save);
    box->setFixedWidth(560);
    return box;
}

// Works because the button ids are the enum values given to segmented in the constructor.
QPushButton* CameraMotionSheet::formatButton(RenderFormat format) const
{
    return qobject_cast<QPushButton*>(m_formats->button(int(format)));
}

QPushButton* CameraMotionSheet::modeButton(CameraMoveEditorModel::Mode mode) const
{
    return qobject_cast<QPushButton*>(m_modes->button(int(mode)));
}

// Shows the model's current still. The old picture is cleared straight away, and refresh runs now
// for the controls and again once the new picture is in.
void CameraMotionSheet::load()
{
    const std::optional<int> index = m_model.photoIndex();
    // Raised before the check for a missing photo, so that a load still under way is dropped in
    // that case too.
    const quint64 generation = ++m_loadGeneration;
    m_stage->setImage({});
    if (!index) {
        refresh();
        return;
    }
    m_model.setMode(CameraMoveEditorModel::Mode::edit);
    m_model.loadMove();
    const Project* project = m_listing.get();
    // The path and folders are copied into the worker's lambda, so the worker does not reach into
    // the project.
    const QString path = project->photos[*index].path;
    const QList<FileRef> folders = project->allFolderRefs();
    Tasks::shared().run(
        [path, folders](std::stop_token) -> std::optional<QImage> {
            // Held in a named variable so that it lasts until loadImage has returned; a temporary
            // would be gone before the file is read.
            const auto access = AccessSession::make(folders);
            return ImageLoader::loadImage(path, kStillPixels);
        },
        this,
        [this, generation](std::optional<QImage> image) {
            // A step since this load began: the picture belongs to another still.
            if (generation != m_loadGeneration || !image)
                return;
            m_model.setPixelSize(image->size());
            m_stage->setImage(*image);
            refresh();
        });
    refresh();
}

// Copies the model's state into the controls, one way only. Do not return early from here:
// m_refreshing has to be cleared at the end, or both sliders would ignore the user from then on.
void CameraMotionSheet::refresh()
{
    m_refreshing = true;
    const bool edit = m_model.mode() == CameraMoveEditorModel::Mode::edit;
    CheckedState::show(formatButton(m_model.editFormat()), true);
    CheckedState::show(modeButton(m_model.mode()), true);
    // The picker's parent is the whole row, so its label is hidden along with it.
    m_movePicker->parentWidget()->setVisible(edit);
    m_previewHint->setVisible(!edit);
    m_editControls->setVisible(edit);
    m_previewControls->setVisible(!edit);

    const std::optional<CameraMovePreset> matched = m_model.matchedPreset();
    m_movePicker->setCurrentIndex(m_movePicker->findData(matched ? int(*matched) : -1));
    CheckedState::show(m_windows->button(m_model.editingEnd() ? 1 : 0), true);
    const double zoom = m_model.zoom();
    // The slider covers 1 to 2 only, so the zoom is clamped for it, while the readout shows the
    // model's own number. Rounding matters because 0.29 * 1000 may fall just below 290.
    m_zoom->setValue(int(std::lround((std::clamp(zoom, 1.0, 2.0) - 1.0) * kZoomSteps)));
    m_zoomReadout->setText(QString::number(zoom, 'f', 2) + QStringLiteral("\u00D7"));
    m_zoom->setAccessibleDescription(QString::number(zoom, 'f', 2) + QStringLiteral(" times"));
    for (QAbstractButton* button : m_easings->buttons())
        CheckedState::show(button, m_easings->id(button) == int(m_model.easing()));

    // The percentage is cut off, not rounded: 0.999 reads 99% with the slider at 999, so 100% is
    // not shown before the end.
    const int percent = int(m_model.previewT() * 100);
    m_preview->setValue(int(std::lround(m_model.previewT() * kPreviewSteps)));
    m_preview->setAccessibleDescription(QStringLiteral("%1 percent").arg(percent));
    m_previewReadout->setText(QStringLiteral("%1%").arg(percent));

    const QList<QUuid> stills = m_model.stillIDs();
    const std::optional<int> at = m_model.stillPosition();
    // With no position the text falls back to photo 1, Previous stays hidden and the still does
    // not count as the last.
    const int shown = at.value_or(0);
    const bool several = stills.size() >= 2;
    m_position->setVisible(several);
    m_position->setText(QStringLiteral("Photo %1 of %2").arg(shown + 1).arg(stills.size()));
    m_previous->setVisible(at && *at >= 1);
    // Positions start at 0, so of three stills the last is at 2. A single still at 0 is the last
    // as well and gets the plain Save button.
    const bool last = at && *at == stills.size() - 1;
    m_saveClose->setVisible(!last);
    m_saveNext->setVisible(!last);
    m_save->setVisible(last);
    // The default follows the visible buttons: Enter goes on to the next still until the last one,
    // where it saves and closes.
    m_saveNext->setDefault(!last);
    m_save->setDefault(last);
    m_refreshing = false;
    m_stage->update();
}

void CameraMotionSheet::saveAndStep(int delta)
{
    // A successful step needs a full load, which refreshes by itself; otherwise the same still
    // stays and only the controls are set again.
    if (m_model.step(delta))
        load();
    else
        refresh();
}

void CameraMotionSheet::saveAndClose()
{
    // Comes before accept, so the commit has been made by the time the dialog reports that it is
    // finished.
    m_model.commit();
    accept();
}

void CameraMotionSheet::playPreview()
{
    m_model.setPreviewT(0);
    // Starting an animation that is already running does nothing, so it is stopped first; pressing
    // Play midway then begins again from 0.
    m_play->stop();
    m_play->start();
    refresh();
}
