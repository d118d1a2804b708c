// The heap setting: the program starts once more with huge pages asked for, keeps its arguments,
// and leaves the environment as it found it for the programs it starts.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the child with GLIBC_TUNABLES set to tunables (unset for none) and gives what it wrote.
std::string run_child(const std::optional<std::string>& tunables) {
  const fs::path out = fs::temp_directory_path() / ("heap_child_" + std::to_string(getpid()));
  fs::remove(out);
  const pid_t pid = fork();
  if (pid == 0) {
    if (tunables)
      setenv("GLIBC_TUNABLES", tunables->c_str(), 1);
    else
      unsetenv("GLIBC_TUNABLES");
    execl(HEAP_CHILD, HEAP_CHILD, out.c_str(), "an index.lmx", "-x", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream in(out);
  std::stringstream s;
  s << in.rdbuf();
  fs::remove(out);
  return s.str();
}

TEST(Heap, TheProgramStartsAgainWithHugePagesAndLeavesTheEnvironmentAsItWas) {
  struct Case {
    std::optional<std::string> tunables;
    std::string written;
  };
  const Case cases[] = {
      {std::nullopt, "start\nstart\ntunables=(none) saved=(none) args=an index.lmx -x\n"},
      {"glibc.malloc.check=0",
       "start\nstart\ntunables=glibc.malloc.check=0 saved=(none) args=an index.lmx -x\n"},
      // Asked for already: no second start.
      {"glibc.malloc.hugetlb=1",
       "start\ntunables=glibc.malloc.hugetlb=1 saved=(none) args=an index.lmx -x\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(run_child(c.tunables), c.written) << c.tunables.value_or("-");
}

}  // namespace
