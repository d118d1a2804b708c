// Windows that come back where they were last closed, under a window manager that frames them
// with a title bar: the card dialog and the palettes reopen at the very place the user left
// them, however often they are closed and opened again, and the help shown from the card dialog
// comes up where it can be read.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "corvane/cards/cards.h"
#include "corvane/shell/shell.h"
#include "support/fit/fit.h"
#include "tests/gui_fixture/gui_fixture.h"
#include "tests/journeys/journey.h"

extern char** environ;

namespace {

using journey::Journey;

int winfo(const char* what, const std::string& w) {
  return std::stoi(tk::call({"winfo", what, w}));
}

// Where the user sees a window: the screen place of its inside, below its title bar.
using Seen = std::pair<int, int>;
Seen seen(const std::string& w) { return {winfo("rootx", w), winfo("rooty", w)}; }

class WindowPlacesJourney : public Journey {
 protected:
  pid_t manager = 0;

  void TearDown() override {
    Journey::TearDown();
    if (manager > 0) {
      kill(manager, SIGTERM);
      waitpid(manager, nullptr, 0);
    }
  }

  // Starts the program under a reparenting window manager (openbox), the kind that draws the
  // title bar that a window put back at its inside's place would slide down by. False, and the
  // test skipped, when no such manager frames the main window.
  bool start_framed() {
    const char* openbox = "/usr/bin/openbox";
    if (access(openbox, X_OK) == 0) {
      char* argv[] = {const_cast<char*>(openbox), const_cast<char*>("--sm-disable"), nullptr};
      if (posix_spawn(&manager, openbox, nullptr, nullptr, argv, environ) != 0) manager = 0;
    }
    start();
    // A framed window's inside lies below the place that its geometry gives.
    const bool framed = wait_for(
        [] {
          const std::string g = tk::call({"wm", "geometry", "."});
          return winfo("rooty", ".") > std::stoi(g.substr(g.rfind('+') + 1));
        },
        5000);
    if (!framed) {
      [] { GTEST_SKIP() << "no window manager frames the main window"; }();
      return false;
    }
    settle(300);
    // The manager gives the new window the keyboard focus in its own time; a user clicks into
    // it first, and keys sent before then would reach no widget.
    focus_on(corvane::input_text);
    if (!wait_for([this] { return !focus().empty(); })) {
      ADD_FAILURE() << "the main window never had the keyboard focus";
      return false;
    }
    return true;
  }

  // The card dialog opened from the edit pane with Ctrl+K, and on the screen.
  void open_card_dialog() {
    // The manager hands the focus on, in its own time, when a window closes; it may pass it to
    // the help window after the click, as it would after a user's click that came too soon.
    // The user then clicks again.
    const bool in_pane = wait_for(
        [this] {
          click_edit_pane();
          settle(50);
          return focus() == corvane::input_text;
        },
        3000);
    ASSERT_TRUE(in_pane) << "the edit pane never had the focus: " << focus();
    press("Control-k");
    shown(corvane::edit_dlog);
  }
  // The card dialog closed with Escape from its main heading field.
  void close_card_dialog() {
    focus_on(corvane::main_entry);
    press("Escape");
    ASSERT_TRUE(wait_for([] { return !corvane::edit_dlog_open(); }));
    settle(200);
  }

  // The card dialog's buttons lie wholly on the screen.
  void expect_card_buttons_on_screen() {
    const int width = winfo("screenwidth", "."), height = winfo("screenheight", ".");
    for (const char* button : {"save_btn", "cancel_btn", "help_btn"}) {
      const std::string w = *corvane::edit_dlog + ".control_buttons_frame." + button;
      ASSERT_TRUE(gui::exists(w)) << w;
      EXPECT_LE(winfo("rooty", w) + winfo("height", w), height) << button;
      EXPECT_LE(winfo("rootx", w) + winfo("width", w), width) << button;
    }
  }

  // Two cards typed, Find & Replace opened with Ctrl+F, then Tools > Insert/Delete Pages.
  void open_pages_under_find() {
    click_edit_pane();
    type("Apples#3\nBananas#5");
    press("Control-f");
    shown(corvane::find_dlog);
    ASSERT_TRUE(open(corvane::find_dlog));
    click_edit_pane();
    menu({"Tools", "Insert/Delete Pages..."});
    shown(corvane::insert_delete_dlog);
    ASSERT_TRUE(open(corvane::insert_delete_dlog));
  }

  // Opens a window by its menu entry from the edit pane and gives its path once it is on the
  // screen ("" when it did not open).
  std::string open_from_menu(const std::vector<std::string>& path, const corvane::Handle& handle) {
    focus_on(corvane::input_text);
    menu(path);
    shown(handle);
    return open(handle) ? *handle : "";
  }
  void close_window(const std::string& w) {
    tk::call({"destroy", w});
    settle(200);
  }

  // Asks for the help from a dialog as the user does: a click on its Help button, or, with no
  // button given, F1 in one of its widgets. Gives the help window once it is on the screen.
  std::string ask_for_help(const std::string& button, const std::string& widget) {
    if (!button.empty()) {
      tk::call({"event", "generate", button, "<Enter>", "-x", "5", "-y", "5"});
      click(button);
    } else {
      focus_on(widget);
      press("F1");
    }
    shown(corvane::help_window);
    return open(corvane::help_window) ? *corvane::help_window : "";
  }
  // The dialog closed with Escape in one of its widgets leaves the help it showed on the screen.
  void help_stays_when_closed(const corvane::Handle& dialog, const std::string& widget) {
    const std::string help = *corvane::help_window;
    focus_on(widget);
    press("Escape");
    ASSERT_TRUE(wait_for([&] { return !open(dialog); }));
    settle(300);
    EXPECT_EQ(tk::call({"wm", "state", help}), "normal");
    EXPECT_EQ(winfo("ismapped", help), 1);
  }

  // Waits until the window that the handle names is on the screen and the manager has done with
  // it, then gives where the user sees it.
  Seen shown(const corvane::Handle& handle) {
    EXPECT_TRUE(wait_for([&] { return open(handle) && winfo("ismapped", *handle) == 1; }));
    settle(300);
    return open(handle) ? seen(*handle) : Seen{-1, -1};
  }
};

TEST_F(WindowPlacesJourney, TheCardDialogReopensWhereItWasClosedWithItsButtonsOnTheScreen) {
  if (!start_framed()) return;
  focus_on(corvane::input_text);
  click_edit_pane();
  type("Apples#3\nBananas#5");
  std::vector<Seen> places;
  for (int opening = 0; opening < 24; ++opening) {
    click_edit_pane();
    press("Control-k");
    places.push_back(shown(corvane::edit_dlog));
    ASSERT_TRUE(open(corvane::edit_dlog));
    press("Escape");
    ASSERT_TRUE(wait_for([] { return !corvane::edit_dlog_open(); }));
    settle(100);
  }
  // The first opening is centred; every later one is where the one before was closed.
  for (std::size_t i = 2; i < places.size(); ++i)
    EXPECT_EQ(places[i], places[1]) << "opening " << i + 1;
  EXPECT_EQ(places[1], places[0]);

  // After all these openings the buttons are still on the screen.
  open_card_dialog();
  expect_card_buttons_on_screen();
}

// A card dialog dragged partly off the screen and closed comes back wholly on it, its buttons
// within reach.
TEST_F(WindowPlacesJourney, ACardDialogClosedPartlyOffTheScreenComesBackOnIt) {
  if (!start_framed()) return;
  click_edit_pane();
  type("Apples#3");
  press("Control-k");
  shown(corvane::edit_dlog);
  ASSERT_TRUE(open(corvane::edit_dlog));
  // Where a drag by its title bar leaves it: half of it below and right of the screen's edges.
  tk::call({"wm", "geometry", *corvane::edit_dlog, "+1000+850"});
  settle(300);
  close_card_dialog();
  if (HasFatalFailure()) return;
  open_card_dialog();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(open(corvane::edit_dlog));
  expect_card_buttons_on_screen();
  EXPECT_LE(winfo("rootx", *corvane::edit_dlog) + winfo("width", *corvane::edit_dlog),
            winfo("screenwidth", "."));
}

// The Add Highlight palette dragged partly off the screen opens again wholly on it.
TEST_F(WindowPlacesJourney, AHighlightPaletteLeftPartlyOffTheScreenComesBackOnIt) {
  const std::filesystem::path index = write_fruit_index();
  if (!start_framed()) return;
  answer("tk_getOpenFile", index.string());
  press("Control-o");
  settle(100);
  click_text(corvane::input_text, "1.2");
  press("F7");
  shown(corvane::add_highlights_popup);
  ASSERT_TRUE(open(corvane::add_highlights_popup));
  tk::call({"wm", "geometry", *corvane::add_highlights_popup, "+1240+1000"});
  settle(300);
  click_text(corvane::input_text, "1.2");
  press("F7");
  shown(corvane::add_highlights_popup);
  ASSERT_TRUE(open(corvane::add_highlights_popup));
  const std::string& palette = *corvane::add_highlights_popup;
  EXPECT_LE(winfo("rootx", palette) + winfo("width", palette), winfo("screenwidth", "."));
  EXPECT_LE(winfo("rooty", palette) + winfo("height", palette), winfo("screenheight", "."));
}

// The dialogs that open centred on the main window, by the menu entry that opens each.
struct CentredDialog {
  std::vector<std::string> path;
  const corvane::Handle* handle;
};
const CentredDialog centred_dialogs[] = {
    {{"Configuration", "Settings..."}, &corvane::options_dlog},
    {{"Configuration", "Styles..."}, &corvane::styles_dlog},
    {{"Configuration", "Abbreviations..."}, &corvane::abbrevs_dlog},
    {{"Item", "New Item..."}, &corvane::edit_dlog},
    {{"Edit", "Find..."}, &corvane::find_dlog},
    {{"Tools", "Insert/Delete Pages..."}, &corvane::insert_delete_dlog},
    {{"Tools", "Error Report"}, &corvane::error_dlog},
    {{"Groups", "New Group..."}, &corvane::new_group_dlog},
    {{"Help", "About"}, &corvane::about},
};

// A dialog that opens centred on the main window is centred there at the size it ends up with,
// however much wider than the size it was given the running font makes it; and centred up and
// down too, not lower by the title bar that the manager puts above it.
TEST_F(WindowPlacesJourney, DialogsCentredOnTheMainWindowAreCentredAtTheSizeTheyEndUpWith) {
  if (!start_framed()) return;
  click_edit_pane();
  type("Apples#3\nBananas#5");
  const int middle = winfo("rootx", ".") + winfo("width", ".") / 2;
  const int level = winfo("rooty", ".") + winfo("height", ".") / 2;
  for (const CentredDialog& c : centred_dialogs) {
    const std::string w = open_from_menu(c.path, *c.handle);
    ASSERT_FALSE(w.empty()) << c.path.back();
    EXPECT_LE(std::abs(winfo("rootx", w) + winfo("width", w) / 2 - middle), 1)
        << c.path.back() << " at " << tk::call({"wm", "geometry", w});
    EXPECT_LE(std::abs(winfo("rooty", w) + winfo("height", w) / 2 - level), 1)
        << c.path.back() << " at " << tk::call({"wm", "geometry", w}) << ", the main window at "
        << tk::call({"wm", "geometry", "."});
    close_window(w);
  }
}

// A small main window moved to a corner of the screen: a dialog centred on it, or the help
// window level with its top, opens wholly on the screen, its buttons within reach.
TEST_F(WindowPlacesJourney, DialogsOfAMainWindowInACornerOfTheScreenOpenWhollyOnIt) {
  if (!start_framed()) return;
  click_edit_pane();
  type("Apples#3\nBananas#5");
  const int screen_w = winfo("screenwidth", "."), screen_h = winfo("screenheight", ".");
  // The lower right corner, where a user drags it (the manager's frame takes a little more
  // than the inside), and the upper left.
  const std::string lower_right =
      "+" + std::to_string(screen_w - 610) + "+" + std::to_string(screen_h - 380);
  for (const std::string& corner : {lower_right, std::string("+0+0")}) {
    SCOPED_TRACE(corner);
    tk::call({"wm", "geometry", ".", "600x300" + corner});
    settle(300);
    ASSERT_TRUE(wait_for([] { return winfo("width", ".") == 600 && winfo("height", ".") == 300; }));
    std::vector<CentredDialog> cases(std::begin(centred_dialogs), std::end(centred_dialogs));
    cases.push_back({{"Help", "Help File"}, &corvane::help_window});
    for (const CentredDialog& c : cases) {
      const std::string w = open_from_menu(c.path, *c.handle);
      ASSERT_FALSE(w.empty()) << c.path.back();
      const std::string where = c.path.back() + " at " + tk::call({"wm", "geometry", w});
      const std::optional<fit::Place> frame = fit::frame_place(w);
      ASSERT_TRUE(frame) << where;
      EXPECT_GE(frame->x, 0) << where;
      EXPECT_GE(frame->y, 0) << where;
      EXPECT_LE(winfo("rootx", w) + winfo("width", w), screen_w) << where;
      EXPECT_LE(winfo("rooty", w) + winfo("height", w), screen_h) << where;
      close_window(w);
    }
  }
}

// The help window opens centred across the main window with its top edge, title bar and all,
// level with the main window's, not a title bar and menu bar lower.
TEST_F(WindowPlacesJourney, TheHelpWindowOpensLevelWithTheTopOfTheMainWindow) {
  if (!start_framed()) return;
  click_edit_pane();
  press("F1");
  shown(corvane::help_window);
  ASSERT_TRUE(open(corvane::help_window));
  const std::string& help = *corvane::help_window;
  const auto frame_top = [](const std::string& w) {
    const std::string g = tk::call({"wm", "geometry", w});
    return std::stoi(g.substr(g.rfind('+') + 1));
  };
  EXPECT_EQ(frame_top(help), frame_top(".")) << tk::call({"wm", "geometry", help});
  EXPECT_LE(std::abs(winfo("rootx", help) + winfo("width", help) / 2 -
                     (winfo("rootx", ".") + winfo("width", ".") / 2)),
            1);
}

TEST_F(WindowPlacesJourney, HelpFromTheCardDialogOpensAboveTheDialog) {
  if (!start_framed()) return;
  const auto help_above_dialog = [] {
    return tk::call({"wm", "stackorder", *corvane::help_window, "isabove", *corvane::edit_dlog}) ==
           "1";
  };
  // F1 in the New Item dialog.
  open_card_dialog();
  if (HasFatalFailure()) return;
  press("F1");
  shown(corvane::help_window);
  ASSERT_TRUE(open(corvane::help_window));
  EXPECT_TRUE(help_above_dialog());
  EXPECT_EQ(tk::call({"wm", "state", *corvane::help_window}), "normal");

  // The dialog closed and opened again, the help left open: its Help button.
  close_card_dialog();
  if (HasFatalFailure()) return;
  open_card_dialog();
  if (HasFatalFailure()) return;
  settle(200);
  EXPECT_FALSE(help_above_dialog()) << "the dialog stays on top of the help it did not open";
  // The pointer comes onto the button, then clicks it.
  const std::string help_button = *corvane::edit_dlog + ".control_buttons_frame.help_btn";
  tk::call({"event", "generate", help_button, "<Enter>", "-x", "5", "-y", "5"});
  click(help_button);
  settle(300);
  EXPECT_TRUE(help_above_dialog());
}

// Find & Replace stays on top of the main window; Insert/Delete Pages, opened while it is open,
// comes up above it, not hidden beneath it.
TEST_F(WindowPlacesJourney, InsertDeletePagesOpensAboveFindAndReplace) {
  if (!start_framed()) return;
  open_pages_under_find();
  if (HasFatalFailure()) return;
  EXPECT_EQ(tk::call({"wm", "stackorder", *corvane::insert_delete_dlog, "isabove",
                      *corvane::find_dlog}),
            "1");
  EXPECT_EQ(tk::call({"wm", "stackorder", *corvane::insert_delete_dlog, "isabove", "."}), "1");
}

// The card dialog stays on top of the main window as well: Insert/Delete Pages, opened while it
// is open, comes up above it rather than hidden beneath it.
TEST_F(WindowPlacesJourney, InsertDeletePagesOpensAboveTheCardDialog) {
  if (!start_framed()) return;
  click_edit_pane();
  type("Apples#3\nBananas#5");
  open_card_dialog();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(open(corvane::edit_dlog));
  click_edit_pane();
  menu({"Tools", "Insert/Delete Pages..."});
  shown(corvane::insert_delete_dlog);
  ASSERT_TRUE(open(corvane::insert_delete_dlog));
  EXPECT_EQ(tk::call({"wm", "stackorder", *corvane::insert_delete_dlog, "isabove",
                      *corvane::edit_dlog}),
            "1");
}

// Choosing Insert/Delete Pages again while the dialog is open brings it to the front, also
// when Find & Replace, which stays on top, was raised over it in the meantime.
TEST_F(WindowPlacesJourney, InsertDeletePagesChosenAgainComesBackAboveFindAndReplace) {
  if (!start_framed()) return;
  open_pages_under_find();
  if (HasFatalFailure()) return;
  // Where a click on its title bar leaves Find & Replace: above the dialog.
  tk::call({"raise", *corvane::find_dlog});
  settle(300);
  ASSERT_EQ(tk::call({"wm", "stackorder", *corvane::find_dlog, "isabove",
                      *corvane::insert_delete_dlog}),
            "1");
  click_edit_pane();
  menu({"Tools", "Insert/Delete Pages..."});
  settle(300);
  EXPECT_EQ(tk::call({"wm", "stackorder", *corvane::insert_delete_dlog, "isabove",
                      *corvane::find_dlog}),
            "1");
}

// Kept above Find & Replace or the card dialog, Insert/Delete Pages would cover its own help:
// its Help button and F1 bring the help up above the dialog and above the window on top of the
// main window, and the help stays on the screen when the dialog closes.
class PagesHelpJourney : public WindowPlacesJourney {
 protected:
  void help_above(bool over_card_dialog, bool help_button) {
    if (!start_framed()) return;
    click_edit_pane();
    type("Apples#3\nBananas#5");
    if (over_card_dialog) {
      open_card_dialog();
    } else {
      press("Control-f");
      shown(corvane::find_dlog);
    }
    if (HasFatalFailure()) return;
    const corvane::Handle& neighbour = over_card_dialog ? corvane::edit_dlog : corvane::find_dlog;
    ASSERT_TRUE(open(neighbour));
    click_edit_pane();
    menu({"Tools", "Insert/Delete Pages..."});
    shown(corvane::insert_delete_dlog);
    ASSERT_TRUE(open(corvane::insert_delete_dlog));
    const std::string dialog = *corvane::insert_delete_dlog;
    const std::string help =
        ask_for_help(help_button ? dialog + ".buttons.help" : "", dialog);
    ASSERT_FALSE(help.empty());
    EXPECT_EQ(tk::call({"wm", "stackorder", help, "isabove", dialog}), "1");
    EXPECT_EQ(tk::call({"wm", "stackorder", help, "isabove", *neighbour}), "1");
    help_stays_when_closed(corvane::insert_delete_dlog, dialog);
  }
};

TEST_F(PagesHelpJourney, TheHelpButtonOverTheCardDialog) { help_above(true, true); }
TEST_F(PagesHelpJourney, F1OverFindAndReplace) { help_above(false, false); }

// The help shown from the card dialog, then from Insert/Delete Pages opened over it: when Pages
// closes, the help, which keeps the keyboard focus, stays above the card dialog that is still
// open, rather than going under it.
TEST_F(WindowPlacesJourney, HelpLentOnByTheCardDialogStaysAboveItWhenPagesCloses) {
  if (!start_framed()) return;
  click_edit_pane();
  type("Apples#3\nBananas#5");
  open_card_dialog();
  if (HasFatalFailure()) return;
  focus_on(corvane::main_entry);
  press("F1");
  shown(corvane::help_window);
  ASSERT_TRUE(open(corvane::help_window));
  const std::string help = *corvane::help_window;
  const std::string card = *corvane::edit_dlog;
  ASSERT_EQ(tk::call({"wm", "stackorder", help, "isabove", card}), "1");

  click_edit_pane();
  menu({"Tools", "Insert/Delete Pages..."});
  shown(corvane::insert_delete_dlog);
  ASSERT_TRUE(open(corvane::insert_delete_dlog));
  const std::string pages = *corvane::insert_delete_dlog;
  focus_on(pages);
  press("F1");
  settle(300);
  ASSERT_EQ(tk::call({"wm", "stackorder", help, "isabove", pages}), "1");

  focus_on(pages);
  press("Escape");
  ASSERT_TRUE(wait_for([] { return !open(corvane::insert_delete_dlog); }));
  settle(300);
  ASSERT_TRUE(corvane::edit_dlog_open());
  EXPECT_EQ(winfo("ismapped", help), 1);
  EXPECT_EQ(tk::call({"wm", "stackorder", help, "isabove", card}), "1")
      << "stacking: " << tk::call({"wm", "stackorder", "."});

  // The card dialog closes in its turn: the help goes back to the main window and stays shown.
  close_card_dialog();
  if (HasFatalFailure()) return;
  EXPECT_EQ(tk::call({"wm", "transient", help}), ".");
  EXPECT_EQ(winfo("ismapped", help), 1);
}

// Find & Replace stays on top of the main window: its Help button and F1 bring the help up
// above it, where it can be read, and the help stays on the screen when Find closes.
class FindHelpJourney : public WindowPlacesJourney {
 protected:
  // close_box: Find is closed with the window manager's close box, not with Escape.
  void help_above_find(bool help_button, bool close_box = false) {
    if (!start_framed()) return;
    click_edit_pane();
    type("Apples#3\nBananas#5");
    press("Control-f");
    shown(corvane::find_dlog);
    ASSERT_TRUE(open(corvane::find_dlog));
    const std::string find = *corvane::find_dlog;
    const std::string field = find + ".entry_frame.find_frame.find_entry";
    const std::string help = ask_for_help(help_button ? find + ".button_frame.help_btn" : "", field);
    ASSERT_FALSE(help.empty());
    EXPECT_EQ(tk::call({"wm", "stackorder", help, "isabove", find}), "1");
    if (!close_box) {
      help_stays_when_closed(corvane::find_dlog, field);
      return;
    }
    // What the close box does: the window's own close, or the toolkit's destroy without one.
    tk::eval(
        "set close [wm protocol .find_dlog WM_DELETE_WINDOW]\n"
        "if {$close eq {}} {destroy .find_dlog} else {uplevel #0 $close}");
    ASSERT_TRUE(wait_for([] { return !open(corvane::find_dlog); }));
    settle(300);
    EXPECT_EQ(tk::call({"wm", "transient", help}), ".");
    EXPECT_EQ(winfo("ismapped", help), 1);
    tk::call({"raise", "."});
    settle(300);
    EXPECT_EQ(tk::call({"wm", "stackorder", help, "isabove", "."}), "1");
  }
};

TEST_F(FindHelpJourney, TheHelpButton) { help_above_find(true); }
TEST_F(FindHelpJourney, F1) { help_above_find(false); }
// Closed with the window manager's close box, Find gives the help it was lent back to the main
// window, as Escape does: left with no owner, the help sank beneath the main window at the next
// click there.
TEST_F(FindHelpJourney, TheCloseBoxGivesTheHelpBack) { help_above_find(false, true); }

// The help once shown and closed with Escape is only hidden; shown again from a dialog's F1, it
// comes up above that dialog rather than beneath it.
TEST_F(WindowPlacesJourney, HelpShownAgainFromADialogComesUpAboveIt) {
  if (!start_framed()) return;
  struct Case {
    std::vector<std::string> menu;
    const corvane::Handle* handle;
  };
  const std::vector<Case> cases = {
      {{"Configuration", "Settings..."}, &corvane::options_dlog},
      {{"Configuration", "Styles..."}, &corvane::styles_dlog},
      {{"Configuration", "Function Words..."}, &corvane::fw_dlog},
      {{"Groups", "New Group..."}, &corvane::new_group_dlog},
  };
  // The help built once, from the main window, then closed.
  click_edit_pane();
  press("F1");
  shown(corvane::help_window);
  ASSERT_TRUE(open(corvane::help_window));
  const std::string help = *corvane::help_window;
  for (const Case& c : cases) {
    const std::string where = c.menu.back();
    focus_on(help + ".find_frame.find_entry");
    press("Escape");
    ASSERT_TRUE(wait_for([&] { return winfo("ismapped", help) == 0; })) << where;
    const std::string dialog = open_from_menu(c.menu, *c.handle);
    ASSERT_FALSE(dialog.empty()) << where;
    focus_on(dialog);
    press("F1");
    ASSERT_TRUE(wait_for([&] { return winfo("ismapped", help) == 1; })) << where;
    settle(300);
    EXPECT_EQ(tk::call({"wm", "stackorder", help, "isabove", dialog}), "1") << where;
    close_window(dialog);
  }
}

TEST_F(WindowPlacesJourney, TheHighlightAndGroupPalettesReopenWhereTheyWereLastSeen) {
  const std::filesystem::path index = write_fruit_index();
  if (!start_framed()) return;
  answer("tk_getOpenFile", index.string());
  press("Control-o");
  settle(100);

  // Add Highlight: a click on a card, F7; a click in the edit pane, F7 again, and so on.
  std::vector<Seen> places;
  for (int opening = 0; opening < 5; ++opening) {
    click_text(corvane::input_text, "1.2");
    press("F7");
    places.push_back(shown(corvane::add_highlights_popup));
    EXPECT_EQ(tk::call({"wm", "stackorder", *corvane::add_highlights_popup, "isabove", "."}), "1");
  }
  for (std::size_t i = 1; i < places.size(); ++i)
    EXPECT_EQ(places[i], places[0]) << "Add Highlight, opening " << i + 1;

  // Add to Group, closed with Escape and opened again from the Groups menu.
  places.clear();
  for (int opening = 0; opening < 5; ++opening) {
    click_text(corvane::input_text, "1.2");
    menu({"Groups", "Add Item to Group"});
    places.push_back(shown(corvane::groups_popup));
    ASSERT_TRUE(open(corvane::groups_popup));
    focus_on(*corvane::groups_popup);
    press("Escape");
    ASSERT_TRUE(wait_for([] { return !open(corvane::groups_popup); }));
  }
  for (std::size_t i = 1; i < places.size(); ++i)
    EXPECT_EQ(places[i], places[0]) << "Add to Group, opening " << i + 1;
}

}  // namespace
