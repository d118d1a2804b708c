// Edit-to-preview time: a change in an edit pane of N cards until the preview shows the new page
// (pipeline, page text, file write and the HTML view's load), with its parts. The page text is
// timed written whole and through a page cache: "cold" with an empty cache, "cached" with the
// cache of the page before the edit.
// Usage: preview_bench [cards ...]   (default 10000 50000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/preview/app_setup.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "support/heap/heap.h"
#include "support/htmlview/htmlview.h"
#include "support/text/text.h"

namespace {

using preview_bench::clk;
using preview_bench::ms_since;

const char* words[] = {"apple",  "river", "stone",   "garden", "history", "music", "ocean",
                       "forest", "copper", "lantern", "harbour", "meadow", "Zo\u00eb", "caf\u00e9",
                       "*bold*", "_italic_", "winter", "granite", "orchard", "compass"};

// Cards of one to three levels, with ranges, mark-up, non-ASCII text and references.
std::string make_cards(int n) {
  std::mt19937 rng(42);
  auto word = [&] { return std::string(words[rng() % std::size(words)]); };
  std::string out;
  for (int i = 0; i < n; ++i) {
    std::string card = word() + " " + std::to_string(i % 997);
    const int kind = static_cast<int>(rng() % 10);
    if (kind >= 4) card += ">" + word();
    if (kind >= 8) card += ">" + word();
    const int page = static_cast<int>(rng() % 900) + 1;
    if (kind == 1)
      card += "+" + word() + " " + std::to_string(rng() % 997);
    else if (kind == 2)
      card += "=" + word() + " " + std::to_string(rng() % 997);
    else if (kind == 3)
      card += "#" + std::to_string(page) + "-" + std::to_string(page + 3);
    else
      card += "#" + std::to_string(page);
    out += card + "\n";
  }
  return out;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // The heap as the application has it.
  heap::use_huge_pages(argv);
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {10000, 50000};
  const auto dir = preview_bench::start_app();
  std::printf("| cards | edit to preview | go | page text | page text, cold | page text, cached "
              "| write | load |\n|---|---|---|---|---|---|---|---|\n");
  for (int n : sizes) {
    const std::string cards = make_cards(n);
    std::vector<double> total, t_go, t_page, t_cold, t_cached, t_write, t_load;
    corvane::PageCache cache;
    for (int run = 0; run < 5; ++run) {
      preview_bench::set_cards(cards + "zebra " + std::to_string(run) + "#1\n");
      preview_bench::wait_idle();
      // The whole road, as a typed change takes it.
      auto t0 = clk::now();
      corvane::do_preview();
      total.push_back(ms_since(t0));
      preview_bench::wait_idle();
      // Its parts, one by one.
      const std::vector<std::string> lines = text::split(
          tk::call({corvane::input_text, "get", "1.0", "end -1c"}), "\n");
      t0 = clk::now();
      auto tree = corvane::go(lines, false, false);
      t_go.push_back(ms_since(t0));
      t0 = clk::now();
      const std::string page = corvane::preview_page(*tree);
      t_page.push_back(ms_since(t0));
      corvane::PageCache cold;
      t0 = clk::now();
      const std::string cold_page = corvane::preview_page(*tree, false, cold);
      t_cold.push_back(ms_since(t0));
      t0 = clk::now();
      const std::string cached_page = corvane::preview_page(*tree, false, cache);
      t_cached.push_back(ms_since(t0));
      if (cold_page != page || cached_page != page) {
        std::fprintf(stderr, "the cached page differs from the page written whole\n");
        return 1;
      }
      t0 = clk::now();
      corvane::do_html_preview(*tree);
      t_write.push_back(ms_since(t0));
      t0 = clk::now();
      htmlview::load(corvane::html_frame, corvane::preview_page_url(), true);
      t_load.push_back(ms_since(t0));
      preview_bench::wait_idle();
    }
    // The first run has no page before it in the cache.
    t_cached.erase(t_cached.begin());
    std::printf("| %d | %.0f ms | %.0f ms | %.0f ms | %.0f ms | %.1f ms | %.0f ms | %.0f ms |\n", n,
                median(total), median(t_go), median(t_page), median(t_cold), median(t_cached),
                median(t_write), median(t_load));
    std::fflush(stdout);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
