#include "corvane/settings/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "corvane/settings/settings.h"
#include "support/text/text.h"

namespace corvane {

namespace {

std::size_t last_separator(std::string_view path) {
  return path.find_last_of(platform == "win32" ? "/\\" : "/");
}

}  // namespace

std::string file_name_of(std::string_view path) {
  std::size_t cut = last_separator(path);
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string folder_of(std::string_view path) {
  std::size_t cut = last_separator(path);
  if (cut == std::string_view::npos) return "";
  std::string folder(path.substr(0, cut));
  if (folder.empty()) return "/";  // a file in the root folder
  return folder;
}

std::optional<std::string> read_regular_file(const std::string& path, std::string* error,
                                             std::size_t limit) {
  if (path.empty() || path.find('\0') != std::string::npos) {
    *error = "not a valid file name";
    return std::nullopt;
  }
  // O_NONBLOCK: opening a FIFO must not wait for a writer that never comes.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = std::strerror(errno);
    return std::nullopt;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = S_ISDIR(st.st_mode) ? "Is a directory" : "not a regular file";
    ::close(fd);
    return std::nullopt;
  }
  // The size on disk is only a hint: the limit holds on what is actually read.
  std::string bytes;
  char buf[65536];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<std::size_t>(n) > limit) {
      *error = too_large_reason(limit);
      ::close(fd);
      return std::nullopt;
    }
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

std::string too_large_reason(std::size_t limit) {
  constexpr std::size_t megabyte = 1024 * 1024;
  if (limit >= megabyte && limit % megabyte == 0)
    return "the file is larger than " + std::to_string(limit / megabyte) + " MB";
  return "the file is larger than " + std::to_string(limit) + " bytes";
}

std::optional<std::string> unreadable_text_file(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  std::string why;
  const std::optional<std::string> bytes = read_regular_file(path, &why);
  if (!bytes) return why;
  if (!text::is_valid_utf8(*bytes)) return std::string("not valid UTF-8");
  return std::nullopt;
}

std::optional<NonUtf8Line> first_non_utf8_line(std::string_view bytes) {
  std::size_t number = 1, start = 0;
  while (start <= bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!text::is_valid_utf8(line)) return NonUtf8Line{number, text::latin1_to_utf8(line)};
    if (end == bytes.size()) break;
    start = end + ((bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1);
    ++number;
  }
  return std::nullopt;
}

std::string latin1_reading_message(const std::string& path, const NonUtf8Line& line) {
  // Cut by characters: the line is UTF-8 now, and a cut byte would make the message invalid.
  const std::string shown = text::shortened(line.text, 200);
  return "The file " + path + " is not valid UTF-8 text. Line " + std::to_string(line.number) +
         " is the first line that is not UTF-8:\n" + shown +
         "\nThe file was read as ISO-8859-1, so some characters may be wrong. Check the text "
         "before you save it.";
}

std::optional<LongLine> first_long_line(std::string_view text, std::size_t limit) {
  std::size_t number = 1;
  for (std::size_t start = 0; start <= text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    // A line of no more bytes than the limit holds no more characters either.
    if (line.size() > limit) {
      const std::size_t length = text::length(line);
      if (length > limit) return LongLine{number, length};
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::string long_line_message(const std::string& path, const LongLine& line,
                              const std::string& kind) {
  return "The edit pane cannot take " + path + ": " + kind + " " + std::to_string(line.number) +
         " holds " + std::to_string(line.length) + " characters, and the pane takes at most " +
         std::to_string(pane_line_limit) +
         " characters a line.\nBreak it into shorter cards in a text editor and try again.";
}

std::string link_target(const std::string& path) {
  std::filesystem::path at = path;
  std::error_code ec;
  // Forty links, as many as the system follows, end a loop of them.
  for (int hops = 0; hops < 40 && std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec)); ++hops) {
    const std::filesystem::path to = std::filesystem::read_symlink(at, ec);
    if (ec) break;
    at = to.is_absolute() ? to : at.parent_path() / to;
  }
  return at.string();
}

bool may_replace(const std::string& path, std::string& error) {
  // A rename replaces a file that the user has made read-only as readily as any other; opening
  // it for writing, as the writers did before they wrote through a temporary file, would fail.
  if (::access(path.c_str(), F_OK) != 0 || ::access(path.c_str(), W_OK) == 0) return true;
  error = std::strerror(errno);
  return false;
}

void keep_permissions(const std::string& path, const std::string& temp) {
  std::error_code ec;
  const std::filesystem::file_status old = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::is_regular_file(old)) return;
  std::filesystem::permissions(temp, old.permissions(), std::filesystem::perm_options::replace, ec);
}

std::optional<std::string> write_file_atomic(const std::string& path_in, std::string_view data) {
  if (path_in.empty() || path_in.find('\0') != std::string::npos)
    return std::string("Invalid file name");
  // A link keeps pointing at the file it names: the new text replaces that file.
  const std::string path = link_target(path_in);
  // A file the user made read-only is not replaced behind its back.
  if (std::string refusal; !may_replace(path, refusal)) return refusal + ": '" + path_in + "'";
  std::string folder = folder_of(path);
  // The temporary name is the file's own with a dot before and a suffix after; for a name near
  // the system's limit of 255 bytes it keeps only the name's first bytes, or no save could ever
  // replace the file.
  constexpr std::size_t name_room = 255 - std::string_view("..tmp-XXXXXX").size();
  std::string tmpl = (folder.empty() ? std::string(".") : folder) + "/." +
                     file_name_of(path).substr(0, name_room) + ".tmp-XXXXXX";
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return std::string(std::strerror(errno)) + ": '" + path_in + "'";
  auto fail = [&](int err) -> std::optional<std::string> {
    ::close(fd);
    ::unlink(tmpl.c_str());
    return std::string(std::strerror(err)) + ": '" + path_in + "'";
  };
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail(errno);
  // The new file keeps the old one's permissions; a new file gets the usual ones.
  struct stat st{};
  mode_t mode = 0666;
  if (::stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  if (::fchmod(fd, mode) != 0) return fail(errno);
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmpl.c_str());
    return std::string(std::strerror(err)) + ": '" + path_in + "'";
  }
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmpl.c_str());
    return std::string(std::strerror(err)) + ": '" + path_in + "'";
  }
  // The rename itself reaches the disk with the folder's entry.
  int dir_fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return std::nullopt;
}

bool same_file(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec) && !ec;
  const fs::path abs_a = fs::absolute(a, ec);
  if (ec) return false;
  const fs::path abs_b = fs::absolute(b, ec);
  return !ec && abs_a.lexically_normal() == abs_b.lexically_normal();
}

}  // namespace corvane

namespace corvane::settings_io {

namespace {

bool usable(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos;
}

}  // namespace

std::optional<std::string> read_bytes(const std::string& path, std::string* error) {
  return read_regular_file(path, error);
}

bool is_file(const std::string& path) {
  if (!usable(path)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool is_folder(const std::string& path) {
  if (!usable(path)) return false;
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

std::vector<std::string> lines_with_ends(std::string_view text) {
  std::vector<std::string> lines;
  std::string cur;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      cur += '\n';
      lines.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(std::move(cur));
  return lines;
}

std::string printable(std::string_view s, std::size_t limit) {
  std::string out;
  for (unsigned char c : s) {
    if (out.size() >= limit) {
      // Cut at a character boundary.
      while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
      if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
      out += "...";
      break;
    }
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace corvane::settings_io
