// Text copied in another program and pasted into the index: the clipboard belongs to a second
// process on the same display, so the text crosses the X server as any copy from a word
// processor or a browser does, and comes in the type that owner offers.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "corvane/shell/shell.h"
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
fconfigure $f -encoding utf-8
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

}  // namespace
