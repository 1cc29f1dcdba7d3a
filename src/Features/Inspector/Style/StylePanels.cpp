#include "Features/Inspector/Style/StylePanels.h"

#include <QWidget>

namespace StylePanels {

QWidget* style(ProjectEditorView&) { return new QWidget; }
QWidget* ririvAndPing(ProjectEditorView&) { return new QWidget; }
QWidget* music(ProjectEditorView&) { return new QWidget; }
QWidget* voice(ProjectEditorView&) { return new QWidget; }
QWidget* introPreview(ProjectEditorView&) { return new QWidget; }
QWidget* outroPreview(ProjectEditorView&) { return new QWidget; }

}  // namespace StylePanels
