// From page bytes to the view's element tree, through libxml2's forgiving HTML parser.
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <memory>
#include <optional>

#include "support/htmlview/page.h"

namespace htmlview::page {
namespace {

// libxml2 gives up on bytes that are not UTF-8 (and on NUL), so they become U+FFFD first.
std::string repair_utf8(std::string_view s) {
  static const char replacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0, n = s.size();
  auto cont = [&](std::size_t k) {
    return k < n && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80;
  };
  while (i < n) {
    // Runs of plain ASCII go over in one piece.
    std::size_t j = i;
    while (j < n && static_cast<unsigned char>(s[j]) < 0x80 && s[j] != 0) ++j;
    if (j > i) {
      out.append(s.substr(i, j - i));
      i = j;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    if (c == 0) {
      len = 0;
    } else if (c < 0x80) {
      len = 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = cont(i + 1) ? 2 : 0;
    } else if (c >= 0xE0 && c <= 0xEF) {
      if (cont(i + 1) && cont(i + 2)) {
        unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
        bool overlong = c == 0xE0 && c1 < 0xA0;
        bool surrogate = c == 0xED && c1 >= 0xA0;
        len = overlong || surrogate ? 0 : 3;
      }
    } else if (c >= 0xF0 && c <= 0xF4) {
      if (cont(i + 1) && cont(i + 2) && cont(i + 3)) {
        unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
        bool overlong = c == 0xF0 && c1 < 0x90;
        bool too_big = c == 0xF4 && c1 >= 0x90;
        len = overlong || too_big ? 0 : 4;
      }
    }
    if (len == 0) {
      out += replacement;
      ++i;
    } else {
      out.append(s.substr(i, len));
      i += len;
    }
  }
  return out;
}

// Pages nested deeper than this are flattened into the deepest element kept.
constexpr int max_depth = 200;

// Start tags of blocks, which end an open paragraph with everything still open inside it, as
// browsers do. libxml2 ends a paragraph only when it is the innermost element: in
// `<p><span>heading<div>...` (a preview entry with sub-entries) it would keep the span and the
// paragraph open around the rest of the page, nesting every later entry deeper.
bool ends_paragraph(std::string_view t) {
  static const std::unordered_set<std::string_view> tags = {
      "address", "article", "aside", "blockquote", "center", "details", "dialog", "dir", "div",
      "dl", "fieldset", "figcaption", "figure", "footer", "header", "hgroup", "main", "menu",
      "nav", "ol", "p", "section", "summary", "ul", "h1", "h2", "h3", "h4", "h5", "h6", "pre",
      "listing", "form", "table", "hr", "xmp", "li", "dd", "dt"};
  return tags.count(t) > 0;
}
// Elements that a paragraph outside them is not closed through.
bool paragraph_scope_boundary(std::string_view t) {
  return t == "html" || t == "table" || t == "td" || t == "th" || t == "caption" ||
         t == "button" || t == "object" || t == "applet" || t == "marquee" || t == "template";
}

// Builds the tree straight from the parser's SAX events: no libxml2 tree is made and freed,
// which halves the time of a big preview page. The HTML parser reports every element it
// closes implicitly, so start and end events always pair; an element that a block ended early
// stays on the parser's stack, closed, until the parser ends it too.
class Converter {
 public:
  explicit Converter(Document& doc) : doc_(doc) {}

  void start(const char* name, const char** atts) {
    std::string_view tag = name ? name : "";
    if (ends_paragraph(tag)) end_open_paragraph();
    int parent = current();
    int depth = parent >= 0 ? depth_[parent] + 1 : 1;
    if (depth > max_depth) {
      stack_.push_back({-1, parent});
      return;
    }
    int me = static_cast<int>(doc_.elements.size());
    doc_.elements.emplace_back();
    depth_.push_back(depth);
    Element& el = doc_.elements.back();
    el.parent = parent;
    // The HTML parser gives element and attribute names in lower case already.
    el.tag = tag;
    std::size_t count = 0;
    for (const char** a = atts; a && a[0]; a += 2) ++count;
    el.attrs.reserve(count);
    for (const char** a = atts; a && a[0]; a += 2) el.attrs.emplace_back(a[0], a[1] ? a[1] : "");
    if (const std::string* id = el.attr("id")) {
      el.id = *id;
      if (!el.id.empty()) doc_.by_id.emplace(el.id, me);
    }
    if (const std::string* cls = el.attr("class")) split_classes(*cls, el.classes);
    if (parent >= 0) doc_.elements[parent].children.push_back({false, me});
    stack_.push_back({me, me});
    last_text_ = -1;
    if (el.tag == "style") mode_ = Mode::style;
    else if (el.tag == "script") mode_ = Mode::skip;
    else if (el.tag == "title") mode_ = Mode::title;
  }

  void end() {
    if (stack_.empty()) return;
    int me = stack_.back().element;
    stack_.pop_back();
    last_text_ = -1;
    if (me >= 0 && mode_ != Mode::normal) {
      const std::string& t = doc_.elements[me].tag;
      if (t == "style" || t == "script" || t == "title") {
        if (t == "style") doc_.style_text += "\n";
        if (t == "title") title_done_ = true;
        mode_ = Mode::normal;
      }
    }
  }

  void characters(const char* ch, int len) {
    if (len <= 0) return;
    switch (mode_) {
      case Mode::style: doc_.style_text.append(ch, len); return;
      case Mode::skip: return;
      case Mode::title:
        if (!title_done_) doc_.title.append(ch, len);
        return;
      case Mode::normal: break;
    }
    int me = current();
    if (me < 0) return;
    if (last_text_ >= 0) {
      doc_.texts[last_text_].append(ch, len);
      return;
    }
    last_text_ = static_cast<int>(doc_.texts.size());
    doc_.texts.emplace_back(ch, len);
    doc_.elements[me].children.push_back({true, last_text_});
  }

 private:
  enum class Mode { normal, style, skip, title };
  struct Open {
    int element;  // -1 for one flattened away
    int holder;   // the element that takes new children while this one is innermost
  };
  int current() const { return stack_.empty() ? -1 : stack_.back().holder; }

  void end_open_paragraph() {
    int p = current();
    for (; p >= 0; p = doc_.elements[p].parent) {
      const std::string& t = doc_.elements[p].tag;
      if (t == "p") break;
      if (paragraph_scope_boundary(t)) return;
    }
    if (p < 0) return;
    // Everything from the paragraph up stays on the parser's stack, but takes no more children.
    std::size_t k = stack_.size();
    while (k > 0 && stack_[k - 1].element != p) --k;
    if (k == 0) return;
    const int outside = doc_.elements[p].parent;
    for (std::size_t j = k - 1; j < stack_.size(); ++j) stack_[j].holder = outside;
    last_text_ = -1;
  }

  static std::string lower(const char* s) {
    std::string r = s ? s : "";
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
  }
  static void split_classes(const std::string& s, std::vector<std::string>& out) {
    std::size_t i = 0;
    while (i < s.size()) {
      while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      std::size_t b = i;
      while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      if (i > b) out.push_back(s.substr(b, i - b));
    }
  }
  Document& doc_;
  std::vector<Open> stack_;  // the parser's open elements
  std::vector<int> depth_;   // of every element: 1 for the root
  int last_text_ = -1;      // the text child that further characters extend
  Mode mode_ = Mode::normal;
  bool title_done_ = false;
};

// The parser may reset the context's user data, so the converter is found through this.
thread_local Converter* current_converter = nullptr;

void on_start(void*, const xmlChar* name, const xmlChar** atts) {
  current_converter->start(reinterpret_cast<const char*>(name), reinterpret_cast<const char**>(atts));
}
void on_end(void*, const xmlChar*) { current_converter->end(); }
void on_characters(void*, const xmlChar* ch, int len) {
  current_converter->characters(reinterpret_cast<const char*>(ch), len);
}

struct CtxtFree {
  void operator()(htmlParserCtxtPtr c) const {
    if (c->myDoc) xmlFreeDoc(c->myDoc);
    c->myDoc = nullptr;
    htmlFreeParserCtxt(c);
  }
};

// ---- The direct reader ----
// Our own pages (the preview above all) are big and regular: a reader of the plain forms they
// use builds the same tree several times faster than libxml2. It hands the converter the very
// events libxml2's HTML parser would: where that parser closes elements of its own accord (a
// start tag closing the open <p>, an end tag closing the elements above it, empty elements),
// libxml2 itself is asked once, with a tiny page, and the answer is kept. Anything else
// (declarations, unquoted or repeated attributes, unknown entities, text where the parser would
// imply elements, control characters, ...) makes the reader give up, and the page goes through
// libxml2 as a whole.

// The SAX events libxml2's HTML parser gives for a small page, as words: "+tag", "-tag", "'text".
class Recorder {
 public:
  static std::vector<std::string> events(const std::string& html) {
    Recorder r;
    std::unique_ptr<htmlParserCtxt, CtxtFree> ctxt(htmlNewParserCtxt());
    if (!ctxt || !ctxt->sax) return {};
    htmlSAXHandler* sax = ctxt->sax;
    sax->startDocument = nullptr;
    sax->endDocument = nullptr;
    sax->startElement = [](void*, const xmlChar* name, const xmlChar**) {
      recorder->out_.push_back("+" + std::string(reinterpret_cast<const char*>(name)));
    };
    sax->endElement = [](void*, const xmlChar* name) {
      recorder->out_.push_back("-" + std::string(reinterpret_cast<const char*>(name)));
    };
    sax->characters = [](void*, const xmlChar* ch, int len) {
      recorder->out_.push_back("'" + std::string(reinterpret_cast<const char*>(ch), len));
    };
    sax->cdataBlock = sax->characters;
    sax->ignorableWhitespace = sax->characters;
    sax->comment = nullptr;
    sax->processingInstruction = nullptr;
    sax->internalSubset = nullptr;
    sax->warning = nullptr;
    sax->error = nullptr;
    sax->initialized = 1;
    Recorder* outer = recorder;
    recorder = &r;
    htmlCtxtReadMemory(ctxt.get(), html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                       HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                           HTML_PARSE_NONET);
    recorder = outer;
    return std::move(r.out_);
  }

 private:
  static inline thread_local Recorder* recorder = nullptr;
  std::vector<std::string> out_;
};

// 1 yes, 0 no, -1 libxml2 answered in a way the reader does not follow.
using Answer = signed char;

// The events of a probe page after the first "+tag" event of `after`.
std::vector<std::string> events_after(const std::string& html, const std::string& after) {
  std::vector<std::string> ev = Recorder::events(html);
  auto it = std::find(ev.begin(), ev.end(), "+" + after);
  if (it == ev.end()) return {};
  return std::vector<std::string>(it + 1, ev.end());
}

// Whether the start tag `next` closes the open element `open`.
Answer start_closes(const std::string& open, const std::string& next) {
  static thread_local std::map<std::pair<std::string, std::string>, Answer> known;
  auto key = std::make_pair(open, next);
  if (auto it = known.find(key); it != known.end()) return it->second;
  std::vector<std::string> ev = events_after("<html><body><" + open + "><" + next + ">", open);
  Answer a = -1;
  if (!ev.empty() && ev[0] == "+" + next) a = 0;
  else if (ev.size() >= 2 && ev[0] == "-" + open && ev[1] == "+" + next) a = 1;
  known.emplace(key, a);
  return a;
}

// Whether the end tag of `target` closes the element `inner` open inside it.
Answer end_closes(const std::string& inner, const std::string& target) {
  static thread_local std::map<std::pair<std::string, std::string>, Answer> known;
  auto key = std::make_pair(inner, target);
  if (auto it = known.find(key); it != known.end()) return it->second;
  const std::string opening = target == "body" ? "" : "<" + target + ">";
  std::vector<std::string> ev =
      events_after("<html><body>" + opening + "<" + inner + "></" + target + ">z", inner);
  Answer a = -1;
  if (!ev.empty() && ev[0] == "'z") a = 0;
  else if (ev.size() >= 2 && ev[0] == "-" + inner && ev[1] == "-" + target) a = 1;
  known.emplace(key, a);
  return a;
}

// Whether an element has no content (its start tag is its end).
Answer is_empty_element(const std::string& name) {
  static thread_local std::map<std::string, Answer> known;
  if (auto it = known.find(name); it != known.end()) return it->second;
  std::vector<std::string> ev = events_after("<html><body><" + name + ">z", name);
  Answer a = -1;
  if (!ev.empty() && ev[0] == "'z") a = 0;
  else if (ev.size() >= 2 && ev[0] == "-" + name && ev[1] == "'z") a = 1;
  known.emplace(name, a);
  return a;
}

void append_utf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool lower_alpha(char c) { return c >= 'a' && c <= 'z'; }
bool name_char(char c) { return lower_alpha(c) || (c >= '0' && c <= '9'); }
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Whether any byte of s is a control character other than tab and line feed, which libxml2
// drops or reads otherwise. Eight bytes at a time: the page is megabytes of plain text.
bool has_control_chars(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    // A byte below 0x20 leaves its high bit set in (w - 0x20..) & ~w.
    if (((w - ones * 0x20) & ~w & highs) == 0) continue;
    for (std::size_t k = i; k < i + 8; ++k) {
      unsigned char c = static_cast<unsigned char>(s[k]);
      if (c < 0x20 && c != '\t' && c != '\n') return true;
    }
  }
  for (; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 && c != '\t' && c != '\n') return true;
  }
  return false;
}

// Room for the elements and texts of a page, counted from its start tags: a preview page has
// hundreds of thousands, and growing the tables step by step moves them again and again.
void reserve_for(std::string_view s, Document& doc) {
  std::size_t tags = 0;
  const char* p = s.data();
  const char* end = p + s.size();
  while (const void* lt = std::memchr(p, '<', static_cast<std::size_t>(end - p))) {
    p = static_cast<const char*>(lt) + 1;
    if (p < end && *p != '/' && *p != '!') ++tags;
  }
  doc.elements.reserve(tags + 8);
  doc.texts.reserve(tags + 8);
  doc.by_id.reserve(tags / 2 + 8);
}

class DirectReader {
 public:
  DirectReader(std::string_view s, Converter& conv) : s_(s), conv_(conv) {
    html_ = id_of("html");
    head_ = id_of("head");
    body_ = id_of("body");
    for (const char* t : {"title", "style", "script", "meta", "link", "base"})
      head_ok_.push_back(id_of(t));
    style_ = id_of("style");
    script_ = id_of("script");
  }

  bool run() {
    if (has_control_chars(s_)) return false;
    if (s_.find("\xEF\xBF\xBE") != std::string_view::npos ||
        s_.find("\xEF\xBF\xBF") != std::string_view::npos)
      return false;
    const std::size_t n = s_.size();
    const char* base = s_.data();
    while (i_ < n) {
      char c = s_[i_];
      if (c == '<') {
        char d = i_ + 1 < n ? s_[i_ + 1] : '\0';
        bool ok = d == '/' ? end_tag() : d == '!' ? comment() : lower_alpha(d) ? start_tag() : false;
        if (!ok) return false;
      } else if (c == '&') {
        if (!entity(text_, false)) return false;
      } else {
        const void* lt = std::memchr(base + i_, '<', n - i_);
        std::size_t j = lt ? static_cast<const char*>(lt) - base : n;
        if (const void* amp = std::memchr(base + i_, '&', j - i_))
          j = static_cast<const char*>(amp) - base;
        text_.append(base + i_, j - i_);
        i_ = j;
      }
    }
    if (!flush()) return false;
    while (!open_.empty()) {
      conv_.end();
      open_.pop_back();
    }
    return seen_html_;
  }

 private:
  int id_of(std::string_view name) {
    // A page uses a few dozen names: a look along them is quicker than hashing each tag.
    if (names_of_ids_.size() <= 64) {
      for (std::size_t k = 0; k < names_of_ids_.size(); ++k)
        if (names_of_ids_[k].size() == name.size() && names_of_ids_[k] == name)
          return static_cast<int>(k);
    }
    auto it = ids_.find(name);
    if (it != ids_.end()) return it->second;
    const int id = static_cast<int>(names_of_ids_.size());
    names_of_ids_.emplace_back(name);
    ids_.emplace(names_of_ids_.back(), id);
    empty_.push_back(-2);
    return id;
  }
  const std::string& name_of(int id) const { return names_of_ids_[id]; }
  bool top_is(int id) const { return !open_.empty() && open_.back() == id; }

  Answer starts_close(int open, int next) {
    const std::uint64_t key = static_cast<std::uint64_t>(open) << 32 | static_cast<unsigned>(next);
    auto it = start_closes_.find(key);
    if (it != start_closes_.end()) return it->second;
    Answer a = start_closes(name_of(open), name_of(next));
    start_closes_.emplace(key, a);
    return a;
  }
  Answer empty(int id) {
    if (empty_[id] == -2) empty_[id] = is_empty_element(name_of(id));
    return empty_[id];
  }

  // Hands over the text read since the last tag. Text outside the body's elements other than
  // white space would make libxml2 imply elements.
  bool flush() {
    if (text_.empty()) return true;
    if (open_.empty() || top_is(html_) || top_is(head_)) {
      if (had_entity_) return false;
      for (char c : text_)
        if (!blank(c)) return false;
    }
    conv_.characters(text_.data(), static_cast<int>(text_.size()));
    text_.clear();
    had_entity_ = false;
    return true;
  }

  // &#NNN; &#xHH; &name; (and &#NNN without its semicolon, as the HTML parser takes it).
  bool entity(std::string& out, bool in_attr) {
    const std::size_t n = s_.size();
    std::size_t j = i_ + 1;
    had_entity_ = true;
    if (j < n && s_[j] == '#') {
      ++j;
      bool hex = j < n && (s_[j] == 'x' || s_[j] == 'X');
      if (hex) ++j;
      std::size_t b = j;
      unsigned long v = 0;
      while (j < n && j - b < 8 &&
             (std::isdigit(static_cast<unsigned char>(s_[j])) ||
              (hex && std::isxdigit(static_cast<unsigned char>(s_[j]))))) {
        v = v * (hex ? 16 : 10) +
            (std::isdigit(static_cast<unsigned char>(s_[j]))
                 ? s_[j] - '0'
                 : std::tolower(static_cast<unsigned char>(s_[j])) - 'a' + 10);
        ++j;
      }
      if (j == b || j - b >= 8) return false;
      if (j < n && s_[j] == ';') ++j;
      else if (in_attr || hex || (j < n && std::isalnum(static_cast<unsigned char>(s_[j]))))
        return false;
      bool ok = v == 0x9 || v == 0xA || (v >= 0x20 && v < 0x80) || (v >= 0xA0 && v <= 0xD7FF) ||
                (v >= 0xE000 && v <= 0xFFFD) || (v >= 0x10000 && v <= 0x10FFFF);
      if (!ok) return false;
      append_utf8(out, static_cast<unsigned>(v));
      i_ = j;
      return true;
    }
    std::size_t b = j;
    while (j < n && std::isalnum(static_cast<unsigned char>(s_[j]))) ++j;
    if (j == b || j >= n || s_[j] != ';') return false;
    std::string name(s_.substr(b, j - b));
    const htmlEntityDesc* e = htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.c_str()));
    if (!e) return false;
    append_utf8(out, e->value);
    i_ = j + 1;
    return true;
  }

  bool comment() {
    if (s_.compare(i_, 4, "<!--") != 0) return false;
    std::size_t end = s_.find("-->", i_ + 4);
    if (end == std::string_view::npos) return false;
    if (s_.substr(i_ + 4, end - i_ - 4).find("--") != std::string_view::npos) return false;
    if (s_[i_ + 4] == '>' || s_.compare(i_ + 4, 2, "->") == 0) return false;
    i_ = end + 3;
    return true;
  }

  // A tag name at i_, as its id; -1 when there is none.
  int read_name() {
    std::size_t b = i_;
    if (i_ >= s_.size() || !lower_alpha(s_[i_])) return -1;
    while (i_ < s_.size() && name_char(s_[i_])) ++i_;
    return id_of(s_.substr(b, i_ - b));
  }

  bool start_tag() {
    ++i_;
    const int tag = read_name();
    if (tag < 0) return false;
    const std::size_t n = s_.size();
    const char* base = s_.data();
    std::size_t count = 0;
    bool self_close = false;
    while (true) {
      bool spaced = false;
      while (i_ < n && blank(s_[i_])) {
        ++i_;
        spaced = true;
      }
      if (i_ >= n) return false;
      if (s_[i_] == '>') {
        ++i_;
        break;
      }
      if (s_[i_] == '/' && i_ + 1 < n && s_[i_ + 1] == '>') {
        i_ += 2;
        self_close = true;
        break;
      }
      if (!spaced) return false;
      if (count == attr_names_.size()) {
        attr_names_.emplace_back();
        attr_values_.emplace_back();
      }
      std::string& an = attr_names_[count];
      std::string& av = attr_values_[count];
      std::size_t b = i_;
      while (i_ < n && (name_char(s_[i_]) || s_[i_] == '_' || s_[i_] == '-')) ++i_;
      if (i_ == b || !lower_alpha(s_[b])) return false;
      an.assign(base + b, i_ - b);
      for (std::size_t k = 0; k < count; ++k)
        if (attr_names_[k] == an) return false;
      if (i_ + 1 >= n || s_[i_] != '=' || (s_[i_ + 1] != '"' && s_[i_ + 1] != '\'')) return false;
      const char q = s_[i_ + 1];
      i_ += 2;
      av.clear();
      while (true) {
        const void* qp = std::memchr(base + i_, q, n - i_);
        if (!qp) return false;
        std::size_t j = static_cast<const char*>(qp) - base;
        if (std::memchr(base + i_, '<', j - i_)) return false;
        const void* amp = std::memchr(base + i_, '&', j - i_);
        std::size_t k = amp ? static_cast<const char*>(amp) - base : j;
        av.append(base + i_, k - i_);
        i_ = k;
        if (k == j) break;
        if (!entity(av, true)) return false;
      }
      ++i_;
      ++count;
    }
    if (!flush()) return false;
    // Where the element may stand: the page's own <html>, <head> and <body>, the head's usual
    // elements, and anything inside the body.
    if (tag == html_) {
      if (seen_html_ || !open_.empty()) return false;
      seen_html_ = true;
    } else if (open_.empty()) {
      return false;
    } else if (tag == head_) {
      if (!top_is(html_) || seen_head_ || seen_body_) return false;
      seen_head_ = true;
    } else if (tag == body_) {
      if (!top_is(html_) || seen_body_) return false;
      seen_body_ = true;
    } else if (top_is(html_)) {
      return false;
    } else if (top_is(head_)) {
      if (std::find(head_ok_.begin(), head_ok_.end(), tag) == head_ok_.end()) return false;
    } else if (!seen_body_) {
      return false;
    } else {
      while (!open_.empty()) {
        Answer a = starts_close(open_.back(), tag);
        if (a < 0) return false;
        if (a == 0) break;
        const int top = open_.back();
        if (top == body_ || top == html_ || top == head_) return false;
        conv_.end();
        open_.pop_back();
      }
      if (open_.empty()) return false;
    }
    const bool frame = tag == html_ || tag == head_ || tag == body_;
    Answer is_empty = frame ? 0 : empty(tag);
    if (is_empty < 0) return false;
    attr_ptrs_.clear();
    for (std::size_t k = 0; k < count; ++k) {
      attr_ptrs_.push_back(attr_names_[k].c_str());
      attr_ptrs_.push_back(attr_values_[k].c_str());
    }
    attr_ptrs_.push_back(nullptr);
    attr_ptrs_.push_back(nullptr);
    conv_.start(name_of(tag).c_str(), attr_ptrs_.data());
    if (self_close || is_empty == 1) {
      conv_.end();
      return true;
    }
    open_.push_back(tag);
    if (tag == style_ || tag == script_) {
      // Raw text up to its own end tag, which the main loop then reads.
      const std::string& name = name_of(tag);
      std::size_t end = s_.find("</", i_);
      if (end == std::string_view::npos || s_.compare(end + 2, name.size(), name) != 0) return false;
      if (end > i_) conv_.characters(s_.data() + i_, static_cast<int>(end - i_));
      i_ = end;
    }
    return true;
  }

  bool end_tag() {
    i_ += 2;
    const int tag = read_name();
    if (tag < 0) return false;
    while (i_ < s_.size() && blank(s_[i_])) ++i_;
    if (i_ >= s_.size() || s_[i_] != '>') return false;
    ++i_;
    if (!flush()) return false;
    if (top_is(tag)) {
      conv_.end();
      open_.pop_back();
      return true;
    }
    auto at = std::find(open_.rbegin(), open_.rend(), tag);
    if (at == open_.rend()) {
      // An end tag of nothing open is dropped; one of an empty element is not.
      return empty(tag) == 0;
    }
    std::size_t target = open_.size() - 1 - static_cast<std::size_t>(at - open_.rbegin());
    for (std::size_t k = target + 1; k < open_.size(); ++k) {
      Answer a = end_closes(name_of(open_[k]), name_of(tag));
      if (a < 0) return false;
      if (a == 0) return true;  // libxml2 ignores the end tag
    }
    while (open_.size() > target) {
      conv_.end();
      open_.pop_back();
    }
    return true;
  }

  std::string_view s_;
  Converter& conv_;
  std::size_t i_ = 0;
  std::string text_;
  bool had_entity_ = false;
  // Tag names as small numbers, so that the stack and the answers of libxml2 are cheap to use.
  std::deque<std::string> names_of_ids_;
  std::unordered_map<std::string_view, int> ids_;
  std::unordered_map<std::uint64_t, Answer> start_closes_;
  std::vector<Answer> empty_;  // -2: not asked yet
  int html_, head_, body_, style_, script_;
  std::vector<int> head_ok_;
  std::vector<int> open_;
  std::vector<std::string> attr_names_, attr_values_;
  std::vector<const char*> attr_ptrs_;
  bool seen_html_ = false, seen_head_ = false, seen_body_ = false;
};

bool needs_repair(std::string_view s) {
  std::size_t i = 0, n = s.size();
  while (i < n) {
    // Plain ASCII without NUL, eight bytes at a time.
    if (i + 8 <= n) {
      std::uint64_t w;
      std::memcpy(&w, s.data() + i, 8);
      constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
      if ((w & highs) == 0 && ((w - ones) & ~w & highs) == 0) {
        i += 8;
        continue;
      }
    }
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == 0) return true;
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (len == 0 || i + len > n) return true;
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return true;
    unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) || (c == 0xF0 && c1 < 0x90) ||
        (c == 0xF4 && c1 >= 0x90))
      return true;
    i += len;
  }
  return false;
}

Document parse_with_libxml(std::string_view clean) {
  Document doc;
  // The parser takes an int size; a page beyond that is cut rather than refused.
  int size = clean.size() > 0x7fffffff ? 0x7fffffff : static_cast<int>(clean.size());
  std::unique_ptr<htmlParserCtxt, CtxtFree> ctxt(htmlNewParserCtxt());
  if (!ctxt || !ctxt->sax) return doc;
  htmlSAXHandler* sax = ctxt->sax;
  sax->startDocument = nullptr;
  sax->endDocument = nullptr;
  sax->startElement = on_start;
  sax->endElement = on_end;
  sax->characters = on_characters;
  sax->cdataBlock = on_characters;
  sax->ignorableWhitespace = on_characters;
  sax->comment = nullptr;
  sax->processingInstruction = nullptr;
  sax->internalSubset = nullptr;
  sax->warning = nullptr;
  sax->error = nullptr;
  sax->initialized = 1;
  Converter conv(doc);
  current_converter = &conv;
  htmlCtxtReadMemory(ctxt.get(), clean.data(), size, nullptr, "UTF-8",
                     HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  current_converter = nullptr;
  return doc;
}

// The page as both readers take it: valid UTF-8, and never empty.
std::string_view cleaned(std::string_view html, std::string& store) {
  std::string_view clean = html;
  if (needs_repair(html)) {
    store = repair_utf8(html);
    clean = store;
  }
  if (clean.find_first_not_of(" \t\r\n") == std::string_view::npos) clean = "<html><body></body></html>";
  return clean;
}

}  // namespace

std::optional<Document> parse_plain_html(std::string_view html) {
  std::string store;
  std::string_view clean = cleaned(html, store);
  Document doc;
  reserve_for(clean, doc);
  Converter conv(doc);
  if (!DirectReader(clean, conv).run()) return std::nullopt;
  return doc;
}

Document parse_html_forgiving(std::string_view html) {
  std::string store;
  return parse_with_libxml(cleaned(html, store));
}

Document parse_html(std::string_view html) {
  std::string store;
  std::string_view clean = cleaned(html, store);
  {
    Document doc;
    reserve_for(clean, doc);
    Converter conv(doc);
    if (DirectReader(clean, conv).run()) return doc;
  }
  return parse_with_libxml(clean);
}

}  // namespace htmlview::page
