// Times the text and RTF exports of a generated index: the plain text, styled RTF and plain RTF
// documents in the indented layout and the run-in layout of each.
//
//   bench_export [cards] [folder]
//
// cards defaults to 50000. With a folder, the three files of each layout are written there too
// (through the real writers), for a look at the output.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "corvane/export/export.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"

using namespace corvane;

namespace {

// Cards over three levels with ranges, mark-up, non-ASCII text and cross-references, in no order.
std::vector<std::string> make_cards(std::size_t n) {
  static const char* words[] = {"apple", "Bäcker", "cider", "_Daphne_", "estuary", "*forge*",
                                "granary", "harbour", "%IBM%", "jetty", "kiln", "lighthouse",
                                "mill", "Ñandú", "orchard", "pier", "quarry", "\"Rope\" walk",
                                "O'Shea", "tannery", "{The} Undercroft", "vicarage", "wharf"};
  const std::size_t nw = sizeof words / sizeof *words;
  std::vector<std::string> cards;
  cards.reserve(n);
  unsigned long long x = 88172645463325252ull;
  auto next = [&] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  for (std::size_t i = 0; i < n; ++i) {
    std::string card = std::string(words[next() % nw]) + " " + std::to_string(next() % 100);
    const unsigned depth = next() % 3;
    if (depth >= 1) card += ">" + std::string(words[next() % nw]) + " " + std::to_string(next() % 5);
    if (depth == 2) card += ">" + std::string(words[next() % nw]);
    const unsigned kind = next() % 20;
    const unsigned page = 1 + next() % 900;
    if (kind == 0)
      card += "=" + std::string(words[next() % nw]);
    else if (kind == 1)
      card += "+" + std::string(words[next() % nw]);
    else if (kind == 2)
      card += "#" + std::to_string(page) + "-" + std::to_string(page + 1 + next() % 9);
    else
      card += "#" + std::to_string(page);
    cards.push_back(card);
  }
  return cards;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 50000;
  const std::string folder = argc > 2 ? argv[2] : "";
  set_defaults();
  const std::vector<std::string> cards = make_cards(n);
  auto t0 = std::chrono::steady_clock::now();
  std::optional<Tree> tree = go(cards, false, false);
  const double build = seconds_since(t0);
  if (!tree) {
    std::fprintf(stderr, "bench_export: the pipeline gave no tree\n");
    return 1;
  }
  std::printf("%zu cards, %zu main entries; pipeline %.3f s\n", n, tree->size(), build);
  std::tm when{};
  double total = 0;
  for (const char* layout : {"indented", "runin"}) {
    style = layout;
    struct Form {
      const char* name;
      std::string (*make)(const std::vector<Entry>&, const std::tm&);
    };
    const Form forms[] = {
        {"plain text", [](const std::vector<Entry>& t, const std::tm&) { return text_document(t); }},
        {"styled RTF", rtf_document},
        {"plain RTF", rtf_plain_document},
    };
    for (const Form& f : forms) {
      t0 = std::chrono::steady_clock::now();
      const std::string doc = f.make(*tree, when);
      const double s = seconds_since(t0);
      total += s;
      std::printf("%-8s %-10s %8.3f s  %9zu bytes\n", layout, f.name, s, doc.size());
    }
    if (!folder.empty()) {
      export_path = folder;
      cur_path = folder + "/bench_" + layout + ".lmx";
      t0 = std::chrono::steady_clock::now();
      do_text(*tree);
      do_rtf(*tree);
      do_rtf_plain(*tree);
      std::printf("%-8s three files written  %8.3f s\n", layout, seconds_since(t0));
    }
  }
  std::printf("all six documents %.3f s\n", total);
  if (!folder.empty()) std::printf("%s", final_messages.c_str());
  return 0;
}
