// The plain-text, RTF and plain RTF export files. The whole text is made first and written
// through the shared export file frame (temporary file, then rename).
#include <cstdio>

#include "corvane/export/export.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "support/text/text.h"

namespace corvane {

namespace {

// rtf_head searches rtf_top for exactly this text, so the two must agree to the letter. If they
// differ, nothing is replaced and the head keeps the date it was saved with.
constexpr const char* creation_placeholder = "\\creatim\\yr2022\\mo4\\dy26\\hr16\\min38";

std::string two_digits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// std::tm counts years from 1900 and months from 0, so tm_year 124, tm_mon 0 and tm_mday 5 give
// \creatim\yr2024\mo01\dy05. Seconds are dropped.
std::string creation_time(const std::tm& now) {
  char year[16];
  std::snprintf(year, sizeof year, "%04d", now.tm_year + 1900);
  return std::string("\\creatim\\yr") + year + "\\mo" + two_digits(now.tm_mon + 1) + "\\dy" +
         two_digits(now.tm_mday) + "\\hr" + two_digits(now.tm_hour) + "\\min" +
         two_digits(now.tm_min);
}

}  // namespace

std::tm xp::local_now() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

// The file frame writes in binary mode, so the C library converts no line ends and Windows needs
// it done here. Text must arrive with bare "\n": an existing "\r\n" would become "\r\r\n".
std::string with_platform_line_ends(std::string_view text) {
  if (platform != "win32") return std::string(text);
  return text::replace_all(text, "\n", "\r\n");
}

std::string rtf_head(const std::tm& now, bool one_column) {
  std::string head = rtf_top;
  if (one_column) head = text::replace_all(head, "cols2", "cols1");
  return text::replace_all(head, creation_placeholder, creation_time(now));
}

std::string text_document(const std::vector<Entry>& entries) {
  TextSink sink;
  if (style == "indented")
    do_text_indented(entries, sink);
  else
    do_text_runin(entries, sink);
  // sink.text is a member, which a plain return would copy; the move hands its buffer over.
  return std::move(sink.text);
}

std::string rtf_document(const std::vector<Entry>& entries, const std::tm& now) {
  TextSink sink;
  sink.write(rtf_head(now));
  if (style == "indented")
    do_rtf_indented(entries, sink);
  else
    do_rtf_runin(entries, sink);
  sink.write(rtf_bottom);
  return std::move(sink.text);
}

std::string rtf_plain_document(const std::vector<Entry>& entries, const std::tm& now) {
  TextSink sink;
  sink.write(rtf_head(now, true));
  // Follows the head so that it governs all the entries: font 6, 10 point (\fs counts half points)
  // and tab stops every quarter inch (360 twips). The final blank ends the control word and does
  // not print.
  sink.write("\\f6\\fs20\\deftab360 ");
  if (style == "indented")
    do_rtf_plain_indented(entries, sink);
  else
    do_rtf_plain_runin(entries, sink);
  sink.write(rtf_bottom);
  return std::move(sink.text);
}

void do_text(const std::vector<Entry>& entries) {
  const std::string path = xp::export_file_path("do_text", ".txt");
  // The document is complete before the frame opens a file. On false the frame has already added
  // its own message, so only success is reported here.
  if (xp::write_export_file("do_text", path, text_document(entries)))
    final_messages += "Plain text index written to " + path + "\n";
}

void do_rtf(const std::vector<Entry>& entries) {
  const std::string path = xp::export_file_path("do_rtf", ".rtf");
  if (xp::write_export_file("do_rtf", path, rtf_document(entries, xp::local_now())))
    final_messages += "RTF index written to " + path + "\n";
}

void do_rtf_plain(const std::vector<Entry>& entries) {
  // The "_p" keeps this file apart from the one do_rtf writes for the same index.
  const std::string path = xp::export_file_path("do_rtf_plain", "_p.rtf");
  if (xp::write_export_file("do_rtf_plain", path, rtf_plain_document(entries, xp::local_now())))
    final_messages += "Plain RTF index written to " + path + "\n";
}

void register_text_rtf_writers() {
  register_export_writer("do_text", [](const Tree& t) { do_text(t); });
  register_export_writer("do_rtf", [](const Tree& t) { do_rtf(t); });
  register_export_writer("do_rtf_plain", [](const Tree& t) { do_rtf_plain(t); });
}

}  // namespace corvane
