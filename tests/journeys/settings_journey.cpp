// Journeys of the Settings window: what its pages show after the indexer has changed them and
// pressed one of its buttons.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "corvane/dialogs/dialogs.h"
#include "corvane/shell/shell.h"
#include "tests/gui_fixture/gui_fixture.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;

class SettingsJourney : public Journey {
 protected:
  // Configuration > Settings... from the keyboard, then the References page by its tab.
  void open_references() {
    menu({"Configuration", "Settings..."});
    settle(100);
    ASSERT_TRUE(open(corvane::options_dlog));
    click_tab(*corvane::options_dlog + ".tabs", 2);
  }

  static std::string widget(const std::string& name) { return corvane::options_widget(name); }

  // The example line of a group as the user reads it.
  static std::string example(const std::string& sample) {
    return tk::call({widget(sample), "get", "1.0", "end-1c"});
  }

  // Whether the reference word of a group's example is drawn in italics: the word and its blank
  // wear the tag whose font the example sets.
  static bool word_in_italics(const std::string& sample, const std::string& word) {
    const std::string w = widget(sample);
    const std::string line = example(sample);
    const std::size_t at = line.find(word + " ");
    if (at == std::string::npos) return false;
    const std::string index = "1." + std::to_string(at);
    const std::string tags = tk::call({w, "tag", "names", index});
    if (tags.find("tagtag") == std::string::npos) return false;
    const std::string font = tk::call({w, "tag", "cget", "tagtag", "-font"});
    return font.find("italic") != std::string::npos;
  }

  // With italics saved on or off for both groups, the indexer flips both boxes, picks other
  // punctuation and capitals, then presses Reset.
  void reset_after_changes(bool italic) {
    const std::string flag = italic ? "yes" : "no";
    default_cfg += "see_italic = " + flag + "\nalso_italic = " + flag + "\n";
    start();
    open_references();
    click(widget("see_italic_checkbox"));
    click(widget("also_italic_checkbox"));
    click(widget("see_other_radio"));
    click(widget("see_other_entry"));
    type(";");
    click(widget("also_upper_radio"));
    settle(50);
    ASSERT_EQ(example("see_sample_text"), "bruins; see bears");
    ASSERT_EQ(example("also_sample_text"), "bruins, 25 (See also bears)");
    ASSERT_EQ(word_in_italics("see_sample_text", "see"), !italic);
    ASSERT_EQ(word_in_italics("also_sample_text", "See also"), !italic);

    push(widget("reset_btn"));
    settle(50);
    ASSERT_TRUE(open(corvane::options_dlog)) << "Reset leaves the window open";
    EXPECT_EQ(ticked("see_italic_checkbox"), italic);
    EXPECT_EQ(ticked("also_italic_checkbox"), italic);
    EXPECT_EQ(example("see_sample_text"), "bruins (see bears)");
    EXPECT_EQ(example("also_sample_text"), "bruins, 25 (see also bears)");
    EXPECT_EQ(word_in_italics("see_sample_text", "see"), italic);
    EXPECT_EQ(word_in_italics("also_sample_text", "see also"), italic);

    press("Escape");
    settle(50);
    EXPECT_FALSE(open(corvane::options_dlog)) << "Escape closes the window";
  }

  // While the next box or chooser of this command waits, the user closes the Settings window
  // with the window manager's close box; the box is then answered as the journey queued.
  void close_settings_while(const std::string& command) {
    tk::set_var("::journey_window", *corvane::options_dlog);
    tk::call({"rename", command, "::journey_waiting"});
    tk::call({"proc", command, "args",
              "set close [wm protocol $::journey_window WM_DELETE_WINDOW]\n"
              "if {$close eq {}} {destroy $::journey_window} else {uplevel #0 $close}\n"
              "update\n"
              "return [::journey_waiting {*}$args]"});
  }
  void stop_closing(const std::string& command) {
    tk::call({"rename", command, ""});
    tk::call({"rename", "::journey_waiting", command});
  }

  static bool ticked(const std::string& check) {
    const std::string var = tk::call({widget(check), "cget", "-variable"});
    return tk::get_var(var).value_or("0") == "1";
  }
};

// Reset puts every choice of the References page back, and the two examples show the style
// that the page then shows, italics included, whichever way the boxes were changed.
TEST_F(SettingsJourney, ResetDrawsTheExamplesWithTheItalicsItPutsBack) {
  reset_after_changes(true);
}

TEST_F(SettingsJourney, ResetDrawsTheExamplesWithoutTheItalicsSavedOff) {
  reset_after_changes(false);
}

// The Settings window closed from the window manager while its warning about a refused value,
// or its folder chooser, waits: the box is answered, nothing is saved, and nothing fails.
TEST_F(SettingsJourney, ClosedWhileItsBoxWaitsNothingFails) {
  start();
  menu({"Configuration", "Settings..."});
  settle(100);
  ASSERT_TRUE(open(corvane::options_dlog));
  click(widget("max_page_entry"));
  press("End");
  type("x");
  close_settings_while("tk_messageBox");
  press("Return");  // Save
  settle(100);
  stop_closing("tk_messageBox");
  EXPECT_FALSE(open(corvane::options_dlog));
  ASSERT_FALSE(messages().empty());
  EXPECT_TRUE(journey::contains(messages().back(), "Maximum page number")) << messages().back();
  EXPECT_EQ(corvane::max_page, "99999");

  menu({"Configuration", "Settings..."});
  settle(100);
  ASSERT_TRUE(open(corvane::options_dlog));
  click_tab(*corvane::options_dlog + ".tabs", 5);  // Misc
  close_settings_while("tk_chooseDirectory");
  push(widget("bak_btn"));
  settle(100);
  stop_closing("tk_chooseDirectory");
  EXPECT_FALSE(open(corvane::options_dlog));

  const std::string log = log_text();
  EXPECT_FALSE(journey::contains(log, "CRITICAL")) << log;
  EXPECT_FALSE(journey::contains(log, "bad window path")) << log;
}

// A Settings or Styles window minimised with its title bar comes back when it is asked for
// again, with what had been typed into it. Minimising is the window manager's.
TEST_F(SettingsJourney, AMinimisedWindowComesBackWhenAskedForAgain) {
  gui::WindowManager wm;
  if (!wm.running()) GTEST_SKIP() << "openbox is not installed";
  struct Case {
    const char* entry;                      // the menu entry under Configuration
    const std::optional<std::string>* dlog; // its window
    std::string field;                      // a field of its first page
    bool by_name;                           // the field named as the Settings window names it
  };
  start();
  const Case cases[] = {
      {"Settings...", &corvane::options_dlog, "max_page_entry", true},
      {"Styles...", &corvane::styles_dlog,
       ".styles_dlog.tabs.preview_tab.preview_frame.font_frame.choose_size", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    menu({"Configuration", c.entry});
    settle(100);
    ASSERT_TRUE(open(*c.dlog));
    const std::string window = **c.dlog;
    const std::string field = c.by_name ? widget(c.field) : c.field;
    ASSERT_EQ(tk::call({"winfo", "exists", field}), "1");
    focus_on(field);
    press("End");
    type("7");
    const std::string typed = tk::call({field, "get"});
    tk::call({"wm", "iconify", window});  // the title bar's minimise button
    gui::WindowManager::settle();
    settle(100);
    ASSERT_EQ(tk::call({"wm", "state", window}), "iconic");
    menu({"Configuration", c.entry});
    gui::WindowManager::settle();
    settle(100);
    EXPECT_EQ(**c.dlog, window) << "the same window, not a new one";
    EXPECT_EQ(tk::call({"wm", "state", window}), "normal");
    EXPECT_EQ(tk::call({"winfo", "ismapped", window}), "1");
    EXPECT_EQ(tk::call({field, "get"}), typed);
    press("Escape");
    settle(50);
    EXPECT_FALSE(open(*c.dlog));
  }
}

}  // namespace
