#pragma once

// The market sweep self-test: how a pasted list of sites becomes sweep candidates, the rules of
// the sweep's cost estimate, how one scraped page is sorted into full and partial, how a sweep
// over three candidates with a stand-in scraper maps each to one outcome (a bot challenge to
// blocked, any other fetch error to failed), and which outcomes make a brokerage. No page is
// fetched. Main thread: the sweep runs on a worker and hands its outcomes back to the main
// thread, whose event loop the routine turns until that hand-back has made its checks.
namespace SelfTest {

// Answers 0 after "Market Sweep self-test passed.", else 1 after its "FAILED: " line.
int runMarketSweep();

}  // namespace SelfTest
