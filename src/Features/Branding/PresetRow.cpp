/*
 * Adds a picker row whose choices and selection are rebuilt from the store each time the form runs
 * the row's refresh callback.
 */
#include "Features/Branding/PresetRow.h"

#include "Features/Shared/ProfileChoices.h"
#include "Features/Shared/ProfileEntry.h"
#include "Features/Shared/ProfilePicker.h"
#include "Store/ProjectStore.h"

namespace PresetRow {

void add(BrandForm& form, BrandForm::Section& section, const ProjectStore& store,
         std::function<std::optional<QUuid>()> current, std::function<void(std::optional<QUuid>)> choose)
{
    auto* preset = new ProfilePicker(QStringLiteral("Default style preset"));
    preset->onChoose = std::move(choose);
    // Holds the store by reference and reads it on each run, so later changes to the presets show
    // up at the next refresh.
    form.row(section, QStringLiteral("Default style preset"), preset, [preset, &store, current = std::move(current)] {
        ProfileChoices choices;
        choices.profiles = ProfileEntry::list(store.presets());
        choices.selection = current();
        choices.allowNone = true;
        choices.noneLabel = QStringLiteral("None");
        preset->setChoices(choices);
    });
}

}  // namespace PresetRow
