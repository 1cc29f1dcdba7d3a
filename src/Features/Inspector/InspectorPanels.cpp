#include "Features/Inspector/InspectorPanels.h"

#include "Features/Inspector/Style/StylePanels.h"

#include <QWidget>

namespace {

QWidget* propertyPanel(ProjectEditorView&) { return new QWidget; }
QWidget* brandingPanel(ProjectEditorView&) { return new QWidget; }

}  // namespace

namespace InspectorPanels {

const QList<Entry>& entries()
{
    static const QList<Entry> table{
        {QStringLiteral("Property panel"), &propertyPanel},
        {QStringLiteral("Branding panel"), &brandingPanel},
        {QStringLiteral("Style panel"), &StylePanels::style},
        {QStringLiteral("Ririv and Ping style panel"), &StylePanels::ririvAndPing},
        {QStringLiteral("Music panel"), &StylePanels::music},
        {QStringLiteral("Voice panel"), &StylePanels::voice},
    };
    return table;
}

QWidget* make(const QString& name, ProjectEditorView& editor)
{
    for (const Entry& entry : entries())
        if (entry.name == name)
            return entry.make(editor);
    return nullptr;
}

}  // namespace InspectorPanels
