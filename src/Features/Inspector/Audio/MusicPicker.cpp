/*
 * Keeps a combo box of music tracks in step with a library function, watched folders and the
 * lane's current choice. A first show, a new reload token or a settled folder change leads to
 * relist, which reads the library, rebuilds the rows and then starts measuring. Measured lengths
 * come back through a signal that only rewrites row texts. The chosen path is held apart from the
 * rows, so it outlasts a rebuild.
 */
#include "Features/Inspector/Audio/MusicPicker.h"

#include "Features/Inspector/Audio/TrackFit.h"
#include "Services/MusicLibrary/MusicLibrary.h"
#include "Support/AppPaths.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QHBoxLayout>
#include <QLabel>

MusicPicker::MusicPicker(QWidget* parent, Library library, TrackLengths::Measure measure)
    : QWidget(parent)
    , m_library(library ? std::move(library) : Library([] { return MusicLibrary::tracks(); }))
    , m_lengths(std::move(measure))
    , m_combo(new QComboBox(this))
    , m_watcher(new QFileSystemWatcher(this))
    , m_folderSettle(new QTimer(this))
{
    // A copy into the folder reports many changes; the list is read once they settle.
    m_folderSettle->setSingleShot(true);
    m_folderSettle->setInterval(300);
    // Each further change restarts the running timer, so the wait counts from the last change.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_folderSettle, qOverload<>(&QTimer::start));
    connect(m_folderSettle, &QTimer::timeout, this, [this] {
        rewatch();
        if (m_listed)
            relist();
    });
    if (!library) {
        const QString music = AppPaths::musicLibrary();
        watchFolders({music, music + QStringLiteral("/Generated")});
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Track"), this);
    row->addWidget(title);
    row->addWidget(m_combo, 1);
    title->setBuddy(m_combo);
    m_combo->setAccessibleName(QStringLiteral("Track"));
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(12);
    rebuildRows();
    // activated fires for a user's choice but not for setCurrentIndex, so refilling rows or
    // setting a path does not emit picked. The "None" row carries no data, and its invalid
    // QVariant becomes nullopt.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        const QVariant data = m_combo->itemData(index);
        m_selected = data.isValid() ? std::optional<QString>(data.toString()) : std::nullopt;
        emit picked(m_selected);
    });
    connect(&m_lengths, &TrackLengths::measured, this, [this] { refreshLabels(); });
}

void MusicPicker::setSelectedPath(const std::optional<QString>& path)
{
    m_selected = path;
    m_filling = true;
    // findData gives -1 for a path without a row; the combo then shows no current row while
    // m_selected still holds the path.
    m_combo->setCurrentIndex(path ? m_combo->findData(*path) : 0);
    m_filling = false;
}

void MusicPicker::setNeededSeconds(double seconds)
{
    if (seconds == m_needed)
        return;
    m_needed = seconds;
    refreshLabels();
}

void MusicPicker::setReloadToken(int token)
{
    // The first token is only remembered: of tokens 3, 3, 4 just the last can relist.
    const bool changed = m_token && *m_token != token;
    m_token = token;
    if (changed && m_listed)
        relist();
}

void MusicPicker::watchFolders(const QStringList& folders)
{
    m_watched = folders;
    rewatch();
}

void MusicPicker::rewatch()
{
    // A folder made after the picker was (the "Generated" one, on the first generated track) is
    // watched from when its parent's change is seen.
    for (const QString& folder : std::as_const(m_watched))
        if (!m_watcher->directories().contains(folder) && QFileInfo(folder).isDir())
            m_watcher->addPath(folder);
}

QString MusicPicker::label(const QString& track) const
{
    return TrackFit::rowLabel(MusicLibrary::displayName(track), m_lengths.length(track), m_needed);
}

void MusicPicker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Until this first listing, neither tokens nor folder changes read the library.
    if (!m_listed) {
        m_listed = true;
        relist();
    }
}

void MusicPicker::relist()
{
    m_tracks = m_library();
    rebuildRows();
    m_lengths.measure(m_tracks);
}

void MusicPicker::rebuildRows()
{
    m_filling = true;
    m_combo->clear();
    m_combo->addItem(QStringLiteral("None"));
    for (const QString& track : m_tracks)
        m_combo->addItem(label(track), track);
    m_filling = false;
    // Clearing and refilling moves the current row, so the choice is put back last.
    setSelectedPath(m_selected);
}

void MusicPicker::refreshLabels()
{
    // Row 0 is "None" and has no track to label.
    for (int i = 1; i < m_combo->count(); ++i)
        m_combo->setItemText(i, label(m_combo->itemData(i).toString()));
}
