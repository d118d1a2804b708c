// The commands of a large book, timed in the running application: Validate Index, the imports
// of indented text and Cindex XML to a shown preview, Replace All and its Undo and Redo, a
// word-list window, opening an index to a shown preview, edit to preview (in place, and moving
// its entry), Insert Pages over the whole index and the spell check of the whole index. Each is
// timed from its call until the window has redrawn.
// Usage: commands_bench [cards ...]   (default 10000 50000), under a virtual display;
//        commands_bench --edits N [cards ...]  only the open and edit to preview, N edits at
//                                      places spread through the index, for a spread of figures;
//        commands_bench --shot OUT.png  a picture of a word-list window of 10,000 rows.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <time.h>

#include "bench/preview/app_setup.h"
#include "corvane/dialogs/dialogs.h"
#include "corvane/editpane/editpane.h"
#include "corvane/files/files.h"
#include "corvane/find/find.h"
#include "corvane/interchange/interchange.h"
#include "corvane/model/model.h"
#include "corvane/pages/pages.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "corvane/spelling/spelling.h"
#include "corvane/validation/validation.h"
#include "support/heap/heap.h"
#include "support/htmlview/htmlview.h"
#include "support/text/text.h"

namespace {

namespace fs = std::filesystem;
using preview_bench::clk;
using preview_bench::ms_since;

const char* words[] = {"apple",  "river",  "stone",   "garden",  "history", "music",  "ocean",
                       "forest", "copper", "lantern", "harbour", "meadow",  "Zo\u00eb", "caf\u00e9",
                       "winter", "granite", "orchard", "compass", "qwzx",   "blorft"};

// Cards of one to three levels with ranges, references, levels left out where the card above
// gives them, and the faults a large index has: mains with a single subheading, references to
// missing entries, see and see-also on one heading.
std::vector<std::string> make_cards(int n) {
  std::mt19937 rng(7);
  auto word = [&] { return std::string(words[rng() % std::size(words)]); };
  std::vector<std::string> out;
  out.reserve(std::size_t(n));
  while (int(out.size()) < n) {
    const std::string main = word() + " " + std::to_string(rng() % 4000);
    const int kind = int(rng() % 10);
    const int page = int(rng() % 900) + 1;
    if (kind < 4) {
      out.push_back(main + "#" + std::to_string(page));
    } else if (kind < 7) {
      out.push_back(main + ">" + word() + "#" + std::to_string(page) + "-" + std::to_string(page + 2));
      out.push_back(">" + word() + "#" + std::to_string(page + 5));
    } else if (kind < 9) {
      out.push_back(main + ">" + word() + ">" + word() + "#" + std::to_string(page));
    } else {
      out.push_back(main + (rng() % 2 ? "=" : "+") + word() + " " + std::to_string(rng() % 4000));
    }
  }
  out.resize(std::size_t(n));
  return out;
}

std::string joined(const std::vector<std::string>& cards) {
  std::string s;
  for (const std::string& c : cards) s += c + "\n";
  return s;
}

void write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// The time until the window has drawn the result, as the user waits for it: the preview's lock
// stays a fixed quarter second after its page is shown, which no one waits for unless they ask
// for another render at once, and which is not counted.
// With BENCH_CLOCK set, each command's start and end on the monotonic clock go to standard
// error, so that a profile recorded with that clock can be cut to one command.
// The moments the command let the window redraw (each `update` it called), in ms from its
// start, and the longest stretch of the last command without one.
std::vector<double> redraws;
clk::time_point command_start;
double longest_frozen = 0;
// The pane's colouring of the lines out of view goes on a block at a time from the event loop,
// after the window has drawn: the first block run with the preview shown marks the moment the
// user sees the result, and the command's time ends there.
bool command_returned = false;
double first_background_block = -1;
// What the preview shows on the screen at each redraw where that changed, with the moment: an
// open or an import first shows the top of a large page, and the rest of it follows.
std::vector<std::pair<double, std::string>> preview_screens;
std::string preview_screen() {
  const std::string t = htmlview::text_path(corvane::html_frame);
  return tk::call({t, "get", "@0,0", "@0," + tk::call({"winfo", "height", t}) + " lineend"});
}
// The first moment of the last command at which the preview's screen was the one it ends with.
double final_screen_shown() {
  const std::string final_screen = preview_screen();
  for (const auto& [at, screen] : preview_screens)
    if (screen == final_screen) return at;
  return -1;
}

double timed(const std::function<void()>& fn) {
  auto stamp = [](const char* what) {
    if (!std::getenv("BENCH_CLOCK")) return;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::fprintf(stderr, "%s %ld.%06ld\n", what, long(ts.tv_sec), ts.tv_nsec / 1000);
  };
  stamp("start");
  const auto t0 = clk::now();
  command_start = t0;
  redraws.clear();
  preview_screens.clear();
  command_returned = false;
  first_background_block = -1;
  fn();
  const double done = ms_since(t0);
  stamp("returned");
  command_returned = true;
  preview_bench::wait_shown();
  const double ms = first_background_block >= 0 ? first_background_block : ms_since(t0);
  stamp("end");
  if (std::getenv("BENCH_CLOCK")) std::fprintf(stderr, "returned after %.0f ms, shown after %.0f ms\n", done, ms);
  longest_frozen = 0;
  double last = 0;
  for (double at : redraws) {
    if (at > done) break;
    longest_frozen = std::max(longest_frozen, at - last);
    last = at;
  }
  longest_frozen = std::max(longest_frozen, done - last);
  // The lock's release and the idle work after the drawing, before the next command.
  preview_bench::wait_idle();
  return ms;
}

// A command's result, for one that shows a new page, with when the preview's first screen was
// on view, if that was before the end.
std::string with_first_screen(std::string result, double ms) {
  const double at = final_screen_shown();
  if (at < 0 || at >= ms) return result;
  char buf[80];
  std::snprintf(buf, sizeof buf, "its first screen at %.0f ms", at);
  return result.empty() ? buf : result + "; " + buf;
}

// A memory figure of this process from /proc/self/status, in megabytes (0 where there is none).
long status_mb(const char* field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field)) / 1024;
  return 0;
}

int count_ranges(const std::string& tag) {
  return int(tk::split_list(tk::call({corvane::input_text, "tag", "ranges", tag})).size() / 2);
}

}  // namespace

// A picture of the user-dictionary window holding 10,000 words.
int shot(const std::string& out) {
  const fs::path dir = preview_bench::start_app();
  corvane::dict_words = corvane::DictWords{"en", {}};
  for (int i = 0; i < 10000; ++i) corvane::dict_words->words.push_back("word" + std::to_string(i));
  corvane::show_dict();
  for (int i = 0; i < 20; ++i) {
    tk::call({"after", "10"});
    tk::update();
  }
  corvane::wordlist_scroll(*corvane::dict_dlog + ".list.table", {"moveto", "0.5"});
  tk::update();
  tk::eval("package require img::window");
  const std::string img =
      tk::call({"image", "create", "photo", "-format", "window", "-data", *corvane::dict_dlog});
  tk::call({img, "write", fs::absolute(out).string(), "-format", "png"});
  fs::remove_all(dir);
  return 0;
}

int main(int argc, char** argv) {
  // The heap as the application has it.
  heap::use_huge_pages(argv);
  if (argc == 3 && std::string(argv[1]) == "--shot") return shot(argv[2]);
  int edits_only = 0;
  int first_size = 1;
  if (argc >= 3 && std::string(argv[1]) == "--edits") edits_only = std::atoi(argv[2]), first_size = 3;
  std::vector<int> sizes;
  for (int i = first_size; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {10000, 50000};
  const fs::path dir = preview_bench::start_app();
  fs::create_directories(dir / "program" / "Dictionaries");
  // Boxes answer at once: a benchmark has nobody to press OK.
  tk::eval("proc tk_messageBox args {if {[dict exists $args -type] && [string match *no* "
           "[dict get $args -type]]} {return no}; return ok}");
  // Every `update` the commands call lets the window redraw: it is marked, to find the longest
  // stretch a command keeps the window frozen.
  tk::command("::bench_redraw", [](const tk::Args&) {
    redraws.push_back(ms_since(command_start));
    return std::string();
  });
  tk::eval("trace add execution update enter {apply {args ::bench_redraw}}");
  tk::command("::bench_redrawn", [](const tk::Args&) {
    std::string screen = preview_screen();
    if (preview_screens.empty() || preview_screens.back().second != screen)
      preview_screens.emplace_back(ms_since(command_start), std::move(screen));
    return std::string();
  });
  tk::eval("trace add execution update leave {apply {args ::bench_redrawn}}");
  tk::command("::bench_background_block", [](const tk::Args&) {
    if (command_returned && first_background_block < 0 &&
        (!corvane::html_lock || preview_bench::only_release_pending()) && !corvane::preview_queued)
      first_background_block = ms_since(command_start);
    return std::string();
  });
  tk::eval("trace add execution ::corvane::color_syntax_rest enter "
           "{apply {args ::bench_background_block}}");
  std::printf("| operation | cards | ms | longest without a redraw, ms | resident MB (peak) | result |\n"
              "|---|---|---|---|---|---|\n");
  auto row = [](const char* what, int n, double ms, const std::string& result) {
    std::printf("| %s | %d | %.0f | %.0f | %ld (%ld) | %s |\n", what, n, ms, longest_frozen,
                status_mb("VmRSS:"), status_mb("VmHWM:"), result.c_str());
    std::fflush(stdout);
  };
  for (int n : sizes) {
    const std::vector<std::string> cards = make_cards(n);
    const std::string text = joined(cards);

    const fs::path file = dir / ("book" + std::to_string(n) + ".lmx");
    write(file, "!lexmora\n" + text);
    double ms = timed([&] { corvane::open_file(std::nullopt, file.string()); });
    row("open to shown preview", n, ms, with_first_screen(std::to_string(n) + " cards", ms));
    if (edits_only > 0) {
      for (int k = 0; k < edits_only; ++k) {
        const std::string line = std::to_string(1 + k * 997 % n);
        tk::call({corvane::input_text, "mark", "set", "insert", line + ".0 lineend"});
        tk::call({corvane::input_text, "insert", "insert", "x"});
        ms = timed([&] { corvane::do_preview(); });
        row("edit to preview", n, ms, "one card changed, line " + line);
      }
      continue;
    }

    // Hits in the pane as it stands: earlier rows change its text.
    auto count = [&](const char* word) {
      const std::string now = tk::call({corvane::input_text, "get", "1.0", "end"});
      int hits = 0;
      for (std::size_t at = now.find(word); at != std::string::npos; at = now.find(word, at + 1))
        ++hits;
      return hits;
    };
    const int river_hits = count("river");
    ms = timed([&] { corvane::do_replace_all("river", 0, false, false, "stream", std::nullopt); });
    row("Replace All, no marks", n, ms, std::to_string(river_hits) + " hits, river to stream");

    // The target's case: a word part with about 20,000 hits at 50,000 cards (four in ten cards).
    // Of the pairs of two different small letters, the one whose hits come nearest; not one of
    // "apple", which the rows below look for.
    std::string common;
    {
      const std::string now = tk::call({corvane::input_text, "get", "1.0", "end"});
      std::vector<int> pairs(26 * 26);
      for (std::size_t i = 0; i + 1 < now.size(); ++i)
        if (std::islower(static_cast<unsigned char>(now[i])) &&
            std::islower(static_cast<unsigned char>(now[i + 1])) && now[i] != now[i + 1])
          ++pairs[std::size_t(now[i] - 'a') * 26 + std::size_t(now[i + 1] - 'a')];
      int best_off = -1;
      for (std::size_t k = 0; k < pairs.size(); ++k) {
        const std::string part{char('a' + k / 26), char('a' + k % 26)};
        const int off = std::abs(pairs[k] - n * 2 / 5);
        if (std::string_view("apple").find(part) == std::string_view::npos &&
            (best_off < 0 || off < best_off))
          best_off = off, common = part;
      }
    }
    std::string upper = common;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    const int common_hits = count(common.c_str());
    ms = timed([&] { corvane::do_replace_all(common, 1, false, false, upper, std::nullopt); });
    row("Replace All, many hits", n, ms,
        std::to_string(common_hits) + " hits, " + common + " to " + upper);
    // Undo and Redo give every hit its tags back; the pane ends as the Replace All left it.
    ms = timed([&] { corvane::undo(std::nullopt); });
    row("Undo of Replace All, many hits", n, ms, "every hit put back");
    ms = timed([&] { corvane::redo(std::nullopt); });
    row("Redo of Replace All, many hits", n, ms, "every hit replaced again");

    ms = timed([&] { corvane::do_update_pages("1", 2); });
    row("Insert Pages (2 before page 1)", n, ms, "whole index");

    ms = timed([&] { corvane::check_spelling(); });
    row("spell check", n, ms, std::to_string(count_ranges("spell")) + " misspellings marked");

    ms = timed([&] { corvane::do_validate(); });
    row("Validate Index", n, ms, std::to_string(count_ranges("invalid")) + " lines marked");

    tk::call({corvane::input_text, "mark", "set", "insert", "1.0 lineend"});
    tk::call({corvane::input_text, "insert", "insert", "x"});
    ms = timed([&] { corvane::do_preview(); });
    row("edit to preview", n, ms, "one card changed");

    // A main heading near the start of the alphabet given another first letter: its entry leaves
    // its place near the top of the preview for one at the end.
    const std::string early = tk::call({corvane::input_text, "search", "-regexp", "--", "^apple", "1.0"});
    tk::call({corvane::input_text, "insert", early, "z"});
    ms = timed([&] { corvane::do_preview(); });
    row("edit to preview, entry moved", n, ms, "one heading to the end");

    const int apple_hits = count("apple");
    ms = timed([&] { corvane::do_replace_all("apple", 0, false, false, "pear", std::nullopt); });
    row("Replace All, marks on the pane", n, ms, std::to_string(apple_hits) + " hits, apple to pear");

    // Indented text: a main heading, its sub-headings indented below it.
    std::string indented;
    for (const std::string& c : cards) {
      const corvane::Card p = corvane::parse_card(c);
      if (!p.main || p.main->empty()) continue;
      indented += *p.main + ", " + p.target.value_or("1") + "\n";
    }
    const fs::path txt = dir / ("import" + std::to_string(n) + ".txt");
    write(txt, indented);
    double read_ms = 0;
    // The file read into cards, apart from the rest: the reader's own share of the import.
    auto import = [&](const fs::path& path) {
      const auto t0 = clk::now();
      std::optional<std::string> out = corvane::import_file(path.string(), corvane::tk_import_ui(), nullptr);
      read_ms = ms_since(t0);
      if (out) corvane::import_finish(*out);
    };
    auto read_in = [&] { return "file read in " + std::to_string(std::lround(read_ms)) + " ms"; };
    ms = timed([&] { import(txt); });
    row("import indented text to shown preview", n, ms, with_first_screen(read_in(), ms));

    const std::vector<corvane::Entry> entries = corvane::read_cards(cards);
    const fs::path xml = dir / ("import" + std::to_string(n) + ".ixml");
    write(xml, corvane::ixml_document(entries));
    ms = timed([&] { import(xml); });
    row("import Cindex XML to shown preview", n, ms,
        with_first_screen(std::to_string(entries.size()) + " records, " + read_in(), ms));

    const int list_rows = std::min(n, 10000);
    corvane::dict_words = corvane::DictWords{"en", {}};
    for (int i = 0; i < list_rows; ++i) corvane::dict_words->words.push_back("word" + std::to_string(i));
    ms = timed([&] { corvane::show_dict(); });
    row("word-list window open", n, ms, std::to_string(list_rows) + " rows");
    if (corvane::dict_dlog) tk::call({"destroy", *corvane::dict_dlog});
    corvane::cur_path.reset();
  }
  fs::remove_all(dir);
  return 0;
}
