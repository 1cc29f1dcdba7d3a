/*
 * Builds the Captions tab, keeps it in step with the edited listing and runs the AI suggestion
 * request. Changes go into the listing first, and refresh() then reads them back into the widgets,
 * either updating the existing rows or rebuilding them when the list of shots differs. The format
 * is fixed at construction and passed to each CaptionsModel call. A suggestion works on a copy of
 * the listing on a worker, and its answer is written through the store, with the panel touched
 * last and only if it still exists.
 */
#include "Features/Captions/CaptionsPanel.h"

#include "Features/Captions/CaptionRowView.h"
#include "Features/Captions/CaptionsModel.h"
#include "Features/Shared/ListingEditor.h"
#include "Features/Shared/ListingSnapshotUndo.h"
#include "Features/Shared/PlainAlert.h"
#include "Features/Shared/PoweredByBadge.h"
#include "Features/Shared/StoredListing.h"
#include "Features/Shared/TextTone.h"
#include "Models/Listing/Project.h"
#include "Platform/Clock.h"
#include "Platform/Tasks.h"
#include "Services/Keychain/KeychainStore.h"
#include "Services/LanguageModel/AIControls.h"
#include "Store/ProjectStore.h"
#include "Support/SpendLedger.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* captionText(const QString& text, double strength = TextTone::secondary)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    TextTone::set(label, TextTone::of(label, strength));
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    return label;
}

QLabel* sectionHeading(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The connection reads the store through a reference, so the store must outlive the provider. The
// switch captures nothing, which lets suggest() hand it to the worker without the panel or the
// store.
CaptionsPanel::Provider standardProvider(ProjectStore& store)
{
    return {[&store] { return ClaudeConnection::saved(store.defaults()); },
            [] { return KeychainStore::isEnabled(KeychainStore::Provider::anthropic); }};
}

}  // namespace

// A provider without a connection function is replaced as a whole, its switchedOn included. The
// child widgets start without a parent and are adopted once they are placed in the column's
// layouts.
CaptionsPanel::CaptionsPanel(ListingEditor& editor, Provider provider, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_provider(provider.connection ? std::move(provider) : standardProvider(editor.store()))
    , m_format(editor.state().editingFormat)
    , m_style(new QComboBox)
    , m_styleHelp(new QLabel)
    , m_suggest(new QPushButton(QStringLiteral("Suggest with AI")))
    , m_clearAll(new QPushButton(QStringLiteral("Clear All")))
    , m_status(captionText(QString()))
    , m_rowsTitle(sectionHeading(QString()))
    , m_empty(captionText(QString()))
    , m_rowsBox(new QVBoxLayout)
{
    auto* column = new QVBoxLayout(this);
    column->addWidget(sectionHeading(QStringLiteral("Treatment")));
    auto* styleRow = new QHBoxLayout;
    auto* styleLabel = new QLabel(QStringLiteral("Caption style"));
    styleLabel->setBuddy(m_style);
    m_style->setAccessibleName(QStringLiteral("Caption style"));
    // The longest style's name is wider than the narrowest inspector: the picker shortens it
    // instead of widening the panel.
    m_style->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_style->setMinimumContentsLength(10);
    // The enum's number travels as item data, so both the handler below and refresh() work by
    // value and do not depend on the order of the entries.
    for (const auto& entry : EnumTraits<CaptionStyle>::entries)
        m_style->addItem(QString::fromUtf8(entry.label), int(entry.value));
    styleRow->addWidget(styleLabel);
    styleRow->addWidget(m_style, 1);
    column->addLayout(styleRow);
    // The panel's own text, with one bold word.
    m_styleHelp->setTextFormat(Qt::RichText);
    m_styleHelp->setWordWrap(true);
    TextTone::set(m_styleHelp, TextTone::of(m_styleHelp, TextTone::secondary));
    m_styleHelp->setText(
        m_format == RenderFormat::horizontal16x9
            ? QStringLiteral("How shot captions are drawn for this cut. Broadcast lower-third pills suit horizontal; the "
                             "big sound-off scene caption is the social/vertical default.")
            : QStringLiteral("How shot captions are drawn for this cut. The big sound-off scene caption is the "
                             "social/vertical default. Your titles here also seed the <b>Ririv</b> tab's beat hits (edit "
                             "that sequence in Ririv \u25B8 Hits)."));
    column->addWidget(m_styleHelp);
    column->addSpacing(12);

    column->addWidget(sectionHeading(QStringLiteral("Captions")));
    auto* actions = new QHBoxLayout;
    actions->addWidget(m_suggest);
    actions->addStretch();
    actions->addWidget(m_clearAll);
    column->addLayout(actions);
    // The inspector is too narrow for both buttons and the badge in one line: the badge keeps
    // the trailing end of the line under them.
    column->addWidget(new PoweredByBadge(KeychainStore::Provider::anthropic), 0, Qt::AlignRight);
    column->addWidget(m_status);
    m_status->hide();
    column->addWidget(captionText(QStringLiteral("Lower-third labels burned onto branded renders. Caption the key rooms "
                                                 "and standout features \u2014 not every shot.")));
    column->addSpacing(12);
    column->addWidget(m_rowsTitle);
    column->addLayout(m_rowsBox);
    column->addWidget(m_empty);
    column->addStretch();

    // QComboBox sends activated for a choice by the user and not for setCurrentIndex, so refresh()
    // can set the picker without writing the style back to the listing.
    connect(m_style, &QComboBox::activated, this, [this](int row) {
        const auto chosen = CaptionStyle(m_style->itemData(row).toInt());
        m_editor.write([&](Project& project) {
            // The style is read, changed in one member and set again, which keeps the format's
            // other style settings.
            FormatStyle style = project.style(m_format);
            style.captionStyle = chosen;
            project.setStyle(style, m_format);
        });
        refresh();
    });
    connect(m_suggest, &QPushButton::clicked, this, &CaptionsPanel::suggest);
    connect(m_clearAll, &QPushButton::clicked, this, &CaptionsPanel::confirmClearAll);
    connect(&m_editor, &ListingEditor::refreshed, this, &CaptionsPanel::refresh);
    // Fills the texts, the enabled states and the rows for the first time; until here the titles
    // are empty and there are no rows.
    refresh();
}

// An empty text hides the line, so it takes no room in the column.
void CaptionsPanel::setStatus(const QString& text, bool error)
{
    m_statusIsError = error;
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
    TextTone::set(m_status, error ? QColor(Qt::red) : TextTone::of(m_status, TextTone::secondary));
}

// Replaces all rows and records what they were built from in m_builtRows and m_builtIDs, which
// refresh() compares against. The three lists must change together.
void CaptionsPanel::rebuildRows(const Project& project)
{
    // A row's own drop or edit can lead here through its callbacks, so the old rows are deleted
    // from the event loop and not while one of their handlers is still running.
    for (CaptionRowView* row : m_rows)
        row->deleteLater();
    m_rows.clear();
    const QList<CaptionsModel::Row> rows = CaptionsModel::rows(project, m_format);
    m_builtRows.clear();
    m_builtIDs.clear();
    // The text callbacks hold copies of this handle and of the format. An edit therefore reaches
    // the listing the row was built for, without going through the panel.
    StoredListing stored(m_editor.store(), project.id);
    const QList<FileRef> folders = project.allFolderRefs();
    for (const CaptionsModel::Row& ref : rows) {
        const ProjectPhoto& item = project.photos[ref.index];
        CaptionRowView::Actions actions;
        const RenderFormat format = m_format;
        actions.title = [stored, format](const QUuid& id, const QString& text) {
            stored.set([&](Project& p) { CaptionsModel::setTitle(p, id, format, text); });
        };
        actions.subtitle = [stored, format](const QUuid& id, const QString& text) {
            stored.set([&](Project& p) { CaptionsModel::setSubtitle(p, id, format, text); });
        };
        // A swap goes through the panel, since it needs the named undo step and a refresh of both
        // rows.
        actions.swapFrom = [this](const QUuid& source, const QUuid& target) { swapCaptions(source, target); };
        actions.acceptsDrop = [stored](const QString& text) {
            // The listing is looked up at the time of the drag, so an item removed since the row
            // was built is refused, and so is any drop once the listing is gone.
            const Project* now = stored.get();
            return now && CaptionsModel::droppedItem(*now, text).has_value();
        };
        auto* row = new CaptionRowView(item, m_format, ref.pairLead, std::move(actions));
        // The row is not yet appended, so the list's size is its position from 0: the first row is
        // named "Shot 1" or "Clip 1".
        row->nameAfter(CaptionsModel::rowName(project, m_format, m_rows.size()));
        m_rowsBox->addWidget(row);
        m_rows.append(row);
        m_builtRows.append({ref.index, ref.pairLead});
        m_builtIDs.append(item.id);
        row->loadThumbnail(item.path, item.kind == MediaKind::video, item.clip.trimStart, folders);
    }
}

// Runs after edits, on the editor's signal and when a request starts or ends, so it must be
// harmless to repeat. Without a listing the whole panel is disabled and its contents are left as
// they were.
void CaptionsPanel::refresh()
{
    const Project* project = m_editor.listing();
    setEnabled(project != nullptr);
    if (!project)
        return;
    m_style->setCurrentIndex(m_style->findData(int(project->style(m_format).captionStyle)));
    m_suggest->setText(m_suggesting ? QStringLiteral("Suggesting\u2026") : QStringLiteral("Suggest with AI"));
    // The button needs no request under way, at least one item in the listing, a ledger to book
    // the cost in and the captions feature switched on. The key and the provider's switch are
    // checked later, on the worker.
    m_suggest->setEnabled(!m_suggesting && !project->photos.isEmpty() && m_editor.ledger()
                          && AIControls::isEnabled(AIControls::Feature::captions, m_editor.store().defaults()));
    m_clearAll->setEnabled(CaptionsModel::hasAnyCaption(*project, m_format));
    m_rowsTitle->setText(CaptionsModel::rowsTitle(*project, m_format));

    QList<std::pair<qsizetype, bool>> wanted;
    QList<QUuid> ids;
    for (const CaptionsModel::Row& ref : CaptionsModel::rows(*project, m_format)) {
        wanted.append({ref.index, ref.pairLead});
        ids.append(project->photos[ref.index].id);
    }
    // Rows are rebuilt when an index, a pair lead or an id differs. Typing a title changes none of
    // these, so the row stays, keeping its focus and its loaded thumbnail. Replacing the item at
    // index 2 by another leaves the indexes equal, and the id list is what shows the change.
    if (wanted != m_builtRows || ids != m_builtIDs)
        rebuildRows(*project);
    else
        for (CaptionRowView* row : m_rows)
            if (const ProjectPhoto* item = project->photo(row->itemID()))
                row->follow(*item, m_format);
    m_empty->setText(CaptionsModel::emptyText(*project));
    m_empty->setVisible(m_rows.isEmpty());
}

// Both items are found by id inside the write, and the refresh then brings the swapped texts into
// the fields.
void CaptionsPanel::swapCaptions(const QUuid& source, const QUuid& target)
{
    ListingSnapshotUndo::write(m_editor, QStringLiteral("Swap Captions"),
                               [&](Project& project) { CaptionsModel::swap(project, source, target, m_format); });
    refresh();
}

void CaptionsPanel::confirmClearAll()
{
    QMessageBox* box = PlainAlert::make(this, QStringLiteral("Remove all captions from this cut?"),
                                        QStringLiteral("Remove all captions from this cut?"), QMessageBox::Warning);
    box->setInformativeText(CaptionsModel::clearAllMessage(m_format));
    QPushButton* clear = PlainAlert::addDestructiveChoice(*box, QStringLiteral("Clear All Captions"));
    connect(clear, &QPushButton::clicked, this, &CaptionsPanel::clearAll);
    // open() returns at once, so the work is done by clearAll from the button's signal, on the
    // listing as it is at that moment.
    box->open();
}

void CaptionsPanel::clearAll()
{
    // The button goes grey once nothing is left to clear; the focus it held would fall to the
    // first caption field, which takes Ctrl+Z for its own empty history and so swallows the undo.
    if (window()->focusWidget() == m_clearAll)
        (m_suggest->isEnabled() ? static_cast<QWidget*>(m_suggest) : m_style)->setFocus();
    // The focus has to move before this, because the refresh at the end disables the button.
    ListingSnapshotUndo::write(m_editor, QStringLiteral("Clear All Captions"),
                               [&](Project& project) { CaptionsModel::clearAll(project, m_format); });
    setStatus(QStringLiteral("Cleared all captions on this cut."), false);
    refresh();
}

// Starts one request at a time; a second call returns early while m_suggesting is set, as does a
// call without a listing or a ledger. What the worker needs is copied here on the main thread, so
// it reads neither the panel nor the live listing.
void CaptionsPanel::suggest()
{
    const Project* project = m_editor.listing();
    SpendLedger* ledger = m_editor.ledger();
    if (m_suggesting || !project || !ledger)
        return;
    m_suggesting = true;
    setStatus(QString(), m_statusIsError);
    // A full copy: the user can go on editing while the worker reads the listing as it was when
    // asked.
    const Project snapshot = *project;
    const RenderFormat format = m_format;
    ProjectStore& store = m_editor.store();
    const QString guidance = store.userProfile().voice.summary;
    const ClaudeConnection connection = m_provider.connection();
    const std::function<bool()> switchedOn = m_provider.switchedOn;
    // Both pointers turn null when their object is destroyed, and the reply tests each before
    // using it.
    QPointer<CaptionsPanel> self(this);
    QPointer<SpendLedger> spend(ledger);
    const StoredListing target(store, snapshot.id);
    // The store takes the answer, so a paid reply is booked and applied even once the tab is gone.
    Tasks::shared().run(
        [snapshot, format, guidance, connection, switchedOn](std::stop_token stop) -> std::expected<QList<ClaudeCaptioner::Caption>, ClaudeError> {
            // No request without the provider on and a key: the captioner checks the key itself.
            if (switchedOn && !switchedOn())
                return std::unexpected(ClaudeError::of(ClaudeError::Kind::missingKey));
            return ClaudeCaptioner::suggest(snapshot, format, CaptionsModel::kMaxSuggestions, guidance,
                                            CaptionsModel::language(snapshot, format), connection, stop);
        },
        &store,
        [self, spend, target, format, name = snapshot.name](std::expected<QList<ClaudeCaptioner::Caption>, ClaudeError> reply) {
            QString status;
            bool error = false;
            if (reply) {
                // The spend is booked and saved before the captions are applied, and also when
                // none of them matches the cut. If the ledger is gone, the captions are still
                // written.
                if (spend) {
                    spend->append(CaptionsModel::spendEntry(target.id(), name, target.store().clock()->now()));
                    spend->save();
                }
                int count = 0;
                // The captured format is used and not the panel's member, since the panel may no
                // longer exist here. The count stays 0 unless the write runs.
                target.set([&](Project& project) { count = CaptionsModel::applySuggestions(project, format, *reply); });
                status = CaptionsModel::wroteStatus(count);
            } else {
                status = reply.error().description();
                error = true;
            }
            // The listing and the ledger are done by now; what follows only concerns the widgets.
            if (!self)
                return;
            // Must be reset on success and on failure alike, before the refresh, or the button
            // would stay disabled with its "Suggesting…" text.
            self->m_suggesting = false;
            self->setStatus(status, error);
            self->refresh();
        });
    // Shows the waiting state at once, as m_suggesting is already set.
    refresh();
}
