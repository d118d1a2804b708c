// Widths in characters as least widths: widgets grow to their text in the running font, and a
// window given a size grows to what its widgets ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>

#include "support/fit/fit.h"
#include "tests/gui_fixture/gui_fixture.h"

namespace {

class Fit : public gui::GuiTest {};

int width_of(const std::string& w) { return std::stoi(gui::option(w, "-width")); }

TEST_F(Fit, TextWidgetsGrowToTheirTextAndKeepTheirWidthAsALeast) {
  tk::call({"toplevel", ".t"});
  struct Case {
    const char* cls;
    const char* text;
    const char* width;
    bool grows;
  };
  const Case cases[] = {
      {"label", "Backup folder", "10", true},
      {"label", "OK", "10", false},
      {"button", "Replace/Next", "10", true},
      {"checkbutton", "Color separators?", "12", true},
      {"radiobutton", "See also under", "11", true},
      {"label", "two\nlines, the second the wider", "8", true},
      {"label", "natural", "0", false},
      {"label", "-starts with a dash and is long", "5", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string w = ".t.w" + std::to_string(n++);
    tk::call({c.cls, w, "-text", c.text, "-width", c.width});
    tk::call({"pack", w});
  }
  fit::fit_window(".t");
  n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string w = ".t.w" + std::to_string(n++);
    const int need = fit::text_chars(gui::option(w, "-font"), c.text);
    if (c.grows) EXPECT_EQ(width_of(w), need);
    else EXPECT_EQ(gui::option(w, "-width"), c.width);
    // The whole text fits the widget's text area, measured in the running font.
    if (width_of(w) > 0) EXPECT_GE(width_of(w), need);
  }
}

TEST_F(Fit, AnOptionMenuHoldsItsWidestChoiceAndAVariableTextCounts) {
  tk::call({"toplevel", ".t"});
  tk::set_var("::fit_test_choice", "Short");
  tk::call({"tk_optionMenu", ".t.menu", "::fit_test_choice", "Short",
            "ISO/IEC-8859-1 (Western Europe)"});
  tk::call({".t.menu", "configure", "-width", "10"});
  tk::set_var("::fit_test_label", "A label that shows a variable's text");
  tk::call({"label", ".t.var", "-textvariable", "::fit_test_label", "-width", "4"});
  // One left at no width would follow its choice, and outgrow its window when a long one is
  // picked.
  tk::set_var("::fit_test_group", "Fruit");
  tk::call({"tk_optionMenu", ".t.free", "::fit_test_group", "Fruit",
            "Fruits of the tropical regions of the southern hemisphere"});
  tk::call({"pack", ".t.menu", ".t.var", ".t.free"});
  fit::grow_to_text(".t");
  EXPECT_GE(width_of(".t.menu"),
            fit::text_chars(gui::option(".t.menu", "-font"), "ISO/IEC-8859-1 (Western Europe)"));
  EXPECT_GE(width_of(".t.free"),
            fit::text_chars(gui::option(".t.free", "-font"),
                            "Fruits of the tropical regions of the southern hemisphere"));
  EXPECT_GE(width_of(".t.var"), fit::text_chars(gui::option(".t.var", "-font"),
                                                "A label that shows a variable's text"));
}

// Many texts measured in one call give the widest one's width; a text that begins with a dash
// is measured as text.
TEST_F(Fit, TheWidestOfManyTextsIsMeasuredAtOnce) {
  const std::string font = "TkDefaultFont";
  const std::vector<std::string> texts = {"ox", "-displayof", "throughout", "\u00e9t\u00e9", "{"};
  int widest = 0;
  for (const std::string& t : texts) widest = std::max(widest, fit::text_chars(font, t));
  EXPECT_EQ(fit::widest_text_chars(font, texts), widest);
  EXPECT_EQ(fit::widest_text_chars(font, {}), 0);
}

TEST_F(Fit, AWindowGivenASizeGrowsToItsWidgetsAndKeepsItsPlace) {
  tk::call({"toplevel", ".t"});
  tk::call({"wm", "geometry", ".t", "120x40+30+40"});
  tk::call({"label", ".t.l", "-text", "A text far wider than one hundred and twenty pixels"});
  tk::call({"pack", ".t.l"});
  fit::fit_window(".t");
  gui::pump();
  const int req = std::stoi(tk::call({"winfo", "reqwidth", ".t"}));
  EXPECT_GT(req, 120);
  EXPECT_EQ(tk::call({"wm", "geometry", ".t"}), std::to_string(req) + "x40+30+40");

  // A window larger than its widgets keeps its size.
  tk::call({"toplevel", ".u"});
  tk::call({"wm", "geometry", ".u", "500x300+10+20"});
  tk::call({"label", ".u.l", "-text", "small"});
  tk::call({"pack", ".u.l"});
  fit::fit_window(".u");
  gui::pump();
  EXPECT_EQ(tk::call({"wm", "geometry", ".u"}), "500x300+10+20");
}

// A window centred on another and then grown to its widgets stays centred at its new size; one
// centred across keeps its top edge where it was put. Either is kept on the screen; a window at
// a place of its own is left there.
TEST_F(Fit, AGrownWindowKeepsWhatItWasPlacedBy) {
  struct Case {
    fit::Keep keep;
    std::string given;
    bool centre_x, centre_y;
  };
  const int screen_w = std::stoi(tk::call({"winfo", "screenwidth", "."}));
  const int screen_h = std::stoi(tk::call({"winfo", "screenheight", "."}));
  const std::string past_the_corner =
      "120x20+" + std::to_string(screen_w - 100) + "+" + std::to_string(screen_h - 10);
  const Case cases[] = {
      {fit::Keep::corner, "120x20+300+200", false, false},
      {fit::Keep::middle, "120x20+300+200", true, true},
      {fit::Keep::top_middle, "120x20+300+200", true, false},
      {fit::Keep::middle, "120x20+-10+5", true, true},
      {fit::Keep::middle, past_the_corner, true, true},
      {fit::Keep::top_middle, past_the_corner, true, false},
      {fit::Keep::corner, "120x20+-10+5", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    tk::call({"toplevel", ".t"});
    tk::call({"wm", "geometry", ".t", c.given});
    tk::call({"label", ".t.l", "-text", "A text far wider than one hundred and twenty pixels",
              "-pady", "30"});
    tk::call({"pack", ".t.l"});
    const fit::Place given = *fit::frame_place(".t");
    fit::fit_window(".t", c.keep);
    gui::pump();
    const int w = std::stoi(tk::call({"winfo", "reqwidth", ".t"}));
    const int h = std::stoi(tk::call({"winfo", "reqheight", ".t"}));
    ASSERT_GT(w, 120);
    ASSERT_GT(h, 20);
    int x = c.centre_x ? given.x - (w - 120) / 2 : given.x;
    int y = c.centre_y ? given.y - (h - 20) / 2 : given.y;
    if (c.keep != fit::Keep::corner) {
      x = std::max(0, std::min(x, screen_w - w));
      y = std::max(0, std::min(y, screen_h - h));
    }
    EXPECT_EQ(tk::call({"wm", "geometry", ".t"}), std::to_string(w) + "x" + std::to_string(h) +
                                                      "+" + std::to_string(x) + "+" +
                                                      std::to_string(y));
    tk::call({"destroy", ".t"});
  }
}

TEST_F(Fit, CentredOverAnotherWindow) {
  tk::call({"wm", "geometry", ".", "600x400+100+50"});
  tk::call({"toplevel", ".t"});
  tk::call({"label", ".t.l", "-text", "About", "-padx", "40", "-pady", "20"});
  tk::call({"pack", ".t.l"});
  gui::pump();
  fit::centre_over(".t", ".");
  gui::pump();
  const auto at = [](const char* what, const char* w) {
    return std::stoi(tk::call({"winfo", what, w}));
  };
  const int mid_x = at("rootx", ".") + at("width", ".") / 2;
  const int mid_y = at("rooty", ".") + at("height", ".") / 2;
  EXPECT_LE(std::abs(at("rootx", ".t") + at("width", ".t") / 2 - mid_x), 2);
  EXPECT_LE(std::abs(at("rooty", ".t") + at("height", ".t") / 2 - mid_y), 2);
}

// The place that "wm geometry" takes back, for windows off the left or top edge too; a place
// counted from the right or bottom edge is none, as "+X+Y" would not give it back.
TEST_F(Fit, TheFramePlaceIsThePlaceTheGeometryGivesBack) {
  tk::call({"toplevel", ".t"});
  tk::call({"label", ".t.l", "-text", "Add Highlight"});
  tk::call({"pack", ".t.l"});
  const auto place_after = [](const std::string& geometry) {
    tk::call({"wm", "geometry", ".t", geometry});
    gui::pump();
    return fit::frame_place(".t");
  };
  for (const auto& [geometry, x, y] : {std::tuple{"+346+395", 346, 395},
                                       std::tuple{"200x100+5+7", 5, 7},
                                       std::tuple{"+-12+40", -12, 40},
                                       std::tuple{"+30+-8", 30, -8}}) {
    const auto place = place_after(geometry);
    ASSERT_TRUE(place) << geometry;
    EXPECT_EQ(place->x, x) << geometry;
    EXPECT_EQ(place->y, y) << geometry;
  }
  EXPECT_FALSE(place_after("-0+0")) << tk::call({"wm", "geometry", ".t"});
  EXPECT_FALSE(place_after("+0-0")) << tk::call({"wm", "geometry", ".t"});
  tk::call({"destroy", ".t"});
  EXPECT_FALSE(fit::frame_place(".t"));
}

}  // namespace

TEST(OnScreen, AWindowOffTheScreenComesBackWhollyOnIt) {
  struct Case {
    fit::Place at, want;
  };
  for (const Case& c : {Case{{100, 200}, {100, 200}}, {{1100, 900}, {680, 624}},
                        {{-50, -20}, {0, 0}}, {{680, 624}, {680, 624}}, {{2000, -5}, {680, 0}}}) {
    const fit::Place got = fit::on_screen(c.at, 600, 400, 1280, 1024);
    EXPECT_EQ(got.x, c.want.x) << c.at.x << "," << c.at.y;
    EXPECT_EQ(got.y, c.want.y) << c.at.x << "," << c.at.y;
  }
  // Larger than the screen: its upper-left corner on it.
  const fit::Place big = fit::on_screen({300, 300}, 1600, 1200, 1280, 1024);
  EXPECT_EQ(big.x, 0);
  EXPECT_EQ(big.y, 0);
}
