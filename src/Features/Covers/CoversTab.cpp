/*
 * Edits a listing's cover setup, previews the covers and starts a render of them. Edits go through
 * the editor's write, and refresh copies the listing back into the widgets. When the hero ids
 * change, refresh rebuilds the chips and loads missing pictures, which ends in a new preview.
 * Previews are drawn by a cancellable task from a copied job, and a generation number keeps late
 * results out. A render run is separate: it outlives the tab, and a set of listing ids shared by
 * all tabs prevents a second run for the same listing.
 */
#include "Features/Covers/CoversTab.h"

#include "Features/Covers/CoverInspectorSheet.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/EditedText.h"
#include "Features/Shared/ListingEditor.h"
#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "Platform/FileViewer.h"
#include "Services/Covers/CoverDrawing.h"
#include "Services/Covers/CoverFiles.h"
#include "Services/Covers/CoverRules.h"
#include "Services/Covers/CoverRun.h"
#include "Services/Covers/CoverSetup.h"
#include "Store/ProjectStore.h"
#include "Support/ImageLoader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Listings with a render-now run under way, whichever tab started it.
QSet<QUuid>& coverRunsUnderWay()
{
    // One set for all tabs, holding ids and not pointers, so an entry stays meaningful after the
    // tab that added it is gone. It has no lock; the render worker therefore posts its removal
    // instead of touching the set itself.
    static QSet<QUuid> running;
    return running;
}

QLabel* coversCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    // Scaled from the label's own font, so captions follow the application's text size: 10 points
    // become 8.5.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QLabel* coversHeader(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QString formatShortName(RenderFormat format)
{
    return format == RenderFormat::vertical9x16 ? QStringLiteral("9:16") : QStringLiteral("16:9");
}

QString patternName(CoverPattern pattern)
{
    return pattern == CoverPattern::clean ? QStringLiteral("Clean (MLS)") : enumLabel(pattern);
}

// A preview picture that takes clicks.
// Opens the inspection view on a click, or on Return, Enter or Space once focused, as a button
// does; the focus shows as a frame round the picture.
class CoverPreviewTile : public QLabel {
public:
    CoverPreviewTile(std::function<void()> clicked, QWidget* parent) : QLabel(parent), m_clicked(std::move(clicked))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The release has to land inside the tile, so a press that is dragged off and let go
        // elsewhere opens nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Returning without the base call leaves the event accepted. Otherwise the key would
        // travel on to the parent widgets after the click had been handled.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
            m_clicked();
            return;
        }
        QLabel::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        // The label can be wider than its pixmap, so the frame is laid round the place where the
        // pixmap is drawn: a 266×150 picture in a 400 wide tile gets a frame 266 wide. The
        // device-independent size keeps this right on high-density screens, where the pixmap holds
        // more pixels than the widget has units.
        const QRect picture = pixmap().isNull() ? rect() : QStyle::alignedRect(layoutDirection(), alignment(),
                                                                                  pixmap().deviceIndependentSize().toSize(), rect());
        // Moved in by 1, half the pen's width, so the whole 2 pixel stroke stays within the
        // picture's edge.
        painter.drawRoundedRect(QRectF(picture.intersected(rect())).adjusted(1, 1, -1, -1), 4, 4);
    }

private:
    std::function<void()> m_clicked;
};

// Everything a preview needs, held by value, so the worker reads neither the editor nor a widget.
// heroes and centres are parallel lists: entry i of one belongs to entry i of the other, and they
// must be appended together.
struct PreviewJob {
    QList<QImage> heroes;
    QList<std::optional<double>> centres;
    QList<RenderFormat> formats;
    BrandingTheme theme;
    std::optional<QString> logoPath;
    std::optional<QString> agentPath;
    Project project;
    QString headline;
    CoverPattern pattern = CoverPattern::classic;
};

QList<std::pair<RenderFormat, QImage>> drawPreviews(const PreviewJob& job)
{
    QImage logo;
    // A logo that is unset, unreadable or fails to load leaves a null image, and the covers are
    // still drawn. Logo and agent photo are read once here and shared by the formats in the loop.
    if (job.logoPath && CoverFiles::readableHeroPath(*job.logoPath))
        logo = ImageLoader::loadLogoImage(*job.logoPath, 1000).value_or(QImage());
    const QImage agent = job.agentPath ? CoverFiles::agentPhoto(*job.agentPath) : QImage();
    QList<std::pair<RenderFormat, QImage>> drawn;
    for (const RenderFormat format : job.formats) {
        CoverDrawing::Inputs inputs;
        for (qsizetype i = 0; i < job.heroes.size(); ++i)
            inputs.heroes.append({job.heroes.at(i), job.centres.at(i)});
        // The wide cover takes the first hero alone; the tall one gets the whole list in its
        // order.
        if (format != RenderFormat::vertical9x16)
            inputs.heroes = inputs.heroes.mid(0, 1);
        inputs.format = format;
        inputs.theme = job.theme;
        inputs.logo = logo;
        inputs.agentPhoto = agent;
        inputs.eyebrow = job.project.headlineLabel;
        inputs.headline = job.headline;
        inputs.stats = job.project.statsLine();
        inputs.price = job.project.price;
        inputs.address = job.project.address;
        inputs.tier = CoverRules::tier(job.project.price);
        inputs.pattern = job.pattern;
        inputs.typography = CardTypography::resolve(job.project.style(format).cardTypographyID);
        const QImage image = CoverDrawing::draw(inputs);
        // A format that could not be drawn is left out, so the result may be shorter than
        // job.formats. Later code must take the format from the pair and not from the position.
        if (!image.isNull())
            drawn.append({format, image});
    }
    return drawn;
}

}  // namespace

CoversTab::CoversTab(ListingEditor& editor, std::shared_ptr<Clock> clock, Tasks& tasks, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_clock(std::move(clock)), m_tasks(tasks)
{
    // The widgets have to exist before refresh fills them, and refresh can run as soon as the
    // signal is connected.
    build();
    connect(&editor, &ListingEditor::refreshed, this, &CoversTab::refresh);
    refresh();
}

CoversTab::~CoversTab()
{
    // Stops the two tasks whose results matter to this tab alone. A render run is not cancelled
    // here, so its files are still written.
    m_heroTask.cancel();
    m_previewTask.cancel();
}

QWidget* CoversTab::make(ListingEditor& editor)
{
    return new CoversTab(editor, Clock::system(), Tasks::shared());
}

QCheckBox* CoversTab::formatSwitch(RenderFormat format) const
{
    return format == RenderFormat::horizontal16x9 ? m_wide : m_tall;
}

void CoversTab::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);

    column->addWidget(coversHeader(QStringLiteral("Covers"), this));
    m_wide = new QCheckBox(QStringLiteral("16:9 cover (YouTube)"), this);
    m_tall = new QCheckBox(QStringLiteral("9:16 cover (Shorts/Reels grid)"), this);
    m_agent = new QCheckBox(QStringLiteral("Agent photo on covers"), this);
    for (QCheckBox* box : {m_wide, m_tall, m_agent})
        column->addWidget(box);
    auto* lookRow = new QHBoxLayout;
    lookRow->addWidget(new QLabel(QStringLiteral("Look"), this));
    m_look = new QComboBox(this);
    // Row 0 gets its text in refresh, because the name of the automatic look depends on the
    // listing's price. The other rows carry the stored form of their pattern as data, which is
    // what the config keeps.
    m_look->addItem(QString(), QStringLiteral("auto"));
    for (const CoverPattern pattern : CoverRules::pickable())
        m_look->addItem(patternName(pattern), enumStored(pattern));
    lookRow->addWidget(m_look, 1);
    column->addLayout(lookRow);
    m_noCovers = coversCaption(QStringLiteral("No covers will be produced."), this);
    column->addWidget(m_noCovers);
    column->addWidget(coversCaption(
        QStringLiteral("One setup — heroes + headline — makes both covers. Each cover is produced when you render its "
                       "cut. Your choice here becomes the default for new listings."),
        this));

    // Everything that needs at least one enabled format lives in this widget, so refresh can hide
    // it in one call when both covers are off. The switches and the look stay outside it and
    // remain reachable.
    m_body = new QWidget(this);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 8, 0, 0);
    body->setSpacing(6);
    column->addWidget(m_body);

    body->addWidget(coversHeader(QStringLiteral("Headline"), m_body));
    m_headline = new QLineEdit(m_body);
    m_headline->setAccessibleName(QStringLiteral("Headline"));
    body->addWidget(m_headline);
    m_warning = new QLabel(m_body);
    m_warning->setTextFormat(Qt::PlainText);
    m_warning->setWordWrap(true);
    m_warning->setStyleSheet(QStringLiteral("color: #E08A1E;"));
    body->addWidget(m_warning);
    body->addWidget(coversCaption(QStringLiteral("Shared by both covers. Leave blank to match the listing label."), m_body));

    body->addWidget(coversHeader(QStringLiteral("Heroes (up to 3)"), m_body));
    auto* importRow = new QHBoxLayout;
    m_import = new QPushButton(QStringLiteral("Import Outside Photo…"), m_body);
    importRow->addWidget(m_import);
    importRow->addStretch(1);
    m_full = coversCaption(QStringLiteral("3 of 3 — remove one to swap"), m_body);
    m_full->setWordWrap(false);
    importRow->addWidget(m_full);
    body->addLayout(importRow);
    m_status = new QLabel(m_body);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    body->addWidget(m_status);
    m_strip = new QHBoxLayout;
    m_strip->setSpacing(6);
    // The stretch stays last: rebuildChips inserts the chips at positions 0, 1 and 2, ahead of it,
    // which keeps them packed to the left.
    m_strip->addStretch(1);
    body->addLayout(m_strip);
    m_hint = coversCaption(QStringLiteral("Pick heroes in the grid: right-click any photo → “Use as Cover Hero” (up to 3). "
                                          "Chosen tiles wear a gold C badge."),
                           m_body);
    body->addWidget(m_hint);
    body->addWidget(coversCaption(
        QStringLiteral("Right-click photos in the grid to choose them — no duplicate picker here. ✕ removes, arrows "
                       "reorder; hero 1 is the wide (16:9) cover, 9:16 stacks all three in order."),
        m_body));

    body->addWidget(coversHeader(QStringLiteral("Preview"), m_body));
    m_noPreview = coversCaption(QStringLiteral("Pick a hero to preview."), m_body);
    body->addWidget(m_noPreview);
    m_previewColumn = new QVBoxLayout;
    m_previewColumn->setSpacing(10);
    body->addLayout(m_previewColumn);

    m_render = new QPushButton(QStringLiteral("Render covers now"), m_body);
    m_testSet = new QPushButton(QStringLiteral("Render A/B Test Set (3 looks)"), m_body);
    m_reveal = new QPushButton(QStringLiteral("Reveal in File Manager"), m_body);
    for (QPushButton* button : {m_render, m_testSet, m_reveal})
        body->addWidget(button);
    body->addWidget(coversCaption(
        QStringLiteral("Optional — covers also render automatically with the videos. This just makes them on their own."),
        m_body));
    column->addStretch(1);

    // The edits wired below differ in how they preview: a format switch redraws at once, while the
    // agent photo, the look and the headline ask for a debounced preview, so a burst of changes
    // leads to one drawing.
    CheckedState::onChange(m_wide, this, [this](bool on) { setWants(RenderFormat::horizontal16x9, on); });
    CheckedState::onChange(m_tall, this, [this](bool on) { setWants(RenderFormat::vertical9x16, on); });
    CheckedState::onChange(m_agent, this, [this](bool on) {
        writeConfig([on](ThumbnailConfig& config) { config.showAgentPhoto = on; });
        schedulePreview(true);
    });
    // activated is sent for a choice by the user and not for setCurrentIndex, so showing the
    // stored look in refresh does not write it back.
    connect(m_look, &QComboBox::activated, this, [this](int row) {
        const QString value = m_look->itemData(row).toString();
        writeConfig([value](ThumbnailConfig& config) {
            // The automatic look is stored as no pattern at all. It therefore keeps following the
            // price instead of freezing the look that applied when it was chosen.
            config.pattern = value == QLatin1String("auto") ? std::nullopt : std::optional<QString>(value);
        });
        schedulePreview(true);
    });
    EditedText::onChange(m_headline, this, [this](const QString& text) {
        writeConfig([text](ThumbnailConfig& config) { config.headline = text; });
        schedulePreview(true);
    });
    connect(m_import, &QPushButton::clicked, this, &CoversTab::openImportDialog);
    connect(m_render, &QPushButton::clicked, this, [this] { renderNow(false); });
    connect(m_testSet, &QPushButton::clicked, this, [this] { renderNow(true); });
    connect(m_reveal, &QPushButton::clicked, this, [this] { FileViewer::reveal(m_rendered); });
}

void CoversTab::writeConfig(const std::function<void(ThumbnailConfig&)>& change)
{
    // Takes the stored config or the default, changes that copy and puts the whole of it back. The
    // first edit of a listing without a config therefore creates one, and callers need not test
    // for it.
    m_editor.write([&](Project& project) {
        ThumbnailConfig config = CoverSetup::configOrDefault(project);
        change(config);
        project.thumbnailConfig = config;
    });
}

void CoversTab::setWants(RenderFormat format, bool wanted)
{
    const bool wide = format == RenderFormat::horizontal16x9;
    // The choice is kept in two places: in the application defaults, as the starting point for new
    // listings, and in this listing.
    Defaults::standard().setBool(wide ? ThumbnailDefaults::kHorizontalKey : ThumbnailDefaults::kVerticalKey, wanted);
    m_editor.write([&](Project& project) {
        (wide ? project.wantsHorizontalThumbnail : project.wantsVerticalThumbnail) = wanted;
    });
    // refresh asks for a preview only through loadHeroes, when the hero ids have changed, and a
    // format switch leaves them as they are. The preview is thus requested here. With both formats
    // off the job draws nothing and the old previews are cleared.
    refresh();
    schedulePreview(false);
}

void CoversTab::refresh()
{
    const Project* listing = m_editor.listing();
    if (!listing)
        return;
    const Project& project = *listing;
    const ThumbnailConfig config = CoverSetup::configOrDefault(project);
    const QList<RenderFormat> formats = CoverSetup::enabledFormats(project);

    const QSignalBlocker blockLook(m_look);
    CheckedState::show(m_wide, CoverSetup::wants(project, RenderFormat::horizontal16x9));
    CheckedState::show(m_tall, CoverSetup::wants(project, RenderFormat::vertical9x16));
    CheckedState::show(m_agent, config.showAgentPhoto);
    m_look->setItemText(0, QStringLiteral("Auto — ") + patternName(autoCoverPattern(project.price)));
    // A stored pattern is found by its data, not by its shown name. One that is not in the list
    // gives −1, which leaves the box without a selection.
    m_look->setCurrentIndex(config.pattern ? m_look->findData(*config.pattern) : 0);
    m_noCovers->setVisible(formats.isEmpty());
    m_body->setVisible(!formats.isEmpty());

    EditedText::show(m_headline, config.headline);
    m_headline->setPlaceholderText(project.headlineLabel);
    // A blank headline falls back to the listing label on the cover, so that label is screened in
    // its place.
    const QString screened = config.headline.isEmpty() ? project.headlineLabel : config.headline;
    const std::optional<QString> flagged = CoverRules::fairHousingFlag(screened);
    m_warning->setVisible(flagged.has_value());
    if (flagged)
        m_warning->setText(QStringLiteral("⚠ “") + *flagged +
                           QStringLiteral("” can read as describing the buyer — fair-housing rules cover thumbnail "
                                          "text. Describe the property instead."));

    m_full->setVisible(config.heroes.size() == 3);
    m_hint->setVisible(config.heroes.isEmpty());
    QList<QUuid> ids;
    for (const ThumbnailHero& hero : config.heroes)
        ids.append(hero.id);
    // The ids are compared in order, so a reorder counts as a change but an edit of the headline
    // or look does not, and the chips and pictures are left alone. The size test catches a strip
    // that is out of step with the list. A new tab without heroes has two empty lists and loads
    // nothing.
    if (ids != m_heroIDs || m_chips.size() != ids.size()) {
        m_heroIDs = ids;
        // Chips first, so heroes with a kept picture show at once and new ones appear as empty
        // frames; loadHeroes rebuilds the strip when their pictures arrive.
        rebuildChips(project);
        loadHeroes();
    }
    updateButtons(project);
}

void CoversTab::updateButtons(const Project& project)
{
    const bool hasHero = project.thumbnailConfig && !project.thumbnailConfig->heroes.isEmpty();
    // Busy covers a run of this tab and one started for the same listing elsewhere. The second
    // kind disables the buttons without changing the label, which follows m_rendering alone.
    const bool busy = m_rendering || coverRunsUnderWay().contains(project.id);
    m_render->setEnabled(hasHero && !busy);
    m_testSet->setEnabled(hasHero && !busy);
    m_render->setText(m_rendering ? QStringLiteral("Rendering…") : QStringLiteral("Render covers now"));
    m_reveal->setVisible(!m_rendered.isEmpty());
    m_status->setVisible(m_status->text().size() > 0);
}

void CoversTab::rebuildChips(const Project& project)
{
    for (QWidget* chip : std::as_const(m_chips))
        delete chip;
    m_chips.clear();
    const QList<ThumbnailHero> heroes = CoverSetup::configOrDefault(project).heroes;
    for (qsizetype i = 0; i < heroes.size(); ++i) {
        const int index = static_cast<int>(i);
        auto* chip = new QWidget(m_body);
        chip->setFixedWidth(76);
        auto* layout = new QVBoxLayout(chip);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        auto* picture = new QLabel(chip);
        picture->setFixedSize(72, 48);
        picture->setAlignment(Qt::AlignCenter);
        picture->setStyleSheet(QStringLiteral("background: rgba(255,255,255,20); border-radius: 4px;"));
        // Null for a hero whose picture has not been loaded, which leaves the frame's plain
        // background.
        const QImage image = m_heroImages.value(heroes.at(i).id);
        // Scaled to cover the 72×48 frame, with the overhang cut by the centred label: a 1600×900
        // picture becomes 85×48 and loses about 13 columns, split between the two sides.
        if (!image.isNull())
            picture->setPixmap(QPixmap::fromImage(image.scaled(picture->size(), Qt::KeepAspectRatioByExpanding,
                                                               Qt::SmoothTransformation)));
        layout->addWidget(picture);
        auto* row = new QHBoxLayout;
        auto* earlier = new QPushButton(QStringLiteral("‹"), chip);
        auto* remove = new QPushButton(QStringLiteral("✕"), chip);
        auto* later = new QPushButton(QStringLiteral("›"), chip);
        earlier->setAccessibleName(QStringLiteral("Move hero %1 earlier").arg(index + 1));
        remove->setAccessibleName(QStringLiteral("Remove hero %1").arg(index + 1));
        later->setAccessibleName(QStringLiteral("Move hero %1 later").arg(index + 1));
        earlier->setEnabled(index > 0);
        later->setEnabled(index + 1 < heroes.size());
        for (QPushButton* button : {earlier, remove, later}) {
            button->setFlat(true);
            button->setFixedWidth(22);
            row->addWidget(button);
        }
        layout->addLayout(row);
        // The no-break space keeps a line of text under the later chips, so their pictures and
        // buttons stay level with those of the first.
        layout->addWidget(coversCaption(index == 0 ? QStringLiteral("wide cover") : QStringLiteral("\u00A0"), chip));
        // The handlers keep the position from the time the chip was made. That holds because
        // refresh rebuilds the strip whenever the ids or their order change; moveHero and
        // removeHero check the range as well.
        connect(earlier, &QPushButton::clicked, this, [this, index] { moveHero(index, -1); });
        connect(later, &QPushButton::clicked, this, [this, index] { moveHero(index, 1); });
        connect(remove, &QPushButton::clicked, this, [this, index] { removeHero(index); });
        m_strip->insertWidget(static_cast<int>(i), chip);
        m_chips.append(chip);
    }
}

void CoversTab::loadHeroes()
{
    m_heroTask.cancel();
    const Project* listing = m_editor.listing();
    if (!listing)
        return;
    // A picture once prepared is kept by hero id for the tab's life: a reorder or a removal
    // loads nothing, and only a hero without one (new, or whose last try failed) is tried.
    QList<ThumbnailHero> missing;
    for (const ThumbnailHero& hero : CoverSetup::configOrDefault(*listing).heroes)
        if (!m_heroCandidates.contains(hero.id))
            missing.append(hero);
    if (missing.isEmpty()) {
        // With nothing to load the signal and the preview still follow, so a reorder or a removal
        // redraws the covers and listeners hear the same ending as after a real load.
        emit heroesLoaded();
        schedulePreview(false);
        return;
    }
    auto work = [missing](std::stop_token stop) {
        QList<std::pair<QUuid, CoverCandidate>> made;
        for (const ThumbnailHero& hero : missing) {
            // A stop ends the loop between heroes, and the token also goes into the preparation of
            // each one. Whatever was finished before the stop is still returned.
            if (stop.stop_requested())
                break;
            // A hero that yields no candidate is left out of the result, so it stays missing and
            // is tried again at the next load.
            if (std::optional<CoverCandidate> candidate = CoverFiles::candidate(hero, stop))
                made.append({hero.id, std::move(*candidate)});
        }
        return made;
    };
    m_heroTask = m_tasks.run(std::move(work), this, [this](QList<std::pair<QUuid, CoverCandidate>> made) {
        // Even a superseded run's pictures are kept: they belong to their heroes whatever the order.
        for (auto& [id, candidate] : made)
            keepHero(id, std::move(candidate));
        // The chips were built before these pictures existed, so they are built again, from the
        // listing as it is now and not as it was when the task started.
        if (const Project* current = m_editor.listing())
            rebuildChips(*current);
        emit heroesLoaded();
        schedulePreview(false);
    });
}

void CoversTab::keepHero(const QUuid& id, CoverCandidate candidate)
{
    // Decoded before the candidate is moved into its map at the end. If the JPEG cannot be decoded
    // the candidate is still recorded, so loadHeroes does not try the hero again; its chip stays
    // without a picture and the previews skip it.
    const QImage image = QImage::fromData(candidate.jpeg, "JPEG");
    if (image.isNull())
        m_heroImages.remove(id);
    else
        m_heroImages.insert(id, image);
    m_heroCandidates.insert(id, std::move(candidate));
}

void CoversTab::schedulePreview(bool debounce)
{
    m_previewTask.cancel();
    // Raised before the early returns below, so that clearing the previews also outdates a drawing
    // under way. If run 4 is still drawing when the last hero is removed, the number becomes 5 and
    // the result of run 4 cannot bring the old covers back.
    const quint64 generation = ++m_previewGeneration;
    const Project* listing = m_editor.listing();
    if (!listing)
        return;
    PreviewJob job;
    job.project = *listing;
    const ThumbnailConfig config = CoverSetup::configOrDefault(*listing);
    for (const ThumbnailHero& hero : config.heroes) {
        const QImage image = m_heroImages.value(hero.id);
        // A hero without a picture is skipped in both lists at once, which keeps pictures and crop
        // centres paired. loadHeroes asks for another preview when it is done.
        if (image.isNull())
            continue;
        job.heroes.append(image);
        job.centres.append(hero.cropCenterX);
    }
    job.formats = CoverSetup::enabledFormats(*listing);
    job.theme = CoverSetup::theme(*listing, m_editor.store());
    // The request supplies just the two picture paths here. When there is none, the previews are
    // drawn without logo and agent photo.
    if (std::optional<CoverRequest> request = CoverSetup::request(*listing, m_editor.store(), false)) {
        job.logoPath = request->logoPath;
        job.agentPath = request->agentPhotoPath;
    }
    job.headline = CoverSetup::coverHeadline(*listing);
    job.pattern = CoverRules::resolve(config.pattern, listing->price);
    // Nothing to draw, so the previews are emptied at once instead of through a task, and the hint
    // to pick a hero comes back.
    if (job.heroes.isEmpty()) {
        m_previews.clear();
        rebuildPreviews();
        return;
    }
    // The closure owns its copy of the job and shares the clock, so it can finish after the tab is
    // gone.
    auto work = [job, debounce, clock = m_clock](std::stop_token stop) -> std::optional<QList<std::pair<RenderFormat, QImage>>> {
        // The wait is the debounce. Each new edit cancels the task before it, so while someone
        // types, the earlier tasks end in this sleep and the last one goes on to draw.
        if (debounce && !clock->sleepFor(previewDelay, stop))
            return std::nullopt;
        if (stop.stop_requested())
            return std::nullopt;
        return drawPreviews(job);
    };
    m_previewTask = m_tasks.run(std::move(work), this,
                                [this, generation](std::optional<QList<std::pair<RenderFormat, QImage>>> drawn) {
                                    // A newer edit has asked for its own previews.
                                    if (generation != m_previewGeneration || !drawn)
                                        return;
                                    m_previews = std::move(*drawn);
                                    rebuildPreviews();
                                });
}

void CoversTab::rebuildPreviews()
{
    // Each whole entry goes, caption and feed row with it, not only its picture.
    for (QWidget* entry : std::as_const(m_previewEntries))
        delete entry;
    m_previewEntries.clear();
    m_previewTiles.clear();
    m_noPreview->setVisible(m_previews.isEmpty());
    // The tiles keep an index into m_previews. Both places that change that list call this method
    // straight after, so index and picture stay in step.
    for (qsizetype i = 0; i < m_previews.size(); ++i) {
        const auto& [format, image] = m_previews.at(i);
        const bool tall = format == RenderFormat::vertical9x16;
        auto* entry = new QWidget(m_body);
        auto* layout = new QVBoxLayout(entry);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        layout->addWidget(coversCaption(tall ? QStringLiteral("9:16 · Shorts / Reels") : QStringLiteral("16:9 · YouTube"), entry));
        const int index = static_cast<int>(i);
        auto* tile = new CoverPreviewTile([this, index] { inspectPreview(index); }, entry);
        tile->setAccessibleName(formatShortName(format) + QStringLiteral(" cover preview"));
        tile->setAccessibleDescription(QStringLiteral("Opens a large inspection view"));
        // The picture is fitted whole into its box: a 1080×1920 cover becomes 135×240, a 1920×1080
        // one 266×150. The wide cover also gets a smaller copy of 167×94 below, to judge its
        // legibility at thumbnail size.
        const QSize box = tall ? QSize(240, 240) : QSize(280, 150);
        tile->setPixmap(QPixmap::fromImage(image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        layout->addWidget(tile);
        if (!tall) {
            auto* feed = new QHBoxLayout;
            auto* small = new QLabel(entry);
            small->setPixmap(QPixmap::fromImage(image.scaled(QSize(168, 94), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            feed->addWidget(small);
            feed->addWidget(coversCaption(QStringLiteral("how it reads in the feed"), entry));
            feed->addStretch(1);
            layout->addLayout(feed);
        }
        m_previewColumn->addWidget(entry);
        m_previewEntries.append(entry);
        m_previewTiles.append(tile);
    }
    emit previewsChanged();
}

QWidget* CoversTab::inspectPreview(int index)
{
    // The index comes from a tile or from another caller, so one outside the present list opens
    // nothing and gives null.
    if (index < 0 || index >= m_previews.size())
        return nullptr;
    // The sheet gets its own format and image, so previews redrawn while it is open do not change
    // what it shows. open returns at once, and the sheet deletes itself when closed; callers must
    // not keep the pointer beyond that.
    auto* sheet = new CoverInspectorSheet(m_previews.at(index).first, m_previews.at(index).second, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

void CoversTab::importPhoto(const QString& path)
{
    const Project* listing = m_editor.listing();
    // Tested before the file is read, so a full list costs no decoding. The count is tested again
    // inside the write, against the config that is about to be changed.
    if (!listing || CoverSetup::configOrDefault(*listing).heroes.size() >= 3)
        return;
    const std::optional<CoverCandidate> made = CoverFiles::importCandidate(path);
    if (!made)
        return;
    ThumbnailHero hero;
    hero.source = made->kind;
    hero.cropCenterX = made->cropCenterX;
    // Kept under the new id before the hero enters the listing. When refresh then sees the changed
    // ids, loadHeroes finds the candidate and does not prepare it a second time.
    keepHero(hero.id, *made);
    writeConfig([&](ThumbnailConfig& config) {
        if (config.heroes.size() < 3)
            config.heroes.append(hero);
    });
    refresh();
}

QString CoversTab::importNameFilter()
{
    // Every still the program reads: Qt's readers, and HEIC and HEIF through libheif. Vector
    // drawings are logos, not photos, and are never read as one.
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString name = QString::fromLatin1(format).toLower();
        // The prefix test drops svg and svgz alike. A format such as JPEG becomes *.jpeg, and the
        // finished filter reads like “Images (*.jpeg *.png *.heic *.heif)”.
        if (!name.startsWith(QLatin1String("svg")))
            patterns.append(QStringLiteral("*.") + name);
    }
    for (const QString& extra : {QStringLiteral("*.heic"), QStringLiteral("*.heif")})
        if (!patterns.contains(extra))
            patterns.append(extra);
    patterns.removeDuplicates();
    return QStringLiteral("Images (") + patterns.join(u' ') + u')';
}

void CoversTab::openImportDialog()
{
    auto* dialog = new QFileDialog(window(), QStringLiteral("Import Outside Photo"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(importNameFilter());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog belongs to the window and can outlive the tab. With this as the connection's
    // context, a choice made after the tab is gone reaches nobody.
    QPointer<CoversTab> guard(this);
    connect(dialog, &QFileDialog::fileSelected, this, [guard](const QString& path) {
        if (guard)
            guard->importPhoto(path);
    });
    dialog->open();
}

void CoversTab::removeHero(int index)
{
    writeConfig([index](ThumbnailConfig& config) {
        if (index >= 0 && index < config.heroes.size())
            config.heroes.removeAt(index);
    });
    refresh();
}

void CoversTab::moveHero(int index, int by)
{
    writeConfig([index, by](ThumbnailConfig& config) {
        const int target = index + by;
        // Both ends are checked, so a move past either edge changes nothing: with three heroes,
        // index 2 by −1 swaps the last two, while index 2 by 1 has target 3 and is ignored.
        if (index >= 0 && index < config.heroes.size() && target >= 0 && target < config.heroes.size())
            config.heroes.move(index, target);
    });
    refresh();
}

void CoversTab::setStatus(const std::optional<QString>& text, bool isError)
{
    // No text empties the label as well as hiding it, because updateButtons decides from the text
    // whether the label shows.
    m_status->setText(text.value_or(QString()));
    m_statusIsError = isError;
    m_status->setStyleSheet(isError ? QStringLiteral("color: #D0342C;") : QString());
    m_status->setVisible(text.has_value());
}

void CoversTab::renderNow(bool testSet)
{
    const Project* listing = m_editor.listing();
    // m_rendering guards this tab, the shared set guards the listing across tabs. Both are tested
    // before the request is built and set before the task starts, so a second click finds the run
    // registered.
    if (!listing || m_rendering || coverRunsUnderWay().contains(listing->id))
        return;
    std::optional<CoverRequest> request = CoverSetup::request(*listing, m_editor.store(), testSet);
    // Nothing has been marked as running yet, so leaving here needs no undoing.
    if (!request)
        return;
    const QUuid id = listing->id;
    coverRunsUnderWay().insert(id);
    m_rendering = true;
    setStatus(std::nullopt, m_statusIsError);
    updateButtons(*listing);

    QPointer<CoversTab> guard(this);
    // Progress is posted instead of shown directly, as it comes from the worker. The guard covers
    // a tab that is gone, and the m_rendering test drops a message that arrives after the end,
    // which would otherwise replace the result.
    auto progress = [guard](const QString& text) {
        Tasks::postTo(nullptr, [guard, text] {
            if (guard && guard->m_rendering)
                guard->setStatus(text, false);
        });
    };
    // The run is not tied to the tab: leaving it lets the run finish and write its files.
    auto work = [request = std::move(*request), progress, id](std::stop_token) {
        std::expected<QList<QString>, CoverRun::CoverRunError> written = CoverRun::render(request, progress);
        // Captures the id and not the tab, so the listing is released even if the tab was closed
        // during the run. It is posted for a failed run too, since render reports failure through
        // its return value.
        Tasks::postTo(nullptr, [id] { coverRunsUnderWay().remove(id); });
        return written;
    };
    m_tasks.run(std::move(work), this, [this](std::expected<QList<QString>, CoverRun::CoverRunError> written) {
        m_rendering = false;
        if (written) {
            // Kept for the reveal button, which appears once this list has entries. A later failed
            // run leaves the list as it was, so the earlier files can still be revealed.
            m_rendered = *written;
            const qsizetype count = written->size();
            // The second argument is the plural ending: “Rendered 1 cover.” but “Rendered 3
            // covers.”
            setStatus(QStringLiteral("Rendered %1 cover%2.").arg(count).arg(count == 1 ? QString() : QStringLiteral("s")),
                      false);
        } else {
            setStatus(written.error().description(), true);
        }
        // Needed after both outcomes: the end of a run does not go through refresh, so without
        // this call the buttons would stay disabled under “Rendering…”.
        if (const Project* current = m_editor.listing())
            updateButtons(*current);
        emit renderFinished();
    });
}
