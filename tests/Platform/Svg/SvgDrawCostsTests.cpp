#include "Platform/Svg/SvgDrawCosts.h"

#include <gtest/gtest.h>

// One budget for all the runs on a document: each run is given what is left of it, in whole
// seconds, and once it is spent the document is refused without a run, at any size.
TEST(SvgDrawCosts, sharesOneBudgetAmongAllTheRunsOnADocument)
{
    SvgDrawCosts costs(4.0, 2);
    const QByteArray logo = "logo";
    EXPECT_EQ(costs.allowance(logo, 0), 2);
    costs.record(logo, 0, 0.3, false);
    costs.record(logo, 100 * 100, 0.5, false);
    costs.record(logo, 200 * 200, 0.5, false);
    EXPECT_EQ(costs.allowance(logo, 300 * 300), 2);
    costs.record(logo, 300 * 300, 1.9, false);
    EXPECT_EQ(costs.allowance(logo, 400 * 400), 1) << "0.8 s are left";
    costs.record(logo, 400 * 400, 0.9, false);
    EXPECT_EQ(costs.allowance(logo, 1), std::nullopt);
    EXPECT_EQ(costs.allowance(logo, 0), std::nullopt);
    EXPECT_EQ(costs.allowance("another logo", 400 * 400), 2);
}

// Stopped by a limit: refused as large or larger, tried smaller; stopped while being read, at
// every size. A kill at the wall deadline or a crash is not the document's own cost: it is tried
// again, though what it took is spent.
TEST(SvgDrawCosts, remembersOnlyAStopByALimit)
{
    SvgDrawCosts costs(10.0, 2);
    costs.record("drawn", 1000, 2.0, true);
    EXPECT_EQ(costs.allowance("drawn", 1000), std::nullopt);
    EXPECT_EQ(costs.allowance("drawn", 4000), std::nullopt);
    EXPECT_EQ(costs.allowance("drawn", 999), 2);
    costs.record("drawn", 500, 2.0, true);
    EXPECT_EQ(costs.allowance("drawn", 999), std::nullopt);

    costs.record("read", 0, 2.0, true);
    EXPECT_EQ(costs.allowance("read", 0), std::nullopt);
    EXPECT_EQ(costs.allowance("read", 1), std::nullopt);

    costs.record("busy machine", 1000, 0.4, false);
    costs.record("crashed", 1000, 0.1, false);
    EXPECT_EQ(costs.allowance("busy machine", 1000), 2);
    EXPECT_EQ(costs.allowance("crashed", 4000), 2);
    for (int i = 0; i < 25; ++i)
        costs.record("busy machine", 1000, 0.4, false);
    EXPECT_EQ(costs.allowance("busy machine", 1000), std::nullopt);
}

TEST(SvgDrawCosts, remembersTheMostRecentDocumentsOnly)
{
    SvgDrawCosts costs(4.0, 2, 3);
    costs.record("first", 0, 2.0, true);
    costs.record("second", 0, 2.0, true);
    costs.record("third", 0, 2.0, true);
    costs.record("first", 0, 0.0, false);  // run again: now the most recent
    costs.record("fourth", 0, 2.0, true);
    EXPECT_EQ(costs.allowance("first", 0), std::nullopt);
    EXPECT_EQ(costs.allowance("second", 0), 2) << "the oldest is forgotten";
    EXPECT_EQ(costs.allowance("third", 0), std::nullopt);
    EXPECT_EQ(costs.allowance("fourth", 0), std::nullopt);
}
