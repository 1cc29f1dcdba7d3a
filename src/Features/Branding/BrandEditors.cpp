/*
 * Looks the id up in one collection after another and builds the editor of the first kind that has
 * it. Each lookup only tests presence: the editor gets the store and the id, not the record just
 * read. It is built without a parent, so the caller has to take ownership.
 */
#include "Features/Branding/BrandEditors.h"

#include "Features/Branding/BrandRecord.h"
#include "Features/Branding/AgentProfileEditor.h"
#include "Features/Branding/BrokerageProfileEditor.h"
#include "Features/Branding/ComplianceBodyEditor.h"
#include "Features/Branding/NationalBrandEditor.h"
#include "Features/Branding/TeamProfileEditor.h"

namespace BrandEditors {

QWidget* make(ProjectStore& store, const QUuid& id, const BrandEditorKit& kit)
{
    if (BrandRecord<BrokerageProfile>(store, id).read())
        return new BrokerageProfileEditor(store, id, kit);
    if (BrandRecord<TeamProfile>(store, id).read())
        return new TeamProfileEditor(store, id, kit);
    if (BrandRecord<AgentProfile>(store, id).read())
        return new AgentProfileEditor(store, id, kit);
    if (BrandRecord<NationalBrand>(store, id).read())
        return new NationalBrandEditor(store, id, kit);
    if (BrandRecord<ComplianceBody>(store, id).read())
        return new ComplianceBodyEditor(store, id, kit);
    return nullptr;
}

}  // namespace BrandEditors
