#include "support/desktop/desktop.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <vector>

extern char** environ;

namespace desktop {
namespace {

struct SchemeName {
  std::string_view prefix;
  scheme which;
};
// Longest first, so "https:" is not read as "http" followed by "s:".
constexpr SchemeName scheme_names[] = {
    {"https:", scheme::https},
    {"http:", scheme::http},
    {"mailto:", scheme::mailto},
    {"file:", scheme::file},
};

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

bool has_control_char(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
}

// xdg-open returns quickly once it has handed the address on. The program stays single-threaded,
// so finished handlers are collected without blocking whenever another one is started.
std::vector<pid_t>& started() {
  static std::vector<pid_t> pids;
  return pids;
}

void reap_finished() {
  auto& pids = started();
  std::erase_if(pids, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

std::optional<scheme> scheme_of(std::string_view url) {
  for (const auto& s : scheme_names)
    if (starts_with_nocase(url, s.prefix)) return s.which;
  return std::nullopt;
}

bool open_url(const std::string& url, std::initializer_list<scheme> allowed) {
  auto s = scheme_of(url);
  if (!s || std::find(allowed.begin(), allowed.end(), *s) == allowed.end()) return false;
  if (has_control_char(url)) return false;
  std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
  reap_finished();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return false;
  started().push_back(pid);
  return true;
}

bool open_file(const std::string& path) {
  std::error_code ec;
  auto abs = std::filesystem::absolute(path, ec);
  if (ec) return false;
  return open_url("file://" + abs.string(), {scheme::file});
}

void beep(std::string_view platform) {
  // The Windows and macOS system sounds have no Linux counterpart that every desktop honours;
  // the stand-in is the terminal bell on standard error.
  if (platform == "win32" || platform == "darwin") std::fputs("\a", stderr);
}

bool set_app_user_model_id(std::string_view platform, const std::string& id) {
  return platform == "win32" && !id.empty();
}

std::optional<std::string> find_other_instance_window(std::string_view, std::string_view) {
  return std::nullopt;
}

std::optional<Keyboard> make_keyboard(std::string_view platform) {
  if (platform == "linux") return std::nullopt;
  return Keyboard{};
}

}  // namespace desktop
