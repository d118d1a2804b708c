// The windows that act on the release of Return, reached from the keyboard: the Return that
// chooses the menu entry is released in the window it opens, which must stay open and do
// nothing; a Return pressed in the window then does its action once.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "corvane/cards/cards.h"
#include "corvane/dialogs/dialogs.h"
#include "corvane/find/find.h"
#include "corvane/groups/groups.h"
#include "corvane/shell/shell.h"
#include "tests/gui_fixture/gui_fixture.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;
using Strings = std::vector<std::string>;

class ReturnRelease : public Journey {
 protected:

  // The menu marks the current group.
  static std::string without_mark(const std::string& label) {
    const std::string mark = "\u2022 ";
    return label.rfind(mark, 0) == 0 ? label.substr(mark.size()) : label;
  }

  // The groups the Show/Hide Group menu lists.
  static Strings group_names() {
    Strings names;
    const std::string m = corvane::group_list_menu;
    const std::string last = tk::call({m, "index", "end"});
    for (int i = 0; last != "none" && i <= std::stoi(last); ++i)
      if (tk::call({m, "entrycget", std::to_string(i), "-state"}) != "disabled")
        names.push_back(without_mark(tk::call({m, "entrycget", std::to_string(i), "-label"})));
    return names;
  }

  // Opens a window by its menu entry from the keyboard and checks that it is open, and that the
  // key showed nothing.
  void open_from_menu(const Strings& path, const std::optional<std::string>& handle) {
    const Strings before = messages();
    menu(path);
    settle(100);
    ASSERT_TRUE(open(handle)) << path.back() << " closed on the release of the Return that chose it";
    EXPECT_EQ(messages(), before) << path.back();
  }

  // The widget of this last name inside w, "" for none.
  static std::string descendant(const std::string& w, const std::string& name) {
    for (const std::string& c : tk::split_list(tk::call({"winfo", "children", w}))) {
      if (c.size() > name.size() && c.compare(c.size() - name.size(), name.size(), name) == 0 &&
          c[c.size() - name.size() - 1] == '.')
        return c;
      const std::string found = descendant(c, name);
      if (!found.empty()) return found;
    }
    return "";
  }

  void new_group(const std::string& name) {
    open_from_menu({"Groups", "New Group..."}, corvane::new_group_dlog);
    type(name);
    press("Return");
    settle(100);
  }
};

TEST_F(ReturnRelease, WindowsThatReturnClosesStayOpenWhenReachedByReturn) {
  struct Case {
    Strings path;
    const std::optional<std::string>* handle;
    Strings asked;  // what Return in the window asks
  };
  // Settings saved for an untitled index ask first whether they go to the system configuration.
  const Case cases[] = {
      {{"Help", "About"}, &corvane::about, {}},
      {{"Configuration", "Settings..."}, &corvane::options_dlog,
       {"The current index is untitled, so the settings will be saved to the system "
        "configuration. Continue?"}},
      {{"Configuration", "Abbreviations..."}, &corvane::abbrevs_dlog, {}},
      {{"Configuration", "Function Words..."}, &corvane::fw_dlog, {}},
      {{"Configuration", "Edit User Dictionary..."}, &corvane::dict_dlog, {}},
  };
  start_with_cards();
  for (const Case& c : cases) {
    Strings expected = messages();
    open_from_menu(c.path, *c.handle);
    press("Return");
    settle(100);
    EXPECT_FALSE(open(*c.handle)) << c.path.back() << ": Return in it closes it";
    expected.insert(expected.end(), c.asked.begin(), c.asked.end());
    EXPECT_EQ(messages(), expected) << c.path.back();
    focus_on(corvane::input_text);
  }
}

TEST_F(ReturnRelease, NewGroupWaitsForItsName) {
  start_with_cards();
  open_from_menu({"Groups", "New Group..."}, corvane::new_group_dlog);
  EXPECT_EQ(group_names(), Strings{});
  type("Fruit");
  press("Return");
  settle(100);
  EXPECT_FALSE(open(corvane::new_group_dlog));
  EXPECT_EQ(group_names(), Strings{"Fruit"});
  EXPECT_EQ(messages(), Strings{});
}

TEST_F(ReturnRelease, DeleteGroupDeletesOnlyOnItsOwnReturn) {
  start_with_cards();
  new_group("Fruit");
  new_group("Veg");
  ASSERT_EQ(group_names(), (Strings{"Fruit", "Veg"}));
  focus_on(corvane::input_text);
  open_from_menu({"Groups", "Delete Group..."}, corvane::delete_group_dlog);
  EXPECT_EQ(group_names(), (Strings{"Fruit", "Veg"})) << "nothing deleted on opening";
  press("Return");
  settle(100);
  EXPECT_FALSE(open(corvane::delete_group_dlog));
  EXPECT_EQ(group_names(), Strings{"Veg"}) << "the first group, and only it";
}

TEST_F(ReturnRelease, GroupOnHeadingWaitsForItsHeading) {
  start_with_cards();
  click_text(corvane::input_text, "2.2");
  open_from_menu({"Groups", "Group on Heading..."}, corvane::ask_heading_dlog);
  EXPECT_EQ(group_names(), Strings{});
  press("Return");
  settle(100);
  EXPECT_FALSE(open(corvane::ask_heading_dlog));
  ASSERT_EQ(group_names().size(), 1u);
  EXPECT_NE(group_names()[0].find("Bananas"), std::string::npos) << group_names()[0];
}

TEST_F(ReturnRelease, NewItemSavesOnlyOnItsOwnReturnAndEscapeClosesAfterEnd) {
  start_with_cards();
  const std::string before = edit_text();
  open_from_menu({"Item", "New Item..."}, corvane::edit_dlog);
  EXPECT_EQ(edit_text(), before);
  type("Kiwi");
  press("End");
  EXPECT_EQ(focus(), corvane::locator_entry);
  type("12");
  press("Return");
  settle(200);
  EXPECT_EQ(edit_text(), before + "\nKiwi#12\n");
  EXPECT_EQ(messages(), Strings{});

  // End moves to the locator and selects what it holds; Escape still closes the dialog.
  ASSERT_TRUE(open(corvane::edit_dlog));
  type("Lime");
  press("End");
  ASSERT_EQ(focus(), corvane::locator_entry);
  press("Escape");
  settle(100);
  EXPECT_FALSE(open(corvane::edit_dlog)) << "Escape after End closes the dialog";
  EXPECT_EQ(edit_text(), before + "\nKiwi#12\n");
}

TEST_F(ReturnRelease, FindSearchesOnlyOnItsOwnReturn) {
  start_with_cards();
  open_from_menu({"Edit", "Find..."}, corvane::find_dlog);
  type("zebra");
  press("Return");
  settle(200);
  EXPECT_EQ(messages(), Strings{"No more results found."});
}

TEST_F(ReturnRelease, StylesSavesOnlyOnItsSaveButtonsReturn) {
  start_with_cards();
  open_from_menu({"Configuration", "Styles..."}, corvane::styles_dlog);
  // The Edit Pane page, clicked on its tab.
  click_tab(*corvane::styles_dlog + ".tabs", 1);
  const std::string size_field = descendant(*corvane::styles_dlog, "input_choose_size");
  ASSERT_FALSE(size_field.empty());
  focus_on(size_field);
  press("End");
  for (int i = 0; i < 4; ++i) press("BackSpace");
  type("17");
  EXPECT_EQ(tk::call({"font", "actual", tk::call({corvane::input_text, "cget", "-font"}),
                      "-size"}) == "17",
            false);
  focus_on(*corvane::styles_dlog + ".tabs.input_tab.input_button_frame1.input_save_btn");
  press("Return");
  settle(100);
  EXPECT_TRUE(open(corvane::styles_dlog));
  EXPECT_EQ(tk::call({"font", "actual", tk::call({corvane::input_text, "cget", "-font"}),
                      "-size"}),
            "17");
}

// Return in the Settings window saves what its page shows: the check or radio button that a
// clicked tab gives the focus keeps its state.
TEST_F(ReturnRelease, SettingsReturnSavesThePageAsShown) {
  start_with_cards();
  ASSERT_EQ(corvane::alpha, "ll");
  ASSERT_TRUE(corvane::export_text);

  answer("tk_messageBox", "yes");
  open_from_menu({"Configuration", "Settings..."}, corvane::options_dlog);
  click_tab(*corvane::options_dlog + ".tabs", 1);  // Alphabetization
  const std::string ww = descendant(*corvane::options_dlog, "ww_radio");
  ASSERT_FALSE(ww.empty());
  click(ww);
  ASSERT_EQ(tk::call({"winfo", "class", focus()}), "Radiobutton") << focus();
  press("Return");
  settle(100);
  EXPECT_FALSE(open(corvane::options_dlog));
  EXPECT_EQ(corvane::alpha, "ww");

  answer("tk_messageBox", "yes");
  open_from_menu({"Configuration", "Settings..."}, corvane::options_dlog);
  click_tab(*corvane::options_dlog + ".tabs", 3);  // Export
  ASSERT_EQ(tk::call({"winfo", "class", focus()}), "Checkbutton") << focus();
  press("Return");
  settle(100);
  EXPECT_FALSE(open(corvane::options_dlog));
  EXPECT_TRUE(corvane::export_text) << "the focused Plain text box was flipped";
  EXPECT_EQ(corvane::alpha, "ww");
}

}  // namespace
