// The settings window in the running application: opened with the program's own command,
// driven through its controls, saved, reset and cancelled.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corvane/dialogs/dialogs.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "tests/preview/gui_app.h"

namespace {

namespace fs = std::filesystem;
using namespace corvane;

// Binary mode keeps line ends as they are on disk, which the exact comparisons below need. A file
// that can't be opened yields an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the real window in the application's Tcl interpreter. Tests change the window's variables
// or click its widgets, then compare them with the global settings, which change on a successful
// save and not before.
class Options : public preview_gui::App {
 protected:
  // The ids of the help topics asked for, in order; the replacement help service in SetUp fills
  // it.
  std::vector<std::string> help_ids;

  // The base class goes first, because the lines after it use its data folder and interpreter.
  void SetUp() override {
    preview_gui::App::SetUp();
    suppress_preview = true;
    type_preview = false;
    fs::create_directories(appdata + "/Backups");
    // Replaces Tk's message box, which would wait for a user. Each call adds its arguments to
    // ::boxes and returns ::answer, so a test picks the reply by setting that variable beforehand.
    tk::eval("proc tk_messageBox args {lappend ::boxes $args; return $::answer}");
    tk::eval("set ::answer ok");
    options_services.show_help = [this](const std::string& id) { help_ids.push_back(id); };
  }
  void TearDown() override {
    // The help service holds a pointer to this fixture, which is destroyed after the test, so it
    // is removed here.
    options_services.show_help = nullptr;
    preview_gui::App::TearDown();
  }

  std::string w(const std::string& name) { return options_widget(name); }
  // A missing variable reads as "?", which makes a comparison fail with a visible value instead of
  // stopping the test.
  std::string var(const std::string& key) { return tk::get_var(options_var(key)).value_or("?"); }
  // Writes the window's copy of a setting; the setting itself stays as it was until a save.
  void set(const std::string& key, const std::string& v) { tk::set_var(options_var(key), v); }
  // A control under the pointer reads "active"; it is as enabled as a "normal" one.
  std::string state(const std::string& name) {
    const std::string s = gui::option(w(name), "-state");
    return s == "active" ? "normal" : s;
  }
  // The pump lets Tk work off its pending events, so that redraws and state changes are done
  // before the test looks.
  void invoke(const std::string& name) {
    tk::call({w(name), "invoke"});
    gui::pump();
  }
  // Goes through the Tcl command that the program registers, not through a direct C++ call.
  void open() {
    tk::call({"::corvane::do_options"});
    gui::pump();
  }
  // The name may be absent, and a name alone does not prove that its window still exists, so both
  // are checked.
  bool is_open() { return options_dlog && gui::exists(*options_dlog); }
  std::string sample(const std::string& name) { return gui::text(w(name)); }
};

// The groups of locator-dependent controls, with the state each style leaves.
struct Group {
  std::vector<std::string> members;
  // Enabled after a click on single, multi, url, heading.
  bool click[4];
  // Enabled at opening with that style saved.
  bool open[4];
};
// The columns follow the order of styles below. The two tables differ in one place: for "heading",
// the sorting radios are enabled when the window opens with that style but disabled by a click on
// it.
const std::vector<Group> groups = {
    {{"range_sep_label", "hyphen_radio", "endash_radio", "to_radio"}, {1, 1, 0, 0}, {1, 1, 0, 0}},
    {{"sep_label", "multi_sep_entry", "elide_label", "elide_btn", "input_sep_label",
      "input_hyphen_radio", "input_other_radio", "other_sep_entry"},
     {0, 1, 0, 0},
     {0, 1, 0, 0}},
    {{"alpha_radio", "page_radio"}, {1, 1, 0, 0}, {1, 1, 0, 1}},
    {{"cms_radio", "oxford_radio", "off_radio", "comp_in_btn", "conflate_btn"},
     {1, 1, 0, 0},
     {1, 1, 0, 0}},
    {{"max_page_label", "max_page_entry"}, {1, 0, 0, 0}, {1, 0, 0, 0}},
    {{"undiff_label", "undiff_entry"}, {1, 1, 1, 0}, {1, 1, 1, 0}},
};
// The index into this array also selects the radio button in style_radios and the column in a
// Group, so the three have to keep the same order.
const char* styles[] = {"single", "multi", "url", "heading"};
const char* style_radios[] = {"single_radio", "multi_radio", "url_radio", "heading_radio"};

// The window's size: the one given for the platform, widened or heightened where its widgets
// ask for more in the running font.
std::string least_size(int width, int height) {
  const int rw = std::stoi(tk::call({"winfo", "reqwidth", *options_dlog}));
  const int rh = std::stoi(tk::call({"winfo", "reqheight", *options_dlog}));
  return std::to_string(std::max(width, rw)) + "x" + std::to_string(std::max(height, rh));
}

TEST_F(Options, OpensCentredWithSixPagesAndTheSettingsInItsVariables) {
  tk::call({"wm", "geometry", ".", "1201x800+100+50"});
  gui::pump();
  open();
  ASSERT_TRUE(is_open());
  EXPECT_EQ(gui::title(*options_dlog), "Settings");
  const std::string geometry = tk::call({"wm", "geometry", *options_dlog});
  // Tk reports the geometry as width x height + x + y, so cutting at the first plus leaves the
  // size.
  EXPECT_EQ(geometry.substr(0, geometry.find('+')), least_size(525, 435));
  std::vector<std::string> texts;
  for (const std::string& tab : tk::split_list(tk::call({w("tabs"), "tabs"})))
    texts.push_back(tk::call({w("tabs"), "tab", tab, "-text"}));
  EXPECT_EQ(texts, (std::vector<std::string>{"Pages", "Alphabetization", "References", "Export",
                                             "Spell Checking", "Misc"}));
  EXPECT_EQ(var("style"), "indented");
  EXPECT_EQ(var("max_page"), "99999");
  // Yes/no settings appear in the window's variables as 1 and 0.
  EXPECT_EQ(var("export_text"), "1");
  EXPECT_EQ(var("open_last"), "0");  // from default.cfg
  EXPECT_EQ(var("bak_folder"), appdata + "/Backups/");
  // This setting has no control here, so no variable may be made for it.
  EXPECT_EQ(tk::call({"info", "exists", options_var("seealso_style")}), "0");
  for (const char* name : {"save_btn", "reset_btn", "cancel_btn", "help_btn"})
    EXPECT_EQ(gui::option(w(name), "-width"), "10");
}

// The platform is a global that the dialog reads while it is being built, so one run can check the
// three layouts. The real value is saved first and put back at the end.
TEST_F(Options, EachPlatformGetsItsOwnSizesAndTexts) {
  struct Case {
    std::string platform;
    int width, height;
    std::string title, tab1, btn_width, locator_caption, style_padx, ind_width;
  };
  const Case cases[] = {
      {"win32", 400, 435, "Settings", "Alphabetization", "10", "Page numbers/locators", "0", "22"},
      {"darwin", 515, 525, "Preferences", "Sorting", "7", "Page numbers", "120", "9"},
      {"linux", 525, 435, "Settings", "Alphabetization", "10", "Page numbers", "20", "22"},
  };
  // The width is chosen to leave a half: centring 400 on 301 gives (301 - 400) / 2 = -49.5, cut to
  // -49 in the position check below.
  tk::call({"wm", "geometry", ".", "301x435+0+0"});
  gui::pump();
  const std::string saved = platform;
  for (const Case& c : cases) {
    platform = c.platform;
    open();
    EXPECT_EQ(gui::title(*options_dlog), c.title);
    const std::string geometry = tk::call({"wm", "geometry", *options_dlog});
    const std::string size = least_size(c.width, c.height);
    // Compares the leading part alone, as the position follows the size.
    EXPECT_EQ(geometry.substr(0, size.size()), size);
    // Centred on a main window narrower than the dialog: the half pixel goes toward zero.
    // Grown to its widgets in the running font, it keeps its middle, as far as the left edge of
    // the screen lets it.
    if (c.platform == "win32") {
      // The menu bar sits above the window's inside, so the centre is taken from the inside.
      const int ry = std::stoi(tk::call({"winfo", "y", "."}));
      const int rh = std::stoi(tk::call({"winfo", "height", "."}));
      // The cast cuts toward zero, like the dialog's own centring; integer arithmetic would hide
      // the half pixel.
      const long y = static_cast<long>((ry + (rh - 435) / 2.0));
      // stoi stops at the "x", so this reads the width; the next line reads the height from behind
      // it.
      const int grown_w = std::stoi(size) - 400;
      const int grown_h = std::stoi(size.substr(size.find('x') + 1)) - 435;
      // Growth is shared between both sides. A dialog 60 wider would start at -49 - 30 = -79,
      // which is held at 0. The vertical position has no such limit.
      EXPECT_EQ(geometry, size + "+" + std::to_string(std::max(0, -49 - grown_w / 2)) + "+" +
                              std::to_string(y - grown_h / 2));
    }
    EXPECT_EQ(tk::call({w("tabs"), "tab", w("alpha_tab"), "-text"}), c.tab1);
    EXPECT_EQ(gui::option(w("save_btn"), "-width"), c.btn_width);
    EXPECT_EQ(gui::option(w("page_style_frame"), "-text"), c.locator_caption);
    EXPECT_EQ(gui::option(w("style_frame"), "-padx"), c.style_padx);
    EXPECT_EQ(gui::option(w("ind_radio"), "-width"), c.ind_width);
    // Without this the next opening would raise the existing window, still in the layout of the
    // previous platform.
    tk::call({"destroy", *options_dlog});
  }
  platform = saved;
}

// An edit made in the window has to survive a second opening but not an Escape: after that the
// setting still has its old value, and a new window starts from it.
TEST_F(Options, ASecondOpeningRaisesTheWindowAndKeepsItsEdits) {
  open();
  const std::string first = *options_dlog;
  set("max_page", "500");
  open();
  EXPECT_EQ(*options_dlog, first);
  EXPECT_EQ(var("max_page"), "500");
  // Counting the toplevels shows that the second command did not build a hidden twin.
  int toplevels = 0;
  for (const std::string& c : tk::split_list(tk::call({"winfo", "children", "."})))
    toplevels += tk::call({"winfo", "class", c}) == "Toplevel";
  EXPECT_EQ(toplevels, 1);
  // Escape is sent to the dialog itself and closes it without saving.
  tk::call({"event", "generate", *options_dlog, "<Escape>"});
  gui::pump();
  EXPECT_FALSE(is_open());
  EXPECT_EQ(max_page, "99999");
  open();
  EXPECT_EQ(var("max_page"), "99999");
}

// The style is set before the window opens, so these states come from building the dialog and not
// from clicks.
TEST_F(Options, OpeningStatesFollowTheSavedLocatorStyle) {
  for (int s = 0; s < 4; ++s) {
    locator_style = styles[s];
    open();
    for (const Group& g : groups)
      for (const std::string& m : g.members)
        EXPECT_EQ(state(m), g.open[s] ? "normal" : "disabled") << styles[s] << " " << m;
    // The window has to go before the next round, as an open one would keep the states of the
    // previous style.
    tk::call({"destroy", *options_dlog});
  }
}

TEST_F(Options, LocatorClicksSwitchTheirGroups) {
  open();
  // Each sequence ends on the style whose column is checked; the earlier clicks must not matter.
  const std::vector<std::vector<int>> sequences = {{2, 0}, {1, 3}, {3, 2}, {2, 1}, {0, 0}, {3, 1}};
  for (const auto& seq : sequences) {
    // The numbers are indexes into style_radios; {1, 3}, for example, clicks multi and then
    // heading.
    for (int s : seq) invoke(style_radios[s]);
    const int last = seq.back();
    EXPECT_EQ(var("locator_style"), styles[last]);
    for (const Group& g : groups)
      for (const std::string& m : g.members)
        EXPECT_EQ(state(m), g.click[last] ? "normal" : "disabled") << styles[last] << " " << m;
  }
  // The rules never touch a value.
  set("max_page", "123");
  // Multi disables the entry for the highest page, yet the number typed there stays.
  invoke("multi_radio");
  EXPECT_EQ(var("max_page"), "123");
}

// The emphasis option matters when function words are ignored, so it is disabled while alpha_fw is
// on. Its own value stays at 1 through both clicks.
TEST_F(Options, FunctionWordCheckSwitchesTheEmphasisCheck) {
  alpha_fw = true;
  fw_in_emph = true;
  open();
  EXPECT_EQ(state("fw_in_emph_btn"), "disabled");
  invoke("fw_btn");
  EXPECT_EQ(var("alpha_fw"), "0");
  EXPECT_EQ(state("fw_in_emph_btn"), "normal");
  invoke("fw_btn");
  EXPECT_EQ(state("fw_in_emph_btn"), "disabled");
  EXPECT_EQ(var("fw_in_emph"), "1");
}

TEST_F(Options, SamplesFollowTheReferenceControls) {
  open();
  EXPECT_EQ(sample("see_sample_text"), "bruins (see bears)");
  EXPECT_EQ(sample("also_sample_text"), "bruins, 25 (see also bears)");
  // Tk text indexes are line.column, with columns from 0 and the end excluded. In "bruins (see
  // bears)" the s of "see" is at column 8, so 1.8 to 1.12 covers the word and the blank after it.
  EXPECT_EQ(gui::tag_ranges(w("see_sample_text"), "tagtag"),
            (std::vector<std::string>{"1.8", "1.12"}));
  EXPECT_EQ(tk::call({w("see_sample_text"), "tag", "cget", "tagtag", "-font"}), "Times 10 italic");
  // A disabled text widget can't be edited by the user.
  EXPECT_EQ(state("see_sample_text"), "disabled");

  tk::call({w("tabs"), "select", w("ref_tab")});
  gui::pump();
  // With "other" chosen and its field empty, nothing stands between the heading and the reference
  // but a blank.
  invoke("see_other_radio");
  EXPECT_EQ(sample("see_sample_text"), "bruins see bears");
  gui::type(w("see_other_entry"), ";");
  gui::pump();
  EXPECT_EQ(sample("see_sample_text"), "bruins; see bears");
  invoke("upper_radio");
  EXPECT_EQ(sample("see_sample_text"), "bruins; See bears");
  invoke("see_italic_checkbox");
  // Without italics the tag stays on the text but has no font of its own.
  EXPECT_EQ(tk::call({w("see_sample_text"), "tag", "cget", "tagtag", "-font"}), "");

  invoke("also_space_radio");
  EXPECT_EQ(sample("also_sample_text"), "bruins, 25 see also bears");
  invoke("also_upper_radio");
  EXPECT_EQ(sample("also_sample_text"), "bruins, 25 See also bears");
  set("also_other", ".");  // a write from code redraws as well; Space is still chosen
  EXPECT_EQ(sample("also_sample_text"), "bruins, 25 See also bears");
  // Choosing this radio brings in the full stop that was stored while Space was still selected.
  invoke("also_other_radio");
  EXPECT_EQ(sample("also_sample_text"), "bruins, 25. See also bears");
  // This choice leaves the wording of the sample as it was.
  invoke("end_radio");
  EXPECT_EQ(sample("also_sample_text"), "bruins, 25. See also bears");
}

TEST_F(Options, ResetBringsBackTheSettingsAndKeepsEnabledStates) {
  // Set before opening and different from the value written below, so the check can tell a return
  // to the current settings from one that kept the edit.
  spell_lang = "ru";
  open();
  set("spell_lang", "de");
  set("style", "runin");
  set("input_other", "x");
  set("see_other", ";");
  set("also_punct", "space");
  invoke("url_radio");
  tk::call({w("reset_btn"), "invoke"});
  gui::pump();
  EXPECT_TRUE(is_open());
  // Goes through the configuration names and skips those without a variable in the window. Each
  // variable must again match the text of its setting.
  for (const std::string& key : config_names) {
    if (!has_options_var(key)) continue;
    std::string expected = *setting_text(key);
    const SettingInfo* info = find_setting(key);
    // Switches are written as yes or no in the configuration but held as 1 or 0 in the window, so
    // the expected text is translated for them.
    if (std::holds_alternative<bool*>(info->value)) expected = expected == "yes" ? "1" : "0";
    EXPECT_EQ(var(key), expected) << key;
  }
  EXPECT_EQ(state("range_sep_label"), "disabled");  // as the Link click left it
  EXPECT_EQ(sample("see_sample_text"), "bruins (see bears)");
  EXPECT_EQ(sample("also_sample_text"), "bruins, 25 (see also bears)");
}

// Help is asked for in three ways: the button on the first page, F1 on another page, and the
// command with a page number. Pages count from 0, so 5 is the sixth, Misc.
TEST_F(Options, HelpOpensTheTopicOfTheSelectedPage) {
  open();
  tk::call({w("help_btn"), "invoke"});
  tk::call({w("tabs"), "select", w("fmt_tab")});
  gui::pump();
  tk::call({"event", "generate", w("fmt_tab"), "<F1>"});
  tk::call({"::corvane::show_options_help", "5"});
  gui::pump();
  EXPECT_EQ(help_ids, (std::vector<std::string>{"general", "export", "misc"}));
  EXPECT_TRUE(is_open());
}

// The dialog starts in the folder from the field, or in Documents when the field is empty or holds
// the AppData path of the second case. An empty answer means the user cancelled, and the field
// stays as it was.
TEST_F(Options, BrowseFillsTheFolderFieldWithOneFinalSlash) {
  open();
  struct Case {
    std::string field, chosen, expected_start, expected_field;
  };
  const std::string docs = std::string(std::getenv("HOME")) + "/Documents";
  const Case cases[] = {
      {"", "/data/bak", docs, "/data/bak/"},
      {"C:/Users/me/AppData/x", "/data/bak/", docs, "/data/bak/"},
      {"/no/such/folder", "", "/no/such/folder", "/no/such/folder"},
  };
  for (const Case& c : cases) {
    set("bak_folder", c.field);
    auto& rec = gui::answer_dialog("tk_chooseDirectory", c.chosen);
    // The record is kept from one case to the next, so it is emptied for the count below to refer
    // to this click.
    rec.calls.clear();
    tk::call({w("bak_btn"), "invoke"});
    gui::pump();
    // This must stop the test on failure, because the next line reads the first call.
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0], (tk::Args{"tk_chooseDirectory", "-initialdir", c.expected_start}));
    EXPECT_EQ(var("bak_folder"), c.expected_field);
  }
}

// The numbers lie just outside the accepted range. A refused save shows its warning, leaves the
// window open with the value still in its field, and touches neither the file nor the settings.
TEST_F(Options, RefusedValuesWarnAndChangeNothing) {
  open();
  const std::string cfg = slurp(default_config_file());
  struct Case {
    std::string key, value, warning;
  };
  const Case cases[] = {
      {"max_undiff", "0", "greater than zero"},
      {"autosave_int", "-1", "backup interval"},
      {"max_page", "100000", "less than 100000"},
      {"bak_folder", "/no/such/folder", "existing folder"},
  };
  for (const Case& c : cases) {
    // The old value goes back after each case, so that the next save meets one bad value and shows
    // the matching warning.
    const std::string old = var(c.key);
    set(c.key, c.value);
    // Empties the list of messages, or a warning from an earlier case could satisfy the search.
    tk::eval("set ::boxes {}");
    tk::call({w("save_btn"), "invoke"});
    gui::pump();
    EXPECT_NE(boxes().find(c.warning), std::string::npos) << boxes();
    EXPECT_NE(boxes().find("Save Settings"), std::string::npos);
    EXPECT_TRUE(is_open());
    EXPECT_EQ(var(c.key), c.value);
    set(c.key, old);
  }
  // Compared after the last case, so it covers the four refused saves together.
  EXPECT_EQ(slurp(default_config_file()), cfg);
  EXPECT_EQ(max_page, "99999");
}

// With no index open, a save goes to the system configuration and asks first.
TEST_F(Options, UntitledSaveAsksAndWritesTheSystemConfiguration) {
  fs::path cfg = default_config_file();
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // dialog opens.
  std::ofstream(cfg) << "file0 = /x/a.lmx\nopen_last = no\npreview_font = Arial\n";
  open();
  set("style", "runin");
  set("range_sep", "hyphen");
  // Answering no leaves both the window and the settings as they were, and the edits are still
  // there for the second try.
  tk::eval("set ::answer no");
  tk::call({w("save_btn"), "invoke"});
  gui::pump();
  EXPECT_TRUE(is_open());
  EXPECT_EQ(style, "indented");

  tk::eval("set ::answer yes");
  // Return in an entry field saves just as the button does; press and release are both sent, as a
  // real key would.
  tk::call({"event", "generate", w("undiff_entry"), "<KeyPress-Return>"});
  tk::call({"event", "generate", w("undiff_entry"), "<KeyRelease-Return>"});
  gui::pump();
  EXPECT_FALSE(is_open());
  EXPECT_EQ(style, "runin");
  // The window stores the name "hyphen", while the setting used for printing holds the character.
  EXPECT_EQ(range_sep_text, "-");
  const std::string text = slurp(cfg);
  // rfind with position 0 tests the beginning of the text. Lines the dialog does not own stay in
  // front, the old open_last line is taken out, and the settings follow.
  EXPECT_EQ(text.rfind("file0 = /x/a.lmx\npreview_font = Arial\nstyle = runin\nalpha = ll\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("\nsee_style = paren\n"), std::string::npos);
  EXPECT_EQ(text.find("seealso_style"), std::string::npos);
  const std::string tail = "bak_folder = " + appdata + "/Backups/\nopen_last = no\n";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  // find gives the first occurrence. As that is also the last line, the setting was moved and not
  // written twice.
  EXPECT_EQ(text.find("open_last"), text.size() - std::string("open_last = no\n").size());
}

// With an index open, the settings go to a file named after it in a folder beside it, which the
// save has to create. Only open_last is also written to the system configuration.
TEST_F(Options, IndexSaveWritesItsOwnFileAndAppliesTheSettings) {
  const fs::path index = dir / "book" / "book.lmx";
  fs::create_directories(index.parent_path());
  std::ofstream(index) << "!lexmora\n";
  cur_path = index.string();
  open();
  set("locator_style", "url");
  set("open_last", "1");
  set("export_epub", "1");
  tk::call({w("save_btn"), "invoke"});
  gui::pump();
  EXPECT_FALSE(is_open());
  const std::string text = slurp(dir / "book" / "book_configs" / "book.cfg");
  EXPECT_NE(text.find("\nlocator_style = url\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nopen_last = yes\n"), std::string::npos);
  EXPECT_EQ(locator_style, "url");
  EXPECT_TRUE(export_epub);
  // Links have no page order, so the save removes the key for it.
  EXPECT_EQ(tk::call({"bind", ".", "<Control-Shift-Key-P>"}), "");
  const std::string system = slurp(default_config_file());
  // 16 is the length of "open_last = yes" with its line end.
  EXPECT_EQ(system.substr(system.size() - 16), "open_last = yes\n");
  EXPECT_EQ(system.find("locator_style"), std::string::npos);

  // Lines of other parts stay; another style binds the page-order key again.
  std::ofstream(dir / "book" / "book_configs" / "book.cfg", std::ios::app)
      << "highlight1 = 1.0 1.3 red\n";
  open();
  invoke("single_radio");
  tk::call({w("save_btn"), "invoke"});
  gui::pump();
  const std::string again = slurp(dir / "book" / "book_configs" / "book.cfg");
  // The highlight line was added behind the settings and now stands in front of them: a save keeps
  // foreign lines and writes its own block after them.
  EXPECT_EQ(again.rfind("highlight1 = 1.0 1.3 red\nstyle = ", 0), 0u) << again;
  EXPECT_NE(tk::call({"bind", ".", "<Control-Shift-Key-P>"}), "");
  // cur_path is global and would otherwise still name this test's index afterwards.
  cur_path.reset();
}

// The file is opened before the settings are applied, so when that fails the style keeps its old
// value and the window stays open for another try.
TEST_F(Options, AnUnwritableConfigurationIsReportedAndLeavesTheSettings) {
  const fs::path index = dir / "ro" / "book.lmx";
  fs::create_directories(index.parent_path());
  std::ofstream(index) << "!lexmora\n";
  // A file where the configuration folder should be: neither folder nor file can be made.
  std::ofstream(dir / "ro" / "book_configs") << "x";
  cur_path = index.string();
  // The dialog opens normally, since the blocked folder matters first when something is saved.
  open();
  set("style", "runin");
  tk::call({w("save_btn"), "invoke"});
  gui::pump();
  EXPECT_NE(boxes().find("Could not open the configuration file"), std::string::npos) << boxes();
  EXPECT_TRUE(is_open());
  EXPECT_EQ(style, "indented");
  cur_path.reset();
}

}  // namespace
