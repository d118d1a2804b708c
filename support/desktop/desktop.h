// What the desktop offers the program: opening an address in the system's handler, and the
// services that only Windows and macOS have, as small stand-ins that are harmless on Linux.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// The schemes that may be handed to the desktop. The caller decides which of them it allows for
// a given command; anything else is refused here as well, so a "javascript:" or a bare word can
// never reach xdg-open.
enum class scheme { http, https, mailto, file };

// The scheme of an address, when it is one of the four (case-insensitive, as URLs are).
std::optional<scheme> scheme_of(std::string_view url);

// Starts xdg-open with the address as its one argument (posix_spawnp with an argument vector,
// never through a shell) and does not wait for it. False when the scheme is not one of the
// allowed ones, when the address holds a control character, or when xdg-open cannot be started.
bool open_url(const std::string& url, std::initializer_list<scheme> allowed);
// A local file: opened as a file:// address of its absolute path.
bool open_file(const std::string& path);

// The system beep. Only Windows and macOS sound one; elsewhere it does nothing.
void beep(std::string_view platform);

// The explicit application user-model identifier groups a program's windows on the Windows
// taskbar; no other system has one, so elsewhere this records nothing and gives false.
bool set_app_user_model_id(std::string_view platform, const std::string& id);

// The window of another running copy that has a file open, found by its title. Linux has no
// such lookup: it never finds one.
std::optional<std::string> find_other_instance_window(std::string_view platform,
                                                      std::string_view title);

// A keyboard controller that sends key strokes to the desktop, needed by the clipboard commands
// to return to the previously active application. There is none on Linux; on the other systems
// the stand-in only records what it was asked to send.
struct Keyboard {
  std::string sent;  // key strokes asked for, in order, each followed by a blank
  void press(std::string_view key) {
    sent += key;
    sent += ' ';
  }
  // The key-up of a key; a key that is not down is accepted too. Recorded as "<key>-up".
  void release(std::string_view key) {
    sent += key;
    sent += "-up ";
  }
};
// nullopt on Linux; a controller elsewhere.
std::optional<Keyboard> make_keyboard(std::string_view platform);

// The print spooler: the printers the system knows, its default one, and printing a plain text.
enum class orientation { portrait, landscape };
enum class two_sided { off, long_edge, short_edge };
struct PrintJob {
  std::string printer;
  orientation orient = orientation::portrait;
  two_sided duplex = two_sided::off;
  std::string text;  // UTF-8
};
// Each service is a settable function, so a caller can be given another spooler than the
// system's (tests put a recorder in its place). As made, it is this system's: Linux has no
// spooler that a Windows program could reach, so it knows no printer and refuses every job
// with its reason.
struct Spooler {
  // The local and connected printers, by name.
  std::function<std::vector<std::string>()> printers = [] { return std::vector<std::string>{}; };
  // The default printer's name; empty when there is none.
  std::function<std::string()> default_printer = [] { return std::string(); };
  // Hands the job to the printer: the empty text when the job was accepted, else the reason.
  std::function<std::string(const PrintJob&)> print = [](const PrintJob&) {
    return std::string("No Windows print spooler is available on this system.");
  };
};
inline Spooler spooler;

}  // namespace desktop
