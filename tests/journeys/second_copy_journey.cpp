// Two copies of the program on one data folder: a copy started while another runs writes, shows
// and opens a preview page of its own and leaves the other's page alone.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "corvane/shell/shell.h"
#include "corvane/ui/ui.h"
#include "support/htmlview/htmlview.h"
#include "tests/journeys/journey.h"

namespace {

using journey::contains;
using journey::Journey;
namespace fs = std::filesystem;

const std::string other_page = "<html><body>Zebras, 9</body></html>";

std::string pid_page(pid_t pid) { return "__preview-" + std::to_string(pid) + ".html"; }

// A process id that no process has any more.
pid_t ended_process() {
  const pid_t pid = ::fork();
  if (pid == 0) _exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

class SecondCopy : public Journey {
 protected:
  fs::path previews;
  fs::path bin;
  std::string old_path;
  int other_copy = -1;

  void SetUp() override {
    Journey::SetUp();
    previews = program / "Previews";
    // The system's opener, replaced by one that writes down the address it is given.
    bin = dir / "bin";
    write(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + (dir / "opened").string() +
                                "\"\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    if (const char* p = std::getenv("PATH")) old_path = p;
    setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
  }

  void TearDown() override {
    if (other_copy >= 0) ::close(other_copy);
    setenv("PATH", old_path.c_str(), 1);
    Journey::TearDown();
  }

  // Takes the lock that a running copy of the program holds on the data folder.
  void run_another_copy() {
    const fs::path lock = previews / "__preview.lock";
    other_copy = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(other_copy, 0);
    ASSERT_EQ(::flock(other_copy, LOCK_EX | LOCK_NB), 0);
  }

  void type_cards_and_wait() {
    click_edit_pane();
    type("Apples#3\nBananas#5");
    ASSERT_TRUE(wait_for([&] { return preview_idle(2000) && contains(preview_text(), "Bananas"); }))
        << preview_text();
  }

  // The preview's context menu, opened with a right click on the preview, and one of its entries.
  void preview_menu(const std::string& label) {
    const std::string w = htmlview::text_path(corvane::html_frame);
    click(w, 3);
    settle(50);
    const std::string menu = corvane::preview_popup;
    std::string entry;
    for (int i = 0; i <= std::stoi(tk::call({menu, "index", "end"})); ++i)
      if (tk::call({menu, "entrycget", std::to_string(i), "-label"}) == label)
        entry = std::to_string(i);
    ASSERT_FALSE(entry.empty()) << label;
    tk::call({menu, "unpost"});
    tk::call({menu, "invoke", entry});
    settle(100);
  }

  std::string opened() { return read(dir / "opened"); }
};

TEST_F(SecondCopy, ACopyStartedWhileAnotherRunsWritesShowsAndOpensAPageOfItsOwn) {
  write(previews / "__preview.html", other_page);
  run_another_copy();
  start();
  const fs::path own = previews / pid_page(::getpid());
  EXPECT_EQ(read(own), read(previews / "blank.html")) << "the blank page starts this copy's page";
  EXPECT_EQ(read(previews / "__preview.html"), other_page);

  type_cards_and_wait();
  EXPECT_TRUE(contains(read(own), "Bananas"));
  EXPECT_EQ(read(previews / "__preview.html"), other_page);
  EXPECT_TRUE(contains(htmlview::url(corvane::html_frame), own.filename().string()))
      << htmlview::url(corvane::html_frame);

  preview_menu("Open in Browser");
  ASSERT_TRUE(wait_for([&] { return !opened().empty(); }));
  EXPECT_EQ(opened(), "file://" + own.string() + "\n");
  EXPECT_EQ(read(previews / "__preview.html"), other_page);
}

TEST_F(SecondCopy, TheOnlyCopyKeepsTheUsualPageAndRemovesThePagesOfEndedCopies) {
  const fs::path ended = previews / pid_page(ended_process());
  // The test's parent stands in for a copy that still runs.
  const fs::path running = previews / pid_page(::getppid());
  write(ended, other_page);
  write(running, other_page);
  start();
  EXPECT_FALSE(fs::exists(ended));
  EXPECT_EQ(read(running), other_page);
  EXPECT_EQ(read(previews / "__preview.html"), read(previews / "blank.html"));

  type_cards_and_wait();
  EXPECT_TRUE(contains(read(previews / "__preview.html"), "Bananas"));
  EXPECT_FALSE(fs::exists(previews / pid_page(::getpid())));
  preview_menu("Open in Browser");
  ASSERT_TRUE(wait_for([&] { return !opened().empty(); }));
  EXPECT_EQ(opened(), "file://" + (previews / "__preview.html").string() + "\n");
}

TEST_F(SecondCopy, ACopyThatExitsTakesItsPageAlong) {
  // The program ends, so the journey runs in a child process of its own (with a folder of its
  // own), which checks the folder as the process ends.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static fs::path child_dir;
        static fs::path child_previews;
        child_dir = dir;
        child_previews = previews;
        write(previews / "__preview.html", other_page);
        run_another_copy();
        std::atexit([] {
          const bool gone = !fs::exists(child_previews / pid_page(::getpid()));
          const bool kept = read(child_previews / "__preview.html") == other_page;
          std::error_code ec;
          fs::remove_all(child_dir, ec);
          if (!gone) std::_Exit(5);
          if (!kept) std::_Exit(6);
        });
        start();
        focus_on(corvane::input_text);
        if (read(previews / pid_page(::getpid())).empty()) std::_Exit(3);
        menu({"File", "Exit"});
        std::_Exit(4);  // still running
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
