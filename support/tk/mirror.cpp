// A copy of a text widget's lines that follows its edits. Reading a whole text widget costs, for
// each line, a walk over its tag toggles and marks from the line's start once per piece of text
// (Tk finds each piece from the line start again): a pane of 50,000 cards carrying the marks of a
// validation and a spell check takes tens of milliseconds to read, more than the render it feeds.
// The widget's command is wrapped in place (its handler swapped, its deletion left to Tk), so
// every edit made by a script, a binding or our own code passes here; an edit marks the lines
// it touched as stale and a read asks the widget for the stale lines only.
#include <tcl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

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
};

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

int wrapped(ClientData data, Tcl_Interp* in, int objc, Tcl_Obj* const objv[]) {
  Mirror& m = *static_cast<Mirror*>(data);
  const std::string sub = objc >= 2 ? full_name(objv[1], text_subcommands) : std::string();
  const bool edits = sub == "insert" || sub == "delete" || sub == "replace";
  const bool undoes = sub == "edit" && objc >= 3 && [&] {
    const std::string e = full_name(objv[2], edit_subcommands);
    return e == "undo" || e == "redo";
  }();
  const bool embeds = (sub == "image" || sub == "window") && objc >= 3 &&
                      full_name(objv[2], embed_subcommands) == "create";
  if (sub == "peer") m.peered = true;
  if (!edits && !undoes && !embeds) return m.proc(m.data, in, objc, objv);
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
  const int code = m.proc(m.data, in, objc, objv);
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
