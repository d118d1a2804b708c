/*
 * Tests a popup list of label rows, each tied to an action, that is worked by pointer or keyboard.
 * Picker::add() turns colours and text into a row, hilite() marks one row by relief and focus and
 * records it in in_focus, and a click or Return runs an action that receives the event. Fixture
 * builds numbered rows whose actions append their index to a shared list, so a test can tell which
 * row fired and how often. The later tests cover failures and actions that destroy the picker
 * while they run.
 */
#include "widgets/picker.h"

#include <memory>

#include "tests/gui_fixture/gui_fixture.h"

namespace {

using PickerTest = gui::GuiTest;
using Opt = std::optional<std::string>;

// The default background of a Tk label, for rows that set none.
std::string default_label_bg() {
  // The probe is destroyed again because Tk refuses to create a second widget under the same path,
  // and several cases call this helper.
  tk::call({"label", ".probe"});
  std::string bg = gui::option(".probe", "-bg");
  tk::call({"destroy", ".probe"});
  return bg;
}

// An absent and an empty string count the same for color and text. A colour fills both background
// and foreground, and a row without text gets "MMMMMM", which then blends into its background as a
// plain swatch. An explicit bg or fg replaces just its own half: red with bg white gives red
// letters on white.
struct RowCase {
  const char* name;
  Opt color, text, bg, fg;
  const char* want_text;
  const char* want_bg;  // nullptr: the toolkit's default
  const char* want_fg;
};

class PickerRowTest : public gui::GuiTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(PickerRowTest, AddBuildsTheRow) {
  const RowCase& c = GetParam();
  Picker p(".");
  p.add(c.color, [](const Picker::Event&) {}, c.text, c.bg, c.fg);
  ASSERT_EQ(p.labs.size(), 1u);
  const std::string& row = p.labs[0];
  EXPECT_EQ(gui::option(row, "-text"), c.want_text);
  EXPECT_EQ(gui::option(row, "-bg"), c.want_bg ? c.want_bg : default_label_bg());
  EXPECT_EQ(gui::option(row, "-fg"), c.want_fg);
  EXPECT_EQ(gui::option(row, "-width"), "16");
  EXPECT_EQ(gui::option(row, "-height"), "1");
  EXPECT_EQ(gui::option(row, "-takefocus"), "1");
  EXPECT_EQ(gui::option(row, "-highlightcolor"), "black");
  EXPECT_EQ(gui::option(row, "-highlightthickness"), "2");
  EXPECT_EQ(tk::call({"winfo", "parent", row}), p.frame);
  // The content frame comes first, so bindings on it run before the row's own. The picker window's
  // path is not among the tags, so keys pressed on a row have to be handled through the tags
  // listed here.
  EXPECT_EQ(tk::split_list(tk::call({"bindtags", row})),
            (std::vector<std::string>{p.frame, row, "Label", ".", "all"}));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PickerRowTest,
    ::testing::Values(
        RowCase{"swatch", "#ffbbff", {}, {}, {}, "MMMMMM", "#ffbbff", "#ffbbff"},
        RowCase{"text_row", {}, "Choose Color...", {}, {}, "Choose Color...", nullptr, "black"},
        RowCase{"empty_colour", "", "Group A", {}, {}, "Group A", nullptr, "black"},
        RowCase{"empty_text", "red", "", {}, {}, "MMMMMM", "red", "red"},
        RowCase{"colour_and_bg", "red", {}, "white", {}, "MMMMMM", "white", "red"},
        RowCase{"colour_and_fg", "red", {}, {}, "blue", "MMMMMM", "red", "blue"},
        RowCase{"tcl_text", {}, "[set pwned 1] {$x} \\", {}, {}, "[set pwned 1] {$x} \\",
                nullptr, "black"}),
    [](const auto& info) { return std::string(info.param.name); });

// A picker of rows whose actions record which row fired.
struct Fixture {
  Picker picker{"."};
  std::vector<int> fired;
  // The actions capture this, so a Fixture has to stay where it was built for as long as its rows
  // can fire.
  explicit Fixture(int rows) {
    for (int i = 0; i < rows; ++i)
      picker.add(std::nullopt, [this, i](const Picker::Event&) { fired.push_back(i); },
                 "Group " + std::to_string(i));
    gui::pump();
  }
  const std::string& row(int i) const { return picker.labs[static_cast<std::size_t>(i)]; }
  // Returns the relief of the rows in order, so one comparison shows both that the marked row is
  // "solid" and that no other row still is.
  std::vector<std::string> reliefs() const {
    std::vector<std::string> out;
    for (const auto& r : picker.labs) out.push_back(gui::option(r, "-relief"));
    return out;
  }
};

TEST_F(PickerTest, RowsStackInTheGridAndFixTheWidth) {
  Picker p(".");
  // top_cell is the grid row that the next add() will fill, so it equals the number of rows added.
  EXPECT_EQ(p.top_cell, 0);
  EXPECT_TRUE(p.labs.empty());
  // A width of 300 is requested before there are rows; adding rows has to override it, and the
  // window ends up 134 wide.
  tk::call({"wm", "geometry", p.path(), "300x40"});
  for (const char* colour : {"red", "green", "blue"}) p.add(colour, [](const Picker::Event&) {});
  EXPECT_EQ(p.top_cell, 3);
  ASSERT_EQ(p.labs.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    auto info = tk::split_list(tk::call({"grid", "info", p.labs[static_cast<std::size_t>(i)]}));
    auto opt = [&](const std::string& key) {
      for (std::size_t k = 0; k + 1 < info.size(); k += 2)
        if (info[k] == key) return info[k + 1];
      return std::string("?");
    };
    EXPECT_EQ(opt("-in"), p.frame);
    EXPECT_EQ(opt("-column"), "0");
    EXPECT_EQ(opt("-row"), std::to_string(i));
    EXPECT_EQ(opt("-padx"), "0");
    EXPECT_EQ(opt("-sticky"), "");
    EXPECT_EQ(gui::option(p.labs[static_cast<std::size_t>(i)], "-bg"),
              (std::vector<std::string>{"red", "green", "blue"})[static_cast<std::size_t>(i)]);
  }
  gui::pump();
  EXPECT_EQ(tk::call({"winfo", "width", p.path()}), "134");
  std::string geometry = tk::call({"wm", "geometry", p.path()});
  // rfind with position 0 is a starts-with test, which leaves the height and the position free.
  EXPECT_EQ(geometry.rfind("134x", 0), 0u) << geometry;
  // Before any mark the rows keep the toolkit's default relief.
  EXPECT_EQ(gui::option(p.labs[0], "-relief"), "flat");
}

TEST_F(PickerTest, PointerAndArrowsMoveTheMark) {
  Fixture f(3);
  // Focus is forced into the picker, so the focus checks below do not depend on which application
  // the window system had active.
  tk::call({"focus", "-force", f.picker.path()});
  tk::call({"event", "generate", f.row(1), "<Enter>"});
  gui::pump();
  EXPECT_EQ(f.reliefs(), (std::vector<std::string>{"flat", "solid", "flat"}));
  EXPECT_EQ(gui::option(f.row(1), "-borderwidth"), "2");
  EXPECT_EQ(tk::call({"focus"}), f.row(1));
  EXPECT_EQ(f.picker.in_focus, 1);

  gui::key(f.row(1), "Down");
  EXPECT_EQ(f.reliefs(), (std::vector<std::string>{"flat", "flat", "solid"}));
  EXPECT_EQ(f.picker.in_focus, 2);
  gui::key(f.row(2), "Down");  // no wrap-around
  EXPECT_EQ(f.picker.in_focus, 2);
  EXPECT_EQ(tk::call({"focus"}), f.row(2));

  f.picker.hilite(0);
  gui::key(f.row(0), "Up");
  EXPECT_EQ(f.picker.in_focus, 0);
  EXPECT_EQ(f.reliefs(), (std::vector<std::string>{"solid", "flat", "flat"}));

  // With three rows the valid indexes are 0 to 2, so 3 is the first one past the end. A call
  // outside the range leaves both mark and in_focus as they were.
  for (int outside : {-1, 3, 100}) {
    f.picker.hilite(outside);
    EXPECT_EQ(f.picker.in_focus, 0) << outside;
    EXPECT_EQ(f.reliefs(), (std::vector<std::string>{"solid", "flat", "flat"})) << outside;
  }
  // Moving the mark by pointer, keys or hilite() runs no action.
  EXPECT_TRUE(f.fired.empty());
}

TEST_F(PickerTest, ClickFiresOnReleaseAndReturnFiresAgain) {
  Fixture f(3);
  tk::call({"event", "generate", f.row(1), "<ButtonPress-1>", "-x", "5", "-y", "5"});
  gui::pump();
  EXPECT_TRUE(f.fired.empty());
  tk::call({"event", "generate", f.row(1), "<ButtonRelease-1>", "-x", "5", "-y", "5"});
  gui::pump();
  EXPECT_EQ(f.fired, std::vector<int>{1});
  gui::key(f.row(1), "Return");
  EXPECT_EQ(f.fired, (std::vector<int>{1, 1}));
}

TEST_F(PickerTest, ReturnOnTheWindowFiresTheMarkedRow) {
  Fixture f(3);
  gui::key(f.picker.path(), "Return");  // nothing marked yet
  EXPECT_TRUE(f.fired.empty());
  f.picker.hilite(2);
  gui::key(f.picker.path(), "Return");
  EXPECT_EQ(f.fired, std::vector<int>{2});
  // Return on another part of the window also fires the marked row, so the mark decides and not
  // the widget that got the key.
  gui::key(f.picker.title_frame, "Return");
  EXPECT_EQ(f.fired, (std::vector<int>{2, 2}));
  f.picker.hilite(0);
  gui::key(f.picker.path(), "Return");
  EXPECT_EQ(f.fired, (std::vector<int>{2, 2, 0}));
}

TEST_F(PickerTest, HandleReturnOnAnEmptyPickerDoesNothing) {
  Picker p(".");
  EXPECT_NO_THROW(p.handle_return());
  EXPECT_NO_THROW(p.hilite(0));
  // in_focus can read 0 while labs is empty, so it must not be used as an index without checking
  // the size.
  EXPECT_EQ(p.in_focus, 0);
}

TEST_F(PickerTest, EscapeOnARowClosesThePicker) {
  Fixture f(2);
  f.picker.hilite(1);
  gui::key(f.row(1), "Escape");
  EXPECT_FALSE(f.picker.exists());
  EXPECT_TRUE(f.fired.empty());
}

TEST_F(PickerTest, UnknownColourAddsNothing) {
  Fixture f(1);
  EXPECT_THROW(f.picker.add("no-such-colour", [](const Picker::Event&) {}), tk::error);
  EXPECT_EQ(f.picker.top_cell, 1);
  EXPECT_EQ(f.picker.labs.size(), 1u);
  // The frame's children are counted as well, since a label created before the colour was rejected
  // could remain in Tk without being listed in labs.
  EXPECT_EQ(tk::split_list(tk::call({"winfo", "children", f.picker.frame})).size(), 1u);
  // The next row takes the free place.
  f.picker.add("blue", [](const Picker::Event&) {});
  EXPECT_EQ(f.picker.top_cell, 2);
}

TEST_F(PickerTest, AnActionMayCloseThePicker) {
  auto p = std::make_unique<Picker>(".");
  // The action reaches the picker through this plain pointer while p keeps the ownership.
  Picker* raw = p.get();
  int calls = 0;
  p->add(std::nullopt, [&](const Picker::Event& e) {
    ++calls;
    EXPECT_EQ(e.widget, raw->labs[0]);
    // The window disappears while its own row's event is still being handled. The C++ object lives
    // on, so the code that runs after the action must cope with widgets that no longer exist.
    tk::call({"destroy", raw->path()});
  }, "Close");
  gui::click(p->labs[0], 3, 3);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(p->exists());
  EXPECT_NO_THROW(p.reset());
}

TEST_F(PickerTest, AThrowingActionIsReportedAndTheLoopGoesOn) {
  std::vector<std::string> reported;
  tk::set_exception_handler([&](const std::exception& e) { reported.push_back(e.what()); });
  Fixture f(2);
  f.picker.add(std::nullopt, [](const Picker::Event&) { throw std::runtime_error("palette"); },
               "Bad");
  gui::click(f.picker.labs[2], 3, 3);
  // The click on a healthy row after the failing one shows that the exception went to the handler
  // and that events are still dispatched.
  gui::click(f.row(0), 3, 3);
  EXPECT_EQ(reported, std::vector<std::string>{"palette"});
  EXPECT_EQ(f.fired, std::vector<int>{0});
  // The handler refers to the local list, so it is removed before that list goes out of scope.
  tk::set_exception_handler(nullptr);
}

}  // namespace
