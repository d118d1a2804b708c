// The attributes of preview entries and the search patterns of their cards.
#include <string>
#include <vector>

#include "corvane/preview/preview.h"
#include "support/re/re.h"
#include "tests/preview/preview_test_util.h"

namespace corvane {
namespace {

using namespace preview_test;
using Attrs = Defaults;

// Checks two steps on the way from an index entry to its card. An entry first yields a type, a
// target and a find text whose levels are joined by "|", and that text then yields the regular
// expressions that must match a card line, where ">" separates the levels. Most tests walk a table
// of cases and print the failing one. Settings such as the abbreviation map are globals, so the
// fixture resets them before and after each test.
struct TypeCase {
  const char* name;
  Entry entry;
  std::string type, target;
};

// Works on its own copy and returns it, so calls can nest and the shared base entry stays as it
// was. Unlike rec, it can store an empty string in a field, which the cases for empty pages and
// empty also rely on.
Entry set(Entry e, std::optional<std::string> Entry::*field, const std::string& v) {
  e.*field = v;
  return e;
}

TEST_F(Attrs, TypeAndTarget) {
  const Entry a = rec("Apple");
  // Several rows fill two fields to fix which one wins: pages over rom, see over also. An empty
  // also is passed over, so the row with under "X" gives type "under". Empty pages give the same
  // result as no locator: type "pages" and an empty target.
  const std::vector<TypeCase> cases = {
      {"pages and roman", set(set(a, &Entry::pages, "3"), &Entry::rom, "ix"), "pages", "3"},
      {"roman alone", set(a, &Entry::rom, "ix"), "pages", "ix"},
      {"empty pages", set(a, &Entry::pages, ""), "pages", ""},
      {"see and also", set(set(a, &Entry::see, "Fruit"), &Entry::also, "Trees"), "see", "Fruit"},
      {"also", set(a, &Entry::also, "Trees"), "also", "Trees"},
      {"under", set(a, &Entry::under, "Trees"), "under", "Trees"},
      {"alsounder", set(a, &Entry::alsounder, "Trees"), "alsounder", "Trees"},
      {"empty also is absent", set(set(a, &Entry::also, ""), &Entry::under, "X"), "under", "X"},
      {"no locator", a, "pages", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(get_type(c.entry), c.type) << c.name;
    EXPECT_EQ(get_target(c.entry), c.target) << c.name;
  }
}

TEST_F(Attrs, FindText) {
  EXPECT_EQ(gen_find(rec("Cats", "Siamese", "kittens")), "Cats|Siamese|kittens");
  // The sub-heading is assigned directly because rec would leave an empty one unset. Present but
  // empty, it ends the path there: "kittens" is dropped and the result is "Cats", not
  // "Cats||kittens".
  Entry no_sub = rec("Cats");
  no_sub.sub = "";
  no_sub.subsub = "kittens";
  EXPECT_EQ(gen_find(no_sub), "Cats");
  EXPECT_EQ(gen_find(rec("*Bold* cats")), "*Bold* cats");
}

struct RefCase {
  std::string main, sub, also, alsounder, out;
};

TEST_F(Attrs, FindReference) {
  // "+" introduces an also target and "^" an alsounder target; with both set, also wins. "&"
  // becomes "=" in the target only, so "Ham & eggs" with "Bacon & co" gives "Ham & eggs+Bacon =
  // co".
  const std::vector<RefCase> cases = {
      {"Dogs", "training", "Cats & kittens; Pets", "", "Dogs|training+Cats = kittens; Pets"},
      {"Dogs", "training", "", "Pets", "Dogs|training^Pets"},
      {"Dogs", "training", "Cats", "Pets", "Dogs|training+Cats"},
      {"Ham & eggs", "", "Bacon & co", "", "Ham & eggs+Bacon = co"},
      {"Dogs", "", "Dogs&breeds", "", "Dogs+Dogs=breeds"},
      {"Dogs", "", "", "", "Dogs"},
  };
  for (const auto& c : cases) {
    Entry e = rec(c.main, c.sub);
    if (!c.also.empty()) e.also = c.also;
    if (!c.alsounder.empty()) e.alsounder = c.alsounder;
    EXPECT_EQ(gen_find_reference(e), c.out);
  }
}

TEST_F(Attrs, EscapeHeading) {
  // Blanks and the tab are escaped too, each by a backslash in front of the character itself.
  EXPECT_EQ(escape_heading("a (b) [c] {d}? *+-|^$\\.&~# x\ty"),
            "a\\ \\(b\\)\\ \\[c\\]\\ \\{d\\}\\?\\ \\*\\+\\-\\|\\^\\$\\\\\\.\\&\\~\\#\\ x\\\ty");
  // "=", "<" and ">" pass through unescaped.
  EXPECT_EQ(escape_heading("a=b<c>"), "a=b<c>");
}

struct MatchCase {
  std::string path, line;
  bool first, fallback;
};

TEST_F(Attrs, FirstAndFallbackPatterns) {
  // The first pattern wants the whole path to end the card's heading; the fallback wants the card
  // to go on to a deeper level. For "apple", the line "apple#3" suits the first, "apple>core#5"
  // the fallback, and "apples#5" neither. Blanks around a level and a "^a^" in front of it do not
  // prevent a match, "=" in the path finds "&" on the card, and parentheses count as plain
  // characters.
  const std::vector<MatchCase> cases = {
      {"apple", "apple#3", true, false},
      {"apple", "  apple  +fruit", true, false},
      {"apple", "apple>core#5", false, true},
      {"apple", "apples#5", false, false},
      {"apple|core", "apple>core#5", true, false},
      {"apple|core", " apple > ^a^core#5", true, false},
      {"apple|core", "apple>core>pips#5", false, true},
      {"Ham=eggs", "Ham&eggs#2", true, false},
      {"Smith (ed.)", "Smith (ed.)#4", true, false},
      {"Smith (ed.)", "Smith Xed.)#4", false, false},
      {"a|b|c", "a>b>c#1", true, false},
      // The index collapses runs of white space; the card keeps them.
      {"Spaced heading|sub one", "  Spaced  heading  >  sub one #17", true, false},
      {"Spaced heading", "Spaced\theading>sub#2", false, true},
      {"Spaced heading", "Spacedheading#2", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bool(re::search(first_pattern(c.path), c.line)), c.first) << c.path << " / " << c.line;
    EXPECT_EQ(bool(re::search(fallback_pattern(c.path), c.line)), c.fallback)
        << c.path << " / " << c.line;
  }
}

TEST_F(Attrs, PatternsOfOneLevel) {
  const std::string p = first_pattern("apple");
  // With a single level there is nothing to leave out, so the list holds just the pattern passed
  // in.
  EXPECT_EQ(gen_patterns("apple", p), std::vector<std::string>{p});
}

TEST_F(Attrs, PatternsLeaveLevelsOut) {
  const std::string p = first_pattern("apple|core");
  const std::vector<std::string> pats = gen_patterns("apple|core", p);
  ASSERT_EQ(pats.size(), 2u);
  // The omitted level leaves its separator behind, so the pattern looks for ">core". The text must
  // still end there, which is why ">cored#5" is refused.
  EXPECT_EQ(pats[1].substr(0, 2), "^>");
  EXPECT_TRUE(re::search(pats[1], ">core#5"));
  EXPECT_FALSE(re::search(pats[1], ">cored#5"));
}

// The candidates among the cards that leave a level out inside the path; the jump keeps those
// whose completion is the entry's card.
TEST_F(Attrs, CardsThatLeaveAnInnerLevelOut) {
  // A path of one level has no inner level to omit, so there is no pattern at all.
  EXPECT_FALSE(omitted_levels_pattern("apple"));
  // A candidate leaves at least one level empty while the levels it does write agree with the
  // path: "apple>>seeds#7" omits core, and ">core>#9" omits apple and seeds. A card with all
  // levels written, such as "apple>core>seeds#8", is no candidate, nor is one with a different
  // heading, such as ">peel>#9".
  const struct {
    const char* path;
    const char* line;
    bool candidate;
  } cases[] = {
      {"apple|core", "apple>#4", true},
      {"apple|core", " apple > #4", false},
      {"apple|core", "apple>+pear", true},
      {"apple|core|seeds", "apple>>seeds#7", true},
      {"apple|core|seeds", "apple>core>#9", true},
      {"apple|core|seeds", ">core>#9", true},
      {"apple|core|seeds", "> ^c^core >#9", true},
      {"apple|core|seeds", ">peel>#9", false},
      {"apple|core", ">core>#9", false},
      {"apple|core|seeds", "^a^apple>>seeds#7", true},
      {"Ham=eggs|x", "Ham&eggs>#2", true},
      {"apple|core", "apple>core#5", false},
      {"apple|core", "apple#3", false},
      {"apple|core", "apples>#4", false},
      {"apple|core", "pear>#4", false},
      {"apple|core|seeds", "apple>core>seeds#8", false},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> pattern = omitted_levels_pattern(c.path);
    // Stops the test when there is no pattern, since the next line dereferences the optional.
    ASSERT_TRUE(pattern) << c.path;
    EXPECT_EQ(bool(re::search(*pattern, c.line)), c.candidate) << c.path << " / " << c.line;
  }
}

TEST_F(Attrs, PatternsWithAbbreviations) {
  // The fixture's reset leaves abbrev_map empty, so a map has to be assigned before put can be
  // called through it.
  abbrev_map = WordMap{};
  abbrev_map->put("rd", {"red", false});
  abbrev_map->put("xx", {"absent", false});
  const std::string p = first_pattern("apple|red|big");
  const std::vector<std::string> pats = gen_patterns("apple|red|big", p);
  // Three levels give three patterns, with none, one and two leading levels left out, and the
  // abbreviated path gives three more in the same order. "xx" adds nothing because "absent" does
  // not occur in the path.
  ASSERT_EQ(pats.size(), 6u);
  EXPECT_EQ(pats[0], p);
  EXPECT_EQ(pats[1].substr(0, 2), "^>");
  EXPECT_EQ(pats[2].substr(0, 3), "^>>");
  EXPECT_TRUE(re::search(pats[2], ">>big#3"));
  EXPECT_EQ(pats[3], "^apple>\\.rd>big[#\\+=<]");
  EXPECT_EQ(pats[4], "^>\\.rd>big[#\\+=<]");
  // Here the abbreviated level is itself left out, so this finds the same card as the third
  // pattern; the list keeps both.
  EXPECT_EQ(pats[5], "^>>big[#\\+=<]");

  abbrev_map = WordMap{};
  abbrev_map->put("rd", {"red", false});
  // The replacement works inside words and at each occurrence: "tired" becomes "ti.rd" and "red"
  // becomes ".rd". Index 2 is the first abbreviated pattern, after the two plain ones of a
  // two-level path.
  EXPECT_EQ(gen_patterns("tired|red", first_pattern("tired|red"))[2], "^ti\\.rd>\\.rd[#\\+=<]");
  abbrev_map = WordMap{};
  abbrev_map->put("us", {"United States", false});
  const std::vector<std::string> us =
      gen_patterns("United States|history", first_pattern("United States|history"));
  // An expansion of several words is replaced as a whole, giving two plain and two abbreviated
  // patterns.
  ASSERT_EQ(us.size(), 4u);
  EXPECT_TRUE(re::search(us[2], ".us>history#4"));
  // Around the abbreviation the heading's own characters stay literal: the asterisks of bold,
  // runs of blanks as the card may type them.
  abbrev_map = WordMap{};
  abbrev_map->put("rd", {"red", false});
  const std::vector<std::string> bold =
      gen_patterns("*Bold* tired (old)", first_pattern("*Bold* tired (old)"));
  ASSERT_EQ(bold.size(), 2u);
  EXPECT_TRUE(re::search(bold[1], "*Bold* ti.rd (old)#9"));
  EXPECT_TRUE(re::search(bold[1], "*Bold*  ti.rd (old)#9"));
  EXPECT_FALSE(re::search(bold[1], "Bold ti.rd old#9"));
  // Case counts.
  abbrev_map = WordMap{};
  abbrev_map->put("rd", {"Red", false});
  // "Red" does not occur in "red", so only the plain pattern remains.
  EXPECT_EQ(gen_patterns("red", first_pattern("red")).size(), 1u);
}

TEST_F(Attrs, HeadingPathIds) {
  // Levels are joined by "_" and a blank inside a level becomes "-", while blanks around ">" and
  // an empty first level disappear. A path that starts with a digit gets a prefix of letters. A
  // character such as "é" or "*" gives no id at all, rather than an altered one.
  EXPECT_EQ(heading_path_id("apple > core"), "apple_core");
  EXPECT_EQ(heading_path_id(" > apple pie>x"), "apple-pie_x");
  EXPECT_EQ(heading_path_id("1984"), "xyzzy1984");
  EXPECT_EQ(heading_path_id("caf\u00e9"), std::nullopt);
  EXPECT_EQ(heading_path_id("a*b"), std::nullopt);
}

}  // namespace
}  // namespace corvane
