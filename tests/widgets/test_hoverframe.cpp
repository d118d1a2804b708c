/*
 * Exercises an undecorated Tk window that a grip moves and Escape closes. The tests create
 * HoverFrame objects under the root window, send events to their widgets and read the outcome back
 * from Tk, so they check what the toolkit really holds. Tk carries out geometry and mapping
 * changes in its event loop, which is why place() and other steps run gui::pump() before anything
 * is measured. The optional x and y members hold the press point while a drag lasts: they are
 * empty before the press and again after the release.
 */
#include "widgets/hoverframe.h"

#include <memory>

#include "tests/gui_fixture/gui_fixture.h"

namespace {

using HoverFrameTest = gui::GuiTest;

// std::stoi throws on a reply that does not start with a number, so this suits numeric queries
// such as x and y, not ones that return a path.
int winfo(const std::string& what, const std::string& w) {
  return std::stoi(tk::call({"winfo", what, w}));
}

// Places the window and waits until Tk reports it there.
void place(const HoverFrame& h, int left, int top) {
  // The plus sign stays in front of a negative offset: "+-12" means 12 pixels beyond the left
  // edge, while "-12" would be measured from the right edge of the screen.
  tk::call({"wm", "geometry", h.path(), "+" + std::to_string(left) + "+" + std::to_string(top)});
  gui::pump();
}

TEST_F(HoverFrameTest, ConstructionBuildsTheDecorations) {
  HoverFrame h(".", {"-background", "white"});
  gui::pump();
  EXPECT_EQ(tk::call({"winfo", "toplevel", h.path()}), h.path());
  EXPECT_EQ(tk::call({"winfo", "ismapped", h.path()}), "1");
  EXPECT_EQ(tk::call({"wm", "overrideredirect", h.path()}), "1");
  EXPECT_EQ(gui::option(h.path(), "-background"), "white");
  EXPECT_EQ(gui::option(h.path(), "-borderwidth"), "2");
  EXPECT_EQ(gui::option(h.path(), "-relief"), "ridge");
  EXPECT_EQ(gui::option(h.path(), "-pady"), "2");
  EXPECT_EQ(gui::option(h.grip, "-bitmap"), "gray25");
  EXPECT_EQ(gui::option(h.grip, "-text"), "");
  EXPECT_EQ(gui::option(h.label, "-text"), "");
  EXPECT_EQ(tk::call({"winfo", "children", h.frame}), "");
  // pack slaves lists widgets in packing order, so comparing the whole string also proves that the
  // grip comes before the label.
  EXPECT_EQ(tk::call({"pack", "slaves", h.title_frame}), h.grip + " " + h.label);
  EXPECT_EQ(tk::call({"pack", "slaves", h.path()}), h.title_frame + " " + h.frame);
  auto info = [](const std::string& w) { return tk::split_list(tk::call({"pack", "info", w})); };
  // pack info answers with a flat list of alternating options and values, hence the step of two. A
  // missing option yields "?", which fails the expectation instead of reading past the end.
  auto opt = [](const std::vector<std::string>& i, const std::string& key) {
    for (std::size_t k = 0; k + 1 < i.size(); k += 2)
      if (i[k] == key) return i[k + 1];
    return std::string("?");
  };
  EXPECT_EQ(opt(info(h.title_frame), "-anchor"), "w");
  EXPECT_EQ(opt(info(h.title_frame), "-fill"), "none");
  EXPECT_EQ(opt(info(h.grip), "-side"), "left");
  EXPECT_EQ(opt(info(h.grip), "-fill"), "y");
  EXPECT_EQ(opt(info(h.label), "-expand"), "1");
  EXPECT_EQ(opt(info(h.frame), "-side"), "top");
  EXPECT_EQ(opt(info(h.frame), "-fill"), "none");
  EXPECT_FALSE(h.x.has_value());
  EXPECT_FALSE(h.y.has_value());
}

TEST_F(HoverFrameTest, SetTitleTouchesOnlyTheLabelText) {
  HoverFrame h(".");
  h.set_title("Add to Group");
  EXPECT_EQ(gui::option(h.label, "-text"), "Add to Group");
  // Brackets, a dollar sign and an unbalanced brace would run or break a script if the title were
  // pasted into one. The variable pwned staying unset shows that the title travels as plain data.
  h.set_title("[set pwned 1] {$x");
  EXPECT_EQ(gui::option(h.label, "-text"), "[set pwned 1] {$x");
  h.set_title("");
  EXPECT_EQ(gui::option(h.label, "-text"), "");
  EXPECT_EQ(gui::option(h.grip, "-bitmap"), "gray25");
  EXPECT_FALSE(tk::get_var("pwned").has_value());
}

// The window is expected to move by motion minus press. For right_and_up that is 100 + 13 - 3 =
// 110 and 200 + 2 - 4 = 198; for past_left_edge it is 5 + 3 - 20 = -12, so a position off the
// screen is kept and not clamped.
struct DragCase {
  const char* name;
  int left, top;    // window before the drag
  int px, py;       // press inside the grip
  int mx, my;       // motion inside the grip
  int want_left, want_top;
  const char* geometry_position;
};

class HoverFrameDragTest : public gui::GuiTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(HoverFrameDragTest, GripMovesTheWindow) {
  const DragCase& c = GetParam();
  HoverFrame h(".");
  h.set_title("Palette");
  place(h, c.left, c.top);
  // The expected positions are worked out from this start, so the test stops here if the window
  // did not get there.
  ASSERT_EQ(winfo("x", h.path()), c.left);
  gui::drag(h.grip, c.px, c.py, c.mx, c.my, 1);
  EXPECT_EQ(winfo("x", h.path()), c.want_left);
  EXPECT_EQ(winfo("y", h.path()), c.want_top);
  // The reply starts with the window's size, which depends on the font, so the position is
  // searched for inside it.
  std::string geometry = tk::call({"wm", "geometry", h.path()});
  EXPECT_NE(geometry.find(c.geometry_position), std::string::npos) << geometry;
  EXPECT_FALSE(h.x.has_value());
  EXPECT_FALSE(h.y.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Drags, HoverFrameDragTest,
    ::testing::Values(DragCase{"right_and_up", 100, 200, 3, 4, 13, 2, 110, 198, "+110+198"},
                      DragCase{"past_left_edge", 5, 50, 20, 5, 3, 5, -12, 50, "+-12+50"},
                      DragCase{"no_motion", 40, 40, 5, 5, 5, 5, 40, 40, "+40+40"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HoverFrameTest, MotionsFollowThePointerStepByStep) {
  HoverFrame h(".");
  place(h, 100, 100);
  tk::call({"event", "generate", h.grip, "<ButtonPress-1>", "-x", "4", "-y", "4"});
  EXPECT_EQ(h.x, 4);
  EXPECT_EQ(h.y, 4);
  // The grip travels with the window, so each motion is measured from the press point again.
  for (int step = 0; step < 3; ++step) {
    // State 256 is Tk's mask for a held first button. Each motion adds 9 - 4 = 5 across and 6 - 4
    // = 2 down, so three of them lead from 100,100 to 115,106.
    tk::call({"event", "generate", h.grip, "<Motion>", "-x", "9", "-y", "6", "-state", "256"});
    gui::pump();
  }
  tk::call({"event", "generate", h.grip, "<ButtonRelease-1>", "-x", "4", "-y", "4"});
  EXPECT_EQ(winfo("x", h.path()), 115);
  EXPECT_EQ(winfo("y", h.path()), 106);
}

TEST_F(HoverFrameTest, OnlyTheGripDrags) {
  HoverFrame h(".");
  h.set_title("Find Highlights");
  tk::call({"label", h.frame + ".content", "-text", "content"});
  tk::call({"pack", h.frame + ".content"});
  place(h, 60, 70);
  // A widget's default bind tags include its toplevel, so a drag binding placed on the window
  // would also fire for the label and the content. These widgets prove that the binding belongs to
  // the grip alone.
  for (const std::string& w : {h.label, h.frame, h.frame + ".content", h.path(), h.title_frame}) {
    gui::drag(w, 2, 2, 30, 30, 1);
    EXPECT_EQ(winfo("x", h.path()), 60) << w;
    EXPECT_EQ(winfo("y", h.path()), 70) << w;
  }
  // A motion with the button held but no press on the grip moves nothing.
  tk::call({"event", "generate", h.grip, "<Motion>", "-x", "30", "-y", "30", "-state", "256"});
  gui::pump();
  EXPECT_EQ(winfo("x", h.path()), 60);
}

struct EscapeCase {
  const char* name;
  bool frame_tags_first;  // the widget's bind tags begin with the content frame, as picker rows
};

class HoverFrameEscapeTest : public gui::GuiTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(HoverFrameEscapeTest, EscapeClosesTheWindow) {
  HoverFrame h(".");
  std::string entry = h.frame + ".entry";
  tk::call({"entry", entry});
  tk::call({"pack", entry});
  // The replacement list leaves out the window's own path, so a binding on the window alone would
  // not see a key pressed in this entry.
  if (GetParam().frame_tags_first)
    tk::call({"bindtags", entry, tk::make_list({h.frame, entry, "Entry", ".", "all"})});
  gui::pump();
  gui::key(entry, "Escape");
  EXPECT_FALSE(h.exists());
}

INSTANTIATE_TEST_SUITE_P(Tags, HoverFrameEscapeTest,
                         ::testing::Values(EscapeCase{"default_tags", false},
                                           EscapeCase{"frame_tags", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HoverFrameTest, EscapeOnTheWindowItself) {
  HoverFrame h(".");
  gui::pump();
  gui::key(h.path(), "Escape");
  EXPECT_FALSE(h.exists());
}

TEST_F(HoverFrameTest, ObjectAndWindowLifetimes) {
  auto h = std::make_unique<HoverFrame>(".");
  // The path is copied out first because the object is gone after the reset, while Tk still has to
  // be asked about the name.
  std::string path = h->path();
  h.reset();
  EXPECT_EQ(tk::call({"winfo", "exists", path}), "0");

  // The window destroyed first: the object still answers and goes away quietly.
  auto g = std::make_unique<HoverFrame>(".");
  tk::call({"destroy", g->path()});
  EXPECT_FALSE(g->exists());
  EXPECT_NO_THROW(g.reset());

  // Two windows get two names.
  HoverFrame a("."), b(".");
  EXPECT_NE(a.path(), b.path());
}

}  // namespace
