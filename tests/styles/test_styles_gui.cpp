// Styles: the preview rules and window geometry as pure values, and the Styles window in the
// running application, its Save and Reset checked on the settings and the edit pane.
#include <string>
#include <vector>

#include "corvane/dialogs/dialogs.h"
#include "corvane/settings/settings.h"
#include "tests/preview/gui_app.h"

namespace {

using namespace corvane;

// Checks the preview rules, window geometry, font list and acceptance rules as plain values, then
// the Styles window in the running application. The window edits copies of the settings held in Tk
// variables named "::temp_" plus the setting's name. save_styles copies the accepted values into
// the global settings and restyles the edit pane; reset_styles goes the other way and refills the
// variables. The settings are global, so tests that change them put the defaults back.
TEST(PreviewRules, DefaultsGiveAllFiveInOrder) {
  set_defaults();
  const std::vector<std::string> expected{
      "body {font-family : Times New Roman;}", "body {font-size : 14pt;}",
      "div div {margin-left : 0.25in;}", "body { background-color : #ffffff;}",
      "body { color : #000000;}"};
  EXPECT_EQ(gen_styles(), expected);
}

TEST(PreviewRules, EmptySettingsLeaveTheirRuleOut) {
  set_defaults();
  // An empty setting drops its whole rule, not just the value, and the remaining rules keep their
  // order.
  preview_font.clear();
  sub_indent.clear();
  const std::vector<std::string> expected{"body {font-size : 14pt;}",
                                          "body { background-color : #ffffff;}",
                                          "body { color : #000000;}"};
  EXPECT_EQ(gen_styles(), expected);
  preview_size.clear();
  preview_background.clear();
  preview_fgd.clear();
  EXPECT_TRUE(gen_styles().empty());
  set_defaults();
}

TEST(StylesWindowGeometry, CentredAndTruncatedTowardZero) {
  // The window is centred on its parent: 100 + (900 - 470) / 2 = 315 and 50 + (600 - 280) / 2 =
  // 210.
  EXPECT_EQ(styles_geometry("win32", 900, 600, 100, 50), "470x280+315+210");
  EXPECT_EQ(styles_geometry("darwin", 900, 600, 100, 50), "650x350+225+175");
  EXPECT_EQ(styles_geometry("linux", 900, 600, 100, 50), "585x365+257+167");
  EXPECT_EQ(styles_geometry("win32", 901, 600, 100, 50), "470x280+315+210");
  // Here the offset is (401 - 470) / 2 = -34.5. Truncation gives -34 where rounding down would
  // give -35, and the negative number follows the plus sign.
  EXPECT_EQ(styles_geometry("win32", 401, 600, 0, 50), "470x280+-34+210");
  // A platform without sizes of its own yields no geometry.
  EXPECT_EQ(styles_geometry("sunos", 900, 600, 100, 50), std::nullopt);
}

TEST(StylesFonts, SortedByCodePointWithoutAtNames) {
  // By code point capitals sort before small letters, so "Times" precedes "a@b". Names are dropped
  // for a leading "@" only, and duplicates stay.
  const std::vector<std::string> expected{"Arial", "Times", "Times", "a@b", "courier"};
  EXPECT_EQ(font_choices({"courier", "@MS Gothic", "Times", "a@b", "Arial", "Times"}), expected);
}

TEST(StylesSave, AcceptanceRules) {
  // The first argument selects the rule by number. Leading zeros are fine, a decimal point is not.
  EXPECT_TRUE(style_value_accepted(1, "007"));
  EXPECT_FALSE(style_value_accepted(1, "12.5"));
  EXPECT_TRUE(style_value_accepted(7, "08"));
  EXPECT_TRUE(style_value_accepted(7, "1000"));
  EXPECT_FALSE(style_value_accepted(7, "1001"));
  // Twenty digits exceed a 64-bit integer, so the limit of 1000 must hold without the value
  // wrapping round.
  EXPECT_FALSE(style_value_accepted(7, "99999999999999999999"));
  EXPECT_FALSE(style_value_accepted(7, ""));
  EXPECT_TRUE(style_value_accepted(2, ""));  // the indent may be cleared
  EXPECT_FALSE(style_value_accepted(4, ""));
  // style_vars has 14 entries, numbered 0 to 13, so 14 is past the end and nothing is accepted for
  // it.
  EXPECT_FALSE(style_value_accepted(14, "x"));
}

class StylesWindow : public preview_gui::App {
 protected:
  void SetUp() override {
    App::SetUp();
    suppress_preview = true;
    type_preview = false;
  }
  void TearDown() override {
    set_defaults();
    App::TearDown();
  }
  // A variable that does not exist reads as "?", so the comparison fails with a visible value.
  std::string var(const std::string& key) { return tk::get_var("::temp_" + key).value_or("?"); }
  const std::string dlog = ".styles_dlog";
  const std::string input_tab = ".styles_dlog.tabs.input_tab";
};

TEST_F(StylesWindow, StartUpGaveTheEditPaneItsStyle) {
  EXPECT_EQ(tk::call({input_text, "cget", "-fg"}), "#000000");
  EXPECT_EQ(tk::call({input_text, "cget", "-bg"}), "#ffffff");
  // The braces are Tcl's list quoting: they keep the family name, which contains a blank, as one
  // element.
  EXPECT_EQ(tk::call({input_text, "cget", "-font"}), "{Courier New} 12");
}

TEST_F(StylesWindow, OpensOnceWithTheSettingsAndTwoPages) {
  styles_dialog();
  gui::pump();
  EXPECT_EQ(gui::title(dlog), "Styles");
  EXPECT_EQ(tk::call({dlog + ".tabs", "tabs"}),
            ".styles_dlog.tabs.preview_tab .styles_dlog.tabs.input_tab");
  EXPECT_EQ(var("preview_font"), "Times New Roman");
  EXPECT_EQ(var("input_size"), "12");
  EXPECT_EQ(var("preview_highlight"), "yellow");
  EXPECT_EQ(var("input_highlight"), "OliveDrab1");
  EXPECT_EQ(var("color_syntax"), "1");
  ASSERT_EQ(style_vars.size(), 14u);
  // These two names differ only in word order: the first is the on/off switch, the second the
  // colour.
  EXPECT_EQ(style_vars[10], "::temp_color_syntax");
  EXPECT_EQ(style_vars[11], "::temp_syntax_color");

  // The edit is not saved. It survives a second call while the window is open, but a window built
  // anew starts from the settings and shows 12 again.
  tk::set_var("::temp_input_size", "30");
  styles_dialog();  // raised, not built again: the edit stays
  EXPECT_EQ(var("input_size"), "30");

  tk::call({"destroy", dlog});
  styles_dialog();
  EXPECT_EQ(var("input_size"), "12");
}

TEST_F(StylesWindow, SaveCopiesByEachSettingsRuleAndStylesThePane) {
  styles_dialog();
  // Each value is judged on its own, so a refused one does not hold back the rest: "12.5" and the
  // empty background leave the old settings, while 16 and the empty indent are stored.
  tk::set_var("::temp_preview_size", "12.5");
  tk::set_var("::temp_input_size", "16");
  tk::set_var("::temp_preview_background", "");
  tk::set_var("::temp_sub_indent", "");
  tk::set_var("::temp_input_fgd", "#123456");
  tk::set_var("::temp_input_background", "no such colour");
  tk::set_var("::temp_color_syntax", "0");
  save_styles(style_vars);
  EXPECT_EQ(preview_size, "14");
  EXPECT_EQ(input_size, "16");
  EXPECT_EQ(preview_background, "#ffffff");
  EXPECT_EQ(sub_indent, "");
  EXPECT_EQ(input_background, "#ffffff");  // a colour the toolkit refuses is not stored
  EXPECT_FALSE(color_syntax);
  EXPECT_EQ(tk::call({input_text, "cget", "-fg"}), "#123456");
  EXPECT_EQ(tk::call({input_text, "cget", "-font"}), "{Courier New} 16");
  EXPECT_TRUE(gui::exists(dlog));

  // Refused text is still in the variables after saving. Reset overwrites it with the settings, so
  // 12.5 turns back into 14, while the saved switch stays 0.
  reset_styles();
  EXPECT_EQ(var("input_background"), "#ffffff");
  EXPECT_EQ(var("preview_size"), "14");
  EXPECT_EQ(var("color_syntax"), "0");
}

TEST_F(StylesWindow, HighlightedCardTakesTheNewColourAtOnce) {
  set_cards("alpha#1");
  // The tag is already on the card when the new colour is saved, so saving has to recolour the tag
  // itself.
  tk::call({input_text, "tag", "add", "curcard", "1.0", "1.end"});
  styles_dialog();
  tk::set_var("::temp_input_highlight", "#00ff00");
  save_styles(style_vars);
  EXPECT_EQ(tk::call({input_text, "tag", "cget", "curcard", "-background"}), "#00ff00");
}

TEST_F(StylesWindow, SeparatorToggleAndEscape) {
  styles_dialog();
  gui::pump();
  const std::string sf = input_tab + ".input_frame.input_syntax_frame";
  // The switch starts on, so the first invoke turns it off and disables the colour controls; the
  // second enables them again.
  tk::call({sf + ".color_separators", "invoke"});
  EXPECT_EQ(var("color_syntax"), "0");
  EXPECT_EQ(gui::option(sf + ".input_syntax_color_btn", "-state"), "disabled");
  EXPECT_EQ(gui::option(sf + ".input_syntax_color_ent", "-state"), "disabled");
  tk::call({sf + ".color_separators", "invoke"});
  EXPECT_EQ(gui::option(sf + ".input_syntax_color_label", "-state"), "normal");

  // Replaces Tk's colour dialog, which would wait for a user, with a procedure that answers at
  // once.
  tk::eval("proc tk_chooseColor args {return #abcdef}");
  choose_pvw_hlt_color();
  EXPECT_EQ(var("preview_highlight"), "#abcdef");
  // An empty result is what the dialog gives when cancelled; the variable must keep its colour.
  tk::eval("proc tk_chooseColor args {return {}}");
  choose_input_syntax_color();
  EXPECT_EQ(var("syntax_color"), "#ff0000");
  // Renaming to an empty name deletes the replacement, so it does not outlast the test.
  tk::eval("rename tk_chooseColor {}");

  tk::call({"event", "generate", dlog, "<Escape>"});
  gui::pump();
  EXPECT_FALSE(gui::exists(dlog));
  // The variable held "#abcdef", but closing with Escape does not save, so the setting is
  // unchanged.
  EXPECT_EQ(preview_highlight, "yellow");
}

}  // namespace
