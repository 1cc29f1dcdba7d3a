/*
 * Shows the shots of a scanned card for sorting into listings, imports the kept ones, then follows
 * their copying and compares the copies with the card. The board holds the choices and the stage;
 * user actions change the board and then call refresh, which redraws from it, while changes to the
 * grouping or to the curating state need rebuildBoard first. After importGroups the path is
 * checkCopies, startCheck and an outcome stage. Closing before the import ends in reject, closing
 * after it in handOver, which also delivers the reports. Once m_closed is set, late results from
 * workers are ignored.
 */
#include "Features/CameraCard/CardImportSheet.h"

#include "Features/Shared/CheckedState.h"
#include "Features/Shell/AppStyle.h"
#include "Features/CameraCard/CardGroupSection.h"
#include "Features/CameraCard/CardThumbnails.h"
#include "Features/CameraCard/CardTile.h"
#include "Features/Shared/ProgressRelay.h"
#include "Features/Shared/TextTone.h"
#include "Features/Shared/ZoneKeyView.h"
#include "Models/Listing/ReferenceCard.h"
#include "Platform/Clock.h"
#include "Platform/FileRef.h"
#include "Services/Library/LibraryCopy.h"
#include "Services/Library/ListingEdits.h"
#include "Services/Library/ListingLibrary.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

namespace {

constexpr int sheetWidth = 760;
constexpr int sheetHeight = 620;
// The pause between two counts of the finished copies, see startCopyTicker.
constexpr Clock::Duration copyTick{400};

QLabel* plainLabel(const QString& text, int pixels, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixels);
    label->setFont(font);
    return label;
}

// The disabled background is the tint at 100/250 of its brightness: the green of Done, with 199 as
// its strongest channel, falls to about 80.
QPushButton* tintedButton(const QString& title, const QColor& tint, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border-radius: 5px; padding: 4px 14px; }"
                                         "QPushButton:disabled { background: %2; color: rgba(0,0,0,110); }")
                              .arg(tint.name(), tint.darker(250).name()));
    return button;
}

// Adds a bare s unless the count is exactly 1, so 0 gives "0 files" and 1 gives "1 file". It suits
// only nouns with a regular plural.
QString plural(int count, const QString& noun)
{
    return QString::number(count) + u' ' + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace

// The board is built from m_scan because the scan parameter has been moved from by then; m_scan
// must therefore stay declared before m_board. A null clock falls back to the system clock.
CardImportSheet::CardImportSheet(CardScan scan, ProjectStore& store, ListingLibrary& library, std::shared_ptr<Clock> clock,
                                 QWidget* parent)
    : QDialog(parent), m_scan(std::move(scan)), m_store(store), m_library(library),
      m_clock(clock ? std::move(clock) : Clock::system()), m_board(m_scan.clips)
{
    setWindowTitle(QStringLiteral("Import from ") + m_scan.cardName);
    setWindowModality(Qt::WindowModal);
    setFocusPolicy(Qt::StrongFocus);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addWidget(makeHeader());
    m_curation = makeCurationControls();
    column->addWidget(m_curation);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes no focus, so a click on it does not draw the zone letters and Enter
    // away from the sheet's keyPressEvent.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setMinimumHeight(300);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAccessibleName(QStringLiteral("Card shots"));
    auto* boardContent = new QWidget(scroll);
    m_boardColumn = new QVBoxLayout(boardContent);
    m_boardColumn->setContentsMargins(0, 0, 0, 8);
    m_boardColumn->setSpacing(16);
    scroll->setWidget(boardContent);
    column->addWidget(scroll, 1);
    QWidget* footer = makeFooter();
    column->addWidget(footer);

    // The size stays put however many shots the card holds; only where the wrapped legend and
    // this machine's fonts need more than the usual height to leave the board its minimum does
    // the sheet grow, once.
    const int inner = sheetWidth - 40;
    // Wrapped labels report their real height only for a given width, while other parts have just
    // a size hint; the larger of the two is used.
    auto heightOf = [inner](QWidget* part) {
        return std::max(part->hasHeightForWidth() ? part->heightForWidth(inner) : 0, part->sizeHint().height());
    };
    // 40 is the top and bottom margin and 3 * 12 the gaps between the four rows, so these numbers
    // must follow any change to the column. If header, controls and footer need 60, 120 and 40,
    // the sum with the board's 300 is 596 and the sheet stays at 620; with controls of 180 it is
    // 656 and the sheet grows to that.
    const int needed = 40 + 3 * 12 + heightOf(column->itemAt(0)->widget()) + heightOf(m_curation) + scroll->minimumHeight() +
                       heightOf(footer);
    setFixedSize(sheetWidth, std::max(sheetHeight, needed));

    m_thumbnails = new CardThumbnails(this);
    // Each image is kept in m_thumbs as well as shown, because rebuildBoard replaces the tiles and
    // the new ones take their pictures from there.
    connect(m_thumbnails, &CardThumbnails::made, this, [this](const QString& url, const QImage& image) {
        if (m_closed)
            return;
        m_thumbs.insert(url, image);
        if (CardTile* shown = tile(url))
            shown->setThumbnail(image);
    });

    // The tiles are built bare; refresh then gives them their codes and marks and fills the header
    // and footer, so it has to come second, when all those widgets exist.
    rebuildBoard();
    refresh();
}

// The thumbnail maker is a child object and still alive here, since children are deleted after
// this body. After reject or handOver the work is stopped a second time, which must stay harmless.
CardImportSheet::~CardImportSheet()
{
    stopWork();
}

QWidget* CardImportSheet::makeHeader()
{
    auto* header = new QWidget(this);
    auto* lines = new QVBoxLayout(header);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    QLabel* title = plainLabel(QStringLiteral("Import from ") + m_scan.cardName, 20, header);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    lines->addWidget(title);
    auto* stageRow = new QHBoxLayout;
    stageRow->setSpacing(6);
    m_stageIcon = new QLabel(header);
    m_stageText = plainLabel({}, 12, header);
    m_stageText->setWordWrap(true);
    stageRow->addWidget(m_stageIcon);
    stageRow->addWidget(m_stageText, 1);
    lines->addLayout(stageRow);
    return header;
}

QWidget* CardImportSheet::makeCurationControls()
{
    auto* controls = new QWidget(this);
    auto* column = new QVBoxLayout(controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* picker = new QWidget(controls);
    picker->setMaximumWidth(240);
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    segments->addWidget(plainLabel(QStringLiteral("Listings"), 12, picker));
    segments->addSpacing(8);
    m_counts = new QButtonGroup(this);
    m_counts->setExclusive(true);
    // Button ids are plain numbers, so 0 stands for no fixed count; countButton maps an empty
    // count back to the same id.
    const QList<std::pair<QString, int>> choices = {{QStringLiteral("Auto"), 0}, {"1", 1}, {"2", 2}, {"3", 3}};
    for (const auto& [title, id] : choices) {
        auto* segment = new QPushButton(title, picker);
        segment->setCheckable(true);
        // Focus by Tab alone means that a mouse click on a segment leaves the keyboard with the
        // sheet.
        segment->setFocusPolicy(Qt::TabFocus);
        segment->setAccessibleName(QStringLiteral("Listings: ") + title);
        segment->setChecked(id == 0);
        m_counts->addButton(segment, id);
        segments->addWidget(segment);
    }
    CheckedState::onChoice(m_counts, this,
                           [this](int id) { setListingCount(id == 0 ? std::nullopt : std::optional<int>(id)); });
    column->addWidget(picker);

    auto* legend = new QVBoxLayout;
    legend->setSpacing(6);
    QLabel* help = plainLabel(QStringLiteral("Click to select (Ctrl add, Shift range) · a ZONE LETTER tags the selection · "
                                             "Delete or Backspace rejects (stays on the card) · sub-codes and rooms by right-click"),
                              11, controls);
    help->setWordWrap(true);
    TextTone::set(help, TextTone::of(this, TextTone::tertiary));
    legend->addWidget(help);
    legend->addWidget(new ZoneKeyView(controls));
    column->addLayout(legend);
    return controls;
}

// Makes the buttons of every stage at once; refresh shows the ones that fit. The import button
// starts without a title because its text depends on the groups and keepers.
QWidget* CardImportSheet::makeFooter()
{
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_note = plainLabel({}, 11, footer);
    m_note->setWordWrap(true);
    m_progress = new QProgressBar(footer);
    m_progress->setMaximumWidth(160);
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(QStringLiteral("Files done"));
    m_progressText = plainLabel({}, 11, footer);
    row->addWidget(m_progress);
    row->addWidget(m_progressText);
    row->addWidget(m_note, 1);

    m_cancel = new QPushButton(QStringLiteral("Cancel"), footer);
    m_import = tintedButton({}, AppStyle::accent(), footer);
    m_done = tintedButton(QStringLiteral("Done"), QColor(52, 199, 89), footer);
    m_closeKeeping = new QPushButton(QStringLiteral("Close (keeping the card)"), footer);
    for (QPushButton* button : {m_cancel, m_import, m_done, m_closeKeeping}) {
        // A dialog clicks an auto-default button on Enter. Here Enter has a different meaning in
        // each stage and is left to keyPressEvent.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::TabFocus);
        row->addWidget(button);
    }
    connect(m_cancel, &QPushButton::clicked, this, &CardImportSheet::reject);
    connect(m_import, &QPushButton::clicked, this, &CardImportSheet::importGroups);
    connect(m_done, &QPushButton::clicked, this, &CardImportSheet::handOver);
    connect(m_closeKeeping, &QPushButton::clicked, this, &CardImportSheet::handOver);
    return footer;
}

// Searches the tiles now on the board and answers null when none shows this file. The pointer is
// good only until the next rebuildBoard.
CardTile* CardImportSheet::tile(const QString& url) const
{
    for (CardGroupSection* section : m_sections) {
        for (CardTile* shown : section->tiles()) {
            if (shown->url() == url)
                return shown;
        }
    }
    return nullptr;
}

QAbstractButton* CardImportSheet::countButton(std::optional<int> count) const
{
    return m_counts->button(count.value_or(0));
}

// Replaces all sections and tiles with new ones made from the board's present groups. Needed when
// the grouping changes or when names turn from fields into titles; for anything else refresh is
// enough and leaves the widgets in place.
void CardImportSheet::rebuildBoard()
{
    for (CardGroupSection* section : m_sections)
        delete section;
    m_sections.clear();
    // Deleting the sections has already removed their entries from the layout. What is left is the
    // stretch from the last build, and without this loop one more would pile up at each rebuild.
    while (QLayoutItem* item = m_boardColumn->takeAt(0))
        delete item;

    const bool editable = m_board.isCurating();
    for (const CardBoard::Group& group : m_board.groups()) {
        auto* section = new CardGroupSection(editable, m_board.typedName(group), m_board.defaultName(group), m_board.name(group));
        // The group is captured by copy, so the typed name is stored for the right group for as
        // long as the section lives.
        connect(section, &CardGroupSection::nameEdited, this, [this, group](const QString& text) { m_board.setTypedName(group, text); });
        for (const CardIngest::Clip& clip : group) {
            auto* shown = new CardTile(clip.url, clip.isVideo);
            if (const auto thumb = m_thumbs.constFind(clip.url); thumb != m_thumbs.cend())
                shown->setThumbnail(*thumb);
            // The handlers behind these signals call refresh and not rebuildBoard, otherwise the
            // tile would be deleted while its own signal is still running.
            connect(shown, &CardTile::clicked, this, &CardImportSheet::select);
            connect(shown, &CardTile::menuRequested, this, [this](const QString& url, const QPoint& at) {
                QMenu* menu = tileMenu(url);
                menu->exec(at);
                delete menu;
            });
            section->addTile(shown);
        }
        m_boardColumn->addWidget(section);
        m_sections.append(section);
    }
    m_boardColumn->addStretch(1);
}

// Redraws everything that depends on the board, the stage or the progress fields, without creating
// tiles. Call it after each change to any of these.
void CardImportSheet::refresh()
{
    const QHash<QString, QString> codes = m_board.codePreview();
    const QList<CardBoard::Group> groups = m_board.groups();
    // Sections and groups are matched by index, which holds because rebuildBoard appends one
    // section per group in the same order. After a regrouping the rebuild must therefore come
    // first.
    for (qsizetype g = 0; g < m_sections.size() && g < groups.size(); ++g) {
        QList<CardIngest::Clip> kept;
        for (const CardIngest::Clip& clip : groups[g]) {
            if (!m_board.isRejected(clip.url))
                kept.append(clip);
        }
        // Rejected shots are left out, so the summary describes what the listing will receive.
        m_sections[g]->setSummary(CardIngest::summary(kept));
        for (CardTile* shown : m_sections[g]->tiles()) {
            const auto code = codes.constFind(shown->url());
            shown->setLook(code == codes.cend() ? std::nullopt : std::optional<QString>(*code), m_board.isRejected(shown->url()),
                           m_board.isSelected(shown->url()));
        }
    }

    const CardStage::Kind kind = m_board.stage().kind;
    const bool curating = kind == CardStage::Kind::curate;
    m_stageText->setText(stageLine());
    QFont font = m_stageText->font();
    const bool outcome = kind == CardStage::Kind::safe || kind == CardStage::Kind::trouble;
    font.setPixelSize(outcome ? 13 : 12);
    font.setWeight(outcome ? QFont::DemiBold : QFont::Normal);
    m_stageText->setFont(font);
    TextTone::set(m_stageText, kind == CardStage::Kind::safe      ? QColor(52, 199, 89)
                         : kind == CardStage::Kind::trouble ? QColor(255, 149, 0)
                                                            : TextTone::of(this, TextTone::secondary));
    const std::optional<QStyle::StandardPixmap> icon = kind == CardStage::Kind::copying     ? std::optional(QStyle::SP_ArrowDown)
                                                       : kind == CardStage::Kind::verifying ? std::optional(QStyle::SP_FileDialogContentsView)
                                                       : kind == CardStage::Kind::safe      ? std::optional(QStyle::SP_DialogApplyButton)
                                                       : kind == CardStage::Kind::trouble   ? std::optional(QStyle::SP_MessageBoxWarning)
                                                                                            : std::nullopt;
    // Curating has no icon; hiding the label also takes its space out of the row.
    m_stageIcon->setVisible(icon.has_value());
    if (icon)
        m_stageIcon->setPixmap(style()->standardIcon(*icon).pixmap(14, 14));

    m_curation->setVisible(curating);
    const bool working = kind == CardStage::Kind::copying || kind == CardStage::Kind::verifying;
    m_progress->setVisible(working);
    m_progressText->setVisible(working);
    m_progressText->setText(progressText());
    // A range of 0 to 0 would turn the bar into a busy animation, hence the minimum of 1. The
    // range is set before the value because the bar ignores a value outside its range: 12 would be
    // lost while the range still ended at 1.
    m_progress->setRange(0, std::max(1, m_progressTotal));
    m_progress->setValue(m_progressDone);
    m_cancel->setVisible(curating);
    m_import->setVisible(curating);
    m_import->setText(importTitle());
    // With every shot rejected there is nothing to import; importGroups checks the same for Enter,
    // which does not go through the button.
    m_import->setEnabled(!m_board.keepers().isEmpty());
    m_done->setVisible(kind == CardStage::Kind::safe);
    m_closeKeeping->setVisible(working || kind == CardStage::Kind::trouble);
    m_closeKeeping->setToolTip(working ? QStringLiteral("The copies go on; the card is not checked.") : QString());
    m_note->setText(curating  ? QStringLiteral("Rejected clips are never imported — they stay on the card untouched.")
                    : kind == CardStage::Kind::trouble ? QStringLiteral("Re-run the import for the failed files after checking the card reader.")
                                                       : QString());
    TextTone::set(m_note, TextTone::of(this, curating ? TextTone::tertiary : TextTone::secondary));
}

// While curating, the summary counts all shots on the card, rejected ones included, and the number
// rejected follows it. Later stages supply their own headline.
QString CardImportSheet::stageLine() const
{
    if (m_board.isCurating())
        return CardIngest::summary(m_board.clips()) + QStringLiteral(" · ") + QString::number(m_board.rejectedCount()) +
               QStringLiteral(" rejected · each listing loads in shooting order");
    return m_board.stage().headline();
}

// A single group names its keepers, as in "Import 12 Keepers"; three groups give "Import into 3
// Listings".
QString CardImportSheet::importTitle() const
{
    const qsizetype groups = m_board.groups().size();
    if (groups == 1)
        return QStringLiteral("Import ") + QString::number(m_board.keepers().size()) + QStringLiteral(" Keepers");
    return QStringLiteral("Import into ") + QString::number(groups) + QStringLiteral(" Listings");
}

// The noun follows the total and not the count done: "1 of 3 files copied", but "0 of 1 file
// checked". Outside copying and verifying the text is empty.
QString CardImportSheet::progressText() const
{
    const CardStage::Kind kind = m_board.stage().kind;
    if (kind != CardStage::Kind::copying && kind != CardStage::Kind::verifying)
        return {};
    return QString::number(m_progressDone) + QStringLiteral(" of ") + plural(m_progressTotal, QStringLiteral("file")) +
           (kind == CardStage::Kind::copying ? QStringLiteral(" copied") : QStringLiteral(" checked"));
}

// Builds the menu for a right-clicked tile; the caller runs it and deletes it. The targets are
// settled once here and copied into the actions, so all entries work on the same shots.
QMenu* CardImportSheet::tileMenu(const QString& url)
{
    const QStringList targets = m_board.menuTargets(url);
    auto* menu = new QMenu(this);
    auto assign = [this, targets](const CardBoard::ZonePick& pick) {
        m_board.assign(pick, targets);
        refresh();
    };
    QMenu* zones = menu->addMenu(QStringLiteral("Zone"));
    for (const auto* table : {&ReferenceCard::zones(), &ReferenceCard::variantZones()}) {
        // A zone chosen here comes without a sub-code. The code is copied into the action, which
        // runs after this loop has ended.
        for (const ReferenceCard::CodeEntry& entry : *table)
            zones->addAction(entry.code + QStringLiteral(" — ") + entry.meaning, this,
                             [assign, code = entry.code] { assign({code, std::nullopt}); });
    }
    QMenu* subs = menu->addMenu(QStringLiteral("Sub-code"));
    for (const ReferenceCard::CodeEntry& entry : ReferenceCard::subCodes())
        subs->addAction(entry.code + QStringLiteral(" — ") + entry.meaning, this,
                        [assign, code = entry.code] { assign(CardBoard::subCodePick(code)); });
    // Offered as soon as one of the targets has a pick, even if the others have none.
    if (std::ranges::any_of(targets, [this](const QString& target) { return m_board.pick(target).has_value(); })) {
        menu->addAction(QStringLiteral("Clear Zone"), this, [this, targets] {
            m_board.clearZone(targets);
            refresh();
        });
    }
    menu->addSeparator();
    // The wording follows the clicked tile alone, while the action is given all the targets.
    menu->addAction(m_board.isRejected(url) ? QStringLiteral("Keep (un-reject)") : QStringLiteral("Reject — leave on card"), this,
                    [this, targets] {
                        m_board.toggleRejection(targets);
                        refresh();
                    });
    return menu;
}

void CardImportSheet::setListingCount(std::optional<int> count)
{
    // After the import the listings exist, so the grouping is fixed; choosing the present count
    // again changes nothing and spares a rebuild.
    if (!m_board.isCurating() || m_board.listingCount() == count)
        return;
    m_board.setListingCount(count);
    // Keeps the segments in step when the count is set by a call instead of a click.
    CheckedState::show(countButton(count), true);
    rebuildBoard();
    refresh();
}

void CardImportSheet::select(const QString& url, Qt::KeyboardModifiers modifiers)
{
    m_board.select(url, modifiers);
    refresh();
}

// While curating, Enter imports and the board gets the other keys. Afterwards Escape hands over in
// any stage, but Enter does so only in the safe stage, so an Enter pressed during copying does not
// end the watch. Keys left over go to QWidget and skip QDialog, whose own handler would reject on
// Escape.
void CardImportSheet::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (m_board.isCurating() && !m_imported) {
        if (enter) {
            importGroups();
            return;
        }
        if (m_board.handleKey(key, event->text())) {
            refresh();
            return;
        }
        QWidget::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Escape || (enter && m_board.stage().kind == CardStage::Kind::safe)) {
        handOver();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Cancel comes here, and so does the window's close button through QDialog. Once the import has
// run, listings exist and their reports must still be delivered, so closing then counts as handing
// over.
void CardImportSheet::reject()
{
    if (m_imported) {
        handOver();
        return;
    }
    stopWork();
    m_closed = true;
    QDialog::reject();
}

void CardImportSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A sheet shown again starts the thumbnails only if some are missing and no run is under way;
    // it then passes the full list of clips.
    if (!m_closed && !m_thumbnails->isRunning() && m_thumbs.size() < m_scan.clips.size())
        m_thumbnails->start(m_scan.clips);
    // Waits one turn of the event loop so that it comes after the focus Qt sets on showing. With
    // the focus on the sheet, a zone letter tags shots instead of landing in a name field.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

// Makes one listing for each group that has kept shots, starts its copying and applies its tags,
// then moves on to watching the copies. It does nothing without keepers or when run a second time.
void CardImportSheet::importGroups()
{
    if (!m_board.isCurating() || m_imported || m_board.keepers().isEmpty())
        return;
    // Set before any listing is made: from here on a repeated Enter is ignored and closing hands
    // over the reports.
    m_imported = true;
    ListingImporter& importer = m_library.importer();
    const FileRef cardRef = FileRef::make(m_scan.root);
    bool skippedGiven = false;
    for (const CardBoard::Group& group : m_board.groups()) {
        QStringList kept;
        QHash<QString, ListingImporter::IngestPick> picks;
        for (const CardIngest::Clip& clip : group) {
            if (m_board.isRejected(clip.url))
                continue;
            kept.append(clip.url);
            if (const std::optional<CardBoard::ZonePick> pick = m_board.pick(clip.url))
                picks.insert(clip.url, {pick->zone, pick->sub});
        }
        // A group with every shot rejected makes neither a listing nor a report.
        if (kept.isEmpty())
            continue;
        // The card's left-out files are told once, with the first listing made.
        ImportReport report =
            importer.makeProject(kept, cardRef, m_board.name(group), skippedGiven ? QMap<QString, int>() : m_scan.skipped);
        if (!skippedGiven)
            report.refused = ImportReport::passedOver(m_scan.passedOver);
        if (report.projectID) {
            skippedGiven = true;
            // The items are recorded before copying starts, while their paths still name the card
            // files. Once an item names its library copy, the comparison with keptPaths would no
            // longer find it.
            if (const Project* listing = ListingEdits::find(m_store.projects(), *report.projectID)) {
                // A set: a full card holds thousands of shots, and this runs on the window's thread.
                const QSet<QString> keptPaths(kept.cbegin(), kept.cend());
                for (const ProjectPhoto& item : listing->photos) {
                    if (keptPaths.contains(item.path))
                        m_originals.append({listing->id, item.id, item.path});
                }
            }
            m_library.copier().copyIntoLibrary(*report.projectID);
            importer.applyIngestTags(*report.projectID, picks);
        }
        m_reports.append(report);
    }

    // No recorded items means no copies to watch, so the reports go out at once.
    if (m_originals.isEmpty()) {
        handOver();
        return;
    }
    // Set before the stage, because setStage refreshes and would otherwise show the old total.
    m_progressTotal = int(m_originals.size());
    setStage(CardStage::copying());
    // The signal is connected and the ticker started before the direct check. That check covers
    // copies that are already finished, for which no further signal may come, and it can then stop
    // both again.
    m_watch = connect(&m_store, &ProjectStore::copyingProjectIDsChanged, this, &CardImportSheet::checkCopies);
    startCopyTicker();
    checkCopies();
}

// The tiles are rebuilt only when curating begins or ends, since that decides between name fields
// and titles. From copying to verifying the widgets stay and are just refreshed.
void CardImportSheet::setStage(CardStage stage)
{
    const bool wasCurating = m_board.isCurating();
    m_board.setStage(std::move(stage));
    if (wasCurating != m_board.isCurating())
        rebuildBoard();
    refresh();
}

void CardImportSheet::startCopyTicker()
{
    // Copies are written under a temporary name and renamed into place when complete, so a file
    // at its destination is a finished copy.
    QStringList destinations;
    for (const CardCopyCheck::Original& original : m_originals)
        destinations.append(LibraryCopy::destination(AppPaths::libraryMedia(original.listingID), original.itemID, original.cardPath));
    QPointer<CardImportSheet> self(this);
    // The worker holds copies of the paths and a share of the clock, so it can finish a round
    // after the sheet is gone. The guarded pointer is looked at only in the posted call.
    m_ticker = Tasks::shared().run([destinations, clock = m_clock, self](std::stop_token stop) {
        while (clock->sleepFor(copyTick, stop)) {
            const int done = int(std::ranges::count_if(destinations, [](const QString& path) { return QFileInfo::exists(path); }));
            Tasks::postTo(nullptr, [self, done] {
                // A count posted just before the ticker was cancelled can arrive when verifying
                // has begun; without the stage test a late 40 of 40 would read as "40 of 40 files
                // checked".
                if (self && !self->m_closed && self->m_board.stage().kind == CardStage::Kind::copying)
                    self->setProgress(done, self->m_progressTotal);
            });
        }
    });
}

// Runs at each change of the store's copying set and goes on once none of this import's listings
// is in it; other listings being copied do not matter. Leaving the set is not taken as success, as
// startCheck compares the files themselves.
void CardImportSheet::checkCopies()
{
    if (m_closed || m_board.stage().kind != CardStage::Kind::copying)
        return;
    const QSet<QUuid>& busy = m_store.copyingProjectIDs();
    if (std::ranges::any_of(m_originals, [&](const CardCopyCheck::Original& original) { return busy.contains(original.listingID); }))
        return;
    disconnect(m_watch);
    m_ticker.cancel();
    // Reset before the stage changes, or the refresh would show the number copied as the number
    // checked.
    m_progressDone = 0;
    setStage(CardStage::verifying());
    startCheck();
}

// The pairs are formed now, after the copying, because the items' present paths are what tells
// where the copies lie. The worker gets its own list, so later changes in the store do not affect
// a check under way; a listing deleted before this point makes its files fail.
void CardImportSheet::startCheck()
{
    const QList<CardCopyCheck::Pair> pairs = CardCopyCheck::pairs(m_originals, m_store.projects());
    const ProgressRelay progress(this, [this](int done, int total) {
        if (!m_closed)
            setProgress(done, total);
    });
    m_check = Tasks::shared().run([pairs, progress](std::stop_token stop) { return CardCopyCheck::run(pairs, progress, stop); }, this,
                                  [this, total = int(pairs.size())](std::optional<QStringList> failures) {
                                      // A stopped check has no result and must not be shown as an
                                      // outcome. An empty list is different: it means that no file
                                      // failed.
                                      if (m_closed || !failures)
                                          return;
                                      setStage(CardStage::outcome(total, *failures));
                                  });
}

void CardImportSheet::setProgress(int done, int total)
{
    m_progressDone = done;
    m_progressTotal = total;
    refresh();
}

// Ends the sheet after an import, at whatever stage, and delivers the reports once; m_closed
// blocks a second call. The library's copying is not stopped here, so it goes on after the sheet
// has closed.
void CardImportSheet::handOver()
{
    if (m_closed)
        return;
    stopWork();
    m_closed = true;
    // This emits finished before handedOver, so the owner has already let go of the sheet when the
    // reports arrive.
    accept();
    emit handedOver(m_reports);
}

// Stops only the sheet's own work: thumbnails, copy counting, comparison and the watch on the
// store. It is also called when some of these were never started or have already been stopped.
void CardImportSheet::stopWork()
{
    m_thumbnails->stop();
    m_ticker.cancel();
    m_check.cancel();
    disconnect(m_watch);
}
