// The HTML export page.

#include <cctype>
#include <vector>

#include "corvane/export/export.h"
#include "corvane/export/html_export.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {

namespace {

// The head of the export page: one style sheet for all three layouts.
constexpr const char* html_head[] = {
    "<html>\n",
    "<head>\n",
    "<title>Index</title>\n",
    "<style>\n",
    "body {font-family: serif;}\n",
    ".list-none {list-style-type:none;}\n",
    ".list-indent {margin-left:-0.5em;}\n",
    ".hanging {text-indent:-1em;}\n",
    ".preview {text-indent:-1em;margin-bottom:0;padding-bottom:0;margin-top:0;padding-top:0}\n",
    ".list-column {list-style-type:none;columns:1;-webkit-columns:1;-moz-columns:1;}\n",
    ".runin-item {text-indent:-1em;margin-bottom:0px;padding-bottom:0px;margin-top:0px;"
    "padding-top:0px;}\n",
    "table {table-layout:fixed; border:none;}\n",
    "td {width:4in;border:none;}\n",
    "div {padding-left:0.25in;}\n",
    ".main {}\n",
    ".sub {padding-left: 1em}\n",
    ".subsub {padding-left: 2em}\n",
    "a.glyphlink:visited {color:red}\n",
    "a.glyphlink {text-decoration:none;}\n",
    ".index {\n",
    "width: 400px;\n",
    "}\n",
    ".row {\n",
    "flex-direction: row;\n",
    "display: flex;\n",
    "}\n",
    ".flex-dots {\n",
    "border-bottom-style: dotted;\n",
    "border-bottom-width: 1px;\n",
    "max-height: 1px;\n",
    "margin-top: 0.75em;\n",
    "}\n",
    ".flex-dots-vcenter {\n",
    "flex-direction: row;\n",
    "display: flex;\n",
    "}\n",
    "[flex] {\n",
    "flex: 1;\n",
    "}\n",
    "</style>\n",
    "<meta name=\"application-name\" content=\"lexmora\"/>\n",
    "<meta name=\"content-type\" content=\"text/html\"/>\n",
    "</head>\n",
    "<body>\n",
};

}  // namespace

std::string xml_chars(std::string_view s) {
  std::u32string out;
  for (char32_t c : text::to_u32(text::sanitize_utf8(s))) {
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF) continue;
    out += c;
  }
  return text::from_u32(out);
}

namespace xp {

namespace {

struct OpenTag {
  std::string name;
  std::string_view text;  // the start tag as written, to open the element again
};

// Emphasis and direction spans may be closed early and opened again; an anchor span carries an
// id, which a second copy would repeat, and a link opened twice would lead twice.
bool reopens(const OpenTag& t) {
  if (t.name == "b" || t.name == "i") return true;
  return t.name == "span" && t.text.find(" id=") == std::string_view::npos;
}

bool is_inline(std::string_view name) {
  return name == "b" || name == "i" || name == "span" || name == "a";
}

bool is_void(std::string_view name) {
  return name == "br" || name == "hr" || name == "img" || name == "meta" || name == "wbr";
}

// The end of the tag that starts at `at` (a quoted ">" belongs to its attribute), or npos.
std::size_t tag_end(std::string_view html, std::size_t at) {
  char quote = 0;
  for (std::size_t i = at + 1; i < html.size(); ++i) {
    const char c = html[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string_view::npos;
}

std::string tag_name(std::string_view tag) {
  std::size_t i = tag[1] == '/' ? 2 : 1;
  std::string name;
  for (; i < tag.size() && std::isalnum(static_cast<unsigned char>(tag[i])); ++i)
    name += char(std::tolower(static_cast<unsigned char>(tag[i])));
  return name;
}

}  // namespace

std::string balanced_tags(std::string_view html) {
  // Mark-up pairs are found one code at a time, so codes typed across each other ("*a _b* c_")
  // or a link code typed half ("])]") give tags that cross or close nothing: an element closed
  // while others opened inside it are still open closes those first and opens the emphasis ones
  // again after it; an end tag that closes nothing goes.
  std::string out;
  out.reserve(html.size());
  std::vector<OpenTag> open;
  std::size_t at = 0;
  for (std::size_t lt; (lt = html.find('<', at)) != std::string_view::npos;) {
    const std::size_t gt = tag_end(html, lt);
    const bool tag = gt != std::string_view::npos && lt + 1 < html.size() &&
                     (std::isalpha(static_cast<unsigned char>(html[lt + 1])) || html[lt + 1] == '/');
    if (!tag) {
      out.append(html, at, lt + 1 - at);
      at = lt + 1;
      continue;
    }
    out.append(html, at, lt - at);
    const std::string_view t = html.substr(lt, gt + 1 - lt);
    at = gt + 1;
    const std::string name = tag_name(t);
    if (t[1] != '/') {
      out.append(t);
      if (!t.ends_with("/>") && !is_void(name)) open.push_back({name, t});
      continue;
    }
    std::size_t j = open.size();
    while (j > 0 && open[j - 1].name != name) --j;
    if (j == 0) continue;
    if (j == open.size()) {
      out.append(t);
      open.pop_back();
      continue;
    }
    std::vector<OpenTag> inner(open.begin() + std::ptrdiff_t(j), open.end());
    for (auto it = inner.rbegin(); it != inner.rend(); ++it) out += "</" + it->name + ">";
    out.append(t);
    open.resize(j - 1);
    if (!is_inline(name)) continue;
    for (const OpenTag& o : inner) {
      if (!reopens(o)) continue;
      out.append(o.text);
      open.push_back(o);
    }
  }
  out.append(html, at);
  for (auto it = open.rbegin(); it != open.rend(); ++it) out += "</" + it->name + ">";
  return out;
}

std::string well_formed_body(std::string_view html) {
  static const re::Regex& ref =
      re::compiled("&(?:#([0-9]{1,7});|#[xX]([0-9a-fA-F]{1,6});|(?:amp|lt|gt|quot|apos);)?");
  return re::sub(ref, [](const re::Match& m) -> std::string {
    if (m.group() == "&") return "&amp;";
    if (!m.has(1) && !m.has(2)) return m.group();
    const unsigned long c = m.has(1) ? std::stoul(m.group(1)) : std::stoul(m.group(2), nullptr, 16);
    const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    return allowed ? m.group() : "&amp;" + m.group().substr(1);
  }, balanced_tags(xml_chars(html)));
}

}  // namespace xp

std::string html_document(const std::vector<Entry>& entries) {
  TextSink sink;
  for (const char* line : html_head) sink.write(line);
  TextSink body;
  do_html_body(entries, body);
  sink.write(xp::well_formed_body(body.text));
  sink.write("</body>\n</html>");
  return std::move(sink.text);
}

void do_html(const std::vector<Entry>& entries) {
  const std::string path = xp::export_file_path("do_html", ".html");
  if (xp::write_export_file("do_html", path, html_document(entries)))
    final_messages += "HTML index written to " + path + "\n";
}

void register_html_epub_writers() {
  register_export_writer("do_html", [](const Tree& t) { do_html(t); });
  register_export_writer("do_epub", [](const Tree& t) { do_epub(t); });
}

}  // namespace corvane
