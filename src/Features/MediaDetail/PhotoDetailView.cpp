/*
 * Pages through a project's media and shows each item on one of two stacked pages, the zoomable
 * stage or the clip player. load() clears the last item and starts the next; its answer arrives
 * later and is used only if m_generation hasn't moved on. Every change ends in refresh(), which
 * derives labels, buttons, page and slider from the current state, so handlers change state first
 * and then call it.
 */
#include "Features/MediaDetail/PhotoDetailView.h"

#include "Features/MediaDetail/MediaDetailStage.h"
#include "Features/Shared/DoubleClickReset.h"
#include "Features/Shared/MediaBackend.h"
#include "Features/Shared/PlaybackControls.h"
#include "Features/Shared/PlayerView.h"
#include "Features/Shared/TextTone.h"
#include "Platform/AccessSession.h"
#include "Platform/Tasks.h"
#include "Support/ImageLoader.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kDetailPixels = 3000;
constexpr int kSliderSteps = 700;  // the slider runs 1…8 in hundredths

QFrame* rule()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    return line;
}

}  // namespace

PhotoDetailView::PhotoDetailView(Project project, const QUuid& photoID, QWidget* parent)
    : QDialog(parent)
    , m_project(std::move(project))
    , m_stack(new QStackedWidget)
    , m_stage(new MediaDetailStage(m_zoom, [this] { refresh(); }))
    , m_playerView(new PlayerView)
    , m_playback(new PlaybackControls(QStringLiteral("Play or pause the clip"), QStringLiteral("Clip position")))
    , m_name(new QLabel)
    , m_position(new QLabel)
    , m_previous(new QPushButton(QStringLiteral("\u2039")))
    , m_next(new QPushButton(QStringLiteral("\u203A")))
    , m_zoomGroup(new QWidget)
    , m_slider(new QSlider(Qt::Horizontal))
    , m_percent(new QLabel)
    , m_fit(new QPushButton(QStringLiteral("Fit")))
    , m_actual(new QPushButton(QStringLiteral("100%")))
{
    setWindowTitle(QStringLiteral("Media"));
    setMinimumSize(760, 580);
    resize(1000, 760);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 12, 12, 12);
    // File names are shown literally; QLabel's automatic format could take a name with tags in it
    // for rich text.
    m_name->setTextFormat(Qt::PlainText);
    QFont headline = m_name->font();
    headline.setBold(true);
    m_name->setFont(headline);
    m_position->setTextFormat(Qt::PlainText);
    TextTone::set(m_position, TextTone::of(m_position, TextTone::secondary));
    auto* done = new QPushButton(QStringLiteral("Done"));
    // Buttons in a QDialog are auto-default, so Enter would otherwise press one of them. The
    // footer's buttons are set the same way.
    done->setAutoDefault(false);
    connect(done, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(m_name);
    header->addStretch();
    header->addWidget(m_position);
    header->addWidget(done);
    column->addLayout(header);
    column->addWidget(rule());
    m_stack->addWidget(m_stage);
    // A clip shows in the player with its controls beneath, as an inline player does.
    auto* clipPage = new QWidget;
    auto* clipColumn = new QVBoxLayout(clipPage);
    clipColumn->setContentsMargins(0, 0, 0, 0);
    clipColumn->addWidget(m_playerView, 1);
    auto* controlsRow = new QHBoxLayout;
    controlsRow->setContentsMargins(12, 6, 12, 6);
    controlsRow->addWidget(m_playback);
    clipColumn->addLayout(controlsRow);
    m_clipPage = clipPage;
    m_stack->addWidget(clipPage);
    column->addWidget(m_stack, 1);
    column->addWidget(rule());

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 12, 12, 12);
    footer->setSpacing(16);
    m_previous->setAccessibleName(QStringLiteral("Previous photo"));
    m_next->setAccessibleName(QStringLiteral("Next photo"));
    for (QPushButton* button : {m_previous, m_next, m_fit, m_actual})
        button->setAutoDefault(false);
    connect(m_previous, &QPushButton::clicked, this, &PhotoDetailView::showPrevious);
    connect(m_next, &QPushButton::clicked, this, &PhotoDetailView::showNext);
    footer->addWidget(m_previous);
    footer->addWidget(m_next);
    footer->addStretch();
    auto* zoomRow = new QHBoxLayout(m_zoomGroup);
    zoomRow->setContentsMargins(0, 0, 0, 0);
    m_slider->setRange(0, kSliderSteps);
    m_slider->setFixedWidth(160);
    m_slider->setAccessibleName(QStringLiteral("Photo zoom"));
    m_percent->setFixedWidth(52);
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    zoomRow->addWidget(m_slider);
    zoomRow->addWidget(m_percent);
    zoomRow->addWidget(m_fit);
    zoomRow->addWidget(m_actual);
    footer->addWidget(m_zoomGroup);
    column->addLayout(footer);
    // Dragged, clicked or stepped from the keyboard alike; refresh() puts the value back silently.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        // refresh() moves the slider itself, which emits valueChanged. Without this guard the
        // rounded slider value would overwrite the real scale: 2.1236 becomes step 112 and would
        // come back as 2.12.
        if (m_refreshing)
            return;
        m_zoom.setSliderScale(1.0 + double(value) / 100.0);
        refresh();
    });
    connect(m_slider, &QSlider::sliderReleased, this, [this] {
        m_zoom.sliderReleased();
        refresh();
    });
    DoubleClickReset::install(m_slider, [this] { m_zoom.fit(); refresh(); });
    connect(m_fit, &QPushButton::clicked, this, [this] {
        m_zoom.fit();
        refresh();
    });
    connect(m_actual, &QPushButton::clicked, this, [this] {
        m_zoom.actualSize();
        refresh();
    });

    // If no item has the given id, m_index keeps its initial 0 and the viewer opens on the first
    // item.
    for (qsizetype i = 0; i < m_project.photos.size(); ++i)
        if (m_project.photos[i].id == photoID) {
            m_index = int(i);
            break;
        }
    load();
}

PhotoDetailView::~PhotoDetailView()
{
    // Stops playback while the player's views still exist; the child widgets are deleted after
    // this body has run.
    if (m_player)
        m_player->stop();
}

// Leaves the current item and starts on the one at m_index. It returns before a still is decoded
// or a clip has answered, so m_loading stays true until the matching answer.
void PhotoDetailView::load()
{
    // Raised before anything else, so answers still under way for the previous item no longer
    // match, even when the new index is out of range.
    const quint64 generation = ++m_generation;
    m_zoom.reset();
    m_stage->setImage({});
    if (m_player) {
        m_player->stop();
        m_player->deleteLater();
        // deleteLater() leaves the player alive until the event loop runs again, so the pointer
        // and both views let go of it here and nothing reaches it afterwards.
        m_player = nullptr;
        m_playerView->setPlayer(nullptr);
        m_playback->setPlayer(nullptr);
    }
    m_loading = false;
    m_clipRefusal.clear();
    // Reached with an empty media list: nothing is loaded, and refresh() shows the empty state.
    if (m_index < 0 || m_index >= m_project.photos.size()) {
        refresh();
        return;
    }
    const ProjectPhoto& item = m_project.photos[m_index];
    if (item.kind == MediaKind::video) {
        m_player = new QMediaPlayer(this);
        m_playerView->setPlayer(m_player);
        m_playback->setPlayer(m_player);
        m_loading = true;
        MediaBackend::setSource(*m_player, QUrl::fromLocalFile(item.path), [this, generation](const MediaBackend::Answer& answer) {
            // The answer of a clip left since may come before its player goes: it is not this one's.
            if (generation != m_generation)
                return;
            m_loading = false;
            if (!answer) {
                // Refused: the page says why instead of an empty player.
                m_clipRefusal = answer.error();
                m_player->deleteLater();
                // A null m_player is what makes refresh() turn to the stage page, whose
                // placeholder carries the refusal.
                m_player = nullptr;
                m_playerView->setPlayer(nullptr);
                m_playback->setPlayer(nullptr);
            }
            refresh();
        });
        // Paused rather than stopped, so the clip's first picture shows until it is played.
        MediaBackend::pause(*m_player);
        refresh();
        return;
    }
    m_loading = true;
    Tasks::shared().run(
        [path = item.path, folders = m_project.allFolderRefs()](std::stop_token) {
            // Held in a local so that the session lasts until the decode has returned.
            const auto access = AccessSession::make(folders);
            return ImageLoader::loadImage(path, kDetailPixels);
        },
        this,
        [this, generation](std::optional<QImage> image) {
            // A page turn since: this picture is another item's.
            if (generation != m_generation)
                return;
            m_loading = false;
            if (image) {
                // The size is that of the decoded image, so "100%" refers to its pixels and not to
                // those of a larger file. It is set before refresh(), which reads the factor. If
                // decoding gave no image, the stage stays empty and says "No photo".
                m_zoom.setImagePixels(image->size());
                m_stage->setImage(*image);
            }
            refresh();
        });
    // Runs before the decode's answer, to show the new name and position with the loading text.
    refresh();
}

void PhotoDetailView::showPrevious()
{
    // At either end of the list paging stops and doesn't wrap round.
    if (m_index - 1 < 0)
        return;
    --m_index;
    load();
}

void PhotoDetailView::showNext()
{
    if (m_index + 1 >= m_project.photos.size())
        return;
    ++m_index;
    load();
}

// A focused child sees a key first, so the slider uses the arrows for its own steps while it has
// the focus. Other keys keep the dialog's usual handling.
void PhotoDetailView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        showPrevious();
        return;
    case Qt::Key_Right:
        showNext();
        return;
    case Qt::Key_Space:
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void PhotoDetailView::refresh()
{
    const qsizetype count = m_project.photos.size();
    const bool inRange = m_index >= 0 && m_index < count;
    const ProjectPhoto* item = inRange ? &m_project.photos[m_index] : nullptr;
    m_name->setText(item ? QFileInfo(item->path).fileName() : QString());
    m_name->setVisible(item != nullptr);
    m_position->setText(QStringLiteral("%1 of %2").arg(m_index + 1).arg(count));
    m_previous->setEnabled(m_index >= 1);
    m_next->setEnabled(m_index < count - 1);
    // Having a player decides the page, not the item's kind: a refused clip has none and falls
    // back to the stage.
    m_stack->setCurrentWidget(m_player ? m_clipPage : static_cast<QWidget*>(m_stage));
    const bool still = !m_stage->image().isNull();
    // The stage paints this text only while it has no picture. Loading comes first, then a clip's
    // refusal or its plain absence, then the missing photo.
    m_stage->setPlaceholder(m_loading ? QStringLiteral("Loading\u2026")
                                      : (item && item->kind == MediaKind::video
                                             ? (m_clipRefusal.isEmpty() ? QStringLiteral("No video")
                                                                        : QStringLiteral("This clip can't be played: ") + m_clipRefusal)
                                                                               : QStringLiteral("No photo")));
    if (item)
        m_stage->setAccessibleName(QStringLiteral("Photo: ") + QFileInfo(item->path).fileName());
    // The zoom controls go with a loaded picture, so they are hidden for clips, during loading and
    // after a failed decode.
    m_zoomGroup->setVisible(still);
    const int percent = m_zoom.zoomPercent();
    m_percent->setText(QStringLiteral("%1%").arg(percent));
    m_slider->setAccessibleDescription(QStringLiteral("%1%").arg(percent));
    m_refreshing = true;
    // While the user holds the handle, its position leads and is left alone. Otherwise the scale
    // sets it: 2.5 gives step 150, the reverse of the slider's handler.
    if (!m_slider->isSliderDown())
        m_slider->setValue(int(std::lround((m_zoom.scale() - 1.0) * 100.0)));
    m_refreshing = false;
    // Compared with a small tolerance, since scales reached by repeated multiplication seldom
    // equal the target exactly.
    m_fit->setEnabled(std::abs(m_zoom.scale() - 1) >= 0.001);
    m_actual->setEnabled(std::abs(m_zoom.scale() - m_zoom.zoom100()) >= 0.001);
    // The slider and the buttons change the zoom without going through the stage, so its repaint
    // is asked for here.
    m_stage->update();
}
