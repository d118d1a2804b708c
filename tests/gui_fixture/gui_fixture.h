// The GUI test fixture: one real Tcl/Tk interpreter on the virtual display (tests run under
// xvfb-run), and helpers that drive widgets the way a user does and read their state back.
//
// Use: link the test executable with `gui_fixture` (lexmora_test links GTest::gtest_main, which
// provides main). Including this header registers gui::Environment once per process through the
// inline variable at the end, so the interpreter exists before the first test runs and is deleted
// after the last. Test discovery (--gtest_list_tests) runs no environment, so it needs no display.
// Derive a fixture from gui::GuiTest to have every toplevel child of "." destroyed and every
// pending `after` cancelled after each test.
//
// Typing: type() sends one <KeyPress> per character with `event generate <w> <KeyPress> -keysym
// <name> -when tail` after `focus -force <w>`, and processes it with `update` before the next one,
// so the widget's own class bindings (the Text widget's insert, <Return>, <Tab>) do the work. A
// character whose keysym has no key on the virtual keyboard (é, α, emoji) is first mapped onto a
// spare key code of the X keyboard, so Tk's %A gives that character. Tk's own focus record routes
// generated key events, so tests running side by side on one display do not steal each other's
// keys.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/tk/tk.h"

namespace gui {

// Creates the interpreter with Tk once (tk::init); later calls return it.
Tcl_Interp* ensure();

// Processes every pending event and idle task ("update").
void pump();
// Destroys every child of "." and cancels every pending `after` (between tests).
void clear();

// The keysym name that types this character: "a", "space", "Return", "eacute", "U1F600"...
std::string keysym_for(char32_t c);
// Types UTF-8 text into widget w, one key press per character.
void type(const std::string& w, std::string_view utf8);
// Presses one key by keysym name, with modifiers such as "Control" or "Shift-Alt" (empty: none).
void key(const std::string& w, const std::string& keysym, const std::string& modifiers = "");
// Presses the key of a letter with Caps Lock on, as X reports it: the letter's key code with the
// Lock bit among the modifiers ("Control", "Control-Shift", "Alt"), so that the toolkit reads the
// key symbol of the other case, as it does for the user's keyboard.
void key_under_caps_lock(const std::string& w, const std::string& letter,
                         const std::string& modifiers);

// A click (press and release) of a mouse button at window coordinates x, y of widget w, with
// modifiers such as "Control" held (empty: none).
void click(const std::string& w, int x, int y, int button = 1, const std::string& modifiers = "");
// A click on the left part of the character at a text widget index (scrolled into view first),
// so the insert cursor lands just before that character.
void click_index(const std::string& text_widget, const std::string& index, int button = 1,
                 const std::string& modifiers = "");
// Presses button 1 at (x0, y0), moves with the button held to (x1, y1) in steps, and releases.
// Coordinates are of widget w; root coordinates follow from the window's place.
void drag(const std::string& w, int x0, int y0, int x1, int y1, int steps = 4);
// Moves the pointer over w at x, y (a <Motion> event, no button held).
void move(const std::string& w, int x, int y);

// The whole text of a text widget (without the final newline Tk keeps).
std::string text(const std::string& text_widget);
// The tags at one index, and the ranges of one tag ("1.0", "1.4", ...).
std::vector<std::string> tags_at(const std::string& text_widget, const std::string& index);
std::vector<std::string> tag_ranges(const std::string& text_widget, const std::string& tag);
// A configuration option's value ("-text", "-bg", ...).
std::string option(const std::string& w, const std::string& name);

// Whether a window exists; which window has the keyboard focus ("" for none); a toplevel's title.
bool exists(const std::string& w);
std::string focus();
std::string title(const std::string& toplevel);
// An option of a menu entry, by index or label pattern ("-state", "-label", ...).
std::string entry_option(const std::string& menu, const std::string& index,
                         const std::string& name);

// Dialogs answer at once in tests: the Tcl command (tk_messageBox, tk_getOpenFile,
// tk_getSaveFile, tk_chooseDirectory, ...) is replaced by one that records its arguments and
// returns the answer. The replacement stays until clear(), which puts the toolkit's own command
// back.
struct DialogRecord {
  std::vector<tk::Args> calls;  // every call's words, the command name first
};
DialogRecord& answer_dialog(const std::string& command, const std::string& answer);
DialogRecord& answer_dialog(const std::string& command, tk::Callback answer);

// A window manager (openbox) on the display while this lives, for what the user sees stacked;
// not running() when openbox is not installed.
class WindowManager {
 public:
  WindowManager();
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool running() const { return pid_ != 0; }
  // Lets the window manager act on what was asked and tell the toolkit.
  static void settle();

 private:
  pid_t pid_ = 0;
};
// The toplevel stacked highest among "." and the windows of the program ("" for none).
std::string top_window();
// A click of the display's own pointer at window coordinates x, y of w, so that the window
// manager sees it as it sees the user's (a click raises the window); false without xdotool.
bool pointer_click(const std::string& w, int x, int y);

class Environment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
};

// A test fixture that cleans the window tree after each test.
class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override { ensure(); }
  void TearDown() override { clear(); }
};

inline const bool environment_registered =
    (::testing::AddGlobalTestEnvironment(new Environment), true);

}  // namespace gui
