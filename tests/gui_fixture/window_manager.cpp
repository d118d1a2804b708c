// A window manager on the virtual display, and the display's own pointer: the bare X server
// restacks on any request, but a window manager decides for itself (openbox ignores an
// always-on-top state switched on and off again, and raises a window that is clicked), so what
// the user sees stacked is only seen with one running.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/gui_fixture/gui_fixture.h"

extern char** environ;

namespace gui {
namespace {

std::string output_of(const char* command) {
  std::string out;
  if (FILE* p = ::popen(command, "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  return out;
}

bool installed(const std::string& program) {
  return !output_of(("command -v " + program).c_str()).empty();
}

// Runs a program with these words and waits for it; false when it could not run or failed.
bool run(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

WindowManager::WindowManager() {
  if (!installed("openbox")) return;
  char name[] = "openbox";
  char* argv[] = {name, nullptr};
  if (::posix_spawnp(&pid_, "openbox", nullptr, nullptr, argv, environ) != 0) pid_ = 0;
  // The window manager is in charge once it has named itself on the root window.
  for (int i = 0; pid_ && i < 100; ++i) {
    if (output_of("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") !=
        std::string::npos)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

WindowManager::~WindowManager() {
  if (!pid_) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

void WindowManager::settle() {
  for (int i = 0; i < 8; ++i) {
    pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::string top_window() {
  const auto order = tk::split_list(tk::call({"wm", "stackorder", "."}));
  return order.empty() ? "" : order.back();
}

bool pointer_click(const std::string& w, int x, int y) {
  if (!installed("xdotool")) return false;
  const int root_x = std::stoi(tk::call({"winfo", "rootx", w})) + x;
  const int root_y = std::stoi(tk::call({"winfo", "rooty", w})) + y;
  const bool done = run({"xdotool", "mousemove", std::to_string(root_x), std::to_string(root_y),
                         "click", "1"});
  pump();
  return done;
}

}  // namespace gui
