// The Cindex XML reader. The document is parsed without network access, without a document
// type and without entity expansion: only the predefined entities and character references are
// understood, so an outside file can neither reach the network or the file system nor blow up.
#include <memory>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include "corvane/interchange/interchange.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {

namespace {

struct ReaderFree {
  void operator()(xmlTextReader* r) const { xmlFreeTextReader(r); }
};

std::string node_text(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

bool is_named(const xmlNode* n, const char* name) {
  return n->type == XML_ELEMENT_NODE && node_text(n->name) == name;
}

std::optional<std::string> attribute(const xmlNode* n, const char* name) {
  for (const xmlAttr* a = n->properties; a; a = a->next) {
    if (node_text(a->name) != name || a->ns) continue;
    std::string v;
    for (const xmlNode* c = a->children; c; c = c->next) v += node_text(c->content);
    return v;
  }
  return std::nullopt;
}

bool is_text_node(const xmlNode* n) {
  return n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE;
}

// The character data directly inside an element before its first child element.
std::string own_text(const xmlNode* n) {
  std::string s;
  for (const xmlNode* c = n->children; c && c->type != XML_ELEMENT_NODE; c = c->next)
    if (is_text_node(c)) s += node_text(c->content);
  return s;
}

// The character data after an element up to its next sibling element.
std::string tail_text(const xmlNode* n) {
  std::string s;
  for (const xmlNode* c = n->next; c && c->type != XML_ELEMENT_NODE; c = c->next)
    if (is_text_node(c)) s += node_text(c->content);
  return s;
}

std::string T(const std::string& x) { return x.empty() ? "" : xml_to_text(normalize_str(x)); }

struct Style {
  const char* value;
  const char* open;
  const char* close;
};
constexpr Style styles[] = {
    {"b", "*", "*"},    {"i", "_", "_"},     {"iu", "_", "_"},    {"u", "_", "_"},
    {"bi", "*_", "_*"}, {"biu", "*_", "_*"}, {"bu", "*_", "_*"},
};

std::string get_field_text(const xmlNode* field) {
  std::string result;
  std::vector<std::string> emph;
  const std::string leading = own_text(field);
  if (!leading.empty()) result += normalize_str(leading);
  for (const xmlNode* c = field->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    const std::string tail = T(tail_text(c));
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
      const std::string own = T(own_text(c));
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
  for (const Rule& r : reference_rules) {
    if (!re::match(re::compiled(r.test, re::icase), loc)) continue;
    re::Match m = re::match(re::compiled(r.removal, re::icase), loc);
    return std::string(r.separator).append(m ? loc.substr(m.end(0)) : loc);
  }
  std::string s = re::sub(re::compiled("\u2013|\\s*to\\s*"), "-", loc);
  return "#" + re::sub(re::compiled(R"(,\s+)"), ",", s);
}

std::string card_line(const xmlNode* record) {
  std::string line;
  int field_count = 1;
  const xmlNode* locator = nullptr;
  for (const xmlNode* f = record->children; f; f = f->next) {
    if (!is_named(f, "field")) continue;
    if (attribute(f, "class") == std::optional<std::string>("locator")) {
      if (!locator) locator = f;
      continue;
    }
    if (field_count > 1) line += ">";
    line += get_field_text(f);
    ++field_count;
  }
  const std::string loc = locator ? get_field_text(locator) : "";
  if (!loc.empty()) line += locator_part(loc);
  return line + "\n";
}

std::string parse_error_text(const xmlError* err) {
  std::string msg = err && err->message ? text::trim(err->message) : "unknown error";
  if (err && err->line > 0)
    msg += ": line " + std::to_string(err->line) + ", column " + std::to_string(err->int2);
  return msg;
}

// The errors that make the document not well-formed, the last one's text kept. Warnings and
// namespace errors leave a document well-formed.
struct ParseErrors {
  bool failed = false;
  std::string last;
};

void note_error(void* arg, xmlErrorPtr err) {
  if (!err || err->level < XML_ERR_ERROR || err->domain == XML_FROM_NAMESPACE) return;
  auto* errors = static_cast<ParseErrors*>(arg);
  errors->failed = true;
  errors->last = parse_error_text(err);
}

}  // namespace

std::string normalize_str(std::string_view str) {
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
  // Read as a stream, one record's tree at a time: the tree of a whole large file is hundreds
  // of thousands of nodes, and freeing them at once took longer than reading them.
  std::unique_ptr<xmlTextReader, ReaderFree> reader(
      xmlReaderForMemory(doc_text.data(), static_cast<int>(doc_text.size()), nullptr, "UTF-8",
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!reader) throw std::bad_alloc();
  ParseErrors errors;
  xmlTextReaderSetStructuredErrorHandler(reader.get(), note_error, &errors);
  xmlResetLastError();
  std::string cards;
  int rc = xmlTextReaderRead(reader.get());
  while (rc == 1) {
    // A record counts where the whole tree would hold it: a child of a <records> element that
    // is a child of the root.
    if (xmlTextReaderNodeType(reader.get()) == XML_READER_TYPE_ELEMENT &&
        xmlTextReaderDepth(reader.get()) == 2) {
      const xmlNode* r = xmlTextReaderExpand(reader.get());
      if (r && is_named(r, "record") && r->parent && is_named(r->parent, "records"))
        cards += card_line(r);
      rc = xmlTextReaderNext(reader.get());
      continue;
    }
    rc = xmlTextReaderRead(reader.get());
  }
  if (rc < 0 || errors.failed) {
    if (ui.warning)
      ui.warning("Import", "The selected file could not be opened as an XML file.\nError: " +
                               (errors.failed ? errors.last : parse_error_text(xmlGetLastError())));
    return std::nullopt;
  }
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
