// Every dialog and tool window, opened as the user opens it, shows the whole of every widget:
// no widget asks for more room than it is given and none lies outside its parent, whatever the
// running font; every cell of the Character Map lies inside its canvas. A window asked for again
// while the main window is over it comes back above it.
//
// With LEXMORA_SCREENSHOTS set to a folder, each window checked is also written there as a PNG
// (bench/screenshots runs this journey so).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "corvane/ui/ui.h"
#include "tests/journeys/journey.h"
#include "widgets/infostrip.h"

namespace {

using journey::Journey;
namespace fs = std::filesystem;

int winfo(const std::string& what, const std::string& w) {
  return std::stoi(tk::call({"winfo", what, w}));
}

// Widgets that show part of a larger content by scrolling: less room than they ask for is
// their normal state, so only their place inside the parent is checked.
const std::set<std::string> scrolling_classes = {"Text", "Canvas", "Listbox", "Treeview"};

bool inside_canvas(const std::string& w) {
  const std::string parent = tk::call({"winfo", "parent", w});
  return !parent.empty() && tk::call({"winfo", "class", parent}) == "Canvas";
}

// The mapped widgets of one toplevel, the toplevel first; other toplevels and menus are left out.
void collect(const std::string& w, std::vector<std::string>& out) {
  out.push_back(w);
  for (const std::string& child : tk::split_list(tk::call({"winfo", "children", w}))) {
    if (tk::call({"winfo", "toplevel", child}) != tk::call({"winfo", "toplevel", w})) continue;
    if (tk::call({"winfo", "class", child}) == "Menu") continue;
    if (tk::call({"winfo", "ismapped", child}) != "1") continue;
    collect(child, out);
  }
}

// Widgets whose -width counts characters of their text: the text area is that many "0"s wide.
const std::set<std::string> text_classes = {"Label", "Button", "Checkbutton", "Radiobutton",
                                            "Menubutton"};

int measure(const std::string& font, const std::string& text) {
  return std::stoi(tk::call({"font", "measure", font, "-displayof", ".", text}));
}

// The text a widget shows, when it is cut by the widget's own width: "" when it fits.
std::string cut_text(const std::string& w, const std::string& cls) {
  if (!text_classes.count(cls) || !gui::option(w, "-image").empty()) return "";
  const int chars = std::stoi(gui::option(w, "-width"));
  std::string text = gui::option(w, "-text");
  const std::string var = gui::option(w, "-textvariable");
  if (!var.empty()) text = tk::get_var(var).value_or("");
  if (chars <= 0 || text.empty()) return "";
  const std::string font = gui::option(w, "-font");
  const int room = chars * measure(font, "0");
  int widest = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) widest = std::max(widest, measure(font, line));
  return widest > room ? text : "";
}

// Every widget of the window that is cut: given less than it asks for, or reaching past its
// parent's edge. One line per widget, "" when all fit.
std::string cut_widgets(const std::string& top) {
  tk::update();
  std::vector<std::string> widgets;
  collect(top, widgets);
  std::ostringstream out;
  for (const std::string& w : widgets) {
    const std::string cls = tk::call({"winfo", "class", w});
    const int rw = winfo("reqwidth", w), rh = winfo("reqheight", w);
    const int gw = winfo("width", w), gh = winfo("height", w);
    if (!scrolling_classes.count(cls) && (rw > gw || rh > gh))
      out << w << " (" << cls << ") asks " << rw << "x" << rh << ", is given " << gw << "x" << gh
          << "\n";
    if (const std::string text = cut_text(w, cls); !text.empty())
      out << w << " (" << cls << ") cuts its text \"" << text << "\"\n";
    if (w == top || inside_canvas(w)) continue;
    const std::string parent = tk::call({"winfo", "parent", w});
    const int right = winfo("x", w) + gw, bottom = winfo("y", w) + gh;
    if (right > winfo("width", parent) || bottom > winfo("height", parent))
      out << w << " (" << cls << ") reaches " << right << "," << bottom << " past its parent "
          << winfo("width", parent) << "x" << winfo("height", parent) << "\n";
  }
  return out.str();
}

class WindowsFit : public Journey {
 protected:
  // Writes a picture of the window when pictures are asked for.
  void picture(const std::string& top, const std::string& name) {
    const char* folder = std::getenv("LEXMORA_SCREENSHOTS");
    if (!folder || !*folder) return;
    tk::call({"raise", top});
    settle(100);
    // The toolkit's own PNG writer (Img's writes interlaced files that some viewers refuse).
    tk::eval("package require img::window");
    const std::string img =
        tk::call({"image", "create", "photo", "-format", "window", "-data", top});
    const fs::path file = fs::path(folder) / (name + ".png");
    fs::create_directories(file.parent_path());
    tk::call({img, "write", file.string(), "-format", "png"});
    tk::call({"image", "delete", img});
  }

  // The window is open, fits and is pictured under this name.
  void check(const std::optional<std::string>& handle, const std::string& name) {
    std::string said;
    for (const std::string& m : messages()) said += "\n  message: " + m;
    ASSERT_TRUE(handle.has_value()) << name << " did not open" << said;
    ASSERT_TRUE(gui::exists(*handle)) << name << " did not open" << said;
    settle(100);
    EXPECT_EQ(cut_widgets(*handle), "") << name;
    picture(*handle, name);
  }

  void close(const std::optional<std::string>& handle) {
    if (handle && gui::exists(*handle)) tk::call({"destroy", *handle});
    gui::pump();
  }

  // Chooses a menu entry with the mouse.
  void click_menu(const std::vector<std::string>& path) {
    std::string m = menu_of(path.at(0));
    for (std::size_t level = 1; level < path.size(); ++level) {
      const std::string last = tk::call({m, "index", "end"});
      int at = -1;
      for (int i = 0; last != "none" && i <= std::stoi(last) && at < 0; ++i) {
        const std::string type = tk::call({m, "type", std::to_string(i)});
        if (type != "separator" && type != "tearoff" &&
            tk::call({m, "entrycget", std::to_string(i), "-label"}) == path[level])
          at = i;
      }
      ASSERT_GE(at, 0) << "no entry " << path[level];
      if (level + 1 == path.size()) tk::call({m, "invoke", std::to_string(at)});
      else m = tk::call({m, "entrycget", std::to_string(at), "-menu"});
    }
    gui::pump();
  }

  // Clicks each tab of the notebook of a window in turn and checks the window on each page.
  void check_each_tab(const std::optional<std::string>& handle, const std::string& name,
                      std::size_t pages) {
    ASSERT_TRUE(handle && gui::exists(*handle)) << name << " did not open";
    std::string notebook;
    for (const std::string& c : tk::split_list(tk::call({"winfo", "children", *handle})))
      if (tk::call({"winfo", "class", c}) == "TNotebook") notebook = c;
    ASSERT_FALSE(notebook.empty());
    const std::vector<std::string> tabs = tk::split_list(tk::call({notebook, "tabs"}));
    ASSERT_EQ(tabs.size(), pages);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
      click_tab(notebook, static_cast<int>(i));
      ASSERT_EQ(tk::call({notebook, "select"}), tabs[i]);
      std::string page = tk::call({notebook, "tab", tabs[i], "-text"});
      std::replace(page.begin(), page.end(), ' ', '_');
      check(handle, name + "_" + std::to_string(i + 1) + "_" + page);
    }
  }

  // A click on a button: the pointer enters it first, as the button's own bindings expect.
  void press_button(const std::string& button) {
    tk::call({"event", "generate", button, "<Enter>"});
    click(button);
  }

};

TEST_F(WindowsFit, TheSettingsWindowOnEachOfItsPages) {
  start();
  menu({"Configuration", "Settings..."});
  check_each_tab(corvane::options_dlog, "settings", 6);
}

TEST_F(WindowsFit, StylesAndTheFourWordLists) {
  // The realphabetization list opens only while realphabetization is on.
  default_cfg += "realpha = yes\n";
  start();
  menu({"Configuration", "Styles..."});
  check_each_tab(corvane::styles_dlog, "styles", 2);
  // Every colour field of the page shown last (the edit pane's) shows its whole colour name,
  // the default "OliveDrab1" too.
  std::vector<std::string> widgets;
  collect(*corvane::styles_dlog, widgets);
  int colour_fields = 0;
  for (const std::string& w : widgets) {
    if (tk::call({"winfo", "class", w}) != "Entry" || w.find("color_ent") == std::string::npos)
      continue;
    ++colour_fields;
    // The field's text area: its width less the border and focus ring on each side.
    const int inset = std::stoi(gui::option(w, "-borderwidth")) +
                      std::stoi(gui::option(w, "-highlightthickness"));
    const int room = winfo("width", w) - 2 * inset;
    const std::string text = tk::call({w, "get"});
    EXPECT_LE(measure(gui::option(w, "-font"), text), room) << w << " cuts \"" << text << "\"";
  }
  EXPECT_GE(colour_fields, 3);
  close(corvane::styles_dlog);
  struct List {
    const char* entry;
    const std::optional<std::string>* handle;
    const char* name;
  };
  const List lists[] = {
      {"Abbreviations...", &corvane::abbrevs_dlog, "abbreviations"},
      {"Realphabetizations...", &corvane::realpha_dlog, "realphabetizations"},
      {"Function Words...", &corvane::fw_dlog, "function_words"},
      {"Edit User Dictionary...", &corvane::dict_dlog, "user_dictionary"},
  };
  for (const List& l : lists) {
    click_menu({"Configuration", l.entry});
    check(*l.handle, l.name);
    close(*l.handle);
  }
}

TEST_F(WindowsFit, TheCardDialogNewAndEdit) {
  start_with_cards();
  menu({"Item", "New Item..."});
  check(corvane::edit_dlog, "card_new");
  close(corvane::edit_dlog);
  click_text(corvane::input_text, "2.2");
  menu({"Item", "Edit Item..."});
  check(corvane::edit_dlog, "card_edit");
  close(corvane::edit_dlog);
}

TEST_F(WindowsFit, FindAndReplace) {
  start_with_cards();
  menu({"Edit", "Find..."});
  check(corvane::find_dlog, "find_replace");
}

TEST_F(WindowsFit, TheGroupDialogsAndPalette) {
  start_with_cards();
  click_menu({"Groups", "New Group..."});
  check(corvane::new_group_dlog, "group_new");
  focus_on(*corvane::new_group_dlog + ".row.entry");
  type("Fruit");
  press("Return");
  settle(100);
  close(corvane::new_group_dlog);
  click_menu({"Groups", "Delete Group..."});
  check(corvane::delete_group_dlog, "group_delete");
  close(corvane::delete_group_dlog);
  click_menu({"Groups", "Group on Heading..."});
  check(corvane::ask_heading_dlog, "group_on_heading");
  close(corvane::ask_heading_dlog);
  click_text(corvane::input_text, "1.2");
  click_menu({"Groups", "Add Item to Group"});
  check(corvane::groups_popup, "group_add_palette");
}

// A long group name picked in Delete Group shows whole: the choice is as wide as its widest
// name from the start, so the window that holds it need not grow when a long one is picked.
TEST_F(WindowsFit, DeleteGroupShowsALongGroupNameWhenItIsPicked) {
  start_with_cards();
  const std::string long_name =
      "Fruits of the tropical and subtropical regions of the southern hemisphere";
  for (const std::string& name : {std::string("Fruit"), long_name}) {
    click_menu({"Groups", "New Group..."});
    ASSERT_TRUE(open(corvane::new_group_dlog));
    focus_on(*corvane::new_group_dlog + ".row.entry");
    type(name);
    press("Return");
    ASSERT_TRUE(wait_for([] { return !open(corvane::new_group_dlog); }));
  }
  click_menu({"Groups", "Delete Group..."});
  check(corvane::delete_group_dlog, "group_delete_first_name");
  const std::string choice = *corvane::delete_group_dlog + ".row.choice";
  const auto shown = [&] { return tk::get_var(gui::option(choice, "-textvariable")).value_or(""); };
  ASSERT_EQ(shown(), "Fruit");
  // The long name picked from the choice's menu.
  const std::string names = gui::option(choice, "-menu");
  tk::call({names, "invoke", "1"});
  gui::pump();
  ASSERT_EQ(shown(), long_name);
  check(corvane::delete_group_dlog, "group_delete_long_name");
}

// Show/Hide Group lists every group; the toolkit does not scroll a menu, so with more groups
// than the screen has room for in one column the rest ran below its edge, out of the mouse's
// reach and out of sight as the keyboard went down to them.
TEST_F(WindowsFit, ShowHideGroupWithManyGroupsStaysOnTheScreen) {
  const int count = 120;
  std::string cards = "!lexmora\n", config;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i + 1);
    cards += "Card " + n + "#" + n + "\n";
    config += "group_name = g" + n + "^Chapter " + n + "\n";
    config += "group_range = g" + n + " " + n + ".0 " + n + ".4\n";
  }
  const fs::path index = dir / "chapters.lmx";
  write(index, cards);
  write(dir / "chapters_configs" / "chapters.cfg", config);
  start();
  answer("tk_getOpenFile", index.string());
  menu({"File", "Open..."});
  settle(100);
  press("Alt-g");
  const std::string groups = focus();
  for (int i = 0; i < 20 && tk::call({groups, "entrycget", "active", "-label"}) != "Show/Hide Group";
       ++i)
    press("Down");
  press("Right");
  settle(100);
  const std::string list = focus();
  ASSERT_NE(list, groups) << "the Show/Hide Group list did not open";
  ASSERT_EQ(tk::call({list, "index", "end"}), std::to_string(count - 1));
  EXPECT_GE(winfo("rooty", list), 0);
  EXPECT_LE(winfo("rooty", list) + winfo("height", list), winfo("screenheight", list));
  EXPECT_GE(winfo("rootx", list), 0);
  EXPECT_LE(winfo("rootx", list) + winfo("width", list), winfo("screenwidth", list));
  press("Escape");
  press("Escape");
}

// A group name longer than the screen is wide (a Group on Selection of a long line): the choice
// widens only as far as the screen holds, and Delete Group stays wholly on the screen with its
// buttons, the choice cut as its menu is.
TEST_F(WindowsFit, DeleteGroupWithANameWiderThanTheScreenStaysOnIt) {
  std::string words;
  while (words.size() < 600) words += "apples and pears in the orchards of the north ";
  const std::string long_name = "Group on \"" + words + "\"";
  const fs::path index = dir / "orchard.lmx";
  write(index, "!lexmora\nApples#3\nPears#5\n");
  write(dir / "orchard_configs" / "orchard.cfg",
        "group_name = g1^Fruit\ngroup_name = g2^" + long_name + "\ngroup_range = g1 1.0 1.8\n");
  start();
  answer("tk_getOpenFile", index.string());
  menu({"File", "Open..."});
  settle(100);
  click_menu({"Groups", "Delete Group..."});
  ASSERT_TRUE(open(corvane::delete_group_dlog));
  const std::string dlog = *corvane::delete_group_dlog;
  settle(100);
  const int screen = winfo("screenwidth", dlog);
  const std::string font = gui::option(dlog + ".row.choice", "-font");
  ASSERT_GT(std::stoi(tk::call({"font", "measure", font, long_name})), screen);
  for (const std::string& w : {dlog, dlog + ".row.choice", dlog + ".buttons.first",
                               dlog + ".buttons.cancel", dlog + ".buttons.help"}) {
    ASSERT_TRUE(gui::exists(w)) << w;
    EXPECT_GE(winfo("rootx", w), 0) << w;
    EXPECT_LE(winfo("rootx", w) + winfo("width", w), screen) << w;
  }
  // The long name picked still leaves the window as it was, and shows its start: "Group on".
  const std::string names = gui::option(dlog + ".row.choice", "-menu");
  tk::call({names, "invoke", "1"});
  gui::pump();
  settle(100);
  EXPECT_LE(winfo("rootx", dlog) + winfo("width", dlog), screen);
  EXPECT_EQ(gui::option(dlog + ".row.choice", "-anchor"), "w");
}

// The Insert abbreviation window scrolls up and down only: an expansion longer than the window
// is wide is shown whole, as the window opens wide enough for it.
TEST_F(WindowsFit, InsertAbbreviationShowsALongExpansionWhole) {
  const fs::path index = dir / "trips.lmx";
  write(index, "!lexmora\nTrips to .sf#4\n");
  write(dir / "trips_configs" / "trips.abb",
        "sf = San Francisco\n"
        "unesco = United Nations Educational, Scientific and Cultural Organization, in Paris and "
        "in its field offices\n");
  start();
  answer("tk_getOpenFile", index.string());
  menu({"File", "Open..."});
  settle(100);
  std::optional<std::string> window;
  if (const std::string w = insert_abbreviation("1.2"); !w.empty()) window = w;
  check(window, "insert_abbreviation");
  ASSERT_TRUE(window);
  const std::string canvas = *window + ".canvas";
  const int right = winfo("rootx", canvas) + winfo("width", canvas);
  int rows = 0;
  for (const std::string& cell : tk::split_list(tk::call({"winfo", "children", canvas + ".table"}))) {
    ++rows;
    EXPECT_LE(winfo("rootx", cell) + winfo("width", cell), right)
        << gui::option(cell, "-text") << " is cut at the window's right edge";
  }
  EXPECT_EQ(rows, 4);
  // Still on the screen.
  EXPECT_LE(winfo("rootx", *window) + winfo("width", *window), winfo("screenwidth", *window));
}

TEST_F(WindowsFit, TheHighlightPalettes) {
  start_with_cards();
  click_text(corvane::input_text, "1.2");
  menu({"Tools", "Add Highlight"});
  check(corvane::add_highlights_popup, "highlight_add_palette");
  // A highlight of the cards in a colour of the chooser, so that there is one to find.
  focus_on(corvane::input_text);
  press("Control-a");
  answer("tk_chooseColor", "#ffd700");
  click(*corvane::add_highlights_popup + ".colors.r0");
  settle(100);
  close(corvane::add_highlights_popup);
  menu({"Tools", "Find Highlights"});
  check(corvane::find_highlights_popup, "highlight_find_palette");
}

TEST_F(WindowsFit, InsertDeletePages) {
  start_with_cards();
  click_menu({"Tools", "Insert/Delete Pages..."});
  check(corvane::insert_delete_dlog, "insert_delete_pages");
}

TEST_F(WindowsFit, TheCharacterMapShowsEveryCellOfEveryBlock) {
  start();
  menu({"Tools", "Character Map..."});
  ASSERT_TRUE(corvane::charmap_dlog && gui::exists(*corvane::charmap_dlog));
  const std::string d = *corvane::charmap_dlog;
  const std::string canvas = d + ".canvas";
  const std::string labels[] = {"ISO/IEC-8859-1 (Western Europe)",
                                "ISO/IEC-8859-2 (Eastern Europe)",
                                "Cyrillic",
                                "Greek/Coptic",
                                "Hebrew",
                                "Arabic",
                                "Devanagari"};
  const std::string menu_path = tk::call({d + ".choose.map", "cget", "-menu"});
  for (int i = 0; i < 7; ++i) {
    tk::call({menu_path, "invoke", std::to_string(i)});
    settle(100);
    SCOPED_TRACE(labels[i]);
    check(corvane::charmap_dlog, "character_map_" + std::to_string(i + 1));
    // Cells lie inside the canvas across its width, and inside its scroll region downwards.
    const int canvas_left = winfo("rootx", canvas), canvas_width = winfo("width", canvas);
    const std::vector<std::string> region =
        tk::split_list(tk::call({canvas, "cget", "-scrollregion"}));
    ASSERT_EQ(region.size(), 4u);
    int shown = 0;
    for (const std::string& frame : tk::split_list(tk::call({"winfo", "children", d + ".canvas.map"}))) {
      if (tk::call({"winfo", "ismapped", frame}) != "1") continue;
      for (const std::string& cell : tk::split_list(tk::call({"winfo", "children", frame}))) {
        ++shown;
        const int left = winfo("rootx", cell) - canvas_left;
        EXPECT_GE(left, 0) << cell;
        EXPECT_LE(left + winfo("width", cell), canvas_width)
            << cell << " " << gui::option(cell, "-text") << " lies outside the window";
        const int top = 4 + winfo("y", frame) + winfo("y", cell);
        EXPECT_LE(top + winfo("height", cell), std::stoi(region[3])) << cell;
      }
    }
    EXPECT_GT(shown, 0);
  }
}

TEST_F(WindowsFit, HelpScratchpadAndAbout) {
  start_with_cards();
  const fs::path file = dir / "fruit.idx";
  answer("tk_getSaveFile", file.string());
  menu({"File", "Save As..."});
  settle(100);
  press("F1");
  wait_for([] { return corvane::help_window && gui::exists(*corvane::help_window); });
  settle(300);
  check(corvane::help_window, "help");
  close(corvane::help_window);
  menu({"View", "Scratchpad..."});
  check(corvane::scratchpad, "scratchpad");
  press("Escape");
  EXPECT_FALSE(gui::exists(*corvane::scratchpad)) << "Escape closes the scratchpad";
  click_menu({"Help", "About"});
  check(corvane::about, "about");
}

TEST_F(WindowsFit, TheErrorReportAndItsPrintDialog) {
  start();
  // The keyboard focus comes back to the application, which a window of the test before took.
  focus_on(corvane::input_text);
  click_edit_pane();
  type("Apples#3\nBananas of the far southern islands and all their cultivated varieties#123456\n"
       "Cherries from the orchards of the northern valleys, sweet and sour+Apples\n");
  menu({"Tools", "Error Report"});
  // The report follows the render that the typing asked for.
  wait_for([] {
    return corvane::error_text &&
           gui::text(*corvane::error_text).find("number(s)") != std::string::npos;
  });
  check(corvane::error_dlog, "error_report");
  // Long messages wrap between words: every wrapped display line starts after a space.
  const std::string report = *corvane::error_text;
  EXPECT_NE(gui::text(report).find("number(s)"), std::string::npos)
      << gui::text(report) << "\nthe pane: " << edit_text();
  const int height = winfo("height", report);
  int wrapped = 0;
  for (int y = 0; y < height; y += 4) {
    const std::string start =
        tk::call({report, "index", "@0," + std::to_string(y) + " display linestart"});
    if (start.substr(start.find('.')) == ".0") continue;
    ++wrapped;
    const std::string before = tk::call({report, "get", start + " - 1 chars", start});
    EXPECT_EQ(before, " ") << "a line wraps inside a word at " << start << ": "
                           << tk::call({report, "get", start + " linestart", start + " lineend"});
  }
  EXPECT_GT(wrapped, 0) << "the messages are long enough to wrap";
  // The print window is Windows' own (elsewhere Print says so in a message box); it is still
  // drawn in the running font, so it is checked with the platform taken as Windows.
  corvane::platform = "win32";
  press_button(*corvane::error_dlog + ".button_frame.print_btn");
  corvane::platform = "linux";
  check(corvane::print_dlog, "print");
}

TEST_F(WindowsFit, Statistics) {
  start_with_cards();
  // The toolkit's own message box, shown for real this time and closed once checked.
  tk::eval("rename tk_messageBox {}; proc tk_messageBox args {::tk::MessageBox {*}$args}");
  std::string seen;
  later([&] {
    seen = cut_widgets(".__tk__messagebox");
    picture(".__tk__messagebox", "statistics");
    tk::call({".__tk__messagebox.ok", "invoke"});
  }, 300);
  menu({"Tools", "Statistics"});
  EXPECT_EQ(seen, "");
}

// Every export format switched on makes the status line longer than the window is wide, and a
// window shorter than the panes ask for must still show it: the line wraps, and the bar keeps
// its place under the panes.
TEST_F(WindowsFit, TheStatusBarShowsItsWholeLineUnderThePanes) {
  for (const char* format : {"text", "html", "rtf", "rtfp", "cin", "sky8", "epub", "mbk", "tabbed",
                             "ind", "idxmgr", "quark"})
    default_cfg += std::string("export_") + format + " = yes\n";
  start_with_cards();
  tk::call({"wm", "geometry", corvane::root, "900x500"});
  settle(100);
  const std::string strip = corvane::status_bar->path();
  const std::string label = corvane::status_bar->status_lab;
  ASSERT_EQ(tk::call({"winfo", "ismapped", label}), "1");
  EXPECT_NE(gui::option(label, "-text").find("Export: Text, HTML, RTF"), std::string::npos);
  EXPECT_GE(winfo("height", label), winfo("reqheight", label)) << "the line is cut";
  EXPECT_GT(winfo("height", strip), 28) << "the long line wraps onto a second row";
  const int strip_top = winfo("rooty", strip);
  EXPECT_LE(winfo("rooty", corvane::panel_frame) + winfo("height", corvane::panel_frame), strip_top);
  EXPECT_LE(strip_top + winfo("height", strip),
            winfo("rooty", corvane::root) + winfo("height", corvane::root));
  picture(corvane::root, "status_bar");
}

// The window manager raises the main window at a click in it; the window asked for again from
// the menu must then come back above it, not take the keys from behind it.
TEST_F(WindowsFit, AWindowAskedForAgainComesAboveTheMainWindow) {
  struct Case {
    std::vector<std::string> path;
    const std::optional<std::string>* handle;
  };
  const Case cases[] = {
      {{"Configuration", "Settings..."}, &corvane::options_dlog},
      {{"Configuration", "Styles..."}, &corvane::styles_dlog},
      {{"Configuration", "Abbreviations..."}, &corvane::abbrevs_dlog},
      {{"Tools", "Insert/Delete Pages..."}, &corvane::insert_delete_dlog},
      {{"Item", "New Item..."}, &corvane::edit_dlog},
      {{"Groups", "New Group..."}, &corvane::new_group_dlog},
  };
  start_with_cards();
  for (const Case& c : cases) {
    menu(c.path);
    settle(100);
    ASSERT_TRUE(open(*c.handle)) << c.path.back();
    tk::call({"raise", corvane::root});
    settle(50);
    focus_on(corvane::input_text);
    menu(c.path);
    settle(100);
    const auto order = tk::split_list(tk::call({"wm", "stackorder", corvane::root}));
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), **c.handle) << c.path.back() << " stayed behind the main window";
    close(*c.handle);
    focus_on(corvane::input_text);
  }
}

}  // namespace
