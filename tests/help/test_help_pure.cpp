// The help browser's addresses, geometry and history entries.
#include <gtest/gtest.h>

#include "corvane/dialogs/dialogs.h"

namespace {

using namespace corvane;

// The topic becomes the fragment after '#'; a missing topic and an empty one both leave the '#'
// out.
TEST(HelpAddress, TopicAndPlatforms) {
  EXPECT_EQ(help_address("/p/Help/lexmora_help.html", "find"), "file:////p/Help/lexmora_help.html#find");
  EXPECT_EQ(help_address("C:/p/h.html", std::nullopt), "file:///C:/p/h.html");
  EXPECT_EQ(help_address("C:/p/h.html", ""), "file:///C:/p/h.html");
  // The whole path follows the platform's prefix, so with the same path linux gives three slashes
  // and darwin four.
  EXPECT_EQ(browser_address("linux", "/a/b.html"), "file:///a/b.html");
  EXPECT_EQ(browser_address("darwin", "/a/b.html"), "file:////a/b.html");
  EXPECT_EQ(browser_address("win32", "C:/a/b.html"), "file:///C:/a/b.html");
  EXPECT_EQ(browser_address("sunos", "/a"), "");
}

TEST(HelpGeometry, CentredAcrossTopLevel) {
  EXPECT_EQ(help_geometry("win32", 100, 50, 1001), "550x600+325+50");
  EXPECT_EQ(help_geometry("linux", 100, 50, 1001), "600x600+300+50");
  EXPECT_EQ(help_geometry("darwin", 100, 50, 1001), "600x700+300+50");
  // The left edge is x plus half of (width - window width), cut toward zero: (401 - 600) / 2 is
  // -99.5 and gives -99, written as +-99.
  EXPECT_EQ(help_geometry("linux", 0, 0, 401), "600x600+-99+0");
}

TEST(HelpHistory, EntryForms) {
  const std::string f = "/p/Help/lexmora_help.html";
  EXPECT_EQ(history_entry("#abbrev", f), f + "#abbrev");
  EXPECT_EQ(history_entry("#", f), f + "#");
  // An address without a fragment gets #top, one with a fragment stays, and an empty one stays
  // empty.
  EXPECT_EQ(history_entry("https://example.org/x", f), "https://example.org/x#top");
  EXPECT_EQ(history_entry("file:///a.html#b", f), "file:///a.html#b");
  EXPECT_EQ(history_entry("", f), "");
}

}  // namespace
