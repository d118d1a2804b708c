// The settings store: every configuration key with its kind, its default and its place in the
// two ordered key lists.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <unordered_map>

#include "corvane/settings/file_io.h"
#include "corvane/settings/settings.h"
#include "support/text/text.h"

namespace corvane {

namespace {

using K = SettingKind;

// Where each key stands: in config_names, in style_names, or in neither.
enum class List { config, style, none };

// List membership is kept beside the SettingInfo because the info alone does not carry it:
// def_configs sorts the keys into their lists by it, and set_index_defaults decides by it which
// values survive a reset.
struct Row {
  List list;
  SettingInfo info;
};

// One row per key, in file order. Defaults are in file form; bak_folder's depends on appdata and
// is filled in by set_defaults.
std::vector<Row> make_rows() {
  const std::vector<std::string_view> cap = {"lc", "uc"};
  const std::vector<std::string_view> punct = {"parens", "space", "other"};
  const std::vector<std::string_view> ref_style = {"lc", "uc", "paren"};
  // These helpers store the address of the settings variable, not its value, so the rows stay
  // correct as settings change. The pointer's type also selects the variant alternative that the
  // std::visit calls below branch on.
  auto flag = [](List l, std::string_view key, bool* where, std::string_view def) {
    return Row{l, {key, K::yes_no, where, {}, def}};
  };
  auto text = [](List l, std::string_view key, K kind, std::string* where,
                 std::optional<std::string_view> def) {
    return Row{l, {key, kind, where, {}, def}};
  };
  auto choice = [](List l, std::string_view key, std::string* where,
                   std::vector<std::string_view> choices, std::string_view def) {
    return Row{l, {key, K::choice, where, std::move(choices), def}};
  };
  // The recent files have no default text. set_defaults recognises them by their kind and clears
  // them.
  auto recent = [](std::string_view key, std::optional<std::string>* where) {
    return Row{List::none, {key, K::file, where, {}, std::nullopt}};
  };
  const List C = List::config, S = List::style, N = List::none;
  // Row order matters: config_names, style_names, setting_table and the fingerprint all follow it.
  return {
      choice(C, "style", &style, {"indented", "runin"}, "indented"),
      choice(C, "alpha", &alpha, {"ll", "ww"}, "ll"),
      flag(C, "compression_in", &compression_in, "no"),
      choice(C, "compression_style", &compression_style, {"oxford", "cms", "off"}, "off"),
      choice(C, "see_style", &see_style, ref_style, "paren"),
      choice(C, "seealso_style", &seealso_style, ref_style, "paren"),
      flag(C, "alpha_fw", &alpha_fw, "no"),
      flag(C, "alpha_abbrev", &alpha_abbrev, "no"),
      choice(C, "subhead_order", &subhead_order, {"page", "alpha"}, "alpha"),
      choice(C, "also_pos", &also_pos, {"afterheading", "afterpages", "subhead", "end"}, "end"),
      flag(C, "realpha", &realpha, "no"),
      flag(C, "conflate", &conflate, "no"),
      flag(C, "alpha_nums", &alpha_nums, "no"),
      flag(C, "export_text", &export_text, "yes"),
      flag(C, "export_html", &export_html, "yes"),
      flag(C, "export_rtf", &export_rtf, "yes"),
      flag(C, "export_rtfp", &export_rtfp, "no"),
      flag(C, "export_cin", &export_cin, "no"),
      flag(C, "export_sky8", &export_sky8, "no"),
      flag(C, "export_epub", &export_epub, "no"),
      flag(C, "export_mbk", &export_mbk, "no"),
      flag(C, "export_tabbed", &export_tabbed, "no"),
      flag(C, "export_ind", &export_ind, "no"),
      flag(C, "export_idxmgr", &export_idxmgr, "no"),
      flag(C, "export_quark", &export_quark, "no"),
      flag(C, "double_space", &double_space, "no"),
      flag(C, "uni2ascii", &uni2ascii, "yes"),
      flag(C, "ignore_articles", &ignore_articles, "yes"),
      choice(C, "alpharom", &alpharom, {"dec", "dectext", "text"}, "text"),
      choice(C, "spell_lang", &spell_lang, {"ar", "de", "en", "es", "fr", "it", "nl", "pt", "ru"},
             "en"),
      choice(C, "locator_style", &locator_style, {"single", "multi", "url", "heading"}, "single"),
      text(C, "multi_sep", K::section_sep, &multi_sep, ""),
      flag(C, "use_ignored", &use_ignored, "no"),
      flag(C, "glyphlink", &glyphlink, "no"),
      text(C, "max_undiff", K::digits, &max_undiff, "6"),
      text(C, "max_page", K::digits, &max_page, "99999"),
      text(C, "autosave_int", K::digits, &autosave_int, "60"),
      flag(C, "show_tip", &show_tip, "yes"),
      choice(C, "range_sep", &range_sep, {"endash", "hyphen", "to"}, "endash"),
      choice(C, "heading_sep", &heading_sep, {"comma", "tab", "space", "leader"}, "comma"),
      flag(C, "spaces_for_tab", &spaces_for_tab, "no"),
      flag(C, "fw_in_emph", &fw_in_emph, "no"),
      choice(C, "see_cap", &see_cap, cap, "lc"),
      choice(C, "see_punct", &see_punct, punct, "parens"),
      text(C, "see_other", K::one_char, &see_other, ""),
      flag(C, "see_italic", &see_italic, "yes"),
      choice(C, "also_cap", &also_cap, cap, "lc"),
      choice(C, "also_punct", &also_punct, punct, "parens"),
      text(C, "also_other", K::one_char, &also_other, ""),
      flag(C, "also_italic", &also_italic, "yes"),
      flag(C, "type_preview", &type_preview, "yes"),
      flag(C, "suppress_preview", &suppress_preview, "no"),
      flag(C, "scroll_preview", &scroll_preview, "yes"),
      flag(C, "scroll_input", &scroll_input, "yes"),
      flag(C, "check_typing", &check_typing, "yes"),
      flag(C, "use_autocomplete", &use_autocomplete, "yes"),
      flag(C, "open_last", &open_last, "yes"),
      text(C, "bak_folder", K::folder, &bak_folder, ""),
      choice(C, "secsep", &secsep, {"none", "letter", "line"}, "none"),
      flag(C, "elide_sec", &elide_sec, "yes"),
      choice(C, "input_sep", &input_sep, {"hyphen", "other"}, "hyphen"),
      text(C, "input_other", K::one_char, &input_other, ""),

      text(S, "preview_font", K::font, &preview_font, "Times New Roman"),
      text(S, "preview_size", K::digits, &preview_size, "14"),
      text(S, "sub_indent", K::any_text, &sub_indent, "0.25"),
      choice(S, "indent_unit", &indent_unit, {"in", "cm", "em"}, "in"),
      text(S, "preview_background", K::colour, &preview_background, "#ffffff"),
      text(S, "preview_fgd", K::colour, &preview_fgd, "#000000"),
      text(S, "input_font", K::font, &input_font, "Courier New"),
      text(S, "input_size", K::digits, &input_size, "12"),
      text(S, "input_background", K::colour, &input_background, "#ffffff"),
      text(S, "input_fgd", K::colour, &input_fgd, "#000000"),
      text(S, "syntax_color", K::colour, &syntax_color, "#ff0000"),
      flag(S, "color_syntax", &color_syntax, "yes"),
      text(S, "preview_highlight", K::colour, &preview_highlight, "yellow"),
      text(S, "input_highlight", K::colour, &input_highlight, "OliveDrab1"),

      recent("file0", &file0),
      recent("file1", &file1),
      recent("file2", &file2),
      recent("file3", &file3),
      recent("file4", &file4),
      flag(N, "use_comma", &use_comma, "yes"),
      flag(N, "accepted", &accepted, "no"),
      Row{N, {"elide_config", K::yes_no, &elide_config, {}, std::nullopt}},
      text(N, "md5", K::any_text, &md5, std::nullopt),
  };
}

// Built on the first call and constant afterwards, so pointers and views taken from the rows stay
// valid for the rest of the run.
const std::vector<Row>& rows() {
  static const std::vector<Row> table = make_rows();
  return table;
}

bool all_ascii_digits(std::string_view s) {
  // An empty string would otherwise fall through the loop and count as a number.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Checks a value in file form without changing anything. Several defaults would fail here, such as
// the empty see_other under one_char; set_defaults writes them straight to the variables and does
// not come through this check.
bool accepts(const SettingInfo& s, std::string_view value) {
  switch (s.kind) {
    case K::yes_no:
      return value == "yes" || value == "no";
    case K::choice:
      for (auto c : s.choices)
        if (c == value) return true;
      return false;
    case K::digits:
      return all_ascii_digits(value);
    case K::one_char:
      // Counts characters, not bytes, so an accented letter that takes two bytes in UTF-8 is
      // accepted. Validity is tested first because a length means little for broken text.
      return text::is_valid_utf8(value) && text::length(value) == 1;
    case K::section_sep:
      // Only these two exact strings are refused; an empty separator passes, which is also the
      // default of multi_sep.
      return value != "/" && value != ",";
    case K::any_text:
      return true;
    case K::folder:
      // The folder must exist at the moment of the check, and an empty path is refused. The same
      // value can therefore pass on one machine and fail on another.
      return settings_io::is_folder(std::string(value));
    case K::file:
      return settings_io::is_file(std::string(value));
    case K::colour:
      return is_known_colour(value);
    case K::font:
      return is_font_family(value);
  }
  return false;
}

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The longest colour name the toolkit knows is well under this.
constexpr std::size_t longest_colour_name = 40;

// On win32 both slashes count as separators, so a path ending in a backslash does not get a second
// separator from stored_form.
bool ends_in_separator(std::string_view path) {
  if (path.empty()) return false;
  char last = path.back();
  return last == '/' || (platform == "win32" && last == '\\');
}

// The stored form of an accepted value.
std::string stored_form(const SettingInfo& s, std::string_view value) {
  std::string v(value);
  // Backup names are appended to the folder text, so it must end in a separator.
  if (s.kind == K::folder && !ends_in_separator(v)) v += '/';
  // Recent files are held with backslashes on win32, whichever slash the incoming value used.
  if (s.kind == K::file && platform == "win32") v = text::replace_all(v, "/", "\\");
  return v;
}

// Puts a file-form value into its variable; the value has passed its check.
void assign(const SettingInfo& s, std::string_view value) {
  // For the boolean types anything other than "yes" becomes false, which is why the value must
  // have passed accepts first. Assigning to an optional also makes it set, so a key without a
  // default has a value from here on.
  std::visit(
      [&](auto* where) {
        using T = std::remove_pointer_t<decltype(where)>;
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::optional<bool>>)
          *where = (value == "yes");
        else
          *where = stored_form(s, value);
      },
      s.value);
}

}  // namespace

// Judges the spelling only; whether a name stands for a real colour is left to is_known_colour.
bool is_colour_text(std::string_view v) {
  if (v.empty()) return false;
  if (v[0] == '#') {
    std::string_view digits = v.substr(1);
    for (char c : digits)
      if (!is_hex_digit(c)) return false;
    std::size_t n = digits.size();
    // Three channels of one to four hex digits each: "#fff" and "#ffffff" pass, while "#ffff" and
    // a lone "#" do not.
    return n == 3 || n == 6 || n == 9 || n == 12;
  }
  if (v.size() > longest_colour_name || !is_ascii_letter(v[0])) return false;
  // Digits and spaces are allowed after the first letter, so "OliveDrab1", the default of
  // input_highlight, passes.
  for (char c : v)
    if (!is_ascii_letter(c) && !(c >= '0' && c <= '9') && c != ' ') return false;
  return true;
}

bool is_font_family(std::string_view v) {
  if (v.size() > 200 || !text::is_valid_utf8(v)) return false;
  // The loop variable is unsigned so that the bytes of non-ASCII letters, 0x80 and above, are not
  // taken for negative values below 0x20 where char is signed.
  for (unsigned char c : v)
    if (c < 0x20 || c == 0x7f || std::string_view(";{}<>\"\\").find(static_cast<char>(c)) !=
                                      std::string_view::npos)
      return false;
  return true;
}

// Turns the text of a size into a number: "14" goes through 1 to 14, and leading zeros do no harm.
// Empty text, a non-digit or a size above largest_font_size gives no value.
std::optional<int> font_points(std::string_view size) {
  if (!all_ascii_digits(size)) return std::nullopt;
  int points = 0;
  for (char c : size) {
    points = points * 10 + (c - '0');
    // Tested after each digit, so a long run of digits is given up as soon as it passes the limit
    // and is not accumulated to its end.
    if (points > largest_font_size) return std::nullopt;
  }
  return points;
}

bool is_known_colour(std::string_view v) {
  if (!is_colour_text(v)) return false;
  // The spelling check has already run, so colour_judge sees only well-formed text. While no judge
  // is installed, the spelling alone decides.
  return !colour_judge || colour_judge(v);
}

bool machine_only_setting(std::string_view key) {
  return key == "bak_folder" || key == "open_last";
}

// True for "accepted", for file0 to file4 and for the style keys. The style keys are looked up in
// style_names, so def_configs must have run first; before that they give false.
bool default_cfg_only_setting(std::string_view key) {
  if (key == "accepted") return true;
  if (key.size() == 5 && key.substr(0, 4) == "file" && key[4] >= '0' && key[4] <= '4') return true;
  return std::find(style_names.begin(), style_names.end(), key) != style_names.end();
}

// A copy of the rows without their list membership. It is not altered once built, which lets
// find_setting keep pointers to its elements.
const std::vector<SettingInfo>& setting_table() {
  static const std::vector<SettingInfo> table = [] {
    std::vector<SettingInfo> t;
    for (const auto& r : rows()) t.push_back(r.info);
    return t;
  }();
  return table;
}

// Returns null for an unknown key. The map's keys are views and its values pointers into
// setting_table, so neither owns anything.
const SettingInfo* find_setting(std::string_view key) {
  static const std::unordered_map<std::string_view, const SettingInfo*> by_key = [] {
    std::unordered_map<std::string_view, const SettingInfo*> m;
    for (const auto& s : setting_table()) m.emplace(s.key, &s);
    return m;
  }();
  auto it = by_key.find(key);
  return it == by_key.end() ? nullptr : it->second;
}

// An unknown key or a refused value returns false and leaves the variable as it was: "12a" for
// max_page changes nothing.
bool set_setting(std::string_view key, std::string_view value) {
  const SettingInfo* s = find_setting(key);
  if (!s || !accepts(*s, value)) return false;
  assign(*s, value);
  return true;
}

// The same test as set_setting without the assignment. For files and folders the answer reflects
// the disk at the time of the call, so it can differ on a later one.
bool setting_accepts(std::string_view key, std::string_view value) {
  const SettingInfo* s = find_setting(key);
  return s && accepts(*s, value);
}

// No value means either an unknown key or an optional setting that is unset; a caller that must
// tell them apart needs find_setting. The text is the stored form, so a folder set through
// set_setting comes back with its closing separator.
std::optional<std::string> setting_text(std::string_view key) {
  const SettingInfo* s = find_setting(key);
  if (!s) return std::nullopt;
  return std::visit(
      [](auto* where) -> std::optional<std::string> {
        using T = std::remove_pointer_t<decltype(where)>;
        if constexpr (std::is_same_v<T, bool>)
          return std::string(*where ? "yes" : "no");
        else if constexpr (std::is_same_v<T, std::optional<bool>>)
          return *where ? std::optional<std::string>(**where ? "yes" : "no") : std::nullopt;
        else if constexpr (std::is_same_v<T, std::optional<std::string>>)
          return *where;
        else
          return *where;
      },
      s->value);
}

// The length in front keeps neighbouring texts apart: "ab" then "c" gives "2:ab1:c", but "a" then
// "bc" gives "1:a2:bc". Plain joining would give "abc" for both.
void fingerprint_put(std::string& key, std::string_view text) {
  key += std::to_string(text.size());
  key += ':';
  key += text;
}

// Builds one string from the current values, so equal settings give equal strings and a changed
// value gives a different one. With alpha_fw off, its part reads "8:alpha_fw1:n".
std::string settings_fingerprint() {
  std::string key;
  key.reserve(4096);
  for (const SettingInfo& s : setting_table()) {
    fingerprint_put(key, s.key);
    std::visit(
        [&](auto* where) {
          using T = std::remove_pointer_t<decltype(where)>;
          // Optional texts get a leading "+" when set, so one holding "-" is written as "+-" and
          // cannot be confused with an unset one, written as "-".
          if constexpr (std::is_same_v<T, bool>)
            fingerprint_put(key, *where ? "y" : "n");
          else if constexpr (std::is_same_v<T, std::string>)
            fingerprint_put(key, *where);
          else if constexpr (std::is_same_v<T, std::optional<std::string>>)
            fingerprint_put(key, *where ? "+" + **where : std::string("-"));
          else
            fingerprint_put(key, !*where ? "-" : **where ? "y" : "n");
        },
        s.value);
  }
  // These five strings have no row in the table, so the loop above does not cover them.
  for (const std::string* v :
       {&input_range_sep, &range_sep_str, &range_sep_html, &range_sep_rtf, &range_sep_text})
    fingerprint_put(key, *v);
  return key;
}

// Clearing first makes a repeated call harmless; otherwise each key would be listed twice. Rows
// marked none enter neither list.
void def_configs() {
  config_names.clear();
  style_names.clear();
  for (const auto& r : rows()) {
    if (r.list == List::config) config_names.emplace_back(r.info.key);
    if (r.list == List::style) style_names.emplace_back(r.info.key);
  }
}

// Writes the defaults directly, with neither accepts nor stored_form in between, so they must
// already be in the form the variables hold. elide_config and md5 keep whatever value they have.
// appdata must be set before the call.
void set_defaults() {
  for (const auto& r : rows()) {
    const SettingInfo& s = r.info;
    // Has to come before the test for a missing default, which would skip these rows and leave the
    // old recent files in place.
    if (s.kind == K::file) {
      *std::get<std::optional<std::string>*>(s.value) = std::nullopt;
      continue;
    }
    if (!s.default_value) continue;  // elide_config and md5 have no default
    std::visit(
        [&](auto* where) {
          using T = std::remove_pointer_t<decltype(where)>;
          if constexpr (std::is_same_v<T, bool>)
            *where = (*s.default_value == "yes");
          else if constexpr (std::is_same_v<T, std::string>)
            *where = std::string(*s.default_value);
        },
        s.value);
  }
  // Replaces the empty default that the loop has just stored. The closing slash is written out
  // here because stored_form, which would add it, is not involved, and the folder need not exist.
  bak_folder = appdata + "/Backups/";
  // Called after the loop, when range_sep holds its default again.
  set_range_seps();
}

void set_index_defaults() {
  // The display styles and the recent files belong to the machine and the session, not to an
  // index, so they stay as they are.
  std::vector<std::function<void()>> keep;
  for (const auto& r : rows()) {
    if (r.list == List::config) continue;
    // Each closure holds the variable's address and a copy of its present value. The generic
    // lambda lets variables of different types share one list of restore actions.
    std::visit([&](auto* where) { keep.push_back([where, was = *where] { *where = was; }); },
               r.info.value);
  }
  // The order counts: the copies are taken before the reset, default.cfg is read over the built-in
  // defaults, and the copies go back last. A preview_size of 18 becomes 14 here and is 18 again at
  // the end, whatever the file says.
  set_defaults();
  read_config(default_config_file(), ConfigOrigin::machine);
  for (const auto& put_back : keep) put_back();
}

// std::exit runs the exit handlers and destroys static objects, but does not unwind the stack, so
// destructors of locals in the calling functions do not run.
void quit() { std::exit(0); }

}  // namespace corvane
