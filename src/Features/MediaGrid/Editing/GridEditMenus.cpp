/*
 * Builds menus whose handlers run after the building function has returned, so each handler
 * carries its own copy of the id, choice or callback. The check marks are set from the state
 * passed in and do not follow later changes to the listing.
 */
#include "Features/MediaGrid/Editing/GridEditMenus.h"

#include "Features/MediaGrid/Editing/GridBulkEdits.h"
#include "Models/Listing/Project.h"

#include <QActionGroup>
#include <QMenu>

#include <algorithm>

namespace GridEditMenus {

QMenu* engineMenu(const Project& project, const QUuid& id, GridBulkEdits& edits, QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("Engine"), parent);
    const auto found = std::ranges::find(project.photos, id, &ProjectPhoto::id);
    // Kept apart from the engine because an empty engine is a real choice: without this flag, a
    // missing item would show "Lane default" as checked.
    const bool known = found != project.photos.end();
    const std::optional<MotionEngine> current = known ? found->clipEngine : std::nullopt;
    const struct {
        QString text;
        std::optional<MotionEngine> engine;
    } rows[] = {
        {QStringLiteral("Lane default"), std::nullopt},
        {QStringLiteral("Zivado Veziva \u2014 free"), MotionEngine::studioMotion},
        {QStringLiteral("AI Cinematic \u2014 Kling"), MotionEngine::aiCinematic},
    };
    // An action group is exclusive by default, so checking one row unchecks the others.
    auto* group = new QActionGroup(menu);
    for (const auto& row : rows) {
        QAction* action = menu->addAction(row.text);
        action->setCheckable(true);
        action->setChecked(known && current == row.engine);
        group->addAction(action);
        // The edits object is held by reference and has to outlive the menu.
        QObject::connect(action, &QAction::triggered, menu, [&edits, id, known, engine = row.engine] {
            if (known)
                edits.setEngine(id, engine);
        });
    }
    return menu;
}

void fillColorLabelMenu(QMenu& menu, std::optional<ColorLabel> current,
                        const std::function<void(std::optional<ColorLabel>)>& assign)
{
    for (const auto& entry : EnumTraits<ColorLabel>::entries) {
        QAction* action = menu.addAction(QString::fromUtf8(entry.label.data(), qsizetype(entry.label.size())));
        action->setCheckable(true);
        action->setChecked(current == entry.value);
        QObject::connect(action, &QAction::triggered, &menu, [assign, label = entry.value] { assign(label); });
    }
    menu.addSeparator();
    // This row is not checkable, so an item without a label shows no mark at all.
    QObject::connect(menu.addAction(QStringLiteral("None")), &QAction::triggered, &menu, [assign] { assign(std::nullopt); });
}

}  // namespace GridEditMenus
