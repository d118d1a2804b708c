// The start program, copied with its libraries and data into a program folder of its own, started
// on the virtual display as a user would start it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/shell/temp_dir.h"

// posix_spawn takes the environment as an argument. Passing this one hands the child the
// XDG_DATA_HOME set in the test.
extern char** environ;

namespace {

using namespace shell_test;

// bin holds the program, its libraries and the data tree of the build.
void copy_program(const fs::path& bin, const fs::path& to) {
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(bin)) {
    std::string name = e.path().filename().string();
    // A versioned library such as libx.so.6 has the extension ".6", so it is recognised by ".so."
    // within its name.
    if (name == "lexmora" || e.path().extension() == ".so" || name.find(".so.") != std::string::npos)
      fs::copy_file(e.path(), to / name);
  }
  fs::path data = fs::path(LEXMORA_SOURCE_DIR) / "data";
  for (const char* sub : {"icons", "Previews", "Configs"})
    fs::copy(data / sub, to / sub, fs::copy_options::recursive);
}

TEST(StartProgram, StartsTheApplicationInItsOwnFolder) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the virtual display";
  TempDir dir;
  fs::path program = dir.path / "program";
  copy_program(LEXMORA_BIN_DIR, program);
  fs::path xdg = dir.path / "xdg";
  // Must be set before the start, so that the log lands in the temporary folder.
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);

  std::string exe = (program / "lexmora").string();
  std::vector<char*> argv{exe.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ), 0);

  fs::path log = xdg / "Varnholt" / "logs" / "lexmora.log";
  bool started = false;
  int status = 0;
  bool exited = false;
  // Polls for at most 300 times 50 ms, about 15 seconds, and stops early if the program ends by
  // itself.
  for (int i = 0; i < 300 && !started && !exited; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (fs::exists(log) && read_file(log).find("Startup at: ") != std::string::npos) started = true;
    // With WNOHANG the call returns 0 while the program runs and its pid once it has ended. That
    // also reaps it, so the pid must not be signalled or waited for again.
    exited = waitpid(pid, &status, WNOHANG) == pid;
  }
  if (!exited) {
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(started) << read_file(log);
  std::string head = first_line(read_file(log));
  // regex_match has to cover the whole line, so the leading ".*" takes up whatever stands before
  // the level.
  EXPECT_TRUE(std::regex_match(head, std::regex(".* \\[INFO\\] corvane: App directory is: " +
                                                program.string())))
      << head;
  EXPECT_EQ(read_file(program / "Previews" / "__preview.html"),
            read_file(program / "Previews" / "blank.html"));
}

}  // namespace
