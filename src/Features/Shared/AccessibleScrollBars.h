#pragma once

// Role: names every scroll bar that has no name of its own after what it scrolls: the scroll
// area's accessible name, else that of the area's content. Left alone the toolkit gives a
// reader a row of nameless "scroll bar"s. Thread: main.
namespace AccessibleScrollBars {

// Once per process, before the first window shows; later calls do nothing.
void install();

}  // namespace AccessibleScrollBars
