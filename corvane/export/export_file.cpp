// The file frame every export writer shares: export_path/<basename><suffix> is written through a
// temporary file beside it that replaces the old file only when complete, so a failed export
// never leaves a half-written file behind.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "corvane/export/export.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "support/log/log.h"

namespace corvane::xp {

namespace fs = std::filesystem;

namespace {

void report_open_failure_as(const std::string& log_line, const std::string& path) {
  final_messages += "Could not open " + path + " for writing. " +
                    "Please check if it is open in another application and try again.\n";
  lg::error(log_line);
}

}  // namespace

bool refused_as_index_file(const char* writer, const std::string& path) {
  // An index saved under a writer's suffix and exported into its own folder is that writer's
  // target; writing it would replace the cards with the formatted index behind the user's back.
  if (!cur_path || cur_path->empty() || !same_file(path, *cur_path)) return false;
  final_messages += "Could not write " + path + ": it is the index file itself.\n";
  lg::error(std::string(writer) + ": " + path + " is the index file itself");
  return true;
}

std::string export_file_path(const char* writer, const char* suffix) {
  std::optional<std::string> base = get_basename();
  // export_ refuses an untitled index; a writer called without one must not invent a name.
  if (!base) throw std::runtime_error(std::string(writer) + ": the index has no file name");
  return export_path + "/" + *base + suffix;
}

void report_open_failure(const char* writer, const std::string& path, const std::string& error) {
  report_open_failure_as(std::string(writer) + ": error opening file: " + error, path);
}

bool write_export_file(const char* writer, const std::string& asked,
                       const std::function<std::string()>& content, std::string_view open_log) {
  if (refused_as_index_file(writer, asked)) return false;
  const std::string path = link_target(asked);
  std::string refusal;
  if (!may_replace(path, refusal)) {
    report_open_failure_as(std::string(open_log) + refusal, asked);
    return false;
  }
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    report_open_failure_as(std::string(open_log) + std::strerror(errno), asked);
    return false;
  }
  std::string data;
  try {
    data = with_platform_line_ends(content());
  } catch (...) {
    std::fclose(f);
    std::remove(temp.c_str());
    throw;
  }
  const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  const int write_errno = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    std::remove(temp.c_str());
    throw std::runtime_error(std::string(writer) + ": error writing file " + asked + ": " +
                             std::strerror(written ? errno : write_errno));
  }
  if (has_other_links(path)) {
    std::remove(temp.c_str());
    if (std::optional<std::string> error = overwrite_in_place(path, data))
      throw std::runtime_error(std::string(writer) + ": error writing file " + asked + ": " +
                               *error);
    return true;
  }
  keep_permissions(path, temp);
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    report_open_failure_as(std::string(open_log) + ec.message(), asked);
    return false;
  }
  return true;
}

bool has_other_links(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1;
}

std::optional<std::string> overwrite_in_place(const std::string& path, std::string_view data) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return std::string(std::strerror(errno));
  const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  const int write_errno = errno;
  if (std::fclose(f) != 0 || !written) return std::string(std::strerror(written ? errno : write_errno));
  return std::nullopt;
}

bool write_export_file(const char* writer, const std::string& path, const std::string& text) {
  return write_export_file(writer, path, [&text] { return text; },
                           std::string(writer) + ": error opening file: ");
}

}  // namespace corvane::xp
