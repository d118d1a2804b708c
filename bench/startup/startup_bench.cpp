// Start-up to a shown window: each run is a fresh process (program loading included) that starts
// the application in a program folder of its own and stops once the main window is viewable.
//   startup_bench [runs]        (on a display, e.g. under xvfb-run -a)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "corvane/shell/shell.h"
#include "support/tk/tk.h"

// Runs its own executable again with "--child" for each measurement, one after another. The parent
// passes its clock reading as an argument; the child starts the application, waits for the window
// and prints three microsecond figures, which come back through a pipe and end up as medians in
// milliseconds. The children share one program folder and one XDG_DATA_HOME, so a run sees
// whatever earlier runs left there.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

// On Linux the steady clock counts from the same origin in every process, so the child can
// subtract the parent's reading from its own.
long long now_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             clock_type::now().time_since_epoch())
      .count();
}

// The child: started at `started_us` by the parent; prints the time to the shown window and the
// part of it spent in start_up.
int child(long long started_us, const std::string& program) {
  long long entered = now_us();
  corvane::start_up(std::vector<std::string>{"lexmora"}, program);
  long long set_up = now_us();
  while (tk::call({"winfo", "viewable", "."}) != "1") tk::call({"update"});
  long long shown = now_us();
  // Spawning and program loading are only in the first figure. With started 0, entered 20000,
  // set_up 120000 and shown 150000 it prints 150000 100000 30000, so the last two fall 20000 short
  // of the total.
  std::printf("%lld %lld %lld\n", shown - started_us, set_up - entered, shown - set_up);
  corvane::close_log();
  return 0;
}

fs::path make_program_folder() {
  std::string tmpl = (fs::temp_directory_path() / "lexmora-bench-XXXXXX").string();
  // mkdtemp writes the final name over the X's, hence the writable string.
  fs::path dir = mkdtemp(tmpl.data());
  fs::path data = fs::path(LEXMORA_SOURCE_DIR) / "data";
  fs::create_directories(dir / "program");
  for (const char* sub : {"icons", "Previews", "Configs"})
    fs::copy(data / sub, dir / "program" / sub, fs::copy_options::recursive);
  return dir;
}

struct Run {
  double total_ms, start_up_ms, map_ms;
};

// Sorts its own copy and needs at least one value. For an even count it takes the upper middle
// one: of 20 runs, the 11th smallest.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--child") return child(std::atoll(argv[2]), argv[3]);
  // A count of zero or text that is no number becomes 1, so the medians below have a value.
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  fs::path dir = make_program_folder();
  std::string program = (dir / "program").string();
  setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);

  std::vector<Run> results;
  for (int i = 0; i < runs; ++i) {
    int out[2];
    if (pipe(out) != 0) return 1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    std::string started = std::to_string(now_us());
    std::vector<char*> args{argv[0], const_cast<char*>("--child"), started.data(), program.data(),
                            nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", &fa, nullptr, args.data(), environ) != 0) return 1;
    posix_spawn_file_actions_destroy(&fa);
    // The parent must drop its copy of the write end, or the read loop would never see end of
    // file.
    close(out[1]);
    std::string text;
    char buf[256];
    // Reads until the child's end of the pipe closes, and only then waits for it to exit.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long total = 0, set_up = 0, map = 0;
    if (std::sscanf(text.c_str(), "%lld %lld %lld", &total, &set_up, &map) != 3) {
      std::fprintf(stderr, "run %d failed: %s\n", i, text.c_str());
      return 1;
    }
    results.push_back({total / 1000.0, set_up / 1000.0, map / 1000.0});
  }
  std::vector<double> total, set_up, map;
  for (const auto& r : results) {
    total.push_back(r.total_ms);
    set_up.push_back(r.start_up_ms);
    map.push_back(r.map_ms);
  }
  std::printf("start-up to a shown window, %d fresh processes (ms)\n", runs);
  std::printf("  total      median %7.1f  min %7.1f  max %7.1f\n", median(total),
              *std::min_element(total.begin(), total.end()),
              *std::max_element(total.begin(), total.end()));
  std::printf("  start_up   median %7.1f\n", median(set_up));
  std::printf("  to mapped  median %7.1f\n", median(map));
  std::error_code ec;
  // With an error code given, a failed removal doesn't throw after the results are printed.
  fs::remove_all(dir, ec);
  return 0;
}
