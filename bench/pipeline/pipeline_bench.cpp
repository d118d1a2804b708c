// Times the index building pipeline on generated indexes.
//
//   pipeline_bench                   median time and peak memory of go, checks off and on,
//                                    for 1k, 10k, 50k and 100k cards
//   pipeline_bench --sizes 5000,20000  the same for other sizes
//   pipeline_bench --stages N        median time of each stage of go for N cards
//   pipeline_bench --edit N [on|off]  median time of go after a one-line edit, reuse off and on
//   pipeline_bench --once N on|off [R]  R runs (default 1) of go, checks on or off, for callgrind
//   pipeline_bench --fresh N [R]     the first run of go in each of R fresh processes (default 9)
//   pipeline_bench --cards N FILE    writes the generated index of N cards (one card a line)
//   pipeline_bench --idx N FILE      writes the same index as a makeindex .idx file
//   pipeline_bench --dump N on|off FILE  writes the tree and messages of go, to compare builds
//
// Every size runs in a child process of its own, so that its peak memory is its own.
#include <sys/resource.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "corvane/model/model.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"

namespace {

// A small fixed generator, so that every run sees the same index.
struct Rng {
  std::uint64_t s;
  std::uint64_t next() {
    s += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = s;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
  bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }
};

const char* const kWords[] = {
    "agriculture", "banking",   "canals",     "dairy",     "education", "farming",   "geology",
    "harbours",    "industry",  "justice",    "kinship",   "labour",    "markets",   "navigation",
    "orchards",    "parishes",  "quarries",   "railways",  "schools",   "taxation",  "universities",
    "villages",    "weaving",   "yeomanry",   "zoology",   "abbeys",    "bridges",   "cathedrals",
    "drainage",    "estates",   "fisheries",  "guilds",    "hospitals", "inns",      "mills",
    "newspapers",  "ports",     "roads",      "shipping",  "trade",     "wages",     "mining",
    "Éclair",      "Zürich",    "Ångström",   "Straße",    "Ōsaka",     "Łódź",      "Çanakkale"};
const std::size_t kWordCount = sizeof kWords / sizeof kWords[0];

std::string heading(Rng& rng, int words) {
  std::string h;
  for (int i = 0; i < words; ++i) {
    if (i) h += ' ';
    std::string w = kWords[rng.below(kWordCount)];
    if (i == 0 && w[0] >= 'a' && w[0] <= 'z') w[0] = char(w[0] - 'a' + 'A');
    h += w;
  }
  if (rng.chance(4)) h = "*" + h + "*";
  if (rng.chance(3)) h += " {the}";
  return h;
}

struct Card {
  std::string main, sub, subsub;
  std::string sep, target;  // "#" with locators, or a reference separator and its target
  std::string line;         // as typed, levels left empty where the card above gives them
};

std::string roman(int n) {
  static const char* const r[] = {"i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x",
                                  "xi", "xii", "xiii", "xiv", "xv", "xvi", "xvii", "xviii"};
  return r[(n - 1) % 18];
}

std::string locator(Rng& rng) {
  int page = 1 + static_cast<int>(rng.below(900));
  switch (rng.below(20)) {
    case 0: return roman(1 + static_cast<int>(rng.below(18)));
    case 1: return std::to_string(page) + "n";
    case 2: return std::to_string(page) + "-" + std::to_string(page + 3) + " passim";
    case 3: return "_" + std::to_string(page) + "_";
    case 4: case 5: case 6:
      return std::to_string(page) + "-" + std::to_string(page + 1 + int(rng.below(12)));
    default: return std::to_string(page);
  }
}

std::vector<Card> generate(std::size_t n) {
  Rng rng{12345};
  std::vector<std::string> mains;
  for (std::size_t i = 0; i < std::max<std::size_t>(n / 6, 10); ++i)
    mains.push_back(heading(rng, 1 + int(rng.below(3))));
  std::vector<Card> cards;
  cards.reserve(n);
  Card prev;
  while (cards.size() < n) {
    Card c;
    // Indexers type runs of cards under one heading.
    bool same_main = !cards.empty() && rng.chance(45);
    c.main = same_main ? prev.main : mains[rng.below(mains.size())];
    int depth = int(rng.below(10));
    if (depth >= 4) c.sub = (same_main && rng.chance(40) && !prev.sub.empty()) ? prev.sub
                                                                              : heading(rng, 1 + int(rng.below(2)));
    if (depth >= 8 && !c.sub.empty()) c.subsub = heading(rng, 1);
    if (rng.chance(5)) {
      static const char* const seps[] = {"=", "+", "+", "<"};
      c.sep = seps[rng.below(4)];
      c.target = mains[rng.below(mains.size())];
    } else {
      c.sep = "#";
      int count = 1 + int(rng.below(3));
      for (int k = 0; k < count; ++k) c.target += (k ? "," : "") + locator(rng);
    }
    // Leave levels empty where the card above gives them, as typed cards do.
    std::string m = c.main, s = c.sub, ss = c.subsub;
    if (!c.subsub.empty() && c.main == prev.main && c.sub == prev.sub && !prev.subsub.empty() &&
        rng.chance(50))
      m = s = "";
    else if (!c.sub.empty() && c.main == prev.main && !prev.sub.empty() && rng.chance(50))
      m = "";
    c.line = m;
    if (!c.sub.empty()) c.line += ">" + s;
    if (!c.subsub.empty()) c.line += ">" + ss;
    c.line += c.sep + c.target;
    cards.push_back(c);
    prev = c;
  }
  return cards;
}

std::vector<std::string> lines_of(const std::vector<Card>& cards) {
  std::vector<std::string> lines;
  lines.reserve(cards.size() + 1);
  for (const Card& c : cards) lines.push_back(c.line);
  lines.push_back("");  // the edit pane's text ends with a line break
  return lines;
}

std::string plain(std::string s) {
  std::string out;
  for (char ch : s)
    if (ch != '*' && ch != '_' && ch != '{' && ch != '}') out += ch;
  return out;
}

void write_idx(const std::vector<Card>& cards, std::ostream& out) {
  for (const Card& c : cards) {
    std::string key = plain(c.main);
    if (!c.sub.empty()) key += "!" + plain(c.sub);
    if (!c.subsub.empty()) key += "!" + plain(c.subsub);
    if (c.sep != "#") {
      const char* cmd = c.sep == "+" ? "seealso" : "see";
      out << "\\indexentry{" << key << "|" << cmd << "{" << plain(c.target) << "}}{1}\n";
      continue;
    }
    std::size_t at = 0;
    while (at <= c.target.size()) {
      std::size_t comma = c.target.find(',', at);
      std::string loc = c.target.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
      at = comma == std::string::npos ? c.target.size() + 1 : comma + 1;
      loc = plain(loc);
      std::size_t dash = loc.find('-');
      std::size_t digits_end = loc.find_first_not_of("0123456789ivx", dash == std::string::npos ? 0 : dash + 1);
      if (dash != std::string::npos) {
        std::string first = loc.substr(0, dash);
        std::string last = loc.substr(dash + 1, digits_end == std::string::npos ? std::string::npos : digits_end - dash - 1);
        out << "\\indexentry{" << key << "|(}{" << first << "}\n";
        out << "\\indexentry{" << key << "|)}{" << last << "}\n";
      } else {
        out << "\\indexentry{" << key << "}{" << loc.substr(0, loc.find_first_not_of("0123456789ivx")) << "}\n";
      }
    }
  }
}

// CPU time of this process: on a machine shared with other work it is what one core spent,
// while the wall clock also counts the time the scheduler gave to others.
struct CpuClock {
  static double now() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
  }
};

double seconds_since(double t0) { return CpuClock::now() - t0; }
double wall_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

long peak_kb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// One size, in the child process: prints one table row.
void measure(std::size_t n) {
  std::vector<std::string> lines = lines_of(generate(n));
  const long base_kb = peak_kb();
  const int runs = n <= 1000 ? 21 : n <= 10000 ? 11 : n <= 50000 ? 7 : 5;
  std::vector<double> off, on, off_wall, on_wall;
  std::size_t mains = 0;
  for (int r = 0; r < runs; ++r) {
    double w0 = wall_now(), t0 = CpuClock::now();
    std::optional<corvane::Tree> tree = corvane::go(lines, false, false);
    off.push_back(seconds_since(t0));
    off_wall.push_back(wall_now() - w0);
    mains = tree ? tree->size() : 0;
  }
  const long off_kb = peak_kb();
  for (int r = 0; r < runs; ++r) {
    double w0 = wall_now(), t0 = CpuClock::now();
    corvane::go(lines);
    on.push_back(seconds_since(t0));
    on_wall.push_back(wall_now() - w0);
  }
  const long on_kb = peak_kb();
  std::printf("%8zu %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %7zu\n", n, median(off) * 1000,
              median(on) * 1000, median(off_wall) * 1000, median(on_wall) * 1000,
              base_kb / 1024.0, off_kb / 1024.0, on_kb / 1024.0, mains);
  std::fflush(stdout);
}

// Median time of go, checks off, after a one-line edit (another line changed each time, as
// the preview meets it), with go's reuse bypassed and on, or only one of them.
void edits(std::size_t n, std::vector<bool> modes) {
  std::vector<std::string> lines = lines_of(generate(n));
  Rng rng{7};
  for (bool reuse : modes) {
    corvane::set_go_reuse(reuse);
    corvane::go(lines, false, false);
    std::vector<double> t;
    for (int r = 0; r < 15; ++r) {
      std::string& line = lines[rng.below(lines.size())];
      line.insert(line.find_first_of("#=+<"), r % 2 ? "s" : " ");
      double t0 = CpuClock::now();
      corvane::go(lines, false, false);
      t.push_back(seconds_since(t0));
    }
    std::printf("go after a one-line edit, reuse %-3s %8.1f ms\n", reuse ? "on" : "off",
                median(t) * 1000);
  }
  corvane::messages.clear();
}

// Median time of each stage of one run of go, for one size.
void stages(std::size_t n) {
  std::vector<std::string> lines = lines_of(generate(n));
  std::vector<double> t(8, 0.0);
  const int runs = 5;
  std::vector<std::vector<double>> all(8);
  for (int r = 0; r < runs; ++r) {
    auto t0 = CpuClock::now();
    std::vector<corvane::Entry> e = corvane::read_cards(lines);
    all[0].push_back(seconds_since(t0));
    t0 = CpuClock::now();
    corvane::check_entries(e);
    all[1].push_back(seconds_since(t0));
    t0 = CpuClock::now();
    e = corvane::sort_entries(std::move(e));
    all[2].push_back(seconds_since(t0));
    t0 = CpuClock::now();
    e = corvane::add_heads(std::move(e));
    all[3].push_back(seconds_since(t0));
    t0 = CpuClock::now();
    e = corvane::combine_entries(std::move(e));
    all[4].push_back(seconds_since(t0));
    t0 = CpuClock::now();
    corvane::normalize_entries(e);
    all[5].push_back(seconds_since(t0));
    t0 = CpuClock::now();
    corvane::Tree tree = corvane::populate(std::move(e));
    all[6].push_back(seconds_since(t0));
    t0 = CpuClock::now();
    tree.clear();
    all[7].push_back(seconds_since(t0));
    corvane::messages.clear();
  }
  const char* names[] = {"read_cards", "check_entries", "sort", "add_heads",
                         "combine_entries", "normalize_entries", "populate", "free tree"};
  for (int i = 0; i < 8; ++i) std::printf("%-18s %8.1f ms\n", names[i], median(all[i]) * 1000);
}

// One run of go, for instruction counts under callgrind (collect only inside go:
// --toggle-collect='corvane::go*').
// With runs > 1 the later runs show the cost of a render that repeats one (the difference of two
// counts).
void once(std::size_t n, bool check, int runs) {
  std::vector<std::string> lines = lines_of(generate(n));
  std::size_t mains = 0;
  for (int r = 0; r < runs; ++r) {
    std::optional<corvane::Tree> tree = corvane::go(lines, false, check);
    mains = tree ? tree->size() : 0;
  }
  std::printf("%zu main entries\n", mains);
}

// The first run of go in a process, as after opening or importing an index: nothing is kept
// from an earlier run, so every card is read and every heading key made. Checks off.
void fresh_run(std::size_t n) {
  std::vector<std::string> lines = lines_of(generate(n));
  double w0 = wall_now(), t0 = CpuClock::now();
  corvane::go(lines, false, false);
  std::printf("%.3f %.3f\n", (wall_now() - w0) * 1000, seconds_since(t0) * 1000);
}

int fresh(std::size_t n, int runs) {
  std::vector<double> wall, cpu;
  for (int r = 0; r < runs; ++r) {
    int out[2];
    if (pipe(out) != 0) return 1;
    pid_t pid = fork();
    if (pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      fresh_run(n);
      std::fflush(stdout);
      _exit(0);
    }
    close(out[1]);
    char buf[128] = {};
    const ssize_t got = read(out[0], buf, sizeof buf - 1);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    double w = 0, c = 0;
    if (got <= 0 || std::sscanf(buf, "%lf %lf", &w, &c) != 2) return 1;
    wall.push_back(w);
    cpu.push_back(c);
  }
  std::sort(wall.begin(), wall.end());
  std::printf("first go of %zu cards, %d processes: wall %.1f ms median (%.1f-%.1f), cpu %.1f ms\n",
              n, runs, median(wall), wall.front(), wall.back(), median(cpu));
  return 0;
}

// The tree of one run of go as text, every record with its depth, and the messages after it.
void dump_entry(const corvane::Entry& e, int depth, std::ostream& out) {
  auto v = [](const std::optional<std::string>& t) { return t ? "[" + *t + "]" : std::string("-"); };
  out << depth << ' ' << v(e.main) << ' ' << v(e.sub) << ' ' << v(e.subsub) << " p" << v(e.pages)
      << " r" << v(e.rom) << " s" << v(e.see) << " a" << v(e.also) << " u" << v(e.under) << " au"
      << v(e.alsounder) << '\n';
  for (const corvane::Entry& c : e.subentries) dump_entry(c, depth + 1, out);
}

int dump(std::size_t n, bool check, const char* file) {
  std::vector<std::string> lines = lines_of(generate(n));
  std::ofstream out(file, std::ios::binary);
  std::optional<corvane::Tree> tree = corvane::go(lines, false, check);
  if (tree)
    for (const corvane::Entry& e : *tree) dump_entry(e, 0, out);
  out << "messages:\n" << corvane::messages << "final:\n" << corvane::final_messages;
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  corvane::set_range_seps();
  if (argc == 4 && (std::strcmp(argv[1], "--idx") == 0 || std::strcmp(argv[1], "--cards") == 0)) {
    std::vector<Card> cards = generate(std::stoul(argv[2]));
    std::ofstream out(argv[3], std::ios::binary);
    if (std::strcmp(argv[1], "--idx") == 0)
      write_idx(cards, out);
    else
      for (const Card& c : cards) out << c.line << "\n";
    return out ? 0 : 1;
  }
  if (argc == 5 && std::strcmp(argv[1], "--dump") == 0)
    return dump(std::stoul(argv[2]), std::strcmp(argv[3], "on") == 0, argv[4]);
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--edit") == 0) {
    std::vector<bool> modes = {false, true};
    if (argc == 4) modes = {std::strcmp(argv[3], "on") == 0};
    edits(std::stoul(argv[2]), modes);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--stages") == 0) {
    stages(std::stoul(argv[2]));
    return 0;
  }
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--once") == 0) {
    once(std::stoul(argv[2]), std::strcmp(argv[3], "on") == 0, argc == 5 ? std::stoi(argv[4]) : 1);
    return 0;
  }
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--fresh") == 0)
    return fresh(std::stoul(argv[2]), argc == 4 ? std::stoi(argv[3]) : 9);
  std::vector<std::size_t> sizes = {1000, 10000, 50000, 100000};
  if (argc == 3 && std::strcmp(argv[1], "--sizes") == 0) {
    sizes.clear();
    std::string list = argv[2];
    for (std::size_t at = 0; at < list.size();) {
      std::size_t comma = list.find(',', at);
      sizes.push_back(std::stoul(list.substr(at, comma - at)));
      at = comma == std::string::npos ? list.size() : comma + 1;
    }
  } else if (argc != 1) {
    std::cerr << "usage: pipeline_bench [--sizes N,N,...] | --stages N | --edit N [on|off] | --once N on|off [R] | --fresh N [R] | --cards N FILE | "
                 "--idx N FILE | --dump N on|off FILE\n";
    return 2;
  }
  std::printf("%8s %9s %9s %9s %9s %9s %9s %9s %7s\n", "cards", "off_cpu", "on_cpu",
              "off_wall", "on_wall", "base_MB", "peak_off", "peak_on", "mains");
  std::fflush(stdout);
  for (std::size_t n : sizes) {
    pid_t pid = fork();
    if (pid == 0) {
      measure(n);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::cerr << "pipeline_bench: the run of " << n << " cards failed\n";
      return 1;
    }
  }
  return 0;
}
