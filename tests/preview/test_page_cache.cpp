// The page cache: the page written through it is the page written without it, byte for byte,
// whatever changes between renders; and it does spare the entries that stay as they were.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "corvane/preview/internal.h"
#include "corvane/preview/preview.h"
#include "support/htmlview/page.h"
#include "tests/preview/preview_test_util.h"

namespace corvane {
namespace {

using namespace preview_test;
using Cache = Defaults;

// The cached page next to the page written afresh from the same state; the cache must give the
// same text and leave num_levels as the writer does (a run-in list that opens below the main
// level reads the value the page before left).
struct Render {
  PageCache cache;
  std::size_t reused_total = 0;
  ::testing::AssertionResult operator()(const std::vector<Entry>& tree, bool by_locator = false) {
    const int levels_before = num_levels;
    const std::string cached = preview_page(tree, by_locator, cache);
    const int levels_cached = num_levels;
    reused_total += cache.reused;
    num_levels = levels_before;
    const std::string plain = preview_page(tree, by_locator);
    if (levels_cached != num_levels)
      return ::testing::AssertionFailure() << "num_levels " << levels_cached << " after the cached "
                                           << "page, " << num_levels << " after the fresh one";
    if (cached == plain) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < cached.size() && at < plain.size() && cached[at] == plain[at]) ++at;
    const std::size_t from = at < 80 ? 0 : at - 80;
    return ::testing::AssertionFailure()
           << "pages differ at byte " << at << "\ncached: ..." << cached.substr(from, 200)
           << "\nfresh:  ..." << plain.substr(from, 200);
  }
};

Entry see(Entry e, const std::string& target) {
  e.see = target;
  return e;
}
Entry also(Entry e, const std::string& target) {
  e.also = target;
  return e;
}

std::vector<Entry> small_tree() {
  return {with_subs(rec("apple", "", "", "3"),
                    {rec("apple", "red", "", "5"),
                     with_subs(rec("apple", "green"), {rec("apple", "green", "sour", "8-9")})}),
          also(rec("banana", "", "", "9"), "apple; fruit"), rec("cherry", "", "", "ix"),
          see(rec("damson"), "plum"), rec("elder", "", "", "12")};
}

// ---- Reuse --------------------------------------------------------------------------------

TEST_F(Cache, UnchangedEntriesAreTakenFromTheLastPage) {
  for (const char* layout : {"indented", "runin"}) {
    style = layout;
    Render render;
    std::vector<Entry> tree = small_tree();
    ASSERT_TRUE(render(tree));
    EXPECT_EQ(render.cache.reused, 0u) << layout;
    ASSERT_TRUE(render(tree));
    EXPECT_EQ(render.cache.reused, tree.size()) << layout;
    tree[1].pages = "10";  // one changed
    ASSERT_TRUE(render(tree));
    EXPECT_EQ(render.cache.reused, tree.size() - 1) << layout;
    tree.insert(tree.begin() + 2, rec("cat", "", "", "4"));  // one inserted
    ASSERT_TRUE(render(tree));
    EXPECT_EQ(render.cache.reused, tree.size() - 1) << layout;
    tree.erase(tree.begin());  // one removed
    ASSERT_TRUE(render(tree));
    EXPECT_EQ(render.cache.reused, tree.size()) << layout;
  }
}

// Blocks of entries larger than the look-ahead, removed and inserted at once.
TEST_F(Cache, TheMatchFindsItsWayBackAfterABlockOfEntries) {
  std::vector<Entry> tree;
  for (int i = 0; i < 300; ++i) tree.push_back(rec("entry " + std::to_string(1000 + i), "", "", "1"));
  Render render;
  ASSERT_TRUE(render(tree));
  tree.erase(tree.begin() + 50, tree.begin() + 150);
  ASSERT_TRUE(render(tree));
  EXPECT_EQ(render.cache.reused, tree.size());
  std::vector<Entry> block;
  for (int i = 0; i < 100; ++i) block.push_back(rec("new " + std::to_string(i), "", "", "2"));
  tree.insert(tree.begin() + 120, block.begin(), block.end());
  ASSERT_TRUE(render(tree));
  EXPECT_EQ(render.cache.reused, 200u);
  // A page of nothing but new records: every one written, each once.
  for (Entry& e : tree) e.pages = "3";
  ASSERT_TRUE(render(tree));
  EXPECT_EQ(render.cache.reused, 0u);
  ASSERT_TRUE(render(tree));
  EXPECT_EQ(render.cache.reused, tree.size());
}

// Blocks of changed entries, each longer than the look-ahead and more of them than the full
// searches of the old page: every unchanged entry between and after them is still taken.
TEST_F(Cache, ManyLongBlocksOfChangedEntriesLoseNoUnchangedOne) {
  for (const char* layout : {"indented", "runin"}) {
    style = layout;
    std::vector<Entry> tree;
    for (int i = 0; i < 1000; ++i)
      tree.push_back(rec("entry " + std::to_string(1000 + i), "", "", std::to_string(i % 50 + 1)));
    Render render;
    ASSERT_TRUE(render(tree));
    std::size_t changed = 0;
    for (int block = 0; block < 8; ++block)
      for (int i = 0; i < 60; ++i, ++changed) tree[std::size_t(block * 120 + 10 + i)].pages = "999";
    ASSERT_TRUE(render(tree));
    // Run-in lists close each main entry's line by what follows it: the entry before a changed
    // one may be written again.
    EXPECT_GE(render.cache.reused, tree.size() - changed - 8) << layout;
    ASSERT_TRUE(render(tree));
    EXPECT_EQ(render.cache.reused, tree.size()) << layout;
  }
}

TEST_F(Cache, AChangeOfAnySettingDropsEveryEntry) {
  Render render;
  const std::vector<Entry> tree = small_tree();
  ASSERT_TRUE(render(tree));
  also_pos = "afterpages";  // assigned directly, as some commands do
  ASSERT_TRUE(render(tree));
  EXPECT_EQ(render.cache.reused, 0u);
  range_sep_html = "&#8212;";  // a derived separator alone
  ASSERT_TRUE(render(tree));
  EXPECT_EQ(render.cache.reused, 0u);
  hide_locs = true;
  ASSERT_TRUE(render(tree));
  EXPECT_EQ(render.cache.reused, 0u);
  ASSERT_TRUE(render(tree, true));  // page order
  EXPECT_EQ(render.cache.reused, 0u);
  ASSERT_TRUE(render(tree, true));
  EXPECT_EQ(render.cache.reused, tree.size());
}

// Letter headings stay outside the cached texts: an entry inserted above another of the same
// letter takes the heading over from it.
TEST_F(Cache, LetterHeadingsFollowTheEntriesAbove) {
  secsep = "letter";
  for (const char* layout : {"indented", "runin"}) {
    style = layout;
    Render render;
    std::vector<Entry> tree = {rec("apple", "", "", "1"), rec("banana", "", "", "2"),
                               rec("bean", "", "", "3"), rec("carrot", "", "", "4")};
    ASSERT_TRUE(render(tree));
    tree.insert(tree.begin() + 1, rec("avocado", "", "", "5"));
    ASSERT_TRUE(render(tree)) << layout;
    tree.erase(tree.begin() + 2);  // banana: bean now opens the B group
    ASSERT_TRUE(render(tree)) << layout;
    EXPECT_EQ(render.cache.reused, tree.size()) << layout;
    tree.insert(tree.begin(), rec("1920s", "", "", "6"));
    ASSERT_TRUE(render(tree)) << layout;
  }
}

// ---- Run-in state -------------------------------------------------------------------------

TEST_F(Cache, RunInEntryThatStopsBeingLast) {
  style = "runin";
  hide_locs = true;  // the last main entry with sub-entries loses its "; "
  Render render;
  std::vector<Entry> tree = {rec("apple", "", "", "1"),
                             with_subs(rec("bean"), {rec("bean", "broad", "", "2")})};
  ASSERT_TRUE(render(tree));
  tree.push_back(with_subs(rec("carrot"), {rec("carrot", "raw", "", "3")}));
  ASSERT_TRUE(render(tree));
  tree.pop_back();
  ASSERT_TRUE(render(tree));
}

TEST_F(Cache, RunInLevelsCarryOverToRecordsBelowTheMainLevel) {
  style = "runin";
  Render render;
  // Three levels in the first entry, then a top-level record of the sub level, which takes the
  // levels of the entry above; and a nested record of the main level, which resets them.
  Entry deep =
      with_subs(rec("apple"), {with_subs(rec("apple", "red"), {rec("apple", "red", "ripe", "4")})});
  Entry stray = rec("apple", "loose", "", "5");
  Entry odd = with_subs(rec("bean"), {rec("bean", "", "", "6"), rec("bean", "wide", "", "7")});
  std::vector<Entry> tree = {deep, stray, odd, also(rec("carrot", "", "", "8"), "bean")};
  ASSERT_TRUE(render(tree));
  ASSERT_TRUE(render(tree));
  // A nested record of the main level writes its own letter heading and leaves its letter and
  // levels to the entries after its parent.
  secsep = "letter";
  Entry odder =
      with_subs(rec("bean"), {rec("zucchini", "", "", "1"),
                              with_subs(rec("bean", "wide"), {rec("bean", "wide", "x", "2")})});
  tree = {odder, rec("zebra", "", "", "3"), rec("zebra", "loose", "", "4")};
  ASSERT_TRUE(render(tree));
  ASSERT_TRUE(render(tree));
  tree.insert(tree.begin(), rec("apple", "", "", "5"));
  ASSERT_TRUE(render(tree));
  secsep = "none";
  tree[0] = rec("apple", "", "", "9");  // now two levels: the stray record follows it
  ASSERT_TRUE(render(tree));
  also_punct = "other";
  also_other = ";";
  ASSERT_TRUE(render(tree));
  ASSERT_TRUE(render(tree));
  EXPECT_LT(render.cache.reused, tree.size());  // the odd one is never kept
}

// ---- The settings key ---------------------------------------------------------------------

// Every value of the table and every other value the writers read must change the key.
TEST_F(Cache, EverySettingIsPartOfTheKey) {
  for (const SettingInfo& s : setting_table()) {
    const std::string before = *preview_settings_key(false);
    std::function<void()> undo;
    std::visit(
        [&](auto* where) {
          using T = std::remove_pointer_t<decltype(where)>;
          const T saved = *where;
          undo = [where, saved] { *where = saved; };
          if constexpr (std::is_same_v<T, bool>)
            *where = !*where;
          else if constexpr (std::is_same_v<T, std::string>)
            *where += "x";
          else if constexpr (std::is_same_v<T, std::optional<std::string>>)
            *where = where->has_value() ? std::nullopt : std::optional<std::string>("");
          else
            *where = where->has_value() ? std::nullopt : std::optional<bool>(false);
        },
        s.value);
    EXPECT_NE(*preview_settings_key(false), before) << s.key;
    undo();
    EXPECT_EQ(*preview_settings_key(false), before) << s.key;
  }
}

TEST_F(Cache, ValuesOutsideTheTableArePartOfTheKey) {
  const std::string base = *preview_settings_key(false);
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"input_range_sep", [] { input_range_sep = "~"; }},
      {"range_sep_str", [] { range_sep_str = "~"; }},
      {"range_sep_html", [] { range_sep_html = "~"; }},
      {"range_sep_rtf", [] { range_sep_rtf = "~"; }},
      {"range_sep_text", [] { range_sep_text = "~"; }},
      {"platform", [] { platform = "win32"; }},
      {"hide_locs", [] { hide_locs = true; }},
      {"hide_subs", [] { hide_subs = true; }},
      {"hide_subsubs", [] { hide_subsubs = true; }},
      {"num_levels", [] { num_levels = 3; }},
      {"fw_pat", [] { fw_pat = "\\b(of)\\b"; }},
      {"abbrev_map",
       [] {
         abbrev_map.emplace().put("US", {"United States", false});
       }},
      {"realpha_map",
       [] {
         realpha_map.emplace().put("St", {"Saint", false});
       }},
      {"fw_map",
       [] {
         fw_map.emplace().put("of", {"", true});
       }},
  };
  for (const auto& [name, change] : changes) {
    Defaults::reset();
    fw_pat.reset();
    realpha_map.reset();
    fw_map.reset();
    ASSERT_EQ(*preview_settings_key(false), base) << name;
    change();
    EXPECT_NE(*preview_settings_key(false), base) << name;
  }
  Defaults::reset();
  // A map record changed in place, and the record of one flag.
  abbrev_map.emplace().put("US", {"United States", false});
  const std::string with_map = *preview_settings_key(false);
  abbrev_map->items["US"].text = "Uncle Sam";
  EXPECT_NE(*preview_settings_key(false), with_map);
  abbrev_map->items["US"].local = true;
  EXPECT_NE(*preview_settings_key(false), with_map);
  // A record stored past the key list could not be described: no key, no caching.
  abbrev_map->items["UK"] = {"United Kingdom", false};
  EXPECT_FALSE(preview_settings_key(false));
  Render render;
  ASSERT_TRUE(render(small_tree()));
  ASSERT_TRUE(render(small_tree()));
  EXPECT_EQ(render.cache.reused, 0u);
  abbrev_map.reset();
  EXPECT_NE(*preview_settings_key(true), *preview_settings_key(false));
}

// The run-in layout sets num_levels itself before any entry reads it, so the value left by the
// last page must not make every page a new one.
TEST_F(Cache, RunInKeyLeavesOutTheLevelsItSetsItself) {
  style = "runin";
  num_levels = 2;
  const std::string two = *preview_settings_key(false);
  const std::string page_order_two = *preview_settings_key(true);
  num_levels = 3;
  EXPECT_EQ(*preview_settings_key(false), two);
  // The page-order preview writes the indented layout, which only reads it.
  EXPECT_NE(*preview_settings_key(true), page_order_two);
}

// ---- Random edits -------------------------------------------------------------------------

const char* const words[] = {"apple", "Bean",  "cherry", "Zo\u00eb", "caf\u00e9", "*bold*",
                             "_it_",  "\"q\"", "it's",   "a&b",      "x<y",       "%sc%",
                             "1920s", "^s^t",  "{br}",   "@rtl@",    "",          "d'o"};
const char* const locators[] = {"3",   "5-9",       "ix",    "12, 14",  "7*",
                                "_8_", "A1/3",      "B2-B5", "1:4-1:9", "http://x.org/a\"b",
                                "tbd", "10\u201312"};
const char* const targets[] = {"apple", "Bean; cherry", "caf\u00e9", "a&b", "x \"y\"", "_it_"};

struct Randomizer {
  std::mt19937 rng;
  explicit Randomizer(unsigned seed) : rng(seed) {}
  std::size_t below(std::size_t n) { return n ? rng() % n : 0; }
  bool coin(int in = 2) { return below(in) == 0; }
  template <std::size_t N>
  std::string pick(const char* const (&list)[N]) {
    return list[below(N)];
  }

  void target(Entry& e) {
    e.pages = e.rom = e.see = e.also = e.under = e.alsounder = std::nullopt;
    switch (below(8)) {
      case 0:
        e.see = pick(targets);
        break;
      case 1:
        e.also = pick(targets);
        e.pages = pick(locators);
        break;
      case 2:
        e.under = pick(targets);
        break;
      case 3:
        e.alsounder = pick(targets);
        break;
      case 4:
        e.rom = "xi";
        break;
      case 5:
        e.see = pick(targets);
        e.under = pick(targets);
        break;
      case 6:
        break;  // a heading only
      default:
        e.pages = pick(locators);
    }
  }
  Entry record(const std::string& main, const std::string& sub, const std::string& subsub) {
    Entry e;
    e.main = main;
    if (!sub.empty() || coin(20)) e.sub = sub;  // now and then an empty level present
    if (!subsub.empty()) e.subsub = subsub;
    target(e);
    return e;
  }
  Entry sub_entry(const std::string& main, int depth) {
    Entry e = record(main, pick(words) + std::to_string(below(9)),
                     depth == 2 ? pick(words) + std::to_string(below(9)) : "");
    if (depth == 2 && coin(15)) e.subsub.reset();  // a nested record of a shallower level
    if (coin(30)) {  // or of the main level, under another heading now and then
      e.sub.reset();
      if (coin()) e.main = pick(words);
    }
    if (depth == 1 && coin(3))
      for (std::size_t k = 0, n = 1 + below(3); k < n; ++k) {
        Entry s = sub_entry(main, 2);
        s.sub = e.sub;
        e.subentries.push_back(s);
      }
    return e;
  }
  Entry main_entry() {
    const std::string main = pick(words) + (coin() ? " " + std::to_string(below(50)) : "");
    Entry e = record(main, "", "");
    if (coin(25)) e.sub = "stray";  // a top-level record below the main level
    if (coin(2))
      for (std::size_t k = 0, n = 1 + below(4); k < n; ++k)
        e.subentries.push_back(sub_entry(main, 1));
    return e;
  }
  Entry& any_record(std::vector<Entry>& tree) {
    Entry* e = &tree[below(tree.size())];
    while (!e->subentries.empty() && coin()) e = &e->subentries[below(e->subentries.size())];
    return *e;
  }

  void edit(std::vector<Entry>& tree) {
    if (tree.empty()) {
      tree.push_back(main_entry());
      return;
    }
    switch (below(10)) {
      case 0:
        tree.insert(tree.begin() + below(tree.size() + 1), main_entry());
        break;
      case 1:
        tree.erase(tree.begin() + below(tree.size()));
        break;
      case 2:
        any_record(tree).main = pick(words);
        break;
      case 3: {
        Entry& e = any_record(tree);
        if (e.sub)
          e.sub = pick(words);
        else
          e.main = *e.main + "s";
        break;
      }
      case 4:
        target(any_record(tree));
        break;
      case 5:
        any_record(tree).also = coin() ? std::optional<std::string>(pick(targets)) : std::nullopt;
        break;
      case 6: {
        Entry& e = tree[below(tree.size())];
        e.subentries.insert(e.subentries.begin() + below(e.subentries.size() + 1),
                            sub_entry(*e.main, 1));
        break;
      }
      case 7: {
        Entry& e = any_record(tree);
        if (!e.subentries.empty())
          e.subentries.erase(e.subentries.begin() + below(e.subentries.size()));
        break;
      }
      case 8:
        std::swap(tree[below(tree.size())], tree[below(tree.size())]);
        break;
      default:
        break;  // nothing changed
    }
  }

  // A setting changed, through the table or by assigning the global itself.
  void setting() {
    const std::vector<SettingInfo>& table = setting_table();
    switch (below(14)) {
      case 0:
      case 1: {
        const SettingInfo& s = table[below(table.size())];
        if (s.kind == SettingKind::choice)
          set_setting(s.key, s.choices[below(s.choices.size())]);
        else if (s.kind == SettingKind::yes_no)
          set_setting(s.key, coin() ? "yes" : "no");
        set_range_seps();
        break;
      }
      case 2:
        also_pos =
            std::vector<std::string>{"end", "subhead", "afterheading", "afterpages"}[below(4)];
        break;
      case 3:
        hide_locs = coin();
        break;
      case 4:
        hide_subs = coin(3);
        break;
      case 5:
        hide_subsubs = coin(3);
        break;
      case 6:
        style = coin() ? "runin" : "indented";
        break;
      case 7:
        range_sep_html = coin() ? "&#8212;" : "-";
        break;
      case 8:
        range_sep_str = coin() ? "-" : "\u2013";
        break;
      case 9:
        locator_style = std::vector<std::string>{"single", "multi", "url", "heading"}[below(4)];
        break;
      case 10:
        multi_sep = coin() ? "" : (coin() ? "/" : ":");
        break;
      case 11:
        num_levels = coin() ? 2 : 3;
        break;
      case 12:
        also_punct = "other";
        also_other = coin() ? ";" : "\u2014";
        see_punct = "other";
        see_other = ".";
        break;
      default:
        heading_sep = std::vector<std::string>{"comma", "tab", "space", "leader"}[below(4)];
        glyphlink = coin();
        break;
    }
  }
};

TEST_F(Cache, RandomEditsAndSettingsGiveTheFreshPage) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    Defaults::reset();
    secsep = seed % 2 ? "letter" : "none";
    Randomizer r(seed);
    std::vector<Entry> tree;
    for (int i = 0; i < 30; ++i) tree.push_back(r.main_entry());
    Render render;
    bool by_locator = false;
    for (int step = 0; step < 400; ++step) {
      const std::size_t what = r.below(10);
      if (what < 7)
        r.edit(tree);
      else if (what < 9)
        r.setting();
      else if (r.coin(4))
        by_locator = !by_locator;
      ASSERT_TRUE(render(tree, by_locator)) << "seed " << seed << " step " << step;
    }
    // The runs did go through the cache, not around it.
    EXPECT_GT(render.reused_total, 1000u) << "seed " << seed;
  }
}

// A page of thousands of new entries has its bodies written on several threads; it must be the
// page written on one, under the settings the random runs above change.
TEST_F(Cache, APageOfManyNewEntriesIsTheFreshPage) {
  for (unsigned seed : {11u, 12u, 13u}) {
    Defaults::reset();
    secsep = seed % 2 ? "letter" : "none";
    Randomizer r(seed);
    std::vector<Entry> tree;
    for (int i = 0; i < 8000; ++i) tree.push_back(r.main_entry());
    Render render;
    for (int step = 0; step < 4; ++step) {
      ASSERT_TRUE(render(tree)) << "seed " << seed << " step " << step;
      r.setting();
      style = "indented";
    }
  }
}

// A large page written afresh is cut after its first screens, where a main entry begins: the
// page of the first screens reads straight and shows the beginning of what the whole page
// shows. The same entries written again through the cache, or a small page, are not cut.
TEST_F(Cache, ALargeNewPageIsCutForItsFirstScreens) {
  auto shown = [](std::string_view html) -> std::optional<std::string> {
    std::optional<htmlview::page::Document> doc = htmlview::page::parse_plain_html(html);
    if (!doc) return std::nullopt;
    return htmlview::page::layout(*doc, htmlview::page::parse_css(doc->style_text), {}).content;
  };
  for (const char* layout : {"indented", "runin"}) {
    Defaults::reset();
    style = layout;
    Randomizer r(21);
    std::vector<Entry> tree;
    for (int i = 0; i < 8000; ++i) tree.push_back(r.main_entry());
    PageCache cache;
    std::string page;
    preview_detail::FirstScreens cut{1, 1};
    preview_detail::write_preview_page(tree, false, page, &cache, &cut);
    ASSERT_GT(cut.first_end, 0u) << layout;
    ASSERT_LT(cut.first_end, cut.list_end) << layout;
    const std::optional<std::string> whole = shown(page);
    const std::optional<std::string> first =
        shown(preview_detail::first_screens_page(page, cut));
    ASSERT_TRUE(whole && first) << layout;
    EXPECT_GT(std::count(first->begin(), first->end(), '\n'), 300) << layout;
    EXPECT_LT(first->size(), whole->size() / 10) << layout;
    EXPECT_EQ(whole->substr(0, first->size()), *first) << layout;

    preview_detail::write_preview_page(tree, false, page, &cache, &cut);
    EXPECT_EQ(cut.first_end, 0u) << layout << ": written again";
    tree.resize(100);
    PageCache fresh;
    preview_detail::write_preview_page(tree, false, page, &fresh, &cut);
    EXPECT_EQ(cut.first_end, 0u) << layout << ": a small page";
  }
}

// The file the preview loads, across edits and settings assigned in between.
TEST_F(Cache, ThePreviewFileIsTheFreshPage) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("preview_cache_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Previews");
  appdata = dir.string();
  auto read_page = [&] {
    std::ifstream in(dir / "Previews" / "__preview.html", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  Randomizer r(99);
  std::vector<Entry> tree;
  for (int i = 0; i < 20; ++i) tree.push_back(r.main_entry());
  for (int step = 0; step < 60; ++step) {
    if (step % 3 == 0)
      r.setting();
    else
      r.edit(tree);
    ASSERT_TRUE(do_html_preview(tree));
    ASSERT_EQ(read_page(), preview_page(tree)) << "step " << step;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace corvane
