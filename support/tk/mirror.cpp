// A copy of a text widget's lines that follows its edits. Reading a whole text widget costs, for
// each line, a walk over its tag toggles and marks from the line's start once per piece of text
// (Tk finds each piece from the line start again): a pane of 50,000 cards carrying the marks of a
// validation and a spell check takes tens of milliseconds to read, more than the render it feeds.
// The widget's command is wrapped in place (its handler swapped, its deletion left to Tk), so
// every edit made by a script, a binding or our own code passes here; an edit marks the lines
// it touched as stale and a read asks the widget for the stale lines only.
//
// The same wrapper gives text its tags back when the undo history puts it back: the toolkit's
// history keeps text only, so a card line deleted and restored by an undo came back without its
// group, highlight or date mark, and a redo left a rewritten card's tags on part of it. Each
// deleted stretch is kept with its tags, by the place and text the history will put back. The
// history also asks to see the cursor after each of its edits; it is shown once, at the end.
//
// Edits can also be made outside the history (outside_history): text shown for a moment that the
// user may never take, such as a completion on offer. The history holds places, so such text must
// be gone or taken into the history before the history is replayed or another edit is recorded
// around it: the owner of the text is told just before (before_next_change).
#include <tcl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <unordered_map>

#include "support/tk/tk.h"

namespace tk {
namespace {

struct Mirror {
  Tcl_ObjCmdProc* proc = nullptr;  // the widget's own handler
  ClientData data = nullptr;
  std::vector<std::string> lines;
  std::vector<char> stale;  // per line
  bool all_stale = true;  // nothing is known: the next read takes the whole text
  bool peered = false;    // a peer edits the same text behind our back: always read it whole
  int depth = 0;          // edits running (more than one: a binding fired by an edit edits)
  bool inner_edit = false;  // an edit ran inside another one
  std::size_t splices = 0;  // edits followed since the last read

  // The tags that the history is to give back, and what it will put back with them.
  std::function<bool(std::string_view)> keeps;
  struct Range {
    int from_line, from_col, to_line, to_col;  // lines from the stretch's first, as its text
  };
  using KeptTags = std::vector<std::pair<std::string, std::vector<Range>>>;
  struct Kept {
    std::string text;  // in the widget's own form; empty where only its length is known
    int chars = 0;
    KeptTags tags;
  };
  // By the place of the stretch ("12.4"), latest last: what an undo will put back (taken by
  // deletes outside the history and by those of a redo), and what a redo will (taken by the
  // deletes of an undo). The toolkit's history is two stacks, and so are these.
  using Store = std::unordered_map<std::string, std::vector<Kept>>;
  Store for_undo, for_redo;
  std::size_t kept_bytes = 0;
  enum class History { none, undo, redo } history = History::none;
  bool history_saw = false;  // the history asked to see the cursor
  int outside = 0;           // edits running outside the history
  int outside_edits = 0;     // edits made outside the history, ever
  // Edits made outside the history while the text was already modified, which the toolkit has
  // counted towards its modified flag and no undo will take off (see give_back_outside_edits).
  int uncounted = 0;
  std::function<void(bool)> before_change;  // once, before the next change of others
  Store& store_for_deletes() { return history == History::undo ? for_redo : for_undo; }
  Store& store_for_inserts() { return history == History::redo ? for_redo : for_undo; }
  void forget_kept() {
    for_undo.clear();
    for_redo.clear();
    kept_bytes = 0;
  }
};

int paused_keeping = 0;

std::map<std::string, std::unique_ptr<Mirror>>& mirrors() {
  static std::map<std::string, std::unique_ptr<Mirror>> m;
  return m;
}

Tcl_Obj* word(const char* s) {
  Tcl_Obj* o = Tcl_NewStringObj(s, -1);
  Tcl_IncrRefCount(o);
  return o;
}

// The text subcommands and the edit ones, as Tk takes them: any unique prefix.
const char* const text_subcommands[] = {
    "bbox",  "cget",  "compare", "configure", "count",  "debug", "delete", "dlineinfo", "dump",
    "edit",  "get",   "image",   "index",     "insert", "mark",  "peer",   "pendingsync",
    "replace", "scan", "search", "see",       "sync",   "tag",   "window", "xview",     "yview"};
const char* const edit_subcommands[] = {"canredo", "canundo",   "modified", "redo",
                                        "reset",   "separator", "undo"};
const char* const embed_subcommands[] = {"cget", "configure", "create", "names"};

template <std::size_t N>
std::string full_name(Tcl_Obj* obj, const char* const (&names)[N]) {
  int n = 0;
  const char* s = Tcl_GetStringFromObj(obj, &n);
  if (n == 0) return {};
  const char* found = nullptr;
  for (const char* name : names) {
    if (std::strncmp(name, s, static_cast<std::size_t>(n)) != 0) continue;
    if (name[n] == '\0') return name;
    if (found) return {};  // ambiguous: Tk refuses it
    found = name;
  }
  return found ? found : std::string();
}

// The bridge is a shared library of its own and takes nothing of the static text library.
std::vector<std::string> split_lines(const std::string& s) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = s.find('\n', from)) != std::string::npos; from = at + 1)
    out.emplace_back(s, from, at - from);
  out.emplace_back(s, from);
  return out;
}

// The line of an index, by the widget's own reading of it; 0 when it is not an index.
int line_of(Mirror& m, Tcl_Interp* in, Tcl_Obj* widget, Tcl_Obj* index) {
  static Tcl_Obj* const index_word = word("index");
  Tcl_Obj* words[3] = {widget, index_word, index};
  int line = 0;
  if (m.proc(m.data, in, 3, words) == TCL_OK) line = std::atoi(Tcl_GetStringResult(in));
  Tcl_ResetResult(in);
  return line;
}

void forget(Mirror& m) {
  m.all_stale = true;
  m.splices = 0;
  m.lines.clear();
  m.stale.clear();
}

// Past this many stale stretches one read of the whole text is cheaper than a read per stretch.
constexpr std::size_t max_stretches = 200;

// Old lines [first, last] (from 1) now stand as count lines from first.
void splice(Mirror& m, int first, int last, int count) {
  // Past this many edits the next read takes the whole text anyway: a command that edits
  // thousands of places (Replace All, renumbering) then pays nothing for the following.
  if (++m.splices > max_stretches) {
    forget(m);
    return;
  }
  const long a = first - 1, old_n = last - first + 1, new_n = count;
  if (new_n != old_n) {
    m.lines.erase(m.lines.begin() + a, m.lines.begin() + a + old_n);
    m.stale.erase(m.stale.begin() + a, m.stale.begin() + a + old_n);
    m.lines.insert(m.lines.begin() + a, static_cast<std::size_t>(new_n), std::string());
    m.stale.insert(m.stale.begin() + a, static_cast<std::size_t>(new_n), 0);
  }
  std::fill(m.stale.begin() + a, m.stale.begin() + a + new_n, 1);
}

// The widget's own handler on these words after the widget's name; its result, or nullptr on an
// error. The interpreter's result is left empty.
struct OwnCall {
  Mirror& m;
  Tcl_Interp* in;
  Tcl_Obj* widget;
  Tcl_Obj* operator()(std::initializer_list<std::string_view> args) const {
    return call(args.begin(), args.end());
  }
  Tcl_Obj* operator()(const std::vector<std::string>& args) const {
    return call(args.begin(), args.end());
  }
  template <class It>
  Tcl_Obj* call(It first, It last) const {
    std::vector<Tcl_Obj*> words{widget};
    for (; first != last; ++first) {
      const std::string_view a = *first;
      Tcl_Obj* o = Tcl_NewStringObj(a.data(), static_cast<int>(a.size()));
      Tcl_IncrRefCount(o);
      words.push_back(o);
    }
    Tcl_Obj* out = nullptr;
    if (m.proc(m.data, in, static_cast<int>(words.size()), words.data()) == TCL_OK) {
      out = Tcl_GetObjResult(in);
      Tcl_IncrRefCount(out);
    }
    Tcl_ResetResult(in);
    for (std::size_t i = 1; i < words.size(); ++i) Tcl_DecrRefCount(words[i]);
    return out;
  }
  std::string text(std::initializer_list<std::string_view> args) const {
    Tcl_Obj* o = (*this)(args);
    if (!o) return {};
    int n = 0;
    const char* s = Tcl_GetStringFromObj(o, &n);
    std::string out(s, static_cast<std::size_t>(n));
    Tcl_DecrRefCount(o);
    return out;
  }
  std::vector<std::string> list(std::initializer_list<std::string_view> args) const {
    std::vector<std::string> out;
    Tcl_Obj* o = (*this)(args);
    if (!o) return out;
    int n = 0;
    Tcl_Obj** items = nullptr;
    if (Tcl_ListObjGetElements(nullptr, o, &n, &items) == TCL_OK)
      for (int i = 0; i < n; ++i) out.emplace_back(Tcl_GetString(items[i]));
    Tcl_DecrRefCount(o);
    return out;
  }
};

std::pair<int, int> line_col(const std::string& index) {
  const std::size_t dot = index.find('.');
  if (dot == std::string::npos) return {0, 0};
  return {std::atoi(index.c_str()), std::atoi(index.c_str() + dot + 1)};
}

// Past this much kept text the oldest steps lose their tags rather than the memory grow on.
constexpr std::size_t max_kept_bytes = std::size_t(64) << 20;

std::size_t kept_size(const Mirror::Kept& k) {
  std::size_t n = 64 + k.text.size();
  for (const auto& [tag, ranges] : k.tags) n += 32 + tag.size() + 16 * ranges.size();
  return n;
}

void keep(Mirror& m, const std::string& place, Mirror::Kept k) {
  const std::size_t size = kept_size(k);
  if (m.kept_bytes + size > max_kept_bytes) m.forget_kept();
  m.kept_bytes += size;
  m.store_for_deletes()[place].push_back(std::move(k));
}

// Keeps the tags of the stretch a delete (or the delete of a replace) takes, under the place and
// text the undo history will put back: the toolkit widens a delete that reaches the end to whole
// lines, and the history records the widened stretch.
void keep_deleted_tags(Mirror& m, Tcl_Interp* in, Tcl_Obj* widget, int objc, Tcl_Obj* const objv[],
                       bool replace) {
  if (replace ? objc < 5 : (objc < 3 || objc > 4)) return;
  const OwnCall own{m, in, widget};
  std::string from = own.text({"index", Tcl_GetString(objv[2])});
  std::string to = own.text(
      {"index", objc >= 4 ? std::string_view(Tcl_GetString(objv[3])) : from + " +1c"});
  if (from.empty() || to.empty()) return;
  if (own.text({"compare", from, ">=", to}) != "0") return;
  if (own.text({"index", "end"}) == to) {
    to = own.text({"index", to + " -1c"});
    if (line_col(from).second == 0 && line_col(from).first > 1)
      from = own.text({"index", from + " -1c"});
  }
  const std::string text = own.text({"get", from, to});
  if (text.empty()) return;
  const auto [line0, col0] = line_col(from);
  auto relative = [&](const std::string& index) {
    auto [l, c] = line_col(index);
    return std::pair{l - line0, l == line0 ? c - col0 : c};
  };
  const std::pair<int, int> end = relative(to);
  std::map<std::string, std::pair<int, int>> open;
  std::map<std::string, std::vector<Mirror::Range>> ranges;
  auto close = [&](const std::string& tag, std::pair<int, int> at) {
    auto it = open.find(tag);
    if (it == open.end()) return;
    if (it->second != at)
      ranges[tag].push_back({it->second.first, it->second.second, at.first, at.second});
    open.erase(it);
  };
  for (const std::string& tag : own.list({"tag", "names", from}))
    if (m.keeps(tag)) open.emplace(tag, std::pair{0, 0});
  const std::vector<std::string> dump = own.list({"dump", "-tag", from, to});
  for (std::size_t i = 0; i + 2 < dump.size(); i += 3) {
    if (!m.keeps(dump[i + 1])) continue;
    if (dump[i] == "tagon") open.emplace(dump[i + 1], relative(dump[i + 2]));
    else if (dump[i] == "tagoff") close(dump[i + 1], relative(dump[i + 2]));
  }
  while (!open.empty()) close(open.begin()->first, end);
  Mirror::Kept k;
  k.chars = Tcl_NumUtfChars(text.data(), static_cast<int>(text.size()));
  k.tags.assign(ranges.begin(), ranges.end());
  k.text = std::move(text);
  keep(m, from, std::move(k));
}

// An insert the history makes: text it puts back that a delete took goes in with the kept tags
// it had then, and with no other kept ones.
int insert_with_kept_tags(Mirror& m, Tcl_Interp* in, int objc, Tcl_Obj* const objv[]) {
  Mirror::Store& store = m.store_for_inserts();
  auto it = objc == 4 ? store.find(Tcl_GetString(objv[2])) : store.end();
  if (it == store.end()) return m.proc(m.data, in, objc, objv);
  // The latest stretch kept at that place that is this text.
  std::vector<Mirror::Kept>& here = it->second;
  int n = 0;
  const char* put = Tcl_GetStringFromObj(objv[3], &n);
  const std::string_view text(put, static_cast<std::size_t>(n));
  const int chars = Tcl_GetCharLength(objv[3]);
  auto k = std::find_if(here.rbegin(), here.rend(), [&](const Mirror::Kept& kept) {
    return kept.text.empty() ? kept.chars == chars : kept.text == text;
  });
  if (k == here.rend()) return m.proc(m.data, in, objc, objv);
  Mirror::KeptTags tags = std::move(k->tags);
  m.kept_bytes -= std::min(m.kept_bytes, kept_size(*k));
  here.erase(std::next(k).base());
  if (here.empty()) store.erase(it);
  const int code = m.proc(m.data, in, objc, objv);
  if (code != TCL_OK) return code;
  Tcl_Obj* result = Tcl_GetObjResult(in);
  Tcl_IncrRefCount(result);
  const OwnCall own{m, in, objv[0]};
  const std::string at = Tcl_GetString(objv[2]);
  const auto [line0, col0] = line_col(at);
  auto place = [&](int dl, int c) {
    return std::to_string(line0 + dl) + "." + std::to_string(dl == 0 ? col0 + c : c);
  };
  // The toolkit lends the text the tags both its neighbours have, the same over all of it: the
  // kept ones go, and the text gets those it had; the others stay lent, as without this.
  const std::string past = own.text({"index", at + " + " + std::to_string(chars) + " chars"});
  for (const std::string& tag : own.list({"tag", "names", at}))
    if (m.keeps(tag))
      if (Tcl_Obj* done = own({"tag", "remove", tag, at, past})) Tcl_DecrRefCount(done);
  for (const auto& [tag, ranges] : tags) {
    // A group deleted since keeps its tag away.
    if (!m.keeps(tag)) continue;
    Tcl_Obj* exists = own({"tag", "cget", tag, "-background"});
    if (!exists) continue;
    Tcl_DecrRefCount(exists);
    std::vector<std::string> words{"tag", "add", tag};
    for (const Mirror::Range& r : ranges) {
      words.push_back(place(r.from_line, r.from_col));
      words.push_back(place(r.to_line, r.to_col));
    }
    if (Tcl_Obj* done = own(words)) Tcl_DecrRefCount(done);
  }
  Tcl_SetObjResult(in, result);
  Tcl_DecrRefCount(result);
  return code;
}

// The toolkit counts every edit towards the modified flag and an undo counts each edit it makes
// back off, so the flag clears again at the text last saved. An edit made outside the history is
// never undone: inside an undo, where every edit counts back, an insert and a delete that leave
// the text as it was give back two of them.
void give_back_outside_edits(Mirror& m, Tcl_Interp* in, Tcl_Obj* widget) {
  const OwnCall own{m, in, widget};
  for (; m.uncounted >= 2; m.uncounted -= 2) {
    own.text({"insert", "1.0", "x", ""});
    own.text({"delete", "1.0"});
  }
}

// Whether the words set the modified flag off ("edit modified 0").
bool clears_modified(int objc, Tcl_Obj* const objv[]) {
  int on = 1;
  return objc == 4 && Tcl_GetBooleanFromObj(nullptr, objv[3], &on) == TCL_OK && !on;
}

int wrapped(ClientData data, Tcl_Interp* in, int objc, Tcl_Obj* const objv[]) {
  Mirror& m = *static_cast<Mirror*>(data);
  const std::string sub = objc >= 2 ? full_name(objv[1], text_subcommands) : std::string();
  const bool edits = sub == "insert" || sub == "delete" || sub == "replace";
  const std::string edit_sub =
      sub == "edit" && objc >= 3 ? full_name(objv[2], edit_subcommands) : std::string();
  const bool undoes = edit_sub == "undo" || edit_sub == "redo";
  const bool embeds = (sub == "image" || sub == "window") && objc >= 3 &&
                      full_name(objv[2], embed_subcommands) == "create";
  if (sub == "peer") m.peered = true;
  const bool sets_modified = edit_sub == "modified" && objc == 4;
  // A saved or forgotten history must not hold text outside it either; an undo or redo with
  // nothing to do changes nothing.
  if (m.before_change && m.outside == 0 && m.history == Mirror::History::none &&
      (edits || edit_sub == "reset" || (sets_modified && clears_modified(objc, objv)) ||
       (undoes && OwnCall{m, in, objv[0]}.text({"edit", "can" + edit_sub}) == "1"))) {
    const auto before = std::exchange(m.before_change, nullptr);
    before(undoes);
  }
  if (sets_modified) m.uncounted = 0;
  if (edit_sub == "reset") m.forget_kept();
  // The history brings the cursor into view after each of its edits: thousands of layouts for
  // the undo of a Replace All, where one after the last shows the same.
  if (sub == "see" && m.history != Mirror::History::none) {
    m.history_saw = true;
    return TCL_OK;
  }
  if (!edits && !undoes && !embeds) return m.proc(m.data, in, objc, objv);
  const bool in_history = m.history != Mirror::History::none;
  const bool recorded = m.outside == 0;
  // An edit of one's own empties the toolkit's redo stack.
  if (edits && recorded && !in_history && !m.for_redo.empty()) m.for_redo.clear();
  const bool keeping = m.keeps && edits && recorded && (in_history || paused_keeping == 0);
  if (edits && m.history == Mirror::History::undo) give_back_outside_edits(m, in, objv[0]);
  if (keeping && sub != "insert") keep_deleted_tags(m, in, objv[0], objc, objv, sub == "replace");
  if (m.depth > 0) m.inner_edit = true;

  // The lines the edit can touch, read before it: the one index of an insert, the two of a
  // delete or replace. A delete of several ranges is not followed line by line.
  int first = 0, last = 0;
  const bool follow = edits && !m.all_stale && m.depth == 0 && objc >= 3 &&
                      !(sub == "delete" && objc > 4) && !(sub == "replace" && objc < 5);
  if (follow) {
    first = last = line_of(m, in, objv[0], objv[2]);
    if (sub != "insert" && objc >= 4) last = line_of(m, in, objv[0], objv[3]);
    // One character deleted may be a line break, which joins the next line to this one.
    else if (sub == "delete") last = first + 1;
    if (first > last) std::swap(first, last);
  }
  ++m.depth;
  const Mirror::History outer = m.history;
  if (undoes) m.history = edit_sub == "undo" ? Mirror::History::undo : Mirror::History::redo;
  const int code = keeping && sub == "insert" && in_history
                       ? insert_with_kept_tags(m, in, objc, objv)
                       : m.proc(m.data, in, objc, objv);
  m.history = outer;
  if (edits && !recorded && code == TCL_OK) ++m.outside_edits;
  if (undoes && outer == Mirror::History::none && m.history_saw) {
    m.history_saw = false;
    Tcl_Obj* result = Tcl_GetObjResult(in);
    Tcl_IncrRefCount(result);
    if (Tcl_Obj* seen = OwnCall{m, in, objv[0]}({"see", "insert"})) Tcl_DecrRefCount(seen);
    Tcl_SetObjResult(in, result);
    Tcl_DecrRefCount(result);
  }
  --m.depth;
  const bool nested = m.inner_edit;
  if (m.depth == 0) m.inner_edit = false;
  const int n = static_cast<int>(m.lines.size());
  if (!follow || first <= 0 || code != TCL_OK || nested) {
    // An edit inside this one (or an undo) changed lines we cannot place: read all again.
    forget(m);
    return code;
  }
  // The line after the final line break reads as the last line: Tk inserts before that break.
  first = std::min(first, n);
  last = std::min(last, n);
  Tcl_Obj* result = Tcl_GetObjResult(in);
  Tcl_IncrRefCount(result);
  static Tcl_Obj* const end_word = word("end");
  const int now = line_of(m, in, objv[0], end_word) - 1;
  Tcl_SetObjResult(in, result);
  Tcl_DecrRefCount(result);
  const int count = last - first + 1 + now - n;
  if (now < 1 || count < 1) forget(m);
  else splice(m, first, last, count);
  return code;
}

Mirror& mirror_of(const std::string& widget) {
  Tcl_Interp* in = interp();
  if (!in) throw error("text_lines: no interpreter");
  Tcl_CmdInfo info;
  if (!Tcl_GetCommandInfo(in, widget.c_str(), &info))
    throw error("text_lines: no widget " + widget);
  auto& slot = mirrors()[widget];
  if (slot && info.objProc == wrapped && info.objClientData == slot.get()) return *slot;
  // A new widget (or one made again under the same name): wrap its command.
  auto fresh = std::make_unique<Mirror>();
  fresh->proc = info.objProc;
  fresh->data = info.objClientData;
  info.objProc = wrapped;
  info.objClientData = fresh.get();
  Tcl_SetCommandInfo(in, widget.c_str(), &info);
  slot = std::move(fresh);
  return *slot;
}

std::string get_range(Mirror& m, const std::string& widget, const std::string& from,
                      const std::string& to, bool* ok) {
  Tcl_Interp* in = interp();
  static Tcl_Obj* const get_word = word("get");
  Tcl_Obj* words[4] = {new_obj(widget), get_word, new_obj(from), new_obj(to)};
  Tcl_IncrRefCount(words[0]);
  Tcl_IncrRefCount(words[2]);
  Tcl_IncrRefCount(words[3]);
  *ok = m.proc(m.data, in, 4, words) == TCL_OK;
  std::string s = *ok ? obj_string(Tcl_GetObjResult(in)) : std::string();
  Tcl_ResetResult(in);
  for (int i : {0, 2, 3}) Tcl_DecrRefCount(words[i]);
  return s;
}

void read_whole(Mirror& m, const std::string& widget) {
  bool ok = false;
  std::string all = get_range(m, widget, "1.0", "end -1c", &ok);
  if (!ok) throw error("text_lines: cannot read " + widget);
  m.lines = split_lines(all);
  m.stale.assign(m.lines.size(), 0);
  m.all_stale = false;
  m.splices = 0;
}

}  // namespace

const std::vector<std::string>& text_lines(const std::string& widget) {
  Mirror& m = mirror_of(widget);
  if (m.all_stale || m.peered || m.depth > 0) {
    read_whole(m, widget);
    // Read inside an edit, the copy may already be behind the widget: read again next time.
    if (m.peered || m.depth > 0) m.all_stale = true;
    return m.lines;
  }
  std::vector<std::pair<std::size_t, std::size_t>> stretches;
  for (std::size_t i = 0; i < m.stale.size();) {
    if (!m.stale[i]) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < m.stale.size() && m.stale[j]) ++j;
    stretches.emplace_back(i, j);
    if (stretches.size() > max_stretches) break;
    i = j;
  }
  if (stretches.size() > max_stretches) {
    read_whole(m, widget);
    return m.lines;
  }
  for (auto [a, b] : stretches) {
    bool ok = false;
    const std::string part =
        get_range(m, widget, std::to_string(a + 1) + ".0", std::to_string(b) + ".end", &ok);
    std::vector<std::string> got = split_lines(part);
    if (!ok || got.size() != b - a) {
      // The copy lost its place: the widget's own text decides.
      read_whole(m, widget);
      return m.lines;
    }
    for (std::size_t k = 0; k < got.size(); ++k) m.lines[a + k] = std::move(got[k]);
    std::fill(m.stale.begin() + static_cast<long>(a), m.stale.begin() + static_cast<long>(b), 0);
  }
  m.splices = 0;
  return m.lines;
}

void keep_tags_through_history(const std::string& widget,
                               std::function<bool(std::string_view)> keeps) {
  Mirror& m = mirror_of(widget);
  m.keeps = std::move(keeps);
  m.forget_kept();
}

void keep_tags_for_history(const std::string& widget, const std::string& place, int chars,
                           const std::vector<TagStretch>& tags) {
  Mirror& m = mirror_of(widget);
  if (!m.keeps || chars <= 0) return;
  std::map<std::string, std::vector<Mirror::Range>> ranges;
  for (const TagStretch& t : tags)
    if (t.from_col < t.to_col && m.keeps(t.tag))
      ranges[t.tag].push_back({0, t.from_col, 0, t.to_col});
  Mirror::Kept k;
  k.chars = chars;
  k.tags.assign(ranges.begin(), ranges.end());
  keep(m, place, std::move(k));
}

void outside_history(const std::string& widget, const std::function<void()>& edit) {
  Mirror& m = mirror_of(widget);
  Tcl_Interp* in = interp();
  Tcl_Obj* w = new_obj(widget);
  Tcl_IncrRefCount(w);
  const OwnCall own{m, in, w};
  const std::string undo = own.text({"cget", "-undo"});
  const bool was_modified = own.text({"edit", "modified"}) == "1";
  const int edits_before = m.outside_edits;
  struct Restore {
    Mirror& m;
    const OwnCall& own;
    const std::string& undo;
    bool was_modified;
    int edits_before;
    Tcl_Obj* w;
    ~Restore() {
      --m.outside;
      own.text({"configure", "-undo", undo});
      // Text that leaves as it came changes nothing to be saved.
      if (!was_modified) own.text({"edit", "modified", "0"});
      else m.uncounted += m.outside_edits - edits_before;
      Tcl_DecrRefCount(w);
    }
  };
  own.text({"configure", "-undo", "0"});
  ++m.outside;
  Restore restore{m, own, undo, was_modified, edits_before, w};
  edit();
}

void before_next_change(const std::string& widget, std::function<void(bool by_history)> fn) {
  mirror_of(widget).before_change = std::move(fn);
}

HistoryTagsPaused::HistoryTagsPaused() { ++paused_keeping; }
HistoryTagsPaused::~HistoryTagsPaused() { --paused_keeping; }

std::string text_content(const std::string& widget) {
  const std::vector<std::string>& lines = text_lines(widget);
  std::size_t size = lines.empty() ? 0 : lines.size() - 1;
  for (const std::string& l : lines) size += l.size();
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

}  // namespace tk
