#pragma once

#include "Features/Inspector/Audio/TrackLengths.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QFileSystemWatcher;
class QTimer;

// The lane's track chosen from the music library: "None", then every library track with its
// length once measured and a flag when it is clearly shorter than the cut. The library is listed
// when the picker first shows, again at every new reload token, and whenever a watched folder
// changes (a track dropped into the music folder from outside); lengths load in the background.
// A chosen path the library does not hold matches no row and stays as it is until the user
// picks one.
class MusicPicker : public QWidget {
    Q_OBJECT
public:
    using Library = std::function<QStringList()>;

    explicit MusicPicker(QWidget* parent = nullptr, Library library = nullptr,
                         TrackLengths::Measure measure = TrackLengths::mediaDuration());

    void setSelectedPath(const std::optional<QString>& path);
    void setNeededSeconds(double seconds);
    // A different token lists the library again.
    void setReloadToken(int token);
    // The folders whose changes list the library again; the music folder and its "Generated"
    // subfolder unless a library was given.
    void watchFolders(const QStringList& folders);

    QStringList tracks() const { return m_tracks; }
    QString label(const QString& track) const;
    QComboBox* comboBox() const { return m_combo; }
    TrackLengths& lengths() { return m_lengths; }

signals:
    // The user chose a row: a track's path, or none.
    void picked(const std::optional<QString>& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void relist();
    void rewatch();
    void rebuildRows();
    void refreshLabels();

    Library m_library;
    TrackLengths m_lengths;
    QComboBox* m_combo;
    QFileSystemWatcher* m_watcher;
    QTimer* m_folderSettle;
    QStringList m_watched;
    QStringList m_tracks;
    std::optional<QString> m_selected;
    double m_needed = 0;
    std::optional<int> m_token;
    bool m_listed = false;
    bool m_filling = false;
};
