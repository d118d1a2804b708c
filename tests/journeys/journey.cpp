/*
 * Turns the steps of a test into Tk events and reads the outcome back from the widgets, the Tcl
 * variables and the disk. SetUp() builds a throwaway folder, start() must follow before any helper
 * that touches a window, and TearDown() puts back the environment and platform. Keyboard helpers
 * look up the focus first, so the last click or focus_on() decides where keys land. Box helpers
 * share the Tcl variables made by box_script, which start() loads. Waiting is done by wait_for()
 * and settle(), which run the event loop in 10 ms rounds.
 */
#include "tests/journeys/journey.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "corvane/editpane/editpane.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "corvane/ui/ui.h"
#include "corvane/validation/validation.h"
#include "support/htmlview/htmlview.h"

namespace journey {

namespace {

// The boxes and choosers: each call is recorded in ::journey::shown as {command args answer};
// answers come from ::journey::answers(command), a queue, then from the box's own default.
// Constant script: the answers and options are data in Tcl variables, never script text.
const char* const box_script = R"tcl(
namespace eval ::journey {
  variable shown {}
  variable answers
  array set answers {}
  proc first_answer {type} {
    switch -- $type {
      yesno - yesnocancel {return yes}
      abortretryignore {return abort}
      retrycancel {return retry}
      default {return ok}
    }
  }
  proc box {command args} {
    variable shown
    variable answers
    if {[info exists answers($command)] && [llength $answers($command)]} {
      set answer [lindex $answers($command) 0]
      set answers($command) [lrange $answers($command) 1 end]
    } elseif {$command eq "tk_messageBox"} {
      set type ok
      set answer ""
      foreach {name value} $args {
        if {$name eq "-type"} {set type $value}
        if {$name eq "-default"} {set answer $value}
      }
      if {$answer eq ""} {set answer [first_answer $type]}
    } else {
      set answer ""
    }
    lappend shown [list $command $args $answer]
    return $answer
  }
}
foreach command {tk_messageBox tk_getSaveFile tk_getOpenFile tk_chooseDirectory tk_chooseColor} {
  catch {rename $command {}}
  interp alias {} $command {} ::journey::box $command
}
)tcl";

// A source folder that was not built is skipped without an error, so the program folder simply
// lacks it. The parent of the target must exist already, which is why SetUp() creates program
// first.
void copy_tree(const fs::path& from, const fs::path& to) {
  if (!fs::exists(from)) return;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// "Control-Shift-E" gives modifiers "Control-Shift" and keysym "E"; "minus" stays whole.
std::pair<std::string, std::string> split_chord(const std::string& chord) {
  // Splits at the last dash only. A chord that ends in a dash has no keysym after it and comes
  // back whole, with no modifiers.
  const std::size_t dash = chord.rfind('-');
  if (dash == std::string::npos || dash + 1 == chord.size()) return {"", chord};
  return {chord.substr(0, dash), chord.substr(dash + 1)};
}

// Numbers the Tcl commands made by later(). It is not reset between journeys in one process, so
// names are not reused, and TearDown() can delete them by counting from 0.
int counter = 0;

}  // namespace

// The words alternate name and value, so stepping by two keeps a value that looks like an option
// from being taken for a name. A last name without a value is ignored.
std::string Box::option(const std::string& name) const {
  for (std::size_t i = 0; i + 1 < args.size(); i += 2)
    if (args[i] == name) return args[i + 1];
  return "";
}

void Journey::SetUp() {
  gui::GuiTest::SetUp();
  // mkdtemp writes the unique name over the six X characters in place, so it needs this writable
  // string and not a temporary.
  std::string tmpl = (fs::temp_directory_path() / "lexmora-journey-XXXXXX").string();
  dir = mkdtemp(tmpl.data());
  program = dir / "program";
  fs::create_directories(program);
  // The built program folder holds the whole data tree, the typeset help included.
  const fs::path bin = LEXMORA_BIN_DIR;
  for (const char* sub : {"Configs", "Dictionaries", "Help", "Previews", "Epub", "icons"})
    copy_tree(bin / sub, program / sub);
  fs::create_directories(dir / "home");
  // Copied into strings before setenv runs, because the pointer from getenv may not outlive a
  // change to the variable. A variable that is not set leaves its string empty, and TearDown()
  // then unsets it.
  if (const char* h = std::getenv("HOME")) old_home_ = h;
  if (const char* x = std::getenv("XDG_DATA_HOME")) old_xdg_ = x;
  setenv("HOME", (dir / "home").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir / "home" / ".local" / "share").c_str(), 1);
}

void Journey::TearDown() {
  // The log lies under this journey's home, so it is closed before the folder is removed at the
  // end.
  corvane::close_log();
  gui::GuiTest::TearDown();
  if (platform_before_) {
    corvane::platform = *platform_before_;
    unsetenv("APPDATA");
  }
  for (int i = 0; i < counter; ++i) tk::delete_command("::journey::later" + std::to_string(i));
  pending_.clear();
  old_home_.empty() ? unsetenv("HOME") : setenv("HOME", old_home_.c_str(), 1);
  old_xdg_.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", old_xdg_.c_str(), 1);
  // With an error code, a folder that cannot be removed raises no exception out of the teardown.
  std::error_code ec;
  fs::remove_all(dir, ec);
}

void Journey::start_as(const std::string& platform) {
  // Only the first call saves the platform, so a second one cannot overwrite the real value with a
  // pretended one.
  if (!platform_before_) platform_before_ = corvane::platform;
  corvane::platform = platform;
  if (platform == "win32") setenv("APPDATA", (dir / "home").c_str(), 1);
  start();
}

void Journey::start(const std::vector<std::string>& args) {
  const fs::path cfg = program / "Configs" / "default_configs" / "default.cfg";
  if (!default_cfg.empty()) {
    // Appends to the journey's copy, never to the built tree. The leading newline keeps the first
    // setting off a last line that has no newline, and the block closes the file before start_up
    // runs.
    std::ofstream out(cfg, std::ios::app);
    out << "\n" << default_cfg;
  }
  std::vector<std::string> argv{(program / "lexmora").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  corvane::start_up(argv, program.string());
  // Empties the record of shown boxes and creates the ::journey namespace, so answer() and boxes()
  // belong after start().
  tk::eval(box_script);
  tk::call({"wm", "geometry", ".", "1200x800+0+0"});
  tk::call({"raise", "."});
  gui::pump();
  settle(100);
}

void Journey::start_with_cards() {
  start();
  focus_on(corvane::input_text);
  click_edit_pane();
  type("Apples#3\nBananas>ripe#5\nCherries#7");
  preview_idle();
}

// The group file sits in a folder named after the index, fruit_configs beside fruit.lmx. Its
// ranges count lines from the first card, not from the !lexmora header: 1.0 to 1.8 spans the 8
// characters of Apples#3, and 3.0 to 3.10 the 10 of Cherries#7.
fs::path Journey::write_fruit_index() {
  const fs::path index = dir / "fruit.lmx";
  write(index, "!lexmora\nApples#3\nBananas#5\nCherries#7\n");
  write(dir / "fruit_configs" / "fruit.cfg",
        "group_name = g1^Fruit\ngroup_range = g1 1.0 1.8\ngroup_range = g1 3.0 3.10\n");
  return index;
}

// Finds the tab by asking the notebook which tab lies under each pixel of the row y = 10. If tab 1
// answers from x = 40 to 99, the click goes to 69. A failed ASSERT leaves only this helper; the
// calling test runs on unless it checks for the failure.
void Journey::click_tab(const std::string& notebook, int number) {
  tk::update_idletasks();
  const int width = std::stoi(tk::call({"winfo", "width", notebook}));
  int first = -1, last = -1;
  for (int x = 0; x < width; ++x)
    if (tk::call({notebook, "identify", "tab", std::to_string(x), "10"}) ==
        std::to_string(number)) {
      if (first < 0) first = x;
      last = x;
    }
  ASSERT_GE(first, 0) << notebook << " has no tab " << number;
  gui::click(notebook, (first + last) / 2, 10);
  gui::pump();
}

bool Journey::open(const std::optional<std::string>& handle) {
  return handle && !handle->empty() && gui::exists(*handle);
}

// A Tk text always ends in a newline of its own, and "end" lies past it. One character back is the
// last place where typed text can go.
void Journey::click_edit_pane() { click_text(corvane::input_text, "end - 1 chars"); }

void Journey::press(const std::string& chord) {
  const auto [modifiers, keysym] = split_chord(chord);
  std::string target = focus();
  if (target.empty()) target = ".";
  gui::key(target, keysym, modifiers);
}

// For "Control-Shift-K" released as "k" the order is: Control_L down, Shift_L down, K down with
// both held, Shift_L up, Control_L up, k up with none held. A modifier other than the three in the
// map makes at() throw.
void Journey::press_modifiers_first(const std::string& chord,
                                    const std::string& released_keysym) {
  static const std::map<std::string, std::string> modifier_keys = {
      {"Shift", "Shift_L"}, {"Control", "Control_L"}, {"Alt", "Alt_L"}};
  const auto [modifiers, keysym] = split_chord(chord);
  std::string target = focus();
  if (target.empty()) target = ".";
  auto send = [&target](const std::vector<std::string>& held, const std::string& type,
                        const std::string& key) {
    std::string pattern = "<";
    for (const std::string& m : held) pattern += m + "-";
    // Queued at the tail, so the whole sequence is in place before tk::update() below handles it
    // in order.
    tk::call({"event", "generate", target, pattern + type + ">", "-keysym", key, "-when", "tail"});
  };
  std::vector<std::string> held;
  std::stringstream words(modifiers);
  // A modifier key's own event reports the modifiers held before it.
  for (std::string m; std::getline(words, m, '-');) {
    send(held, "KeyPress", modifier_keys.at(m));
    held.push_back(m);
  }
  send(held, "KeyPress", keysym);
  // Modifiers come up in the reverse order of going down. A release still reports its own modifier
  // as held, so the name is popped only after the event is sent.
  while (!held.empty()) {
    const std::string m = held.back();
    send(held, "KeyRelease", modifier_keys.at(m));
    held.pop_back();
  }
  send(held, "KeyRelease", released_keysym);
  tk::update();
}

void Journey::type(const std::string& utf8) {
  std::string target = focus();
  if (target.empty()) target = ".";
  gui::type(target, utf8);
}

std::string Journey::focus() const { return gui::focus(); }

// With -force, Tk takes the focus even when another application holds it, as can happen under a
// window manager.
void Journey::focus_on(const std::string& widget) {
  tk::call({"focus", "-force", widget});
  gui::pump();
}

void Journey::click_text(const std::string& text_widget, const std::string& index, int button,
                         const std::string& modifiers) {
  gui::click_index(text_widget, index, button, modifiers);
  gui::pump();
}

std::string Journey::message_at(const std::string& index) {
  // bbox gives an empty list for a character that is not on screen, so the index is scrolled into
  // view and the layout brought up to date first.
  tk::call({corvane::input_text, "see", index});
  tk::update_idletasks();
  const auto box = tk::split_list(tk::call({corvane::input_text, "bbox", index}));
  if (box.size() != 4) return "";
  gui::move(corvane::input_text, std::stoi(box[0]) + 1, std::stoi(box[1]) + 2);
  settle(50);
  const std::optional<std::string>& w = corvane::error_tooltip_window;
  // The handle may be set while its window is already gone, so Tk is asked as well before the
  // label is read.
  if (!w || tk::call({"winfo", "exists", *w}) != "1") return "";
  return tk::call({*w + ".label", "cget", "-text"});
}

void Journey::click(const std::string& widget, int button) {
  // Until pending layout work is done, a new widget reports a width and height of 1, and the
  // middle would be wrong.
  tk::update_idletasks();
  const int w = std::stoi(tk::call({"winfo", "width", widget}));
  const int h = std::stoi(tk::call({"winfo", "height", widget}));
  gui::click(widget, w / 2, h / 2, button);
  gui::pump();
}

std::string Journey::menu_of(const std::string& label) const {
  const std::string bar = tk::call({".", "cget", "-menu"});
  const std::string last = tk::call({bar, "index", "end"});
  if (bar.empty() || last == "none") return "";
  for (int i = 0; i <= std::stoi(last); ++i) {
    const std::string pos = std::to_string(i);
    // Separators have no -label, and asking for one is a Tcl error, so the type is tested first.
    if (tk::call({bar, "type", pos}) != "cascade") continue;
    if (tk::call({bar, "entrycget", pos, "-label"}) == label)
      return tk::call({bar, "entrycget", pos, "-menu"});
  }
  return "";
}

namespace {

// The position of the entry with this label in a menu, or -1: found as the program finds it.
int entry_index(const std::string& menu, const std::string& label) {
  return corvane::entry_position(menu, label);
}

// Gives "" when the focus is not on a menu or no entry is active, so the loop in menu() can go on
// pressing Down.
std::string active_label(const std::string& menu) {
  if (menu.empty() || tk::call({"winfo", "class", menu}) != "Menu") return "";
  if (tk::call({menu, "index", "active"}) == "none") return "";
  return tk::call({menu, "entrycget", "active", "-label"});
}

}  // namespace

// Each label but the last must name a cascade to step into. A path of one label gives "missing",
// since the menu bar's own entry is not looked at.
std::string Journey::menu_state(const std::vector<std::string>& path) const {
  std::string menu = menu_of(path.at(0));
  for (std::size_t i = 1; i < path.size(); ++i) {
    const int at = entry_index(menu, path[i]);
    if (at < 0) return "missing";
    if (i + 1 == path.size()) return tk::call({menu, "entrycget", std::to_string(at), "-state"});
    menu = tk::call({menu, "entrycget", std::to_string(at), "-menu"});
  }
  return "missing";
}

void Journey::menu(const std::vector<std::string>& path) {
  ASSERT_GE(path.size(), 2u) << "a menu path names the menu and its entry";
  const std::string bar = tk::call({".", "cget", "-menu"});
  const int top = entry_index(bar, path[0]);
  ASSERT_GE(top, 0) << "no menu " << path[0];
  const int underline = std::stoi(tk::call({bar, "entrycget", std::to_string(top), "-underline"}));
  ASSERT_GE(underline, 0) << "the " << path[0] << " menu has no underlined letter";
  std::string letter = path[0].substr(underline, 1);
  // Lower case, because a capital keysym stands for the key with Shift held. "File" underlined at
  // 0 gives Alt-f.
  letter[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(letter[0])));
  press("Alt-" + letter);
  std::string menu = menu_of(path[0]);
  for (std::size_t level = 1; level < path.size(); ++level) {
    const std::string& want = path[level];
    const int at = entry_index(menu, want);
    ASSERT_GE(at, 0) << "no entry " << want << " in " << path[level - 1];
    // The program enables entries with the state "active", the toolkit with "normal".
    ASSERT_NE(tk::call({menu, "entrycget", std::to_string(at), "-state"}), "disabled")
        << want << " is disabled";
    const std::string last = tk::call({menu, "index", "end"});
    // Bounds the search, so an entry that Down cannot reach fails the check below instead of
    // looping forever. With last = 6 there are seven entries and at most 8 presses.
    const int steps = std::stoi(last) + 2;
    for (int i = 0; i < steps && active_label(focus()) != want; ++i) press("Down");
    ASSERT_EQ(active_label(focus()), want) << "Down never reached " << want;
    if (level + 1 < path.size()) {
      press("Right");
      menu = tk::call({menu, "entrycget", std::to_string(at), "-menu"});
    }
  }
  press("Return");
  gui::pump();
}

// Tk's classic button bindings run a button on release only if they saw the pointer enter it, so
// <Enter> has to come before the click.
void Journey::push(const std::string& widget) {
  tk::call({"event", "generate", widget, "<Enter>", "-x", "2", "-y", "2"});
  click(widget);
}

void Journey::delete_pages(const std::string& count, const std::string& before) {
  menu({"Tools", "Insert/Delete Pages..."});
  const std::string d = ".insert_delete_dlog";
  ASSERT_TRUE(wait_for([&] { return gui::exists(d); }));
  push(d + ".id.del.radio");
  focus_on(d + ".id.del.num");
  type(count);
  focus_on(d + ".id.del.before");
  type(before);
  push(d + ".buttons.update");
  // A box that kept the window open shows up in the failure text through messages().
  ASSERT_TRUE(wait_for([&] { return !gui::exists(d); })) << testing::PrintToString(messages());
  settle(50);
}

std::string Journey::insert_abbreviation(const std::string& index) {
  click_text(corvane::input_text, index, 3);
  settle(50);
  const std::string popup = corvane::input_popup;
  std::string entry;
  for (int i = 0; i <= std::stoi(tk::call({popup, "index", "end"})); ++i)
    if (tk::call({popup, "type", std::to_string(i)}) == "command" &&
        tk::call({popup, "entrycget", std::to_string(i), "-label"}) == "Insert Abbreviation")
      entry = std::to_string(i);
  if (entry.empty()) {
    ADD_FAILURE() << "no Insert Abbreviation in the edit pane's context menu";
    return "";
  }
  tk::call({popup, "unpost"});
  // Runs the entry by its position, after the menu is taken down, rather than by a click on it.
  tk::call({popup, "invoke", entry});
  settle(100);
  // Every choice opens a window of its own; the newest is the last made.
  std::string window;
  for (const std::string& w : tk::split_list(tk::call({"winfo", "children", "."})))
    if (w.rfind(".insert_abbrev", 0) == 0) window = w;
  return window;
}

// Answers are kept per command and taken from the front, so queue them in the order the boxes will
// appear.
void Journey::answer(const std::string& command, const std::string& value) {
  tk::call({"lappend", "::journey::answers(" + command + ")", value});
}

// An item such as {tk_messageBox {-message Hi -type ok} ok} is split twice: first into command,
// options and answer, then the options into their four words.
std::vector<Box> Journey::boxes() const {
  std::vector<Box> out;
  for (const std::string& item : tk::split_list(*tk::get_var("::journey::shown"))) {
    const std::vector<std::string> words = tk::split_list(item);
    if (words.size() != 3) continue;
    out.push_back({words[0], tk::split_list(words[1]), words[2]});
  }
  return out;
}

// A message box without -message still adds an empty string, so the size equals the number of
// message boxes. Choosers are left out.
std::vector<std::string> Journey::messages() const {
  std::vector<std::string> out;
  for (const Box& b : boxes())
    if (b.command == "tk_messageBox") out.push_back(b.option("-message"));
  return out;
}

std::string Journey::log_text() const {
  std::string all;
  const fs::path logs = dir / "home" / ".local" / "share" / "Varnholt" / "logs";
  std::error_code ec;
  // With the error code, a missing log folder gives no files and so an empty text. Several logs
  // are joined in whatever order the folder lists them.
  for (const auto& f : fs::directory_iterator(logs, ec)) all += read(f.path());
  return all;
}

void Journey::later(std::function<void()> fn, int ms) {
  const std::string name = "::journey::later" + std::to_string(counter++);
  pending_.push_back(std::move(fn));
  const std::size_t slot = pending_.size() - 1;
  // Captures the position and not a reference, because a later push_back can move the elements.
  // Position and name differ: with counter at 3, a new journey's first call makes later3 for slot
  // 0.
  tk::command(name, [this, slot](const tk::Args&) {
    pending_[slot]();
    return std::string();
  });
  tk::call({"after", std::to_string(ms), name});
}

// Tests cond before each round, then once more for the result, so cond should have no side
// effects. 400 ms means at most 40 rounds; below 10 ms cond is tested just once. Time spent
// handling events is not counted, so the real wait can be longer.
bool Journey::wait_for(const std::function<bool()>& cond, int ms) {
  for (int i = 0; i < ms / 10 && !cond(); ++i) {
    tk::call({"after", "10"});
    gui::pump();
  }
  return cond();
}

void Journey::settle(int ms) {
  for (int i = 0; i < ms / 10; ++i) {
    // This form of after sleeps without handling events; the pump that follows handles what came
    // due.
    tk::call({"after", "10"});
    gui::pump();
  }
}

bool Journey::preview_idle(int ms) {
  // Both must be clear: a free lock with a preview still queued does not count as idle.
  return wait_for([] { return !corvane::html_lock && !corvane::preview_queued; }, ms);
}

std::string Journey::edit_text() const { return gui::text(corvane::input_text); }

std::string Journey::preview_text() const { return htmlview::page_text(corvane::html_frame); }

std::string Journey::window_title() const { return gui::title("."); }

std::string Journey::read(const fs::path& file) {
  // Binary, so line endings reach the test as they are on disk.
  std::ifstream in(file, std::ios::binary);
  if (!in) return "";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Journey::write(const fs::path& file, const std::string& bytes) {
  // A bare file name has an empty parent, which cannot be created.
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the caller goes on. An existing file is replaced.
  std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace journey
