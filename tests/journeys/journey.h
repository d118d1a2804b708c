// Journeys: the running application driven as a person drives it.
//
// A Journey starts the program's own start-up in a program folder of its own (a copy of the
// built data tree), then sends real key and mouse events: every key goes by `event generate` to
// the widget that has the keyboard focus, so the whole binding chain runs in order (the widget,
// its class, the toplevel, "all"), exactly as for a key typed by the user. A journey never calls
// a command's function; it looks at what the user would see (widget text, titles, menu entry
// states, the message boxes shown) or find on disk.
//
// Message boxes and the file choosers are the toolkit's Tcl commands, replaced by scripted ones
// that record each call and give the next queued answer (see answer()).
//
// Commands that wait for a window of their own (`tkwait`, modal dialogs) do not return to the
// journey while they wait: queue what the user does in that window with later() before the key
// that opens it.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"

namespace journey {

namespace fs = std::filesystem;

// Whether a text the user sees (a message, the preview) holds part.
inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// One message box or chooser as the user saw it.
struct Box {
  std::string command;  // "tk_messageBox", "tk_getSaveFile", ...
  tk::Args args;        // its option words
  std::string answer;   // what the user answered
  // The value of one option ("-message", "-title", "-type"), or "".
  std::string option(const std::string& name) const;
};

class Journey : public gui::GuiTest {
 protected:
  fs::path dir;      // the journey's own folder: program/, home/, and files of the test
  fs::path program;  // dir / "program": the program folder with its data tree

  void SetUp() override;
  void TearDown() override;

  // The settings written into default.cfg before start-up ("key = value" lines). The default
  // turns off opening the last file and the introductory tip, so a journey starts on an empty,
  // untitled index. A journey that tests a first start on a fresh install clears it.
  std::string default_cfg = "open_last = no\nshow_tip = no\n";

  // Runs the program's start-up with these arguments after the program's own name, shows the
  // main window at a fixed size and lets it settle.
  void start(const std::vector<std::string>& args = {});
  // start() with the program taken as running on platform ("linux", "win32", "darwin"; Windows
  // keeps its settings under APPDATA, here dir/home). Both are put back when the journey ends.
  void start_as(const std::string& platform);
  // Starts the program and types three cards into the edit pane as a person begins (Apples,
  // Bananas>ripe, Cherries), then waits for the preview.
  void start_with_cards();
  // Writes the index dir/fruit.lmx of three cards, Apples and Cherries in the group "Fruit", and
  // gives its path.
  fs::path write_fruit_index();

  // ---- The keyboard --------------------------------------------------------------------------
  // Presses and releases one chord on the widget that has the focus: "Control-s", "Return",
  // "Alt-f", "Control-Shift-E", "F12". The last word is the keysym, the words before it are the
  // modifiers.
  void press(const std::string& chord);
  // Presses a chord and lets go of its modifiers before its key, as many users (and xdotool) do:
  // each modifier key goes down and up around the key's press, and the key's own release comes
  // with no modifier held, under the key symbol it gives without them ("Shift-numbersign" is
  // released as "3", "Control-Shift-K" as "k").
  void press_modifiers_first(const std::string& chord, const std::string& released_keysym);
  // Types text into the widget that has the focus, one key press and release per character.
  void type(const std::string& utf8);
  // Whether a window that the handle names is open.
  static bool open(const std::optional<std::string>& handle);
  // The widget that has the keyboard focus ("" for none).
  std::string focus() const;
  // Gives the keyboard focus to a widget, as a click in it would (without moving the cursor).
  void focus_on(const std::string& widget);

  // ---- The mouse ------------------------------------------------------------------------------
  // Clicks on the character at a text widget index, so that the cursor lands before it; with
  // modifiers ("Control") held, as the toolkit reads them (Ctrl+click moves the cursor and keeps
  // the selection).
  void click_text(const std::string& text_widget, const std::string& index, int button = 1,
                  const std::string& modifiers = "");
  // Clicks a widget (a button, a toolbar tool) in its middle.
  void click(const std::string& widget, int button = 1);
  // Clicks the middle of a notebook's tab, by its number from 0: near an edge, the click can
  // land on a neighbour once the pointer's tab widens.
  void click_tab(const std::string& notebook, int number);
  // Clicks at the end of the edit pane's text, where a person starts typing cards.
  void click_edit_pane();
  // Moves the pointer onto the character at an edit-pane index and gives the text of the message
  // window shown there ("" for none).
  std::string message_at(const std::string& index);

  // ---- Menus ----------------------------------------------------------------------------------
  // Reaches a menu entry from the keyboard as a user does: Alt and the underlined letter of the
  // menu bar's entry, Down until the entry is active (Right into a cascade for a path of three),
  // then Return. Labels are matched whole ("Save As..."). Fails the test when an entry is not
  // found, or is disabled (a disabled entry cannot be reached; use menu_state to test it).
  void menu(const std::vector<std::string>& path);
  // "normal" or "disabled": the state of a menu bar entry's item, by labels.
  std::string menu_state(const std::vector<std::string>& path) const;
  // The Tk path of the menu that a menu bar entry opens ("File" gives the File menu).
  std::string menu_of(const std::string& label) const;

  // A button or box pressed with the mouse: the pointer comes onto it, then presses and lets go
  // there.
  void push(const std::string& widget);
  // ---- Tool windows ----------------------------------------------------------------------------
  // Tools > Insert/Delete Pages..., Delete chosen with the mouse, the count and the page typed
  // into its line, then Update; waits until the window has closed.
  void delete_pages(const std::string& count, const std::string& before);
  // Right-clicks the edit pane at index and chooses Insert Abbreviation in its context menu;
  // gives the path of the window it opened ("" and a failure when the entry is missing).
  std::string insert_abbreviation(const std::string& index);
  // ---- Answers to boxes and choosers ---------------------------------------------------------
  // Queues the answer of the next call of a box or chooser command ("tk_messageBox",
  // "tk_getSaveFile", "tk_getOpenFile", "tk_chooseDirectory", "tk_chooseColor"). A box without
  // a queued answer is answered with its -default, else the first answer of its -type ("ok",
  // "yes", "abort", "retry"); a chooser without one is cancelled ("").
  void answer(const std::string& command, const std::string& value);
  // Every box and chooser shown so far, oldest first.
  std::vector<Box> boxes() const;
  // The messages of the boxes shown so far ("-message"), oldest first.
  std::vector<std::string> messages() const;

  // What the program's log holds so far (the log folder of the journey's home).
  std::string log_text() const;

  // ---- Time ------------------------------------------------------------------------------------
  // Runs fn from the event loop after ms milliseconds: the user's actions in a window that a
  // command waits for (a modal dialog) are queued with it before the key that opens that window.
  void later(std::function<void()> fn, int ms = 100);
  // Runs the event loop until cond holds or ms milliseconds pass; gives cond's last value.
  bool wait_for(const std::function<bool()>& cond, int ms = 5000);
  // Lets the event loop run for ms milliseconds.
  void settle(int ms);
  // Waits until the preview render under way has finished loading and released its lock.
  bool preview_idle(int ms = 10000);

  // ---- What the user sees --------------------------------------------------------------------
  std::string edit_text() const;      // the edit pane's text, without the final newline
  std::string preview_text() const;   // the text the preview shows
  std::string window_title() const;   // the main window's title

  // A file's bytes ("" when it does not exist).
  static std::string read(const fs::path& file);
  // Writes a file (making its folder).
  static void write(const fs::path& file, const std::string& bytes);

 private:
  std::vector<std::function<void()>> pending_;
  std::string old_home_, old_xdg_;
  std::optional<std::string> platform_before_;  // set by start_as
};

}  // namespace journey
