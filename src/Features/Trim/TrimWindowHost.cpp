/*
 * Shows either a trim sheet or a plain notice in a stacked layout, depending on whether the
 * target's project is in the store. The constructor builds the sheet around read and write
 * callbacks that look the project up by id, then connects follow() to the store's change signal.
 * From then on follow() picks the page, so a project that leaves and comes back brings the same
 * sheet with it.
 */
#include "Features/Trim/TrimWindowHost.h"

#include "Platform/EnumTable.h"
#include "Store/ProjectStore.h"

#include <QLabel>
#include <QPointer>
#include <QStackedLayout>

TrimWindowHost::TrimWindowHost(const TrimWindowTarget& target, ProjectStore& store, UndoManager* undo, QWidget* parent)
    : QWidget(parent)
    , m_target(target)
    , m_store(store)
    , m_undo(undo)
{
    m_pages = new QStackedLayout(this);
    m_gone = new QLabel(QStringLiteral("This listing is no longer open."), this);
    m_gone->setTextFormat(Qt::PlainText);
    m_gone->setAlignment(Qt::AlignCenter);
    m_gone->setForegroundRole(QPalette::PlaceholderText);
    m_gone->setMinimumSize(420, 200);
    m_pages->addWidget(m_gone);

    // The sheet is made only here: if the listing is missing now, m_sheet stays null and the
    // notice stays up for good.
    if (listing()) {
        const QUuid id = target.projectID;
        QPointer<ProjectStore> s = &store;
        TrimSheetModel::Listing access;
        // Found by id at every access: a listing that moved or went is never mistaken. Work the
        // sheet started may still use it after the window closed, so it holds the store weakly.
        access.read = [s, id]() -> const Project* {
            if (!s)
                return nullptr;
            const QList<Project>& all = s->projects();
            const auto found = std::ranges::find(all, id, &Project::id);
            // Points into the list's storage, so it holds only until that list next changes.
            return found == all.end() ? nullptr : &*found;
        };
        access.write = [s, id](const std::function<void(Project&)>& change) {
            if (!s)
                return;
            // Edits a copy, so the store changes only through setProjects().
            QList<Project> all = s->projects();
            const auto found = std::ranges::find(all, id, &Project::id);
            if (found == all.end())
                return;
            change(*found);
            // `change` may overwrite the whole project; putting the id back keeps later lookups
            // finding it.
            found->id = id;
            s->setProjects(std::move(all));
        };
        std::optional<RenderFormat> format;
        if (target.formatRaw)
            format = enumFromStored<RenderFormat>(*target.formatRaw);
        m_sheet = new TrimSheet(std::move(access), target.photoID, format, {m_undo, &store, &store.defaults()}, this);
        connect(m_sheet, &TrimSheet::closeRequested, this, &TrimWindowHost::closeRequested);
        m_pages->addWidget(m_sheet);
        m_pages->setCurrentWidget(m_sheet);
    }
    connect(&store, &ProjectStore::projectsChanged, this, &TrimWindowHost::follow);
    // The signal reports later changes only, so the first page is settled here.
    follow();
}

const Project* TrimWindowHost::listing() const
{
    const QList<Project>& all = m_store.projects();
    const auto found = std::ranges::find(all, m_target.projectID, &Project::id);
    return found == all.end() ? nullptr : &*found;
}

bool TrimWindowHost::showsGoneMessage() const
{
    return m_pages->currentWidget() == m_gone;
}

void TrimWindowHost::follow()
{
    if (!listing()) {
        m_pages->setCurrentWidget(m_gone);
        return;
    }
    if (m_sheet)
        m_pages->setCurrentWidget(m_sheet);
}

void TrimWindowHost::finish()
{
    if (m_sheet)
        m_sheet->finish();
}
