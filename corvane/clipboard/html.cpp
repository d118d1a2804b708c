// Formatted paste's converter: an HTML tree to card text with the bold and italic mark-up.
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

#include "corvane/clipboard/clipboard.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {
namespace {

#define WS "[\\s\\x{1c}-\\x{1f}\\x{85}]"

struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

std::string attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!value) return "";
  std::string out(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return out;
}

// The codes an element puts around its content: "*", "_", "*_" or none.
std::string codes_of(xmlNode* node) {
  const std::string name = node->name ? reinterpret_cast<const char*>(node->name) : "";
  if (name == "strong" || name == "b" || re::match("h[1-6]", name)) return "*";
  if (name == "em" || name == "i") return "_";
  bool bold = false, italic = false;
  const std::string style = attribute(node, "style");
  if (!style.empty()) {
    static const re::Regex weight("font-weight" WS "*:" WS "*(bold|[6-9][0-9][0-9]|1000)");
    static const re::Regex slant("font-style" WS "*:" WS "*italic");
    for (const std::string& piece : text::split(style, ";")) {
      if (re::search(weight, piece))
        bold = true;
      else if (re::search(slant, piece))
        italic = true;
    }
  }
  return std::string(bold ? "*" : "") + (italic ? "_" : "");
}

// The closing codes mirror the opening ones: "*_" closes as "_*".
std::string closing(std::string codes) { return std::string(codes.rbegin(), codes.rend()); }

// Walks the tree with a stack of its own, so that deep nesting cannot exhaust the call stack.
std::string convert(xmlNode* top) {
  struct Frame {
    xmlNode* node;
    std::string close;  // written once the node's children are done
    bool entered;
  };
  std::string out;
  std::vector<Frame> stack{{top, "", false}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.entered) {
      out += f.close;
      stack.pop_back();
      continue;
    }
    xmlNode* node = f.node;
    f.entered = true;
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      if (node->content) out += reinterpret_cast<const char*>(node->content);
      stack.pop_back();
      continue;
    }
    if (node->type != XML_ELEMENT_NODE && node->type != XML_HTML_DOCUMENT_NODE &&
        node->type != XML_DOCUMENT_NODE) {
      stack.pop_back();
      continue;
    }
    const std::string codes = node->type == XML_ELEMENT_NODE ? codes_of(node) : "";
    out += codes;
    f.close = closing(codes);
    std::vector<xmlNode*> children;
    for (xmlNode* c = node->children; c; c = c->next) children.push_back(c);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back({*it, "", false});
  }
  return out;
}

}  // namespace

std::optional<std::string> html_to_card_text(std::string_view html) {
  const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                      HTML_PARSE_NONET | HTML_PARSE_NODEFDTD | XML_PARSE_HUGE;
  Doc doc(htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8", options));
  if (!doc) return std::nullopt;
  return convert(reinterpret_cast<xmlNode*>(doc.get()));
}

}  // namespace corvane
