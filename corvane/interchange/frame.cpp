// The four interchange writers: each names its file suffix, result line and log text, and writes
// through the export file frame (temporary file beside the target, then rename).
#include <stdexcept>

#include "corvane/export/export.h"
#include "corvane/interchange/interchange.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"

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

// The temporary file is opened first (the only guarded step), then the content is built, so a
// file that cannot be written costs no work and leaves the writer state as it was.
bool run_frame(std::string_view writer, const std::function<std::string()>& content) {
  const FrameValues& f = frame_of(writer);
  const std::string path = xp::export_file_path(f.writer, f.suffix);
  if (!xp::write_export_file(f.writer, path, content, f.log_text)) return false;
  final_messages += std::string(f.label) + path + "\n";
  return true;
}

// What a file could not take, as warnings in the Error Report and one summary line that points
// to them: an export must not read as if nothing was lost.
void report(const std::string& warnings, const std::string& summary) {
  if (warnings.empty()) return;
  messages += warnings;
  final_messages += summary + "\n";
}

// A heading with both a see and a see under reference, or both see also kinds, keeps only the
// first in these files.
void report_left_out(const std::vector<Entry>& entries, const std::string& file) {
  report(left_out_references(entries, file),
         "References that the " + file + " has no room for were left out; the Error Report "
         "names them.");
}

}  // namespace

void do_ixml(const std::vector<Entry>& entries) {
  run_frame("do_ixml", [&] { return ixml_document(entries); });
}

void do_sky8(const std::vector<Entry>& entries) {
  if (run_frame("do_sky8", [&] { return do_entries_to_sky8(entries); }))
    report_left_out(entries, "SKY Index file");
}

void do_tabbed(const std::vector<Entry>& entries) {
  if (run_frame("do_tabbed", [&] { return do_entries_to_tabbed(entries); }))
    report_left_out(entries, "tab-separated file");
}

void do_mbk(const std::vector<Entry>& entries) {
  if (!run_frame("do_mbk", [&] { return do_entries_to_mbk(entries); })) return;
  report_left_out(entries, "MBK file");
  // TOLBRIN's codes cover Latin and Greek letters and some signs: a heading in another script
  // reaches it as question marks.
  report(mbk_uncoded_warnings(entries),
         "Characters that TOLBRIN has no code for were written as \"?\"; the Error Report names "
         "their headings.");
}

void register_interchange_writers() {
  register_export_writer("do_ixml", [](const Tree& t) { do_ixml(t); });
  register_export_writer("do_sky8", [](const Tree& t) { do_sky8(t); });
  register_export_writer("do_mbk", [](const Tree& t) { do_mbk(t); });
  register_export_writer("do_tabbed", [](const Tree& t) { do_tabbed(t); });
}

}  // namespace corvane
