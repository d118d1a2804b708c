// The table of the word-list windows and the save that reads it back.
#include <stdexcept>

#include "corvane/dialogs/dialogs.h"
#include "corvane/files/files.h"
#include "corvane/model/model.h"
#include "corvane/shell/shell.h"
#include "corvane/spelling/spelling.h"
#include "support/log/log.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

struct TableKind {
  const char* prefix;
  const char* key_heading;
  int key_width;
  const char* value_heading;  // nullptr: no value column
};
constexpr TableKind table_kinds[] = {
    {"delete_abbr_value", "Name", 6, "Definition"},
    {"delete_alpha_value", "Term", 6, "Realphabetization"},
    {"delete_fw_value", "Word", 6, nullptr},
    {"delete_dict_value", "Word", 20, nullptr},
};

const TableKind& kind_of(const std::string& prefix) {
  for (const TableKind& k : table_kinds)
    if (prefix == k.prefix) return k;
  throw std::invalid_argument("make_table: unknown list kind " + prefix);
}

std::string flag_name(const std::string& prefix, int row) {
  return "::corvane::" + prefix + std::to_string(row);
}

// Widget names never repeat: a forgotten row keeps its widgets, and a new row may take its
// number.
int widget_counter = 0;

std::string cell(const std::string& widget, const char* kind, int row) {
  return widget + "." + kind + std::to_string(row) + "_" + std::to_string(++widget_counter);
}

void grid_at(const std::string& w, int row, int column) {
  tk::call({"grid", w, "-row", std::to_string(row), "-column", std::to_string(column)});
}

std::string entry_field(const std::string& widget, const char* kind, int row, int width,
                        const std::string& text, bool enabled) {
  const std::string e = cell(widget, kind, row);
  tk::call({"entry", e, "-width", std::to_string(width)});
  if (!text.empty()) tk::call({e, "insert", "0", text});
  tk::call({"bind", e, "<Alt-Key-x>", "::corvane::wordlist_unicode_entry %W"});
  if (!enabled) tk::call({e, "configure", "-state", "disabled"});
  return e;
}

void make_row(const std::string& widget, const TableKind& k, int row, const std::string& key,
              const std::string& text, bool local) {
  const std::string flag = flag_name(k.prefix, row);
  tk::set_var(flag, "0");
  if (local) {
    const std::string box = cell(widget, "d", row);
    tk::call({"checkbutton", box, "-variable", flag, "-height", "1", "-anchor", "w"});
    grid_at(box, row, 0);
  }
  grid_at(entry_field(widget, "k", row, k.key_width, key == "__dummy" ? "" : key, local), row, 1);
  if (k.value_heading) grid_at(entry_field(widget, "v", row, 45, text, local), row, 2);
}

int grid_rows(const std::string& widget) {
  const auto size = tk::split_list(tk::call({"grid", "size", widget}));
  return size.size() == 2 ? std::stoi(size[1]) : 0;
}

opt_str slave(const std::string& widget, int row, int column) {
  const auto s = tk::split_list(
      tk::call({"grid", "slaves", widget, "-row", std::to_string(row), "-column", std::to_string(column)}));
  if (s.empty()) return std::nullopt;
  return s.front();
}

}  // namespace

void make_table(const std::optional<WordMap>& map_in, const std::string& widget,
                const std::string& prefix) {
  const TableKind& k = kind_of(prefix);
  struct Head {
    int column;
    const char* text;
    const char* width;
    const char* justify;
  };
  std::vector<Head> heads = {{0, "Delete", "6", "center"}, {1, k.key_heading, "6", "center"}};
  if (k.value_heading) heads.push_back({2, k.value_heading, "45", "left"});
  for (const Head& h : heads) {
    const std::string var = "::corvane::wordlist_heading(" + widget + "," + std::to_string(h.column) + ")";
    tk::set_var(var, h.text);
    const std::string lab = widget + ".h" + std::to_string(h.column);
    tk::call({"label", lab, "-textvariable", var, "-width", h.width, "-height", "1", "-justify", h.justify});
    grid_at(lab, 0, h.column);
  }
  WordMap placeholder;
  placeholder.put("__dummy", {"", true});
  const WordMap& map = map_in && !map_in->empty() ? *map_in : placeholder;
  int row = 1;
  for (const std::string& key : map.keys) {
    const WordRecord& rec = *map.find(key);
    make_row(widget, k, row++, key, rec.text, rec.local || !cur_path);
  }
}

void add_entry(const std::string& widget, const std::string& prefix,
               const std::optional<std::string>& canvas) {
  make_row(widget, kind_of(prefix), grid_rows(widget), "", "", true);
  if (canvas) tk::call({*canvas, "yview", "moveto", "1"});
}

void delete_entries(const std::string& widget, const std::string& prefix) {
  const TableKind& k = kind_of(prefix);
  const int rows = grid_rows(widget);
  for (int r = 1; r < rows; ++r) {
    if (tk::get_var(flag_name(prefix, r)).value_or("0") != "1") continue;
    for (int c = 0; c < (k.value_heading ? 3 : 2); ++c)
      if (opt_str w = slave(widget, r, c)) tk::call({"grid", "forget", *w});
    tk::set_var(flag_name(prefix, r), "0");
  }
}

void onFrameConfigure(const std::string& canvas) {
  tk::call({canvas, "configure", "-scrollregion", tk::call({canvas, "bbox", "all"})});
}

void save_entries(const std::string& widget, const std::string& fname, const std::string& prefix,
                  const std::string& type, const std::string& dialog) {
  const bool has_value = prefix != "delete_fw_value" && prefix != "delete_dict_value";
  WordMap map;
  std::vector<std::string> words;
  std::string data;
  const int rows = grid_rows(widget);
  for (int r = 1; r < rows; ++r) {
    if (tk::get_var(flag_name(prefix, r)).value_or("0") == "1") continue;
    const opt_str key_field = slave(widget, r, 1);
    const opt_str value_field = has_value ? slave(widget, r, 2) : std::nullopt;
    if (!key_field || (has_value && !value_field)) {
      lg::info("save_entries: row_num = " + std::to_string(r));
      continue;
    }
    const std::string key = tk::call({*key_field, "get"});
    const std::string value = has_value ? tk::call({*value_field, "get"}) : "";
    if (key.empty() || (has_value && value.empty())) continue;
    const bool editable = tk::call({*key_field, "cget", "-state"}) != "disabled";
    if (type == "dict") {
      words.push_back(key);
    } else {
      map.put(key, {value, editable});
    }
    if (editable && !text::trim(key).empty() && (!has_value || !text::trim(value).empty()))
      data += has_value ? key + " = " + value + "\n" : key + "\n";
  }
  // The file first: a list that cannot be written changes nothing, and the window stays open
  // with its rows.
  if (opt_str err = write_file_atomic(fname, platform_line_ends(data)))
    throw std::runtime_error("save_entries: Could not write " + fname + ": " + *err);
  if (type == "abbrev") abbrev_map = std::move(map);
  else if (type == "realpha") realpha_map = std::move(map);
  else if (type == "fw") fw_map = std::move(map);
  else if (type == "dict" && dict_words) {
    if (spell) spell->word_frequency.remove_words(dict_words->words);
    dict_words->words = words;
    if (spell)
      for (const std::string& w : words) spell->word_frequency.add(w);
  }
  if (prefix == "delete_fw_value") gen_fw_pat();
  tk::call({"destroy", dialog});
}

}  // namespace corvane
