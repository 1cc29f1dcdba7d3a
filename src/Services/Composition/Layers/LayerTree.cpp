#include "Services/Composition/Layers/LayerTree.h"

void LayerTree::drawOver(QImage&, double) const {}
