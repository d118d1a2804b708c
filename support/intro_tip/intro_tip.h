// The text of the introductory tooltip over a blank edit pane.
#pragma once

namespace intro_tip {

// The tooltip's label wraps long lines and uses a proportional font: each paragraph is one line
// (a line break inside a sentence would leave a stub line after the wrap), and the examples say
// what they show after a dash instead of in a column of their own.
inline constexpr const char* tip =
    "Type one index entry per line; the preview on the left builds the index as you type.\n"
    "\n"
    "  heading#12 \u2013 a page locator\n"
    "  heading>subheading#12-15 \u2013 a subheading with a page range\n"
    "  heading>sub>subsub#7, 30 \u2013 three levels, two locators\n"
    "  heading=other heading \u2013 see\n"
    "  heading+other heading \u2013 see also\n"
    "\n"
    "Mark-up: *bold*, _italic_, %small caps%, {printed but not sorted}, ^sorted but not "
    "printed^.\n"
    "\n"
    "A line left as \">sub#5\" takes its main heading from the line above.\n"
    "\n"
    "Open an index with File > Open, or start typing. This tip shows only while the edit pane "
    "is empty, and can be turned off in the settings.";

}  // namespace intro_tip
