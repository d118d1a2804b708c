// The menu bar as each platform builds it, in a real Tk interpreter: positions, labels,
// underlines, accelerator texts, the entries that start disabled, and the Recent Files list.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "corvane/ui/ui.h"
#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"

namespace {

// Builds the menu bar through corvane::create_menus and reads it back through Tk's own menu
// commands, so the checks see what the interpreter holds. A test calls build for one platform,
// then compares entries by position, singly through opt or as a whole menu through shown and
// expect_menu. Platform and locator style are program globals that must be set before the menus
// are created, and TearDown puts them back. Menu paths are globals too and are read again after a
// build, as some differ by platform. Positions count from 0 and include separators, so an inserted
// entry shifts the numbers after it.
struct Shown {
  std::string label;
  int underline;        // -1: none
  std::string accel;    // "" for none
};

// The tests call build themselves instead of leaving it to SetUp, so one test body can go through
// several platforms. The readers are static because all they need is a menu path and the
// interpreter.
class Menus : public gui::GuiTest {
 protected:
  // GoogleTest runs this even after a failed ASSERT has ended the test body, so a test that stops
  // halfway through darwin does not pass its platform on to the next one.
  void TearDown() override {
    corvane::platform = "linux";
    corvane::locator_style = "single";
    gui::GuiTest::TearDown();
  }
  // The globals come before create_menus because entries, accelerators and disabled states depend
  // on them. Clearing first lets a test build again for another platform.
  void build(const std::string& platform, const std::string& locator = "single") {
    gui::clear();
    corvane::platform = platform;
    corvane::root = ".";
    corvane::locator_style = locator;
    corvane::create_menus();
  }
  // Tk answers with the last index, not a count: "11" means 12 entries. The word "none" stands for
  // an empty menu and is caught first, as std::stoi would throw on it.
  static int size(const std::string& menu) {
    const std::string last = tk::call({menu, "index", "end"});
    return last == "none" ? 0 : std::stoi(last) + 1;
  }
  // Values come back as text, so numbers are compared as "6" or go through std::stoi. A separator
  // has no -label, -underline or -accelerator, so code that walks a menu asks for the type first.
  static std::string opt(const std::string& menu, int i, const std::string& name) {
    return tk::call({menu, "entrycget", std::to_string(i), name});
  }
  static std::vector<Shown> shown(const std::string& menu) {
    std::vector<Shown> out;
    for (int i = 0; i < size(menu); ++i) {
      if (tk::call({menu, "type", std::to_string(i)}) == "separator") {
        // The placeholder keeps a slot for the separator, so an index in the result is also the
        // entry's position in the menu.
        out.push_back({"-", -1, ""});
        continue;
      }
      const std::string u = opt(menu, i, "-underline");
      // A cascade is given "" without being asked, so a comparison says nothing about an
      // accelerator set on one.
      const std::string accel =
          tk::call({menu, "type", std::to_string(i)}) == "cascade" ? "" : opt(menu, i, "-accelerator");
      out.push_back({opt(menu, i, "-label"), std::stoi(u), accel});
    }
    return out;
  }
  static void expect_menu(const std::string& menu, const std::vector<Shown>& want,
                          const std::string& where) {
    const std::vector<Shown> got = shown(menu);
    // The loop below indexes got by want's positions, so a length mismatch has to stop here.
    // ASSERT_EQ leaves only this helper; the calling test goes on.
    ASSERT_EQ(got.size(), want.size()) << where;
    for (std::size_t i = 0; i < want.size(); ++i) {
      // A wrong label is reported by position, since the label itself is in doubt; the next two
      // checks name the expected label instead.
      EXPECT_EQ(got[i].label, want[i].label) << where << " " << i;
      EXPECT_EQ(got[i].underline, want[i].underline) << where << " " << want[i].label;
      EXPECT_EQ(got[i].accel, want[i].accel) << where << " " << want[i].label;
    }
  }
  // Asked of the root window at each call, so it follows a rebuild instead of keeping the path of
  // an earlier bar.
  static std::string bar() { return tk::call({".", "cget", "-menu"}); }
  // Other entry types, such as a tear-off, are left out, so the order can be compared without
  // knowing whether the bar has one.
  static std::vector<std::string> cascades() {
    std::vector<std::string> out;
    for (int i = 0; i < size(bar()); ++i)
      if (tk::call({bar(), "type", std::to_string(i)}) == "cascade")
        out.push_back(opt(bar(), i, "-label"));
    return out;
  }
};

TEST_F(Menus, BarOrderPerPlatform) {
  const std::vector<std::string> common = {"File",  "Edit",          "Item",   "View", "Tools",
                                           "Configuration", "Groups", "Clipboard", "Help"};
  for (const char* p : {"linux", "win32"}) {
    build(p);
    EXPECT_EQ(cascades(), common) << p;
  }
  // Darwin adds two cascades to the common nine: Lexmora in front and Window just before Help.
  build("darwin");
  EXPECT_EQ(cascades(), (std::vector<std::string>{"Lexmora", "File", "Edit", "Item", "View",
                                                  "Tools", "Configuration", "Groups",
                                                  "Clipboard", "Window", "Help"}));
  // The Clipboard cascade underlines its second letter; Lexmora and Window none.
  const std::string b = bar();
  // This walks the darwin bar, the last one built, which is why Lexmora and Window can turn up.
  for (int i = 0; i < size(b); ++i) {
    if (tk::call({b, "type", std::to_string(i)}) != "cascade") continue;
    const std::string label = opt(b, i, "-label");
    const int u = std::stoi(opt(b, i, "-underline"));
    // Index 1 is the l of Clipboard; index 0 would be c, which Configuration already takes.
    EXPECT_EQ(u, label == "Clipboard" ? 1 : (label == "Lexmora" || label == "Window") ? -1 : 0)
        << label;
  }
  // The Help menu bears the toolkit's name "help" on every platform.
  EXPECT_EQ(tk::call({"winfo", "name", corvane::help_menu}), "help");
}

TEST_F(Menus, FileMenuPositions) {
  build("linux");
  // A row's index is its menu position. The underline is a character index: 9 in "New From
  // Template..." is the T, 5 in "Save As..." is the A, and 1 in "Exit" is the x.
  const std::vector<Shown> linux_file = {
      {"New Index", 0, "Ctrl+N"},     {"New From Template...", 9, ""}, {"Open...", 0, "Ctrl+O"},
      {"Save", 0, "Ctrl+S"},          {"Save As...", 5, "Ctrl+Shift+S"}, {"Export...", 0, "Ctrl+R"},
      {"Import...", 0, ""},           {"Merge...", 3, ""},             {"Backups", 0, ""},
      {"Close File", 0, "Ctrl+W"},    {"Exit", 1, ""},                 {"Recent Files", 0, ""}};
  expect_menu(corvane::file_menu, linux_file, "linux");
  // These two positions vary by platform. Print Edit Pane at 9 on win32 moves Close File to 10 and
  // Recent Files to 12, while on darwin Recent Files follows Close File directly, at 10.
  EXPECT_EQ(corvane::close_file_position(), 9);
  EXPECT_EQ(corvane::recent_files_position(), 11);

  build("win32");
  ASSERT_EQ(size(corvane::file_menu), 13);
  EXPECT_EQ(opt(corvane::file_menu, 9, "-label"), "Print Edit Pane");
  EXPECT_EQ(opt(corvane::file_menu, 10, "-label"), "Close File");
  EXPECT_EQ(opt(corvane::file_menu, 12, "-label"), "Recent Files");
  // Comparing the split words makes the check independent of how Tcl quotes the list. The empty
  // second word must survive as an argument of its own, or "edit" would move into its place.
  EXPECT_EQ(tk::split_list(opt(corvane::file_menu, 9, "-command")),
            (std::vector<std::string>{"::corvane::print_dialog", "", "edit"}));

  build("darwin");
  ASSERT_EQ(size(corvane::file_menu), 11);
  EXPECT_EQ(opt(corvane::file_menu, 0, "-accelerator"), "Command+N");
  EXPECT_EQ(opt(corvane::file_menu, 9, "-label"), "Close File");
  EXPECT_EQ(opt(corvane::file_menu, 10, "-label"), "Recent Files");
  EXPECT_EQ(corvane::recent_files_position(), 10);
}

TEST_F(Menus, EntriesThatStartDisabled) {
  for (const char* p : {"linux", "win32", "darwin"}) {
    build(p);
    auto state = [](const std::string& m, int i) { return opt(m, i, "-state"); };
    // Positions 3 and 5 are Save and Export. One set of numbers serves all three platforms because
    // the extra win32 entry only comes in at 9.
    EXPECT_EQ(state(corvane::file_menu, 3), "disabled") << p;
    EXPECT_EQ(state(corvane::file_menu, 5), "disabled") << p;
    for (int i : {0, 1, 6}) EXPECT_EQ(state(corvane::view_menu, i), "disabled") << p << i;
    for (int i : {0, 1, 2, 4, 6, 7, 8}) EXPECT_EQ(state(corvane::file_menu, i), "normal") << p;
    EXPECT_EQ(state(corvane::tools_menu, 16), "normal") << p;
  }
  // The same entry was normal above under the default "single" style, so the locator style alone
  // accounts for the change on linux.
  build("linux", "url");
  EXPECT_EQ(opt(corvane::tools_menu, 16, "-state"), "disabled");
  EXPECT_EQ(opt(corvane::tools_menu, 16, "-label"), "Insert/Delete Pages...");
}

TEST_F(Menus, EditAndItemAccelerators) {
  build("linux");
  expect_menu(corvane::edit_menu,
              {{"Find...", 0, "Ctrl+F"},        {"Cut", 0, "Ctrl+X"},
               {"Copy", 1, "Ctrl+C"},           {"Paste", 0, "Ctrl+V"},
               {"Smart Paste", 0, "Ctrl+Shift+V"}, {"Undo", 0, "Ctrl+Z"},
               {"Redo", 0, "Ctrl+Y"},           {"Bold", 0, "Ctrl+B"},
               {"Italic", 0, "Ctrl+I"},         {"Small Caps", 1, "Ctrl+M"},
               {"Ignore in Sort", 1, "Ctrl+G"}, {"Use in Sort and Hide", 16, "Ctrl+H"}},
              "linux edit");
  EXPECT_EQ(tk::split_list(opt(corvane::edit_menu, 11, "-command")),
            (std::vector<std::string>{"::corvane::do_emph", "", "hide"}));
  EXPECT_EQ(opt(corvane::item_menu, 14, "-accelerator"), "Ctrl+Shift+J");
  EXPECT_EQ(opt(corvane::item_menu, 15, "-accelerator"), "Ctrl+Shift+K");
  EXPECT_EQ(opt(corvane::item_menu, 3, "-accelerator"), "Ctrl+Shift+D");
  ASSERT_EQ(size(corvane::item_menu), 19);
  for (int i : {16, 17, 18}) EXPECT_EQ(tk::call({corvane::item_menu, "type", std::to_string(i)}), "cascade");

  build("win32");
  // Paste Formatted takes position 5 on win32 and pushes the later entries down by one, so Use in
  // Sort and Hide goes from 11 to 12. Underline 6 is its F, the letter Find has as well.
  EXPECT_EQ(opt(corvane::edit_menu, 5, "-label"), "Paste Formatted");
  EXPECT_EQ(opt(corvane::edit_menu, 5, "-accelerator"), "Ctrl+Alt+V");
  EXPECT_EQ(opt(corvane::edit_menu, 5, "-underline"), "6");
  EXPECT_EQ(opt(corvane::edit_menu, 12, "-label"), "Use in Sort and Hide");
  EXPECT_EQ(opt(corvane::item_menu, 14, "-accelerator"), "Ctrl+Shift+1");
  EXPECT_EQ(opt(corvane::item_menu, 15, "-accelerator"), "Ctrl+Shift+2");

  build("darwin");
  EXPECT_EQ(opt(corvane::edit_menu, 11, "-accelerator"), "Command+U");
  EXPECT_EQ(opt(corvane::item_menu, 3, "-accelerator"), "Command+Shift+X");
  EXPECT_EQ(opt(corvane::item_menu, 14, "-accelerator"), "Command+Shift+1");
  // Position 12 past the last entry reaches the last one, as the focus switchers rely on.
  corvane::set_entry_state(corvane::edit_menu, 12, false);
  EXPECT_EQ(opt(corvane::edit_menu, 11, "-state"), "disabled");
}

// Alt and a letter runs the first entry that underlines it, so an entry sharing its letter with
// one above it cannot be reached by keyboard. The shared letters the menus' layout fixes:
// Configuration's Abbreviations and Apply Template everywhere, Windows' Paste Formatted with
// Find, macOS's plain Group on Highlights with Group on Heading.
TEST_F(Menus, EveryEntryHasALetterOfItsOwn) {
  const std::string fixed = "Abbreviations... / Apply Template...";
  // Each list must be in sorted order, because the clashes found are sorted before the comparison.
  const std::vector<std::pair<const char*, std::vector<std::string>>> platforms = {
      {"linux", {fixed}},
      {"win32", {fixed, "Find... / Paste Formatted"}},
      {"darwin", {fixed, "Group on Highlights... / Group on Heading..."}},
  };
  for (const auto& [p, want] : platforms) {
    build(p);
    std::vector<std::string> clashes;
    std::vector<std::string> todo;
    // The walk starts from the menus under the bar, so the letters of the bar's own cascades are
    // not compared here.
    for (int i = 0; i < size(bar()); ++i)
      if (tk::call({bar(), "type", std::to_string(i)}) == "cascade")
        todo.push_back(opt(bar(), i, "-menu"));
    while (!todo.empty()) {
      const std::string menu = todo.back();
      todo.pop_back();
      // A fresh map for each menu: a letter has to be unique among the entries of one menu, not
      // across submenus.
      std::map<std::string, std::string> seen;
      for (int i = 0; i < size(menu); ++i) {
        const std::string type = tk::call({menu, "type", std::to_string(i)});
        if (type == "separator" || type == "tearoff") continue;
        if (type == "cascade") todo.push_back(opt(menu, i, "-menu"));
        const std::string label = opt(menu, i, "-label");
        const std::string u = opt(menu, i, "-underline");
        // The underline counts characters, and labels such as "✓ Locators" are not ASCII.
        const std::string letter =
            tk::call({"string", "tolower", tk::call({"string", "index", label, u})});
        // An underline of -1 makes "string index" return an empty string, so an entry without a
        // letter cannot clash.
        if (letter.empty()) continue;
        // emplace keeps the first label, so a third entry with the same letter is again paired
        // with the first one.
        auto [it, fresh] = seen.emplace(letter, label);
        if (!fresh) clashes.push_back(it->second + " / " + label);
      }
    }
    std::sort(clashes.begin(), clashes.end());
    EXPECT_EQ(clashes, want) << p;
  }
}

TEST_F(Menus, CaseSubmenusPassTheFlag) {
  build("linux");
  const std::string cap = opt(corvane::item_menu, 16, "-menu");
  const std::string lower = opt(corvane::item_menu, 17, "-menu");
  // Both submenus run the same family of commands, and the last word tells them apart: 1 from the
  // cascade at 16, 0 from the one at 17.
  EXPECT_EQ(tk::split_list(opt(cap, 0, "-command")),
            (std::vector<std::string>{"::corvane::do_case_mains", "1"}));
  EXPECT_EQ(tk::split_list(opt(lower, 1, "-command")),
            (std::vector<std::string>{"::corvane::do_case_refs", "0"}));
  const std::string headings = opt(corvane::item_menu, 18, "-menu");
  EXPECT_EQ(size(headings), 3);
}

TEST_F(Menus, ViewToolsConfigGroupsHelp) {
  build("linux");
  ASSERT_EQ(size(corvane::view_menu), 8);
  EXPECT_EQ(opt(corvane::view_menu, 1, "-underline"), "16");
  EXPECT_EQ(tk::split_list(opt(corvane::view_menu, 1, "-command")),
            (std::vector<std::string>{"::corvane::do_preview", "page"}));
  // The check mark counts as one character, though it takes three bytes in UTF-8: with the space
  // after it, index 2 is the S of Sub-headings and 3 the first u of Subsub-headings.
  expect_menu(corvane::show_hide_menu,
              {{"\u2713 Sub-headings", 2, ""}, {"\u2713 Subsub-headings", 3, ""},
               {"\u2713 Locators", 2, ""}},
              "show/hide");
  ASSERT_EQ(size(corvane::tools_menu), 18);
  EXPECT_EQ(tk::call({corvane::tools_menu, "type", "8"}), "separator");
  EXPECT_EQ(tk::call({corvane::tools_menu, "type", "15"}), "separator");
  EXPECT_EQ(opt(corvane::tools_menu, 9, "-accelerator"), "F7");
  EXPECT_EQ(opt(corvane::tools_menu, 10, "-accelerator"), "Shift+F7");
  EXPECT_EQ(opt(corvane::tools_menu, 13, "-label"), "Hide Highlights");
  EXPECT_EQ(tk::split_list(opt(corvane::tools_menu, 7, "-command")),
            (std::vector<std::string>{"::corvane::export", "1"}));
  EXPECT_EQ(opt(corvane::config_menu, 0, "-label"), "Settings...");
  EXPECT_EQ(tk::call({corvane::config_menu, "type", "6"}), "separator");
  EXPECT_EQ(tk::call({corvane::groups_menu, "type", "8"}), "cascade");
  // The globals must name the very menus the cascades open, or code that fills a list through them
  // would fill another menu.
  EXPECT_EQ(opt(corvane::groups_menu, 8, "-menu"), corvane::group_highlights_menu);
  EXPECT_EQ(opt(corvane::groups_menu, 10, "-menu"), corvane::group_list_menu);
  EXPECT_EQ(opt(corvane::groups_menu, 4, "-accelerator"), "Ctrl+T");
  EXPECT_EQ(opt(corvane::groups_menu, 5, "-accelerator"), "F12");
  expect_menu(corvane::help_menu, {{"Help File", 0, "F1"}, {"Commands", 0, ""}, {"About", 0, ""}},
              "help");
  EXPECT_EQ(opt(corvane::macros_menu, 8, "-accelerator"), "Ctrl+Shift+Q");
  EXPECT_EQ(opt(corvane::macros_menu, 9, "-accelerator"), "Ctrl+Shift+U");
  EXPECT_EQ(opt(corvane::macros_menu, 0, "-accelerator"), "Ctrl+F1");

  build("darwin");
  EXPECT_EQ(opt(corvane::tools_menu, 9, "-accelerator"), "");
  EXPECT_EQ(opt(corvane::tools_menu, 10, "-accelerator"), "Shift+F7");
  EXPECT_EQ(opt(corvane::config_menu, 0, "-label"), "Styles...");
  EXPECT_EQ(tk::call({corvane::config_menu, "type", "5"}), "separator");
  // On darwin this entry is a plain command with no submenu, so the global path has to be empty
  // rather than left over from the linux build.
  EXPECT_EQ(tk::call({corvane::groups_menu, "type", "8"}), "command");
  EXPECT_EQ(opt(corvane::groups_menu, 8, "-label"), "Group on Highlights...");
  EXPECT_TRUE(corvane::group_highlights_menu.empty());
  // About has moved to the application menu on darwin, as MacApplicationHooks checks.
  expect_menu(corvane::help_menu, {{"Commands", 0, ""}}, "darwin help");
  EXPECT_EQ(opt(corvane::macros_menu, 0, "-accelerator"), "Command+F1");
  EXPECT_EQ(opt(corvane::macros_menu, 8, "-accelerator"), "Ctrl+\"");
  EXPECT_EQ(opt(corvane::macros_menu, 9, "-accelerator"), "Ctrl+'");
  EXPECT_EQ(opt(corvane::macros_menu, 11, "-accelerator"), "Command+Shift+B");
}

TEST_F(Menus, MacApplicationHooks) {
  build("darwin");
  // Tk on macOS calls these procedures by name. Here they are ordinary Tcl procedures, so their
  // presence and bodies can be checked on another system.
  for (const char* hook : {"::tk::mac::Quit", "::tk::mac::ShowPreferences", "::tk::mac::ShowHelp"})
    EXPECT_FALSE(tk::call({"info", "commands", hook}).empty()) << hook;
  EXPECT_EQ(tk::call({"info", "body", "::tk::mac::ShowPreferences"}), "::corvane::do_options");
  EXPECT_EQ(tk::call({"info", "body", "::tk::mac::Quit"}), "::corvane::exit");
  // The application menu starts with About and a separator (after the toolkit's tear-off here).
  std::string app;
  for (int i = 0; i < size(bar()); ++i)
    if (tk::call({bar(), "type", std::to_string(i)}) == "cascade" && opt(bar(), i, "-label") == "Lexmora")
      app = opt(bar(), i, "-menu");
  ASSERT_FALSE(app.empty());
  EXPECT_EQ(tk::call({"winfo", "name", app}), "apple");
  // Counting from the end works with or without a tear-off: with one the size is 3 and About is at
  // 1, without one the size is 2 and About is at 0.
  EXPECT_EQ(opt(app, size(app) - 2, "-label"), "About Lexmora");
  EXPECT_EQ(tk::call({app, "type", std::to_string(size(app) - 1)}), "separator");
  // The Window menu gets no entries from the program.
  std::string window;
  for (int i = 0; i < size(bar()); ++i)
    if (tk::call({bar(), "type", std::to_string(i)}) == "cascade" && opt(bar(), i, "-label") == "Window")
      window = opt(bar(), i, "-menu");
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(tk::call({"winfo", "name", window}), "window");
  // One entry is allowed for the toolkit's tear-off.
  EXPECT_LE(size(window), 1);
}

TEST_F(Menus, FocusOutClosesMenusOnLinuxOnly) {
  build("linux");
  const std::vector<std::string> tops = {corvane::file_menu,  corvane::edit_menu,  corvane::item_menu,
                                         corvane::view_menu,  corvane::tools_menu, corvane::config_menu,
                                         corvane::groups_menu, corvane::macros_menu, corvane::help_menu};
  // The handler lies on a tag of the menu's own, which the clone the bar posts carries too.
  auto handler = [](const std::string& m) {
    // Scripts from all the menu's tags are joined, so an empty result means that none of them
    // binds FocusOut.
    std::string found;
    for (const std::string& tag : tk::split_list(tk::call({"bindtags", m})))
      found += tk::call({"bind", tag, "<FocusOut>"});
    return found;
  };
  for (const std::string& m : tops) {
    EXPECT_NE(handler(m).find("::corvane::hide_"), std::string::npos) << m;
    // Tk shows a clone of the bar's menus and builds its name from the original path with # for
    // each dot, so help becomes ".#menu_bar.#menu_bar#help". This relies on the bar being named
    // menu_bar.
    const std::string clone = ".#menu_bar.#menu_bar#" + tk::call({"winfo", "name", m});
    ASSERT_EQ(tk::call({"winfo", "exists", clone}), "1") << clone;
    EXPECT_EQ(handler(clone), handler(m)) << clone;
  }
  EXPECT_EQ(handler(corvane::recents_menu), "");
  EXPECT_EQ(handler(corvane::show_hide_menu), "");
  // The handler works with and without an event, and the binding stays for the next time.
  tk::call({corvane::file_menu, "post", "10", "10"});
  gui::pump();
  tk::call({"event", "generate", corvane::file_menu, "<FocusOut>"});
  gui::pump();
  EXPECT_EQ(tk::call({"winfo", "ismapped", corvane::file_menu}), "0");
  tk::call({corvane::file_menu, "post", "10", "10"});
  gui::pump();
  tk::call({"::corvane::hide_file_menu"});
  gui::pump();
  EXPECT_EQ(tk::call({"winfo", "ismapped", corvane::file_menu}), "0");
  EXPECT_NE(handler(corvane::file_menu), "");

  for (const char* p : {"win32", "darwin"}) {
    build(p);
    EXPECT_EQ(handler(corvane::file_menu), "") << p;
  }
}

TEST_F(Menus, RecentFilesList) {
  build("linux");
  corvane::file0 = corvane::file1 = corvane::file2 = corvane::file3 = corvane::file4 = std::nullopt;
  // Without a path the call just rebuilds the list from the five slots, all empty here.
  corvane::populate_recents();
  ASSERT_EQ(size(corvane::recents_menu), 1);
  EXPECT_EQ(opt(corvane::recents_menu, 0, "-label"), "(No recent files)");
  // The placeholder looks like a normal entry, but its empty command makes choosing it do nothing.
  EXPECT_EQ(opt(corvane::recents_menu, 0, "-state"), "normal");
  EXPECT_EQ(opt(corvane::recents_menu, 0, "-command"), "");

  corvane::populate_recents("/tmp/a b.lmx");
  corvane::populate_recents("/tmp/c.lmx");
  // Adding a path already listed moves it to the front instead of repeating it: the order goes
  // from c, a b to a b, c, and the size stays 2.
  corvane::populate_recents("/tmp/a b.lmx");
  EXPECT_EQ(corvane::file0, "/tmp/a b.lmx");
  EXPECT_EQ(corvane::file1, "/tmp/c.lmx");
  ASSERT_EQ(size(corvane::recents_menu), 2);
  EXPECT_EQ(opt(corvane::recents_menu, 0, "-label"), "/tmp/a b.lmx");
  // The path is a word of its own in the entry's command, never script text.
  EXPECT_EQ(tk::split_list(opt(corvane::recents_menu, 1, "-command")),
            (std::vector<std::string>{"::corvane::open_file", "", "/tmp/c.lmx"}));
  // A path that looks like Tcl stays data.
  corvane::populate_recents("/tmp/[exit].lmx");
  EXPECT_EQ(tk::split_list(opt(corvane::recents_menu, 0, "-command"))[2], "/tmp/[exit].lmx");
  // Three different paths were added, so they fill slots 0 to 2. The slots are globals and would
  // otherwise carry over into later tests.
  corvane::file0 = corvane::file1 = corvane::file2 = std::nullopt;
}

}  // namespace
