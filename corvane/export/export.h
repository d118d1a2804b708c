// Text and RTF export: the plain-text, styled RTF and plain RTF writers in indented and run-in
// layout, and the pieces every writer of the program shares (mark-up to plain text, section
// elision, heading separators, tab units and dot leaders).
//
// Every layout is a pure function of the tree and the settings: it appends to a TextSink, so
// tests read the exact text and the file writers write it whole (temporary file, then rename).
#pragma once
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/model/entry.h"
#include "corvane/export/html.h"
#include "corvane/export/html_export.h"
#include "corvane/export/tagged.h"

namespace re {
struct Match;
}

namespace corvane {

// ---- Output sink ------------------------------------------------------------------------------

// Where a layout writes. Lines end in "\n" here; the file writer turns them into the platform's
// line ends (CR LF on "win32"), as a file opened in text mode would.
struct TextSink {
  std::string text;
  void write(std::string_view s) { text.append(s); }
};

// "\n" as the platform writes it.
std::string with_platform_line_ends(std::string_view text);

// ---- Export files -----------------------------------------------------------------------------

namespace xp {
// The local time now, for the dates the writers put into their files.
std::tm local_now();
// The path export_path/<basename><suffix>; throws when the index has no file name.
std::string export_file_path(const char* writer, const char* suffix);
// True, with its "Could not write" line in final_messages and a log record, when path is the
// open index file itself, under whatever name: no export is written over the index.
bool refused_as_index_file(const char* writer, const std::string& path);
// The "Could not open" line in final_messages and the log record of a writer.
void report_open_failure(const char* writer, const std::string& path, const std::string& error);
// Writes content (given the platform's line ends) to path through a temporary file beside it
// that replaces the old file only when complete; through a link it is the linked file that is
// replaced, and it keeps its permissions. The temporary file is opened before content is
// called, so a file that cannot be written costs no work. False, with the "Could not open" line
// and open_log followed by the reason logged, when the file cannot be created or put in place,
// and when refused_as_index_file refuses path; a failure while writing throws, and so does
// content, leaving no temporary file behind.
bool write_export_file(const char* writer, const std::string& path,
                       const std::function<std::string()>& content, std::string_view open_log);
// The same for text made beforehand, logged as "<writer>: error opening file: <reason>".
bool write_export_file(const char* writer, const std::string& path, const std::string& text);
// Whether the file at path is one of several hard links to its data. Such a file is written in
// place once its new text is complete: a rename would leave the other names with the old export.
bool has_other_links(const std::string& path);
// Writes data over the file at path in place, keeping its inode; the system's error text when
// that fails (the file may then hold part of data).
std::optional<std::string> overwrite_in_place(const std::string& path, std::string_view data);
}  // namespace xp

// The text with every character that XML 1.0 cannot carry left out (the C0 controls but tab,
// line feed and carriage return, U+FFFE, U+FFFF), invalid sequences made U+FFFD. A control
// character pasted from a word processor would otherwise make a whole page unreadable.
std::string xml_chars(std::string_view s);

// ---- In-text mark-up --------------------------------------------------------------------------

// Plain text of marked-up text: heading prefixes and sorted-only text go, the paired codes are
// reduced to their text, right-to-left runs get direction marks. Absent gives "".
std::string text_decorate(const std::optional<std::string>& str);
std::string text_decorate(std::string_view str);
inline std::string text_decorate(const std::string& str) { return text_decorate(std::string_view(str)); }
inline std::string text_decorate(const char* str) { return text_decorate(std::string_view(str)); }

// Section-and-page ranges within one section keep the section on their start only.
std::string elide(std::string_view str);

// ---- Plain-text phrases -----------------------------------------------------------------------

std::string do_pages_text(const Entry& entry);
std::string do_reference_text(const Entry& entry);
std::string do_see_text(const Entry& entry);
std::string do_under_text(const Entry& entry);
std::string do_seealso_text(const Entry& entry);
std::string do_alsounder_text(const Entry& entry);

// ---- Separators, tab units and leaders (every writer) -----------------------------------------

// Formats: "text", "rtf", "rtfplain", "html", "htmlpreview", "idxmgr", and "tagged" for the
// QuarkXPress and InDesign files (the plain-text separator); styles "indented", "runin". Only
// "rtf", "html" and "htmlpreview" write an indented heading as its heading-link target's link,
// and give it no separator; elsewhere the target follows the heading as a locator does.
std::string put_heading_sep(const Entry& entry, std::string_view format,
                            std::string_view style = "indented");
// The string for one tab in a format; no value for an unknown format.
std::optional<std::string> get_tab_or_space(std::string_view format,
                                            std::string_view style = "indented");
std::string get_leader(const Entry& entry, std::string_view format,
                       std::string_view style = "indented");
// The plain-text leader's dots fill a heading's line to this column, counted in code points
// with four for each level's indent.
inline constexpr std::size_t leader_column = 48;

// ---- Layouts ----------------------------------------------------------------------------------

void do_text_indented(const std::vector<Entry>& entries, TextSink& ifile);
void do_text_runin(const std::vector<Entry>& entries, TextSink& ifile);

// ---- RTF encoding and mark-up -----------------------------------------------------------------

// ASCII stays; "\", "{" and "}" are escaped so that index text never opens or closes a group;
// everything else becomes "\uN?" (N the signed 16-bit value; beyond U+FFFF a surrogate pair).
std::string rtf_encode_char(char32_t unichar);
std::string rtf_encode(std::string_view unistr);
std::string rtf_decorate(const std::optional<std::string>& strg);
std::string rtf_plain_decorate(const std::optional<std::string>& strg);
std::string scp_rtf(const re::Match& match);
std::string do_rtf_link(const Entry& entry);
std::string do_rtf_heading_link(const Entry& entry);
std::string do_heading_rtf(const Entry& entry);
std::string do_special_rtf(std::string_view strg);
std::string do_special_rtff(std::string_view strg);

// The bookmark name of a heading path: the anchor id of the preview and the HTML export
// (gen_id_from_str, or the function put in heading_id_fn). When that gives no id, a name of the
// same alphabet is made from the headings.
using HeadingIdFn = std::string (*)(const std::optional<std::string>& main,
                                    const std::optional<std::string>& sub,
                                    const std::optional<std::string>& subsub);
inline HeadingIdFn heading_id_fn = nullptr;
std::string rtf_bookmark_name(const Entry& entry);

// ---- RTF phrases ------------------------------------------------------------------------------

std::string do_pages_rtf(const Entry& entry);
std::string do_pages_rtf_plain(const Entry& entry);
std::string do_reference_rtf(const Entry& entry);
std::string do_see_rtf(const Entry& entry);
std::string do_under_rtf(const Entry& entry);
std::string do_seealso_rtf(const Entry& entry);
std::string do_alsounder_rtf(const Entry& entry);

// ---- RTF document strings (taken from the module rtf_strings when the core loads) -------------

extern const std::string rtf_top, rtf_bottom;
extern const std::string s21, s21k, s22, s22k, s23, s26, s21t, s21kt, s22t, s22kt, s23t;

// ---- RTF layouts ------------------------------------------------------------------------------

void do_rtf_indented(const std::vector<Entry>& entries, TextSink& ifile);
void do_rtf_runin(const std::vector<Entry>& entries, TextSink& ifile);
void do_rtf_plain_indented(const std::vector<Entry>& entries, TextSink& ifile);
void do_rtf_plain_runin(const std::vector<Entry>& entries, TextSink& ifile);

// ---- Whole documents and export files ---------------------------------------------------------

// The text of each export file for a tree under the current settings (lines end in "\n"); the
// RTF ones with the given local time as their creation time.
std::string text_document(const std::vector<Entry>& entries);
std::string rtf_document(const std::vector<Entry>& entries, const std::tm& now);
std::string rtf_plain_document(const std::vector<Entry>& entries, const std::tm& now);
// The head with the creation-time placeholder replaced by now.
std::string rtf_head(const std::tm& now, bool one_column = false);

// Write export_path/<basename>.txt, .rtf and _p.rtf and append their result line to
// final_messages; a file that cannot be opened gets the "Could not open" line instead.
void do_text(const std::vector<Entry>& entries);
void do_rtf(const std::vector<Entry>& entries);
void do_rtf_plain(const std::vector<Entry>& entries);

// Puts do_text, do_rtf and do_rtf_plain into the export driver's writer table; start-up calls it.
void register_text_rtf_writers();

}  // namespace corvane
