// The program's log file: every record of the process, one line each (a trace continues on the
// lines after its record), in the layout
//   2026-01-05 14:03:07,123 [INFO] corvane: App directory is: /opt/lexmora
#include <sys/time.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <string>

#include "corvane/shell/shell.h"
#include "support/log/log.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t max_log_lines = 10000;

std::FILE* log_stream = nullptr;

std::string local_time(const char* format, std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  std::size_t n = std::strftime(buf, sizeof buf, format, &tm);
  return std::string(buf, n);
}

std::string record_time() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  char ms[8];
  std::snprintf(ms, sizeof ms, ",%03d", static_cast<int>(tv.tv_usec / 1000));
  return local_time("%Y-%m-%d %H:%M:%S", tv.tv_sec) + ms;
}

// One fwrite per record, flushed at once: a crash loses nothing already logged, and a second
// running copy appending to the same file cannot split a record.
void write_record(lg::level level, std::string_view message) {
  if (!log_stream) return;
  std::string line = record_time();
  line += " [";
  line += lg::level_name(level);
  line += "] ";
  line += logger;
  line += ": ";
  line += message;
  if (line.back() != '\n') line += '\n';
  std::fwrite(line.data(), 1, line.size(), log_stream);
  std::fflush(log_stream);
}

[[noreturn]] void fail(const std::string& what, const fs::path& p) {
  throw fs::filesystem_error(what, p, std::error_code(errno, std::generic_category()));
}

}  // namespace

std::size_t count_log_lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) fail("count_log_lines: cannot read the log", file);
  std::size_t lines = 0;
  char last = '\n';
  char buf[1 << 16];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    std::streamsize n = in.gcount();
    for (std::streamsize i = 0; i < n; ++i)
      if (buf[i] == '\n') ++lines;
    last = buf[n - 1];
  }
  // A last line without its line end is a line all the same.
  if (last != '\n') ++lines;
  return lines;
}

std::optional<fs::path> rotate_log(const fs::path& file) {
  if (!fs::exists(file)) return std::nullopt;
  if (count_log_lines(file) <= max_log_lines) return std::nullopt;
  std::time_t now = std::time(nullptr);
  fs::path copy = file;
  copy += local_time("%Y%m%d", now);
  fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) fail("rotate_log: cannot rewrite the log", file);
  out << "Log file created: " << local_time("%Y-%m-%d %H:%M:%S", now) << '\n'
      << "Previous log backed up to: " << copy.string() << '\n';
  out.close();
  if (!out) fail("rotate_log: cannot rewrite the log", file);
  return copy;
}

fs::path open_log(const fs::path& folder) {
  fs::create_directories(folder);
  fs::path file = folder / "lexmora.log";
  rotate_log(file);
  close_log();
  log_stream = std::fopen(file.c_str(), "ab");
  if (!log_stream) fail("open_log: cannot open the log", file);
  lg::set_sink(write_record);
  return file;
}

void close_log() {
  lg::set_sink({});
  if (log_stream) std::fclose(log_stream);
  log_stream = nullptr;
}

std::string log_time_now() { return local_time("%Y-%m-%d %H:%M:%S", std::time(nullptr)); }

}  // namespace corvane
