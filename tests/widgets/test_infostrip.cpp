/*
 * Checks a one-line status strip that joins style, alphabetization, export and group into a single
 * label text. Tests call setters on an InfoStrip and compare the label's text as Tk reports it,
 * while get_group() is checked separately because the text cannot tell an absent group from an
 * empty one. Further tests count how often the label is reconfigured and measure how the strip is
 * laid out below other widgets.
 */
#include "widgets/infostrip.h"

#include <functional>

#include "tests/gui_fixture/gui_fixture.h"

namespace {

using InfoStripTest = gui::GuiTest;

std::string shown(const InfoStrip& s) { return gui::option(s.status_lab, "-text"); }

TEST_F(InfoStripTest, BlankUntilTheFirstSetter) {
  InfoStrip s(".");
  // A new strip shows nothing at all; the captions appear together with the first setter call,
  // even for segments that have no value yet.
  EXPECT_EQ(shown(s), "");
  EXPECT_EQ(s.get_group(), "");
  EXPECT_EQ(gui::option(s.status_lab, "-relief"), "sunken");
  EXPECT_EQ(gui::option(s.status_lab, "-anchor"), "w");
  EXPECT_EQ(gui::option(s.status_lab, "-bd"), "3");
  EXPECT_EQ(gui::option(s.status_lab, "-height"), "1");
  EXPECT_EQ(gui::option(s.path(), "-height"), "28");
  // With propagation off, the label's requested size does not resize the strip, so the configured
  // height of 28 holds.
  EXPECT_EQ(tk::call({"pack", "propagate", s.path()}), "0");
}

struct StatusCase {
  const char* name;
  std::function<void(InfoStrip&)> setters;
  const char* want;
  // Absent, empty and "None" groups all display as "Group: None", so this field checks that
  // get_group() still returns exactly what was set.
  std::optional<std::string> want_group;
};

class InfoStripStatusTest : public gui::GuiTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(InfoStripStatusTest, ShowsTheSegments) {
  InfoStrip s(".");
  GetParam().setters(s);
  EXPECT_EQ(shown(s), GetParam().want);
  EXPECT_EQ(s.get_group(), GetParam().want_group);
}

// A segment without a value is written in two ways: style and alphabetization stay blank, which
// leaves two spaces before the bar, while export and group read None.
INSTANTIATE_TEST_SUITE_P(
    Segments, InfoStripStatusTest,
    ::testing::Values(
        StatusCase{"style_only", [](InfoStrip& s) { s.set_style("Indented"); },
                   "Style: Indented | Alphabetization:  | Export: None | Group: None", ""},
        StatusCase{"all_four",
                   [](InfoStrip& s) {
                     s.set_style("Indented");
                     s.set_alpha("Word-by-word");
                     s.set_export("Text, RTF");
                     s.set_group("");
                   },
                   "Style: Indented | Alphabetization: Word-by-word | Export: Text, RTF | Group: None",
                   ""},
        StatusCase{"empty_export", [](InfoStrip& s) { s.set_export(""); },
                   "Style:  | Alphabetization:  | Export: None | Group: None", ""},
        StatusCase{"absent_group", [](InfoStrip& s) { s.set_group(std::nullopt); },
                   "Style:  | Alphabetization:  | Export: None | Group: None", std::nullopt},
        StatusCase{"group_named_none", [](InfoStrip& s) { s.set_group("None"); },
                   "Style:  | Alphabetization:  | Export: None | Group: None", "None"},
        StatusCase{"group_and_absent_export",
                   [](InfoStrip& s) {
                     s.set_export(std::nullopt);
                     // The group holds characters that are special to Tcl and has to reach the
                     // label unchanged.
                     s.set_group("Chapter [3] {draft} $x");
                   },
                   "Style:  | Alphabetization:  | Export: None | Group: Chapter [3] {draft} $x",
                   "Chapter [3] {draft} $x"},
        StatusCase{"last_value_wins",
                   [](InfoStrip& s) {
                     s.set_alpha("Letter-by-letter");
                     s.set_alpha("Word-by-word");
                     s.set_group("A");
                     s.set_group("B");
                   },
                   "Style:  | Alphabetization: Word-by-word | Export: None | Group: B", "B"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InfoStripTest, EachSetterReconfiguresTheLabelOnce) {
  InfoStrip s(".");
  int configures = 0;
  // The trace hands over the label's full command line, whose second word is the subcommand.
  // Counting only "configure" keeps reads of the label's options out of the total.
  tk::command("count_configure", [&](const tk::Args& a) {
    // An execution trace passes the command line as one list word.
    if (a.size() > 1 && tk::split_list(a[1]).size() > 1 && tk::split_list(a[1])[1] == "configure")
      ++configures;
    return std::string();
  });
  tk::call({"trace", "add", "execution", s.status_lab, "enter", "count_configure"});
  s.set_style("Run-in");
  s.set_alpha("Word-by-word");
  s.set_export("HTML");
  s.set_group("G");
  EXPECT_EQ(configures, 4);
  // The trace goes before the command it calls, as a later use of the label would otherwise invoke
  // a missing command. Both have to go before the function returns because the callback refers to
  // the local counter.
  tk::call({"trace", "remove", "execution", s.status_lab, "enter", "count_configure"});
  tk::delete_command("count_configure");
}

TEST_F(InfoStripTest, SitsBelowWhatWasPackedBeforeAcrossTheWidth) {
  tk::call({"toplevel", ".main"});
  tk::call({"wm", "geometry", ".main", "600x300+0+0"});
  tk::call({"frame", ".main.root"});
  tk::call({"pack", ".main.root", "-fill", "both", "-expand", "1"});
  tk::call({"frame", ".main.root.panes", "-height", "100"});
  tk::call({"pack", ".main.root.panes", "-side", "top", "-fill", "x"});
  InfoStrip s(".main.root");
  s.set_style("Indented");
  gui::pump();
  EXPECT_EQ(tk::call({"winfo", "parent", s.path()}), ".main.root");
  EXPECT_EQ(tk::call({"winfo", "height", s.path()}), "28");
  // The strip keeps a margin of 2 pixels: x is 2, the width is 600 - 2 * 2 = 596, and y is 102,
  // just under the panes of height 100.
  EXPECT_EQ(tk::call({"winfo", "x", s.path()}), "2");
  EXPECT_EQ(tk::call({"winfo", "width", s.path()}), "596");
  EXPECT_EQ(tk::call({"winfo", "y", s.path()}), "102");
  // Narrower than its line, the strip wraps the line and grows to show it whole.
  tk::call({"wm", "geometry", ".main", "300x300+0+0"});
  gui::pump();
  const int height = std::stoi(tk::call({"winfo", "height", s.path()}));
  EXPECT_GT(height, 28);
  // A label at least as high as it asks to be has none of its wrapped lines cut off.
  EXPECT_GE(std::stoi(tk::call({"winfo", "height", s.status_lab})),
            std::stoi(tk::call({"winfo", "reqheight", s.status_lab})));
}

}  // namespace
