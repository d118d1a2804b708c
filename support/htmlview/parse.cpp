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

struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

std::string node_list_text(xmlNode* n) {
  std::string out;
  for (; n; n = n->next) {
    if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content)
      out += reinterpret_cast<const char*>(n->content);
    else if (n->type == XML_ELEMENT_NODE)
      out += node_list_text(n->children);
  }
  return out;
}

// Pages nested deeper than this are flattened into the deepest element, so that a page of
// thousands of unclosed tags cannot exhaust the stack.
constexpr int max_depth = 200;

class Converter {
 public:
  explicit Converter(Document& doc) : doc_(doc) {}

  void element(xmlNode* n, int parent, int depth) {
    int me = parent;
    if (depth < max_depth || parent < 0) {
      me = static_cast<int>(doc_.elements.size());
      doc_.elements.emplace_back();
      Element& el = doc_.elements.back();
      el.parent = parent;
      el.tag = lower(reinterpret_cast<const char*>(n->name));
      for (xmlAttr* a = n->properties; a; a = a->next) {
        xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
        std::string value = v ? reinterpret_cast<const char*>(v) : "";
        xmlFree(v);
        el.attrs.emplace_back(lower(reinterpret_cast<const char*>(a->name)), std::move(value));
      }
      if (const std::string* id = el.attr("id")) {
        el.id = *id;
        if (!el.id.empty()) doc_.by_id.emplace(el.id, me);
      }
      if (const std::string* cls = el.attr("class")) split_classes(*cls, el.classes);
      if (parent >= 0) doc_.elements[parent].children.push_back({false, me});
      const std::string tag = el.tag;
      if (tag == "style") {
        doc_.style_text += node_list_text(n->children);
        doc_.style_text += "\n";
        return;
      }
      if (tag == "script") return;
      if (tag == "title" && doc_.title.empty()) doc_.title = node_list_text(n->children);
    }
    for (xmlNode* c = n->children; c; c = c->next) {
      if (c->type == XML_ELEMENT_NODE) {
        element(c, me, depth + 1);
      } else if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content) {
        int t = static_cast<int>(doc_.texts.size());
        doc_.texts.emplace_back(reinterpret_cast<const char*>(c->content));
        doc_.elements[me].children.push_back({true, t});
      }
    }
  }

 private:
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
};

}  // namespace

Document parse_html(std::string_view html) {
  Document doc;
  std::string clean = repair_utf8(html);
  if (clean.find_first_not_of(" \t\r\n") == std::string::npos) clean = "<html><body></body></html>";
  // The parser takes an int size; a page beyond that is cut rather than refused.
  int size = clean.size() > 0x7fffffff ? 0x7fffffff : static_cast<int>(clean.size());
  std::unique_ptr<xmlDoc, DocFree> x(htmlReadMemory(
      clean.data(), size, nullptr, "UTF-8",
      HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET));
  if (!x) return doc;
  xmlNode* root = xmlDocGetRootElement(x.get());
  if (!root) return doc;
  Converter conv(doc);
  conv.element(root, -1, 0);
  return doc;
}

}  // namespace htmlview::page
