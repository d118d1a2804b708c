// The build's copy of the data tree into the program folder refreshes read-only resources and
// never overwrites what the program writes at run time.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "tests/shell/temp_dir.h"

extern char** environ;

namespace {

using namespace shell_test;

int copy_data(const fs::path& src, const fs::path& dst) {
  std::string cmake = LEXMORA_CMAKE, s = "-DSRC=" + src.string(), d = "-DDST=" + dst.string();
  std::string script = (fs::path(LEXMORA_SOURCE_DIR) / "data" / "copy_data.cmake").string();
  std::string p = "-P";
  std::vector<char*> argv{cmake.data(), s.data(), d.data(), p.data(), script.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, cmake.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct FileCase {
  const char* path;
  const char* in_source;    // nullptr: not in the source tree
  const char* in_program;   // nullptr: not in the program folder before the build
  const char* after;        // nullptr: absent after the build
};

TEST(DataTree, RefreshesResourcesAndKeepsTheUsersFiles) {
  std::vector<FileCase> cases = {
      {"Configs/default_configs/default.cfg", "style = indented\n", "style = runin\n", "style = runin\n"},
      {"Dictionaries/lexmora_en.dict", "shipped\n", "user words\n", "user words\n"},
      {"Dictionaries/lexmora_fr.dict", "shipped fr\n", nullptr, "shipped fr\n"},
      {"Dictionaries/lexmora_en_supplementary.dict", "new list\n", "old list\n", "new list\n"},
      {"Help/manual.html", "<p>new</p>", "<p>old</p>", "<p>new</p>"},
      {"Previews/blank.html", "<html></html>", nullptr, "<html></html>"},
      {"Previews/__preview.html", nullptr, "<p>rendered</p>", "<p>rendered</p>"},
      {"CMakeLists.txt", "add_custom_target()", nullptr, nullptr},
      {"icons/make_icon.tcl", "package require Tk", nullptr, nullptr},
  };
  TempDir dir;
  fs::path src = dir.path / "data", dst = dir.path / "bin";
  for (const auto& c : cases) {
    if (c.in_source) write_file(src / c.path, c.in_source);
    if (c.in_program) write_file(dst / c.path, c.in_program);
  }
  ASSERT_EQ(copy_data(src, dst), 0);
  for (const auto& c : cases) {
    if (!c.after) {
      EXPECT_FALSE(fs::exists(dst / c.path)) << c.path;
      continue;
    }
    EXPECT_EQ(read_file(dst / c.path), c.after) << c.path;
  }
}

}  // namespace
