// The running application for the preview's timing and screenshot programs: start-up in a
// program folder of its own (a copy of the shipped data tree), the preview installed, and cards
// put into the edit pane.
#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"

namespace preview_bench {

namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;

inline double ms_since(clk::time_point t) {
  return std::chrono::duration<double, std::milli>(clk::now() - t).count();
}

inline fs::path start_app() {
  std::string tmpl = (fs::temp_directory_path() / "lexmora-preview-bench-XXXXXX").string();
  const fs::path dir = mkdtemp(tmpl.data());
  const fs::path data = fs::path(LEXMORA_SOURCE_DIR) / "data";
  fs::create_directories(dir / "program" / "Configs" / "default_configs");
  fs::copy(data / "Previews", dir / "program" / "Previews", fs::copy_options::recursive);
  fs::copy(data / "icons", dir / "program" / "icons", fs::copy_options::recursive);
  std::ofstream(dir / "program" / "Configs" / "default_configs" / "default.cfg")
      << "open_last = no\nshow_tip = no\n";
  setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
  corvane::start_up(std::vector<std::string>{"lexmora"}, (dir / "program").string());
  corvane::install_preview();
  tk::call({"wm", "geometry", ".", "1200x800+0+0"});
  tk::update();
  return dir;
}

inline void set_cards(const std::string& text) {
  tk::call({corvane::input_text, "delete", "1.0", "end"});
  tk::call({corvane::input_text, "insert", "1.0", text});
}

// Runs the event loop until the render under way has loaded and released its lock, and once
// more for what waits for an idle moment (as between two typed changes).
inline void wait_idle() {
  tk::update();
  for (int i = 0; i < 3000 && (corvane::html_lock || corvane::preview_queued); ++i) {
    tk::call({"after", "5"});
    tk::update();
  }
}

// Whether the preview's lock is only waiting for its release timer: the page has loaded, and the
// lock stays a fixed quarter second longer so that a render asked for meanwhile waits.
inline bool only_release_pending() {
  if (!corvane::html_lock || corvane::preview_queued) return false;
  for (const std::string& id : tk::split_list(tk::call({"after", "info"}))) {
    const auto info = tk::split_list(tk::call({"after", "info", id}));
    if (!info.empty() && info[0] == "::corvane::release_lock") return true;
  }
  return false;
}

// Runs the event loop until the window shows what the command did: the render under way has
// loaded its page and the window has drawn it.
inline void wait_shown() {
  tk::update();
  for (int i = 0; i < 3000 && (corvane::html_lock || corvane::preview_queued) &&
                  !only_release_pending();
       ++i) {
    tk::call({"after", "1"});
    tk::update();
  }
  tk::update_idletasks();
}

}  // namespace preview_bench
