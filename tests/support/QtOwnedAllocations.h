#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// While one lives, the leak checker ignores what this thread allocates. For tests of Qt's video
// widget only: now and then, as the process ends, Qt leaves a shown video widget's window with its
// backing store (the picture, the paint engine, the platform store) unfreed, a cycle of Qt's own
// objects that nothing of ours holds. Everything else the test allocates is still checked once
// the scope ends.
class QtOwnedAllocations {
public:
    QtOwnedAllocations()
    {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~QtOwnedAllocations()
    {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    QtOwnedAllocations(const QtOwnedAllocations&) = delete;
    QtOwnedAllocations& operator=(const QtOwnedAllocations&) = delete;
};
