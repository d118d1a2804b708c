// Which preview page file this copy of the program writes. Every copy of the program works in the
// one data folder: the first copy keeps the usual page, and a copy started while another runs
// writes a page of its own, so that neither shows, reloads or opens the other's index.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "support/log/log.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view shared_page = "__preview.html";
constexpr std::string_view own_page_prefix = "__preview-";
constexpr std::string_view own_page_suffix = ".html";
constexpr std::string_view lock_name = "__preview.lock";

std::string previews_folder() { return appdata + "/Previews"; }

std::string own_page_name(pid_t pid) {
  return std::string(own_page_prefix) + std::to_string(pid) + std::string(own_page_suffix);
}

// The process whose own page a file name is, if it is one.
std::optional<pid_t> page_owner(std::string_view name) {
  if (!name.starts_with(own_page_prefix) || !name.ends_with(own_page_suffix)) return std::nullopt;
  const std::string_view digits = name.substr(
      own_page_prefix.size(), name.size() - own_page_prefix.size() - own_page_suffix.size());
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (ec != std::errc() || end != digits.data() + digits.size() || pid <= 0) return std::nullopt;
  return pid;
}

// A process of another user is running too, though it cannot be signalled.
bool running(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// The copy's hold on a data folder's Previews folder. The lock lasts while the process runs: the
// system drops it with the process however that ends, so a crash leaves no hold behind.
struct PageClaim {
  std::string folder;
  pid_t pid = 0;
  int lock = -1;
  bool own_page = false;  // another copy holds the lock

  ~PageClaim() { release(); }
  // A child that ends through exit() after a fork is not the copy whose page this is.
  void release() {
    if (own_page && pid == ::getpid()) {
      std::error_code ec;
      fs::remove(fs::path(folder) / own_page_name(pid), ec);
    }
    if (lock >= 0) ::close(lock);
    folder.clear();
    lock = -1;
    own_page = false;
  }
};

PageClaim& claim() {
  static PageClaim c;
  return c;
}

void remove_pages_of_ended_copies(const std::string& folder) {
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::optional<pid_t> pid = page_owner(it->path().filename().string());
    if (!pid || *pid == ::getpid() || running(*pid)) continue;
    std::error_code gone;
    fs::remove(it->path(), gone);
  }
}

}  // namespace

void claim_preview_page() {
  PageClaim& c = claim();
  c.release();
  c.folder = previews_folder();
  c.pid = ::getpid();
  const std::string lock = c.folder + "/" + std::string(lock_name);
  // Read-only suffices for the lock, so a copy of another user can take it too.
  c.lock = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  if (c.lock < 0) {
    // Nothing tells whether another copy runs: the usual page, as before there were locks.
    lg::warning("main: Could not open " + lock + ": " + std::strerror(errno));
  } else if (::flock(c.lock, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) c.own_page = true;
    else lg::warning("main: Could not lock " + lock + ": " + std::strerror(errno));
  }
  remove_pages_of_ended_copies(c.folder);
}

std::string preview_page_path() {
  const PageClaim& c = claim();
  const std::string folder = previews_folder();
  if (c.own_page && c.folder == folder) return folder + "/" + own_page_name(c.pid);
  return folder + "/" + std::string(shared_page);
}

}  // namespace corvane
