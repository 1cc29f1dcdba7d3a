#pragma once

class ProjectStore;
struct BrandEditorKit;

// Fills the editors' openers for the brand-discovery sheets: the brokerage's site fetch with its
// review sheet, and the agent's licence lookup. Main thread.
namespace BrandDiscoveryOpeners {
void fill(BrandEditorKit& kit, ProjectStore& store);
}
