/*
 * Hosts the narration editor for the lane being edited. Each refresh of the listing editor
 * compares the lane with the one last built for and swaps the child widget when they differ; the
 * child comes from a factory registered in InspectorActions.
 */
#include "Features/Inspector/Audio/VoicePanel.h"

#include "Features/Inspector/Audio/SaveCopy.h"
#include "Features/Inspector/Style/InspectorActions.h"
#include "Features/Shared/ListingEditor.h"
#include "Services/VoiceGenerator/VoiceCache.h"

#include <QFileInfo>
#include <QVBoxLayout>

VoicePanel::VoicePanel(ListingEditor& editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_format(editor.state().editingFormat)
{
    setAccessibleName(QStringLiteral("Voice"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    connect(&editor, &ListingEditor::refreshed, this, &VoicePanel::refresh);
    refresh();
}

void VoicePanel::refresh()
{
    // The narration editor is made for one lane: another lane gets a fresh one.
    const RenderFormat format = m_editor.state().editingFormat;
    // The constructor already sets the lane, so without m_made the first refresh would build
    // nothing.
    if (m_made && format == m_format)
        return;
    m_format = format;
    m_made = true;
    // The QPointer turns null here, so without a registered factory nothing is inserted below.
    delete m_narration;
    if (const auto& make = InspectorActions::shared().voiceoverPanel)
        m_narration = make(m_editor, format);
    // Position 0 keeps the editor above the stretch.
    if (m_narration)
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_narration);
}

void VoicePanel::exportVoiceover(QWidget* parent, const QString& voiceFile)
{
    SaveCopy::ask(parent, QStringLiteral("Export Voiceover"),
                  VoiceCache::displayName(voiceFile) + QStringLiteral(".") + QFileInfo(voiceFile).suffix(), voiceFile);
}
