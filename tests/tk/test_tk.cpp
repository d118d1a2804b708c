/*
 * Drives a live Tk through the tk wrapper and checks that words reach Tcl unchanged, that C++
 * exceptions do not stop the event loop, and that key and font helpers behave in real widgets.
 * Tests build widgets with tk::call, let queued events run with gui::pump, then read widget text
 * or Tcl variables back. Some registered commands and the exception handler capture a test's
 * locals by reference, so they are removed before those locals go out of scope.
 */
#include "support/tk/tk.h"

#include <filesystem>
#include <fstream>

#include "tests/gui_fixture/gui_fixture.h"

namespace {

namespace fs = std::filesystem;
using TkTest = gui::GuiTest;

// The NUL is appended as a counted string, because building from a plain literal would stop at it.
// Splitting the literal there also keeps the "b" from being read as another hex digit of \x80.
const std::string non_bmp_and_nul = std::string("a\xF0\x9F\x98\x80") + std::string(1, '\0') +
                                    "b\xC3\xA9\xF0\x90\x8D\x88z";

// Cards that would run, split or substitute if they ever reached a script string.
const std::vector<std::string> hostile_cards = {
    "[exec rm -rf x]",  "{",           "}",          "$var",         "\\",
    "[set pwned 1]",    "a {b c",      "} extra {",  "\\n\\t\\}",    "$::env(HOME)",
    "\"quoted",         "; set pwned 2", "#comment",  "",             non_bmp_and_nul,
};

// Removes its folder when the scope ends, also when a test leaves early. The process id keeps
// concurrent runs apart, but two objects in one process would share the same path.
class ScratchFolder {
 public:
  ScratchFolder() {
    path_ = fs::temp_directory_path() / ("lexmora_tk_" + std::to_string(::getpid()));
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    // With an error_code a failed removal is ignored; the other overload would throw out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST_F(TkTest, CardsGoThroughTheTextWidgetUnchanged) {
  ScratchFolder dir;
  // Bait for the card "[exec rm -rf x]": the working directory moves here, so if that card ever
  // ran, this file would be gone at the end.
  std::ofstream(dir.path() / "x") << "keep";
  std::string old_cwd = tk::call({"pwd"});
  tk::call({"cd", dir.path().string()});
  tk::call({"text", ".t"});
  for (const auto& card : hostile_cards) {
    // Each card starts from an empty widget, so the second insert below must give exactly the card
    // twice.
    tk::call({".t", "delete", "1.0", "end"});
    tk::call({".t", "insert", "end", card});
    EXPECT_EQ(gui::text(".t"), card) << card;
    // The same through the vector form and a tag word.
    tk::call(std::vector<std::string>{".t", "insert", "end", card, "tag"});
    EXPECT_EQ(gui::text(".t"), card + card) << card;
  }
  // Pending events run before the checks, so a script that was only queued would show too.
  gui::pump();
  tk::call({"cd", old_cwd});
  // Two cards would set this variable if evaluated, one to 1 and the other to 2.
  EXPECT_FALSE(tk::get_var("pwned").has_value());
  EXPECT_TRUE(fs::exists(dir.path() / "x"));
}

TEST_F(TkTest, NonBmpAndNulRoundTrip) {
  tk::call({"text", ".t"});
  tk::call({".t", "insert", "end", non_bmp_and_nul});
  EXPECT_EQ(gui::text(".t"), non_bmp_and_nul);
  // Tcl 8.6 counts the two non-BMP characters as two positions each.
  EXPECT_EQ(tk::call({"string", "length", non_bmp_and_nul}), "9");
  // Positions: "a" is 0, the first pair 1 and 2, NUL 3, "b" 4, "é" 5, the second pair 6 and 7, "z"
  // 8.
  EXPECT_EQ(tk::call({".t", "get", "1.4", "1.5"}), "b");

  // Half of a split pair comes back as U+FFFD, never as bytes that are not UTF-8.
  EXPECT_EQ(tk::call({".t", "get", "1.1", "1.2"}), "\xEF\xBF\xBD");
  // Positions 1 and 2 are the second half of one character and the first half of the next. In that
  // order they form no pair, so each becomes its own U+FFFD.
  EXPECT_EQ(tk::call({"string", "range", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "1", "2"}),
            "\xEF\xBF\xBD\xEF\xBF\xBD");

  tk::set_var("round", non_bmp_and_nul);
  EXPECT_EQ(tk::get_var("round"), non_bmp_and_nul);
  EXPECT_EQ(tk::eval("set round"), non_bmp_and_nul);

  // A lone brace and an empty string must be quoted to survive as list elements.
  std::vector<std::string> items = {non_bmp_and_nul, "two words", "{", ""};
  EXPECT_EQ(tk::split_list(tk::make_list(items)), items);

  std::string received;
  // The command's own arguments start at index 1.
  tk::command("echo_word", [&](const tk::Args& a) {
    received = a.at(1);
    return a.at(1);
  });
  EXPECT_EQ(tk::call({"echo_word", non_bmp_and_nul}), non_bmp_and_nul);
  EXPECT_EQ(received, non_bmp_and_nul);
  tk::delete_command("echo_word");
}

TEST_F(TkTest, ThrowingCallbackReachesTheHandlerAndTheLoopGoesOn) {
  std::vector<std::string> reported;
  tk::set_exception_handler([&](const std::exception& e) { reported.push_back(e.what()); });
  tk::command("fails", [](const tk::Args&) -> std::string { throw std::runtime_error("boom"); });
  tk::command("fails_in_tcl", [](const tk::Args&) { return tk::call({"no_such_command_x"}); });
  tk::call({"after", "0", "fails"});
  tk::call({"after", "0", "fails_in_tcl"});
  // Queued after both failing callbacks, so it runs only if the loop survives them.
  tk::call({"after", "0", "set after_ran 1"});
  tk::call({"frame", ".f", "-width", "50", "-height", "50"});
  tk::call({"pack", ".f"});
  // The second command runs only if "fails" returns normally to Tcl despite the exception.
  tk::call({"bind", ".f", "<ButtonPress-1>", "fails; set bind_ran 1"});
  gui::pump();
  gui::click(".f", 5, 5);

  EXPECT_EQ(tk::get_var("after_ran"), "1");
  EXPECT_EQ(tk::get_var("bind_ran"), "1");
  // Two reports come from the timers and one from the click; the direct call further down adds a
  // fourth, after this count.
  ASSERT_EQ(reported.size(), 3u);
  EXPECT_EQ(reported[0], "boom");
  EXPECT_NE(reported[1].find("no_such_command_x"), std::string::npos);
  EXPECT_EQ(reported[2], "boom");
  // A command returns an empty result after a caught exception.
  EXPECT_EQ(tk::call({"fails"}), "");
  // The handler refers to the local vector, so it must not outlive this test.
  tk::set_exception_handler(nullptr);
  tk::delete_command("fails");
  tk::delete_command("fails_in_tcl");
}

TEST_F(TkTest, BreakEventStopsLaterBindTags) {
  tk::call({"text", ".t"});
  tk::call({"pack", ".t"});
  gui::pump();
  tk::command("swallow_x", [](const tk::Args& a) -> std::string {
    if (a.at(1) == "x") throw tk::break_event();
    return "";
  });
  // A binding on the widget itself runs before the Text class binding that inserts the character,
  // so breaking there keeps "x" out.
  tk::call({"bind", ".t", "<KeyPress>", "swallow_x %K"});
  gui::type(".t", "axb");
  EXPECT_EQ(gui::text(".t"), "ab");
  tk::delete_command("swallow_x");
}

// Return in two windows that act on its release; the steps say where each press ("+") and
// release ("-") of Return happens, as the focus window receives it.
TEST_F(TkTest, ReturnReleaseActsOnlyAfterItsPressInTheSameWindow) {
  struct Case {
    const char* what;
    std::vector<std::string> steps;  // "+.a", "-.a", "rebuild .a"
    std::vector<std::string> acted;  // the window and the %K of each action
  };
  const std::vector<Case> cases = {
      {"a whole stroke", {"+.a", "-.a"}, {".a", "Return"}},
      {"a release alone", {"-.a"}, {}},
      {"pressed in another window", {"+.b", "-.a"}, {}},
      {"released in another window first", {"+.a", "-.b", "-.a"}, {}},
      {"a held key", {"+.a", "+.a", "+.a", "-.a"}, {".a", "Return"}},
      {"a window made anew", {"+.a", "rebuild .a", "-.a"}, {}},
      {"one stroke in each", {"+.a", "-.a", "+.b", "-.b"}, {".a", "Return", ".b", "Return"}},
  };
  const auto build = [](const std::string& w) {
    // Destroying a window that does not exist is no error in Tk, so this also serves the first
    // build.
    tk::call({"destroy", w});
    tk::call({"toplevel", w});
    tk::call({"entry", w + ".e"});
    tk::call({"pack", w + ".e"});
    // Each action appends two elements, such as ".a" and "Return", which is why the expected lists
    // are flat.
    tk::bind_return_release(w, tk::make_list({"lappend", "::acted", w}) + " %K");
  };
  for (const Case& c : cases) {
    // New windows for each case drop a press left unreleased: the third case ends with .b still
    // pressed, and the fourth would otherwise act on "-.b".
    build(".a");
    build(".b");
    gui::pump();
    // Cases without an action never append, so the variable must exist for the dereference below.
    tk::set_var("::acted", "");
    for (const std::string& step : c.steps) {
      if (step.rfind("rebuild ", 0) == 0) {
        build(step.substr(8));
        continue;
      }
      // "+.a" becomes ".a.e", the entry inside the window.
      const std::string entry = step.substr(1) + ".e";
      // Tk sends key events to the focus window, so the focus has to move before the event is
      // generated.
      tk::call({"focus", "-force", entry});
      tk::call({"event", "generate", entry, step[0] == '+' ? "<KeyPress>" : "<KeyRelease>",
                "-keysym", "Return"});
      gui::pump();
    }
    EXPECT_EQ(tk::split_list(*tk::get_var("::acted")), c.acted) << c.what;
  }
}

// A text line keeps the accent of a capital, in the fonts the panes use by default: some fonts
// that stand in for them give an ascent no taller than a capital, and the widget clips above it.
TEST_F(TkTest, AnAccentedCapitalKeepsItsAccent) {
  // Provides the "window" photo format, which copies a widget's pixels from the screen.
  tk::eval("package require img::window");
  for (const std::string font : {"{Courier New} 12", "{Times New Roman} 12", "Helvetica 14"}) {
    auto picture = [&](const std::string& w, const std::string& letter) {
      tk::call({"text", w, "-font", font, "-width", "2", "-height", "1", "-borderwidth", "0",
                "-highlightthickness", "0", "-spacing1", std::to_string(tk::accent_room(font))});
      tk::call({w, "insert", "end", letter});
      tk::call({"pack", w});
      // The widget must be drawn before its pixels are copied.
      tk::update();
      const std::string img = tk::call({"image", "create", "photo", "-format", "window", "-data", w});
      const std::string data = tk::call({img, "data"});
      tk::call({"image", "delete", img});
      // Frees the name for the next font and the screen space for the next picture.
      tk::call({"destroy", w});
      return data;
    };
    // Both widgets have the same size and font, so a clipped accent would leave two identical
    // pictures. Each call cleans up after itself, so the order in which the operands are evaluated
    // does not matter.
    const bool same = picture(".accented", "\u00c9") == picture(".bare", "E");
    EXPECT_FALSE(same) << font << ": the accent of \u00c9 is cut off";
  }
}

TEST_F(TkTest, TclErrors) {
  EXPECT_EQ(tk::try_call({"no_such_command_y", "arg"}), std::nullopt);
  EXPECT_EQ(tk::try_call({"string", "toupper", "abc"}), "ABC");
  try {
    tk::call({"no_such_command_y"});
    FAIL() << "no error thrown";
  } catch (const tk::error& e) {
    EXPECT_NE(std::string(e.what()).find("no_such_command_y"), std::string::npos);
  }
  EXPECT_THROW(tk::eval("error {from script}"), tk::error);
  EXPECT_THROW(tk::split_list("a {b"), tk::error);
  // An unset variable gives nullopt here, not an exception.
  EXPECT_FALSE(tk::get_var("never_set_variable").has_value());
  // The interpreter's result is left clean after an error.
  EXPECT_EQ(tk::eval("set ok 1"), "1");
}

TEST_F(TkTest, ListsAndCommandResults) {
  EXPECT_EQ(tk::split_list("a {b c} {}"), (std::vector<std::string>{"a", "b c", ""}));
  // The braces keep "$x" literal if the list is later evaluated as a script.
  EXPECT_EQ(tk::make_list({"a", "b c", "$x"}), "a {b c} {$x}");
  tk::command("join_args", [](const tk::Args& a) {
    std::string out;
    for (std::size_t i = 1; i < a.size(); ++i) out += a[i] + "|";
    return out;
  });
  // Tcl strips the braces and runs [list 4] first, so the command receives "1", "2 3" and "4".
  EXPECT_EQ(tk::eval("join_args 1 {2 3} [list 4]"), "1|2 3|4|");
  tk::delete_command("join_args");
  EXPECT_EQ(tk::try_call({"join_args"}), std::nullopt);
  // Calling init again returns the existing interpreter.
  EXPECT_EQ(tk::init(), tk::interp());
}

}  // namespace
