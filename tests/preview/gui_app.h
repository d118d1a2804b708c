// The running application for window tests: start-up in a program folder of its own, message
// boxes answered by a script that records them.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "corvane/editpane/editpane.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"

namespace preview_gui {

namespace fs = std::filesystem;

class App : public gui::GuiTest {
 protected:
  fs::path dir;
  std::string old_xdg;

  void SetUp() override {
    gui::GuiTest::SetUp();
    std::string tmpl = (fs::temp_directory_path() / "lexmora-preview-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    const fs::path data = fs::path(LEXMORA_SOURCE_DIR) / "data";
    fs::create_directories(dir / "program" / "Configs" / "default_configs");
    fs::copy(data / "Previews", dir / "program" / "Previews", fs::copy_options::recursive);
    fs::copy(data / "icons", dir / "program" / "icons", fs::copy_options::recursive);
    std::ofstream(dir / "program" / "Configs" / "default_configs" / "default.cfg")
        << "open_last = no\nshow_tip = no\n";
    if (const char* x = std::getenv("XDG_DATA_HOME")) old_xdg = x;
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    corvane::start_up(std::vector<std::string>{"lexmora"}, (dir / "program").string());
    // Boxes answer ::answer, "ok" unless a test sets it.
    tk::eval("proc tk_messageBox args {lappend ::boxes $args; return $::answer}");
    tk::eval("set ::boxes {}; set ::answer ok; set ::loads 0");
    tk::call({"bind", corvane::html_frame, "<<HtmlLoaded>>", "+incr ::loads"});
    tk::call({"wm", "geometry", ".", "1200x800+0+0"});
    gui::pump();
  }

  void TearDown() override {
    corvane::close_log();
    tk::eval("catch {rename tk_messageBox {}}");
    gui::GuiTest::TearDown();
    if (old_xdg.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", old_xdg.c_str(), 1);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Runs the event loop until cond holds; the lock and the retries need real time.
  template <class Cond>
  bool wait_for(Cond cond, int ms = 5000) {
    for (int i = 0; i < ms / 10 && !cond(); ++i) {
      tk::call({"after", "10"});
      gui::pump();
    }
    return cond();
  }
  // Lets the event loop run for ms milliseconds.
  void settle(int ms) {
    for (int i = 0; i < ms / 10; ++i) {
      tk::call({"after", "10"});
      gui::pump();
    }
  }
  // Waits for the render under way: its page load, the jump and the lock's release.
  bool idle() {
    return wait_for([] { return !corvane::html_lock && !corvane::preview_queued; });
  }

  void set_cards(const std::string& text) {
    tk::call({corvane::input_text, "delete", "1.0", "end"});
    tk::call({corvane::input_text, "insert", "1.0", text});
  }
  std::string shown() { return htmlview::page_text(corvane::html_frame); }
  int loads() { return std::stoi(*tk::get_var("::loads")); }
  std::string boxes() { return tk::get_var("::boxes").value_or(""); }

  // The text-widget index inside the shown element with this id.
  std::string index_of_id(const std::string& id) {
    auto nodes = htmlview::select(corvane::html_frame, "[id=" + id + "]");
    if (nodes.empty()) return "";
    return htmlview::node_range(corvane::html_frame, nodes.front()).first;
  }
  // Tags of the view's text widget at the start of the element, with their backgrounds.
  std::string backgrounds_at(const std::string& index) {
    std::string out;
    const std::string t = htmlview::text_path(corvane::html_frame);
    for (const std::string& tag : tk::split_list(tk::call({t, "tag", "names", index}))) {
      const std::string bg = tk::call({t, "tag", "cget", tag, "-background"});
      if (!bg.empty()) out += bg + " ";
    }
    return out;
  }
};

}  // namespace preview_gui
