// From page bytes to the view's element tree, through libxml2's forgiving HTML parser.
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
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

// The open entries of a state, outermost first.
std::vector<int> open_chain(const std::vector<OpenEntry>& log, int top) {
  std::vector<int> chain;
  for (int n = top; n >= 0; n = log[n].below) chain.push_back(n);
  std::reverse(chain.begin(), chain.end());
  return chain;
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
      push(-1, parent);
      return;
    }
    int me = element_count();
    depth_.push_back(depth);
    if (spare_ && !spare_->elements.empty()) {
      // An element of the part read before, its strings and lists kept for their room.
      doc_.elements.push_back(std::move(spare_->elements.back()));
      spare_->elements.pop_back();
      Element& el = doc_.elements.back();
      el.id.clear();
      el.classes.clear();
      el.children.clear();
      el.start = el.end = Pos{};
      el.block = false;
    } else {
      doc_.elements.emplace_back();
    }
    Element& el = doc_.elements.back();
    el.parent = parent;
    // The HTML parser gives element and attribute names in lower case already.
    el.tag = tag;
    std::size_t count = 0;
    for (const char** a = atts; a && a[0]; a += 2) ++count;
    el.attrs.reserve(count);
    count = 0;
    for (const char** a = atts; a && a[0]; a += 2, ++count) {
      const char* value = a[1] ? a[1] : "";
      if (count < el.attrs.size()) {
        el.attrs[count].first.assign(a[0]);
        el.attrs[count].second.assign(value);
      } else {
        el.attrs.emplace_back(a[0], value);
      }
    }
    el.attrs.resize(count);
    if (const std::string* id = el.attr("id")) {
      el.id = *id;
      if (!el.id.empty()) doc_.by_id.add(el.id, me);
    }
    if (const std::string* cls = el.attr("class")) split_classes(*cls, el.classes);
    if (parent >= 0) element(parent).children.push_back({false, me});
    push(me, me);
    last_text_ = -1;
    const std::string_view t = el.tag;
    if (t == "style") mode_ = Mode::style;
    else if (t == "script") mode_ = Mode::skip;
    else if (t == "title") mode_ = Mode::title;
  }

  void end() {
    if (stack_.empty()) return;
    int me = stack_.back().element;
    if (me < 0) --flattened_;
    stack_.pop_back();
    if (log_) node_of_.pop_back();
    last_text_ = -1;
    if (me >= 0 && mode_ != Mode::normal) {
      const std::string& t = element(me).tag;
      if (t == "style" || t == "script" || t == "title") {
        if (t == "style") doc_.style_text += "\n";
        if (t == "title") title_done_ = true;
        mode_ = Mode::normal;
      }
    }
  }

  // Elements and texts no longer wanted (those of a part read again), which new ones take the
  // place of: their strings and lists keep their room, and neither they nor the new ones go to
  // the heap and back.
  void recycle(Document* spare) { spare_ = spare; }
  // Keeps every state of the open elements in log, so that a read point can name its state by
  // one entry of it.
  void keep_open_log(std::vector<OpenEntry>* log) { log_ = log; }
  // A read again of part of a page whose elements, texts and log entries from ea, ta and na on
  // stay where they are while it reads: what it reads goes after them, numbered as it will
  // stand once the part is put in place of the old one. Number n from the first of each stands
  // `by` further on until then.
  void number_from(int ea, int elements_by, int ta, int texts_by, int na, int entries_by) {
    element_from_ = ea, element_by_ = elements_by;
    text_from_ = ta, text_by_ = texts_by;
    entry_from_ = na, entry_by_ = entries_by;
  }
  // The element that takes new children (-1: none), the log entry of the innermost open
  // element (-1: none), and whether no element was flattened away (a read point's state is then
  // all in the log).
  int top() const { return current(); }
  int top_entry() const { return node_of_.empty() ? -1 : node_of_.back(); }
  bool none_flattened() const { return flattened_ == 0; }
  std::size_t open_count() const { return stack_.size(); }
  int element_count() const { return static_cast<int>(doc_.elements.size()) - element_by_; }
  int text_count() const { return static_cast<int>(doc_.texts.size()) - text_by_; }
  int entry_count() const { return log_ ? static_cast<int>(log_->size()) - entry_by_ : 0; }
  // Takes up a read inside the body in the state of log entry `top` (its chain down, none
  // flattened away).
  void resume(int top) { resume_keeping(0, top); }
  // The same, keeping the `keep` outermost open elements of the read before, which are the
  // outermost of that state too. Returns the log entries opened above them, outermost first.
  std::vector<int> resume_keeping(std::size_t keep, int top) {
    std::vector<int> added;
    for (int n = top; n >= 0 && (keep == 0 || n != node_of_[keep - 1]); n = entry(n).below)
      added.push_back(n);
    std::reverse(added.begin(), added.end());
    stack_.resize(keep);
    node_of_.resize(keep);
    flattened_ = 0;
    for (int n : added) {
      node_of_.push_back(n);
      stack_.push_back({entry(n).element, entry(n).holder});
    }
    // An element's depth is that of the element it went into, plus one. Depths this converter
    // gave before stand (a read of several places appends to one tree); the rest are found
    // from the elements' parents when asked for.
    depth_.resize(static_cast<std::size_t>(element_count()), 0);
    auto depth_of = [&](int e) {
      if (e < 0 || depth_[e] > 0) return;
      std::vector<int> up;
      for (int x = e; x >= 0 && depth_[x] == 0; x = element(x).parent) up.push_back(x);
      for (std::size_t k = up.size(); k-- > 0;) {
        const int parent = element(up[k]).parent;
        depth_[up[k]] = parent >= 0 ? depth_[parent] + 1 : 1;
      }
    };
    for (std::size_t k = keep; k < stack_.size(); ++k) {
      depth_of(stack_[k].element);
      depth_of(stack_[k].holder);
    }
    last_text_ = -1;
    mode_ = Mode::normal;
    title_done_ = true;
    return added;
  }
  // How many of the open elements stand where the log's state `top` has them, counted from the
  // outermost: the entries of this read's state down from its top that are also in `top`'s
  // chain. Both chains share all below their first shared entry.
  std::size_t shared_open(int top) const {
    for (int n = top; n >= 0; n = entry(n).below) {
      auto at = std::lower_bound(node_of_.begin(), node_of_.end(), n);
      if (at != node_of_.end() && *at == n) return static_cast<std::size_t>(at - node_of_.begin()) + 1;
      if (!node_of_.empty() && n < node_of_.front()) break;
    }
    return 0;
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
      text(last_text_).append(ch, len);
      return;
    }
    last_text_ = text_count();
    if (spare_ && !spare_->texts.empty()) {
      doc_.texts.push_back(std::move(spare_->texts.back()));
      spare_->texts.pop_back();
      doc_.texts.back().assign(ch, static_cast<std::size_t>(len));
    } else {
      doc_.texts.emplace_back(ch, len);
    }
    element(me).children.push_back({true, last_text_});
  }

 private:
  enum class Mode { normal, style, skip, title };
  struct Open {
    int element;  // -1 for one flattened away
    int holder;   // the element that takes new children while this one is innermost
  };
  int current() const { return stack_.empty() ? -1 : stack_.back().holder; }
  Element& element(int e) { return doc_.elements[e >= element_from_ ? e + element_by_ : e]; }
  std::string& text(int t) { return doc_.texts[t >= text_from_ ? t + text_by_ : t]; }
  const OpenEntry& entry(int n) const { return (*log_)[n >= entry_from_ ? n + entry_by_ : n]; }

  void push(int element, int holder) {
    stack_.push_back({element, holder});
    if (element < 0) ++flattened_;
    if (!log_) return;
    log_->push_back({element, holder, node_of_.empty() ? -1 : node_of_.back()});
    node_of_.push_back(entry_count() - 1);
  }

  void end_open_paragraph() {
    int p = current();
    for (; p >= 0; p = element(p).parent) {
      const std::string& t = element(p).tag;
      if (t == "p") break;
      if (paragraph_scope_boundary(t)) return;
    }
    if (p < 0) return;
    // Everything from the paragraph up stays on the parser's stack, but takes no more children.
    std::size_t k = stack_.size();
    while (k > 0 && stack_[k - 1].element != p) --k;
    if (k == 0) return;
    const int outside = element(p).parent;
    for (std::size_t j = k - 1; j < stack_.size(); ++j) {
      stack_[j].holder = outside;
      if (log_) {
        log_->push_back({stack_[j].element, outside, j > 0 ? node_of_[j - 1] : -1});
        node_of_[j] = entry_count() - 1;
      }
    }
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
  Document* spare_ = nullptr;
  // See number_from: by default every number is where it stands.
  int element_from_ = 0, element_by_ = 0, text_from_ = 0, text_by_ = 0, entry_from_ = 0,
      entry_by_ = 0;
  std::vector<Open> stack_;  // the parser's open elements
  std::vector<OpenEntry>* log_ = nullptr;
  std::vector<int> node_of_;  // with a log: the log entry of each open element's state
  int flattened_ = 0;         // open elements flattened away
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
  DirectReader(std::string_view s, Converter& conv, ReadPoints* points = nullptr)
      : s_(s), conv_(conv), points_(points) {
    html_ = id_of("html");
    head_ = id_of("head");
    body_ = id_of("body");
    for (const char* t : {"title", "style", "script", "meta", "link", "base"})
      head_ok_.push_back(id_of(t));
    style_ = id_of("style");
    script_ = id_of("script");
  }

  bool run() {
    if (!readable(s_)) return false;
    return read();
  }

  // Reads from the start tag at `from` inside the body, with the elements named by chain_tags
  // (root first) open, as the converter has them. With a stop, ends at the start tag at byte
  // `stop` once the closings it implies are done, and only there: false when the read passes it
  // otherwise. Without one, reads to the end.
  bool run_from(std::size_t from, const std::vector<std::string>& chain_tags,
                std::optional<std::size_t> stop) {
    return run_from(from, 0, chain_tags, stop);
  }
  // The same, keeping the `keep` outermost open elements of the read before; chain_tags are
  // those opened above them.
  bool run_from(std::size_t from, std::size_t keep, const std::vector<std::string>& chain_tags,
                std::optional<std::size_t> stop) {
    const std::size_t end = stop ? *stop : s_.size();
    if (end > s_.size() || from > end || keep > open_.size() ||
        !readable(s_.substr(from, end - from)))
      return false;
    // A reader may read several places of one page, one after another.
    open_.resize(keep);
    text_.clear();
    had_entity_ = stopped_ = false;
    stop_at_ = std::string_view::npos;
    for (const std::string& t : chain_tags) open_.push_back(id_of(t));
    seen_html_ = seen_head_ = seen_body_ = true;
    i_ = from;
    if (stop) stop_at_ = *stop;
    if (!read()) return false;
    return !stop || stopped_;
  }

 private:
  static bool readable(std::string_view s) {
    return !has_control_chars(s) && s.find("\xEF\xBF\xBE") == std::string_view::npos &&
           s.find("\xEF\xBF\xBF") == std::string_view::npos;
  }

  bool read() {
    const std::size_t n = s_.size();
    const char* base = s_.data();
    while (i_ < n) {
      char c = s_[i_];
      if (c == '<') {
        char d = i_ + 1 < n ? s_[i_ + 1] : '\0';
        bool ok = d == '/' ? end_tag() : d == '!' ? comment() : lower_alpha(d) ? start_tag() : false;
        if (!ok) return false;
        if (stopped_) return true;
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
      if (i_ > stop_at_) return false;
    }
    if (stop_at_ != std::string_view::npos) return false;
    if (!flush()) return false;
    while (!open_.empty()) {
      conv_.end();
      open_.pop_back();
    }
    return seen_html_;
  }

  int id_of(std::string_view name) {
    // Each tag of a page asks for its name: the answer to the name last asked for in its slot
    // of a small table comes first, checked in full.
    if (name.empty()) return find_id(name);
    const std::size_t slot =
        (static_cast<unsigned char>(name.front()) * 31u + name.size() * 7u +
         static_cast<unsigned char>(name.back())) % recent_ids_.size();
    if (const int id = recent_ids_[slot]; id >= 0 && names_of_ids_[id] == name) return id;
    const int id = find_id(name);
    recent_ids_[slot] = id;
    return id;
  }
  int find_id(std::string_view name) {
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
    const std::size_t tag_at = i_;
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
      if (tag_at == stop_at_) {
        stopped_ = true;
        return true;
      }
      if (points_)
        points_->points.push_back({tag_at, conv_.element_count(), conv_.text_count(), conv_.top(),
                                   conv_.top_entry(), conv_.entry_count(),
                                   conv_.none_flattened() && conv_.open_count() == open_.size()});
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
  ReadPoints* points_;
  std::size_t stop_at_ = std::string_view::npos;
  bool stopped_ = false;
  std::size_t i_ = 0;
  std::string text_;
  bool had_entity_ = false;
  // Tag names as small numbers, so that the stack and the answers of libxml2 are cheap to use.
  std::deque<std::string> names_of_ids_;
  std::unordered_map<std::string_view, int> ids_;
  std::array<int, 64> recent_ids_ = filled_with_none();
  static std::array<int, 64> filled_with_none() {
    std::array<int, 64> a;
    a.fill(-1);
    return a;
  }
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

Document parse_html(std::string_view html, ReadPoints* points) {
  std::string store;
  std::string_view clean = cleaned(html, store);
  if (points) *points = {};
  {
    Document doc;
    reserve_for(clean, doc);
    if (points) points->points.reserve(doc.elements.capacity());
    Converter conv(doc);
    if (points) {
      points->open.clear();
      conv.keep_open_log(&points->open);
    }
    if (DirectReader(clean, conv, points).run()) {
      if (points) points->ok = clean.data() == html.data() && clean.size() == html.size();
      return doc;
    }
  }
  if (points) *points = {};
  return parse_with_libxml(clean);
}

namespace {

std::size_t shared_head(std::string_view a, std::string_view b) {
  return equal_bytes(a.data(), b.data(), std::min(a.size(), b.size()), false);
}

std::size_t shared_tail(std::string_view a, std::string_view b, std::size_t limit) {
  return equal_bytes(a.data() + a.size() - limit, b.data() + b.size() - limit, limit, true);
}

// The deepest element that is a or an ancestor of a, and b or an ancestor of b.
int common_holder(const Document& doc, int a, int b) {
  std::vector<int> up;
  for (; a >= 0; a = doc.elements[a].parent) up.push_back(a);
  for (; b >= 0; b = doc.elements[b].parent)
    if (std::find(up.begin(), up.end(), b) != up.end()) return b;
  return -1;
}

// The two read points between which a changed page is read again: a start tag at or before
// the first change and one after the last, both children of the element that holds the change.
// Without a point after it, the page is read from a point before it to the end.
std::pair<std::optional<std::size_t>, std::optional<std::size_t>> reread_span(
    const Document& doc, const std::vector<ReadPoint>& pts, std::size_t head,
    std::size_t old_change_end) {
  auto by_at = [](const ReadPoint& p, std::size_t at) { return p.at < at; };
  // The point before the change must keep its "<" and the letter after it: a start tag still,
  // which ends the text before it as it did.
  if (head < 2) return {};
  auto after_head = std::lower_bound(pts.begin(), pts.end(), head - 1, by_at);
  if (after_head == pts.begin()) return {};
  const std::size_t ia = static_cast<std::size_t>(after_head - pts.begin()) - 1;
  const std::size_t ib = static_cast<std::size_t>(
      std::lower_bound(pts.begin(), pts.end(), old_change_end, by_at) - pts.begin());
  if (ib < pts.size()) {
    // The change may end inside the last child it touches: then the holder's parent is tried.
    for (int holder = common_holder(doc, pts[ia].parent, pts[ib].parent); holder >= 0;
         holder = doc.elements[holder].parent) {
      std::optional<std::size_t> a, b;
      for (std::size_t k = ia + 1; k-- > 0;)
        if (pts[k].parent == holder && pts[k].usable) {
          a = k;
          break;
        }
      for (std::size_t k = ib; a && k < pts.size() && pts[k].parent >= holder; ++k)
        if (pts[k].parent == holder && pts[k].usable) {
          b = k;
          break;
        }
      if (a && b) return {a, b};
    }
  }
  for (std::size_t k = ia + 1; k-- > 0;)
    if (pts[k].usable) return {k, std::nullopt};
  return {};
}

// v holds [a0, a1) of the old part, what follows it up to `end`, and then the new part: the new
// part takes the old one's place, and what followed it moves on by the difference in their
// sizes, each item once.
template <class T>
void put_in_place(std::vector<T>& v, std::size_t a0, std::size_t a1, std::size_t end) {
  const std::size_t old_size = a1 - a0, new_size = v.size() - end;
  const std::size_t both = std::min(old_size, new_size);
  for (std::size_t i = 0; i < both; ++i) v[a0 + i] = std::move(v[end + i]);
  if (new_size > old_size) {
    std::vector<T> rest(std::make_move_iterator(v.begin() + static_cast<long>(end + both)),
                        std::make_move_iterator(v.end()));
    v.resize(end);
    v.insert(v.begin() + static_cast<long>(a1), std::make_move_iterator(rest.begin()),
             std::make_move_iterator(rest.end()));
  } else {
    v.resize(end);
    v.erase(v.begin() + static_cast<long>(a0 + new_size), v.begin() + static_cast<long>(a1));
  }
}

}  // namespace

bool reread_html(Document& doc, ReadPoints& rp, std::string_view old_html, std::string_view new_html,
                 Splice* splice) {
  if (!rp.ok) return false;
  rp.ok = false;
  std::vector<ReadPoint>& pts = rp.points;
  std::vector<OpenEntry>& log = rp.open;
  const std::size_t head = shared_head(old_html, new_html);
  if (head == old_html.size() && head == new_html.size()) {
    const int n = static_cast<int>(doc.elements.size());
    if (splice) *splice = {n, n, n};
    rp.ok = true;
    return true;
  }
  const std::size_t tail =
      shared_tail(old_html, new_html, std::min(old_html.size(), new_html.size()) - head);
  const auto [a, b] = reread_span(doc, pts, head, old_html.size() - tail);
  if (!a) return false;
  const ReadPoint from = pts[*a];
  const int ea = from.elements, ta = from.texts, na = from.opened;
  const int eb = b ? pts[*b].elements : static_cast<int>(doc.elements.size());
  const int tb = b ? pts[*b].texts : static_cast<int>(doc.texts.size());
  const int nb = b ? pts[*b].opened : static_cast<int>(log.size());
  const long delta = static_cast<long>(new_html.size()) - static_cast<long>(old_html.size());
  std::optional<std::size_t> stop;
  if (b) stop = static_cast<std::size_t>(static_cast<long>(pts[*b].at) + delta);

  // The open elements where the read stops, as the old read had them there: the new read must
  // arrive at the same ones. Those opened inside the reread part are known by their tags.
  struct Arrival {
    int entry, element, holder;
    std::string tag;
  };
  std::vector<Arrival> arrival;
  if (b)
    for (int n : open_chain(log, pts[*b].open)) {
      const OpenEntry& o = log[n];
      if (o.holder >= ea) return false;  // what follows would go into a reread element
      arrival.push_back({n, o.element, o.holder, doc.elements[o.element].tag});
    }

  // The children the open elements have in the reread part and after it come off them: the new
  // part's go on, then those after it again.
  const std::vector<int> start_chain = open_chain(log, from.open);
  // A page's open elements can be thousands (every entry that keeps its paragraph open).
  std::vector<int> holders;
  for (int n : start_chain) {
    holders.push_back(log[n].element);
    holders.push_back(log[n].holder);
  }
  std::sort(holders.begin(), holders.end());
  holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
  auto in_tail = [&](const Child& c) { return c.is_text ? c.index >= tb : c.index >= eb; };
  auto in_head = [&](const Child& c) { return c.is_text ? c.index < ta : c.index < ea; };
  std::vector<std::vector<Child>> later_children;
  for (int e : holders) {
    std::vector<Child>& kids = doc.elements[e].children;
    std::vector<Child> later;
    std::size_t keep = 0;
    while (keep < kids.size() && in_head(kids[keep])) ++keep;
    for (std::size_t k = keep; k < kids.size(); ++k)
      if (in_tail(kids[k])) later.push_back(kids[k]);
    kids.resize(keep);
    later_children.push_back(std::move(later));
  }
  doc.by_id.hold_after(ea, eb);
  // The part after stays where it is while the new part is read in after it, numbered as it will
  // stand; the new part then takes the old one's place. A preview page's part after is hundreds
  // of thousands of elements: a change that keeps their number (a card's text edited) leaves
  // them as they are.
  const int old_elements = static_cast<int>(doc.elements.size());
  const int old_texts = static_cast<int>(doc.texts.size());
  const int old_entries = static_cast<int>(log.size());
  const std::size_t old_points = pts.size();
  const std::size_t pa = *a, pb = b ? *b : old_points;

  const std::size_t title_size = doc.title.size(), style_size = doc.style_text.size();
  int arrived_entry = -1;
  {
    Converter conv(doc);
    conv.keep_open_log(&log);
    conv.number_from(ea, old_elements - ea, ta, old_texts - ta, na, old_entries - na);
    conv.resume(from.open);
    std::vector<std::string> tags;
    for (int n : start_chain) tags.push_back(doc.elements[log[n].element].tag);
    DirectReader reader(new_html, conv, &rp);
    if (!reader.run_from(from.at, tags, stop)) return false;
    if (b) arrived_entry = conv.top_entry();
  }
  if (doc.title.size() != title_size || doc.style_text.size() != style_size) return false;

  const int de = static_cast<int>(doc.elements.size()) - old_elements - (eb - ea);
  const int dt = static_cast<int>(doc.texts.size()) - old_texts - (tb - ta);
  const int dn = static_cast<int>(log.size()) - old_entries - (nb - na);
  const long dp = static_cast<long>(pts.size() - old_points) - static_cast<long>(pb - pa);
  put_in_place(doc.elements, static_cast<std::size_t>(ea), static_cast<std::size_t>(eb),
               static_cast<std::size_t>(old_elements));
  put_in_place(doc.texts, static_cast<std::size_t>(ta), static_cast<std::size_t>(tb),
               static_cast<std::size_t>(old_texts));
  put_in_place(log, static_cast<std::size_t>(na), static_cast<std::size_t>(nb),
               static_cast<std::size_t>(old_entries));
  put_in_place(pts, pa, pb, old_points);

  // Elements and log entries of the old reread part that stay open past it stand for the new
  // read's ones in the same place.
  std::unordered_map<int, int> element_for, entry_for;
  bool kept_in_place = true;  // each of them has the number of the one it stands for
  if (b) {
    // The log holds the open elements' states as the converter's stack does.
    const std::vector<int> arrived = open_chain(log, arrived_entry);
    if (arrived.size() != arrival.size()) return false;
    for (std::size_t k = 0; k < arrival.size(); ++k) {
      const Arrival& was = arrival[k];
      const int element = log[arrived[k]].element, holder = log[arrived[k]].holder;
      if (holder != was.holder) return false;
      if (was.element < ea ? element != was.element
                           : element < ea || doc.elements[element].tag != was.tag)
        return false;
      if (was.element >= ea) {
        element_for[was.element] = element;
        kept_in_place = kept_in_place && element == was.element;
      }
      if (was.entry >= na) {
        entry_for[was.entry] = arrived[k];
        kept_in_place = kept_in_place && arrived[k] == was.entry;
      }
    }
  }
  // An index of the old page as it stands on the new one; false for a reread element that did
  // not stay open (nothing after the reread part can refer to one).
  bool lost = false;
  auto now = [&lost](int i, int from, int to, int by, const std::unordered_map<int, int>& kept) {
    if (i < from) return i;
    if (i >= to) return i + by;
    auto it = kept.find(i);
    if (it != kept.end()) return it->second;
    lost = true;
    return i;
  };
  auto element_now = [&](int e) { return now(e, ea, eb, de, element_for); };
  auto entry_now = [&](int n) { return now(n, na, nb, dn, entry_for); };
  auto moved = [&](Child c) {
    c.index = c.is_text ? (c.index >= tb ? c.index + dt : c.index) : element_now(c.index);
    return c;
  };
  // The numbers the part after holds change only with the counts, or where an element it
  // refers to was read anew; else only its read points move, by the bytes the page changed.
  const bool renumber = de != 0 || dt != 0 || dn != 0 || !kept_in_place;
  const std::size_t after_elements = static_cast<std::size_t>(eb + de);
  if (renumber)
    for (std::size_t k = after_elements; k < doc.elements.size(); ++k) {
      // The children lists lie apart in memory: asked for a few elements ahead, they are there
      // by the time they are renumbered.
      if (k + 8 < doc.elements.size()) __builtin_prefetch(doc.elements[k + 8].children.data(), 1);
      Element& el = doc.elements[k];
      el.parent = element_now(el.parent);
      for (Child& c : el.children) c = moved(c);
    }
  for (std::size_t k = 0; k < holders.size(); ++k)
    for (Child c : later_children[k]) doc.elements[holders[k]].children.push_back(moved(c));
  doc.by_id.release_held(de);
  if (renumber)
    for (std::size_t k = static_cast<std::size_t>(nb + dn); k < log.size(); ++k) {
      OpenEntry& o = log[k];
      o.element = element_now(o.element);
      o.holder = element_now(o.holder);
      o.below = o.below < 0 ? -1 : entry_now(o.below);
    }
  for (std::size_t k = static_cast<std::size_t>(static_cast<long>(pb) + dp); k < pts.size(); ++k) {
    ReadPoint& p = pts[k];
    p.at = static_cast<std::size_t>(static_cast<long>(p.at) + delta);
    if (!renumber) continue;
    p.elements += de;
    p.texts += dt;
    p.parent = element_now(p.parent);
    p.open = p.open < 0 ? -1 : entry_now(p.open);
    p.opened += dn;
  }
  if (lost) return false;
  if (splice) *splice = {ea, eb, eb + de};
  rp.ok = true;
  return true;
}

namespace {

// Whether s holds fewer than n line breaks; it stops counting at n.
bool fewer_lines_than(std::string_view s, std::size_t n) {
  std::size_t lines = 0;
  for (const char* p = s.data(); lines < n; ++lines, ++p) {
    p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(s.data() + s.size() - p)));
    if (!p) return true;
  }
  return false;
}

// Old indices [old_begin, old_end) that stand at old_begin + by and on in the new numbering.
struct Shifted {
  int old_begin, old_end, by;
};

// How old indices stand in the new numbering: the stretches taken over, each moved by its own
// amount, and kept, the elements and log entries of a part read again that stayed open past
// it. An answer once found stays; the few elements that hold most of a page (its body, a
// list) are asked for again at every place, and their answers are kept at hand.
class Renumbering {
 public:
  std::vector<Shifted> moves;  // in order
  std::unordered_map<int, int> kept;
  // The number old index i has now; lost when it has none.
  int operator()(int i, bool& lost) {
    if (i < 0) return i;
    std::pair<int, int>& recent = recent_[static_cast<unsigned>(i) % recent_.size()];
    if (recent.first == i) return recent.second;
    auto after = std::upper_bound(moves.begin(), moves.end(), i,
                                  [](int v, const Shifted& m) { return v < m.old_begin; });
    int now;
    if (after != moves.begin() && i < std::prev(after)->old_end) {
      now = i + std::prev(after)->by;
    } else {
      auto it = kept.find(i);
      if (it == kept.end()) {
        lost = true;
        return i;
      }
      now = it->second;
    }
    recent = {i, now};
    return now;
  }

 private:
  std::array<std::pair<int, int>, 64> recent_ = filled();
  static std::array<std::pair<int, int>, 64> filled() {
    std::array<std::pair<int, int>, 64> a;
    a.fill({-1, 0});
    return a;
  }
};

// A page changed in many places all through (a replacement in every third entry) is read in
// one pass: the parts between the places are taken over from the old tree, renumbered once,
// and only the places are read again. Read one by one, each place would renumber everything
// after it; read as one stretch, the whole page would be read again.
bool reread_places(Document& doc, ReadPoints& rp, std::string_view old_html,
                   std::string_view new_html, const std::vector<Stretch>& places,
                   std::vector<Splice>& splices) {
  if (!rp.ok) return false;
  rp.ok = false;
  const std::vector<ReadPoint>& pts = rp.points;
  const std::vector<OpenEntry>& log = rp.open;
  // The read points each read goes between, places whose reads would meet read as one. in and
  // out: how far the new page stands from the old one before and after the read.
  struct Span {
    std::size_t a;
    std::optional<std::size_t> b;
    long in, out;
  };
  std::vector<Span> spans;
  for (const Stretch& p : places) {
    // The places are whole lines: the read may start at a tag of the place's first line that
    // lies before its first changed byte. The first entry of a page is the first child of the
    // list that holds all the others, and a read from before the list would run to the end.
    const std::size_t same =
        equal_bytes(old_html.data() + p.old_begin, new_html.data() + p.new_begin,
                    std::min(p.old_end - p.old_begin, p.new_end - p.new_begin), false);
    auto [a, b] = reread_span(doc, pts, p.old_begin + same, p.old_end);
    if (!a) return false;
    Span span{*a, b, static_cast<long>(p.new_begin) - static_cast<long>(p.old_begin),
              static_cast<long>(p.new_end) - static_cast<long>(p.old_end)};
    while (!spans.empty() && (!spans.back().b || span.a < *spans.back().b)) {
      const Span& before = spans.back();
      span.a = std::min(span.a, before.a);
      span.in = before.in;
      if (!before.b) span.b.reset();
      else if (span.b) span.b = std::max(*span.b, *before.b);
      spans.pop_back();
    }
    spans.push_back(span);
  }
  if (spans.empty()) return false;

  // The new tree is built apart and takes the old one's place at the end, in the lists the tree
  // before it left: a large page's run to tens of megabytes, which fresh ones would take from
  // memory never touched, each page of it cleared by the kernel as it is first written.
  thread_local Document spare_lists;
  thread_local ReadPoints spare_points;
  Document fresh;
  fresh.elements.swap(spare_lists.elements);
  fresh.texts.swap(spare_lists.texts);
  fresh.elements.clear();
  fresh.texts.clear();
  fresh.elements.reserve(doc.elements.size() + 1024);
  fresh.texts.reserve(doc.texts.size() + 1024);
  fresh.title = doc.title;
  fresh.style_text = doc.style_text;
  fresh.by_id.reserve(doc.by_id.size());
  ReadPoints fresh_rp;
  fresh_rp.points.swap(spare_points.points);
  fresh_rp.open.swap(spare_points.open);
  fresh_rp.points.clear();
  fresh_rp.open.clear();
  fresh_rp.points.reserve(pts.size() + 1024);
  fresh_rp.open.reserve(log.size() + 1024);

  Renumbering elements_now, entries_now;
  std::vector<Shifted>& element_moves = elements_now.moves;
  std::vector<Shifted>& entry_moves = entries_now.moves;
  std::unordered_map<int, int>& element_for = elements_now.kept;
  std::unordered_map<int, int>& entry_for = entries_now.kept;
  bool lost = false;
  auto element_now = [&](int e) { return elements_now(e, lost); };
  auto entry_now = [&](int n) { return entries_now(n, lost); };
  // The element each old text stands in: a part taken over finds so the elements before it
  // that take its texts.
  std::vector<int> text_parent(doc.texts.size(), -1);
  for (std::size_t e = 0; e < doc.elements.size(); ++e)
    for (const Child& c : doc.elements[e].children)
      if (c.is_text) text_parent[static_cast<std::size_t>(c.index)] = static_cast<int>(e);
  // The children of old elements past the part they were taken over in, and how many of them
  // are placed or passed over (a page's body holds tens of thousands, met at every place).
  struct Later {
    std::vector<Child> kids;
    std::size_t next = 0;
  };
  std::unordered_map<int, Later> pending;
  // The elements of each part read again go to the reads after it, to be taken over by new
  // ones; of those still open past the part, what the arrival and the parts after it ask for.
  struct Old {
    std::string tag;
    std::vector<Child> children;
  };
  std::unordered_map<int, Old> open_past;

  // Takes over the old elements [e0, e1), texts [t0, t1), log entries [n0, n1) and read points
  // [p0, p1), the page bytes there standing `delta` further on.
  auto take_over = [&](int e0, int e1, int t0, int t1, int n0, int n1, std::size_t p0,
                       std::size_t p1, long delta) {
    const int eby = static_cast<int>(fresh.elements.size()) - e0;
    const int tby = static_cast<int>(fresh.texts.size()) - t0;
    const int nby = static_cast<int>(fresh_rp.open.size()) - n0;
    auto inside = [&](const Child& c) { return c.is_text ? c.index < t1 : c.index < e1; };
    auto before = [&](const Child& c) { return c.is_text ? c.index < t0 : c.index < e0; };
    auto now = [&](Child c) {
      c.index += c.is_text ? tby : eby;
      return c;
    };
    // The elements before the part that hold some of it: they take it in their old order.
    std::vector<int> holders;
    auto held_by = [&](int h) {
      if (h >= 0 && h < e0 && std::find(holders.begin(), holders.end(), h) == holders.end())
        holders.push_back(h);
    };
    for (int e = e0; e < e1; ++e) held_by(doc.elements[e].parent);
    for (int t = t0; t < t1; ++t) held_by(text_parent[static_cast<std::size_t>(t)]);
    for (int h : holders) {
      auto it = pending.find(h);
      if (it == pending.end()) {
        // An element of a part read again that stayed open past it: its old children.
        auto old = open_past.find(h);
        if (old == open_past.end() || !element_for.count(h)) {
          lost = true;
          return;
        }
        it = pending.emplace(h, Later{std::move(old->second.children)}).first;
      }
      Later& later = it->second;
      const int to = element_now(h);
      if (lost) return;
      std::size_t k = later.next;
      while (k < later.kids.size() && before(later.kids[k])) ++k;
      std::vector<Child>& into = fresh.elements[to].children;
      for (; k < later.kids.size() && inside(later.kids[k]); ++k) into.push_back(now(later.kids[k]));
      later.next = k;
    }
    element_moves.push_back({e0, e1, eby});
    entry_moves.push_back({n0, n1, nby});
    for (int e = e0; e < e1; ++e) {
      if (e + 8 < e1) __builtin_prefetch(doc.elements[e + 8].children.data(), 1);
      Element& el = fresh.elements.emplace_back(std::move(doc.elements[e]));
      el.parent = el.parent >= e0 ? el.parent + eby : element_now(el.parent);
      // Children past the part belong to an element still open where it ends.
      auto cut = std::find_if_not(el.children.begin(), el.children.end(), inside);
      if (cut != el.children.end()) {
        pending[e] = Later{std::vector<Child>(cut, el.children.end())};
        el.children.erase(cut, el.children.end());
      }
      for (Child& c : el.children) c = now(c);
      if (!el.id.empty()) fresh.by_id.add(el.id, e + eby);
    }
    for (int t = t0; t < t1; ++t) fresh.texts.push_back(std::move(doc.texts[t]));
    for (int n = n0; n < n1; ++n) {
      OpenEntry o = log[n];
      o.element = o.element >= e0 ? o.element + eby : element_now(o.element);
      o.holder = o.holder >= e0 ? o.holder + eby : element_now(o.holder);
      o.below = o.below >= n0 ? o.below + nby : entry_now(o.below);
      fresh_rp.open.push_back(o);
    }
    for (std::size_t k = p0; k < p1; ++k) {
      ReadPoint p = pts[k];
      p.at = static_cast<std::size_t>(static_cast<long>(p.at) + delta);
      p.elements += eby;
      p.texts += tby;
      p.parent = p.parent >= e0 ? p.parent + eby : element_now(p.parent);
      p.open = p.open >= n0 ? p.open + nby : entry_now(p.open);
      p.opened += nby;
      fresh_rp.points.push_back(p);
    }
  };

  Document spare;
  Converter conv(fresh);
  conv.keep_open_log(&fresh_rp.open);
  conv.recycle(&spare);
  DirectReader reader(new_html, conv, &fresh_rp);
  int e0 = 0, t0 = 0, n0 = 0;
  std::size_t p0 = 0;
  long delta = 0;
  std::vector<Splice> made;
  for (const Span& span : spans) {
    const ReadPoint& from = pts[span.a];
    take_over(e0, from.elements, t0, from.texts, n0, from.opened, p0, span.a, delta);
    if (lost) return false;
    const int ea = from.elements, na = from.opened;
    const int eb = span.b ? pts[*span.b].elements : static_cast<int>(doc.elements.size());
    const int new_ea = static_cast<int>(fresh.elements.size());
    const int top = entry_now(from.open);
    if (lost) return false;
    // The old part's elements still open where the read stops, before the part goes to the
    // converter to be taken over.
    if (span.b)
      for (int n = pts[*span.b].open; n >= 0 && log[n].element >= ea; n = log[n].below) {
        Element& el = doc.elements[log[n].element];
        open_past.emplace(log[n].element, Old{el.tag, std::move(el.children)});
      }
    const int ta = from.texts, tb = span.b ? pts[*span.b].texts : static_cast<int>(doc.texts.size());
    spare.elements.insert(spare.elements.end(), std::make_move_iterator(doc.elements.begin() + ea),
                          std::make_move_iterator(doc.elements.begin() + eb));
    spare.texts.insert(spare.texts.end(), std::make_move_iterator(doc.texts.begin() + ta),
                       std::make_move_iterator(doc.texts.begin() + tb));
    // The open elements below the change are mostly those the last read ended with: a page's
    // open elements can be thousands (every entry that keeps its paragraph open).
    const std::size_t keep = made.empty() ? 0 : conv.shared_open(top);
    std::vector<std::string> tags;
    for (int n : conv.resume_keeping(keep, top))
      tags.push_back(fresh.elements[fresh_rp.open[n].element].tag);
    std::optional<std::size_t> stop;
    if (span.b) stop = static_cast<std::size_t>(static_cast<long>(pts[*span.b].at) + span.out);
    if (!reader.run_from(static_cast<std::size_t>(static_cast<long>(from.at) + span.in), keep, tags,
                         stop))
      return false;
    const int read = static_cast<int>(fresh.elements.size()) - new_ea;
    made.push_back({ea, eb, ea + read});
    if (!span.b) {
      e0 = -1;
      break;
    }
    // The read must arrive where the old one was, with the same elements open: compared from
    // the innermost down to the first state both share, below which they are one.
    const ReadPoint& to = pts[*span.b];
    int was = to.open, arrived = conv.top_entry();
    for (; was >= 0 && arrived >= 0; was = log[was].below, arrived = fresh_rp.open[arrived].below) {
      if (was < na && arrived == entry_now(was)) break;
      const OpenEntry& o = log[was];
      const OpenEntry& n = fresh_rp.open[arrived];
      if (o.holder >= ea || n.holder != element_now(o.holder)) return false;
      if (o.element < ea) {
        if (n.element != element_now(o.element)) return false;
      } else {
        auto old = open_past.find(o.element);
        if (n.element < new_ea || old == open_past.end() || fresh.elements[n.element].tag != old->second.tag)
          return false;
        element_for[o.element] = n.element;
      }
      if (was >= na) entry_for[was] = arrived;
    }
    if ((was < 0) != (arrived < 0) || lost) return false;
    e0 = eb;
    t0 = to.texts;
    n0 = to.opened;
    p0 = *span.b;
    delta = span.out;
  }
  if (e0 >= 0)
    take_over(e0, static_cast<int>(doc.elements.size()), t0, static_cast<int>(doc.texts.size()), n0,
              static_cast<int>(log.size()), p0, pts.size(), delta);
  if (lost) return false;
  if (fresh.title.size() != doc.title.size() || fresh.style_text.size() != doc.style_text.size())
    return false;
  std::swap(doc.elements, fresh.elements);
  std::swap(doc.texts, fresh.texts);
  doc.by_id = std::move(fresh.by_id);
  std::swap(rp.points, fresh_rp.points);
  std::swap(rp.open, fresh_rp.open);
  // What is left in the old lists was moved out; their room serves the next reread.
  fresh.elements.clear();
  fresh.texts.clear();
  spare_lists.elements.swap(fresh.elements);
  spare_lists.texts.swap(fresh.texts);
  spare_points.points.swap(fresh_rp.points);
  spare_points.open.swap(fresh_rp.open);
  // Last place first, each in the numbering the ones after it left: the places before it are
  // numbered as on the old page.
  splices.assign(made.rbegin(), made.rend());
  rp.ok = true;
  return true;
}

}  // namespace

bool reread_html(Document& doc, ReadPoints& rp, std::string_view old_html, std::string_view new_html,
                 std::vector<Splice>& splices, std::size_t join_within) {
  splices.clear();
  // The page's lines, the whole page as one run of one style.
  const StyledRuns old_run = {{old_html.size(), ""}}, new_run = {{new_html.size(), ""}};
  // The changed lines, apart where a few unchanged ones stand between them; then the places,
  // those that join_within lines or more keep apart.
  constexpr std::size_t fine_join = 8;
  const std::vector<Stretch> changes =
      changed_stretches(old_html, old_run, new_html, new_run, std::min(join_within, fine_join));
  // A few places far apart are read one by one; many, each on its own in one pass.
  constexpr std::size_t most_places = 6;
  std::vector<Stretch> places;
  for (const Stretch& c : changes) {
    if (places.size() > most_places) break;  // many, however they join
    if (!places.empty() &&
        fewer_lines_than(old_html.substr(places.back().old_end, c.old_begin - places.back().old_end),
                         join_within)) {
      places.back().old_end = c.old_end;
      places.back().new_end = c.new_end;
      continue;
    }
    places.push_back(c);
  }
  // Changes over most of the page (every page number shifted) are read as one stretch: taking
  // the little between them over would cost more than reading it.
  std::size_t changed_bytes = 0;
  for (const Stretch& c : changes) changed_bytes += c.old_end - c.old_begin;
  const bool many = places.size() > most_places || (places.size() <= 1 && changes.size() > most_places);
  if (many && changed_bytes * 2 < old_html.size())
    return reread_places(doc, rp, old_html, new_html, changes, splices);
  Splice splice;
  if (places.size() <= 1 || many) {
    if (!reread_html(doc, rp, old_html, new_html, &splice)) return false;
    splices.push_back(splice);
    return true;
  }
  // From the last place to the first, so that the places before each one stand where the old
  // page has them: each read goes from the page as it stands to the page with one more place
  // as the new page has it. The pages between are written into buffers kept from read to read:
  // a page is megabytes, faulted in afresh when allocated anew.
  thread_local std::string buffers[2];
  std::string_view was = old_html;
  for (std::size_t k = places.size(); k-- > 0;) {
    const Stretch& p = places[k];
    std::string_view now = new_html;
    if (k > 0) {
      std::string& into = buffers[k % 2];
      into.assign(was.substr(0, p.old_begin));
      into.append(new_html.substr(p.new_begin, p.new_end - p.new_begin));
      into.append(was.substr(p.old_end));
      now = into;
    }
    if (!reread_html(doc, rp, was, now, &splice)) return false;
    splices.push_back(splice);
    was = now;
  }
  return true;
}

}  // namespace htmlview::page
