// The help window's find bar and link handler, and the opening of the preview, the manual, the
// list of commands or a web address in the system's browser.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "corvane/dialogs/dialogs.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/desktop/desktop.h"
#include "support/htmlview/htmlview.h"
#include "support/log/log.h"
#include "support/re/re.h"
#include "support/tk/tk.h"

// Searches the help page, follows its links and shows the preview, the two bundled documents or a
// web address in a browser. Every opening goes through open_in_browser, which turns a type word
// into a file, the file into an address, and checks that address before passing it on. Linux
// starts the programs itself, while other platforms use desktop::open_url. The find bar keeps its
// place between calls in help_match_num, counted from 1.
extern char** environ;

namespace corvane {
namespace {

std::string manual_path() { return my_path + "/Help/lexmora_help.html"; }
std::string commands_path() { return my_path + "/Help/commands.pdf"; }

// The path is a function, so it is worked out at each opening. The type url has no row because it
// names no file.
struct Target {
  const char* type;
  std::string (*path)();
};
constexpr Target targets[] = {
    {"preview", &preview_page_path},
    {"help", &manual_path},
    {"commands", &commands_path},
};

bool is_file(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

void warn(const std::string& message) {
  tk::call({"tk_messageBox", "-icon", "warning", "-title", "Lexmora", "-message", message});
}

// Openers are handed only web, mail and file addresses without control characters.
bool safe_address(const std::string& address) {
  if (!desktop::scheme_of(address)) return false;
  return std::none_of(address.begin(), address.end(), [](char c) {
    // Where char is signed, the UTF-8 byte 0xC3 is -61 and would count as a control character
    // without this cast.
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
}

// Started programs are collected without blocking the next time one is started: an opener that
// stays with the browser it started would otherwise freeze the window.
std::vector<pid_t>& started() {
  static std::vector<pid_t> pids;
  return pids;
}

bool start_program(const std::string& program, const std::string& address) {
  // waitpid gives 0 while a child still runs, which keeps its pid; a collected child or an error
  // gives another value and drops it.
  std::erase_if(started(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
  std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(address.c_str()),
                          nullptr};
  pid_t pid = 0;
  // Success is 0 and means only that the program was started; open_on_linux then tries no further
  // one.
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return false;
  started().push_back(pid);
  return true;
}

void open_on_linux(const std::string& address) {
  for (const std::string& program : browser_programs)
    if (start_program(program, address)) return;
  warn("Unable to open the preview in the browser. Please export the index in HTML format and "
       "open this file. If xdg-open is not installed on your system, you may wish to install it.");
}

}  // namespace

void do_search_help(const std::string& find_str) {
  const int count = htmlview::find(help_frame, find_str, help_match_num, true);
  // With 3 matches, three searches take the number from 1 to 4; the fourth sees 4 > 3, reports the
  // end and goes back to 1.
  if (count == 0 || help_match_num > count) {
    failure(std::string("No more results found."));
    help_match_num = 1;
    return;
  }
  ++help_match_num;
}

bool reset_help_match_num() {
  help_match_num = 1;
  return true;
}

void load_new_page(const std::string& url) {
  // Tested first because a bare #best also starts with # and would otherwise reach show_help as a
  // topic.
  if (re::search(re::compiled("#best$"), url)) {
    open_in_browser("url", best_practices_url);
    return;
  }
  if (re::match(re::compiled("^#"), url)) {
    show_help(re::sub(re::compiled("#"), "", url));
    return;
  }
  htmlview::load(help_frame, url);
  add_to_history(url);
}

void callback(const std::string& id, bool hide) { show_help(id, hide); }

std::string browser_address(const std::string& platform_name, const std::string& target) {
  if (platform_name == "win32" || platform_name == "darwin")
    return "file:///" + htmlview::url_path(target);
  if (platform_name == "linux") return "file://" + htmlview::url_path(target);
  return "";
}

void open_in_browser(const std::string& type, const std::optional<std::string>& url_in) {
  const std::optional<std::string> url =
      url_in && !url_in->empty() ? url_in : std::optional<std::string>();
  std::string target;
  if (type == "url") {
    if (!url) return;
  } else {
    const Target* t = nullptr;
    for (const Target& candidate : targets)
      if (type == candidate.type) t = &candidate;
    if (!t) return;
    target = t->path();
  }

  if (type == "preview") {
    // Only a test for one non-blank character, hence the clear_find below. It precedes the file
    // check, so a page already on disk is not opened for a blank pane.
    if (htmlview::find(html_frame, "[^\\s]", 1, true) == 0) {
      warn("The preview pane is blank.");
      return;
    }
    htmlview::clear_find(html_frame);
  }
  if (!url && !is_file(target)) {
    // A missing manual or list of commands is a broken installation: say so instead of
    // rendering the preview and opening nothing.
    if (type != "preview") {
      warn("The file " + target + " could not be found. Perhaps it has been moved?");
      return;
    }
    // Only a missing preview page is rendered here; one already on disk is opened as it stands.
    do_preview(std::nullopt, true, suppress_preview);
    if (!is_file(target)) return;
  }

  const std::string address = url ? *url : browser_address(platform, target);
  if (address.empty()) return;
  if (!safe_address(address)) {
    lg::warning("open_in_browser: refused to open " + address);
    return;
  }
  if (platform == "linux")
    open_on_linux(address);
  else
    desktop::open_url(address, {desktop::scheme::http, desktop::scheme::https,
                                desktop::scheme::mailto, desktop::scheme::file});
}

}  // namespace corvane
