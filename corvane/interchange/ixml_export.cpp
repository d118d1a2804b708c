// The Cindex XML writer: one record per heading and reference kind, each field's text parsed as
// XML and serialized again as pure ASCII with decimal character references.
#include <cstdio>
#include <ctime>
#include <memory>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "corvane/export/export.h"
#include "corvane/interchange/interchange.h"
#include "corvane/settings/settings.h"
#include "support/log/log.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {

namespace {

// Builds a Cindex XML document as one string from a tree of index entries. ixml_document writes
// the surrounding elements, and RecordWriter walks the tree depth first, making a record for each
// locator or cross-reference present. Text is escaped first, then its marks are turned into tags,
// and field_xml parses and serializes the result; escaping after decoration would destroy the new
// tags. Record ids come from the shared xml_id_counter, reset at the start of a document, so
// documents have to be written one at a time.
bool present(const std::optional<std::string>& s) { return s && !s->empty(); }

// The ampersand goes first: were it last, the "&lt;" made from "<" would become "&amp;lt;".
std::string escape_markup(std::string_view s) {
  std::string out = text::replace_all(s, "&", "&amp;");
  out = text::replace_all(out, ">", "&gt;");
  return text::replace_all(out, "<", "&lt;");
}

std::string xml_time(const std::tm& t) {
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &t);
  return buf;
}

// ---- Serialization ----------------------------------------------------------------------------

void append_escaped(std::string& out, std::string_view s, bool attribute) {
  for (char32_t c : text::to_u32(s)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        out += attribute ? "&quot;" : "\"";
        break;
      default:
        if (c < 128)
          out += static_cast<char>(c);
        else
          out += "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
    }
  }
}

std::string node_text(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

// Siblings are handled by the loop and children by recursion. Node kinds other than elements, text
// and CDATA are dropped; CDATA comes out as ordinary escaped text.
void serialize(std::string& out, const xmlNode* node) {
  for (; node; node = node->next) {
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      append_escaped(out, node_text(node->content), false);
      continue;
    }
    if (node->type != XML_ELEMENT_NODE) continue;
    out += "<" + node_text(node->name);
    for (const xmlAttr* a = node->properties; a; a = a->next) {
      out += " " + node_text(a->name) + "=\"";
      for (const xmlNode* v = a->children; v; v = v->next) append_escaped(out, node_text(v->content), true);
      out += "\"";
    }
    if (!node->children) {
      out += "/>";
      continue;
    }
    out += ">";
    serialize(out, node->children);
    out += "</" + node_text(node->name) + ">";
  }
}

struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

// The serialized field element, or no value when the string is not well-formed.
std::optional<std::string> parse_and_serialize(const std::string& field) {
  // Parser messages are silenced because a failure here is an expected outcome: field_xml tries
  // again with fewer tags.
  DocPtr doc(xmlReadMemory(field.data(), static_cast<int>(field.size()), nullptr, "UTF-8",
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!doc) return std::nullopt;
  std::string out;
  serialize(out, xmlDocGetRootElement(doc.get()));
  return out;
}

// A field that does not parse (sort and hide spans crossing each other) keeps its text: first
// the hide spans give way, then the sort spans, and as a last resort every tag.
std::string field_xml(const std::string& open, const std::string& content) {
  // Characters that XML cannot carry have no place in a field; they are dropped rather than
  // let the field fail to parse.
  const std::string clean = xml_chars(content);
  if (auto s = parse_and_serialize(open + clean + "</field>")) return *s;
  // For example, "^b{c^d}" is decorated as "<sort>b<hide>c</sort>d</hide>", which does not parse;
  // without the hide tags, "<sort>bc</sort>d" does.
  std::string repaired = text::replace_all(text::replace_all(clean, "<hide>", ""), "</hide>", "");
  if (auto s = parse_and_serialize(open + repaired + "</field>")) {
    lg::warning("do_ixml: crossing sort and hide spans, hide dropped in: " + content);
    return *s;
  }
  repaired = text::replace_all(text::replace_all(repaired, "<sort>", ""), "</sort>", "");
  if (auto s = parse_and_serialize(open + repaired + "</field>")) {
    lg::warning("do_ixml: field mark-up dropped in: " + content);
    return *s;
  }
  lg::warning("do_ixml: field written as plain text: " + content);
  // Typed angle brackets are still entities here, so the pattern removes only tags made by
  // decoration. The text is then unescaped before it is escaped again, or "&amp;" would end up as
  // "&amp;amp;".
  const std::string plain = re::sub(re::compiled("<[^>]*>"), "", clean);
  if (auto s = parse_and_serialize(open + escape_markup(xml_to_text(plain)) + "</field>")) return *s;
  // Relies on open ending in ">", which is swapped for "/>" to leave an empty field.
  return open.substr(0, open.size() - 1) + "/>";
}

std::string cross_reference(const std::optional<std::string>& target, const std::string& setting,
                            const char* upper, const char* lower) {
  if (!present(target)) return "";
  const std::string tag = setting == "uc" ? upper : lower;
  return tag + " " + ixml_decorate(escape_markup(*target));
}

struct RecordWriter {
  std::string& out;
  const std::function<std::tm()>& now;

  // Absent heading levels are skipped, while the locator field is written last in every record,
  // even when its text is empty.
  void record(const Entry& entry, const std::string& locator) {
    out += "<record time=\"" + xml_time(now()) + "\" id=\"" + std::to_string(xml_id_counter) +
           "\">\n\t";
    ++xml_id_counter;
    for (const std::optional<std::string>* level : {&entry.main, &entry.sub, &entry.subsub}) {
      if (!present(*level)) continue;
      out += field_xml("<field>", ixml_decorate(escape_markup(**level))) + "\n\t";
    }
    out += field_xml("<field class=\"locator\">", text::trim(locator)) + "\n";
    out += "</record>\n";
  }

  // An entry with both pages and a see-also reference gives two records with the same heading
  // fields. Nothing is inherited from the parent: a subentry's record takes its headings from that
  // subentry's own main, sub and subsub.
  void entries(const std::vector<Entry>& list) {
    for (const Entry& e : list) {
      if (present(e.pages)) record(e, do_pages_ixml(e));
      if (present(e.see)) record(e, do_see_ixml(e));
      if (present(e.also)) record(e, do_seealso_ixml(e));
      if (present(e.under)) record(e, do_under_ixml(e));
      if (present(e.alsounder)) record(e, do_alsounder_ixml(e));
      entries(e.subentries);
    }
  }
};

}  // namespace

// Called for each "%...%" span: "%NATO%" becomes "<text smallcaps="y"/>nato<text/>", where the
// empty text element at the end switches the style off.
std::string scp_ixml(const re::Match& match) {
  return "<text smallcaps=\"y\"/>" + text::lower(match.group(1)) + "<text/>";
}

// Expects text that is already escaped, since the tags it adds are not. The steps run in sequence
// over the whole string, and none of the inserted tags contains a mark that a later pattern looks
// for.
std::string ixml_decorate(const std::optional<std::string>& str) {
  if (!str || str->empty()) return "";
  struct Step {
    const char* pattern;
    const char* repl;
  };
  // Bold italic has to come before the single styles: "*_x_*" gives one "bi" switch here, where
  // the later patterns would give separate bold and italic ones.
  static const Step before_scp[] = {
      {R"(^![0-9]+:)", ""},
      {R"(^\$:)", ""},
      {R"(\^([^\^]+)\^)", "<sort>\\1</sort>"},
      {R"(\{([^\}]+)\})", "<hide>\\1</hide>"},
      {R"(_\*([^_\*]+?)\*_)", "<text style=\"bi\"/>\\1<text/>"},
      {R"(\*_([^_\*]+?)_\*)", "<text style=\"bi\"/>\\1<text/>"},
  };
  static const Step after_scp[] = {
      {R"(\*([^\*]+?)\*)", "<text style=\"b\"/>\\1<text/>"},
      {R"(_([^_]+?)_)", "<text style=\"i\"/>\\1<text/>"},
      {R"(@([^@]+)@)", "\u200F\\1\u200E"},
  };
  std::string s = *str;
  for (const Step& st : before_scp) s = re::sub(re::compiled(st.pattern), st.repl, s);
  s = re::sub(re::compiled("%([^%]+?)%"), scp_ixml, s);
  for (const Step& st : after_scp) s = re::sub(re::compiled(st.pattern), st.repl, s);
  return s;
}

// Hyphens are exchanged for range_sep_text last, after elide and decoration have run on the
// hyphenated text; "5,7-9" reaches elide as "5, 7-9".
std::string do_pages_ixml(const Entry& entry) {
  if (!present(entry.pages)) return "";
  std::string s = text::replace_all(*entry.pages, ",", ", ");
  s = elide(s);
  s = ixml_decorate(escape_markup(s));
  // Section-page locators hold the range separator already, and may hold hyphens of their own
  // ("3-12").
  if (locator_style == "multi") return s;
  return text::replace_all(s, "-", range_sep_text);
}

// see_cap governs the case of this form and of see-under; the two see-also forms go by also_cap.
std::string do_see_ixml(const Entry& entry) {
  return cross_reference(entry.see, see_cap, "See", "see");
}
std::string do_under_ixml(const Entry& entry) {
  return cross_reference(entry.under, see_cap, "See under", "see under");
}
std::string do_seealso_ixml(const Entry& entry) {
  return cross_reference(entry.also, also_cap, "See also", "see also");
}
std::string do_alsounder_ixml(const Entry& entry) {
  return cross_reference(entry.alsounder, also_cap, "See also under", "see also under");
}

std::string ixml_document(const std::vector<Entry>& entries, const std::function<std::tm()>& now) {
  // Calling an empty function would throw, so the local clock stands in when none is passed.
  const std::function<std::tm()> clock = now ? now : std::function<std::tm()>(xp::local_now);
  xml_id_counter = 1;
  std::string out = "<indexdata>\n";
  out += "<source creator=\"lexmora\" time=\"" + xml_time(clock()) + "\"/>\n";
  out += "<fonts><font id=\"0\"><fname>Arial</fname><aname>Arial</aname></font></fonts>\n";
  out += "<records loc-separator=\",\" xref-separator=\";\" loc-connector=\"-\">\n";
  RecordWriter writer{out, clock};
  writer.entries(entries);
  out += "</records>\n</indexdata>";
  return out;
}

}  // namespace corvane
