#pragma once

#include "Features/Shared/ToolSection.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

class FormSection;
class ListingEditor;
class MusicPicker;
class QCheckBox;
class QLabel;
class QPushButton;
class TrackFitCaption;

// The Music tab: the lane's own track from the music library, how long the cut runs and
// whether the track covers it, the track's export, reveal and delete, beat-snapped cuts, and
// music generation. Only a track of the music library can be deleted; a track elsewhere can
// only be unset.
class MusicPanel : public QWidget {
    Q_OBJECT
public:
    explicit MusicPanel(ListingEditor& editor, QWidget* parent = nullptr);

    void refresh();

    // Removes a library track from the disk and from every track field of this listing, then
    // lists the library again. A path outside the library is left alone.
    void deleteTrack(const QString& path);
    void exportTrack(const QString& path);

    FormSection* musicSection() const { return m_music; }
    FormToolSection* generateSection() const { return m_generate.data(); }
    MusicPicker* picker() const { return m_picker; }
    TrackFitCaption* fitCaption() const { return m_caption; }
    QMessageBox* deleteConfirmation() const { return m_confirm; }

private:
    void confirmDelete(const QString& path);
    void rebuildGenerate();

    ListingEditor& m_editor;
    FormSection* m_music;
    QLabel* m_runs;
    MusicPicker* m_picker;
    TrackFitCaption* m_caption;
    QLabel* m_hint;
    QWidget* m_trackButtons;
    QPushButton* m_delete;
    QLabel* m_ririvBeats;
    QCheckBox* m_cutOnBeats;
    QLabel* m_beatNote;
    QPointer<FormToolSection> m_generate;
    QString m_generateTitle;
    QPointer<QMessageBox> m_confirm;
};
