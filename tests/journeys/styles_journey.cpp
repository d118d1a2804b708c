// The Styles window used as a person uses it: values typed into its fields, Save pushed, and
// what the edit pane, the preview and default.cfg then show, also at the next start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "corvane/dialogs/dialogs.h"
#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "tests/gui_fixture/gui_fixture.h"
#include "tests/journeys/journey.h"

namespace {

namespace fs = std::filesystem;
using journey::contains;
using journey::Journey;

const std::string tabs = ".styles_dlog.tabs";
const std::string indent_field = tabs + ".preview_tab.preview_frame.indent_frame.indent_entry";
const std::string preview_save = tabs + ".preview_tab.button_frame1.save_btn";
const std::string preview_bkg_field =
    tabs + ".preview_tab.preview_frame.color_frame.pvw_bkg_color_ent";
const std::string input_page = tabs + ".input_tab.input_frame";
const std::string size_field = input_page + ".input_font_frame.input_choose_size";
const std::string fgd_field = input_page + ".input_color_frame.input_fgd_color_ent";
const std::string bkg_field = input_page + ".input_color_frame.input_bkg_color_ent";
const std::string separator_field = input_page + ".input_syntax_frame.input_syntax_color_ent";
const std::string input_save = tabs + ".input_tab.input_button_frame1.input_save_btn";

class StylesJourney : public Journey {
 protected:
  void open_styles(int page) {
    menu({"Configuration", "Styles..."});
    settle(100);
    ASSERT_TRUE(open(corvane::styles_dlog));
    click_tab(tabs, page);
  }
  void close_styles() {
    focus_on(*corvane::styles_dlog);
    press("Escape");
    settle(50);
  }
  // Clears a field from the keyboard and types text into it.
  void retype(const std::string& field, const std::string& text) {
    focus_on(field);
    press("End");
    const std::size_t shown = tk::call({field, "get"}).size();
    for (std::size_t i = 0; i < shown; ++i) press("BackSpace");
    type(text);
  }
  std::string field(const std::string& w) const { return tk::call({w, "get"}); }
  std::string pane(const std::string& option) const {
    return tk::call({corvane::input_text, "cget", option});
  }
  std::string pane_size() const {
    return tk::call({"font", "actual", pane("-font"), "-size"});
  }
  std::string separator_size() const {
    return tk::call({"font", "actual",
                     tk::call({corvane::input_text, "tag", "cget", "syntax", "-font"}), "-size"});
  }
  std::string pane_family() const {
    return tk::call({"font", "actual", pane("-font"), "-family"});
  }
  std::string preview_page() const { return read(htmlview::file(corvane::html_frame)); }
};

// A keyboard-only user reaches the font menu with Tab from the page's tab and picks another font
// with the arrow keys: the menus are in the Tab order as the fields are.
TEST_F(StylesJourney, TheFontMenuIsReachedAndUsedFromTheKeyboard) {
  start();
  open_styles(0);
  if (HasFatalFailure()) return;
  const std::string font_menu = tabs + ".preview_tab.preview_frame.font_frame.choose_font";
  const std::string before = *tk::get_var("::temp_preview_font");
  focus_on(tabs);
  press("Tab");
  ASSERT_EQ(focus(), font_menu);
  press("space");
  settle(100);
  const std::string menu = tk::call({font_menu, "cget", "-menu"});
  ASSERT_EQ(tk::call({"winfo", "ismapped", menu}), "1");
  press("Down");
  press("Return");
  settle(100);
  EXPECT_EQ(tk::call({"winfo", "ismapped", menu}), "0");
  EXPECT_NE(*tk::get_var("::temp_preview_font"), before);
  // The unit menu beside the indent field comes next after it.
  focus_on(indent_field);
  press("Tab");
  EXPECT_EQ(focus(), tabs + ".preview_tab.preview_frame.indent_frame.choose_units");
}

// A cleared Subheading indent is saved, written by Exit, and still cleared at the next start:
// the field shows nothing and the preview has no indent rule of the styles. The program ends, so
// the Exit runs in a child process of its own, which leaves default.cfg where this one finds it.
TEST_F(StylesJourney, AClearedIndentStaysClearedAtTheNextStart) {
  const char* named = std::getenv("LEXMORA_STYLES_JOURNEY_CFG");
  const fs::path kept = named ? fs::path(named) : dir / "exit_default.cfg";
  setenv("LEXMORA_STYLES_JOURNEY_CFG", kept.c_str(), 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static fs::path child_dir;
        static fs::path cfg;
        static fs::path copy;
        child_dir = dir;
        cfg = program / "Configs" / "default_configs" / "default.cfg";
        copy = kept;
        std::atexit([] {
          write(copy, read(cfg));
          std::error_code ec;
          fs::remove_all(child_dir, ec);
        });
        start();
        focus_on(corvane::input_text);
        open_styles(0);
        retype(indent_field, "");
        push(preview_save);
        close_styles();
        focus_on(corvane::input_text);
        menu({"File", "Exit"});
        std::_Exit(4);  // still running
      },
      ::testing::ExitedWithCode(0), "");
  unsetenv("LEXMORA_STYLES_JOURNEY_CFG");
  const std::string written = read(kept);
  EXPECT_TRUE(contains(written, "\nsub_indent = \n"));

  write(program / "Configs" / "default_configs" / "default.cfg", written);
  default_cfg.clear();
  start_with_cards();
  EXPECT_FALSE(contains(preview_page(), "div div"));
  open_styles(0);
  EXPECT_EQ(field(indent_field), "");
}

// Sizes typed into the Edit Pane page: the pane takes the size in points that the digits say
// (leading zeros, which the toolkit would read as octal, count for nothing), the setting keeps
// the digits as typed, and a size too large for a font is refused silently like "12.5". Each
// time a colour saved afterwards still reaches the pane.
TEST_F(StylesJourney, EditPaneSizesAreDecimalPointsAndHugeOnesAreRefused) {
  struct Case {
    const char* typed;
    const char* pane_size;
    const char* stored;  // what the field shows when the window is opened again
  };
  const Case cases[] = {
      {"010", "10", "010"},  {"08", "8", "08"},         {"09", "9", "09"},
      {"007", "7", "007"},   {"16", "16", "16"},        {"12.5", "12", "12"},
      {"x", "12", "12"},     {"99999999999999999999", "12", "12"},
      {"5000", "12", "12"},
  };
  start_with_cards();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    open_styles(1);
    retype(size_field, "12");
    retype(fgd_field, "#000000");
    push(input_save);
    ASSERT_EQ(pane("-fg"), "#000000");
    retype(size_field, c.typed);
    push(input_save);
    EXPECT_EQ(pane_size(), c.pane_size);
    EXPECT_EQ(separator_size(), c.pane_size);
    EXPECT_EQ(field(size_field), c.typed) << "the field keeps what was typed";
    retype(fgd_field, "#123456");
    push(input_save);
    EXPECT_EQ(pane("-fg"), "#123456") << "a colour saved afterwards";
    close_styles();
    open_styles(1);
    EXPECT_EQ(field(size_field), c.stored);
    close_styles();
  }
  EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
}

// A size in default.cfg that no font can have leaves the rest of the edit pane's style in force
// at start-up, and one with leading zeros gives its decimal size.
struct SizeAtStart {
  const char* name;
  const char* size;
  const char* pane_size;
};
void PrintTo(const SizeAtStart& c, std::ostream* os) { *os << c.name; }

class StylesAtStart : public StylesJourney, public testing::WithParamInterface<SizeAtStart> {};

TEST_P(StylesAtStart, TheEditPaneTakesItsStyleWhateverTheSize) {
  default_cfg = std::string("open_last = no\nshow_tip = no\ninput_size = ") + GetParam().size +
                "\ninput_font = DejaVu Sans Mono\ninput_fgd = #123456\n"
                "input_background = #fafad2\n";
  start();
  EXPECT_EQ(pane("-fg"), "#123456");
  EXPECT_EQ(pane("-bg"), "#fafad2");
  EXPECT_EQ(pane_family(), "DejaVu Sans Mono");
  EXPECT_EQ(pane_size(), GetParam().pane_size);
  EXPECT_EQ(separator_size(), GetParam().pane_size);
}

const SizeAtStart sizes_at_start[] = {
    {"TooLarge", "99999999999999999999", "12"},
    {"LeadingZero", "010", "10"},
    {"LeadingZeroNotOctal", "08", "8"},
};
INSTANTIATE_TEST_SUITE_P(Sizes, StylesAtStart, testing::ValuesIn(sizes_at_start),
                         [](const testing::TestParamInfo<SizeAtStart>& i) { return i.param.name; });

// A colour the toolkit does not know is named in a warning together with the colour that stays;
// the window stays open with the typed text to be corrected, and the other values of the same
// Save are applied.
TEST_F(StylesJourney, AnUnknownColourIsNamedAndTheFieldKeepsItForCorrection) {
  struct Case {
    int page;
    std::string field;
    std::string save;
    const char* said;
    const char* was;
  };
  const Case cases[] = {
      {1, fgd_field, input_save,
       "\"bleu\" is not a color. The edit pane's text color stays #000000.", "#000000"},
      {1, separator_field, input_save,
       "\"bleu\" is not a color. The separators' color stays #ff0000.", "#ff0000"},
      {0, preview_bkg_field, preview_save,
       "\"bleu\" is not a color. The preview's background color stays #ffffff.", "#ffffff"},
  };
  start_with_cards();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const std::size_t before = messages().size();
    open_styles(1);
    retype(bkg_field, "#fafad2");
    click_tab(tabs, c.page);
    retype(c.field, "bleu");
    push(c.save);
    ASSERT_EQ(messages().size(), before + 1);
    EXPECT_EQ(messages().back(), c.said);
    EXPECT_EQ(boxes().back().option("-icon"), "warning");
    EXPECT_TRUE(open(corvane::styles_dlog));
    EXPECT_EQ(field(c.field), "bleu");
    EXPECT_EQ(pane("-bg"), "#fafad2") << "the rest of the Save is applied";

    retype(c.field, "#00008b");
    push(c.save);
    EXPECT_EQ(messages().size(), before + 1) << "the corrected color saves without a word";
    close_styles();
    open_styles(c.page);
    EXPECT_EQ(field(c.field), "#00008b");
    // Back to the colors that the next case's warning names.
    retype(c.field, c.was);
    click_tab(tabs, 1);
    retype(bkg_field, "#ffffff");
    push(input_save);
    close_styles();
  }
}

// The window manager's close box still works on the Styles window while its colour chooser waits;
// the colour picked then has no window to go to, and nothing fails.
TEST_F(StylesJourney, StylesClosedWhileItsColourChooserIsOpen) {
  start_with_cards();
  open_styles(1);
  const std::string separators = tk::call({corvane::input_text, "tag", "cget", "syntax", "-foreground"});
  tk::eval(
      "rename tk_chooseColor ::journey_chooser\n"
      "proc tk_chooseColor args {\n"
      "  set close [wm protocol .styles_dlog WM_DELETE_WINDOW]\n"
      "  if {$close eq {}} {destroy .styles_dlog} else {uplevel #0 $close}\n"
      "  update\n"
      "  return #123456\n"
      "}");
  push(input_page + ".input_syntax_frame.input_syntax_color_btn");
  settle(100);
  tk::eval("rename tk_chooseColor {}; rename ::journey_chooser tk_chooseColor");
  EXPECT_FALSE(open(corvane::styles_dlog));
  const std::string log = log_text();
  EXPECT_FALSE(contains(log, "CRITICAL")) << log;
  open_styles(1);
  EXPECT_NE(field(separator_field), "#123456");
  close_styles();
  EXPECT_EQ(tk::call({corvane::input_text, "tag", "cget", "syntax", "-foreground"}), separators);
}

// A colour row's Select... opens the chooser at the colour that the row shows, so that OK at
// once keeps it; a text in the row that is no colour leaves the chooser at its own start.
TEST_F(StylesJourney, TheColourChooserStartsAtTheRowsColour) {
  start_with_cards();
  open_styles(1);
  if (HasFatalFailure()) return;
  struct Case {
    const char* typed;  // what the text colour row holds when Select... is pushed
    const char* start;  // the chooser's starting colour, "" for its own default
  };
  const Case cases[] = {{"#000000", "#000000"}, {"navy", "navy"}, {"nocolour", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    retype(fgd_field, c.typed);
    const std::size_t shown = boxes().size();
    answer("tk_chooseColor", "");  // the user looks and cancels
    push(input_page + ".input_color_frame.input_fgd_color_btn");
    settle(50);
    const std::vector<journey::Box> seen = boxes();
    ASSERT_EQ(seen.size(), shown + 1);
    EXPECT_EQ(seen.back().command, "tk_chooseColor");
    EXPECT_EQ(seen.back().option("-initialcolor"), c.start);
    EXPECT_EQ(field(fgd_field), c.typed) << "a cancelled chooser leaves the row";
  }
  close_styles();
}

}  // namespace
