/*
 * Looks up a maker function by panel name and calls it with the editor, so adding a panel takes
 * one more row in the table.
 */
#include "Features/Inspector/InspectorPanels.h"

#include "Features/Inspector/BrandingPanel.h"
#include "Features/Inspector/PropertyPanel.h"
#include "Features/Inspector/Style/StylePanels.h"

#include <QWidget>

namespace InspectorPanels {

const QList<Entry>& entries()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QList<Entry> table{
        {QStringLiteral("Property panel"), &PropertyPanel::make},
        {QStringLiteral("Branding panel"), &BrandingPanel::make},
        {QStringLiteral("Style panel"), &StylePanels::style},
        {QStringLiteral("Ririv and Ping style panel"), &StylePanels::ririvAndPing},
        {QStringLiteral("Music panel"), &StylePanels::music},
        {QStringLiteral("Voice panel"), &StylePanels::voice},
    };
    return table;
}

QWidget* make(const QString& name, ListingEditor& editor)
{
    // The match is exact and case-sensitive, and the first matching row wins.
    for (const Entry& entry : entries())
        if (entry.name == name)
            return entry.make(editor);
    return nullptr;
}

}  // namespace InspectorPanels
