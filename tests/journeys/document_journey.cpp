// Journeys of the document commands: a new index typed and saved, an index opened, edited and
// saved, Close File and Exit on unsaved changes, the start-up arguments, a first start on a fresh
// install, and the preview by page number.
#include <gtest/gtest.h>

#include <cstdlib>

#include "corvane/dialogs/dialogs.h"
#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "tests/journeys/journey.h"

namespace {

namespace fs = std::filesystem;
using journey::contains;
using journey::Journey;

class DocumentJourney : public Journey {
 protected:
  // An index file on disk, as the program writes it.
  fs::path index(const std::string& name, const std::string& cards) {
    const fs::path path = dir / name;
    write(path, "!lexmora\n" + cards);
    return path;
  }

  // An index of `cards` cards "plant N>leaf#P", one main entry and one subentry each.
  fs::path large_index(int cards) {
    std::string text;
    for (int i = 1; i <= cards; ++i)
      text += "plant " + std::to_string(i) + ">leaf#" + std::to_string(i % 700 + 1) + "\n";
    return index("large.lmx", text);
  }

  // Opens an index from the keyboard: Ctrl+O, then the chooser answered.
  void open_with_keys(const fs::path& path) {
    answer("tk_getOpenFile", path.string());
    press("Control-o");
    settle(50);
  }

  static bool options_open() {
    return corvane::options_dlog && gui::exists(*corvane::options_dlog);
  }

  bool asked(const std::string& text) const {
    for (const std::string& m : messages())
      if (m.find(text) != std::string::npos) return true;
    return false;
  }
};

const char* const save_question = "Do you want to save changes to the current index?";

TEST_F(DocumentJourney, ThreeCardsTypedAndCtrlSWriteTheFileChosenInSaveAs) {
  start();
  click_edit_pane();
  type("Apples#3\nBananas#5\nCherries#7");
  const fs::path target = dir / "fruit.lmx";
  answer("tk_getSaveFile", target.string());
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(target), "!lexmora\nApples#3\nBananas#5\nCherries#7\n");
  EXPECT_EQ(window_title(), "Lexmora 2.1 - " + target.string());
  EXPECT_EQ(menu_state({"File", "Save"}), "disabled");
}

TEST_F(DocumentJourney, CtrlNAfterASaveStartsANewIndex) {
  start();
  click_edit_pane();
  type("Apples#3");
  answer("tk_getSaveFile", (dir / "fruit.lmx").string());
  press("Control-s");
  settle(50);
  press("Control-n");
  settle(50);
  EXPECT_EQ(edit_text(), "");
  EXPECT_EQ(window_title(), "Lexmora 2.1 - Untitled");
  EXPECT_TRUE(messages().empty()) << "nothing unsaved to ask about";
  EXPECT_EQ(menu_state({"File", "New Index"}), "disabled");
  EXPECT_EQ(read(dir / "fruit.lmx"), "!lexmora\nApples#3\n");
}

// A render asked for while the last one still loads waits its turn; a new index started in
// the meantime leaves it nothing to render, and no box about a blank pane comes up.
TEST_F(DocumentJourney, ARenderWaitingWhenANewIndexStartsIsDropped) {
  start();
  click_edit_pane();
  type("Apples#3");
  answer("tk_getSaveFile", (dir / "fruit.lmx").string());
  press("Control-s");
  preview_idle();
  corvane::html_lock = true;  // the last page still loading
  type(", 5");
  ASSERT_TRUE(corvane::preview_queued);
  corvane::html_lock = false;
  answer("tk_messageBox", "no");
  press("Control-n");
  settle(800);
  EXPECT_EQ(edit_text(), "");
  ASSERT_EQ(messages().size(), 1u) << messages().back();
  EXPECT_EQ(messages().back(), "Do you want to save changes to the current index?");
}

// The same when the pane is emptied with select all and Delete while the render waits: the
// preview has nothing to follow and says nothing.
TEST_F(DocumentJourney, ARenderWaitingWhenThePaneIsEmptiedIsDropped) {
  start();
  click_edit_pane();
  type("Apples#3");
  preview_idle();
  corvane::html_lock = true;  // the last page still loading
  type(", 5");
  ASSERT_TRUE(corvane::preview_queued);
  press("Control-a");
  press("Delete");
  corvane::html_lock = false;
  settle(800);
  EXPECT_EQ(edit_text(), "");
  EXPECT_TRUE(messages().empty()) << messages().front();
  EXPECT_FALSE(corvane::preview_queued);
  // A card typed afterwards is previewed as ever.
  type("Pears#4");
  ASSERT_TRUE(preview_idle());
  EXPECT_NE(preview_text().find("Pears, 4"), std::string::npos) << preview_text();
}

TEST_F(DocumentJourney, AnOpenedIndexEditedAndSavedWithCtrlS) {
  const fs::path path = index("garden.lmx", "Roses#4\nTulips#9\n");
  start();
  open_with_keys(path);
  ASSERT_EQ(edit_text(), "Roses#4\nTulips#9");
  EXPECT_EQ(menu_state({"File", "Save"}), "disabled");
  click_edit_pane();
  type("\nDaisies#12");
  EXPECT_NE(menu_state({"File", "Save"}), "disabled");
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(path), "!lexmora\nRoses#4\nTulips#9\nDaisies#12\n");
  EXPECT_EQ(window_title().find('*'), std::string::npos) << window_title();
  // A backup of the unsaved state was written before the file.
  EXPECT_FALSE(fs::is_empty(program / "Backups"));
}

// Ctrl+S after a save writes the next edit, a Return alone among them.
TEST_F(DocumentJourney, CtrlSAfterASaveWritesTheNextEdit) {
  const fs::path path = index("garden.lmx", "Roses#4\n");
  start();
  open_with_keys(path);
  click_edit_pane();
  press("End");
  type("\nTulips#9");
  press("Control-s");
  settle(50);
  ASSERT_EQ(read(path), "!lexmora\nRoses#4\nTulips#9\n");
  press("Home");
  press("Return");
  ASSERT_EQ(edit_text(), "Roses#4\n\nTulips#9");
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(path), "!lexmora\nRoses#4\n\nTulips#9\n");
}

// Return splits a card and Tab gives it its next level through bindings of their own, typing no
// character: each marks the title and turns Save on, and Ctrl+S writes the change.
TEST_F(DocumentJourney, ReturnAndTabInAnOpenedIndexMarkTheTitleAndAreSaved) {
  const fs::path path = index("garden.lmx", "Apples=Pears\n");
  start();
  open_with_keys(path);
  ASSERT_EQ(menu_state({"File", "Save"}), "disabled");
  click_text(corvane::input_text, "1.3");
  press("Return");
  ASSERT_EQ(edit_text(), "App\nles=Pears");
  EXPECT_NE(window_title().find('*'), std::string::npos) << window_title();
  EXPECT_NE(menu_state({"File", "Save"}), "disabled");
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(path), "!lexmora\nApp\nles=Pears\n");
  ASSERT_EQ(window_title().find('*'), std::string::npos) << window_title();
  press("Tab");
  ASSERT_EQ(edit_text(), "App\n>les=Pears");
  EXPECT_NE(window_title().find('*'), std::string::npos) << window_title();
  EXPECT_NE(menu_state({"File", "Save"}), "disabled");
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(path), "!lexmora\nApp\n>les=Pears\n");
}

TEST_F(DocumentJourney, CloseFileOnAModifiedIndexAsksFirst) {
  const fs::path path = index("garden.lmx", "Roses#4\n");
  start();
  open_with_keys(path);
  click_edit_pane();
  type("\nTulips#9");
  answer("tk_messageBox", "cancel");
  menu({"File", "Close File"});
  EXPECT_TRUE(asked(save_question));
  EXPECT_EQ(edit_text(), "Roses#4\nTulips#9") << "Cancel keeps the index";
  // Yes saves, then closes.
  answer("tk_messageBox", "yes");
  menu({"File", "Close File"});
  EXPECT_EQ(read(path), "!lexmora\nRoses#4\nTulips#9\n");
  EXPECT_EQ(edit_text(), "");
  EXPECT_EQ(window_title(), "Lexmora 2.1 - Untitled");
}

TEST_F(DocumentJourney, ExitWithChangesAsksAndSaves) {
  // The program ends, so the journey runs in a child process of its own and this one only looks
  // at the disk afterwards; the file is named by this process, so that it is found here.
  const char* named = std::getenv("LEXMORA_EXIT_JOURNEY_FILE");
  const fs::path target = named ? fs::path(named) : dir / "exit.lmx";
  if (!named) write(target, "!lexmora\nApples#3\n");
  setenv("LEXMORA_EXIT_JOURNEY_FILE", target.c_str(), 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // The program ends the child without the fixture's tear-down: its folder goes at exit.
        static fs::path child_dir;
        child_dir = dir;
        std::atexit([] {
          std::error_code ec;
          fs::remove_all(child_dir, ec);
        });
        start();
        // The child's window takes the keyboard from any other window on the display.
        focus_on(corvane::input_text);
        open_with_keys(target);
        click_edit_pane();
        type("\nPears#8");
        if (edit_text() != "Apples#3\nPears#8") std::_Exit(3);
        answer("tk_messageBox", "yes");
        menu({"File", "Exit"});
        // Still running: Exit did not end the program.
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(0), "");
  unsetenv("LEXMORA_EXIT_JOURNEY_FILE");
  // Only a Yes to "Save changes" and a save that really wrote the index end the program.
  EXPECT_EQ(read(target), "!lexmora\nApples#3\nPears#8\n");
}

TEST_F(DocumentJourney, ExitWithChangesOnAnUntitledIndexSavesAndStays) {
  start();
  click_edit_pane();
  type("Apples#3");
  const fs::path target = dir / "untitled.lmx";
  answer("tk_messageBox", "yes");
  answer("tk_getSaveFile", target.string());
  menu({"File", "Exit"});
  EXPECT_TRUE(asked(save_question));
  // The save went to Save As: the program goes on, with the index under its new name.
  EXPECT_EQ(read(target), "!lexmora\nApples#3\n");
  EXPECT_EQ(window_title(), "Lexmora 2.1 - " + target.string());
}

TEST_F(DocumentJourney, ExitWithChangesAndCancelKeepsTheProgramRunning) {
  start();
  click_edit_pane();
  type("Apples#3");
  answer("tk_messageBox", "cancel");
  menu({"File", "Exit"});
  EXPECT_TRUE(asked(save_question));
  EXPECT_EQ(edit_text(), "Apples#3");
}

TEST_F(DocumentJourney, OneStartUpArgumentOpensThatIndex) {
  const fs::path path = index("garden.lmx", "Roses#4\n");
  start({path.string()});
  ASSERT_TRUE(wait_for([&] { return edit_text() == "Roses#4"; }, 3000)) << edit_text();
  EXPECT_EQ(window_title(), "Lexmora 2.1 - " + path.string());
  EXPECT_NE(menu_state({"File", "Export..."}), "disabled");
}

TEST_F(DocumentJourney, ThreeStartUpArgumentsAreIgnoredForTheLastIndex) {
  const fs::path last = index("last.lmx", "Last#1\n");
  const fs::path other = index("other.lmx", "Other#2\n");
  default_cfg = "open_last = yes\nshow_tip = no\nfile0 = " + last.string() + "\n";
  start({other.string(), other.string()});
  ASSERT_TRUE(wait_for([&] { return edit_text() == "Last#1"; }, 3000)) << edit_text();
}

TEST_F(DocumentJourney, TheStartUpOpenTakesTheLastIndexWhenItsTimerFires) {
  const fs::path last = index("last.lmx", "Last#1\n");
  const fs::path quick = index("quick.lmx", "Quick#2\n");
  default_cfg = "open_last = yes\nshow_tip = no\nfile0 = " + last.string() + "\n";
  start();
  // Opened before the start-up open fires: it is now the last index, and stays open.
  open_with_keys(quick);
  ASSERT_EQ(edit_text(), "Quick#2");
  settle(800);
  EXPECT_EQ(edit_text(), "Quick#2");
  EXPECT_EQ(window_title(), "Lexmora 2.1 - " + quick.string());
}

TEST_F(DocumentJourney, AFirstStartSavesTheSettingsAsTheyAre) {
  default_cfg.clear();
  fs::remove_all(program / "Backups");
  start();
  menu({"Configuration", "Settings..."});
  ASSERT_TRUE(options_open());
  answer("tk_messageBox", "yes");
  press("Return");
  settle(50);
  EXPECT_FALSE(asked("The backup folder must be an existing folder."));
  EXPECT_FALSE(options_open()) << "Save closes the settings";
  EXPECT_TRUE(fs::is_directory(program / "Backups"));
}

// An index without a configuration file of its own runs under the system-wide settings, not
// under those of the index open before it, and keeps none of that index's word lists.
TEST_F(DocumentJourney, AnIndexWithoutItsOwnConfigurationRunsUnderTheSystemWideSettings) {
  const fs::path sections = index("sections.lmx", "Ants#1.3\nVisits to .nyc#1.5\n");
  write(dir / "sections_configs" / "sections.cfg", "locator_style = multi\nmulti_sep = .\n");
  write(dir / "sections_configs" / "sections.abb", "nyc = New York\n");
  const std::string cards =
      "cats#1, 3, 5, 7, 9, 11, 13\ndogs#1, 3, 5, 7, 9, 11\neels>young#2, 4, 6, 8, 10, 12, 14, 16";
  const fs::path animals = index("animals.lmx", cards + "\n");
  const auto shows = [this](const std::vector<std::string>& parts) {
    return wait_for([&] {
      const std::string page = preview_text();
      for (const std::string& part : parts)
        if (!contains(page, part)) return false;
      return true;
    });
  };
  start();
  open_with_keys(sections);
  ASSERT_TRUE(shows({"Ants", "Visits to New York"})) << preview_text();

  // No configuration folder: the program writes a copy of default.cfg, and runs under it now.
  answer("tk_getOpenFile", animals.string());
  menu({"File", "Open..."});
  ASSERT_EQ(edit_text(), cards);
  EXPECT_TRUE(shows({"cats", "dogs", "eels", "young"})) << preview_text();
  // Validation finds the pages sound: only the lone subheading is a fault.
  click_edit_pane();
  press("Control-l");
  EXPECT_EQ(tk::call({corvane::input_text, "tag", "ranges", "invalid"}), "3.0 3.37");
  EXPECT_EQ(message_at("3.1"), "Heading \"eels\" has no pages and a single subheading");
  EXPECT_TRUE(contains(read(dir / "animals_configs" / "animals.cfg"), "locator_style = single\n"));

  // A configuration folder that holds only the index's own abbreviations: the same settings,
  // and that list alone.
  open_with_keys(sections);
  ASSERT_TRUE(shows({"Ants", "Visits to New York"})) << preview_text();
  const fs::path trips = index("trips.lmx", "Trips to .sf#4\nVisits to .nyc#6\n");
  write(dir / "trips_configs" / "trips.abb", "sf = San Francisco\n");
  answer("tk_getOpenFile", trips.string());
  menu({"File", "Open..."});
  EXPECT_TRUE(shows({"Trips to San Francisco", "4"})) << preview_text();
  EXPECT_FALSE(contains(preview_text(), "New York")) << preview_text();
  EXPECT_FALSE(fs::exists(dir / "trips_configs" / "trips.cfg"));
}

// An index's configuration file began as a copy of default.cfg, with the styles and recent files
// of that day: opening the index leaves the user's own in force, and Exit does not write the old
// ones back over them.
TEST_F(DocumentJourney, OpeningAnIndexKeepsTheStylesAndRecentFilesOfTheMachine) {
  default_cfg += "input_size = 16\n";
  const fs::path gone = dir / "long_gone.lmx";
  const fs::path old = index("old.lmx", "Roses#4\n");
  write(dir / "old_configs" / "old.cfg",
        "locator_style = single\ninput_size = 11\nfile1 = " + gone.string() + "\n");
  start();
  open_with_keys(old);
  EXPECT_NE(menu_state({"File", "Recent Files", old.string()}), "missing");
  EXPECT_EQ(menu_state({"File", "Recent Files", gone.string()}), "missing");
  menu({"Configuration", "Styles..."});
  const std::string size = tk::eval(
      "apply {{} {set todo [winfo children .]\n"
      "  while {[llength $todo]} {set w [lindex $todo 0]; set todo [lrange $todo 1 end]\n"
      "    if {[winfo name $w] eq {input_choose_size}} {return [$w get]}\n"
      "    lappend todo {*}[winfo children $w]}}}");
  EXPECT_EQ(size, "16");
}

// A large index opened with Ctrl+O: the keys typed at once go in while the pane is still being
// coloured, and every card ends up coloured, the last as the first.
TEST_F(DocumentJourney, ALargeIndexOpensColouredAllThroughWhileTheUserTypes) {
  const fs::path path = large_index(10000);
  start();
  answer("tk_getOpenFile", path.string());
  // Ctrl+O and the keys after it, all in the queue before the program takes any of them.
  const std::string at = focus().empty() ? "." : focus();
  for (const char* type : {"KeyPress", "KeyRelease"})
    tk::call({"event", "generate", at, std::string("<Control-") + type + ">", "-keysym", "o",
              "-when", "tail"});
  for (const char* key : {"x", "greater"})
    for (const char* type : {"KeyPress", "KeyRelease"})
      tk::call({"event", "generate", corvane::input_text, std::string("<") + type + ">", "-keysym",
                key, "-when", "tail"});
  settle(100);
  ASSERT_EQ(edit_text().substr(0, 16), "x>plant 1>leaf#2") << edit_text().substr(0, 40);
  const auto coloured = [](const std::string& index) {
    return contains(tk::call({corvane::input_text, "tag", "names", index}), "syntax");
  };
  EXPECT_TRUE(coloured("1.1")) << "the typed separator";
  EXPECT_TRUE(coloured("1.9"));
  EXPECT_TRUE(coloured("5000.10"));
  EXPECT_TRUE(coloured("10000.11")) << tk::call({corvane::input_text, "get", "10000.0", "10000.end"});
  EXPECT_TRUE(coloured("10000.16"));
  EXPECT_EQ(gui::tag_ranges(corvane::input_text, "syntax").size(), 2u * (2 * 10000 + 1));
}

// A large index opened with Ctrl+O: the window draws the preview's first screens while the view
// still takes in the rest of the page, and the preview then holds every entry, its top
// unchanged. What the preview shows is read at every redraw the open lets happen.
TEST_F(DocumentJourney, ALargeIndexShowsThePreviewsTopFirstAndThenTheWhole) {
  const fs::path path = large_index(12000);
  start();
  const std::string preview = htmlview::text_path(corvane::html_frame);
  std::vector<std::pair<std::string, int>> drawn;  // the preview's first line, and its lines
  tk::command("::journey_drawn", [&](const tk::Args&) {
    drawn.emplace_back(tk::call({preview, "get", "1.0", "1.end"}),
                       std::stoi(tk::call({preview, "index", "end"})));
    return std::string();
  });
  tk::eval("trace add execution update leave {apply {args ::journey_drawn}}");
  open_with_keys(path);
  ASSERT_TRUE(preview_idle());
  tk::eval("trace remove execution update leave {apply {args ::journey_drawn}}");
  const int lines = std::stoi(tk::call({preview, "index", "end"}));
  const std::string top = tk::call({preview, "get", "1.0", "1.end"});
  EXPECT_TRUE(contains(preview_text(), "plant 11999")) << "the whole index";
  bool first_screens = false;
  for (const auto& [line, count] : drawn)
    if (line == top && count > 100 && count < lines / 4) first_screens = true;
  EXPECT_TRUE(first_screens) << "top \"" << top << "\", " << lines << " lines, "
                             << drawn.size() << " redraws";
  tk::delete_command("::journey_drawn");
}

// Two indexes large enough to be built on several threads, opened one after the other with
// Ctrl+O: each preview holds all of its index and nothing of the one before, as a fresh render
// from View > Preview shows it, and an edit after them is followed.
TEST_F(DocumentJourney, TwoLargeIndexesOpenedInTurnEachShowTheirWholeIndex) {
  constexpr int cards = 20000;
  const fs::path plants = large_index(cards);
  std::string trees;
  for (int i = 1; i <= cards; ++i)
    trees += "tree " + std::to_string(i) + ">root#" + std::to_string(i % 500 + 1) + "\n";
  const fs::path forest = index("forest.lmx", trees);
  start();
  auto fresh_render = [&] {
    focus_on(corvane::input_text);
    menu({"View", "Preview"});
    EXPECT_TRUE(preview_idle());
    return preview_text();
  };

  open_with_keys(plants);
  ASSERT_TRUE(preview_idle());
  std::string shown = preview_text();
  EXPECT_TRUE(contains(shown, "plant 1\n")) << shown.substr(0, 200);
  EXPECT_TRUE(contains(shown, "plant 20000"));
  EXPECT_EQ(shown, fresh_render());

  open_with_keys(forest);
  ASSERT_TRUE(preview_idle());
  EXPECT_FALSE(asked(save_question)) << "nothing was changed";
  shown = preview_text();
  EXPECT_TRUE(contains(shown, "tree 20000"));
  EXPECT_FALSE(contains(shown, "plant"));
  EXPECT_EQ(shown, fresh_render());

  // The first card's main heading changed by hand: the preview follows it.
  click_edit_pane();
  press("Control-Home");
  type("ash ");
  EXPECT_TRUE(wait_for([&] { return preview_idle(2000) && contains(preview_text(), "ash tree 1"); }))
      << edit_text().substr(0, 40);
  EXPECT_EQ(preview_text(), fresh_render());
}

// Another index opened, or a file imported, while the preview stands far down the last one:
// the new index shows from its top in both panes, the cursor on its first card.
TEST_F(DocumentJourney, AnotherIndexOpenedOrImportedShowsFromItsTop) {
  auto cards = [](const std::string& word, const char* sep) {
    std::string text;
    for (int i = 1; i <= 3000; ++i)
      text += word + " " + std::to_string(i) + sep + std::to_string(i % 700 + 1) + "\n";
    return text;
  };
  const fs::path first = index("first.lmx", cards("alder", "#"));
  const fs::path second = index("second.lmx", cards("birch", "#"));
  const fs::path third = dir / "third.txt";  // indented text: "heading, page"
  write(third, cards("cedar", ", "));
  start();
  const std::string preview = htmlview::text_path(corvane::html_frame);
  auto top_line = [&] { return tk::call({preview, "get", "@0,0", "@0,0 lineend"}); };
  auto scroll_down = [&](const std::string& word) {
    click(preview);
    press("End");
    settle(50);
    ASSERT_TRUE(contains(top_line(), word) && !contains(top_line(), word + " 1,")) << top_line();
  };
  open_with_keys(first);
  ASSERT_TRUE(preview_idle());
  scroll_down("alder");

  open_with_keys(second);
  ASSERT_TRUE(preview_idle());
  EXPECT_EQ(top_line().substr(0, 9), "birch 1, ") << top_line();
  EXPECT_EQ(tk::call({corvane::input_text, "index", "insert"}), "1.0");
  scroll_down("birch");

  answer("tk_getOpenFile", third.string());
  menu({"File", "Import..."});
  ASSERT_TRUE(wait_for([this] { return contains(edit_text(), "cedar 3000#"); }));
  ASSERT_TRUE(preview_idle());
  EXPECT_EQ(top_line().substr(0, 9), "cedar 1, ") << top_line();
  EXPECT_EQ(tk::call({corvane::input_text, "index", "insert"}), "1.0");
  EXPECT_EQ(tk::call({corvane::input_text, "index", "@0,0"}), "1.0");
}

TEST_F(DocumentJourney, PreviewByPageNumberFromTheKeysAndTheMenu) {
  start();
  click_edit_pane();
  type("Zebras#2\nApes#9");
  // Whether the preview shows both cards, first before second.
  const auto shows = [this](const char* first, const char* second) {
    return wait_for([&] {
      const std::string page = preview_text();
      const std::size_t a = page.find(first), b = page.find(second);
      return a != std::string::npos && b != std::string::npos && a < b;
    });
  };
  press("Control-Shift-P");
  EXPECT_TRUE(shows("Zebras", "Apes")) << "page 2 comes before page 9: " << preview_text();
  menu({"View", "Preview"});
  EXPECT_TRUE(shows("Apes", "Zebras")) << "alphabetical again: " << preview_text();
  menu({"View", "Preview By Page Number"});
  EXPECT_TRUE(shows("Zebras", "Apes")) << preview_text();
  press("Control-p");
  EXPECT_TRUE(shows("Apes", "Zebras")) << preview_text();
}

// Section pages go in the order of the book, section 2 before section 10 and the numbered
// sections before the lettered ones, in the preview by page number and in subentries ordered by
// page.
TEST_F(DocumentJourney, SectionPagesKeepTheOrderOfTheBook) {
  const fs::path sections =
      index("sections.lmx", "Ants>c#10.1\nAnts>f#A.1\nAnts>b#2.5\nAnts>g#2.10\nBees#3.1\n");
  write(dir / "sections_configs" / "sections.cfg",
        "locator_style = multi\nmulti_sep = .\nsubhead_order = page\n");
  // Whether the preview shows these parts, each after the one before it.
  const auto shows_in_order = [this](const std::vector<std::string>& parts) {
    return wait_for([&] {
      const std::string page = preview_text();
      std::size_t at = 0;
      for (const std::string& part : parts) {
        at = page.find(part, at);
        if (at == std::string::npos) return false;
      }
      return true;
    });
  };
  start();
  open_with_keys(sections);
  EXPECT_TRUE(shows_in_order({"Ants", "b, 2.5", "g, 2.10", "c, 10.1", "f, A.1", "Bees, 3.1"}))
      << preview_text();
  press("Control-Shift-P");
  EXPECT_TRUE(shows_in_order({"b, 2.5", "g, 2.10", "Bees, 3.1", "c, 10.1", "f, A.1"}))
      << preview_text();
}

// The Settings dialog shows the values of the index it was opened over: opening another index,
// or starting a new one, closes it, so that its Save cannot write them into the next index.
TEST_F(DocumentJourney, TheSettingsDialogClosesWithTheIndexItShows) {
  const fs::path first = index("first.lmx", "Apples#3\n");
  write(dir / "first_configs" / "first.cfg", "style = indented\n");
  const fs::path second = index("second.lmx", "Pears#4\n");
  write(dir / "second_configs" / "second.cfg", "style = runin\n");
  start();
  open_with_keys(first);
  for (const char* leave : {"open", "close"}) {
    menu({"Configuration", "Settings..."});
    ASSERT_TRUE(wait_for(options_open)) << leave;
    click_edit_pane();
    if (std::string(leave) == "open") open_with_keys(second);
    else press("Control-w");
    EXPECT_FALSE(options_open()) << leave << ": the dialog outlived its index";
  }
  EXPECT_TRUE(contains(read(dir / "second_configs" / "second.cfg"), "style = runin"));
}

// The sorted view and a group edit take Settings away for as long as they last, and hold back
// the timed backups: a dialog opened before them closes as they begin, so that no Save can
// start the backups inside the view, nor be undone for the session when the view gives back
// the interval it held.
TEST_F(DocumentJourney, TheSettingsDialogClosesWhenTheSortedViewOrAGroupEditBegins) {
  struct View {
    const char* name;
    std::vector<std::string> begin, end;
  };
  const View views[] = {
      {"sorted view", {"View", "Sort Edit Pane"}, {"View", "Revert Edit Pane"}},
      {"group edit", {"Groups", "Edit Group"}, {"Groups", "Revert to Index"}},
  };
  start();
  open_with_keys(write_fruit_index());
  menu({"Groups", "Show/Hide Group", "Fruit"});
  for (const View& v : views) {
    menu({"Configuration", "Settings..."});
    ASSERT_TRUE(wait_for(options_open)) << v.name;
    click_edit_pane();
    menu(v.begin);
    settle(50);
    EXPECT_FALSE(options_open()) << v.name << ": Settings stayed open inside the view";
    menu(v.end);
    settle(50);
    EXPECT_EQ(corvane::autosave_int, "60") << v.name;
  }
}

// An index chosen in Go To Backups opens as a backup, but its configuration is its own: an index
// of the same name in another folder, opened before, is not copied over it.
TEST_F(DocumentJourney, AnIndexChosenAmongTheBackupsKeepsItsOwnConfiguration) {
  const fs::path a = index("A/idx.lmx", "Apples#3\n");
  write(dir / "A" / "idx_configs" / "idx.cfg", "style = runin\n");
  const fs::path b = index("B/idx.lmx", "Pears#4\n");
  const std::string own = "style = indented\n# the second book's own settings\n";
  write(dir / "B" / "idx_configs" / "idx.cfg", own);
  start();
  open_with_keys(a);
  answer("tk_getOpenFile", b.string());
  press("Control-Shift-O");
  settle(50);
  ASSERT_EQ(edit_text(), "Pears#4");
  EXPECT_EQ(read(dir / "B" / "idx_configs" / "idx.cfg"), own);
  EXPECT_EQ(corvane::style, "indented");
}

// An index kept under the templates' own suffix is never replaced by a template saved under its
// name: the user is told, and the cards stay on disk.
TEST_F(DocumentJourney, ATemplateIsNeverSavedOverTheIndexItself) {
  const fs::path book = index("book.lmxt", "Roses#4\n");
  start();
  open_with_keys(book);
  ASSERT_EQ(edit_text(), "Roses#4");
  answer("tk_getSaveFile", (dir / "book").string());
  menu({"Configuration", "Save As Template..."});
  settle(50);
  EXPECT_EQ(read(book), "!lexmora\nRoses#4\n");
  ASSERT_FALSE(messages().empty());
  EXPECT_TRUE(journey::contains(messages().back(), "is the index file itself")) << messages().back();
}

// A template began as a copy of an index's configuration, and so of default.cfg as it stood
// then: New From Template takes its settings, but the styles and recent files stay the machine's.
TEST_F(DocumentJourney, ATemplateKeepsTheStylesAndRecentFilesOfTheMachine) {
  default_cfg += "input_size = 16\n";
  const fs::path gone = dir / "long_gone.lmx";
  const fs::path first = index("first.lmx", "Roses#4\n");
  const fs::path tpl = dir / "old.lmxt";
  write(tpl, "style = runin\ninput_size = 11\ncolor_syntax = no\nfile1 = " + gone.string() + "\n");
  start();
  open_with_keys(first);
  answer("tk_getOpenFile", tpl.string());
  answer("tk_getSaveFile", (dir / "fresh.lmx").string());
  menu({"File", "New From Template..."});
  settle(100);
  ASSERT_EQ(corvane::cur_path.value_or(""), (dir / "fresh.lmx").string());
  EXPECT_EQ(corvane::style, "runin");
  EXPECT_EQ(corvane::input_size, "16");
  EXPECT_TRUE(corvane::color_syntax);
  EXPECT_EQ(menu_state({"File", "Recent Files", gone.string()}), "missing");
}

// Closing the index, or starting one from a template, puts the index's settings back to the
// system-wide ones; the files opened in this session and the styles saved in it belong to the
// machine, and stay: the Recent Files menu goes on listing them, the Styles window shows what the
// panes show, and Exit writes them.
struct NewIndexWay {
  const char* name;
  bool from_template;  // File > New From Template..., else the Close File key
};

class SessionSettingsJourney : public DocumentJourney,
                               public testing::WithParamInterface<NewIndexWay> {
 protected:
  const std::string size_field =
      ".styles_dlog.tabs.input_tab.input_frame.input_font_frame.input_choose_size";
  const std::string input_save = ".styles_dlog.tabs.input_tab.input_button_frame1.input_save_btn";

  void open_edit_pane_styles() {
    menu({"Configuration", "Styles..."});
    settle(100);
    ASSERT_TRUE(open(corvane::styles_dlog));
    click_tab(".styles_dlog.tabs", 1);
  }
  void close_styles() {
    focus_on(*corvane::styles_dlog);
    press("Escape");
    settle(50);
  }
};

TEST_P(SessionSettingsJourney, TheSessionsRecentFilesAndStylesStay) {
  const fs::path first = index("first.lmx", "Roses#4\n");
  const fs::path second = index("second.lmx", "Tulips#9\n");
  const fs::path third = index("third.lmx", "Lilies#2\n");
  write(dir / "plain.lmxt", "style = runin\n");
  start();
  open_with_keys(first);
  open_with_keys(second);
  open_edit_pane_styles();
  focus_on(size_field);
  press("End");
  for (std::size_t i = tk::call({size_field, "get"}).size(); i > 0; --i) press("BackSpace");
  type("16");
  push(input_save);
  close_styles();

  focus_on(corvane::input_text);
  if (GetParam().from_template) {
    answer("tk_getOpenFile", (dir / "plain.lmxt").string());
    answer("tk_getSaveFile", (dir / "fresh.lmx").string());
    menu({"File", "New From Template..."});
    settle(100);
  } else {
    press("Control-w");
  }
  open_with_keys(third);
  ASSERT_EQ(window_title(), "Lexmora 2.1 - " + third.string());
  EXPECT_NE(menu_state({"File", "Recent Files", first.string()}), "missing");
  EXPECT_NE(menu_state({"File", "Recent Files", second.string()}), "missing");
  open_edit_pane_styles();
  EXPECT_EQ(tk::call({size_field, "get"}), "16");
  close_styles();
}

const NewIndexWay new_index_ways[] = {{"CloseFile", false}, {"NewFromTemplate", true}};
INSTANTIATE_TEST_SUITE_P(Ways, SessionSettingsJourney, testing::ValuesIn(new_index_ways),
                         [](const testing::TestParamInfo<NewIndexWay>& i) { return i.param.name; });

}  // namespace
