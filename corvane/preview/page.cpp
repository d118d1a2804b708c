// The preview page: its frame and style sheet around the body of one layout, written whole.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>

#include "corvane/export/export.h"
#include "corvane/preview/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "support/htmlview/htmlview.h"
#include "support/log/log.h"

namespace corvane {
namespace {

constexpr const char* page_head =
    "<html>\n"
    "<head>\n"
    "<title>Index</title>\n"
    "<style>\n"
    "body {font-family: serif;}\n"
    ".list-none {list-style-type:none;}\n"
    ".list-indent {margin-left:1em;}\n"
    ".hanging {text-indent:-1em;}\n"
    "div {margin-left:0.25in;}\n"
    ".preview {text-indent:-1em;margin-bottom:0;padding-bottom:0;margin-top:0;padding-top:0}\n"
    ".list-column {list-style-type:none;columns:1;-webkit-columns:1;-moz-columns:1;}\n"
    ".runin-item {text-indent:-1em;margin-bottom:0px;padding-bottom:0px;margin-top:0px;"
    "padding-top:0px;}\n"
    "table {table-layout:fixed; border:none;}\n"
    "td {width:4in;border:none;}\n";

constexpr const char* page_head_end =
    "</style>\n"
    "<meta name=\"application-name\" content=\"lexmora\"/>\n"
    "<meta name=\"content-type\" content=\"text/html\"/>\n"
    "</head>\n"
    "<body id=\"top\">\n";

void report_unwritable(const std::string& path, const std::string& why) {
  lg::info("do_html_preview: Could not open " + path + " for writing. " + why);
  final_messages += "Could not open " + path + " for writing. " +
                    "Please check whether it is open in another application and try again.\n";
}

}  // namespace

std::string css_text(std::string_view value) {
  std::string out;
  for (unsigned char c : value) {
    if (c >= 0x20 && c != 0x7f && std::string_view(";{}<>\"'\\").find(static_cast<char>(c)) ==
                                      std::string_view::npos) {
      out += static_cast<char>(c);
      continue;
    }
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\%x ", c);
    out += buf;
  }
  return out;
}

// Encoded, so that a data folder whose path holds "#" or "%" still names its own pages.
std::string preview_page_url() { return "file:///" + htmlview::url_path(preview_page_path()); }
std::string blank_page_url() { return "file:///" + htmlview::url_path(appdata + "/Previews/blank.html"); }

std::string preview_detail::first_screens_page(std::string_view page, const FirstScreens& cut) {
  std::string out(page.substr(0, cut.first_end));
  out += page.substr(cut.list_end);
  return out;
}

void preview_detail::write_preview_page(const std::vector<Entry>& entries, bool by_locator,
                                        std::string& page, PageCache* cache, FirstScreens* cut) {
  if (cut) *cut = {};
  page.assign(page_head);
  page += "span:active {background-color:" + css_text(preview_highlight) + ";}\n";
  page += "span:hover {background-color:" + css_text(preview_highlight) + " !important;}\n";
  page += "a.glyphlink:visited {color:red}\n";
  page += "a.glyphlink {text-decoration:none;}\n";
  for (const std::string& rule : gen_styles_fn ? gen_styles_fn() : std::vector<std::string>{})
    page += rule + "\n";
  page += page_head_end;
  page.reserve(page.size() + entries.size() * 256);
  // Taken before the body is written: the run-in layout changes num_levels as it goes.
  if (cache) {
    const std::optional<std::string> key = preview_settings_key(by_locator);
    if (!key) {
      cache->clear();
      cache = nullptr;
    } else if (*key != cache->key) {
      cache->clear();
      cache->key = *key;
    }
  }
  if (style == "indented" || by_locator)
    preview_detail::append_indented_preview(entries, by_locator, page, cache, cut);
  else
    preview_detail::append_runin_preview(entries, page, cache, cut);
  page += "</body>\n</html>";
}

std::string preview_page(const std::vector<Entry>& entries, bool by_locator) {
  std::string page;
  preview_detail::write_preview_page(entries, by_locator, page);
  return page;
}

std::string preview_page(const std::vector<Entry>& entries, bool by_locator, PageCache& cache) {
  std::string page;
  preview_detail::write_preview_page(entries, by_locator, page, &cache);
  return page;
}

namespace preview_detail {

namespace {

// The page of the last render, built before the file is touched (a failing layout leaves the old
// page as it was) into one buffer kept from render to render.
std::string& render_page() {
  static std::string page;
  return page;
}

}  // namespace

FirstScreens write_render_page(const std::vector<Entry>& entries, bool by_locator) {
  // After an edit most entries are as they were on the last page.
  static PageCache cache;
  std::string& page = render_page();
  FirstScreens cut;
  preview_detail::write_preview_page(entries, by_locator, page, &cache, &cut);
  if (platform == "win32") {
    page = with_platform_line_ends(page);
    cut = {};  // its offsets are those of the page before
  }
  return cut;
}

PageWrite start_html_preview(const std::vector<Entry>& entries, bool by_locator) {
  return start_page_file(write_render_page(entries, by_locator));
}

PageWrite start_page_file(const FirstScreens& cut) {
  PageWrite w;
  w.page = render_page();
  w.cut = cut;
  // Megabytes at a large index: written on a thread of its own while the view lays the page
  // out. The page stays as it is until the next render, which waits for this write first.
  w.failure = std::async(std::launch::async, [path = preview_page_path(), data = w.page]() {
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    char buf[256];
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return std::optional<std::string>(strerror_r(errno, buf, sizeof buf));
    const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    const int write_errno = errno;
    const bool closed = std::fclose(f) == 0;
    std::error_code ec;
    if (!written || !closed) {
      std::filesystem::remove(temp, ec);
      return std::optional<std::string>(strerror_r(write_errno ? write_errno : EIO, buf, sizeof buf));
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
      const std::string why = ec.message();
      std::filesystem::remove(temp, ec);
      return std::optional<std::string>(why);
    }
    return std::optional<std::string>();
  });
  return w;
}

bool finish_html_preview(PageWrite& w) {
  const std::string path = preview_page_path();
  if (std::optional<std::string> why = w.failure.get()) {
    report_unwritable(path, *why);
    return false;
  }
  final_messages += "HTML preview index written to " + path + "\n";
  return true;
}

}  // namespace preview_detail

bool do_html_preview(const std::vector<Entry>& entries, bool by_locator) {
  preview_detail::PageWrite w = preview_detail::start_html_preview(entries, by_locator);
  return preview_detail::finish_html_preview(w);
}

}  // namespace corvane
