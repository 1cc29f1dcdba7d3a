#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

// How much a document draws once every <use> stands for what it names: each element counts
// once, and a <use> adds all that its target draws, so ten uses of ten uses of … grow tenfold
// a level in a document that grows by a line. A <use> inside what it names draws nothing, as
// in the renderer. Elements are given in document order, as a reader meets them.
class SvgUseFanOut {
public:
    // A start tag: the element's id (may be empty) and, for a <use>, the id it names. What a
    // hidden element (<defs>) holds is drawn only where a <use> names it.
    void open(QStringView id, QStringView useOf, bool hidden = false);
    void close();

    struct Drawn {
        qint64 elements = 0;  // no more than one past the bound asked for
        int depth = 0;        // elements within one another, through every <use>
    };
    Drawn drawn(qint64 bound) const;

private:
    struct Node {
        int parent = -1;
        int firstChild = -1;
        int nextSibling = -1;
        int lastChild = -1;
        QString useOf;
        bool hidden = false;
    };
    QList<Node> m_nodes;
    QHash<QString, QList<int>> m_ids;  // every element of each id: the renderer keeps one
    QList<int> m_open;
};
