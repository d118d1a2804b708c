// The text of the introductory tooltip over a blank edit pane.
#pragma once

namespace intro_tip {

inline constexpr const char* tip =
    "Type one index entry per line; the preview on the left builds the index as you type.\n"
    "\n"
    "  heading#12                  a page locator\n"
    "  heading>subheading#12-15    a subheading with a page range\n"
    "  heading>sub>subsub#7, 30    three levels, two locators\n"
    "  heading=other heading       see\n"
    "  heading+other heading       see also\n"
    "\n"
    "Mark-up: *bold*, _italic_, %small caps%, {printed but not sorted}, ^sorted but not printed^.\n"
    "A line left as \">sub#5\" takes its main heading from the line above.\n"
    "\n"
    "Open an index with File > Open, or start typing. This tip shows only while the edit pane\n"
    "is empty, and can be turned off in the settings.";

}  // namespace intro_tip
