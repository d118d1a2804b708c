// Settings: one module-level variable per configuration key, named exactly like the key, plus the
// derived range separators and the word-list maps. Read everywhere; written by the settings code
// and the settings and styles dialogs.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Ordered key lists.
inline std::vector<std::string> config_names;
inline std::vector<std::string> style_names;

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

// The text of the Error Report: the card reader, the pipeline and the writers append lines; the
// alphabetical preview and every export reset it. final_messages: one result line per writer.
inline std::string messages;
inline std::string final_messages;

}  // namespace corvane
