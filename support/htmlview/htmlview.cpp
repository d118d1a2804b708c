// The Tk side of the HTML view: one text widget per view, shared style tags, the element table
// for position lookups, and the view's bindings.
#include "support/htmlview/htmlview.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "support/htmlview/page.h"
#include "support/log/log.h"
#include "support/parallel/parallel.h"
#include "support/re/re.h"
#include "support/tk/tk.h"

namespace htmlview {
namespace {

using page::Pos;

struct Added {
  int handle;
  std::vector<page::Rule> rules;
  bool overlay;      // only colours and decoration: laid over as a tag, no re-render
  std::string tag;   // the overlay's text tag
  std::string sig;   // overlay: selector and property names; a later equal one shadows it
  bool dormant = false;  // shadowed: kept for remove_css, but without a tag
  std::vector<std::string> options;
};

struct View {
  int id = 0;
  std::string path, text, sb;
  std::string url, file, base_dir;
  bool loaded_ok = false;
  page::Document doc;
  // The bytes of the page shown and where its read can be taken up again, so that a reload of
  // the same file that changed in one place reads only that place again.
  std::string source;
  page::ReadPoints read_points;
  // The bytes of the file being loaded, kept from load to load like the page itself: a preview
  // page is megabytes, faulted in afresh when allocated anew.
  std::string incoming;
  std::vector<page::Rule> page_rules;
  // What the layout of the page shown keeps for the next one.
  page::LayoutMemo memo;
  std::vector<Added> added;
  int next_handle = 1;
  page::Layout lay;
  // What the text widget holds: the end (byte offset in lay.content) and style tag of each run.
  page::StyledRuns shown;
  std::unordered_map<std::string, std::string> look_tags;  // Look::key -> tag
  int next_tag = 0;
  LoadFinished on_loaded;
  LinkClicked on_link;
  Node hovered = no_node, hover_styled = no_node, active_styled = no_node;
  Node pressed_link = no_node, found = no_node;
};

std::map<std::string, View>& views() {
  static std::map<std::string, View> v;
  return v;
}
std::map<int, std::string>& paths_by_id() {
  static std::map<int, std::string> m;
  return m;
}
struct Finished {
  int view_id;
  std::string url;
  bool ok;
};
std::map<int, Finished>& finished_queue() {
  static std::map<int, Finished> q;
  return q;
}

View& get(const std::string& view) {
  auto it = views().find(view);
  if (it == views().end()) throw tk::error("htmlview: no view " + view);
  return it->second;
}
View* by_id(int id) {
  auto it = paths_by_id().find(id);
  if (it == paths_by_id().end()) return nullptr;
  auto v = views().find(it->second);
  return v == views().end() ? nullptr : &v->second;
}

std::string index_of(Pos p) { return std::to_string(p.line) + "." + std::to_string(p.col); }

std::optional<Pos> parse_index(const std::string& s) {
  std::size_t dot = s.find('.');
  if (dot == std::string::npos) return std::nullopt;
  try {
    return Pos{std::stoi(s.substr(0, dot)), std::stoi(s.substr(dot + 1))};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool valid(const View& v, Node n) { return n >= 0 && n < static_cast<int>(v.doc.elements.size()); }

// The innermost element whose range holds p: the last element starting at or before p in
// document order, or the nearest of its ancestors that still holds p.
Node element_at(const View& v, Pos p) {
  const auto& els = v.doc.elements;
  auto it = std::upper_bound(els.begin(), els.end(), p,
                             [](Pos pos, const page::Element& e) { return pos < e.start; });
  if (it == els.begin()) return no_node;
  int e = static_cast<int>(it - els.begin()) - 1;
  while (e >= 0 && !(p < els[e].end && els[e].start <= p)) e = els[e].parent;
  return e;
}

std::size_t byte_of(const View& v, Pos p) {
  const auto& ls = v.lay.line_starts;
  if (p.line < 1) return 0;
  if (static_cast<std::size_t>(p.line) > ls.size()) return v.lay.content.size();
  std::size_t b = ls[p.line - 1];
  std::size_t e = static_cast<std::size_t>(p.line) < ls.size() ? ls[p.line] : v.lay.content.size();
  return b + page::byte_at_col(std::string_view(v.lay.content).substr(b, e - b), p.col);
}

// Turns increasing byte offsets of the content into text-widget positions.
class PosCursor {
 public:
  explicit PosCursor(const View& v) : v_(v) {}
  Pos at(std::size_t off) {
    const auto& ls = v_.lay.line_starts;
    std::size_t li = std::upper_bound(ls.begin(), ls.end(), off) - ls.begin() - 1;
    if (static_cast<int>(li) + 1 != line_ || off < byte_) {
      line_ = static_cast<int>(li) + 1;
      byte_ = ls[li];
      col_ = 0;
    }
    col_ += page::tcl_positions(std::string_view(v_.lay.content).substr(byte_, off - byte_));
    byte_ = off;
    return {line_, col_};
  }

 private:
  const View& v_;
  int line_ = 0, col_ = 0;
  std::size_t byte_ = 0;
};

const std::unordered_set<std::string>& font_families() {
  static std::unordered_set<std::string> fams = [] {
    std::unordered_set<std::string> s;
    for (std::string f : tk::split_list(tk::call({"font", "families"}))) {
      for (char& c : f) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      s.insert(f);
    }
    return s;
  }();
  return fams;
}

bool color_ok(const std::string& c) {
  static std::unordered_map<std::string, bool> cache;
  auto it = cache.find(c);
  if (it != cache.end()) return it->second;
  bool ok = tk::try_call({"winfo", "rgb", ".", c}).has_value();
  cache.emplace(c, ok);
  return ok;
}

std::string font_desc(const page::Look& l) {
  std::vector<std::string> font = {l.family, std::to_string(-l.size)};
  if (l.bold) font.push_back("bold");
  if (l.italic) font.push_back("italic");
  return tk::make_list(font);
}

page::Toolkit toolkit() {
  page::Toolkit t;
  t.measure = [](const page::Look& l, const std::string& s) {
    try {
      return std::stoi(tk::call({"font", "measure", font_desc(l), s}));
    } catch (const std::exception&) {
      return 0;
    }
  };
  t.has_family = [](const std::string& f) { return font_families().count(f) > 0; };
  t.valid_color = color_ok;
  return t;
}

const char* justify_name(page::Align a) {
  switch (a) {
    case page::Align::center: return "center";
    case page::Align::right: return "right";
    default: return "left";
  }
}

std::string tag_for(View& v, const page::Look& l) {
  std::string key = l.key();
  auto it = v.look_tags.find(key);
  if (it != v.look_tags.end()) return it->second;
  std::string tag = "hv" + std::to_string(v.next_tag++);
  const std::string font = font_desc(l);
  std::vector<std::string> cmd = {v.text, "tag", "configure", tag,
                                  "-font", font,
                                  "-lmargin1", std::to_string(l.lmargin1),
                                  "-lmargin2", std::to_string(l.lmargin2),
                                  "-spacing1", std::to_string(l.spacing1 + tk::accent_room(font)),
                                  "-spacing3", std::to_string(l.spacing3),
                                  "-justify", justify_name(l.align)};
  if (l.underline) cmd.insert(cmd.end(), {"-underline", "1"});
  if (l.strike) cmd.insert(cmd.end(), {"-overstrike", "1"});
  if (!l.color.empty()) cmd.insert(cmd.end(), {"-foreground", l.color});
  if (!l.background.empty()) cmd.insert(cmd.end(), {"-background", l.background});
  if (l.offset) cmd.insert(cmd.end(), {"-offset", std::to_string(l.offset)});
  tk::call(cmd);
  // Style tags lie under every mark (selection, find, hover, added rules).
  tk::call({v.text, "tag", "lower", tag});
  v.look_tags.emplace(std::move(key), tag);
  return tag;
}

// The options an overlay rule sets: only what a tag can add without a re-render.
bool overlay_options(const std::vector<page::Decl>& decls, std::vector<std::string>& opts) {
  bool only_overlay = true;
  for (const page::Decl& d : decls) {
    std::string v = d.value;
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (d.prop == "background-color" || d.prop == "background") {
      std::string col;
      std::istringstream in(v);
      for (std::string w; in >> w;)
        if (std::string c = page::css_color(w); !c.empty() && color_ok(c)) col = c;
      opts.insert(opts.end(), {"-background", col});
    } else if (d.prop == "color") {
      std::string c = page::css_color(v);
      if (!c.empty() && color_ok(c)) opts.insert(opts.end(), {"-foreground", c});
    } else if (d.prop == "text-decoration" || d.prop == "text-decoration-line") {
      bool u = v.find("underline") != std::string::npos;
      bool s = v.find("line-through") != std::string::npos;
      opts.insert(opts.end(), {"-underline", u ? "1" : "0", "-overstrike", s ? "1" : "0"});
    } else {
      only_overlay = false;
    }
  }
  return only_overlay;
}

std::vector<Node> select_nodes(const View& v, const page::Selector& sel) {
  std::vector<Node> out;
  const page::Compound& last = sel.parts.back();
  const std::string* id = !last.id.empty() ? &last.id : nullptr;
  for (const page::AttrTest& t : last.attrs)
    if (!id && t.name == "id" && t.op == '=' && t.value) id = &*t.value;
  if (id) {
    for (int e : v.doc.by_id.all(v.doc.elements, *id))
      if (page::matches(v.doc, e, sel)) out.push_back(e);
    return out;
  }
  for (int i = 0; i < static_cast<int>(v.doc.elements.size()); ++i)
    if (page::matches(v.doc, i, sel)) out.push_back(i);
  return out;
}

void apply_overlay(View& v, const Added& a) {
  std::vector<std::string> cmd = {v.text, "tag", "add", a.tag};
  for (const page::Rule& r : a.rules)
    for (Node n : select_nodes(v, r.sel)) {
      const page::Element& el = v.doc.elements[n];
      if (el.start < el.end) {
        cmd.push_back(index_of(el.start));
        cmd.push_back(index_of(el.end));
      }
    }
  if (cmd.size() > 4) tk::call(cmd);
}

// New tags start on top; the marks go above them again.
void raise_marks(View& v) {
  for (const char* t : {"hover", "active", "find", "findcur", "sel"})
    tk::call({v.text, "tag", "raise", t});
}

void show_dynamic(View& v, const char* tag, Node n, bool hover, Node& styled);

// The position of byte offset off of a layout's content.
Pos pos_of(const page::Layout& lay, std::size_t off) {
  const auto& ls = lay.line_starts;
  if (ls.empty()) return {1, 0};
  std::size_t li = std::upper_bound(ls.begin(), ls.end(), off) - ls.begin() - 1;
  return {static_cast<int>(li) + 1,
          page::tcl_positions(std::string_view(lay.content).substr(ls[li], off - ls[li]))};
}

void render(View& v) {
  std::vector<page::Rule> rules = v.page_rules;
  for (const Added& a : v.added)
    if (!a.overlay) rules.insert(rules.end(), a.rules.begin(), a.rules.end());
  page::Layout lay = page::layout(v.doc, rules, toolkit(), v.memo, &v.lay);
  v.hovered = v.hover_styled = v.active_styled = v.pressed_link = v.found = no_node;

  std::vector<std::string> tags;
  tags.reserve(lay.looks.size());
  for (const page::Look& l : lay.looks) tags.push_back(tag_for(v, l));
  std::vector<std::pair<std::size_t, std::string>> shown;
  shown.reserve(lay.runs.size());
  std::size_t end = 0;
  for (const page::Run& r : lay.runs) {
    end += r.text.size();
    shown.emplace_back(end, tags[r.look]);
  }
  // Only the changed lines go into the widget again; the lines between them keep their text and
  // tags. Taking a big page out and putting it in again is most of a load. Each stretch costs
  // the widget about as much as putting a few dozen lines in again, so changes closer than that
  // go in as one. Where only a few characters of each line changed (a word replaced all through
  // the index), only they go in, if that comes cheaper: each edit costs the widget about four
  // style runs put in (it looks for every style it uses at the edit), but a run of lines of
  // entries holds several styles a line.
  constexpr std::size_t join_within = 24;
  constexpr std::size_t edit_cost = 4;
  const std::string& old_text = v.lay.content;
  const std::string& new_text = lay.content;
  const std::vector<page::Stretch> changed = page::narrowed_stretches(
      old_text, v.shown, new_text, shown,
      page::changed_stretches(old_text, v.shown, new_text, shown, join_within), edit_cost);

  // A stretch of several styles goes in untagged in one piece, and each style tag is then laid
  // over all its stretches at once: the text widget takes that in a fraction of the time it
  // needs for the text in pieces, each with its tag. A stretch of one style (most of a word
  // replaced all through) goes in with its tag: laid afterwards, the tag would first be split
  // round the untagged text and then joined again, and each split adds to every later edit.
  // The stretches go in from the last, so that the lines before each one are still numbered as
  // the old text numbers them.
  // Each stretch's one style tag, or nullptr for an empty stretch or one of several styles.
  std::vector<const std::string*> one_style(changed.size(), nullptr);
  for (std::size_t k = 0; k < changed.size(); ++k) {
    const page::Stretch& c = changed[k];
    if (c.new_end == c.new_begin) continue;
    auto run = std::upper_bound(shown.begin(), shown.end(), c.new_begin,
                                [](std::size_t at, const auto& r) { return at < r.first; });
    if (run != shown.end() && run->first >= c.new_end) one_style[k] = &run->second;
  }
  tk::call({v.text, "configure", "-state", "normal"});
  for (std::size_t k = changed.size(); k-- > 0;) {
    const page::Stretch& c = changed[k];
    const std::string from = index_of(pos_of(v.lay, c.old_begin));
    const std::string_view text =
        std::string_view(new_text).substr(c.new_begin, c.new_end - c.new_begin);
    const std::string_view tag = one_style[k] ? *one_style[k] : std::string_view();
    if (c.old_end == c.old_begin)
      tk::call({v.text, "insert", from, text, tag});
    else if (text.empty())
      tk::call({v.text, "delete", from, index_of(pos_of(v.lay, c.old_end))});
    else
      tk::call({v.text, "replace", from, index_of(pos_of(v.lay, c.old_end)), text, tag});
  }
  // The marks over the kept text go, as they would with the text.
  for (const char* t : {"hover", "active", "find", "findcur", "sel"})
    tk::call({v.text, "tag", "remove", t, "1.0", "end"});
  for (const Added& a : v.added)
    if (a.overlay && !a.dormant) tk::call({v.text, "tag", "remove", a.tag, "1.0", "end"});
  std::vector<std::vector<std::string>> ranges(tags.size());
  std::size_t run = 0, run_begin = 0;
  for (std::size_t k = 0; k < changed.size(); ++k) {
    const page::Stretch& c = changed[k];
    if (c.new_end == c.new_begin || one_style[k]) continue;
    Pos at = pos_of(lay, c.new_begin);
    auto advance = [&at](std::string_view s) {
      for (std::size_t nl; (nl = s.find('\n')) != std::string_view::npos; s.remove_prefix(nl + 1)) {
        ++at.line;
        at.col = 0;
      }
      at.col += page::tcl_positions(s);
    };
    for (; run < lay.runs.size(); ++run) {
      const std::size_t run_end = run_begin + lay.runs[run].text.size();
      if (run_end > c.new_begin) {
        const std::size_t b = std::max(run_begin, c.new_begin), e = std::min(run_end, c.new_end);
        if (e > b) {
          std::vector<std::string>& stretches = ranges[lay.runs[run].look];
          stretches.push_back(index_of(at));
          advance(std::string_view(new_text).substr(b, e - b));
          stretches.push_back(index_of(at));
        }
        if (run_end > c.new_end) break;  // goes on into the next stretch
      }
      run_begin = run_end;
    }
  }
  for (std::size_t k = 0; k < tags.size(); ++k) {
    if (ranges[k].empty()) continue;
    std::vector<std::string> add = {v.text, "tag", "add", tags[k]};
    add.insert(add.end(), std::make_move_iterator(ranges[k].begin()),
               std::make_move_iterator(ranges[k].end()));
    tk::call(add);
  }
  tk::call({v.text, "mark", "set", "insert", "end - 1 chars"});
  tk::call({v.text, "configure", "-state", "disabled"});
  v.lay = std::move(lay);
  v.shown = std::move(shown);
  std::string bg = v.lay.body_background.empty() ? "white" : v.lay.body_background;
  tk::call({v.text, "configure", "-background", bg});
  for (const Added& a : v.added)
    if (a.overlay && !a.dormant) apply_overlay(v, a);
  raise_marks(v);
  // The pointer may rest over the page while it changes: what lies under it now is hovered,
  // without waiting for the mouse to move (a key-started jump reads it at once).
  std::vector<std::string> p = tk::split_list(tk::call({"winfo", "pointerxy", v.text}));
  if (p.size() == 2 && tk::call({"winfo", "containing", p[0], p[1]}) == v.text) {
    int x = std::stoi(p[0]) - std::stoi(tk::call({"winfo", "rootx", v.text}));
    int y = std::stoi(p[1]) - std::stoi(tk::call({"winfo", "rooty", v.text}));
    v.hovered = node_at_xy(v.path, x, y);
    show_dynamic(v, "hover", v.hovered, true, v.hover_styled);
  }
}

// Element trees of pages no longer shown, freed once the event loop is idle: freeing a big
// page's hundreds of thousands of elements takes a good part of a load, and the new page can be
// on the screen before that.
std::vector<page::Document>& retired() {
  static std::vector<page::Document> r;
  return r;
}

void retire(page::Document&& doc) {
  // Without an event loop (a script loading page after page) no more than two wait.
  if (retired().size() >= 2) retired().clear();
  if (retired().empty()) tk::call({"after", "idle", "::htmlview::free_retired"});
  retired().push_back(std::move(doc));
}

// With may_reread false the page is read whole even where it could be read again in part: the
// part would be most of it, and a straight read of the whole is quicker.
void set_page(View& v, std::string_view html, const std::string& file, const std::string& base,
              bool may_reread = true) {
  std::vector<page::Splice> splices;
  const bool reread = may_reread && !file.empty() && file == v.file &&
                      page::reread_html(v.doc, v.read_points, v.source, html, splices);
  if (reread) {
    v.memo.follow(splices);
  } else {
    v.memo.forget();
    page::Document fresh = page::parse_html(html, &v.read_points);
    std::swap(v.doc, fresh);
    retire(std::move(fresh));
  }
  if (v.read_points.ok && !file.empty()) {
    v.source.assign(html);
  } else {
    v.read_points = {};
    v.source.clear();
  }
  v.page_rules = page::parse_css(v.doc.style_text);
  for (const Added& a : v.added)
    if (a.overlay && !a.dormant) tk::call({v.text, "tag", "delete", a.tag});
  v.added.clear();
  v.file = file;
  v.base_dir = base;
  render(v);
}

std::string html_escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

void schedule_finished(View& v, const std::string& url, bool ok) {
  static int next_token = 1;
  int token = next_token++;
  finished_queue()[token] = {v.id, url, ok};
  tk::call({"after", "0", "::htmlview::finished", std::to_string(token)});
}

struct Address {
  bool file_ok = true;
  std::string path, fragment;
};

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string percent_decode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      int h = hex_value(s[i + 1]), l = hex_value(s[i + 2]);
      if (h >= 0 && l >= 0) {
        out += static_cast<char>(h * 16 + l);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

Address parse_address(const std::string& url) {
  Address a;
  std::string lowered = url.substr(0, std::min<std::size_t>(url.size(), 8));
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lowered.rfind("file:", 0) == 0) {
    std::string rest = url.substr(5);
    std::size_t hash = rest.find('#');
    if (hash != std::string::npos) {
      a.fragment = percent_decode(rest.substr(hash + 1));
      rest.resize(hash);
    }
    if (rest.rfind("//localhost/", 0) == 0) rest = rest.substr(11);
    std::size_t slashes = rest.find_first_not_of('/');
    if (slashes == std::string::npos) slashes = rest.size();
    rest = (slashes > 0 ? "/" : "") + rest.substr(slashes);
    a.path = percent_decode(rest);
    return a;
  }
  // Another scheme ("http:", "mailto:"): a letter run before ':' that is not a drive letter.
  std::size_t colon = url.find(':');
  if (colon != std::string::npos && colon > 1) {
    bool scheme = std::isalpha(static_cast<unsigned char>(url[0]));
    for (std::size_t i = 0; i < colon && scheme; ++i)
      scheme = std::isalnum(static_cast<unsigned char>(url[i])) || url[i] == '+' ||
               url[i] == '-' || url[i] == '.';
    if (scheme) {
      a.file_ok = false;
      return a;
    }
  }
  std::size_t hash = url.find('#');
  if (hash != std::string::npos) {
    std::ifstream whole(url, std::ios::binary);
    if (!whole) {
      a.fragment = url.substr(hash + 1);
      a.path = url.substr(0, hash);
      return a;
    }
  }
  a.path = url;
  return a;
}

std::string parent_dir(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

void scroll_to_fragment(View& v, const std::string& frag) {
  if (frag.empty()) return;
  for (const char* attr : {"id", "name"}) {
    for (Node n : select_nodes(v, page::Selector{{page::Compound{"", "", {}, {{attr, frag, '='}}}}, {}, 0})) {
      tk::call({v.text, "yview", index_of(v.doc.elements[n].start)});
      return;
    }
  }
  if (frag == "top") tk::call({v.text, "yview", "moveto", "0"});
}

std::string link_href(const View& v, Node n) {
  for (; valid(v, n); n = v.doc.elements[n].parent) {
    const page::Element& el = v.doc.elements[n];
    if (el.tag == "a")
      if (const std::string* h = el.attr("href")) return *h;
  }
  return "";
}

Node link_node(const View& v, Node n) {
  for (; valid(v, n); n = v.doc.elements[n].parent) {
    const page::Element& el = v.doc.elements[n];
    if (el.tag == "a" && el.attr("href")) return n;
  }
  return no_node;
}

// The :hover or :active look of the innermost element (n or an ancestor) that such a rule
// matches, as overlay options; the element is returned in who.
std::vector<std::string> dynamic_options(const View& v, Node n, bool hover, Node& who) {
  who = no_node;
  std::vector<const page::Rule*> rules;
  for (const page::Rule& r : v.page_rules)
    if (r.sel.dynamic()) rules.push_back(&r);
  for (const Added& a : v.added)
    for (const page::Rule& r : a.rules)
      if (r.sel.dynamic()) rules.push_back(&r);
  if (rules.empty()) return {};
  for (Node e = n; valid(v, e); e = v.doc.elements[e].parent) {
    std::vector<const page::Rule*> hits;
    for (const page::Rule* r : rules)
      if (page::matches(v.doc, e, r->sel, hover ? n : -1, hover ? -1 : n) &&
          !page::matches(v.doc, e, r->sel))
        hits.push_back(r);
    if (hits.empty()) continue;
    std::stable_sort(hits.begin(), hits.end(), [](const page::Rule* a, const page::Rule* b) {
      return a->sel.specificity != b->sel.specificity ? a->sel.specificity < b->sel.specificity
                                                      : a->order < b->order;
    });
    std::vector<page::Decl> decls;
    for (const page::Rule* r : hits) decls.insert(decls.end(), r->decls.begin(), r->decls.end());
    std::stable_sort(decls.begin(), decls.end(),
                     [](const page::Decl& a, const page::Decl& b) { return !a.important && b.important; });
    std::vector<std::string> opts;
    overlay_options(decls, opts);
    if (opts.empty()) continue;
    who = e;
    return opts;
  }
  return {};
}

void show_dynamic(View& v, const char* tag, Node n, bool hover, Node& styled) {
  Node who = no_node;
  std::vector<std::string> opts = valid(v, n) ? dynamic_options(v, n, hover, who) : std::vector<std::string>{};
  if (who == styled) return;
  tk::call({v.text, "tag", "remove", tag, "1.0", "end"});
  styled = who;
  if (!valid(v, who)) return;
  std::vector<std::string> reset = {v.text, "tag", "configure", tag, "-background", "", "-foreground", "",
                                    "-underline", "", "-overstrike", ""};
  tk::call(reset);
  std::vector<std::string> cmd = {v.text, "tag", "configure", tag};
  cmd.insert(cmd.end(), opts.begin(), opts.end());
  tk::call(cmd);
  const page::Element& el = v.doc.elements[who];
  if (el.start < el.end) tk::call({v.text, "tag", "add", tag, index_of(el.start), index_of(el.end)});
}

int int_arg(const tk::Args& a, std::size_t i) {
  try {
    return i < a.size() ? std::stoi(a[i]) : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

void follow_link(View& v, const std::string& href) {
  if (v.on_link) {
    LinkClicked fn = v.on_link;
    fn(href);
    return;
  }
  if (href.empty()) return;
  if (href[0] == '#') {
    scroll_to_fragment(v, href.substr(1));
    return;
  }
  Address a = parse_address(href);
  if (!a.file_ok) return;
  std::string target = href;
  if (href.rfind("file:", 0) != 0 && !a.path.empty() && a.path[0] != '/')
    target = v.base_dir + "/" + href;
  load(v.path, target);
}

void register_commands() {
  static bool done = false;
  if (done) return;
  done = true;
  tk::command("::htmlview::free_retired", [](const tk::Args&) {
    // On a thread of its own: the window has drawn, and the next key is taken at once.
    parallel::in_background([docs = std::move(retired())]() mutable { docs.clear(); });
    retired().clear();
    return std::string();
  });
  tk::command("::htmlview::finished", [](const tk::Args& a) {
    int token = int_arg(a, 1);
    auto it = finished_queue().find(token);
    if (it == finished_queue().end()) return std::string();
    Finished f = it->second;
    finished_queue().erase(it);
    View* v = by_id(f.view_id);
    if (!v) return std::string();
    std::string path = v->path;
    if (v->on_loaded) {
      LoadFinished fn = v->on_loaded;
      fn(f.url, f.ok);
    }
    if (views().count(path))
      tk::try_call({"event", "generate", path, "<<HtmlLoaded>>", "-data", f.url});
    return std::string();
  });
  tk::command("::htmlview::motion", [](const tk::Args& a) {
    View* v = by_id(int_arg(a, 1));
    if (!v) return std::string();
    Node n = node_at_xy(v->path, int_arg(a, 2), int_arg(a, 3));
    if (n == v->hovered) return std::string();
    v->hovered = n;
    show_dynamic(*v, "hover", n, true, v->hover_styled);
    tk::call({v->text, "configure", "-cursor", link_node(*v, n) >= 0 ? "hand2" : "xterm"});
    return std::string();
  });
  tk::command("::htmlview::leave", [](const tk::Args& a) {
    View* v = by_id(int_arg(a, 1));
    if (!v) return std::string();
    // A window manager that grabs the mouse button sends a Leave of the grab's kind at every
    // click, while the pointer stays where it is: the entry under it stays the one pointed at,
    // for the context menu the click opens.
    if (a.size() > 2 && a[2] == "NotifyGrab") return std::string();
    v->hovered = no_node;
    show_dynamic(*v, "hover", no_node, true, v->hover_styled);
    return std::string();
  });
  tk::command("::htmlview::press", [](const tk::Args& a) {
    View* v = by_id(int_arg(a, 1));
    if (!v) return std::string();
    Node n = node_at_xy(v->path, int_arg(a, 2), int_arg(a, 3));
    v->hovered = n;
    v->pressed_link = link_node(*v, n);
    show_dynamic(*v, "active", n, false, v->active_styled);
    return std::string();
  });
  tk::command("::htmlview::release", [](const tk::Args& a) {
    View* v = by_id(int_arg(a, 1));
    if (!v) return std::string();
    Node pressed = v->pressed_link;
    v->pressed_link = no_node;
    show_dynamic(*v, "active", no_node, false, v->active_styled);
    Node n = node_at_xy(v->path, int_arg(a, 2), int_arg(a, 3));
    if (pressed < 0 || link_node(*v, n) != pressed) return std::string();
    // A drag that selected text is a selection, not a click.
    if (!selected_text(v->path).empty()) return std::string();
    follow_link(*v, link_href(*v, n));
    return std::string();
  });
  tk::command("::htmlview::cmd", [](const tk::Args& a) -> std::string {
    if (a.size() < 3) throw tk::error("htmlview::cmd: usage: ::htmlview::cmd subcommand view ?arg ...?");
    const std::string& sub = a[1];
    const std::string& view = a[2];
    auto arg = [&](std::size_t i) -> const std::string& {
      if (i >= a.size()) throw tk::error("htmlview::cmd: " + sub + " needs more arguments");
      return a[i];
    };
    auto node = [&](std::size_t i) { return int_arg(a, i) < 0 ? no_node : int_arg(a, i); };
    auto flag = [&](std::size_t i) { return i < a.size() && a[i] != "0" && a[i] != "false" && !a[i].empty(); };
    if (sub == "load") return load(view, arg(3), flag(4)) ? "1" : "0";
    if (sub == "hovered") return std::to_string(hovered(view));
    if (sub == "node_at") return std::to_string(node_at_xy(view, int_arg(a, 3), int_arg(a, 4)));
    if (sub == "tag") return tag(view, node(3));
    if (sub == "attr") return attr(view, node(3), arg(4));
    if (sub == "parent") return std::to_string(parent(view, node(3)));
    if (sub == "text") return node_text(view, node(3));
    if (sub == "find")
      return std::to_string(find(view, arg(3), a.size() > 4 ? int_arg(a, 4) : 1, flag(5), flag(6)));
    if (sub == "add_css") return std::to_string(add_css(view, arg(3)));
    if (sub == "remove_css") return remove_css(view, int_arg(a, 3)), "";
    if (sub == "scroll_to") return scroll_to(view, arg(3)) ? "1" : "0";
    if (sub == "select_all") return select_all(view), "";
    if (sub == "clear_selection") return clear_selection(view), "";
    if (sub == "copy") return copy_selection(view), "";
    if (sub == "focus") return focus(view), "";
    throw tk::error("htmlview::cmd: unknown subcommand " + sub);
  });
  tk::command("::htmlview::destroyed", [](const tk::Args& a) {
    int id = int_arg(a, 1);
    auto it = paths_by_id().find(id);
    if (it == paths_by_id().end() || a.size() < 3 || a[2] != it->second) return std::string();
    views().erase(it->second);
    paths_by_id().erase(it);
    return std::string();
  });
}

}  // namespace

std::string create(const std::string& view, int width, int height) {
  register_commands();
  static int next_id = 1;
  if (views().count(view)) views().erase(view);
  View v;
  v.id = next_id++;
  v.path = view;
  v.text = view + ".text";
  v.sb = view + ".sb";
  tk::call({"frame", view, "-class", "HtmlView"});
  tk::call({"text", v.text, "-wrap", "word", "-state", "disabled", "-borderwidth", "0",
            "-highlightthickness", "0", "-padx", "4", "-pady", "4", "-background", "white",
            "-cursor", "xterm", "-width", "1", "-height", "1",
            "-yscrollcommand", tk::make_list({v.sb, "set"})});
  tk::call({"scrollbar", v.sb, "-orient", "vertical", "-command", tk::make_list({v.text, "yview"})});
  tk::call({"grid", v.text, "-row", "0", "-column", "0", "-sticky", "nsew"});
  tk::call({"grid", v.sb, "-row", "0", "-column", "1", "-sticky", "ns"});
  tk::call({"grid", "rowconfigure", view, "0", "-weight", "1"});
  tk::call({"grid", "columnconfigure", view, "0", "-weight", "1"});
  if (width > 0 || height > 0) {
    if (width > 0) tk::call({view, "configure", "-width", std::to_string(width)});
    if (height > 0) tk::call({view, "configure", "-height", std::to_string(height)});
    tk::call({"grid", "propagate", view, "0"});
  } else {
    tk::call({v.text, "configure", "-width", "80", "-height", "24"});
  }
  for (const char* t : {"hover", "active"}) tk::call({v.text, "tag", "configure", t});
  tk::call({v.text, "tag", "configure", "find", "-background", "#ffff80"});
  tk::call({v.text, "tag", "configure", "findcur", "-background", "orange"});
  std::string top = tk::call({"winfo", "toplevel", view});
  tk::call({"bindtags", v.text, tk::make_list({v.text, view, "Text", top, "all"})});
  std::string id = std::to_string(v.id);
  tk::call({"bind", v.text, "<Motion>", "::htmlview::motion " + id + " %x %y"});
  tk::call({"bind", v.text, "<Leave>", "::htmlview::leave " + id + " %m"});
  tk::call({"bind", v.text, "<ButtonPress-1>", "::htmlview::press " + id + " %x %y"});
  tk::call({"bind", v.text, "<ButtonRelease-1>", "::htmlview::release " + id + " %x %y"});
  // The view's state goes with its frame, through a bind tag of its own, so that the caller's
  // own <Destroy> binding on the view cannot replace it.
  std::string state_tag = "HtmlViewState" + id;
  tk::call({"bindtags", view, tk::make_list({view, "HtmlView", top, "all", state_tag})});
  tk::call({"bind", state_tag, "<Destroy>", "::htmlview::destroyed " + id + " %W"});
  paths_by_id()[v.id] = view;
  views().emplace(view, std::move(v));
  set_page(views().at(view), "<html><body></body></html>", "", "");
  return view;
}

std::string text_path(const std::string& view) { return get(view).text; }
bool exists(const std::string& view) { return views().count(view) > 0; }

void on_load_finished(const std::string& view, LoadFinished fn) { get(view).on_loaded = std::move(fn); }
void on_link(const std::string& view, LinkClicked fn) { get(view).on_link = std::move(fn); }

std::string url_path(std::string_view path) {
  std::string out;
  for (unsigned char c : path) {
    if (c > 0x20 && c < 0x7f && c != '%' && c != '#' && c != '?') {
      out += static_cast<char>(c);
      continue;
    }
    char buf[4];
    std::snprintf(buf, sizeof buf, "%%%02X", c);
    out += buf;
  }
  return out;
}

namespace {

bool load_page(const std::string& view, const std::string& url, bool force,
               std::optional<std::string_view> given,
               std::optional<std::string_view> first_part = std::nullopt) {
  View& v = get(view);
  v.url = url;
  Address a = parse_address(url);
  if (!a.file_ok) {
    // Never fetched: the page shown stays, and the caller hears that nothing was loaded.
    lg::info("htmlview::load: not a file address: " + url);
    schedule_finished(v, url, false);
    return false;
  }
  if (!force && v.loaded_ok && a.path == v.file) {
    scroll_to_fragment(v, a.fragment);
    schedule_finished(v, url, true);
    return true;
  }
  std::error_code ec;
  bool regular = given || std::filesystem::is_regular_file(a.path, ec);
  std::ifstream in;
  std::string& bytes = v.incoming;
  bytes.clear();
  if (regular && !given) in.open(a.path, std::ios::binary);
  if (in) {
    // Read whole in one piece: the preview page is megabytes.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
      bytes.resize(static_cast<std::size_t>(size));
      in.read(bytes.data(), size);
      bytes.resize(static_cast<std::size_t>(in.gcount()));
      if (in.eof()) in.clear(std::ios::eofbit);
    } else {
      // A file that does not tell its size (a pipe, a file of the proc folder).
      std::ostringstream buf;
      buf << in.rdbuf();
      bytes = buf.str();
    }
  }
  if (!given && (!regular || !in || in.bad())) {
    lg::info("htmlview::load: could not read " + a.path);
    set_page(v, "<html><body><p>Could not open " + html_escape(a.path) + "</p></body></html>", "", "");
    v.loaded_ok = false;
    schedule_finished(v, url, false);
    return false;
  }
  std::optional<std::string> keep;
  if (a.path == v.file && a.fragment.empty()) {
    std::vector<std::string> y = tk::split_list(tk::call({v.text, "yview"}));
    if (!y.empty()) keep = y[0];
  }
  const bool first_shown =
      first_part && a.fragment.empty() && (!keep || std::strtod(keep->c_str(), nullptr) == 0);
  if (first_shown) {
    // A few screens' worth of page, read whole: reading it again from the last page would take
    // that page's hundreds of thousands of elements apart first.
    set_page(v, *first_part, a.path, parent_dir(a.path), false);
    tk::call({v.text, "yview", "moveto", "0"});
    tk::update_idletasks();
    // What runs on the redraw may have taken the view away.
    if (!exists(view)) return false;
  }
  View& w = get(view);
  set_page(w, given ? *given : std::string_view(bytes), a.path, parent_dir(a.path), !first_shown);
  w.loaded_ok = true;
  if (keep) tk::call({w.text, "yview", "moveto", *keep});
  else if (a.fragment.empty()) tk::call({w.text, "yview", "moveto", "0"});
  scroll_to_fragment(w, a.fragment);
  schedule_finished(w, url, true);
  return true;
}

}  // namespace

bool load(const std::string& view, const std::string& url, bool force) {
  return load_page(view, url, force, std::nullopt);
}

bool load(const std::string& view, const std::string& url, bool force, std::string_view page) {
  return load_page(view, url, force, page);
}

bool load(const std::string& view, const std::string& url, bool force, std::string_view page,
          std::string_view first_part) {
  return load_page(view, url, force, page, first_part);
}

void load_html(const std::string& view, const std::string& html, const std::string& base_dir) {
  View& v = get(view);
  v.url = "about:html";
  set_page(v, html, "", base_dir);
  v.loaded_ok = false;
  tk::call({v.text, "yview", "moveto", "0"});
  schedule_finished(v, v.url, true);
}

std::string url(const std::string& view) { return get(view).url; }
std::string file(const std::string& view) { return get(view).file; }

std::string title(const std::string& view) {
  const std::string& t = get(view).doc.title;
  std::size_t b = t.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  return t.substr(b, t.find_last_not_of(" \t\r\n") - b + 1);
}

std::string page_text(const std::string& view) { return get(view).lay.content; }

void clear_find(const std::string& view) {
  View& v = get(view);
  tk::call({v.text, "tag", "remove", "find", "1.0", "end"});
  tk::call({v.text, "tag", "remove", "findcur", "1.0", "end"});
  v.found = no_node;
}

int find(const std::string& view, const std::string& pattern, int occurrence, bool nocase, bool literal) {
  clear_find(view);
  View& v = get(view);
  if (pattern.empty()) return 0;
  std::vector<re::Match> hits;
  try {
    re::Regex rx(literal ? re::escape(pattern) : pattern, nocase ? re::icase : re::none);
    hits = re::finditer(rx, v.lay.content);
  } catch (const re::error& e) {
    lg::debug(std::string("htmlview::find: ") + e.what());
    return 0;
  }
  std::vector<std::string> cmd = {v.text, "tag", "add", "find"};
  std::vector<std::pair<Pos, Pos>> ranges;
  PosCursor cur(v);
  // Every match counts, but only the first ones are marked: the text widget's tag ranges grow
  // slow past some thousands, and a one-letter search of a big page can match a million times.
  constexpr int max_marked = 5000;
  int count = 0;
  for (const re::Match& m : hits) {
    if (m.end() <= m.start()) continue;
    ++count;
    if (count > max_marked && count != occurrence) continue;
    Pos b = cur.at(m.start());
    Pos e = cur.at(m.end());
    ranges.push_back({b, e});
    if (count <= max_marked) {
      cmd.push_back(index_of(b));
      cmd.push_back(index_of(e));
    }
  }
  if (cmd.size() > 4) tk::call(cmd);
  if (occurrence >= 1 && occurrence <= count) {
    auto [b, e] = ranges[std::min(occurrence, max_marked + 1) - 1];
    tk::call({v.text, "tag", "add", "findcur", index_of(b), index_of(e)});
    tk::call({v.text, "see", index_of(b)});
    v.found = element_at(v, b);
  }
  return count;
}

Node find_node(const std::string& view) { return get(view).found; }

namespace {

std::string overlay_signature(const page::Rule& r) {
  std::vector<std::string> props;
  for (const page::Decl& d : r.decls) props.push_back(d.prop);
  std::sort(props.begin(), props.end());
  std::string sig;
  for (const page::Compound& c : r.sel.parts) {
    sig += c.tag + "#" + c.id;
    for (const std::string& cls : c.classes) sig += "." + cls;
    for (const page::AttrTest& t : c.attrs) sig += "[" + t.name + t.op + t.value.value_or("\x01") + "]";
    sig += ' ';
  }
  for (const std::string& p : props) sig += p + ";";
  return sig;
}

void activate(View& v, Added& a) {
  a.dormant = false;
  std::vector<std::string> cmd = {v.text, "tag", "configure", a.tag};
  cmd.insert(cmd.end(), a.options.begin(), a.options.end());
  tk::call(cmd);
  apply_overlay(v, a);
}

std::vector<std::string> yview_top(const View& v) {
  return tk::split_list(tk::call({v.text, "yview"}));
}

}  // namespace

int add_css(const std::string& view, const std::string& css) {
  View& v = get(view);
  int handle = v.next_handle++;
  int order = static_cast<int>(v.page_rules.size());
  for (const Added& x : v.added) order += static_cast<int>(x.rules.size());
  std::vector<page::Rule> rules = page::parse_css(css, order + 1000000);
  bool overlay = !rules.empty();
  for (const page::Rule& r : rules) {
    std::vector<std::string> opts;
    if (!overlay_options(r.decls, opts) || r.sel.dynamic()) overlay = false;
  }
  if (!overlay) {
    Added a{handle, std::move(rules), false, "", "", false, {}};
    bool changes = !a.rules.empty();
    v.added.push_back(std::move(a));
    if (changes) {
      std::vector<std::string> y = yview_top(v);
      render(v);
      if (!y.empty()) tk::call({v.text, "yview", "moveto", y[0]});
    }
    return handle;
  }
  // Each rule its own tag, so that later rules win as in the cascade. A rule that sets the same
  // properties for the same selector as an earlier one hides it completely: the earlier one
  // loses its tag (and gets it back if the later one is removed), so marking and unmarking an
  // entry again and again does not pile up tags.
  for (std::size_t i = 0; i < rules.size(); ++i) {
    Added a{handle, {rules[i]}, true, "css" + std::to_string(handle) + "_" + std::to_string(i),
            overlay_signature(rules[i]), false, {}};
    overlay_options(rules[i].decls, a.options);
    for (Added& old : v.added)
      if (old.overlay && !old.dormant && old.sig == a.sig) {
        tk::call({v.text, "tag", "delete", old.tag});
        old.dormant = true;
      }
    activate(v, a);
    v.added.push_back(std::move(a));
  }
  raise_marks(v);
  return handle;
}

void remove_css(const std::string& view, int handle) {
  View& v = get(view);
  bool rerender = false;
  std::vector<std::string> revive;
  // One handle can hold thousands of rules (a highlight of every entry found): their tags go in
  // one call and the rules in one pass, where one erase each would move the rest every time.
  std::vector<std::string> gone = {v.text, "tag", "delete"};
  for (const Added& a : v.added) {
    if (a.handle != handle) continue;
    if (a.overlay && !a.dormant) {
      gone.push_back(a.tag);
      revive.push_back(a.sig);
    } else if (!a.overlay && !a.rules.empty()) {
      rerender = true;
    }
  }
  if (gone.size() > 3) tk::call(gone);
  std::erase_if(v.added, [&](const Added& a) { return a.handle == handle; });
  // The latest rule that a removed one was hiding shows again, in its old place in the order.
  for (const std::string& sig : revive) {
    auto last = std::find_if(v.added.rbegin(), v.added.rend(),
                             [&](const Added& a) { return a.overlay && a.sig == sig; });
    if (last == v.added.rend() || !last->dormant) continue;
    activate(v, *last);
    for (auto later = last.base(); later != v.added.end(); ++later)
      if (later->overlay && !later->dormant) tk::call({v.text, "tag", "raise", later->tag});
  }
  if (!revive.empty()) raise_marks(v);
  if (rerender) {
    std::vector<std::string> y = yview_top(v);
    render(v);
    if (!y.empty()) tk::call({v.text, "yview", "moveto", y[0]});
  }
}

std::size_t added_css_rules(const std::string& view) {
  std::size_t n = 0;
  for (const Added& a : get(view).added) n += a.rules.size();
  return n;
}

std::vector<Node> select(const std::string& view, const std::string& selector) {
  const View& v = get(view);
  std::optional<page::Selector> sel = page::parse_selector(selector);
  if (!sel) return {};
  return select_nodes(v, *sel);
}

bool scroll_to(const std::string& view, const std::string& selector) {
  View& v = get(view);
  std::vector<Node> nodes = select(view, selector);
  if (nodes.empty()) return false;
  tk::call({v.text, "yview", index_of(v.doc.elements[nodes.front()].start)});
  return true;
}

Node hovered(const std::string& view) { return get(view).hovered; }

Node node_at_index(const std::string& view, const std::string& index) {
  const View& v = get(view);
  std::optional<std::string> idx = tk::try_call({v.text, "index", index});
  if (!idx) return no_node;
  std::optional<Pos> p = parse_index(*idx);
  return p ? element_at(v, *p) : no_node;
}

Node node_at_xy(const std::string& view, int x, int y) {
  const View& v = get(view);
  std::string at = "@" + std::to_string(x) + "," + std::to_string(y);
  std::optional<std::string> idx = tk::try_call({v.text, "index", at});
  if (!idx) return no_node;
  std::optional<Pos> p = parse_index(*idx);
  if (!p) return no_node;
  Node n = element_at(v, *p);
  // Beside or below the text the pointer is over the block that holds the line, not over the
  // inline element of the nearest character.
  std::vector<std::string> box = tk::split_list(tk::call({v.text, "bbox", *idx}));
  bool inside = false;
  if (box.size() == 4) {
    int bx = std::stoi(box[0]), by = std::stoi(box[1]), bw = std::stoi(box[2]), bh = std::stoi(box[3]);
    inside = x >= bx && x < bx + std::max(bw, 1) && y >= by && y < by + bh;
  }
  if (!inside)
    while (valid(v, n) && !v.doc.elements[n].block) n = v.doc.elements[n].parent;
  return n;
}

std::string tag(const std::string& view, Node n) {
  const View& v = get(view);
  return valid(v, n) ? v.doc.elements[n].tag : "";
}

std::string attr(const std::string& view, Node n, const std::string& name) {
  const View& v = get(view);
  if (!valid(v, n)) return "";
  const std::string* a = v.doc.elements[n].attr(name);
  return a ? *a : "";
}

bool has_attr(const std::string& view, Node n, const std::string& name) {
  const View& v = get(view);
  return valid(v, n) && v.doc.elements[n].attr(name) != nullptr;
}

std::vector<std::pair<std::string, std::string>> attrs(const std::string& view, Node n) {
  const View& v = get(view);
  return valid(v, n) ? v.doc.elements[n].attrs : std::vector<std::pair<std::string, std::string>>{};
}

Node parent(const std::string& view, Node n) {
  const View& v = get(view);
  return valid(v, n) ? v.doc.elements[n].parent : no_node;
}

std::string node_text(const std::string& view, Node n) {
  const View& v = get(view);
  if (!valid(v, n)) return "";
  const page::Element& el = v.doc.elements[n];
  std::size_t b = byte_of(v, el.start), e = byte_of(v, el.end);
  if (e <= b) return "";
  std::string s = v.lay.content.substr(b, e - b);
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

std::pair<std::string, std::string> node_range(const std::string& view, Node n) {
  const View& v = get(view);
  if (!valid(v, n)) return {"", ""};
  return {index_of(v.doc.elements[n].start), index_of(v.doc.elements[n].end)};
}

Node closest(const std::string& view, Node n, const std::string& tag_name) {
  const View& v = get(view);
  for (; valid(v, n); n = v.doc.elements[n].parent)
    if (v.doc.elements[n].tag == tag_name) return n;
  return no_node;
}

void select_all(const std::string& view) {
  const View& v = get(view);
  tk::call({v.text, "tag", "add", "sel", "1.0", "end - 1 chars"});
}

void clear_selection(const std::string& view) {
  const View& v = get(view);
  tk::call({v.text, "tag", "remove", "sel", "1.0", "end"});
}

std::string selected_text(const std::string& view) {
  const View& v = get(view);
  if (tk::call({v.text, "tag", "ranges", "sel"}).empty()) return "";
  return tk::try_call({v.text, "get", "sel.first", "sel.last"}).value_or("");
}

void copy_selection(const std::string& view) {
  std::string s = selected_text(view);
  if (s.empty()) return;
  tk::call({"clipboard", "clear", "-displayof", get(view).text});
  tk::call({"clipboard", "append", "-displayof", get(view).text, "--", s});
}

void focus(const std::string& view) { tk::call({"focus", get(view).text}); }

}  // namespace htmlview
