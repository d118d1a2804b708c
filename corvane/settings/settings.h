// Settings: one module-level variable per configuration key, named exactly like the key, plus the
// derived range separators and the word-list maps. Read everywhere; written by the settings code
// and the settings and styles dialogs.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace corvane {

// Process-wide values set by start-up: the platform name ("linux", "win32", "darwin"; tests may
// set the others), the program folder and the data folder.
inline std::string platform = "linux";
inline std::string my_path;
inline std::string appdata;

// Configuration keys, in file order. yes/no keys are bool; every other key is text.
inline std::string style = "indented";
inline std::string alpha = "ll";
inline bool compression_in = false;
inline std::string compression_style = "off";
inline std::string see_style = "paren";
inline std::string seealso_style = "paren";
inline bool alpha_fw = false;
inline bool alpha_abbrev = false;
inline std::string subhead_order = "alpha";
inline std::string also_pos = "end";
inline bool realpha = false;
inline bool conflate = false;
inline bool alpha_nums = false;
inline bool export_text = true;
inline bool export_html = true;
inline bool export_rtf = true;
inline bool export_rtfp = false;
inline bool export_cin = false;
inline bool export_sky8 = false;
inline bool export_epub = false;
inline bool export_mbk = false;
inline bool export_tabbed = false;
inline bool export_ind = false;
inline bool export_idxmgr = false;
inline bool export_quark = false;
inline bool double_space = false;
inline bool uni2ascii = true;
inline bool ignore_articles = true;
inline std::string alpharom = "text";
inline std::string spell_lang = "en";
inline std::string locator_style = "single";
inline std::string multi_sep = "";
inline bool use_ignored = false;
inline bool glyphlink = false;
inline std::string max_undiff = "6";
inline std::string max_page = "99999";
inline std::string autosave_int = "60";
inline bool show_tip = true;
inline std::string range_sep = "endash";
inline std::string heading_sep = "comma";
inline bool spaces_for_tab = false;
inline bool fw_in_emph = false;
inline std::string see_cap = "lc";
inline std::string see_punct = "parens";
inline std::string see_other = "";
inline bool see_italic = true;
inline std::string also_cap = "lc";
inline std::string also_punct = "parens";
inline std::string also_other = "";
inline bool also_italic = true;
inline bool type_preview = true;
inline bool suppress_preview = false;
inline bool scroll_preview = true;
inline bool scroll_input = true;
inline bool check_typing = true;
inline bool use_autocomplete = true;
inline bool open_last = true;
inline std::string bak_folder = "";
inline std::string secsep = "none";
inline bool elide_sec = true;
inline std::string input_sep = "hyphen";
inline std::string input_other = "";
inline std::string preview_font = "Times New Roman";
inline std::string preview_size = "14";
inline std::string sub_indent = "0.25";
inline std::string indent_unit = "in";
inline std::string preview_background = "#ffffff";
inline std::string preview_fgd = "#000000";
inline std::string input_font = "Courier New";
inline std::string input_size = "12";
inline std::string input_background = "#ffffff";
inline std::string input_fgd = "#000000";
inline std::string syntax_color = "#ff0000";
inline bool color_syntax = true;
inline std::string preview_highlight = "yellow";
inline std::string input_highlight = "OliveDrab1";
inline std::optional<std::string> file0;
inline std::optional<std::string> file1;
inline std::optional<std::string> file2;
inline std::optional<std::string> file3;
inline std::optional<std::string> file4;
inline bool use_comma = true;
inline bool accepted = false;
inline std::optional<bool> elide_config;
inline std::string md5 = "";

// Derived range separators (set_range_seps is their only writer).
inline std::string input_range_sep = "-";
inline std::string range_sep_str;
inline std::string range_sep_html;
inline std::string range_sep_rtf;
inline std::string range_sep_text;

// Whether the locators are web addresses (the Link style) or heading-link targets rather than
// pages: they hold no ranges, and their characters are their own.
inline bool locators_are_links() { return locator_style == "url" || locator_style == "heading"; }
// Derives the five range separators from locator_style, input_sep, input_other and range_sep.
// Whoever changes one of those four settings calls it before any locator is parsed or written.
// range_sep_rtf is a replacement template: its doubled backslash writes one.
void set_range_seps();

// Ordered key lists.
inline std::vector<std::string> config_names;
inline std::vector<std::string> style_names;

// Fills config_names (the 62 per-index keys, in the order save_options writes them) and
// style_names (the 14 display keys, in the order exit writes them); calling it again replaces them.
void def_configs();
// Gives every key its default (file0 to file4 become absent; elide_config and md5 are left alone),
// then derives the range separators. bak_folder becomes appdata + "/Backups/".
void set_defaults();
// Ends the process at once with status 0, saving nothing.
[[noreturn]] void quit();

// The kind of value a key accepts from a configuration file.
enum class SettingKind {
  yes_no,       // "yes" or "no"
  choice,       // one of SettingInfo::choices, case included
  digits,       // one or more ASCII digits, held as text
  one_char,     // exactly one code point
  section_sep,  // anything but "/" and "," alone (multi_sep)
  any_text,     // anything, the empty text included
  folder,       // the path of an existing folder
  file,         // the path of an existing file
  colour,       // a colour the display toolkit takes: "#" and hex digits, or a colour name
  font,         // a font family name: printable text without the characters that end a style
};

// A colour text of the toolkit's forms: "#" followed by 3, 6, 9 or 12 hexadecimal digits, or a
// colour name (ASCII letters, digits and spaces, beginning with a letter). Values from other
// people's files end up in style sheets and widget options, so nothing else passes.
bool is_colour_text(std::string_view value);
// A font family name: valid UTF-8 of at most 200 bytes with no control character and none of
// ; { } < > " \ (the empty text passes; it leaves the toolkit's own family).
bool is_font_family(std::string_view value);
// The largest font size, in points, that the styles give: the display server refuses the glyphs
// of much larger fonts, which ends the program.
inline constexpr int largest_font_size = 1000;
// A size setting as the toolkit is to be given it: the decimal value of its digits, leading zeros
// dropped (the toolkit reads "010" as octal 8 and refuses "08"). No value for a text that is not
// all ASCII digits or that is larger than largest_font_size.
std::optional<int> font_points(std::string_view size);
// The toolkit's own judgement of a colour, set once the toolkit runs; while unset, only the form
// of is_colour_text is checked. A colour the toolkit does not know would make every later
// configure of a widget fail.
inline bool (*colour_judge)(std::string_view value) = nullptr;
// is_colour_text, then colour_judge when set.
bool is_known_colour(std::string_view value);

// Where a setting lives: a yes/no key, a text key, a recent file, or elide_config.
using SettingRef = std::variant<bool*, std::string*, std::optional<std::string>*, std::optional<bool>*>;

struct SettingInfo {
  std::string_view key;
  SettingKind kind;
  SettingRef value;
  std::vector<std::string_view> choices;  // only for SettingKind::choice
  // The default in file form ("yes"/"no" for flags); absent for a key that has none
  // (elide_config, md5) and for the recent files, which default to absent.
  std::optional<std::string_view> default_value;
};

// Every key the configuration reader accepts, in table order: config_names, style_names, then
// file0 to file4, use_comma, accepted, elide_config, md5.
const std::vector<SettingInfo>& setting_table();
// The entry of one key (exact comparison), or nullptr.
const SettingInfo* find_setting(std::string_view key);
// Checks value against the key's kind and stores it when it passes; false (and nothing changed)
// for an unknown key or a refused value. A folder is stored with a trailing "/" so that file
// names can be appended to it; on "win32" a recent file is stored with "\" for "/".
// It does not derive the range separators: callers that change several keys call set_range_seps.
bool set_setting(std::string_view key, std::string_view value);
// Whether the configuration reader would take value for key (the check of set_setting, nothing
// stored).
bool setting_accepts(std::string_view key, std::string_view value);
// The value of a key in file form ("yes"/"no" for flags); absent for an absent value or an
// unknown key.
std::optional<std::string> setting_text(std::string_view key);
// Every setting of the table, read by value, and the range separators derived from them, as one
// text: two equal texts mean equal settings. Read afresh each time, so that a value assigned
// directly is seen as surely as one stored through the table; what is kept from one run to the
// next under the settings it was made with checks them by this.
std::string settings_fingerprint();
// Appends a text to a fingerprint with its length, so that no two different lists of texts can
// give the same fingerprint.
void fingerprint_put(std::string& key, std::string_view text);

// Records that an index's own configuration file carries for other parts of the program. The
// highlight, date-mark and group code own what these mean; read_config only collects them.
struct HighlightRecord {
  std::string name;  // "highlight<N>"
  std::string index1, index2, color;
  bool operator==(const HighlightRecord&) const = default;
};
struct DateTagRecord {
  std::string name;  // "created<YYYYMMDD>" or "modified<YYYYMMDD>"
  std::string index1, index2;
  bool operator==(const DateTagRecord&) const = default;
};
struct GroupRangeRecord {
  std::string name;  // the group id
  std::string index1, index2;
  bool operator==(const GroupRangeRecord&) const = default;
};

// A text-to-text map that keeps the order in which keys were first stored.
struct TextMap {
  std::vector<std::string> keys;
  std::unordered_map<std::string, std::string> items;

  void put(const std::string& key, const std::string& value) {
    auto [it, fresh] = items.insert_or_assign(key, value);
    if (fresh) keys.push_back(key);
  }
  const std::string* find(const std::string& key) const {
    auto it = items.find(key);
    return it == items.end() ? nullptr : &it->second;
  }
  void erase(const std::string& key) {
    if (items.erase(key) == 0) return;
    std::erase(keys, key);
  }
  void clear() {
    keys.clear();
    items.clear();
  }
  bool empty() const { return keys.empty(); }
  std::size_t size() const { return keys.size(); }
};

// Filled by read_config from an index's configuration file; each read starts highlights afresh
// and only adds to the other four.
inline std::vector<HighlightRecord> highlights;
inline std::vector<DateTagRecord> date_tags;
inline TextMap groups;              // group id -> group name
inline std::vector<GroupRangeRecord> group_ranges;
inline TextMap highlight_groups;    // highlight colour -> group id

// Who wrote a configuration file: the user's own machine (default.cfg), or a document or
// template that may come from anyone. Settings of the machine (the backup folder) are taken
// only from the machine's file: a received index must not choose where backups are written and
// deleted. An index's own file, or a template made from one (index), takes no styles, recent
// files or `accepted` either: only default.cfg keeps them, and an index's file holds them only
// as the copy of default.cfg it began with, whose old styles would undo the user's newer ones at
// every open, and be written back over them at exit.
enum class ConfigOrigin { machine, document, index };

// Reads one configuration file over the current settings (a key the file lacks keeps its value),
// collects its highlight, date-mark and group lines, then derives the range separators. A file
// that cannot be read changes nothing and is reported in messages and the log. Colour and font
// values that fail their check, and highlight lines with a bad colour, are logged and skipped.
void read_config(const std::string& filename, ConfigOrigin origin = ConfigOrigin::document);
// True for a key that only the machine's own configuration may set.
bool machine_only_setting(std::string_view key);
// True for a key that an index's own configuration file does not set (see ConfigOrigin::index).
bool default_cfg_only_setting(std::string_view key);

// The system-wide configuration folder and its files.
std::string default_configs_folder();  // appdata + "/Configs/default_configs"
std::string default_config_file();     // ... + "/default.cfg"

// The settings of a new index, and of one without a configuration file of its own: every key of
// config_names gets its built-in default and then its value in default.cfg, as a copy of that
// file gives when the index is next opened. The styles, the recent files and the other keys keep
// their values.
void set_index_defaults();

// Moves the configuration of an older installation (Configs/lexmora_config.cfg and the
// lexmora.abb, .fws and .n2a lists) into default_configs once; called at start-up before any
// configuration is read.
void update_default_configs();

// A word-list entry: for a re-alphabetization the text the key sorts as, for an abbreviation its
// expansion, for a function word "". local: it came from the open index's own list.
struct WordRecord {
  std::string text;
  bool local = false;
  bool operator==(const WordRecord&) const = default;
};

// Keys compare exactly and keep the order they were first stored in; storing a key again keeps
// its place and takes the later record.
struct WordMap {
  std::vector<std::string> keys;
  std::unordered_map<std::string, WordRecord> items;

  void put(const std::string& key, const WordRecord& rec) {
    auto [it, fresh] = items.insert_or_assign(key, rec);
    if (fresh) keys.push_back(key);
  }
  const WordRecord* find(const std::string& key) const {
    auto it = items.find(key);
    return it == items.end() ? nullptr : &it->second;
  }
  bool empty() const { return keys.empty(); }
  std::size_t size() const { return keys.size(); }
};

// Absent (or empty) maps stand for lists without entries.
inline std::optional<WordMap> abbrev_map;
inline std::optional<WordMap> realpha_map;
inline std::optional<WordMap> fw_map;
// The function-word pattern built from fw_map; absent while fw_map is.
inline std::optional<std::string> fw_pat;

// Rebuilds fw_pat from fw_map. read_fws calls it after it has read a non-empty list; the model
// sets it to its gen_fw_pat. While it is unset, read_fws leaves fw_pat absent.
inline void (*fw_pat_builder)() = nullptr;

// The open index file ("/" separated), absent for an untitled index. The index-file code sets
// it; the word-list readers derive the index's configuration folder from it.
inline std::optional<std::string> cur_path;

// Merge the default list and the open index's own list into realpha_map (only while realpha is
// on), abbrev_map and fw_map. Each replaces its map as a whole; a map without entries is absent.
// read_fws then has fw_pat rebuilt through fw_pat_builder. Problems go to messages and the log.
void read_realphas();
void read_abbrevs();
void read_fws();
// Copies the legacy per-index file appdata + "/Configs/<base>.<type>" into the index's
// configuration folder (type "cfg", "n2a", "abb" or "fws"); does nothing without cur_path.
void copy_config(const std::string& base, const std::string& type);
// The open index's configuration folder "<dir>/<base>_configs/" and base name; absent without
// cur_path.
std::optional<std::string> index_config_folder();
std::optional<std::string> index_base_name();

// The text of the Error Report: the card reader, the pipeline and the writers append lines; the
// alphabetical preview and every export reset it. final_messages: one result line per writer.
inline std::string messages;
inline std::string final_messages;
// Problems found while the open index's own files were read (bad word-list lines, an index or
// configuration file that was not UTF-8), keyed by the reader that found them ("n2a", "abb",
// "fws", "index", "cfg"); each read replaces its own. Every reset of messages starts from them,
// so that the Error Report keeps them for as long as the files stay as they were read.
inline TextMap file_problems;
// The texts of file_problems, in the order the readers first reported.
std::string file_problem_text();

// The file name of a path (after its last "/", or "\" too on "win32"), and its folder (before
// it, no trailing "/"; "" for a bare name, "/" for a file in the root folder).
std::string file_name_of(std::string_view path);
std::string folder_of(std::string_view path);
// The most bytes any reader takes from a file the user chose or received (an index, a
// configuration file, a word list, an import).
inline constexpr std::size_t file_read_limit = 64u * 1024u * 1024u;
// The whole of a regular file (a link is followed to one), at most limit bytes: a FIFO, a device
// or a folder is refused without being read, and a file that yields more than limit bytes is
// refused with the bytes read so far dropped (the reason too_large_reason gives). Absent with the
// reason in *error.
std::optional<std::string> read_regular_file(const std::string& path, std::string* error,
                                             std::size_t limit = file_read_limit);
// "the file is larger than 64 MB": a limit of whole megabytes is said in them.
std::string too_large_reason(std::size_t limit);
// Why a file that is there cannot be read whole as UTF-8 text ("not valid UTF-8", or what
// read_regular_file says); none when there is no such file or it reads. A list that was read
// from such a file never had its lines: writing the list over it would lose them.
std::optional<std::string> unreadable_text_file(const std::string& path);
// The first line (LF, CR LF or CR ended) of bytes that is not valid UTF-8: its number, from 1,
// and its bytes read as ISO-8859-1. None when every line is UTF-8.
struct NonUtf8Line {
  std::size_t number;
  std::string text;
};
std::optional<NonUtf8Line> first_non_utf8_line(std::string_view bytes);
// The warning for a file read as ISO-8859-1 because that line is not UTF-8: it names the file
// and the line, so that the user checks the text before a save writes the reinterpreted
// characters back.
std::string latin1_reading_message(const std::string& path, const NonUtf8Line& line);
// The longest line the edit pane is given from a file. The toolkit lays a wrapped line out
// from its start whenever a key is typed in it: a line of a million characters holds the window
// for a minute a key, one of 100,000 for half a second. No card typed by hand comes near it.
inline constexpr std::size_t pane_line_limit = 100000;
// The first line (LF ended, numbered from 1) of text that holds more than limit characters.
struct LongLine {
  std::size_t number;
  std::size_t length;
};
std::optional<LongLine> first_long_line(std::string_view text,
                                        std::size_t limit = pane_line_limit);
// The refusal of text with such a line, which is that of a file ("line") or of the cards read
// from it ("card"): it names the file, the line and its length, and what the user can do.
std::string long_line_message(const std::string& path, const LongLine& line,
                              const std::string& kind);
// Where a file written at path lands: path itself, or, when path is a symbolic link, the file
// that the chain of links names (a file the user linked into another folder stays linked).
std::string link_target(const std::string& path);
// Whether an existing file at path may be replaced by a writer: the user's own write permission
// counts, as it would for writing the file in place. False, with the reason in error, when the
// file is there and may not be written.
bool may_replace(const std::string& path, std::string& error);
// Gives the file at temp the permission bits of the file at path, when there is one.
void keep_permissions(const std::string& path, const std::string& temp);
// Writes data to a temporary file in path's folder, flushes it to disk and renames it over path
// (keeping an old file's permissions). No value on success; otherwise the system's error text,
// and the old file is as it was. Every file the program saves goes through here.
std::optional<std::string> write_file_atomic(const std::string& path, std::string_view data);
// Whether two paths name one file: through links when both exist, else by their absolute forms.
bool same_file(const std::string& a, const std::string& b);

namespace settings_io {
// Lines of text, each with its line end turned into "\n" (LF, CR LF and CR all end a line); the
// last line has no "\n" when the text does not end in a line break.
std::vector<std::string> lines_with_ends(std::string_view text);
// The text of an index's configuration file that is not UTF-8 (edited by hand, or brought from
// another system): Windows-1252, the encoding of the editors that leave such files, or
// ISO-8859-1 where that encoding leaves a byte undefined. Every byte gives a character, so the
// file's reader and its writers, which write it back as UTF-8, keep every line of it.
std::string non_utf8_config_text(std::string_view bytes);
// The text of an index's configuration file read by reader (named in the log): its bytes when
// they are UTF-8, else non_utf8_config_text of them, with a log line saying so.
std::string index_config_text(std::string bytes, std::string_view reader, const std::string& path);
}  // namespace settings_io

}  // namespace corvane
