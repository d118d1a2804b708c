// The EPUB book: the index document written by the HTML layouts, the template set of the data
// folder filled in around it, all packed into one archive in a working folder and moved into the
// export folder.
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unordered_set>
#include <unistd.h>

#include "corvane/export/export.h"
#include "corvane/export/html_export.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "support/log/log.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace fs = std::filesystem;

namespace corvane {

namespace {

// The book's own head. Reading systems take content documents as XHTML, so the page carries the
// XML declaration and the XHTML namespace that the export page does without.
constexpr const char* epub_head[] = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
    "<!DOCTYPE html>\n",
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n",
    "<head>\n",
    "<title>Index</title>\n",
    "<style>\n",
    "body {font-family: serif;}\n",
    ".list-none {list-style-type:none;}\n",
    ".list-indent {margin-left:1em;}\n",
    ".hanging {text-indent:-1em;}\n",
    "div {margin-left:0.25in;}\n",
    ".preview {text-indent:-1em;margin-bottom:0;padding-bottom:0;margin-top:0;padding-top:0}\n",
    ".list-column {list-style-type:none;columns:1;-webkit-columns:1;-moz-columns:1;}\n",
    ".runin-item {text-indent:-1em;margin-bottom:0px;padding-bottom:0px;margin-top:0px;"
    "padding-top:0px;}\n",
    "table {table-layout:fixed; border:none;}\n",
    "td {width:3in;border:none;}\n",
    ".main {}\n",
    ".sub {margin-left: 1em}\n",
    ".subsub {margin-left: 2em}\n",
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
    // XHTML has no "flex" attribute: the book's leader rows carry it as "data-flex".
    "[data-flex] {\n",
    "flex: 1;\n",
    "}\n",
    "</style>\n",
    "<meta name=\"application-name\" content=\"lexmora\"/>\n",
    "<meta name=\"content-type\" content=\"text/html\"/>\n",
    "</head>\n",
    "<body>\n",
};

std::string xml_escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// Whether a link of the book leads somewhere: to an anchor the body holds, or to an address with
// a scheme of its own ("http:", "mailto:"). A relative address ("page.html#part", a heading-link
// or web locator typed without its scheme) names a file the book does not carry.
bool leads_somewhere(std::string_view href, const std::unordered_set<std::string>& ids) {
  if (!href.empty() && href.front() == '#') return ids.contains(std::string(href.substr(1)));
  static const re::Regex& scheme = re::compiled("^[A-Za-z][A-Za-z0-9+.\\-]*:");
  return static_cast<bool>(re::match(scheme, std::string(href)));
}

// The body with every link that leads nowhere written as the link's text alone: a reading
// system may refuse a book whose links lead nowhere (a cross-reference to a heading the index
// does not hold, link code typed into a heading, a locator that names a file outside the book).
// The HTML page keeps its links as written.
std::string without_dead_links(const std::string& body) {
  std::unordered_set<std::string> ids;
  for (const re::Match& m : re::finditer(re::compiled(" id=\"([^\"]*)\""), body))
    ids.insert(m.group(1));
  static constexpr std::string_view open = "<a href=\"", close = "</a>";
  std::string out;
  std::size_t at = 0;
  for (std::size_t link; (link = body.find(open, at)) != std::string::npos;) {
    const std::size_t href_end = body.find("\">", link + open.size());
    const std::size_t text_end = href_end == std::string::npos ? href_end : body.find(close, href_end);
    if (text_end == std::string::npos) break;
    const std::string_view href =
        std::string_view(body).substr(link + open.size(), href_end - link - open.size());
    // A link code left open holds the next link: it stays as written.
    const bool whole = body.find("<a ", href_end) > text_end;
    if (!whole || leads_somewhere(href, ids)) {
      out.append(body, at, text_end + close.size() - at);
    } else {
      out.append(body, at, link - at);
      out.append(body, href_end + 2, text_end - href_end - 2);
    }
    at = text_end + close.size();
  }
  out.append(body, at);
  return out;
}

// A template read whole, its line ends (LF, CR LF or CR) made "\n".
std::string read_template(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the template " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string raw = ss.str();
  if (!text::is_valid_utf8(raw)) throw std::runtime_error("the template " + path + " is not UTF-8");
  return text::replace_all(text::replace_all(raw, "\r\n", "\n"), "\r", "\n");
}

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_text(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out << with_platform_line_ends(text);
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

void check_zip(int rc, zip_t* za, const std::string& what) {
  if (rc < 0) throw std::runtime_error("cannot add " + what + " to the archive: " + zip_strerror(za));
}

// Packs folder into a new archive at zip_path, the folder being the archive's root. Reading
// systems find the book's type from a first entry "mimetype" stored uncompressed, so that entry
// goes first and is stored; the rest follows in name order.
void pack_folder(const fs::path& folder, const std::string& zip_path) {
  int err = 0;
  zip_t* za = zip_open(zip_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    const std::string msg = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    throw std::runtime_error("cannot create the archive " + zip_path + ": " + msg);
  }
  auto add_file = [&](const fs::path& file, const std::string& name, bool store) {
    zip_source_t* src = zip_source_file(za, file.c_str(), 0, -1);
    if (!src) throw std::runtime_error("cannot read " + file.string() + ": " + zip_strerror(za));
    const zip_int64_t idx = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (idx < 0) {
      zip_source_free(src);
      check_zip(-1, za, name);
    }
    if (store) check_zip(zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_STORE, 0), za, name);
  };
  try {
    std::vector<fs::path> items;
    for (const auto& de : fs::recursive_directory_iterator(folder)) items.push_back(de.path());
    std::sort(items.begin(), items.end());
    const fs::path mimetype = folder / "mimetype";
    if (fs::is_regular_file(mimetype)) add_file(mimetype, "mimetype", true);
    for (const fs::path& p : items) {
      const std::string name = p.lexically_relative(folder).generic_string();
      if (name == "mimetype") continue;
      if (fs::is_directory(p))
        check_zip(int(zip_dir_add(za, name.c_str(), ZIP_FL_ENC_UTF_8)), za, name);
      else
        add_file(p, name, false);
    }
  } catch (...) {
    zip_discard(za);
    throw;
  }
  if (zip_close(za) < 0) {
    const std::string msg = zip_strerror(za);
    zip_discard(za);
    throw std::runtime_error("cannot write the archive " + zip_path + ": " + msg);
  }
}

// Moves a file, replacing the target; across file systems it is copied beside the target first,
// so the old book is replaced only by a complete one.
void move_replacing(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return;
  const std::string temp = to + ".tmp" + std::to_string(::getpid());
  try {
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing);
  } catch (...) {
    // A copy cut short (a full disk) leaves no part of a book in the user's folder.
    fs::remove(temp, ec);
    throw;
  }
  fs::rename(temp, to, ec);
  if (ec) {
    fs::remove(temp);
    throw fs::filesystem_error("cannot move the book into place", from, to, ec);
  }
  fs::remove(from);
}

// Steps after the index document: everything here is reported as one failure.
void package_book(const std::string& base) {
  const std::string temp = appdata + "/Temp", epub = appdata + "/Epub";
  const std::string book = link_target(export_path + "/" + base + ".epub");
  std::string refusal;
  if (!may_replace(book, refusal))
    throw std::runtime_error("cannot replace " + book + ": " + refusal);
  fs::copy(epub + "/META-INF", temp + "/META-INF", fs::copy_options::recursive);
  fs::copy_file(epub + "/mimetype", temp + "/mimetype", fs::copy_options::overwrite_existing);
  fs::copy(epub + "/OPS/css", temp + "/OPS/css", fs::copy_options::recursive);
  write_text(temp + "/OPS/package.opf",
             fill_epub_template(read_template(epub + "/OPS/package.opf"), base,
                                epub_date_text(xp::local_now())));
  write_text(temp + "/OPS/toc.xhtml",
             fill_epub_template(read_template(epub + "/OPS/toc.xhtml"), base));
  fs::current_path(appdata);
  const std::string archive = appdata + "/" + base + ".zip";
  pack_folder(temp, archive);
  if (xp::has_other_links(book)) {
    if (std::optional<std::string> error = xp::overwrite_in_place(book, read_bytes(archive)))
      throw std::runtime_error("cannot write the book over " + book + ": " + *error);
    fs::remove(archive);
  } else {
    keep_permissions(book, archive);
    move_replacing(archive, book);
  }
  fs::remove_all(temp);
}

}  // namespace

std::string epub_index_document(const std::vector<Entry>& entries) {
  TextSink sink;
  for (const char* line : epub_head) sink.write(line);
  TextSink body;
  do_html_body(entries, body);
  // The only "flex" attributes are the leader rows' own mark-up (index text never holds a
  // straight double quote after rendering), so the rename reaches nothing else.
  sink.write(text::replace_all(without_dead_links(xp::well_formed_body(body.text)),
                               " flex=\"flex\"", " data-flex=\"flex\""));
  sink.write("</body>\n</html>");
  return std::move(sink.text);
}

std::string epub_date_text(const std::tm& now) {
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &now);
  return buf;
}

std::string fill_epub_template(const std::string& templ, const std::string& title,
                               const std::optional<std::string>& date) {
  std::string out = text::replace_all(templ, "__TITLE__", xml_escape(title));
  if (date) out = text::replace_all(out, "__DATE__", *date);
  return out;
}

void do_epub(const std::vector<Entry>& entries) {
  const std::optional<std::string> base = get_basename();
  if (!base) throw std::runtime_error("do_epub: the index has no file name");
  // The book is moved into place, not written through the export file frame: refuse here.
  if (xp::refused_as_index_file("do_epub", export_path + "/" + *base + ".epub")) return;
  const std::string temp = appdata + "/Temp";
  if (!fs::create_directory(temp)) {
    fs::remove_all(temp);
    fs::create_directory(temp);
  }
  fs::create_directory(temp + "/OPS");
  const std::string document = epub_index_document(entries);
  if (!xp::write_export_file("do_epub", temp + "/OPS/epub_index.xhtml", document)) return;
  try {
    package_book(*base);
  } catch (const std::exception& e) {
    final_messages += "Unable to create EPUB index.\n";
    lg::error(e.what());
    return;
  }
  final_messages += "EPUB index written to " + export_path + "/" + *base + ".epub\n";
}

}  // namespace corvane
