#pragma once

#include <QImage>
#include <QSize>

#include <memory>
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
    // As take, for an image handed on to code that will not give it back: its buffer comes back
    // by itself once the image's last copy is gone, even after the recycler itself.
    QImage lend();
    // Lets the idle images go, for a stretch in which none is drawn.
    void dropIdle();

private:
    struct Idle {
        std::mutex lock;
        std::vector<QImage> images;
    };
    struct Loan;

    QSize m_size;
    std::shared_ptr<Idle> m_idle;
};
