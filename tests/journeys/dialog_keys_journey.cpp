// Dialogs worked from the keyboard alone: every choice a window offers is reached with Tab and
// used with Space and the arrow keys, as a user who never takes the mouse works them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "corvane/commands/commands.h"
#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;

class DialogKeysJourney : public Journey {
 protected:
  // Presses Tab round the window from the widget that has the focus, at most a full round of
  // limit presses, and gives every widget the focus stood on.
  std::set<std::string> tab_round(int limit = 40) {
    std::set<std::string> reached;
    const std::string first = focus();
    for (int i = 0; i < limit; ++i) {
      press("Tab");
      reached.insert(focus());
      if (focus() == first) break;
    }
    return reached;
  }

  // Asks for a window from the edit pane by its menu entry (Ctrl+F for an empty path), as the
  // user does; whether it is open then.
  bool ask_for(const std::vector<std::string>& menu_path, const corvane::Handle& handle) {
    click_edit_pane();
    if (menu_path.empty())
      press("Control-f");
    else
      menu(menu_path);
    return wait_for([&] { return open(handle); });
  }

  // Space on the option menu that has the focus, then Down and Return: the entry below the
  // one shown is picked, as the arrow keys pick it.
  void pick_next_with_keys(const std::string& option_menu) {
    ASSERT_EQ(focus(), option_menu);
    press("space");
    settle(100);
    const std::string menu = tk::call({option_menu, "cget", "-menu"});
    ASSERT_EQ(tk::call({"winfo", "ismapped", menu}), "1");
    press("Down");
    press("Return");
    settle(100);
    EXPECT_EQ(tk::call({"winfo", "ismapped", menu}), "0");
  }
};

// Delete Group opens with the focus on its choice of group; Tab goes on to the buttons and comes
// back round to the choice, where another group can be picked.
TEST_F(DialogKeysJourney, DeleteGroupsChoiceIsReachedAgainWithTab) {
  start_with_cards();
  for (const char* name : {"Fruit", "Trees"}) {
    click_edit_pane();
    menu({"Groups", "New Group..."});
    ASSERT_TRUE(wait_for([] { return open(corvane::new_group_dlog); }));
    focus_on(*corvane::new_group_dlog + ".row.entry");
    type(name);
    press("Return");
    ASSERT_TRUE(wait_for([] { return !open(corvane::new_group_dlog); }));
  }
  click_edit_pane();
  menu({"Groups", "Delete Group..."});
  ASSERT_TRUE(wait_for([] { return open(corvane::delete_group_dlog); }));
  const std::string choice = *corvane::delete_group_dlog + ".row.choice";
  focus_on(choice);
  press("Tab");
  ASSERT_NE(focus(), choice);
  EXPECT_TRUE(tab_round().count(choice)) << "Tab never comes back to the choice of group";
  // The round ends on the button after the choice; Shift+Tab goes back to it.
  press("Shift-Tab");
  ASSERT_EQ(focus(), choice);
  pick_next_with_keys(choice);
  if (HasFatalFailure()) return;
  EXPECT_EQ(gui::option(choice, "-text"), "Trees");
}

// A window asked for again while it is open comes back with the focus in the field the user was
// typing in, so that the typing goes on there: the user types, clicks into the edit pane, asks
// for the window again and types on.
TEST_F(DialogKeysJourney, AWindowAskedForAgainTakesTheTypingWhereItWasLeft) {
  start_with_cards();
  struct Case {
    std::vector<std::string> menu;  // empty: Ctrl+F
    const corvane::Handle* handle;
    std::string field;  // below the window
  };
  const std::vector<Case> cases = {
      {{}, &corvane::find_dlog, ".entry_frame.find_frame.find_entry"},
      {{"Groups", "New Group..."}, &corvane::new_group_dlog, ".row.entry"},
      {{"Groups", "Group on Heading..."}, &corvane::ask_heading_dlog, ".row.entry"},
      {{"Tools", "Insert/Delete Pages..."}, &corvane::insert_delete_dlog, ".id.ins.num"},
      {{"Configuration", "Settings..."}, &corvane::options_dlog,
       ".tabs.gen_tab.gen_frame.max_page_frame.max_page_entry"},
      {{"Configuration", "Styles..."}, &corvane::styles_dlog,
       ".tabs.preview_tab.preview_frame.font_frame.choose_size"},
      {{"Configuration", "Abbreviations..."}, &corvane::abbrevs_dlog, ".list.table.k1"},
  };
  const auto ask = [this](const Case& c) { return ask_for(c.menu, *c.handle); };
  for (const Case& c : cases) {
    const std::string where = c.menu.empty() ? "Find" : c.menu.back();
    ASSERT_TRUE(ask(c)) << where;
    const std::string field = **c.handle + c.field;
    ASSERT_TRUE(gui::exists(field)) << field;
    focus_on(field);
    type("ab");
    ASSERT_TRUE(ask(c)) << where;
    settle(50);
    EXPECT_EQ(focus(), field) << where;
    type("cd");
    EXPECT_TRUE(journey::contains(tk::call({field, "get"}), "abcd"))
        << where << ": " << tk::call({field, "get"});
    tk::call({"destroy", **c.handle});
    settle(50);
  }
}

// A window minimised from its title bar and asked for again by its menu entry or key comes back
// as it was left: raising or focusing it alone leaves it minimised, and the request shows
// nothing. The Exit question that offers to review the scratchpad would wait on a window the
// user cannot see.
TEST_F(DialogKeysJourney, AMinimisedWindowAskedForAgainComesBack) {
  gui::WindowManager wm;
  if (!wm.running()) GTEST_SKIP() << "openbox is not installed";
  start({write_fruit_index().string()});
  struct Case {
    std::vector<std::string> menu;  // empty: Ctrl+F
    const corvane::Handle* handle;
  };
  const std::vector<Case> cases = {
      {{}, &corvane::find_dlog},
      {{"Groups", "New Group..."}, &corvane::new_group_dlog},
      {{"Groups", "Add Item to Group"}, &corvane::groups_popup},
      {{"Tools", "Insert/Delete Pages..."}, &corvane::insert_delete_dlog},
      {{"Tools", "Character Map..."}, &corvane::charmap_dlog},
      {{"View", "Scratchpad..."}, &corvane::scratchpad},
      {{"Help", "About"}, &corvane::about},
      {{"Help", "Help File"}, &corvane::help_window},
  };
  const auto ask = [this](const Case& c) {
    const bool shown = ask_for(c.menu, *c.handle);
    gui::WindowManager::settle();
    return shown;
  };
  for (const Case& c : cases) {
    const std::string where = c.menu.empty() ? "Find" : c.menu.back();
    ASSERT_TRUE(ask(c)) << where;
    const std::string window = **c.handle;
    tk::call({"wm", "iconify", window});  // the title bar's minimise button
    gui::WindowManager::settle();
    settle(100);
    ASSERT_EQ(tk::call({"wm", "state", window}), "iconic") << where;
    ASSERT_TRUE(ask(c)) << where;
    settle(100);
    EXPECT_EQ(**c.handle, window) << where << ": the same window, not a new one";
    EXPECT_EQ(tk::call({"wm", "state", window}), "normal") << where;
    EXPECT_EQ(tk::call({"winfo", "ismapped", window}), "1") << where;
    tk::call({"destroy", window});
    settle(50);
  }
}

// The field left may no longer take keys when the window is asked for again: Find's Replace
// field is disabled once the preview is the pane searched. The typing then goes to the first
// field that takes it, not into the disabled one, where it would be lost.
TEST_F(DialogKeysJourney, AWindowAskedForAgainSkipsAFieldThatNoLongerTakesKeys) {
  start_with_cards();
  click_edit_pane();
  press("Control-f");
  ASSERT_TRUE(wait_for([] { return open(corvane::find_dlog); }));
  const std::string dlog = *corvane::find_dlog;
  const std::string find_entry = dlog + ".entry_frame.find_frame.find_entry";
  const std::string replace_entry = dlog + ".entry_frame.replace_frame.replace_entry";
  focus_on(replace_entry);
  type("ab");
  push(dlog + ".entry_frame.pane_frame.preview_radio");
  ASSERT_TRUE(wait_for([&] { return gui::option(replace_entry, "-state") == "disabled"; }));
  click_edit_pane();
  press("Control-f");
  settle(50);
  EXPECT_EQ(focus(), find_entry);
  type("cd");
  EXPECT_EQ(tk::call({find_entry, "get"}), "cd");
  EXPECT_EQ(tk::call({replace_entry, "get"}), "ab");
}

}  // namespace
