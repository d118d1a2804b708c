// Loading the core and the widget libraries runs no part of the application: no interpreter or
// window, no log, no file anywhere, no setting read, nothing printed.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/shell/temp_dir.h"

namespace {

using namespace shell_test;

std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir)) names.push_back(e.path().string());
  return names;
}

TEST(Loading, RunsNothingOfTheApplication) {
  TempDir dir;
  fs::path home = dir.path / "home", xdg = dir.path / "xdg", work = dir.path / "work";
  for (const auto& p : {home, xdg, work}) fs::create_directories(p);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  fs::path old_cwd = fs::current_path();
  fs::current_path(work);
  fs::path bin = LEXMORA_BIN_DIR;
  std::vector<std::string> before_bin = listing(bin);

  // Whatever a static initialiser would print goes to a file we read afterwards.
  fs::path err = dir.path / "stderr";
  int saved = dup(2);
  int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, 2);
  close(fd);
  std::vector<void*> handles;
  std::string failures;
  for (const char* lib : {"libcorvane.so", "libInfoStrip.so", "libHoverFrame.so", "libpicker.so"}) {
    void* h = dlopen((bin / lib).c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!h) failures += std::string(dlerror()) + "\n";
    handles.push_back(h);
  }
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  fs::current_path(old_cwd);
  ASSERT_EQ(failures, "");
  void* core = handles[0];

  EXPECT_EQ(read_file(err), "");
  EXPECT_TRUE(listing(home).empty());
  EXPECT_TRUE(listing(xdg).empty());
  EXPECT_TRUE(listing(work).empty());
  EXPECT_EQ(listing(bin), before_bin);

  using InterpFn = void* (*)();
  auto interp = reinterpret_cast<InterpFn>(dlsym(core, "_ZN2tk6interpEv"));
  ASSERT_NE(interp, nullptr);
  EXPECT_EQ(interp(), nullptr);

  // Settings and folders keep their compiled-in values: nothing was read.
  auto* config_names = static_cast<std::vector<std::string>*>(dlsym(core, "_ZN7corvane12config_namesB5cxx11E"));
  auto* appdata = static_cast<std::string*>(dlsym(core, "_ZN7corvane7appdataB5cxx11E"));
  auto* my_path = static_cast<std::string*>(dlsym(core, "_ZN7corvane7my_pathB5cxx11E"));
  auto* messages = static_cast<std::string*>(dlsym(core, "_ZN7corvane8messagesB5cxx11E"));
  ASSERT_TRUE(config_names && appdata && my_path && messages);
  EXPECT_TRUE(config_names->empty());
  EXPECT_EQ(*appdata, "");
  EXPECT_EQ(*my_path, "");
  EXPECT_EQ(*messages, "");
  // The entry exists and is all that would start the application.
  EXPECT_NE(dlsym(core, "_ZN7corvane4mainERKSt8optionalISt6vectorINSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEESaIS7_EEE"), nullptr);
}

}  // namespace
