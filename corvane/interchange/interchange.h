// Interchange with the outside indexing programs: the Cindex XML, SKY Index 8, tab-separated and
// TOLBRIN MBK writers of the export driver, and the Import command with its readers for those
// formats and for indented plain text.
//
// Writers and readers are pure: a writer's content is a function of the tree and the settings, a
// reader turns the file's lines into card text and speaks to the user only through an ImportUi,
// so both run headless in tests. The Tk side (import_tk.cpp) gives the readers real boxes and
// puts their card text into the edit pane.
#pragma once
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/model/entry.h"
#include "corvane/settings/settings.h"

namespace re {
struct Match;
}

namespace corvane {

// ---- Export -----------------------------------------------------------------------------------

// Writer state of the Cindex XML export: the id of the next record.
inline long xml_id_counter = 1;

// Cindex XML field content of marked-up text (inline style switches, sort and hide spans). The
// text must already have "&", ">" and "<" escaped.
std::string ixml_decorate(const std::optional<std::string>& str);
std::string scp_ixml(const re::Match& match);
std::string do_pages_ixml(const Entry& entry);
std::string do_see_ixml(const Entry& entry);
std::string do_under_ixml(const Entry& entry);
std::string do_seealso_ixml(const Entry& entry);
std::string do_alsounder_ixml(const Entry& entry);
// The whole .ixml text of a tree, every time stamp taken from now().
std::string ixml_document(const std::vector<Entry>& entries,
                          const std::function<std::tm()>& now = nullptr);

// SKY Index 8 and tab-separated lines.
std::string sky8_decorate(std::string_view str);
std::string do_entries_to_sky8(const std::vector<Entry>& entries);
std::string do_entries_to_tabbed(const std::vector<Entry>& entries);

// TOLBRIN MBK field text and records.
std::string mbk_decorate(std::string_view str, bool heading = true, bool main = false);
std::string mbk_smallcaps(const re::Match& match);
std::string mbk_multi(std::string_view pages);
std::string do_entries_to_mbk(const std::vector<Entry>& entries);
// One Error Report line for each heading, target or locator text that the MBK file gets with "?"
// for characters TOLBRIN has no code for; empty when every character has one.
std::string mbk_uncoded_warnings(const std::vector<Entry>& entries);
// The SKY Index, tab-separated and MBK files have one line for a heading's pages or see
// reference and one for its see also reference: one Error Report line for each reference that
// the writer of file (named in the lines) leaves out for want of room; empty when none is.
std::string left_out_references(const std::vector<Entry>& entries, const std::string& file);

// The four writers: export_path/<basename><suffix>, one line in final_messages each.
void do_ixml(const std::vector<Entry>& entries);
void do_sky8(const std::vector<Entry>& entries);
void do_tabbed(const std::vector<Entry>& entries);
void do_mbk(const std::vector<Entry>& entries);

// Puts do_ixml, do_sky8, do_mbk and do_tabbed into the export driver's writer table.
void register_interchange_writers();

// ---- Import: pure core ------------------------------------------------------------------------

// The file as lines, each ending in "\n" except perhaps the last (CR LF and CR read as "\n").
using Lines = std::vector<std::string>;

// How a reader speaks to the user. ok_cancel gives true for OK. An empty member shows nothing
// (ok_cancel: counts as OK within a reader, as No to the offer to open an own index file).
struct ImportUi {
  std::function<void(const std::string& title, const std::string& text)> warning;
  std::function<void(const std::string& title, const std::string& text)> info;
  std::function<bool(const std::string& title, const std::string& text)> ok_cancel;
};

// Splits file text into the line list.
Lines split_import_lines(std::string_view text);

// Why a file's bytes are no text that an import can decode, as the end of a sentence that begins
// with the file's name, or no value. It must be asked before decoding: UTF-16 text is valid
// ISO-8859-1 byte for byte, and read so it would become cards of garbage.
std::optional<std::string> not_import_text(std::string_view bytes);

// Reading a chosen file: UTF-8, else ISO-8859-1. Files above this size are refused unread.
inline std::size_t import_size_limit = 64u * 1024u * 1024u;
struct ImportRead {
  Lines lines;                         // empty when nothing could be read
  std::optional<std::string> error1;   // the failure of the UTF-8 reading
  std::optional<std::string> error2;   // the failure of the second reading
  std::optional<std::string> not_text; // not_import_text of the bytes; nothing was decoded
  // The lines came from the Latin-1 reading of bytes that are not UTF-8: the first such line.
  std::optional<NonUtf8Line> latin1_line;
};
ImportRead read_import_file(const std::string& path);

// Readers: the card text (lines each ending "\n"), or no value when the reader stopped (after
// telling the user through ui what was wrong, or after Cancel).
std::optional<std::string> import_text(const Lines& entries);
std::optional<std::string> import_ixml(const Lines& lines, const ImportUi& ui);
std::optional<std::string> import_sky8(const Lines& lines, bool tabbed, const ImportUi& ui);
std::optional<std::string> import_mbk(const Lines& lines, const ImportUi& ui);

// A line of the file as a reader's question shows it: a line longer than a box can hold keeps
// its start and ends in "...", where the whole of it would grow the box past the screen and hide
// its buttons. Its line end stays.
std::string line_for_box(std::string_view line);

// Pieces of the readers.
std::string normalize_str(std::string_view str);
std::string xml_to_text(std::string_view text);
std::string sky2lexmora(std::string_view str, bool tabbed = false);
std::string mbk2lexmora(std::string_view str);
std::string mbk_special(const re::Match& match);
// A locator list as a reader gives it, with the section put back on the second end of every
// range within one section that the section-and-page writers shorten ("3.12-15" becomes
// "3.12-3.15"): written so, the range is no locator and the card would leave the index. Only
// under the section-and-page style with a separator; other lists come back unchanged.
std::string restore_range_sections(std::string_view list);

// The Import command after the file choice: read the file, refuse own index
// files (offering open_index), dispatch by extension. Gives the card text to put into the pane,
// or no value when nothing is to change.
std::optional<std::string> import_file(const std::string& path, const ImportUi& ui,
                                       const std::function<void(const std::string&)>& open_index);

// ---- Import: toolkit --------------------------------------------------------------------------

// What the import finish sequence calls in other folders; start-up fills these. An empty member
// is skipped.
struct ImportServices {
  // File > Save; false when nothing was saved (a cancelled Save As, a failed write).
  std::function<bool()> save;
  std::function<void(const std::string&)> open_file;  // open_file(filepath=...)
  std::function<void()> make_dirty;
  std::function<void()> do_color_syntax;
  // The imported index's preview, from its top, unless suppress.
  std::function<void(bool suppress)> do_preview;
  std::function<void()> do_validate;
  // Drops the error marks' places before the pane is emptied (validation's forget_error_marks).
  std::function<void()> forget_error_marks;
  // Lets the windows that work on the index being left go (close_index_windows, whose question
  // says what the user is doing); false when the user keeps the index.
  std::function<bool(const std::string& title, const std::string& doing, const std::string& verb)>
      leave_index;
};
inline ImportServices import_services;

// Message boxes of the toolkit, parented by nothing.
ImportUi tk_import_ui();
// Replaces the edit pane with the card text and runs the follow-ups (the index made untitled,
// undo history cleared, make_dirty, do_color_syntax, do_preview, do_validate).
void import_finish(const std::string& card_text);
// File > Import... and the toolbar's import tool.
void do_import(const std::optional<std::string>& e = std::nullopt);
// Registers ::corvane::do_import [e] for the menu, the tool and keys.
void register_import_command();
void do_import_text(const Lines& entries);
void do_import_ixml(const Lines& lines);
void do_import_sky8(const Lines& lines, bool tabbed = false);
void do_import_mbk(const Lines& lines);

}  // namespace corvane
