// Text copied in another program and pasted into the index: the clipboard belongs to a second
// process on the same display, so the text crosses the X server as any copy from a word
// processor or a browser does, and comes in the type that owner offers.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/find/find.h"
#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "tests/journeys/journey.h"

extern char** environ;

namespace {

using journey::Journey;
namespace fs = std::filesystem;

// The owner: a toolkit program of its own that offers only the UTF-8 type, as most programs of
// today's desktops answer first. The text comes from a file, never from the script.
constexpr const char* owner_script = R"(
wm withdraw .
set f [open [lindex $argv 0]]
fconfigure $f -encoding utf-8 -translation lf
set copied [read $f]
close $f
clipboard clear
clipboard append -type UTF8_STRING -format UTF8_STRING -- $copied
set f [open [lindex $argv 1] w]
close $f
)";

class ClipboardJourney : public Journey {
 protected:
  pid_t owner = 0;

  void TearDown() override {
    if (owner > 0) {
      kill(owner, SIGTERM);
      waitpid(owner, nullptr, 0);
    }
    Journey::TearDown();
  }

  // Another program copies text: it holds the clipboard from now on.
  void copied_elsewhere(const std::string& utf8) {
    if (owner > 0) {
      kill(owner, SIGTERM);
      waitpid(owner, nullptr, 0);
      owner = 0;
    }
    const fs::path script = dir / "owner.tcl", text = dir / "copied.txt", ready = dir / "ready";
    fs::remove(ready);
    write(script, owner_script);
    write(text, utf8);
    std::vector<std::string> words{"wish8.6", script.string(), text.string(), ready.string()};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawnp(&owner, "wish8.6", nullptr, nullptr, argv.data(), environ), 0);
    ASSERT_TRUE(wait_for([&] { return fs::exists(ready); }, 10000))
        << "the other program did not take the clipboard";
  }
};

TEST_F(ClipboardJourney, TextCopiedInAnotherProgramKeepsItsLetters) {
  start();
  focus_on(corvane::input_text);
  click_edit_pane();

  // Ctrl+V pastes the copied cards as they were copied.
  copied_elsewhere("Νίκος Καζαντζάκης#3\nŁódź#7");
  press("Control-v");
  settle(100);
  EXPECT_EQ(edit_text(), "Νίκος Καζαντζάκης#3\nŁódź#7");

  // The clipboard commands read it the same way: Ctrl+F1 turns the copied name round.
  press("End");
  press("Return");
  copied_elsewhere("Łukasz Żółć");
  press("Control-F1");
  settle(100);
  EXPECT_EQ(edit_text(), "Νίκος Καζαντζάκης#3\nŁódź#7\nŻółć, Łukasz#");
  EXPECT_TRUE(messages().empty()) << messages().front();
}

// On Linux Ctrl+Shift+Q writes the quoted card and then shows today's created cards: the page
// typed next still goes after the new card's "#", and Save writes it there. Where the key wrote
// no card, or comes again from the preview, showing the cards takes the cursor to the first.
struct QuoteKey {
  const char* name;
  std::string copied;
  bool again_from_preview;  // the marks hidden and shown again with the preview's key
  std::string cards;        // after 42 is typed in the edit pane
};

void PrintTo(const QuoteKey& c, std::ostream* os) { *os << c.name; }

class QuoteKeyJourney : public ClipboardJourney, public testing::WithParamInterface<QuoteKey> {};

TEST_P(QuoteKeyJourney, PageTypedAfterTheQuoteKey) {
  const QuoteKey& c = GetParam();
  const fs::path index = dir / "fruit.lmx";
  write(index, "!lexmora\nApple#1\nMango#5");
  start({index.string()});
  ASSERT_TRUE(wait_for([&] { return !edit_text().empty(); }, 3000));
  click_edit_pane();
  press("Control-End");
  // A pasted card is a line created today.
  copied_elsewhere("Pear#2");
  press("Control-v");
  press("Return");
  type("Zebra#9");
  press("Return");
  copied_elsewhere(c.copied);
  press("Control-Shift-Q");
  settle(50);
  const std::string created = "created" + corvane::today_stamp();
  EXPECT_EQ(tk::call({corvane::input_text, "tag", "cget", created, "-background"}), "#4df4f0");
  if (c.again_from_preview) {
    const std::string preview = htmlview::text_path(corvane::html_frame);
    focus_on(preview);
    // On a loaded machine the focus can come after the first pump; the keys are the preview's.
    ASSERT_TRUE(wait_for([&] { return focus() == preview; }, 3000));
    press("Control-Shift-Q");
    press("Control-Shift-Q");
    focus_on(corvane::input_text);
  }
  type("42");
  EXPECT_EQ(edit_text(), c.cards);
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(index), "!lexmora\n" + c.cards + "\n");
}

const QuoteKey quote_keys[] = {
    {"QuotedCardTakesThePage", "Quoted Title", false,
     "Apple#1\nMango#5Pear#2\nZebra#9\n\"Quoted Title\"#42"},
    {"BlankClipboardLeavesTheCursorOnTheFirstCreatedCard", " ", false,
     "Apple#1\n42Mango#5Pear#2\nZebra#9\n"},
    {"PreviewKeyTakesTheCursorToTheFirstCreatedCard", "Quoted Title", true,
     "Apple#1\n42Mango#5Pear#2\nZebra#9\n\"Quoted Title\"#"},
};

INSTANTIATE_TEST_SUITE_P(Cases, QuoteKeyJourney, testing::ValuesIn(quote_keys),
                         [](const testing::TestParamInfo<QuoteKey>& i) { return i.param.name; });

// The cards a clipboard command writes are cards created today, as pasted ones are, whether or
// not a page is typed after them: Highlight Items Created Today shows them, and the saved file
// keeps them so.
struct CreatedByCommand {
  const char* name;
  std::string copied;
  const char* key;
  std::string typed;  // after the key
  std::string cards;
  std::vector<std::string> created;  // the created lines of the configuration file
  std::string index = "!lexmora\nApple#1";
  const char* place = "Control-End";  // where the cursor goes before the key
};

void PrintTo(const CreatedByCommand& c, std::ostream* os) { *os << c.name; }

class CreatedByCommandJourney : public ClipboardJourney,
                                public testing::WithParamInterface<CreatedByCommand> {};

TEST_P(CreatedByCommandJourney, TheCardsWrittenAreCreatedToday) {
  const CreatedByCommand& c = GetParam();
  const fs::path index = dir / "names.lmx";
  write(index, c.index);
  start({index.string()});
  ASSERT_TRUE(wait_for([&] { return !edit_text().empty(); }, 3000));
  click_edit_pane();
  press(c.place);
  copied_elsewhere(c.copied);
  press(c.key);
  settle(100);
  type(c.typed);
  settle(50);
  ASSERT_EQ(edit_text(), c.cards);
  press("Control-s");
  settle(100);
  const std::string today = "created" + corvane::today_stamp() + " = ";
  std::vector<std::string> created;
  std::istringstream cfg(read(dir / "names_configs" / "names.cfg"));
  for (std::string line; std::getline(cfg, line);)
    if (line.starts_with("created")) created.push_back(line.substr(today.size()));
  EXPECT_EQ(created, c.created);
}

const CreatedByCommand created_by_commands[] = {
    {"InvertedName", "Otto Frank", "Control-F1", "7", "Apple#1\nFrank, Otto#7", {"2.0 2.13"}},
    {"InvertedNameWithoutAPage", "Otto Frank", "Control-F1", "", "Apple#1\nFrank, Otto#",
     {"2.0 2.12"}},
    {"Italicized", "Sea Wall", "Control-Shift-I", "4", "Apple#1\n_Sea Wall_#4", {"2.0 2.12"}},
    {"SplitAtCommas", "Smith, Jones and Brown", "Control-F4", "",
     "Apple#1\nSmith#\nJones#\nBrown#\n", {"2.0 2.6", "3.0 3.6", "4.0 4.6"}},
    // Nothing to split, on an empty first line: no card is written, and the cards below are as
    // old as they were; only the one typed there afterwards is new.
    {"SplitOfSeparatorsOnlyOnAnEmptyFirstLine", " , ", "Control-F4", "Fig#4",
     "Fig#4\nApple#1\nPear#2", {"1.0 1.5"}, "!lexmora\n\nApple#1\nPear#2", "Control-Home"},
};

INSTANTIATE_TEST_SUITE_P(Commands, CreatedByCommandJourney, testing::ValuesIn(created_by_commands),
                         [](const testing::TestParamInfo<CreatedByCommand>& i) {
                           return i.param.name;
                         });

// Text copied from a Windows program ends its lines with CR LF, from an old Mac one with CR. The
// pane shows a CR as nothing and keeps its card on one line, while the saved file reads it back
// as a line end: each line end comes in as a line of the pane, and the saved file reads back
// with the cards the pane showed.
struct CopiedLineEnds {
  const char* name;
  std::string copied;
  const char* chord;
  std::string cards;  // the pane after the key, and the cards of the saved file
};

void PrintTo(const CopiedLineEnds& c, std::ostream* os) { *os << c.name; }

class CopiedLineEndsJourney : public ClipboardJourney,
                              public testing::WithParamInterface<CopiedLineEnds> {};

TEST_P(CopiedLineEndsJourney, EachLineEndIsALineOfThePane) {
  const CopiedLineEnds& c = GetParam();
  const fs::path index = dir / "fruit.lmx";
  write(index, "!lexmora\nApple#1");
  start({index.string()});
  ASSERT_TRUE(wait_for([&] { return !edit_text().empty(); }, 3000));
  click_edit_pane();
  press("Control-End");
  press("Return");
  copied_elsewhere(c.copied);
  press(c.chord);
  settle(50);
  EXPECT_EQ(edit_text(), c.cards);
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(index), "!lexmora\n" + c.cards + "\n");
  EXPECT_TRUE(messages().empty()) << messages().front();
}

// Lines copied in another program and pasted into the Replace field: Replace All puts each of
// them on a line of its own, as a paste into the pane does, and the saved file reads back as the
// pane shows it.
TEST_F(ClipboardJourney, AReplacementPastedWithWindowsLineEndsIsSavedAsShown) {
  const fs::path index = dir / "pets.lmx";
  write(index, "!lexmora\nApple cats#5");
  start({index.string()});
  ASSERT_TRUE(wait_for([&] { return !edit_text().empty(); }, 3000));
  click_edit_pane();
  press("Control-f");
  ASSERT_TRUE(corvane::find_dlog.has_value());
  type("cats");
  press("Tab");
  ASSERT_EQ(focus(), *corvane::find_dlog + ".entry_frame.replace_frame.replace_entry");
  copied_elsewhere("dogs\r\nHorses");
  press("Control-v");
  push(*corvane::find_dlog + ".button_frame.repl_all_btn");
  settle(50);
  EXPECT_EQ(edit_text(), "Apple dogs\nHorses#5");
  click_edit_pane();
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(index), "!lexmora\nApple dogs\nHorses#5\n");
}

const CopiedLineEnds copied_line_ends[] = {
    {"PastedCarriageReturn", "Pear\rPlum#2", "Control-v", "Apple#1\nPear\nPlum#2"},
    {"PastedWindowsLines", "Pear#2\r\nPlum#3", "Control-v", "Apple#1\nPear#2\nPlum#3"},
    {"ItalicizedWindowsLines", "War\r\nPeace", "Control-Shift-I", "Apple#1\n_War\nPeace_#"},
    {"PluralOfAnOldMacLine", "fox\rbox", "Control-F6", "Apple#1\nfox\nboxs#"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CopiedLineEndsJourney, testing::ValuesIn(copied_line_ends),
                         [](const testing::TestParamInfo<CopiedLineEnds>& i) {
                           return i.param.name;
                         });

}  // namespace
