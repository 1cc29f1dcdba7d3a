/*
 * Builds the sheet's fixed parts in the constructor, which ends by starting the reading of the
 * folder on a worker. The result goes to fill, which adds a row per archive and switches the stack
 * to the list or to the empty notice. A row's button and its menu both lead to reopen, which
 * closes the sheet before it emits the request. done notes the closing in m_closed, the flag that
 * keeps a late result from being filled in.
 */
#include "Features/ProjectLibrary/Archive/ArchiveBrowserSheet.h"

#include "Features/ProjectLibrary/Archive/ArchiveTexts.h"
#include "Features/ProjectLibrary/LibraryGlyph.h"
#include "Platform/Tasks.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QLabel* browserLabel(const QString& text, qreal pointScale, bool bold, bool secondary, QWidget* parent = nullptr)
{
    auto* label = new QLabel(text, parent);
    // Archive names pass through here, so the text must not be read as markup.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    // The scale applies to the label's own font, so the texts follow the user's font size: at 10
    // points, 0.85 gives 8.5.
    font.setPointSizeF(font.pointSizeF() * pointScale);
    font.setBold(bold);
    label->setFont(font);
    if (secondary) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
        label->setPalette(palette);
    }
    return label;
}

QColor secondaryInk(const QWidget& widget) { return widget.palette().color(QPalette::PlaceholderText); }

}  // namespace

// The widgets in the initializer list start without a parent. Adding them to the stack, the scroll
// area and the layouts gives them one, and with it an owner that deletes them. The revealer has to
// hold a function, as the button and the menu call it directly.
ArchiveBrowserSheet::ArchiveBrowserSheet(QString folder, const QString& displayPath, Revealer revealer,
                                         QWidget* parent)
    : QDialog(parent)
    , m_folder(std::move(folder))
    , m_revealer(std::move(revealer))
    , m_stack(new QStackedWidget)
    , m_scroll(new QScrollArea)
    , m_rows(new QWidget)
    , m_empty(new QWidget)
    , m_openOther(new QPushButton(QStringLiteral("Open a Library File…")))
    , m_showFolder(new QPushButton(QStringLiteral("Show Archive Folder")))
    , m_done(new QPushButton(QStringLiteral("Done")))
{
    setWindowTitle(QStringLiteral("Reopen Archived Listing"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(460);

    auto* title = browserLabel(QStringLiteral("Reopen Archived Listing"), 1.35, true, false);
    auto* intro = browserLabel(QStringLiteral("Archived listings from ") + displayPath +
                                   QStringLiteral(". Reopening copies one back into your listings — the archive file "
                                                  "stays put as your safety copy."),
                               0.85, false, true);
    intro->setWordWrap(true);

    // Rows of real widgets, not list items, so that each row's button is reachable by a screen
    // reader and the keyboard.
    m_scroll->setMinimumHeight(240);
    // Lets the rows take the width of the viewport, so that the buttons line up at the right edge.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::StyledPanel);
    m_scroll->setAccessibleName(QStringLiteral("Archived listings"));
    auto* rowsLayout = new QVBoxLayout(m_rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    // This stretch stays the last item and pushes the rows to the top; fill relies on it when it
    // works out where to insert.
    rowsLayout->addStretch(1);
    m_scroll->setWidget(m_rows);

    m_empty->setMinimumHeight(220);
    auto* emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->addStretch(1);
    auto* box = new LibraryGlyph(LibraryGlyph::Kind::archiveBox, secondaryInk(*this), QSize(40, 40));
    emptyLayout->addWidget(box, 0, Qt::AlignHCenter);
    auto* emptyTitle = browserLabel(QStringLiteral("No Archived Listings"), 1.25, true, false);
    emptyLayout->addWidget(emptyTitle, 0, Qt::AlignHCenter);
    auto* emptyText = browserLabel(QStringLiteral("Right-click a listing and choose \u201CArchive & Close\u201D to file it "
                                                  "here — it keeps every asset and paid AI clip, ready to reopen any time."),
                                   0.95, false, true);
    emptyText->setWordWrap(true);
    emptyText->setAlignment(Qt::AlignHCenter);
    emptyLayout->addWidget(emptyText);
    emptyLayout->addStretch(1);
    m_empty->setAccessibleName(QStringLiteral("No Archived Listings"));

    // The page added first is the current one, so the list without rows is shown until fill
    // decides. The empty notice therefore does not flash up while the folder is being read.
    m_stack->addWidget(m_scroll);
    m_stack->addWidget(m_empty);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 12, 12, 12);
    // Its own spacing: the sheet's layout has none to lend it.
    bar->setSpacing(8);
    bar->addWidget(m_openOther);
    bar->addWidget(m_showFolder);
    bar->addStretch(1);
    bar->addWidget(m_done);
    // Enter closes the sheet. With auto-default left on, a focused button beside it would take
    // over the Enter key.
    m_done->setDefault(true);
    m_openOther->setAutoDefault(false);
    m_showFolder->setAutoDefault(false);
    // The sheet is closed first, so that the panel the window opens in answer does not come up
    // over a sheet that is still modal.
    connect(m_openOther, &QPushButton::clicked, this, [this] {
        reject();
        emit openOtherRequested();
    });
    connect(m_showFolder, &QPushButton::clicked, this, [this] { m_revealer(m_folder); });
    connect(m_done, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* head = new QVBoxLayout;
    head->setContentsMargins(16, 16, 16, 0);
    head->setSpacing(4);
    head->addWidget(title);
    head->addWidget(intro);
    layout->addLayout(head);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 8);
    body->addWidget(m_stack);
    layout->addLayout(body, 1);
    layout->addWidget(divider);
    layout->addLayout(bar);

    // The worker gets its own copy of the folder's path and does not touch the sheet. The handler
    // tests m_closed because a closed sheet can live on for a moment: Qt deletes it later, not
    // within the closing itself.
    Tasks::shared().run([folder = m_folder](std::stop_token) { return ListingArchiveShelf::archivedListings(folder); },
                        this, [this](QList<ArchivedListing> found) {
                            if (!m_closed)
                                fill(std::move(found));
                        });
}

// Both reject and accept end in done, so one override catches either way out. The flag is set
// before the base call, since that call emits finished and the slots connected to it should find
// the sheet marked as closed.
void ArchiveBrowserSheet::done(int result)
{
    m_closed = true;
    QDialog::done(result);
}

// Meant to run once per sheet: it appends rows without removing earlier ones, so a second call
// would show the old archives above the new.
void ArchiveBrowserSheet::fill(QList<ArchivedListing> archives)
{
    m_archives = std::move(archives);
    m_loaded = true;
    // The cast holds because the constructor gives m_rows a QVBoxLayout.
    auto* rowsLayout = static_cast<QVBoxLayout*>(m_rows->layout());
    const QColor ink = secondaryInk(*this);
    for (const ArchivedListing& archive : m_archives) {
        auto* cell = new QWidget;
        cell->setObjectName(QStringLiteral("archiveRow"));
        auto* line = new QHBoxLayout(cell);
        line->setContentsMargins(6, 2, 6, 2);
        line->setSpacing(10);
        line->addWidget(new LibraryGlyph(LibraryGlyph::Kind::archiveBox, ink, QSize(18, 18)));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        const QString subtitle = ArchiveTexts::subtitle(archive);
        texts->addWidget(browserLabel(archive.name, 1.0, true, false));
        texts->addWidget(browserLabel(subtitle, 0.85, false, true));
        line->addLayout(texts, 1);
        auto* button = new QPushButton(QStringLiteral("Reopen"));
        button->setAutoDefault(false);
        button->setAccessibleName(QStringLiteral("Reopen ") + archive.name);
        button->setAccessibleDescription(subtitle);
        // The handlers below outlive this pass of the loop, so they capture a copy of the path and
        // not a reference to the archive.
        const QString path = archive.path;
        connect(button, &QPushButton::clicked, this, [this, path] { reopen(path); });
        line->addWidget(button);
        cell->setAccessibleName(archive.name + QStringLiteral(", ") + subtitle);
        cell->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position arrives relative to the cell, while a popup needs screen coordinates. The
        // captured cell is valid here, as it is the sender of the signal.
        connect(cell, &QWidget::customContextMenuRequested, this,
                [this, cell, path](const QPoint& at) { showMenu(path, cell->mapToGlobal(at)); });
        // Inserts just before the stretch, which keeps the order of the list: with two rows
        // present the count is 3, and the new row goes in at index 2.
        rowsLayout->insertWidget(rowsLayout->count() - 1, cell);
    }
    // The cast gives both branches of the conditional the common type QWidget*.
    m_stack->setCurrentWidget(m_archives.isEmpty() ? m_empty : static_cast<QWidget*>(m_scroll));
}

// An empty path is ignored and the sheet stays open. Emitting after reject still works, because a
// sheet set to delete on close is only scheduled for deletion at that point.
void ArchiveBrowserSheet::reopen(const QString& bundle)
{
    if (bundle.isEmpty())
        return;
    reject();
    emit reopenRequested(bundle);
}

void ArchiveBrowserSheet::showMenu(const QString& bundle, const QPoint& at)
{
    // popup returns at once, so the menu lives on the heap and deletes itself when it closes.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Reopen"), this, [this, bundle] { reopen(bundle); });
    menu->addAction(QStringLiteral("Show in File Manager"), this, [this, bundle] { m_revealer(bundle); });
    menu->popup(at);
}
