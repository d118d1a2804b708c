// The file frame the four interchange writers share: export_path/<basename><suffix> is written
// through a temporary file beside it that replaces the old file only when complete, so a failed
// export never leaves a half-written file behind.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

#include "corvane/export/export.h"
#include "corvane/interchange/interchange.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "support/log/log.h"

namespace corvane {

namespace {

struct FrameValues {
  const char* writer;
  const char* suffix;
  const char* label;
  const char* log_text;
};

constexpr FrameValues frames[] = {
    {"do_ixml", ".ixml", "Cindex XML index written to ", "do_ixml: could not open file: "},
    {"do_sky8", ".txtsky8", "SKY index written to ", "do_sky8: could not open file: "},
    {"do_tabbed", ".tab", "Tab-separated index written to ", "do_tabbed: could not open file: "},
    {"do_mbk", ".mbk", "MBK index written to ", "do_mbk: could not open file: "},
};

const FrameValues& frame_of(std::string_view writer) {
  for (const FrameValues& f : frames)
    if (writer == f.writer) return f;
  throw std::invalid_argument("no export frame for " + std::string(writer));
}

void report_open_failure(const FrameValues& f, const std::string& path, const std::string& error) {
  final_messages += "Could not open " + path + " for writing. " +
                    "Please check if it is open in another application and try again.\n";
  lg::error(std::string(f.log_text) + error);
}

// Opens the temporary file first (the only guarded step), then builds the content, so a file
// that cannot be written costs no work and leaves the writer state as it was.
void run_frame(std::string_view writer, const std::function<std::string()>& content) {
  const FrameValues& f = frame_of(writer);
  std::optional<std::string> base = get_basename();
  // export_ refuses an untitled index; a writer called without one must not invent a name.
  if (!base) throw std::runtime_error(std::string(f.writer) + ": the index has no file name");
  const std::string path = export_path + "/" + *base + f.suffix;
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) {
    report_open_failure(f, path, std::strerror(errno));
    return;
  }
  std::string data;
  try {
    data = with_platform_line_ends(content());
  } catch (...) {
    std::fclose(file);
    std::remove(temp.c_str());
    throw;
  }
  const bool written = data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size();
  const int write_errno = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::remove(temp.c_str());
    throw std::runtime_error(std::string(f.writer) + ": error writing file " + path + ": " +
                             std::strerror(written ? errno : write_errno));
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    report_open_failure(f, path, ec.message());
    return;
  }
  final_messages += std::string(f.label) + path + "\n";
}

}  // namespace

void do_ixml(const std::vector<Entry>& entries) {
  run_frame("do_ixml", [&] { return ixml_document(entries); });
}

void do_sky8(const std::vector<Entry>& entries) {
  run_frame("do_sky8", [&] { return do_entries_to_sky8(entries); });
}

void do_tabbed(const std::vector<Entry>& entries) {
  run_frame("do_tabbed", [&] { return do_entries_to_tabbed(entries); });
}

void do_mbk(const std::vector<Entry>& entries) {
  run_frame("do_mbk", [&] { return do_entries_to_mbk(entries); });
}

void register_interchange_writers() {
  register_export_writer("do_ixml", [](const Tree& t) { do_ixml(t); });
  register_export_writer("do_sky8", [](const Tree& t) { do_sky8(t); });
  register_export_writer("do_mbk", [](const Tree& t) { do_mbk(t); });
  register_export_writer("do_tabbed", [](const Tree& t) { do_tabbed(t); });
}

}  // namespace corvane
