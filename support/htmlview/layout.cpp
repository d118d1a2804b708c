// The cascade and the layout: every element gets its computed style, and the text of the page
// becomes lines of runs, each run drawn with one shared Look.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <unordered_map>

#include "support/htmlview/page.h"
#include "support/text/text.h"

namespace htmlview::page {
namespace {

std::string lower_ascii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    std::size_t b = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i > b) out.emplace_back(s.substr(b, i - b));
  }
  return out;
}

struct Computed {
  // Inherited.
  std::string family = "Times";
  double size = 16;
  bool bold = false, italic = false, smallcaps = false, pre = false, list_none = false;
  std::string color;
  Align align = Align::left;
  double indent = 0;
  // Drawn over the descendants too (a span's background shows behind its children).
  bool underline = false, strike = false;
  std::string background;
  int offset = 0;
  // The element's own.
  Display display = Display::inline_;
  double margin_left = 0, padding_left = 0, margin_top = 0, margin_bottom = 0;
  double width = -1;  // a block's own width, -1 for auto
};

// A CSS length in pixels; em and % are relative to ref (the font size that applies).
std::optional<double> length(std::string_view v_in, double ref) {
  std::string v = lower_ascii(trim(v_in));
  if (v.empty()) return std::nullopt;
  if (v == "0" || v == "auto" || v == "none") return 0.0;
  char* end = nullptr;
  double num = std::strtod(v.c_str(), &end);
  if (end == v.c_str()) return std::nullopt;
  std::string unit(trim(end));
  if (unit.empty() || unit == "px") return num;
  if (unit == "pt") return num * 96.0 / 72.0;
  if (unit == "pc") return num * 16.0;
  if (unit == "in") return num * 96.0;
  if (unit == "cm") return num * 96.0 / 2.54;
  if (unit == "mm") return num * 96.0 / 25.4;
  if (unit == "em" || unit == "rem") return num * ref;
  if (unit == "ex") return num * ref / 2;
  if (unit == "%") return num * ref / 100.0;
  return std::nullopt;
}

std::string generic_family(const std::string& f) {
  if (f == "serif") return "Times";
  if (f == "sans-serif") return "Helvetica";
  if (f == "monospace") return "Courier";
  if (f == "cursive" || f == "fantasy" || f == "system-ui") return "Helvetica";
  return "";
}

enum : unsigned {
  ua_block = 1, ua_hidden = 2, ua_bold = 4, ua_italic = 8, ua_underline = 16, ua_strike = 32,
  ua_mono = 64, ua_list_item = 128, ua_special = 256,
};

// What each element does before the page's own style sheet; ua_special ones are handled by
// name in user_agent_style. One look-up per element, as big pages have hundreds of thousands.
unsigned tag_flags(const std::string& t) {
  static const std::unordered_map<std::string, unsigned> table = [] {
    std::unordered_map<std::string, unsigned> m;
    for (const char* b : {"html", "div", "dl", "dt", "table", "tr", "td", "thead", "tbody",
                          "tfoot", "caption", "address", "form", "section", "article", "header",
                          "footer", "nav", "main", "aside", "figure", "hr", "fieldset", "noscript"})
      m[b] = ua_block;
    for (const char* b : {"body", "p", "ul", "ol", "blockquote", "dd", "pre", "center", "h1", "h2",
                          "h3", "h4", "h5", "h6"})
      m[b] = ua_block | ua_special;
    m["th"] = ua_block | ua_bold;
    m["address"] |= ua_italic;
    m["li"] = ua_list_item;
    for (const char* h : {"head", "script", "style", "title", "meta", "link", "base", "template"})
      m[h] = ua_hidden;
    for (const char* t : {"b", "strong"}) m[t] = ua_bold;
    for (const char* t : {"i", "em", "cite", "var", "dfn"}) m[t] = ua_italic;
    for (const char* t : {"u", "ins"}) m[t] = ua_underline;
    for (const char* t : {"s", "strike", "del"}) m[t] = ua_strike;
    for (const char* t : {"code", "tt", "kbd", "samp"}) m[t] = ua_mono;
    for (const char* t : {"small", "big", "sup", "sub", "a"}) m[t] = ua_special;
    return m;
  }();
  auto it = table.find(t);
  return it == table.end() ? 0u : it->second;
}

struct Heading {
  const char* tag;
  double em, margin;
};
const Heading headings[] = {{"h1", 2.0, 0.67}, {"h2", 1.5, 0.83}, {"h3", 1.17, 1.0},
                            {"h4", 1.0, 1.33}, {"h5", 0.83, 1.67}, {"h6", 0.67, 2.33}};

void user_agent_style(const Element& el, Computed& c) {
  unsigned f = tag_flags(el.tag);
  if (f == 0) return;
  if (f & ua_hidden) {
    c.display = Display::none;
    return;
  }
  if (f & ua_block) c.display = Display::block;
  if (f & ua_list_item) c.display = Display::list_item;
  if (f & ua_bold) c.bold = true;
  if (f & ua_italic) c.italic = true;
  if (f & ua_underline) c.underline = true;
  if (f & ua_strike) c.strike = true;
  if (f & ua_mono) c.family = "Courier";
  if (!(f & ua_special)) return;
  const std::string& t = el.tag;
  if (t == "body") {
    c.margin_left = 8;
    c.margin_top = 8;
    c.margin_bottom = 8;
  } else if (t == "p" || t == "blockquote") {
    c.margin_top = c.margin_bottom = c.size;
    if (t == "blockquote") c.margin_left = 40;
  } else if (t == "ul" || t == "ol") {
    c.padding_left = 40;
  } else if (t == "dd") {
    c.margin_left = 40;
  } else if (t == "pre") {
    c.pre = true;
    c.family = "Courier";
    c.margin_top = c.margin_bottom = c.size;
  } else if (t == "center") {
    c.align = Align::center;
  } else if (t == "small") {
    c.size *= 0.83;
  } else if (t == "big") {
    c.size *= 1.2;
  } else if (t == "sup" || t == "sub") {
    c.offset = static_cast<int>(std::lround(c.size * (t == "sup" ? 0.35 : -0.2)));
    c.size *= 0.83;
  } else if (t == "a") {
    if (el.attr("href")) {
      c.color = "#0000ee";
      c.underline = true;
    }
  } else {
    for (const Heading& h : headings)
      if (t == h.tag) {
        c.size *= h.em;
        c.bold = true;
        c.margin_top = c.margin_bottom = c.size * h.margin / h.em;
      }
  }
}

// Whether an element is of a tag: lengths first, as the walk asks every element of a page about
// several tags, and a string compared with a literal is compared byte by byte before lengths.
bool is_tag(const Element& el, std::string_view name) { return std::string_view(el.tag) == name; }

class Cascade {
 public:
  Cascade(const std::vector<Rule>& rules, const Toolkit& tk) : tk_(tk) {
    for (const Rule& r : rules)
      if (!r.sel.dynamic()) rules_.push_back(&r);
  }

  // A computed style kept for the whole layout, so that its address stands for it.
  const Computed& keep(Computed c) { return kept_.emplace_back(std::move(c)); }
  // The style above the root, and a page background's style without the background: the same
  // address every time, so that a cascade kept from one layout to the next finds its styles.
  const Computed& root() {
    if (!root_) root_ = &keep(Computed{});
    return *root_;
  }
  const Computed& without_background(const Computed& c) {
    auto it = unpainted_.find(&c);
    if (it != unpainted_.end()) return *it->second;
    Computed without = c;
    without.background.clear();
    const Computed& kept = keep(std::move(without));
    unpainted_.emplace(&c, &kept);
    return kept;
  }

  // The computed style of element e under parent (a kept style). Elements of the same tag under
  // the same parent style, matched by the same rules with the same inline style, get the same
  // style: a big page has hundreds of thousands of elements but a handful of styles, so each
  // distinct case is worked out once.
  const Computed& style_of(const Document& doc, int e, const Computed& parent) {
    const Element& el = doc.elements[e];
    matched_.clear();
    for (std::size_t k = 0; k < rules_.size(); ++k) {
      // The rightmost part's tag, id and classes turn most rules away before a full match.
      const Compound& last = rules_[k]->sel.parts.back();
      if (!last.tag.empty() && last.tag != el.tag && !(last.tag.size() == 1 && last.tag[0] == '*'))
        continue;
      if (!last.id.empty() && last.id != el.id) continue;
      bool classes = true;
      for (const std::string& cls : last.classes)
        if (std::find(el.classes.begin(), el.classes.end(), cls) == el.classes.end()) classes = false;
      if (!classes) continue;
      if (matches(doc, e, rules_[k]->sel)) matched_.push_back(static_cast<int>(k));
    }
    const std::string* inline_style = el.attr("style");
    key_.assign(reinterpret_cast<const char*>(&parent), sizeof(const Computed*));
    key_ += el.tag;
    key_ += '\0';
    for (int k : matched_) key_.append(reinterpret_cast<const char*>(&k), sizeof k);
    if (inline_style) {
      key_ += '\1';
      key_ += *inline_style;
    }
    if (is_tag(el, "a") && el.attr("href")) key_ += '\2';
    auto it = styles_.find(key_);
    if (it != styles_.end()) return *it->second;
    const Computed& c = keep(compute(doc, e, parent));
    styles_.emplace(key_, &c);
    return c;
  }

 private:
  Computed compute(const Document& doc, int e, const Computed& parent) {
    const Element& el = doc.elements[e];
    Computed c;
    c.family = parent.family;
    c.size = parent.size;
    c.bold = parent.bold;
    c.italic = parent.italic;
    c.smallcaps = parent.smallcaps;
    c.pre = parent.pre;
    c.list_none = parent.list_none;
    c.color = parent.color;
    c.align = parent.align;
    c.indent = parent.indent;
    c.underline = parent.underline;
    c.strike = parent.strike;
    c.background = parent.background;
    c.offset = parent.offset;
    user_agent_style(el, c);

    hits_.clear();
    for (int k : matched_)
      for (const Decl& d : rules_[k]->decls)
        hits_.push_back({d.important, rules_[k]->sel.specificity, rules_[k]->order, &d});
    inline_decls_.clear();
    if (const std::string* st = el.attr("style")) {
      inline_decls_ = parse_declarations(*st);
      for (const Decl& d : inline_decls_) hits_.push_back({d.important, 1000000, 0, &d});
    }
    if (hits_.empty()) return c;
    std::stable_sort(hits_.begin(), hits_.end(), [](const Hit& a, const Hit& b) {
      if (a.important != b.important) return !a.important;
      if (a.specificity != b.specificity) return a.specificity < b.specificity;
      return a.order < b.order;
    });
    // Font size first: em lengths of the other properties are relative to it.
    for (const Hit& h : hits_)
      if (h.decl->prop == "font-size") font_size(h.decl->value, parent.size, c);
    for (const Hit& h : hits_)
      if (h.decl->prop != "font-size") apply(*h.decl, parent, c);
    return c;
  }

 private:
  void font_size(const std::string& v_in, double parent_size, Computed& c) {
    std::string v = lower_ascii(trim(v_in));
    static const std::pair<const char*, double> keywords[] = {
        {"xx-small", 9},  {"x-small", 10}, {"small", 13},    {"medium", 16},
        {"large", 18},    {"x-large", 24}, {"xx-large", 32}, {"xxx-large", 48}};
    for (const auto& [k, px] : keywords)
      if (v == k) {
        c.size = px;
        return;
      }
    if (v == "smaller") c.size = parent_size / 1.2;
    else if (v == "larger") c.size = parent_size * 1.2;
    else if (std::optional<double> px = length(v, parent_size); px && *px > 0)
      c.size = std::clamp(*px, 1.0, 400.0);
  }

  std::string family(const std::string& list) {
    std::size_t b = 0;
    std::string last_generic;
    while (b <= list.size()) {
      std::size_t comma = list.find(',', b);
      if (comma == std::string::npos) comma = list.size();
      std::string_view f = trim(std::string_view(list).substr(b, comma - b));
      if (f.size() >= 2 && (f.front() == '"' || f.front() == '\'')) f = f.substr(1, f.size() - 2);
      std::string name = lower_ascii(f);
      b = comma + 1;
      if (name.empty()) continue;
      if (std::string g = generic_family(name); !g.empty()) return g;
      if (!tk_.has_family || tk_.has_family(name)) return std::string(f);
    }
    return "";
  }

  void margins(const std::string& v, double ref, Computed& c, bool padding) {
    std::vector<std::string> w = words(v);
    std::vector<double> px;
    for (const std::string& x : w) {
      std::optional<double> l = length(x, ref);
      if (!l) return;
      px.push_back(*l);
    }
    if (px.empty() || px.size() > 4) return;
    double top = px[0];
    double bottom = px.size() >= 3 ? px[2] : px[0];
    double left = px.size() == 4 ? px[3] : px.size() >= 2 ? px[1] : px[0];
    if (padding) {
      c.padding_left = left;
    } else {
      c.margin_top = top;
      c.margin_bottom = bottom;
      c.margin_left = left;
    }
  }

  std::string color(const std::string& v) {
    std::string col = css_color(v);
    if (col.empty()) return "";
    if (tk_.valid_color && !tk_.valid_color(col)) return "";
    return col;
  }

  void apply(const Decl& d, const Computed& parent, Computed& c) {
    const std::string& p = d.prop;
    std::string v = lower_ascii(d.value);
    if (p == "font-family") {
      if (std::string f = family(d.value); !f.empty()) c.family = f;
    } else if (p == "font-weight") {
      if (v == "bold" || v == "bolder") c.bold = true;
      else if (v == "normal" || v == "lighter") c.bold = false;
      else if (std::isdigit(static_cast<unsigned char>(v[0]))) c.bold = std::atoi(v.c_str()) >= 600;
    } else if (p == "font-style") {
      if (v == "italic" || v == "oblique") c.italic = true;
      else if (v == "normal") c.italic = false;
    } else if (p == "font-variant" || p == "font-variant-caps") {
      if (v == "small-caps") c.smallcaps = true;
      else if (v == "normal") c.smallcaps = false;
    } else if (p == "color") {
      if (v == "inherit") c.color = parent.color;
      else if (std::string col = color(v); !col.empty()) c.color = col;
    } else if (p == "background-color" || p == "background") {
      if (v == "transparent" || v == "none") c.background.clear();
      for (const std::string& w : words(v))
        if (std::string col = color(w); !col.empty()) c.background = col;
    } else if (p == "margin-left") {
      if (std::optional<double> l = length(v, c.size)) c.margin_left = *l;
    } else if (p == "margin-top") {
      if (std::optional<double> l = length(v, c.size)) c.margin_top = *l;
    } else if (p == "margin-bottom") {
      if (std::optional<double> l = length(v, c.size)) c.margin_bottom = *l;
    } else if (p == "margin") {
      margins(v, c.size, c, false);
    } else if (p == "padding-left") {
      if (std::optional<double> l = length(v, c.size)) c.padding_left = *l;
    } else if (p == "padding") {
      margins(v, c.size, c, true);
    } else if (p == "width") {
      std::optional<double> l = v.find('%') == std::string::npos ? length(v, c.size) : std::nullopt;
      c.width = l && *l > 0 ? *l : -1;
    } else if (p == "text-indent") {
      if (std::optional<double> l = length(v, c.size)) c.indent = *l;
    } else if (p == "text-align") {
      if (v == "left" || v == "start") c.align = Align::left;
      else if (v == "center") c.align = Align::center;
      else if (v == "right" || v == "end") c.align = Align::right;
      else if (v == "justify") c.align = Align::justify;
    } else if (p == "display") {
      if (v == "none") c.display = Display::none;
      else if (v == "inline" || v == "inline-block") c.display = Display::inline_;
      else if (v == "list-item") c.display = Display::list_item;
      else if (v == "block" || v.rfind("table", 0) == 0 || v == "flex" || v == "grid")
        c.display = Display::block;
    } else if (p == "text-decoration" || p == "text-decoration-line") {
      std::vector<std::string> w = words(v);
      if (std::find(w.begin(), w.end(), "none") != w.end()) c.underline = c.strike = false;
      if (std::find(w.begin(), w.end(), "underline") != w.end()) c.underline = true;
      if (std::find(w.begin(), w.end(), "line-through") != w.end()) c.strike = true;
    } else if (p == "list-style-type" || p == "list-style") {
      std::vector<std::string> w = words(v);
      if (std::find(w.begin(), w.end(), "none") != w.end()) c.list_none = true;
      else if (p == "list-style-type") c.list_none = false;
    } else if (p == "white-space") {
      c.pre = v == "pre" || v == "pre-wrap" || v == "pre-line" || v == "break-spaces";
    } else if (p == "vertical-align") {
      if (v == "super") c.offset = static_cast<int>(std::lround(c.size * 0.35));
      else if (v == "sub") c.offset = -static_cast<int>(std::lround(c.size * 0.2));
      else if (v == "baseline") c.offset = 0;
    }
  }

  const Toolkit& tk_;
  std::vector<const Rule*> rules_;
  std::deque<Computed> kept_;
  const Computed* root_ = nullptr;
  std::unordered_map<const Computed*, const Computed*> unpainted_;
  std::unordered_map<std::string, const Computed*> styles_;
  std::vector<int> matched_;
  std::string key_;
  struct Hit {
    bool important;
    int specificity, order;
    const Decl* decl;
  };
  std::vector<Hit> hits_;
  std::vector<Decl> inline_decls_;
};

int px(double v) { return static_cast<int>(std::lround(v)); }

// Lower-case letters of the Latin alphabets drawn as small capitals: upper case, smaller.
bool small_cap_letter(std::string_view s, std::size_t i, std::size_t& len, std::string& upper) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c >= 'a' && c <= 'z') {
    len = 1;
    upper = static_cast<char>(c - 32);
    return true;
  }
  if (c == 0xC3 && i + 1 < s.size()) {
    unsigned char d = static_cast<unsigned char>(s[i + 1]);
    if (d >= 0xA0 && d <= 0xBE && d != 0xB7) {
      len = 2;
      upper = std::string{static_cast<char>(0xC3), static_cast<char>(d - 0x20)};
      return true;
    }
  }
  return false;
}

std::size_t utf8_len(unsigned char c) {
  return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
}

bool same_look(const Look& a, const Look& b) {
  return a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
         a.underline == b.underline && a.strike == b.strike && a.offset == b.offset &&
         a.family == b.family && a.color == b.color && a.background == b.background;
}

// Where a block element began and ended in a layout: the layout's state there, so that the
// next layout, reaching the unchanged block in the same state, copies what it gave.
struct BlockState {
  std::size_t content_in = 0, content_out = 0;
  int line_in = 0, line_out = 0;
  double top_in = 0, bottom_in = 0, top_out = 0, bottom_out = 0;
  const Computed* parent = nullptr;
  int list_depth = 0;
  std::uint64_t open_blocks = 0;  // the enclosing blocks and list counters, hashed
  bool has_counter = false, space_out = false;
  int counter_out = 0;
};

std::string rule_text(const Rule& r) {
  std::string t;
  for (std::size_t k = 0; k < r.sel.parts.size(); ++k) {
    const Compound& c = r.sel.parts[k];
    t += c.tag + '#' + c.id;
    for (const std::string& cl : c.classes) t += '.' + cl;
    for (const AttrTest& a : c.attrs) t += '[' + a.name + a.op + a.value.value_or("\x01") + ']';
    t += c.hover ? 'h' : '-';
    t += c.active ? 'a' : '-';
    t += c.link ? 'l' : '-';
    if (k < r.sel.combinators.size()) t += r.sel.combinators[k];
  }
  t += '{' + std::to_string(r.order) + ':';
  for (const Decl& d : r.decls) t += d.prop + ':' + d.value + (d.important ? "!;" : ";");
  return t + '}';
}

}  // namespace

struct LayoutMemo::Impl {
  std::vector<Rule> rules;
  std::vector<std::string> rule_texts;
  Toolkit tk;
  std::unique_ptr<Cascade> cascade;
  std::vector<int> state_of;  // per element: its entry in states, -1 for none
  std::vector<BlockState> states;
  // The elements that changed since the layout the states are of: [first, end) ranges, in
  // order, apart; an empty one where elements were taken out.
  std::vector<std::pair<int, int>> changed;
  bool ok = false;
};

LayoutMemo::LayoutMemo() : impl_(std::make_unique<Impl>()) {}
LayoutMemo::~LayoutMemo() = default;
LayoutMemo::LayoutMemo(LayoutMemo&&) noexcept = default;
LayoutMemo& LayoutMemo::operator=(LayoutMemo&&) noexcept = default;

void LayoutMemo::forget() {
  impl_->ok = false;
  impl_->cascade.reset();
  impl_->states.clear();
  impl_->state_of.clear();
}

void LayoutMemo::follow(const Splice& s) {
  if (!impl_->ok) return;
  std::vector<int>& of = impl_->state_of;
  if (s.first > s.old_end || s.old_end > static_cast<int>(of.size()) || s.first > s.new_end) {
    forget();
    return;
  }
  of.erase(of.begin() + s.first, of.begin() + s.old_end);
  of.insert(of.begin() + s.first, static_cast<std::size_t>(s.new_end - s.first), -1);
  // The changes not yet laid out, and this one, in the new numbering: those it overlaps become
  // one with it, those after it move. A change that only took elements out stays as an empty
  // range where they were, which the blocks around it still touch.
  const int by = s.new_end - s.old_end;
  std::vector<std::pair<int, int>> now;
  std::pair<int, int> merged = {s.first, s.new_end};
  bool placed = false;
  for (auto [first, end] : impl_->changed) {
    if (end <= s.first) {
      now.emplace_back(first, end);
    } else if (first >= s.old_end) {
      if (!placed) now.push_back(merged);
      placed = true;
      now.emplace_back(first + by, end + by);
    } else {
      merged.first = std::min(merged.first, first);
      merged.second = std::max(merged.second, end >= s.old_end ? end + by : s.new_end);
    }
  }
  if (!placed) now.push_back(merged);
  impl_->changed = std::move(now);
}

void LayoutMemo::follow(const std::vector<Splice>& splices) {
  if (!impl_->ok) return;
  std::vector<int>& of = impl_->state_of;
  // One splice at a time costs a pass over the memo each: a reread of thousands of places
  // would take seconds so.
  bool one_pass = splices.size() > 1 && impl_->changed.empty() &&
                  splices.front().old_end <= static_cast<int>(of.size());
  for (std::size_t k = 0; one_pass && k < splices.size(); ++k) {
    const Splice& s = splices[k];
    if (s.first > s.old_end || s.first > s.new_end || (k > 0 && s.old_end > splices[k - 1].first))
      one_pass = false;
  }
  if (!one_pass) {
    for (const Splice& s : splices) follow(s);
    return;
  }
  std::vector<int> now;
  now.reserve(of.size());
  std::vector<std::pair<int, int>> changed;
  changed.reserve(splices.size());
  int at = 0, by = 0;
  for (std::size_t k = splices.size(); k-- > 0;) {
    const Splice& s = splices[k];
    now.insert(now.end(), of.begin() + at, of.begin() + s.first);
    now.insert(now.end(), static_cast<std::size_t>(s.new_end - s.first), -1);
    changed.emplace_back(s.first + by, s.new_end + by);
    by += s.new_end - s.old_end;
    at = s.old_end;
  }
  now.insert(now.end(), of.begin() + at, of.end());
  of.swap(now);
  impl_->changed = std::move(changed);
}

namespace {

class Builder {
 public:
  Builder(Document& doc, Cascade& cascade, const Toolkit& tk) : doc_(doc), cascade_(cascade), tk_(tk) {}

  // Copies unchanged blocks from previous, whose block states memo holds; records the block
  // states of this layout into states.
  void take_from(const Layout& previous, const std::vector<int>& state_of,
                 const std::vector<BlockState>& states,
                 const std::vector<std::pair<int, int>>& changed) {
    prev_ = &previous;
    prev_state_of_ = &state_of;
    prev_states_ = &states;
    changed_ = &changed;
    out_.looks = previous.looks;
    if (out_.looks.size() > 32)
      for (std::size_t i = 0; i < out_.looks.size(); ++i)
        look_ids_.emplace(out_.looks[i].key(), static_cast<int>(i));
    run_starts_.reserve(previous.runs.size());
    std::size_t at = 0;
    for (const Run& r : previous.runs) {
      run_starts_.push_back(at);
      at += r.text.size();
    }
    // Where each element's subtree ends, in document order: from the parents, which lie in the
    // elements themselves, where their children lists lie apart all over the heap.
    const int n = static_cast<int>(doc_.elements.size());
    subtree_end_.resize(static_cast<std::size_t>(n));
    for (int e = 0; e < n; ++e) subtree_end_[e] = e;
    for (int e = n - 1; e > 0; --e)
      if (const int p = doc_.elements[e].parent; p >= 0)
        subtree_end_[p] = std::max(subtree_end_[p], subtree_end_[e]);
  }
  void record_into(std::vector<int>& state_of, std::vector<BlockState>& states) {
    state_of_ = &state_of;
    states_ = &states;
    state_of.assign(doc_.elements.size(), -1);
    states.clear();
  }

  Layout run() {
    out_.line_starts.push_back(0);
    blocks_.push_back({0, 0, Align::left, true, -1});
    if (!doc_.elements.empty()) {
      walk(0, cascade_.root(), 0);
    }
    if (!line_.empty()) end_line();
    return std::move(out_);
  }

 private:
  struct Block {
    int left, indent;
    Align align;
    bool first_line;
    int width;  // -1: as wide as the view
  };
  struct Pending {
    std::string text;
    Look look;
  };

  Look look_of(const Computed& c, bool small) const {
    Look l;
    l.family = c.family;
    l.size = std::max(1, px(small ? c.size * 0.8 : c.size));
    l.bold = c.bold;
    l.italic = c.italic;
    l.underline = c.underline;
    l.strike = c.strike;
    l.color = c.color;
    l.background = c.background;
    l.offset = c.offset;
    return l;
  }

  void start_line_if_needed() {
    if (line_started_) return;
    line_started_ = true;
    Block& b = blocks_.back();
    line_props_.lmargin1 = std::max(0, b.left + (b.first_line ? b.indent : 0));
    line_props_.lmargin2 = std::max(0, b.left);
    line_props_.align = b.align;
    line_props_.spacing1 = px(pending_top_);
    line_width_ = b.width;
    pending_top_ = 0;
    b.first_line = false;
  }

  void append(std::string_view s, const Look& look) {
    if (s.empty()) return;
    start_line_if_needed();
    col_ += tcl_positions(s);
    if (!line_.empty() && same_look(line_.back().look, look)) {
      line_.back().text.append(s);
    } else {
      line_.push_back({std::string(s), look});
    }
    has_text_ = true;
  }

  void end_line() {
    start_line_if_needed();
    Look nl = line_.empty() ? Look{} : line_.back().look;
    nl.underline = nl.strike = false;
    nl.background.clear();
    line_.push_back({"\n", nl});
    line_props_.spacing3 = px(pending_bottom_);
    pending_bottom_ = 0;
    place_in_width();
    for (Pending& p : line_) {
      Look l = std::move(p.look);
      l.lmargin1 = line_props_.lmargin1;
      l.lmargin2 = line_props_.lmargin2;
      l.align = line_props_.align;
      l.spacing1 = line_props_.spacing1;
      l.spacing3 = line_props_.spacing3;
      int id = intern(l);
      out_.content += p.text;
      if (!out_.runs.empty() && out_.runs.back().look == id) out_.runs.back().text += p.text;
      else out_.runs.push_back({std::move(p.text), id});
    }
    line_.clear();
    ++line_no_;
    col_ = 0;
    line_started_ = false;
    has_text_ = false;
    pending_space_ = false;
    out_.line_starts.push_back(out_.content.size());
  }

  // A centred or right-aligned line of a block narrower than the view (a letter heading over
  // its column) is placed by its measured width, as the text widget aligns only to the view.
  void place_in_width() {
    if (line_width_ <= 0 || line_props_.align == Align::left || line_props_.align == Align::justify ||
        !tk_.measure)
      return;
    int text_width = 0;
    for (const Pending& p : line_)
      if (p.text != "\n") text_width += tk_.measure(p.look, p.text);
    int room = line_width_ - text_width;
    if (room <= 0) return;
    int shift = line_props_.align == Align::center ? room / 2 : room;
    line_props_.lmargin1 = line_props_.lmargin2 = line_props_.lmargin2 + shift;
    line_props_.align = Align::left;
  }

  void ensure_break() {
    if (line_started_) end_line();
    pending_space_ = false;
  }

  int intern(const Look& l) {
    // Neighbouring runs mostly share a look; the key is built only for a change.
    if (last_look_ >= 0) {
      const Look& p = out_.looks[last_look_];
      if (same_look(p, l) && p.lmargin1 == l.lmargin1 && p.lmargin2 == l.lmargin2 &&
          p.spacing1 == l.spacing1 && p.spacing3 == l.spacing3 && p.align == l.align)
        return last_look_;
    }
    last_look_ = intern_key(l);
    return last_look_;
  }

  int intern_key(const Look& l) {
    // A page has a handful of looks: comparing with each is quicker than building the key.
    if (out_.looks.size() <= 32) {
      for (std::size_t i = 0; i < out_.looks.size(); ++i) {
        const Look& p = out_.looks[i];
        if (same_look(p, l) && p.lmargin1 == l.lmargin1 && p.lmargin2 == l.lmargin2 &&
            p.spacing1 == l.spacing1 && p.spacing3 == l.spacing3 && p.align == l.align)
          return static_cast<int>(i);
      }
      if (out_.looks.size() < 32) {
        out_.looks.push_back(l);
        return static_cast<int>(out_.looks.size()) - 1;
      }
      // The table takes over: every look so far goes into it once.
      for (std::size_t i = 0; i < out_.looks.size(); ++i)
        look_ids_.emplace(out_.looks[i].key(), static_cast<int>(i));
    }
    std::string k = l.key();
    auto [it, fresh] = look_ids_.emplace(std::move(k), static_cast<int>(out_.looks.size()));
    if (fresh) out_.looks.push_back(l);
    return it->second;
  }

  void text(const std::string& s, const Computed& c) {
    if (c.pre) {
      std::size_t b = 0;
      while (b <= s.size()) {
        std::size_t nl = s.find('\n', b);
        std::string_view piece = std::string_view(s).substr(b, (nl == std::string::npos ? s.size() : nl) - b);
        if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        styled(piece, c);
        if (nl == std::string::npos) break;
        end_line();
        b = nl + 1;
      }
      return;
    }
    std::string chunk;
    for (std::size_t i = 0; i < s.size(); ++i) {
      char ch = s[i];
      if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f') {
        if (!chunk.empty()) {
          styled(chunk, c);
          chunk.clear();
        }
        pending_space_ = true;
        continue;
      }
      if (pending_space_) {
        if (has_text_) chunk += ' ';
        pending_space_ = false;
      }
      chunk += ch;
    }
    if (!chunk.empty()) styled(chunk, c);
  }

  void styled(std::string_view s, const Computed& c) {
    if (!c.smallcaps) {
      append(s, look_of(c, false));
      return;
    }
    std::size_t i = 0;
    std::string run;
    bool run_small = false;
    while (i < s.size()) {
      std::size_t len = 0;
      std::string up;
      bool small = small_cap_letter(s, i, len, up);
      if (!small) len = std::min(utf8_len(static_cast<unsigned char>(s[i])), s.size() - i);
      if (small != run_small && !run.empty()) {
        append(run, look_of(c, run_small));
        run.clear();
      }
      run_small = small;
      run += small ? up : std::string(s.substr(i, len));
      i += len;
    }
    if (!run.empty()) append(run, look_of(c, run_small));
  }

  void walk(int e, const Computed& parent, int list_depth) {
    Element& el = doc_.elements[e];
    // An unchanged block under the same parent style has the style it had, which made it a
    // block: it is copied without its style being looked up again (most of a page's blocks,
    // after a small change). The page's own elements carry its background, found by the walk.
    if (prev_ && !is_tag(el, "body") && !is_tag(el, "html"))
      if (const BlockState* was = same_block(e, parent, list_depth)) {
        ensure_break();
        if (copy_block(e, *was)) {
          el.block = true;
          return;
        }
      }
    const Computed* styled = &cascade_.style_of(doc_, e, parent);
    if ((is_tag(el, "body") || is_tag(el, "html")) && !styled->background.empty()) {
      // The page's background is the view's; the elements inside draw none of it again.
      out_.body_background = styled->background;
      styled = &cascade_.without_background(*styled);
    }
    const Computed& c = *styled;
    if (c.display == Display::none) {
      el.start = el.end = {line_no_, col_};
      mark_hidden(e);
      return;
    }
    bool block = c.display != Display::inline_;
    el.block = block;
    int state = -1;
    if (block) {
      ensure_break();
      const BlockState* was = prev_ ? same_block(e, parent, list_depth) : nullptr;
      if (was && copy_block(e, *was)) {
        // A page unchanged from its <html> or <body> down keeps the page's background, which
        // only the walk into the body would have found again.
        if ((is_tag(el, "html") || is_tag(el, "body")) && out_.body_background.empty())
          out_.body_background = prev_->body_background;
        return;
      }
      if (states_) state = begin_state(e, parent, list_depth);
      pending_top_ = std::max(pending_top_, c.margin_top);
      const Block& outer = blocks_.back();
      int left = outer.left + px(c.margin_left + c.padding_left);
      int indent = px(c.indent);
      bool marker = c.display == Display::list_item && !c.list_none;
      if (marker && indent == 0) indent = -px(c.size * 1.2);
      blocks_.push_back({left, indent, c.align, true, c.width > 0 ? px(c.width) : -1});
      el.start = {line_no_, col_};
      if (marker) {
        Computed mc = c;
        mc.underline = mc.strike = false;
        std::string m = "\xE2\x80\xA2 ";
        if (!counters_.empty()) {
          int n = ++counters_.back().second;
          if (counters_.back().first) m = std::to_string(n) + ". ";
        }
        append(m, look_of(mc, false));
        pending_space_ = false;
      }
    } else {
      if (pending_space_ && has_text_) {
        append(" ", look_of(parent, false));
        pending_space_ = false;
      }
      el.start = {line_no_, col_};
    }
    bool list = is_tag(el, "ul") || is_tag(el, "ol");
    if (list) counters_.push_back({is_tag(el, "ol"), 0});
    if (is_tag(el, "br")) {
      end_line();
    } else if (is_tag(el, "img")) {
      if (const std::string* alt = el.attr("alt"); alt && !alt->empty()) text(*alt, c);
    }
    for (const Child& ch : el.children) {
      if (ch.is_text) text(doc_.texts[ch.index], c);
      else walk(ch.index, c, list_depth + (list ? 1 : 0));
    }
    if (list) counters_.pop_back();
    if (block) {
      pending_bottom_ = std::max(pending_bottom_, c.margin_bottom);
      if (line_started_) {
        end_line();
      } else {
        pending_top_ = std::max(pending_top_, pending_bottom_);
        pending_bottom_ = 0;
      }
      blocks_.pop_back();
    }
    el.end = {line_no_, col_};
    if (state >= 0) end_state((*states_)[state]);
  }

  std::uint64_t open_blocks_hash() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::int64_t v) {
      h ^= static_cast<std::uint64_t>(v);
      h *= 1099511628211ull;
    };
    for (const Block& b : blocks_) {
      mix(b.left);
      mix(b.indent);
      mix(static_cast<int>(b.align));
      mix(b.first_line);
      mix(b.width);
    }
    mix(-1);
    for (const auto& [ordered, count] : counters_) {
      mix(ordered);
      mix(count);
    }
    return h;
  }

  int begin_state(int e, const Computed& parent, int list_depth) {
    BlockState s;
    s.content_in = out_.content.size();
    s.line_in = line_no_;
    s.top_in = pending_top_;
    s.bottom_in = pending_bottom_;
    s.parent = &parent;
    s.list_depth = list_depth;
    s.open_blocks = open_blocks_hash();
    (*state_of_)[e] = static_cast<int>(states_->size());
    states_->push_back(s);
    return (*state_of_)[e];
  }

  void end_state(BlockState& s) {
    s.content_out = out_.content.size();
    s.line_out = line_no_;
    s.top_out = pending_top_;
    s.bottom_out = pending_bottom_;
    s.space_out = pending_space_;
    s.has_counter = !counters_.empty();
    s.counter_out = s.has_counter ? counters_.back().second : 0;
  }

  // Whether element e or one inside it changed, or lost elements.
  bool touches_change(int e) const {
    // The first change that ends after e starts (an empty one: that lies after it).
    auto it = std::upper_bound(changed_->begin(), changed_->end(), e,
                               [](int at, const std::pair<int, int>& c) { return at < c.second; });
    return it != changed_->end() && it->first <= subtree_end_[e];
  }

  // The state in which element e was reached before, when e is unchanged and was a block
  // reached under the same parent style, at the same depth of lists and inside the same blocks;
  // else null.
  const BlockState* same_block(int e, const Computed& parent, int list_depth) const {
    if (touches_change(e)) return nullptr;
    const int id = (*prev_state_of_)[e];
    if (id < 0) return nullptr;
    const BlockState& was = (*prev_states_)[id];
    if (was.parent != &parent || was.list_depth != list_depth ||
        was.open_blocks != open_blocks_hash())
      return nullptr;
    return &was;
  }

  // An unchanged block (was: its state from same_block) reached in the state it was reached in
  // before gives what it gave: its text and runs are copied, its elements and lines moved to
  // where it now stands.
  bool copy_block(int e, const BlockState& was) {
    if (was.top_in != pending_top_ || was.bottom_in != pending_bottom_ || line_started_)
      return false;
    const long dc = static_cast<long>(out_.content.size()) - static_cast<long>(was.content_in);
    const int dl = line_no_ - was.line_in;
    const std::string& text = prev_->content;
    for (std::size_t r = upper_from(run_starts_, was.content_in, run_hint_) - 1;
         r < prev_->runs.size() && run_starts_[r] < was.content_out; ++r) {
      const std::size_t b = std::max(run_starts_[r], was.content_in);
      const std::size_t end = std::min(run_starts_[r] + prev_->runs[r].text.size(), was.content_out);
      const std::string_view piece(text.data() + b, end - b);
      out_.content.append(piece);
      if (!out_.runs.empty() && out_.runs.back().look == prev_->runs[r].look)
        out_.runs.back().text.append(piece);
      else
        out_.runs.push_back({std::string(piece), prev_->runs[r].look});
    }
    const auto& ls = prev_->line_starts;
    for (auto it = ls.begin() + static_cast<long>(upper_from(ls, was.content_in, line_hint_));
         it != ls.end() && *it <= was.content_out; ++it)
      out_.line_starts.push_back(static_cast<std::size_t>(static_cast<long>(*it) + dc));
    for (int x = e; x <= subtree_end_[e]; ++x) {
      Element& el = doc_.elements[x];
      el.start.line += dl;
      el.end.line += dl;
      if (states_) {
        const int old = (*prev_state_of_)[x];
        if (old < 0) continue;
        BlockState s = (*prev_states_)[old];
        s.content_in = static_cast<std::size_t>(static_cast<long>(s.content_in) + dc);
        s.content_out = static_cast<std::size_t>(static_cast<long>(s.content_out) + dc);
        s.line_in += dl;
        s.line_out += dl;
        (*state_of_)[x] = static_cast<int>(states_->size());
        states_->push_back(s);
      }
    }
    line_no_ = was.line_out + dl;
    col_ = 0;
    pending_top_ = was.top_out;
    pending_bottom_ = was.bottom_out;
    pending_space_ = was.space_out;
    has_text_ = false;
    if (was.has_counter && !counters_.empty()) counters_.back().second = was.counter_out;
    last_look_ = -1;
    return true;
  }

  // The first place in sorted v past x, like upper_bound: the blocks are copied in the order of
  // the text they had, so the search goes on from where the last one ended.
  static std::size_t upper_from(const std::vector<std::size_t>& v, std::size_t x, std::size_t& hint) {
    if (hint > v.size() || (hint > 0 && v[hint - 1] > x)) hint = 0;
    std::size_t lo = hint, hi = hint, step = 1;
    while (hi < v.size() && v[hi] <= x) {
      lo = hi + 1;
      hi += step;
      step *= 2;
    }
    hi = std::min(hi, v.size());
    hint = static_cast<std::size_t>(std::upper_bound(v.begin() + static_cast<long>(lo),
                                                     v.begin() + static_cast<long>(hi), x) -
                                    v.begin());
    return hint;
  }

  void mark_hidden(int e) {
    for (const Child& ch : doc_.elements[e].children)
      if (!ch.is_text) {
        doc_.elements[ch.index].start = doc_.elements[ch.index].end = {line_no_, col_};
        mark_hidden(ch.index);
      }
  }

  Document& doc_;
  Cascade& cascade_;
  const Toolkit& tk_;
  // Taking blocks from the layout before: it, its block states, where its runs start, the
  // elements that changed since, and where each element's subtree ends.
  const Layout* prev_ = nullptr;
  const std::vector<int>* prev_state_of_ = nullptr;
  const std::vector<BlockState>* prev_states_ = nullptr;
  std::vector<std::size_t> run_starts_;
  std::size_t run_hint_ = 0, line_hint_ = 0;  // where the last copied block's searches ended
  const std::vector<std::pair<int, int>>* changed_ = nullptr;
  std::vector<int> subtree_end_;
  // Recording this layout's block states.
  std::vector<int>* state_of_ = nullptr;
  std::vector<BlockState>* states_ = nullptr;
  int line_width_ = -1;
  Layout out_;
  std::unordered_map<std::string, int> look_ids_;
  int last_look_ = -1;
  std::vector<Block> blocks_;
  std::vector<Pending> line_;
  std::vector<std::pair<bool, int>> counters_;  // (ordered, count) per open list
  Look line_props_;
  bool line_started_ = false, has_text_ = false, pending_space_ = false;
  int line_no_ = 1, col_ = 0;
  double pending_top_ = 0, pending_bottom_ = 0;
};

}  // namespace

std::string Look::key() const {
  std::string k;
  k.reserve(96);
  k += family;
  k += '|';
  k += std::to_string(size);
  k += bold ? 'B' : '-';
  k += italic ? 'I' : '-';
  k += underline ? 'U' : '-';
  k += strike ? 'S' : '-';
  k += '|';
  k += color;
  k += '|';
  k += background;
  k += '|';
  for (int v : {offset, lmargin1, lmargin2, spacing1, spacing3, static_cast<int>(align)}) {
    k += std::to_string(v);
    k += ',';
  }
  return k;
}

Layout layout(Document& doc, const std::vector<Rule>& rules, const Toolkit& tk) {
  Cascade cascade(rules, tk);
  Builder b(doc, cascade, tk);
  return b.run();
}

Layout layout(Document& doc, const std::vector<Rule>& rules, const Toolkit& tk, LayoutMemo& memo,
              const Layout* previous) {
  LayoutMemo::Impl& m = *memo.impl_;
  std::vector<std::string> texts;
  texts.reserve(rules.size());
  for (const Rule& r : rules) texts.push_back(rule_text(r));
  const bool reuse = m.ok && previous && m.cascade && texts == m.rule_texts &&
                     m.state_of.size() == doc.elements.size();
  if (!reuse) {
    m.rules = rules;
    m.rule_texts = std::move(texts);
    m.tk = tk;
    m.cascade = std::make_unique<Cascade>(m.rules, m.tk);
    m.changed = {{0, static_cast<int>(doc.elements.size())}};
  }
  std::vector<int> state_of;
  std::vector<BlockState> states;
  states.reserve(m.states.size());
  Builder b(doc, *m.cascade, m.tk);
  if (reuse) b.take_from(*previous, m.state_of, m.states, m.changed);
  b.record_into(state_of, states);
  Layout out = b.run();
  m.state_of = std::move(state_of);
  m.states = std::move(states);
  // Until the next change, nothing changed.
  m.changed.clear();
  m.ok = true;
  return out;
}

int tcl_positions(std::string_view s) {
  int n = 0;
  for (unsigned char c : s) {
    if ((c & 0xC0) != 0x80) ++n;
    if (c >= 0xF0) ++n;
  }
  return n;
}

std::size_t byte_at_col(std::string_view line, int col) {
  return text::tcl_byte_offset(line, static_cast<std::size_t>(std::max(col, 0)));
}

}  // namespace htmlview::page
