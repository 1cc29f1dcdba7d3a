#pragma once

#include "Services/Composition/Layers/Layer.h"

#include <QImage>
#include <QList>
#include <QSize>

// The animated layers drawn over a composed film's picture, evaluated at any film time. Drawing
// reads the tree only, so frames may be drawn from several threads at once.
class LayerTree {
public:
    LayerTree() = default;
    // A tree over a film of `size` pixels: the layers' coordinate space.
    explicit LayerTree(QSize size) : m_size(size) {}

    QSize size() const { return m_size; }
    // Bottom to top.
    const QList<Layer>& layers() const { return m_layers; }
    void add(const Layer& layer) { m_layers.append(layer); }
    void add(const QList<Layer>& layers) { m_layers.append(layers); }

    // Draws every layer, bottom to top, as it stands at `seconds` over `frame` (premultiplied
    // ARGB32 of the render size, origin top left). A frame of another size is drawn on scaled.
    void drawOver(QImage& frame, double seconds) const;

    bool operator==(const LayerTree&) const = default;

private:
    QSize m_size;
    QList<Layer> m_layers;
};
