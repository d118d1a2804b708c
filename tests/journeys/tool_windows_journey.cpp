// The tool windows of the Tools menu used from the keyboard as a person uses them: what can be
// reached with Tab, chosen with the arrow keys and closed with Escape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/commands/commands.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;

class ToolWindowsJourney : public Journey {
 protected:
  std::string open_character_map() {
    menu({"Tools", "Character Map..."});
    settle(100);
    EXPECT_TRUE(open(corvane::charmap_dlog));
    return corvane::charmap_dlog.value_or("");
  }

  bool shown(const std::string& w) const {
    return tk::call({"winfo", "exists", w}) == "1" && tk::call({"winfo", "ismapped", w}) == "1";
  }
};

// A keyboard user reaches the block chooser with Tab, opens it with Space and picks Eastern
// Europe with Down and Return: its grid replaces the Western one, and a character of it can be
// had. Escape then closes the window.
TEST_F(ToolWindowsJourney, TheCharacterMapBlockIsChosenFromTheKeyboard) {
  start();
  const std::string d = open_character_map();
  if (HasFatalFailure() || d.empty()) return;
  const std::string chooser = d + ".choose.map";
  ASSERT_EQ(focus(), d);
  press("Tab");
  ASSERT_EQ(focus(), chooser) << "the block chooser is the first stop of the Tab order";
  press("space");
  settle(100);
  const std::string menu = tk::call({chooser, "cget", "-menu"});
  ASSERT_EQ(tk::call({"winfo", "ismapped", menu}), "1");
  press("Down");
  press("Return");
  settle(100);
  EXPECT_EQ(tk::call({"winfo", "ismapped", menu}), "0");
  EXPECT_EQ(gui::option(chooser, "-text"), "ISO/IEC-8859-2 (Eastern Europe)");
  EXPECT_TRUE(shown(corvane::latin2_frame));
  EXPECT_FALSE(shown(corvane::latin1_frame));
  focus_on(chooser);
  press("Escape");
  settle(100);
  EXPECT_FALSE(open(corvane::charmap_dlog));
}

// Scrolled to the foot of the long Arabic block, a keyboard user picks the short Hebrew one: its
// grid is in view, and the scroll range is its own, not the Arabic one.
TEST_F(ToolWindowsJourney, AShortBlockChosenAfterALongOneScrolledDownIsInView) {
  start();
  const std::string d = open_character_map();
  if (HasFatalFailure() || d.empty()) return;
  const std::string chooser = d + ".choose.map", canvas = d + ".canvas", vsb = d + ".vsb";
  const std::string menu = tk::call({chooser, "cget", "-menu"});
  // One step of the arrow keys from the block shown to the next of the list.
  const auto choose = [&](const char* key, int times) {
    focus_on(chooser);
    press("space");
    settle(100);
    for (int i = 0; i < times; ++i) press(key);
    press("Return");
    settle(200);
  };
  choose("Down", 5);
  ASSERT_EQ(gui::option(chooser, "-text"), "Arabic");
  focus_on(chooser);
  press("Tab");
  ASSERT_EQ(focus(), vsb);
  press("End");
  settle(200);
  ASSERT_NE(tk::split_list(tk::call({canvas, "yview"}))[0], "0.0") << "the Arabic block scrolls";
  choose("Up", 1);
  ASSERT_EQ(gui::option(chooser, "-text"), "Hebrew");
  EXPECT_TRUE(shown(corvane::hebrew_frame + ".c0")) << "the first Hebrew cell is in view";
  const std::vector<std::string> region =
      tk::split_list(tk::call({canvas, "cget", "-scrollregion"}));
  ASSERT_EQ(region.size(), 4u);
  const int grid_foot = 4 + std::stoi(tk::call({"winfo", "reqheight", d + ".canvas.map"}));
  EXPECT_EQ(std::stoi(region[3]), grid_foot) << "the scroll range is the Hebrew grid's";
}

}  // namespace
