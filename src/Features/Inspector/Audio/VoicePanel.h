#pragma once

#include "Models/Listing/RenderFormat.h"

#include <QPointer>
#include <QWidget>

class ListingEditor;

// The Voice tab: the narration editor of the lane being edited, made anew whenever the lane
// changes, so Cinema edits the 16:9 voice-over and every other lane the vertical one.
class VoicePanel : public QWidget {
    Q_OBJECT
public:
    explicit VoicePanel(ListingEditor& editor, QWidget* parent = nullptr);

    void refresh();
    QWidget* narration() const { return m_narration; }
    RenderFormat lane() const { return m_format; }

    // Exports a voice file through a save dialog titled "Export Voiceover".
    static void exportVoiceover(QWidget* parent, const QString& voiceFile);

private:
    ListingEditor& m_editor;
    RenderFormat m_format;
    bool m_made = false;
    QPointer<QWidget> m_narration;
};
