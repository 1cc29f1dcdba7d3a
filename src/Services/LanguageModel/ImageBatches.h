#pragma once

#include <QList>

#include <algorithm>

// Consecutive runs of at most `size` items (size below 1 counts as 1), in order, so that the
// k-th run starts at item k × size: an index a model gives within a run is re-based by adding
// that start.
template <typename T>
QList<QList<T>> imageBatches(const QList<T>& items, int size)
{
    const qsizetype step = std::max(size, 1);
    QList<QList<T>> runs;
    for (qsizetype start = 0; start < items.size(); start += step)
        runs.append(items.mid(start, step));
    return runs;
}
