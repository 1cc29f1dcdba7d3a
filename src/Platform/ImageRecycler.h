#pragma once

#include <QImage>
#include <QSize>

#include <mutex>
#include <vector>

// Frame images handed back by workers once converted, so that a film does not map and fault in
// a fresh frame-sized buffer for every frame. Any thread.
class ImageRecycler {
public:
    explicit ImageRecycler(QSize size);

    // A premultiplied ARGB32 image of the size, holding whatever its last user left in it; null
    // when memory ran out.
    QImage take();
    void give(QImage image);
    // Lets the idle images go, for a stretch in which none is drawn.
    void dropIdle();

private:
    QSize m_size;
    std::mutex m_lock;
    std::vector<QImage> m_idle;
};
