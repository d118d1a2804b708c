// Times the HTML view on a preview-like page of many entries: parse, layout, the whole load
// into Tk, and the operations the preview repeats (jump mark, scroll, find, hover lookup).
// Run under a display: xvfb-run -a build/bench/bench_htmlview [entries [bold-every]]
#include <chrono>
#include <ctime>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "support/htmlview/htmlview.h"
#include "support/htmlview/page.h"
#include "support/tk/tk.h"

namespace {

// Every `bold`-th entry has a bold locator and every fifth an italic heading; 1 gives every
// entry three runs of text, the heaviest case.
std::string preview_page(int entries, int bold, bool thirds_changed = false) {
  std::string h =
      "<html>\n<head>\n<title>Index</title>\n<style>\nbody {font-family: serif;}\n"
      ".list-none {list-style-type:none;}\n.list-indent {margin-left:1em;}\n"
      ".hanging {text-indent:-1em;}\ndiv {margin-left:0.25in;}\n"
      ".preview {text-indent:-1em;margin-bottom:0;padding-bottom:0;margin-top:0;padding-top:0}\n"
      "table {table-layout:fixed; border:none;}\ntd {width:4in;border:none;}\n"
      "span:active {background-color:yellow;}\nspan:hover {background-color:yellow !important;}\n"
      "a.glyphlink:visited {color:red}\na.glyphlink {text-decoration:none;}\n</style>\n"
      "</head>\n<body id=\"top\"><div>\n";
  char letter = 0;
  for (int i = 0; i < entries; ++i) {
    bool sub = i % 3 != 0;
    std::string name = "entry" + std::to_string(i);
    // As a replace-all changes a word part in every third entry's heading.
    const std::string shown = thirds_changed && i % 3 == 0 ? "ENTRY" + std::to_string(i) : name;
    char first = static_cast<char>('A' + (i * 26 / entries));
    if (first != letter) {
      letter = first;
      h += "<p style=\"text-align:center;width:2in;padding-left:0in\">";
      h += letter;
      h += "</p>\n";
    }
    if (sub) h += "<div>\n";
    h += "<p class=\"preview\"><span id=\"" + name + "\" find_text=\"" + name +
         "\" find_ref_text=\"null\" type=\"pages\" target=\"" + std::to_string(i % 300) + ", " +
         std::to_string(i % 7 + 300) + "\">" + (i % 5 == 0 ? "<i>" + shown + "</i>" : shown) +
         ", " + (i % bold == 0 ? "<b>" + std::to_string(i % 300) + "</b>" : std::to_string(i % 300)) +
         ", " + std::to_string(i % 7 + 300) +
         "</span></p>\n";
    if (sub) h += "</div>\n";
  }
  h += "</div>\n</body>\n</html>";
  return h;
}

// Processor time of this process: the machine may be shared, and the wall clock then says
// more about the neighbours than about the view.
struct Clock {
  static Clock now() { return Clock{std::clock()}; }
  std::clock_t t;
};
double since(Clock t0) { return double(std::clock() - t0.t) / CLOCKS_PER_SEC; }

// The page with one entry's id changed, as an edit of one card changes the preview.
std::string one_renamed(std::string html, int entry) {
  const std::string id = "id=\"entry" + std::to_string(entry) + "\"";
  return html.replace(html.find(id), id.size(), "id=\"item" + std::to_string(entry) + "\"");
}

// The page with the ids of count entries from first on changed, as a replace-all does.
std::string many_renamed(std::string html, int first, int count) {
  const std::size_t from = html.find("id=\"entry" + std::to_string(first) + "\"");
  const std::size_t to = html.find("id=\"entry" + std::to_string(first + count) + "\"");
  std::string out = html.substr(0, from);
  for (std::size_t at = from; at < to;) {
    std::size_t next = std::min(html.find("id=\"entry", at + 1), to);
    out += "id=\"item" + html.substr(at + 9, next - at - 9);
    at = next;
  }
  return out + html.substr(to);
}

// Processor seconds of one reread of the changed page, the reads going back and forth.
double reread_time(const std::string& html, const std::string& changed) {
  htmlview::page::ReadPoints points;
  htmlview::page::Document doc = htmlview::page::parse_html(html, &points);
  const int rounds = 20;
  auto t0 = Clock::now();
  for (int i = 0; i < rounds; ++i) {
    const bool there = i % 2 == 0;
    if (!htmlview::page::reread_html(doc, points, there ? html : changed, there ? changed : html)) {
      std::fprintf(stderr, "the changed page was not read again in part\n");
      return -1;
    }
  }
  return since(t0) / rounds;
}

}  // namespace

int main(int argc, char** argv) {
  int entries = argc > 1 ? std::atoi(argv[1]) : 50000;
  int bold = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
  std::string html = preview_page(entries, bold);
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("bench_htmlview_" + std::to_string(::getpid()) + ".html");
  std::ofstream(file, std::ios::binary) << html;

  auto t0 = Clock::now();
  htmlview::page::Document doc = htmlview::page::parse_html(html);
  double t_parse = since(t0);
  t0 = Clock::now();
  htmlview::page::Layout lay =
      htmlview::page::layout(doc, htmlview::page::parse_css(doc.style_text), {});
  double t_layout = since(t0);
  const double t_reread_one = reread_time(html, one_renamed(html, entries / 2));
  const double t_reread_many = reread_time(html, many_renamed(html, entries / 2, entries / 10));

  tk::init();
  tk::call({"wm", "geometry", ".", "600x650"});
  std::string v = htmlview::create(".v", 600, 650);
  tk::call({"pack", v, "-fill", "both", "-expand", "1"});
  tk::update();
  // The text widget's share: the same runs inserted with plain tags, into a widget of its own.
  tk::call({"text", ".probe"});
  std::vector<std::string> tag_names;
  for (std::size_t i = 0; i < lay.looks.size(); ++i) {
    tag_names.push_back(std::string("t") += std::to_string(i));
    tk::call({".probe", "tag", "configure", tag_names.back()});
  }
  std::vector<std::string> words = {".probe", "insert", "end"};
  for (const htmlview::page::Run& r : lay.runs) {
    words.push_back(r.text);
    words.push_back(tag_names[r.look]);
  }
  t0 = Clock::now();
  tk::call(words);
  double t_insert = since(t0);
  t0 = Clock::now();
  tk::call({".probe", "delete", "1.0", "end"});
  double t_delete = since(t0);
  tk::call({"destroy", ".probe"});

  t0 = Clock::now();
  htmlview::load(v, file.string(), true);
  double t_load = since(t0);
  t0 = Clock::now();
  tk::update();
  double t_update = since(t0);
  t0 = Clock::now();
  htmlview::load(v, file.string(), true);
  tk::update();
  double t_reload = since(t0);

  // The same file changed in every third entry and back, as after a replace-all.
  const std::string thirds = preview_page(entries, bold, true);
  const int rounds = 6;
  t0 = Clock::now();
  for (int i = 0; i < rounds; ++i) {
    std::ofstream(file, std::ios::binary) << (i % 2 == 0 ? thirds : html);
    htmlview::load(v, file.string(), true);
    tk::update();
  }
  double t_thirds = since(t0) / rounds;

  // One entry's heading changed in the middle of the page and back, as after a one-card edit.
  std::string one = html;
  const std::string middle = ">entry" + std::to_string(entries / 2 + 1) + ",";
  if (std::size_t at = one.find(middle); at != std::string::npos) one.replace(at, middle.size(), ">Entry" + middle.substr(6));
  t0 = Clock::now();
  for (int i = 0; i < 10; ++i) {
    std::ofstream(file, std::ios::binary) << (i % 2 == 0 ? one : html);
    htmlview::load(v, file.string(), true);
    tk::update();
  }
  double t_one = since(t0) / 10;

  std::string mid = "entry" + std::to_string(entries / 2);
  t0 = Clock::now();
  for (int i = 0; i < 20; ++i) {
    htmlview::add_css(v, "[id=" + mid + "] {background-color:#ffff00;}");
    htmlview::add_css(v, "[id=" + mid + "] {background-color:#ffffff;}");
  }
  double t_mark = since(t0) / 40;
  t0 = Clock::now();
  htmlview::scroll_to(v, "[id=" + mid + "]");
  tk::update();
  double t_scroll = since(t0);
  t0 = Clock::now();
  int hits = htmlview::find(v, "entry1234", 1, true);
  double t_find = since(t0);
  t0 = Clock::now();
  for (int i = 0; i < 100; ++i) htmlview::node_at_xy(v, 50, 5 + i * 6);
  double t_hover = since(t0) / 100;

  std::printf("(processor seconds)\n");
  std::printf("entries %d, page %.1f MB, %zu elements, %zu style tags, %zu text runs\n", entries,
              html.size() / 1e6, doc.elements.size(), lay.looks.size(), lay.runs.size());
  std::printf("parse (libxml2 + tree)   %7.3f s\n", t_parse);
  std::printf("cascade + layout         %7.3f s\n", t_layout);
  std::printf("reread, one id changed   %7.4f s\n", t_reread_one);
  std::printf("reread, a tenth changed  %7.4f s\n", t_reread_many);
  std::printf("text widget insert only  %7.3f s\n", t_insert);
  std::printf("text widget delete only  %7.3f s\n", t_delete);
  std::printf("load() into Tk, total    %7.3f s\n", t_load);
  std::printf("first update (display)   %7.3f s\n", t_update);
  std::printf("forced reload + update   %7.3f s\n", t_reload);
  std::printf("reload, a third changed  %7.3f s\n", t_thirds);
  std::printf("reload, one entry changed %6.3f s\n", t_one);
  std::printf("jump mark (add_css)      %7.4f s\n", t_mark);
  std::printf("scroll_to + update       %7.4f s\n", t_scroll);
  std::printf("find (%d hits)           %7.4f s\n", hits, t_find);
  std::printf("element at x/y           %7.6f s\n", t_hover);
  std::filesystem::remove(file);
  return 0;
}
