#include "Platform/ProcessMemory.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>

TEST(ProcessMemoryTest, theAllocatorSetUpKeepsTheProcessOnSmallPages)
{
    // Huge pages would cost the encoder's frame threads memory the frame budget gives them, and
    // the first encoder of a process must already find them off.
    ProcessMemory::setUpAllocator();
    EXPECT_EQ(::prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0), 1);
}
