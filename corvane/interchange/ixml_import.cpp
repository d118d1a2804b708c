// The Cindex XML reader. The document is parsed without network access, without a document
// type and without entity expansion: only the predefined entities and character references are
// understood, so an outside file can neither reach the network or the file system nor blow up.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include "corvane/interchange/interchange.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {

namespace {

// One record's elements as the parser reports them: an element's character data before its
// first child element (own), and for a child the character data after it up to the next
// sibling element (tail). Comments, processing instructions and entity references add none.
struct Element {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // those without a prefix
  std::string own, tail;
  std::vector<std::size_t> children;
};
using Record = std::vector<Element>;  // the record element first

std::string node_text(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

bool is_named(const Element& e, const char* name) { return e.name == name; }

std::optional<std::string> attribute(const Element& e, const char* name) {
  for (const auto& [n, v] : e.attributes)
    if (n == name) return v;
  return std::nullopt;
}

std::string T(const std::string& x) {
  if (x.empty()) return "";
  std::string s = normalize_str(x);
  return s.find('&') == std::string::npos ? s : xml_to_text(s);
}

struct Style {
  const char* value;
  const char* open;
  const char* close;
};
constexpr Style styles[] = {
    {"b", "*", "*"},    {"i", "_", "_"},     {"iu", "_", "_"},    {"u", "_", "_"},
    {"bi", "*_", "_*"}, {"biu", "*_", "_*"}, {"bu", "*_", "_*"},
};

std::string get_field_text(const Record& rec, const Element& field) {
  std::string result;
  std::vector<std::string> emph;
  if (!field.own.empty()) result += normalize_str(field.own);
  for (std::size_t k : field.children) {
    const Element& c = rec[k];
    const std::string tail = T(c.tail);
    if (is_named(c, "text")) {
      const std::optional<std::string> style = attribute(c, "style");
      const Style* found = nullptr;
      for (const Style& s : styles)
        if (style && *style == s.value) found = &s;
      if (found) {
        result += found->open + tail;
        emph.push_back(found->close);
      } else if (attribute(c, "smallcaps") == std::optional<std::string>("y")) {
        result += "%" + tail;
        emph.push_back("%");
      } else {
        if (!emph.empty()) {
          result += emph.back();
          emph.pop_back();
        }
        result += tail;
      }
    } else if (is_named(c, "literal")) {
      result += tail;
    } else if (is_named(c, "hide") || is_named(c, "sort")) {
      const char* mark = is_named(c, "hide") ? "{" : "^";
      const char* end = is_named(c, "hide") ? "}" : "^";
      const std::string own = T(c.own);
      if (!own.empty()) result += mark + own + end;
      result += tail;
    }
  }
  return result;
}

struct Rule {
  const char* test;
  const char* removal;
  const char* separator;
};
// "under" counts only as a word of its own, so that "see also Underwood" is a see-also
// reference to Underwood rather than a see-also-under reference to the whole phrase.
constexpr Rule reference_rules[] = {
    {R"(^\s*see\s+also\s+under\s)", R"(^\s*see\s+also\s+under\s+)", "<<"},
    {R"(^\s*see\s+also)", R"(^\s*see\s+also\s+)", "+"},
    {R"(^\s*see\s+under\s)", R"(^\s*see\s+under\s+)", "<"},
    {R"(^\s*see\s)", R"(^\s*see\s+)", "="},
};

std::string locator_part(const std::string& loc) {
  // Every reference rule begins with "see", and most locators are page numbers. Outside ASCII
  // the rules' caseless match may find letters that fold to it.
  if (!text::is_ascii(loc) || text::lower(loc).find("see") != std::string::npos) {
    for (const Rule& r : reference_rules) {
      if (!re::match(re::compiled(r.test, re::icase), loc)) continue;
      re::Match m = re::match(re::compiled(r.removal, re::icase), loc);
      return std::string(r.separator).append(m ? loc.substr(m.end(0)) : loc);
    }
  }
  static const re::Regex& to = re::compiled("\u2013|\\s*to\\s*");
  static const re::Regex& comma = re::compiled(R"(,\s+)");
  std::string s = loc.find("to") != std::string::npos || loc.find("\u2013") != std::string::npos
                      ? re::sub(to, "-", loc)
                      : loc;
  return "#" + restore_range_sections(s.find(',') != std::string::npos ? re::sub(comma, ",", s) : s);
}

std::string card_line(const Record& rec) {
  std::string line;
  int field_count = 1;
  const Element* locator = nullptr;
  for (std::size_t k : rec.front().children) {
    const Element& f = rec[k];
    if (!is_named(f, "field")) continue;
    if (attribute(f, "class") == std::optional<std::string>("locator")) {
      if (!locator) locator = &f;
      continue;
    }
    if (field_count > 1) line += ">";
    line += get_field_text(rec, f);
    ++field_count;
  }
  const std::string loc = locator ? get_field_text(rec, *locator) : "";
  if (!loc.empty()) line += locator_part(loc);
  return line + "\n";
}

std::string parse_error_text(const xmlError* err) {
  std::string msg = err && err->message ? text::trim(err->message) : "unknown error";
  if (err && err->line > 0)
    msg += ": line " + std::to_string(err->line) + ", column " + std::to_string(err->int2);
  return msg;
}

// The errors that make the document not well-formed, the first one's text kept: the parser goes
// on past it and reports what follows from it. Warnings and namespace errors leave a document
// well-formed.
struct ParseErrors {
  bool failed = false;
  std::string first;
};

void note_error(ParseErrors& errors, const xmlError* err) {
  if (!err || err->level < XML_ERR_ERROR || err->domain == XML_FROM_NAMESPACE) return;
  if (!errors.failed) errors.first = parse_error_text(err);
  errors.failed = true;
}

// The records of a document as its parser goes through it, each turned into its card when it
// ends: a record counts where it is a child of a <records> element that is a child of the root.
// Parsed as a stream of events, the document is never held as a tree of its own.
struct Records {
  ParseErrors errors;
  std::string cards;
  int depth = 0;           // of the element open innermost; the root is 1
  std::string second;      // the name of the open element at depth 2
  Record rec;              // the record being read
  std::vector<std::size_t> open;  // its elements open, innermost last; empty outside a record
};

std::string name_of(const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
  // A prefix bound to no namespace stays part of the name, as in the tree the parser builds.
  std::string name = prefix && !uri ? node_text(prefix) + ":" : "";
  return name + node_text(localname);
}

void start_element(void* data, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                   int, const xmlChar**, int nb_attributes, int, const xmlChar** attributes) {
  Records& r = *static_cast<Records*>(data);
  ++r.depth;
  std::string name = name_of(localname, prefix, uri);
  if (r.open.empty()) {
    if (r.depth == 2) r.second = name;
    if (r.depth != 3 || name != "record" || r.second != "records") return;
    r.rec.clear();
  } else {
    r.rec[r.open.back()].children.push_back(r.rec.size());
  }
  r.open.push_back(r.rec.size());
  Element& e = r.rec.emplace_back();
  e.name = std::move(name);
  // Five words an attribute: its local name, prefix, namespace, and its value's two ends.
  for (int i = 0; i < nb_attributes; ++i) {
    const xmlChar* const* a = attributes + 5 * i;
    if (a[1]) continue;  // a prefixed attribute never matches a plain name
    e.attributes.emplace_back(node_text(a[0]),
                              std::string(reinterpret_cast<const char*>(a[3]),
                                          reinterpret_cast<const char*>(a[4])));
  }
}

void end_element(void* data, const xmlChar*, const xmlChar*, const xmlChar*) {
  Records& r = *static_cast<Records*>(data);
  --r.depth;
  if (r.open.empty()) return;
  r.open.pop_back();
  if (r.open.empty()) r.cards += card_line(r.rec);
}

void characters(void* data, const xmlChar* ch, int len) {
  Records& r = *static_cast<Records*>(data);
  if (r.open.empty()) return;
  Element& e = r.rec[r.open.back()];
  std::string& into = e.children.empty() ? e.own : r.rec[e.children.back()].tail;
  into.append(reinterpret_cast<const char*>(ch), static_cast<std::size_t>(len));
}

void structured_error(void* data, xmlErrorPtr err) {
  note_error(static_cast<Records*>(data)->errors, err);
}

}  // namespace

std::string normalize_str(std::string_view str) {
  // Most fields are plain words and single spaces, which the pattern leaves as they are.
  bool plain = true;
  for (std::size_t i = 0; i < str.size() && plain; ++i) {
    const unsigned char c = static_cast<unsigned char>(str[i]);
    plain = c >= 0x20 && c < 0x80 && !(c == ' ' && i + 1 < str.size() && str[i + 1] == ' ');
  }
  if (plain) return std::string(str);
  static const re::Regex& ws =
      re::compiled("[ \\t\\n\\x0B\\f\\r\\x1C-\\x1F\\x{85}\\p{Zs}\\x{2028}\\x{2029}]+");
  return re::sub(ws, " ", str);
}

std::string xml_to_text(std::string_view text) {
  std::string s = text::replace_all(text, "&amp;", "&");
  s = text::replace_all(s, "&gt;", ">");
  s = text::replace_all(s, "&lt;", "<");
  s = text::replace_all(s, "&apos;", "'");
  return text::replace_all(s, "&quot;", "\"");
}

std::optional<std::string> import_ixml(const Lines& lines, const ImportUi& ui) {
  std::string doc_text;
  bool found_start = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Files saved by Windows programs often begin with a byte-order mark; it is no part of the
    // document and must not hide its start tag.
    std::string_view line = lines[i];
    if (i == 0 && text::starts_with(line, "\xEF\xBB\xBF")) line.remove_prefix(3);
    if (!found_start && re::match(re::compiled(R"(^\s*<indexdata>)"), line)) found_start = true;
    if (found_start) doc_text += line;
  }
  if (!found_start) {
    if (ui.info)
      ui.info("Import",
              "The selected file does not contain an <indexdata> element. Please verify that this "
              "is a Cindex (.ixml) file.");
    return std::nullopt;
  }
  // No handler loads an outside document type or entity: nothing outside the file is read.
  xmlSAXHandler sax{};
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = start_element;
  sax.endElementNs = end_element;
  sax.characters = characters;
  sax.ignorableWhitespace = characters;
  sax.cdataBlock = characters;
  sax.serror = structured_error;
  Records records;
  xmlResetLastError();
  const int rc = xmlSAXUserParseMemory(&sax, &records, doc_text.data(),
                                       static_cast<int>(doc_text.size()));
  const ParseErrors& errors = records.errors;
  if (rc != 0 || errors.failed) {
    if (ui.warning)
      ui.warning("Import", "The selected file could not be opened as an XML file.\nError: " +
                               (errors.failed ? errors.first : parse_error_text(xmlGetLastError())));
    return std::nullopt;
  }
  const std::string& cards = records.cards;
  if (cards.empty()) {
    if (ui.info)
      ui.info("Import",
              "The selected file does not contain any index records. Please verify that this is a "
              "Cindex (.ixml) file.");
    return std::nullopt;
  }
  return cards;
}

}  // namespace corvane
