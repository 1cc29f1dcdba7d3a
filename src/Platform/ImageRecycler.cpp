/*
 * Keeps image buffers of one size and format for reuse. take and give move them out of and into a
 * locked idle list, while lend wraps one in a QImage that returns its buffer when its last copy
 * goes.
 */
#include "Platform/ImageRecycler.h"

struct ImageRecycler::Loan {
    // Shared ownership keeps the list and its lock alive for a loan that outlasts the recycler.
    std::shared_ptr<Idle> idle;
    QImage image;

    static void giveBack(void* info)
    {
        // Declared before the guard so the lock is released first; deleting the loan may destroy
        // the last Idle, lock included.
        std::unique_ptr<Loan> loan(static_cast<Loan*>(info));
        std::lock_guard guard(loan->idle->lock);
        loan->idle->images.push_back(std::move(loan->image));
    }
};

ImageRecycler::ImageRecycler(QSize size)
    : m_size(size)
    , m_idle(std::make_shared<Idle>())
{
}

QImage ImageRecycler::take()
{
    // A reused image keeps its old pixels and a new one is uninitialised, so the caller must paint
    // or clear it.
    std::lock_guard guard(m_idle->lock);
    if (m_idle->images.empty())
        return QImage(m_size, QImage::Format_ARGB32_Premultiplied);
    QImage image = std::move(m_idle->images.back());
    m_idle->images.pop_back();
    return image;
}

void ImageRecycler::give(QImage image)
{
    // A drawing hook may have swapped the image for one of another shape: that one is dropped.
    if (image.size() != m_size || image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    std::lock_guard guard(m_idle->lock);
    m_idle->images.push_back(std::move(image));
}

QImage ImageRecycler::lend()
{
    QImage owned = take();
    if (owned.isNull())
        return {};
    const qsizetype bytesPerLine = owned.bytesPerLine();
    // bits() detaches a shared image, so the pointer is taken first; the move into the loan then
    // keeps that buffer.
    uchar* const bits = owned.bits();
    auto loan = std::make_unique<Loan>(Loan{m_idle, std::move(owned)});
    QImage lent(bits, m_size.width(), m_size.height(), bytesPerLine, QImage::Format_ARGB32_Premultiplied,
                &Loan::giveBack, loan.get());
    if (lent.isNull())
        return {};  // the loan, and with it the buffer, goes back to the heap
    // From here the lent image's cleanup call owns the loan.
    loan.release();
    return lent;
}

void ImageRecycler::dropIdle()
{
    // Declared outside the locked block so the buffers are freed after unlocking. Images out on
    // loan rejoin the list later.
    std::vector<QImage> idle;
    {
        std::lock_guard guard(m_idle->lock);
        idle.swap(m_idle->images);
    }
}
