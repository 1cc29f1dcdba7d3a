#include "Features/Branding/BrandEditors.h"

#include "Features/Branding/BrandRecord.h"
#include "Features/Branding/BrokerageProfileEditor.h"

namespace BrandEditors {

QWidget* make(ProjectStore& store, const QUuid& id, const BrandEditorKit& kit)
{
    if (BrandRecord<BrokerageProfile>(store, id).read())
        return new BrokerageProfileEditor(store, id, kit);
    return nullptr;
}

}  // namespace BrandEditors
