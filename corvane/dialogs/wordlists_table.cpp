// The table of the word-list windows and the save that reads it back. The rows live in C++; the
// window shows only as many rows as fit, on a fixed set of widgets that the scrollbar, the wheel
// and the arrow keys move over the list, so a list of ten thousand words opens as fast as one of
// ten.
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>

#include "corvane/dialogs/dialogs.h"
#include "corvane/files/files.h"
#include "corvane/model/model.h"
#include "corvane/shell/shell.h"
#include "corvane/spelling/spelling.h"
#include "support/fit/fit.h"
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
  bool pairs_file;            // written as "key = value" lines, which the reader splits at "="
  bool over_default;          // an index's own list stands over a default list
};
constexpr TableKind table_kinds[] = {
    {"delete_abbr_value", "Name", 6, "Definition", true, true},
    {"delete_alpha_value", "Term", 6, "Realphabetization", true, true},
    {"delete_fw_value", "Word", 6, nullptr, false, true},
    {"delete_dict_value", "Word", 20, nullptr, false, false},
};

const TableKind& kind_of(const std::string& prefix) {
  for (const TableKind& k : table_kinds)
    if (prefix == k.prefix) return k;
  throw std::invalid_argument("make_table: unknown list kind " + prefix);
}

struct Row {
  std::string key, value;
  bool editable = true;
  bool marked = false;
  bool operator==(const Row&) const = default;
};

// Where the keyboard is in the table: the row of the list, not the field that happens to show it,
// since the same fields show other rows once the view moves.
struct Caret {
  std::size_t row = 0;
  std::string kind;  // "d" the Delete box, "k" the key, "v" the value
  std::string insert, sel_first, sel_last;
};

struct Table {
  const TableKind* kind = nullptr;
  bool edits_default = false;  // built with no index open: the window edits the default list
  std::vector<Row> rows;
  std::vector<Row> at_open;  // what the window was built with
  int first = 0;             // the row shown in slot 1
  int slots = 0;             // slots built (1 to slots)
  int fitted = 1;            // slots that fit the window
  int key_chars = 0;         // the width of the key fields, set when the first slot is made
  // The caret of a window the keyboard is not in, placed when the keyboard comes back: the
  // window would give it back to the field the caret was in, which by then shows another row.
  std::optional<Caret> waiting;
};

// By the table frame's path. A destroyed window's table goes with its frame.
std::map<std::string, Table> tables;

Table& table_of(const std::string& widget) {
  auto it = tables.find(widget);
  if (it == tables.end()) throw std::invalid_argument("word-list table not found: " + widget);
  return it->second;
}

std::string slot(const std::string& widget, const char* kind, int j) {
  return widget + "." + kind + std::to_string(j);
}

std::string flag_name(const std::string& prefix, int j) {
  return "::corvane::" + prefix + std::to_string(j);
}

int shown(const Table& t) { return std::min(t.fitted, t.slots); }

void grid_at(const std::string& w, int row, int column) {
  tk::call({"grid", w, "-row", std::to_string(row), "-column", std::to_string(column)});
}

// The mouse wheel over w scrolls the table's rows: over its fields, its headings and the gaps
// between them alike.
void bind_wheel(const std::string& w, const std::string& widget) {
  tk::call({"bind", w, "<Button-4>", tk::make_list({"::corvane::wordlist_scroll", widget, "scroll", "-3", "units"})});
  tk::call({"bind", w, "<Button-5>", tk::make_list({"::corvane::wordlist_scroll", widget, "scroll", "3", "units"})});
}

void set_field(const std::string& e, const std::string& text, bool enabled) {
  tk::call({e, "configure", "-state", "normal"});
  tk::call({e, "delete", "0", "end"});
  if (!text.empty()) tk::call({e, "insert", "0", text});
  if (!enabled) tk::call({e, "configure", "-state", "disabled"});
}

// What the visible fields hold goes back into the rows before the view moves or is read.
void sync(const std::string& widget, Table& t) {
  for (int j = 1; j <= shown(t); ++j) {
    const std::size_t r = std::size_t(t.first + j - 1);
    if (r >= t.rows.size() || !t.rows[r].editable) continue;
    Row& row = t.rows[r];
    row.key = tk::call({slot(widget, "k", j), "get"});
    if (t.kind->value_heading) row.value = tk::call({slot(widget, "v", j), "get"});
    row.marked = tk::get_var(flag_name(t.kind->prefix, j)).value_or("0") == "1";
  }
}

void update_scrollbar(const std::string& widget, const Table& t) {
  const std::string bar = tk::call({"winfo", "toplevel", widget}) + ".scroll";
  if (tk::call({"winfo", "exists", bar}) != "1") return;
  const double total = double(std::max<std::size_t>(t.rows.size(), 1));
  const double top = t.first / total;
  const double bottom = std::min(1.0, (t.first + shown(t)) / total);
  tk::call({bar, "set", std::to_string(top), std::to_string(bottom)});
}

void render(const std::string& widget, Table& t) {
  const bool values = t.kind->value_heading != nullptr;
  for (int j = 1; j <= t.slots; ++j) {
    const std::size_t r = std::size_t(t.first + j - 1);
    const std::string box = slot(widget, "d", j), key = slot(widget, "k", j),
                      value = slot(widget, "v", j);
    if (j > shown(t) || r >= t.rows.size()) {
      tk::call({"grid", "remove", box});
      tk::call({"grid", "remove", key});
      if (values) tk::call({"grid", "remove", value});
      continue;
    }
    const Row& row = t.rows[r];
    tk::set_var(flag_name(t.kind->prefix, j), row.marked ? "1" : "0");
    // Rows the window does not edit cannot be ticked for deletion.
    if (row.editable)
      grid_at(box, j, 0);
    else
      tk::call({"grid", "remove", box});
    set_field(key, row.key, row.editable);
    grid_at(key, j, 1);
    if (values) {
      set_field(value, row.value, row.editable);
      grid_at(value, j, 2);
    }
  }
  update_scrollbar(widget, t);
}

int last_first(const Table& t) { return std::max(0, int(t.rows.size()) - shown(t)); }

std::optional<Caret> caret_of(const std::string& widget, const Table& t) {
  if (t.waiting) return t.waiting;
  const std::string focused = tk::call({"focus", "-lastfor", widget});
  const std::string stem = widget + ".";
  if (focused.size() < stem.size() + 2 || focused.compare(0, stem.size(), stem) != 0)
    return std::nullopt;
  Caret c;
  c.kind = focused.substr(stem.size(), 1);
  const std::string number = focused.substr(stem.size() + 1);
  if ((c.kind != "d" && c.kind != "k" && c.kind != "v") ||
      !std::all_of(number.begin(), number.end(), [](char d) { return d >= '0' && d <= '9'; }))
    return std::nullopt;
  const int j = std::stoi(number);
  if (j < 1 || j > shown(t)) return std::nullopt;
  c.row = std::size_t(t.first + j - 1);
  if (c.kind == "d") return c;
  c.insert = tk::call({focused, "index", "insert"});
  if (tk::call({focused, "selection", "present"}) == "1") {
    c.sel_first = tk::call({focused, "index", "sel.first"});
    c.sel_last = tk::call({focused, "index", "sel.last"});
  }
  return c;
}

// Whether the keyboard is in another of the program's windows, which moving the focus here would
// take it from.
bool keyboard_elsewhere(const std::string& widget) {
  const std::string focused = tk::call({"focus", "-displayof", widget});
  return !focused.empty() &&
         tk::call({"winfo", "toplevel", focused}) != tk::call({"winfo", "toplevel", widget});
}

// After the rows move the keyboard follows its row into the field that shows it now; a row gone
// from view leaves the focus on the table itself, so that no key lands in the row shown in its
// place. What was typed in it is already in the row. While the keyboard is in another window the
// caret waits for it to come back.
void keep_caret(const std::string& widget, Table& t, const std::optional<Caret>& c) {
  t.waiting.reset();
  if (!c) return;
  if (keyboard_elsewhere(widget)) {
    t.waiting = c;
    return;
  }
  const long j = long(c->row) - t.first + 1;
  if (c->row >= t.rows.size() || j < 1 || j > shown(t)) {
    tk::call({"focus", widget});
    return;
  }
  const std::string field = slot(widget, c->kind.c_str(), int(j));
  tk::call({"focus", field});
  if (c->kind == "d") return;
  tk::call({field, "icursor", c->insert});
  if (!c->sel_first.empty()) tk::call({field, "selection", "range", c->sel_first, c->sel_last});
}

void scroll_to(const std::string& widget, Table& t, int first) {
  const std::optional<Caret> caret = caret_of(widget, t);
  sync(widget, t);
  t.first = std::clamp(first, 0, last_first(t));
  render(widget, t);
  keep_caret(widget, t, caret);
}

// The key fields are as wide as the longest key of the list in their font, the list kind's
// width being the least: a field cut short would show the default word "throughout" as a
// second "through", and a word that cannot be edited cannot be scrolled into view either.
// Measured once for the table: a list of 10,000 words opens with its slots at once.
int key_field_width(const std::string& field, Table& t) {
  if (t.key_chars > 0) return t.key_chars;
  std::vector<std::string> keys;
  keys.reserve(t.rows.size());
  for (const Row& r : t.rows) keys.push_back(r.key);
  // One more for the room the cursor takes after the last character.
  const int widest = fit::widest_text_chars(tk::call({field, "cget", "-font"}), keys) + 1;
  t.key_chars = std::max(t.kind->key_width, widest);
  return t.key_chars;
}

void make_slot(const std::string& widget, Table& t, int j) {
  const std::string prefix = t.kind->prefix;
  tk::set_var(flag_name(prefix, j), "0");
  const std::string box = slot(widget, "d", j);
  tk::call({"checkbutton", box, "-variable", flag_name(prefix, j), "-height", "1", "-anchor", "w"});
  // Rows made once the window fits its height come after the window's Return binding, which
  // must still keep Return from ticking the box that the Save it starts would then read.
  tk::keep_return_from_button(tk::call({"winfo", "toplevel", widget}), box);
  std::vector<std::string> fields{slot(widget, "k", j)};
  tk::call({"entry", fields[0]});
  tk::call({fields[0], "configure", "-width", std::to_string(key_field_width(fields[0], t))});
  if (t.kind->value_heading) {
    fields.push_back(slot(widget, "v", j));
    tk::call({"entry", fields[1], "-width", "45"});
  }
  for (std::size_t c = 0; c < fields.size(); ++c) {
    const std::string& e = fields[c];
    tk::call({"bind", e, "<Alt-Key-x>", "::corvane::wordlist_unicode_entry %W"});
    for (const char* key : {"Down", "Up"})
      tk::call({"bind", e, std::string("<Key-") + key + ">",
                tk::make_list({"::corvane::wordlist_step", widget, std::to_string(j),
                               std::to_string(c), key == std::string("Down") ? "1" : "-1"}) +
                    "; break"});
  }
  for (const std::string& e : fields)
    tk::call({"bind", e, "<ButtonPress-1>",
              tk::make_list({"::corvane::wordlist_pick", widget}) + " %W"});
  for (const std::string& w : {box, fields[0], fields.back()}) {
    tk::call({"bind", w, "<FocusIn>", tk::make_list({"::corvane::wordlist_focus_in", widget})});
    bind_wheel(w, widget);
  }
  t.slots = std::max(t.slots, j);
}

// Rows of the list that the window's height leaves room for, one row at least.
int rows_that_fit(const std::string& widget) {
  const std::string area = tk::call({"winfo", "parent", widget});
  const int height = std::stoi(tk::call({"winfo", "height", area}));
  const int header = std::stoi(tk::call({"winfo", "reqheight", widget + ".h1"}));
  const int row = std::max(1, std::stoi(tk::call({"winfo", "reqheight", slot(widget, "d", 1)})));
  // The frame's own padding, 10 above and below.
  return std::max(1, (height - header - 20) / row);
}

std::vector<Row> kept_rows(const Table& t) {
  std::vector<Row> kept;
  for (const Row& r : t.rows)
    if (!r.marked) kept.push_back({r.key, r.value, r.editable, false});
  return kept;
}

// Why a kept row cannot be written so that the list reads back the same, or "" when it can.
std::string unwritable(const TableKind& k, const Row& r) {
  auto has_control = [](const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r'; });
  };
  if (has_control(r.key) || has_control(r.value))
    return "\"" + text::trim(r.key) + "\" holds a line break, which the list cannot keep.";
  if (k.pairs_file && (r.key.find('=') != std::string::npos || r.value.find('=') != std::string::npos))
    return "\"" + r.key + " = " + r.value +
           "\" cannot be saved: the list separates " + std::string(k.key_heading) + " and " +
           k.value_heading + " by \"=\", so neither may contain \"=\".";
  // The settings lists read a line that begins with "#" as a comment.
  if (std::string(k.prefix) != "delete_dict_value" && !r.key.empty() && r.key[0] == '#')
    return "\"" + r.key + "\" cannot be saved: a line that begins with \"#\" is a comment.";
  return "";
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
    bind_wheel(lab, widget);
  }
  bind_wheel(widget, widget);
  Table& t = tables[widget] = Table{};
  t.kind = &k;
  t.edits_default = k.over_default && !cur_path;
  if (map_in && !map_in->empty()) {
    t.rows.reserve(map_in->size());
    for (const std::string& key : map_in->keys) {
      const WordRecord& rec = *map_in->find(key);
      // With no index open the rows of the default list are the ones to edit. An import leaves
      // the lists of the index it replaced in force while the index is untitled: that index's
      // own rows stay locked, so that its entries never go into the list every index shares.
      const bool editable = !k.over_default || (t.edits_default ? !rec.local : rec.local);
      t.rows.push_back({key, rec.text, editable, false});
    }
  } else {
    t.rows.push_back({});  // the one empty row of an empty list
  }
  t.at_open = t.rows;
  // The table goes when its window does.
  tk::call({"bind", widget, "<Destroy>", tk::make_list({"::corvane::wordlist_forget", widget})});
  // Until the window is on the screen its height is unknown: as many rows as a window of the
  // usual size shows, corrected when the rows' area learns its size.
  t.fitted = 9;
  for (int j = 1; j <= t.fitted; ++j) make_slot(widget, t, j);
  render(widget, t);
}

void fit_rows(const std::string& widget) {
  auto it = tables.find(widget);
  if (it == tables.end()) return;
  Table& t = it->second;
  // Before the rows' area is laid out it has no height to go by.
  if (std::stoi(tk::call({"winfo", "height", tk::call({"winfo", "parent", widget})})) <= 1) return;
  const std::optional<Caret> caret = caret_of(widget, t);
  sync(widget, t);
  const int fit = rows_that_fit(widget);
  for (int j = t.slots + 1; j <= fit; ++j) make_slot(widget, t, j);
  t.fitted = fit;
  t.first = std::clamp(t.first, 0, last_first(t));
  render(widget, t);
  keep_caret(widget, t, caret);
}

void wordlist_scroll(const std::string& widget, const std::vector<std::string>& how) {
  auto it = tables.find(widget);
  if (it == tables.end() || how.empty()) return;
  Table& t = it->second;
  if (how[0] == "moveto" && how.size() > 1) {
    scroll_to(widget, t, int(std::stod(how[1]) * double(t.rows.size()) + 0.5));
  } else if (how[0] == "scroll" && how.size() > 2) {
    const int n = std::stoi(how[1]);
    scroll_to(widget, t, t.first + (how[2] == "pages" ? n * shown(t) : n));
  }
}

void wordlist_step(const std::string& widget, int j, int column, int by) {
  auto it = tables.find(widget);
  if (it == tables.end()) return;
  Table& t = it->second;
  int target = j + by;
  if (target < 1 || target > shown(t)) {
    const int before = t.first;
    scroll_to(widget, t, t.first + by);
    if (t.first == before) return;
    target = j;
  }
  if (std::size_t(t.first + target - 1) >= t.rows.size()) return;
  tk::call({"focus", slot(widget, column == 0 ? "k" : "v", target)});
}

void wordlist_pick(const std::string& widget, const std::string& field) {
  auto it = tables.find(widget);
  // A locked field takes no focus from a click, so the caret kept stays for the keyboard.
  if (it != tables.end() && tk::call({field, "cget", "-state"}) != "disabled")
    it->second.waiting.reset();
}

void wordlist_focus_in(const std::string& widget) {
  auto it = tables.find(widget);
  if (it == tables.end() || !it->second.waiting) return;
  const std::optional<Caret> caret = it->second.waiting;
  it->second.waiting.reset();
  keep_caret(widget, it->second, caret);
}

void forget_table(const std::string& widget) { tables.erase(widget); }

bool table_changed(const std::string& widget) {
  auto it = tables.find(widget);
  if (it == tables.end()) return false;
  sync(widget, it->second);
  return kept_rows(it->second) != it->second.at_open;
}

std::vector<std::string> table_keys(const std::string& widget) {
  std::vector<std::string> keys;
  auto it = tables.find(widget);
  if (it == tables.end()) return keys;
  sync(widget, it->second);
  for (const Row& r : it->second.rows) keys.push_back(r.key);
  return keys;
}

void add_entry(const std::string& widget, const std::string& prefix) {
  kind_of(prefix);
  Table& t = table_of(widget);
  sync(widget, t);
  t.waiting.reset();
  t.rows.push_back({});
  t.first = last_first(t);
  render(widget, t);
  const int j = int(t.rows.size()) - t.first;
  if (j >= 1 && j <= shown(t)) tk::call({"focus", slot(widget, "k", j)});
}

void show_added_row(const std::string& widget, const std::string& key) {
  auto it = tables.find(widget);
  if (it == tables.end()) return;
  Table& t = it->second;
  sync(widget, t);
  if (std::any_of(t.rows.begin(), t.rows.end(), [&](const Row& r) { return r.key == key; })) return;
  const Row row{key, "", true};
  t.rows.push_back(row);
  t.at_open.push_back(row);
  render(widget, t);
}

void delete_entries(const std::string& widget, const std::string& prefix) {
  kind_of(prefix);
  Table& t = table_of(widget);
  std::optional<Caret> caret = caret_of(widget, t);
  sync(widget, t);
  // The rows above the caret's row that go move it up; its own row going takes it off the rows.
  if (caret && caret->row < t.rows.size()) {
    const auto above = std::count_if(t.rows.begin(), t.rows.begin() + long(caret->row),
                                     [](const Row& r) { return r.marked; });
    caret->row = t.rows[caret->row].marked ? t.rows.size() : caret->row - std::size_t(above);
  }
  std::erase_if(t.rows, [](const Row& r) { return r.marked; });
  t.first = std::clamp(t.first, 0, last_first(t));
  render(widget, t);
  keep_caret(widget, t, caret);
}

bool save_entries(const std::string& widget, const std::string& fname, const std::string& prefix,
                  const std::string& type, const std::string& dialog) {
  const TableKind& k = kind_of(prefix);
  Table& t = table_of(widget);
  sync(widget, t);
  const bool has_value = k.value_heading != nullptr;
  WordMap map;
  std::vector<std::string> words;
  std::string data;
  for (const Row& row : t.rows) {
    if (row.marked) continue;
    if (row.key.empty() || (has_value && row.value.empty())) continue;
    if (row.editable) {
      // A row the list file would read back otherwise, or not at all, is refused with the
      // window and every row kept, so that the user can mend it.
      if (const std::string why = unwritable(k, row); !why.empty()) {
        tk::call({"tk_messageBox", "-parent", dialog, "-icon", "warning", "-type", "ok", "-title",
                  "Save", "-message", why});
        return false;
      }
    }
    if (type == "dict")
      words.push_back(row.key);
    else
      // In the default list's window the locked rows are the ones of an index.
      map.put(row.key, {row.value, row.editable != t.edits_default});
    if (row.editable && !text::trim(row.key).empty() && (!has_value || !text::trim(row.value).empty()))
      data += has_value ? row.key + " = " + row.value + "\n" : row.key + "\n";
  }
  // A list file that is there but could not be read was never loaded: the rows shown are not its
  // entries, and writing them over it would lose every one of them.
  if (const opt_str why = unreadable_text_file(fname)) {
    tk::call({"tk_messageBox", "-parent", dialog, "-icon", "warning", "-type", "ok", "-title",
              "Save", "-message",
              "The list file " + fname + " could not be read (" + *why +
                  "), so its entries are not the ones shown here. It is left as it is: mend or "
                  "move the file, then open the list again."});
    return false;
  }
  // The data folder of a fresh or trimmed installation may lack the dictionaries' folder, which
  // opening an index and Exit make when they write the words back.
  if (type == "dict") {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(fname).parent_path(), ec);
  }
  // The file first: a list that cannot be written changes nothing, and the window stays open
  // with its rows, saying why, so that the user does not close it believing them saved.
  if (opt_str err = write_file_atomic(fname, platform_line_ends(data))) {
    lg::error("save_entries: Could not write " + fname + ": " + *err);
    tk::call({"tk_messageBox", "-parent", dialog, "-icon", "warning", "-type", "ok", "-title",
              "Save", "-message",
              "The list could not be saved:\n" + *err +
                  "\nIts entries are still shown here, unsaved."});
    return false;
  }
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
  return true;
}

}  // namespace corvane
