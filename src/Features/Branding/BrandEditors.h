#pragma once

#include "Features/Branding/BrandEditorKit.h"

#include <QUuid>

class ProjectStore;
class QWidget;

// The editor of the branding record with an id, whichever of the five kinds it is; none when
// no record has the id. Each call builds a fresh editor. Main thread.
namespace BrandEditors {

QWidget* make(ProjectStore& store, const QUuid& id, const BrandEditorKit& kit);

}  // namespace BrandEditors
