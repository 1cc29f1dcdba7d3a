#pragma once

// The branding substrate self-test: logo slots and the healing of scraped logos, the stored
// shape of older brokerage records, the brand voice and contact card lines, the brand-site
// scrape of a page held in memory, the rasterising of a vector logo, the national-brand
// cascade and the built-in catalog. No store, window, network or file. Main thread, under a
// QGuiApplication (the vector logo is drawn).
namespace SelfTest {

// Answers 0 after "Branding substrate self-test passed.", else 1 after its "FAILED: " line.
int runBranding();

}  // namespace SelfTest
