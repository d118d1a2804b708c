// The print window and its print job in the running application, with the spooler replaced by a
// recorder that knows two printers.
#include <algorithm>
#include <string>
#include <vector>

#include "corvane/dialogs/dialogs.h"
#include "corvane/settings/settings.h"
#include "support/desktop/desktop.h"
#include "tests/preview/gui_app.h"

namespace {

using namespace corvane;

// print answers with a reason when it refuses a job and with an empty string when it accepts. A
// Spooler made afresh has the system's own behaviour, here that of Linux.
TEST(SystemSpooler, OnLinuxKnowsNoPrinterAndRefusesJobsWithAReason) {
  const desktop::Spooler s;
  EXPECT_TRUE(s.printers().empty());
  EXPECT_EQ(s.default_printer(), "");
  desktop::PrintJob job;
  job.printer = "Office";
  job.text = "alpha#1";
  EXPECT_NE(s.print(job), "");
}

// Runs the print window on Linux by setting platform to win32 and replacing the three calls of the
// global spooler. The recorder keeps each job in jobs and answers with refusal, so a test can read
// what would have been printed and decide how it ends.
class Printing : public preview_gui::App {
 protected:
  const std::string w = ".print_dlog";
  const std::string form = ".print_dlog.form";
  // A printer name with the characters a Tcl script would trip over.
  const std::string shared = "Shared [Colour] \"2nd floor\" $x";
  std::vector<desktop::PrintJob> jobs;
  std::string refusal;  // what the recorder answers a job; empty: accepted

  void SetUp() override {
    App::SetUp();
    platform = "win32";
    // The replacements capture this, so they must not outlive the fixture; TearDown puts a fresh
    // Spooler in their place.
    desktop::spooler.printers = [this] { return std::vector<std::string>{"Office", shared}; };
    desktop::spooler.default_printer = [this] { return shared; };
    desktop::spooler.print = [this](const desktop::PrintJob& job) {
      // The job is recorded before the answer, so a refused one can be inspected as well.
      jobs.push_back(job);
      return refusal;
    };
    // Without a final line end the pane's text can be compared with the job's text exactly.
    set_cards("alpha#1\nbeta#2");
  }
  void TearDown() override {
    desktop::spooler = desktop::Spooler{};
    platform = "linux";
    App::TearDown();
  }
  // The target picks both the window's title and the text to print: "edit" for the edit pane,
  // "errors" for the error report.
  void open(const std::string& target = "edit") {
    print_dialog(std::nullopt, target);
    gui::pump();
  }
  void press_print() {
    tk::call({w + ".buttons.print_btn", "invoke"});
    gui::pump();
  }
};

TEST_F(Printing, TheWindowIsCentredWithItsChoicesPreset) {
  open();
  ASSERT_TRUE(gui::exists(w));
  EXPECT_EQ(gui::title(w), "Print Edit Pane");
  tk::call({"update"});
  // 325x180, or larger where the controls ask for more in the running font.
  const int width = std::max(325, std::stoi(tk::call({"winfo", "reqwidth", w})));
  const int height = std::max(180, std::stoi(tk::call({"winfo", "reqheight", w})));
  EXPECT_EQ(tk::call({"winfo", "width", w}), std::to_string(width));
  EXPECT_EQ(tk::call({"winfo", "height", w}), std::to_string(height));
  // The middles are compared, not the left edges, since the two windows differ in width. Halving
  // drops the remainder (a width of 325 gives 162), hence the tolerance of 2 pixels.
  const int root_mid_x = std::stoi(tk::call({"winfo", "rootx", "."})) +
                         std::stoi(tk::call({"winfo", "width", "."})) / 2;
  // Centred at the size it ends up with, widened for its controls or not.
  const int win_mid_x = std::stoi(tk::call({"winfo", "rootx", w})) + width / 2;
  EXPECT_LE(std::abs(root_mid_x - win_mid_x), 2);

  // The values come back as a Tcl list in which the shared name is quoted, so the list is split by
  // Tcl's own rules before comparing.
  EXPECT_EQ(tk::split_list(tk::call({form + ".printer", "cget", "-values"})),
            (std::vector<std::string>{"Office", shared}));
  // The preset is the default printer, not the first in the list: shared stands second.
  EXPECT_EQ(tk::call({form + ".printer", "get"}), shared);
  EXPECT_EQ(tk::get_var("::corvane::print_orientation"), "portrait");
  EXPECT_EQ(tk::call({form + ".two_sided", "get"}), "Off");
  EXPECT_EQ(tk::split_list(tk::call({form + ".two_sided", "cget", "-values"})),
            (std::vector<std::string>{"Off", "Flip on long edge", "Flip on short edge"}));
  EXPECT_EQ(gui::option(form + ".portrait_radio", "-text"), "Portrait");
  EXPECT_EQ(gui::option(form + ".landscape_radio", "-text"), "Landscape");
  EXPECT_EQ(gui::option(form + ".printer_label", "-text"), "Print to:");
  EXPECT_EQ(gui::option(form + ".two_sided_label", "-text"), "Two-sided printing");
  EXPECT_EQ(gui::option(w + ".buttons.cancel_btn", "-text"), "Cancel");
}

// The landscape choice shows whether the window was remade, since a new one starts at portrait. A
// second open keeps the old title as well; the new target counts only once the window has been
// closed.
TEST_F(Printing, AnOpenWindowIsRaisedNotMadeAgain) {
  open();
  tk::call({form + ".landscape_radio", "invoke"});
  open("errors");
  EXPECT_EQ(gui::title(w), "Print Edit Pane");
  EXPECT_EQ(tk::get_var("::corvane::print_orientation"), "landscape");
  tk::call({w + ".buttons.cancel_btn", "invoke"});
  gui::pump();
  EXPECT_FALSE(gui::exists(w));
  open("errors");
  EXPECT_EQ(gui::title(w), "Print Error Report");
  EXPECT_TRUE(jobs.empty());
}

// Each round prints through a new window, as a successful print closes the old one. The labels in
// the window are mapped to enum values: "Flip on long edge" must reach the spooler as long_edge.
TEST_F(Printing, PrintSendsTheChosenSettingsAndCloses) {
  struct Case {
    const char* orientation_radio;
    const char* two_sided_label;
    desktop::orientation orient;
    desktop::two_sided duplex;
  };
  const Case cases[] = {
      {"portrait_radio", "Off", desktop::orientation::portrait, desktop::two_sided::off},
      {"landscape_radio", "Flip on long edge", desktop::orientation::landscape,
       desktop::two_sided::long_edge},
      {"portrait_radio", "Flip on short edge", desktop::orientation::portrait,
       desktop::two_sided::short_edge},
  };
  for (const Case& c : cases) {
    // Emptied each round, so that a size of 1 means this round sent exactly one job.
    jobs.clear();
    open();
    tk::call({form + "." + c.orientation_radio, "invoke"});
    tk::call({form + ".two_sided", "set", c.two_sided_label});
    // Office is chosen because it is not the default; a job that ignored the choice would name the
    // shared printer.
    tk::call({form + ".printer", "set", "Office"});
    press_print();
    EXPECT_FALSE(gui::exists(w)) << c.two_sided_label;
    ASSERT_EQ(jobs.size(), 1u) << c.two_sided_label;
    EXPECT_EQ(jobs[0].printer, "Office");
    EXPECT_EQ(jobs[0].orient, c.orient) << c.two_sided_label;
    EXPECT_EQ(jobs[0].duplex, c.duplex) << c.two_sided_label;
    EXPECT_EQ(jobs[0].text, "alpha#1\nbeta#2");
  }
  EXPECT_EQ(boxes(), "");
}

// The printed text comes from messages and not from the pane, which still holds the two cards from
// SetUp.
TEST_F(Printing, TheErrorReportPrintsItsMessages) {
  messages = "Line 3: no locator\n";
  open("errors");
  press_print();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].printer, shared);
  EXPECT_EQ(jobs[0].text, "Line 3: no locator\n");
  // messages is shared with the application and outlives the fixture's members, so the test
  // empties it.
  messages.clear();
}

TEST_F(Printing, ReturnReleasedPrintsAndEscapeCancels) {
  open();
  // Tk delivers key events to the window with the focus, so it is forced here before the key is
  // generated.
  tk::call({"focus", "-force", w});
  gui::pump();
  tk::call({"event", "generate", w, "<Escape>"});
  gui::pump();
  EXPECT_FALSE(gui::exists(w));
  EXPECT_TRUE(jobs.empty());

  open();
  tk::call({"focus", "-force", w});
  gui::pump();
  tk::call({"event", "generate", w, "<KeyPress-Return>"});
  // Press and release are both sent, as a real key would; the print is bound to the release.
  tk::call({"event", "generate", w, "<KeyRelease-Return>"});
  gui::pump();
  EXPECT_FALSE(gui::exists(w));
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].printer, shared);
}

// Text of spaces, tabs and line ends does not stop the window from opening. The check comes when
// Print is pressed, and the window closes with the warning.
TEST_F(Printing, BlankTextIsNothingToPrint) {
  set_cards("  \n\t\n");
  open();
  ASSERT_TRUE(gui::exists(w));
  press_print();
  EXPECT_TRUE(jobs.empty());
  EXPECT_NE(boxes().find("There is nothing to print."), std::string::npos);
  EXPECT_NE(boxes().find("-title Print"), std::string::npos);
  EXPECT_FALSE(gui::exists(w));
}

TEST_F(Printing, ARefusedJobIsWarnedWithThePrinterAndTheReason) {
  refusal = "The printer is out of paper.";
  open();
  press_print();
  ASSERT_EQ(jobs.size(), 1u);
  // boxes() is a list of recorded calls and each call is itself a list of arguments, so it is
  // split twice. Comparing all the arguments shows that the brackets, quotes and dollar sign in
  // the printer's name arrive unchanged.
  const std::vector<std::string> box = tk::split_list(tk::split_list(boxes()).at(0));
  const std::vector<std::string> expected = {
      "-parent", ".", "-icon", "warning", "-title", "Print", "-message",
      "Unable to print to " + shared + ".\n\nError: The printer is out of paper."};
  EXPECT_EQ(box, expected);
}

TEST_F(Printing, TheCommandTakesPrinterOrientationModeAndTarget) {
  // The command is called the way the window calls it: printer, orientation, two-sided mode and
  // target, each as a plain word. "short" becomes short_edge.
  tk::call({"::corvane::do_print", "Office", "landscape", "short", "edit"});
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].printer, "Office");
  EXPECT_EQ(jobs[0].orient, desktop::orientation::landscape);
  EXPECT_EQ(jobs[0].duplex, desktop::two_sided::short_edge);

  // A word the window never sends is refused before it reaches the spooler.
  tk::call({"::corvane::do_print", "Office", "sideways", "off", "edit"});
  // Still the one job from before: "sideways" ended in a warning instead of a second job.
  EXPECT_EQ(jobs.size(), 1u);
  EXPECT_NE(boxes().find("Unable to print to Office."), std::string::npos);
}

// platform stays win32 while the spooler is the one Linux has, so the window opens with no printer
// to offer. With an empty name the warning speaks of the default printer.
TEST_F(Printing, WithoutTheWindowsSpoolerTheJobFailsClearly) {
  desktop::spooler = desktop::Spooler{};
  open();
  EXPECT_EQ(tk::call({form + ".printer", "get"}), "");
  press_print();
  EXPECT_NE(boxes().find("Unable to print to the default printer.\n\nError: No Windows print "
                         "spooler"),
            std::string::npos);
}

TEST_F(Printing, OtherSystemsSayPrintingIsWindowsOnly) {
  for (const char* p : {"linux", "darwin"}) {
    platform = p;
    // Emptied for each system, or the second round could pass on the box of the first.
    tk::eval("set ::boxes {}");
    print_dialog();
    gui::pump();
    EXPECT_FALSE(gui::exists(w)) << p;
    EXPECT_NE(boxes().find("available on Windows only"), std::string::npos) << p;
  }
  EXPECT_TRUE(jobs.empty());
}

}  // namespace
