// From page bytes to the view's element tree, through libxml2's forgiving HTML parser.
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cctype>
#include <memory>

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

// Builds the tree straight from the parser's SAX events: no libxml2 tree is made and freed,
// which halves the time of a big preview page. The HTML parser reports every element it
// closes implicitly, so start and end events always pair.
class Converter {
 public:
  explicit Converter(Document& doc) : doc_(doc) {}

  void start(const char* name, const char** atts) {
    if (static_cast<int>(stack_.size()) >= max_depth) {
      stack_.push_back(-1);
      return;
    }
    int me = static_cast<int>(doc_.elements.size());
    int parent = current();
    doc_.elements.emplace_back();
    Element& el = doc_.elements.back();
    el.parent = parent;
    // The HTML parser gives element and attribute names in lower case already.
    el.tag = name ? name : "";
    for (const char** a = atts; a && a[0]; a += 2) el.attrs.emplace_back(a[0], a[1] ? a[1] : "");
    if (const std::string* id = el.attr("id")) {
      el.id = *id;
      if (!el.id.empty()) doc_.by_id.emplace(el.id, me);
    }
    if (const std::string* cls = el.attr("class")) split_classes(*cls, el.classes);
    if (parent >= 0) doc_.elements[parent].children.push_back({false, me});
    stack_.push_back(me);
    last_text_ = -1;
    if (el.tag == "style") mode_ = Mode::style;
    else if (el.tag == "script") mode_ = Mode::skip;
    else if (el.tag == "title") mode_ = Mode::title;
  }

  void end() {
    if (stack_.empty()) return;
    int me = stack_.back();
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
  int current() const {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
      if (*it >= 0) return *it;
    return -1;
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
  std::vector<int> stack_;  // open elements; -1 for one flattened away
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

}  // namespace

Document parse_html(std::string_view html) {
  Document doc;
  std::string clean = repair_utf8(html);
  if (clean.find_first_not_of(" \t\r\n") == std::string::npos) clean = "<html><body></body></html>";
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

}  // namespace htmlview::page
