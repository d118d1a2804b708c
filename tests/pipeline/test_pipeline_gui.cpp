// The toolkit side of the pipeline in a real Tk interpreter: the export command's boxes and folder
// chooser, the statistics box, and the error marks on an edit pane.
#include <filesystem>

#include "corvane/shell/shell.h"
#include "pipeline_test_util.h"
#include "tests/gui_fixture/gui_fixture.h"

using namespace pipeline_test;
using Lines = std::vector<std::string>;

namespace {

// Word after an option in a recorded dialog call ("" when absent).
std::string opt(const tk::Args& call, const std::string& name) {
  // Starts at word 1, so word 0 is not matched, and stops one short of the end, so an option with
  // no word after it counts as absent.
  for (std::size_t i = 1; i + 1 < call.size(); ++i)
    if (call[i] == name) return call[i + 1];
  return "";
}

// Rebuilds a card line from each record for the services.serialize hook: the levels joined by ">",
// then the first target that is set, tried in the order below. Main "A", sub "b" and pages "1"
// give "A>b#1". A level that is set but empty still adds its ">", and a record with both pages and
// roman locators shows just the pages.
std::vector<std::string> serialize_records(const std::vector<Entry>& records) {
  std::vector<std::string> out;
  for (const Entry& e : records) {
    std::string s = e.main.value_or("");
    if (e.sub) s += ">" + *e.sub;
    if (e.subsub) s += ">" + *e.subsub;
    if (e.pages) s += "#" + *e.pages;
    else if (e.rom) s += "#" + *e.rom;
    else if (e.see) s += "=" + *e.see;
    else if (e.also) s += "+" + *e.also;
    else if (e.alsounder) s += "<<" + *e.alsounder;
    else if (e.under) s += "<" + *e.under;
    out.push_back(s);
  }
  return out;
}

// The error text with the two ends of the marked stretch, as "line.column" positions that the pane
// itself has worked out.
struct Mark {
  std::string text, start, end;
};

}  // namespace

// Gives each test a real text widget as the edit pane and known settings. The base SetUp comes
// first because the widget needs its interpreter, and the base TearDown comes last for the same
// reason in reverse.
class PipelineGui : public gui::GuiTest {
 protected:
  void SetUp() override {
    gui::GuiTest::SetUp();
    corvane::locator_style = "single";
    corvane::range_sep_str = "\u2013";
    corvane::conflate = false;
    corvane::platform = "linux";
    corvane::messages.clear();
    corvane::final_messages.clear();
    saved_root_ = corvane::root;
    saved_input_ = corvane::input_text;
    corvane::root = ".";
    tk::call({"text", ".pane"});
    corvane::input_text = ".pane";
    // With every format off, a test that exports must switch on the one it wants. The old values
    // are kept by position in the table, and TearDown walks the same table to put them back.
    for (const corvane::ExportFormat& f : corvane::export_formats()) {
      switches_.push_back(*f.enabled);
      *f.enabled = false;
    }
    // Kept whole because tests replace hooks with lambdas that hold references to their own
    // locals; those must not stay installed once the test body has returned.
    services_ = corvane::pipeline_services;
    boxes_ = &gui::answer_dialog("tk_messageBox", "ok");
  }
  void TearDown() override {
    std::size_t i = 0;
    for (const corvane::ExportFormat& f : corvane::export_formats()) {
      *f.enabled = switches_[i++];
      // An empty writer replaces whatever a test registered, for the same reason: the test's
      // writer refers to locals that are gone by now.
      corvane::register_export_writer(f.writer, {});
    }
    corvane::pipeline_services = services_;
    corvane::root = saved_root_;
    corvane::input_text = saved_input_;
    saved_.restore();
    corvane::export_path.clear();
    gui::GuiTest::TearDown();
  }
  void set_pane(const std::string& text) {
    // Clearing first makes each call replace the pane's text. Tk keeps a final newline of its own,
    // so text ending in "\n" leaves an empty last line.
    tk::call({".pane", "delete", "1.0", "end"});
    tk::call({".pane", "insert", "1.0", text});
  }
  // Folder answers in order; "" once they run out.
  gui::DialogRecord& answer_folders(Lines answers) {
    // The queue must outlive this function, and any copies of the lambda must draw from the same
    // one, hence the shared pointer. An empty answer is what Tk's chooser gives when the user
    // cancels.
    auto left = std::make_shared<Lines>(std::move(answers));
    return gui::answer_dialog("tk_chooseDirectory", [left](const tk::Args&) {
      if (left->empty()) return std::string();
      std::string a = left->front();
      left->erase(left->begin());
      return a;
    });
  }
  // Needs at least one box to have been shown; back() on an empty list is undefined.
  const tk::Args& last_box() const { return boxes_->calls.back(); }

  Saved saved_;
  std::vector<bool> switches_;
  corvane::PipelineServices services_;
  std::string saved_root_, saved_input_;
  gui::DialogRecord* boxes_ = nullptr;
};

TEST_F(PipelineGui, StatisticsBoxShowsTheCounts) {
  // "A" stands on three cards but counts once: main headings A and D, subheading b and
  // sub-subheading c make the 4 in total.
  set_pane("A#1\nA>b#2\nA>b>c#3\nD#4\n");
  corvane::cur_path.reset();  // statistics work for an untitled index
  gui::DialogRecord& chooser = answer_folders({});
  corvane::export_(true);
  ASSERT_EQ(boxes_->calls.size(), 1u);
  EXPECT_EQ(opt(last_box(), "-title"), "Statistics");
  EXPECT_EQ(opt(last_box(), "-icon"), "info");
  EXPECT_EQ(opt(last_box(), "-message"),
            "There are 4 headings in total.\nThere are 2 main headings.\n"
            "There are 1 subheadings.\nThere are 1 sub-subheadings.");
  // Statistics write no file, so no folder is asked for and export_path stays empty.
  EXPECT_TRUE(chooser.calls.empty());
  EXPECT_EQ(corvane::export_path, "");
  // Counting runs no checks: "A" has pages and subentries, yet nothing is reported.
  EXPECT_EQ(corvane::messages, "");

  // No valid card: the pipeline counts nothing, and the command says so.
  set_pane("no separator\n");
  corvane::export_(true);
  ASSERT_EQ(boxes_->calls.size(), 2u);
  EXPECT_EQ(opt(last_box(), "-title"), "Statistics");
  EXPECT_EQ(opt(last_box(), "-message"),
            "No valid index items were found. Please enter some valid content and try again.");

  // Called directly with an empty tree, do_stats gives the same message itself, with a warning
  // icon.
  corvane::do_stats({});
  EXPECT_EQ(opt(last_box(), "-title"), "Statistics");
  EXPECT_EQ(opt(last_box(), "-icon"), "warning");
  EXPECT_EQ(opt(last_box(), "-message"),
            "No valid index items were found. Please enter some valid content and try again.");
}

TEST_F(PipelineGui, ExportPreconditions) {
  gui::DialogRecord& chooser = answer_folders({});
  set_pane("A#1\n");
  corvane::cur_path.reset();
  corvane::export_();
  EXPECT_EQ(opt(last_box(), "-title"), "Export");
  EXPECT_EQ(opt(last_box(), "-message"), "Please save the input and try again.");
  // A path of blanks counts as unsaved, just like no path at all.
  corvane::cur_path = "   ";
  corvane::export_();
  EXPECT_EQ(opt(last_box(), "-message"), "Please save the input and try again.");

  // Now that a path is set, the check for a blank pane is what stops the command, for export and
  // statistics alike; spaces, tabs and newlines alone count as blank.
  corvane::cur_path = "/tmp/book.lmx";
  for (bool stats : {false, true}) {
    set_pane(" \n\t\n");
    corvane::export_(stats);
    EXPECT_EQ(opt(last_box(), "-title"), stats ? "Statistics" : "Export");
    EXPECT_EQ(opt(last_box(), "-message"),
              "The input is blank. Please open an index input file or\nenter one or more lines "
              "in the edit pane and try again.");
  }
  // None of the refusals above got as far as asking for a folder.
  EXPECT_TRUE(chooser.calls.empty());

  // A cancelled chooser ends the command silently, before the pipeline runs.
  const std::size_t boxes = boxes_->calls.size();
  set_pane("A#1\n");
  // A marker text: were the pipeline to run after the cancel, it would not be left as it is.
  corvane::messages = "earlier\n";
  corvane::export_();
  EXPECT_EQ(chooser.calls.size(), 1u);
  EXPECT_EQ(opt(chooser.calls[0], "-title"),
            "Select a folder in which to save the exported file(s)");
  EXPECT_EQ(boxes_->calls.size(), boxes);
  EXPECT_EQ(corvane::messages, "earlier\n");
}

TEST_F(PipelineGui, InvalidCardsShowTheChooserThenTheWarning) {
  std::string folder = testing::TempDir();
  answer_folders({folder});
  corvane::cur_path = "/tmp/book.lmx";
  set_pane("no separator\n>also bad\n");
  corvane::export_();
  // The folder is stored before the cards are read, so it stays set even though no card turns out
  // to be valid.
  EXPECT_EQ(corvane::export_path, folder);
  EXPECT_EQ(opt(last_box(), "-message"),
            "No valid index items were found. Please enter some valid content and try again.");
}

TEST_F(PipelineGui, ExportRunsTheWritersAndReports) {
  std::string folder = testing::TempDir();
  // Two answers, because both exports below ask for a folder, including the first, which then
  // stops for want of a format.
  answer_folders({folder, folder});
  corvane::cur_path = "/books/my.index.lmx";
  set_pane("Apples#1\nPears#2\n");
  corvane::export_();
  EXPECT_EQ(opt(last_box(), "-message"),
            "You haven't chosen any export formats. Please click\nConfiguration > Settings > "
            "Export to choose formats.");

  corvane::export_text = true;
  std::string written;
  // The writer stands in for the real one under the name the text format looks up. It writes no
  // file: it adds its line to final_messages, which export shows in the box and repeats in the
  // error report.
  corvane::register_export_writer("do_text", [&](const corvane::Tree& tree) {
    written = corvane::export_path + "/" + *corvane::get_basename() + ".txt";
    corvane::final_messages += "Plain text index written to " + written + "\n";
    EXPECT_EQ(tree.size(), 2u);
  });
  int refreshed = 0;
  corvane::pipeline_services.update_error_report = [&] { ++refreshed; };
  corvane::export_();
  // Just the last extension is dropped from the input's name: "my.index.lmx" gives "my.index".
  EXPECT_EQ(written, folder + "/my.index.txt");
  EXPECT_EQ(opt(last_box(), "-title"), "Export");
  EXPECT_EQ(opt(last_box(), "-icon"), "info");
  EXPECT_EQ(opt(last_box(), "-message"),
            "Plain text index written to " + written +
                "\n\nFor more information please click Tools > Error Report.\n"
                "To choose export formats, click Configuration > Settings > Export.");
  // The time of the export varies from run to run, so the report is compared at its start and its
  // end.
  EXPECT_TRUE(corvane::messages.starts_with("No problems were found.\n\nExport completed at "));
  EXPECT_TRUE(corvane::messages.ends_with("\nPlain text index written to " + written + "\n"));
  EXPECT_GE(refreshed, 1);
}

TEST_F(PipelineGui, ProgramFoldersAreRefusedOnWindowsOnly) {
  corvane::cur_path = "/books/b.lmx";
  set_pane("A#1\n");
  corvane::platform = "win32";
  // The second answer differs in case and has the "(x86)" ending, and is refused as well. The
  // third call finds the queue empty and so cancels, which ends the loop.
  gui::DialogRecord& chooser = answer_folders({"C:/Program Files/x", "c:/program files (x86)"});
  corvane::export_();
  ASSERT_EQ(chooser.calls.size(), 3u);  // refused twice, then cancelled
  EXPECT_EQ(opt(chooser.calls[0], "-initialdir"), "");
  // After a refusal the chooser opens in the Documents folder, where the first call had named no
  // starting folder.
  EXPECT_TRUE(opt(chooser.calls[1], "-initialdir").ends_with("/Documents"));
  EXPECT_EQ(opt(boxes_->calls[0], "-message"),
            "Exporting to this folder is not permitted. Please choose\na folder underneath your "
            "\"Documents\" folder instead.");
  // One box for each refusal and none for the cancel.
  EXPECT_EQ(boxes_->calls.size(), 2u);

  corvane::platform = "linux";
  gui::DialogRecord& linux_chooser = answer_folders({"C:/Program Files/x"});
  corvane::export_();
  EXPECT_EQ(linux_chooser.calls.size(), 1u);
  EXPECT_EQ(corvane::export_path, "C:/Program Files/x");
}

TEST_F(PipelineGui, MarkErrorFindsFullAndAbbreviatedCards) {
  std::vector<Mark> marks;
  corvane::pipeline_services.serialize = serialize_records;
  corvane::pipeline_services.add_error_tag = [&](const std::string& t, const std::string& s,
                                                 const std::string& e) {
    // The positions are resolved at once by the widget, so that expressions such as line ends
    // become plain numbers to compare.
    marks.push_back({t, tk::call({".pane", "index", s}), tk::call({".pane", "index", e})});
  };
  // Completion as the edit pane does it, for the lines of this pane.
  corvane::pipeline_services.interpolate = [](const std::string& line, const std::string&) {
    if (line == ">green#7") return std::optional<std::string>("Apple>green#7");
    if (line == ">>light#6" || line == "Apple>>light#6")
      return std::optional<std::string>("Apple>red>light#6");
    return std::optional<std::string>(line);
  };
  set_pane("Apple>red#55\nApple>red#5\n>green#7\nApple>red>dark#5\n>>light#6\nX>b#5\n"
           "Apple>>light#6\nA#5\nA#5\n");
  auto mark = [&](const std::string& card) {
    marks.clear();
    // The card is read on its own, apart from the pane, so mark_error has to find its lines from
    // the record's rebuilt text alone.
    std::vector<Entry> e = read({card});
    corvane::mark_error(e.at(0), "problem");
    std::vector<std::string> lines;
    for (const Mark& m : marks) lines.push_back(m.start + "-" + m.end);
    return lines;
  };
  // The mark covers the whole line, not the matching part: ">green#7" is 8 characters long, so it
  // runs from 3.0 to 3.8.
  EXPECT_EQ(mark("Apple>green#7"), (Lines{"3.0-3.8"}));
  EXPECT_EQ(mark("Apple>red>light#6"), (Lines{"5.0-5.9", "7.0-7.14"}));
  // Found inside a longer line first, then through its form on the line that completes to it.
  EXPECT_EQ(mark("Apple>red#5"), (Lines{"1.0-1.12", "2.0-2.11"}));
  EXPECT_EQ(mark("A#5"), (Lines{"8.0-8.3"}));
  EXPECT_EQ(mark("A>b#5"), (Lines{}));  // X>b#5 holds the form but completes to another card
  EXPECT_EQ(marks.size(), 0u);
}

TEST_F(PipelineGui, HighlightedChecksMarkEachRecordWithItsShortTexts) {
  std::vector<Mark> marks;
  corvane::pipeline_services.serialize = serialize_records;
  corvane::pipeline_services.add_error_tag = [&](const std::string& t, const std::string& s,
                                                 const std::string& e) {
    marks.push_back({t, tk::call({".pane", "index", s}), tk::call({".pane", "index", e})});
  };
  // These must match the pane's text, since the records checked are read from here and their marks
  // are looked for there.
  Lines cards = {"A>b#1", "A>b>c#2", "Pears=Plums"};
  set_pane("A>b#1\nA>b>c#2\nPears=Plums\n");
  corvane::check_entries(read(cards), true);
  // A card written in full is found in full and again through its first form.
  std::vector<std::string> where;
  for (const Mark& m : marks) where.push_back(m.start + "-" + m.end);
  EXPECT_EQ(where, (Lines{"1.0-1.5", "1.0-1.5", "2.0-2.7", "2.0-2.7", "3.0-3.11"}));
  ASSERT_EQ(marks.size(), 5u);
  // Both faults of the first card are joined by "; " into one text instead of making a mark each.
  EXPECT_EQ(marks[0].text,
            "\"A, b\" has both pages and subentries; "
            "Heading \"A\" has no pages and a single subheading");
  EXPECT_EQ(marks[1].text, marks[0].text);
  // The fault of heading "A" is repeated here because this card stands under "A" too; the fault of
  // "A, b" belongs to the first card, which holds its pages.
  EXPECT_EQ(marks[2].text, "Heading \"A\" has no pages and a single subheading");
  EXPECT_EQ(marks[4].text, "Reference target \"Plums\" missing");

  // Emptied so that the last check sees just what the run without highlighting adds, which is
  // nothing.
  marks.clear();
  corvane::check_entries(read(cards), false);
  EXPECT_TRUE(marks.empty());
}
